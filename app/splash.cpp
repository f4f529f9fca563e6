/*
 * Draws the start-up splash picture and the banner strip's scrolling text, both driven by QTimers.
 * TSplashFrm paints a pixmap rendered once when it is built; showAndWait centres and shows it,
 * then processes events until the tick counter reaches ticks_ and the timer stops itself.
 * BannerText keeps a horizontal pixel offset that step moves one pixel left every 30 ms, wrapping
 * back to the widget's width once the text has fully left on the left; setText and setScrolling
 * reset that offset.
 */
#include "app/splash.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace app {

TSplashFrm::TSplashFrm(int intervalMs, int ticks, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ticks_(ticks) {
    setObjectName(QStringLiteral("SplashFrm"));
    setFixedSize(480, 280);
    // The size is fixed just above, so the picture is drawn once and never redrawn on resize.
    picture_ = picture(size());
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        ++count_;
        // With the defaults, 30 ticks of 100 ms stop the timer after about three seconds; a count
        // of zero or less stops it at the first tick.
        if (count_ >= ticks_) {
            timer_.stop();
        }
    });
}

void TSplashFrm::showAndWait() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    show();
    count_ = 0;
    timer_.start();
    // This blocks the caller while still delivering paint and timer events; without the timer
    // stopping itself the loop would never end.
    while (timer_.isActive()) {
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
}

QPixmap TSplashFrm::picture(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(96, 0, 112));
    g.setColorAt(1, QColor(32, 0, 48));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(255, 255, 255, 40));
    // Starting one height to the left lets the diagonals reach the left corner; they are spaced 14
    // pixels apart.
    for (int x = -size.height(); x < size.width(); x += 14) {
        p.drawLine(x, size.height(), x + size.height(), 0);
    }
    p.setPen(Qt::white);
    QFont title(QStringLiteral("DejaVu Serif"));
    // At 280 pixels high the title is 56 pixels tall and its rectangle loses 56 pixels at the
    // bottom, raising it; the subtitle is 17 pixels and its rectangle starts 70 pixels down.
    title.setPixelSize(size.height() / 5);
    title.setBold(true);
    p.setFont(title);
    p.drawText(pm.rect().adjusted(0, 0, 0, -size.height() / 5), Qt::AlignCenter,
               QStringLiteral("KALIMBO"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(size.height() / 16);
    p.setFont(sub);
    p.drawText(pm.rect().adjusted(0, size.height() / 4, 0, 0), Qt::AlignCenter,
               QStringLiteral("Dept Dyeing - Gudang Warna\nPT. TORAVELA"));
    return pm;
}

void TSplashFrm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

// ---- banner

BannerText::BannerText(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Banner"));
    QFont f(QStringLiteral("Book Antiqua"));
    f.setBold(true);
    f.setPointSize(11);
    setFont(f);
    timer_.setInterval(30);
    connect(&timer_, &QTimer::timeout, this, &BannerText::step);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void BannerText::setText(const QString& text) {
    text_ = text;
    offset_ = 0;
    update();
}

void BannerText::setScrolling(bool on) {
    if (on) {
        // Scrolling starts with the text just past the right edge.
        offset_ = width();
        timer_.start();
    } else {
        timer_.stop();
        offset_ = 0;
    }
    update();
}

void BannerText::step() {
    const int textWidth = fontMetrics().horizontalAdvance(text_);
    --offset_;
    // For example, a width of 600 and text 200 wide wrap after 801 steps, about 24 seconds, when
    // the offset reaches -201.
    if (offset_ < -textWidth) {
        offset_ = width();
    }
    update();
}

void BannerText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // After shrinking, text waiting beyond the new right edge is brought to that edge.
    if (timer_.isActive() && offset_ > width()) {
        offset_ = width();
    }
}

void BannerText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::white);
    p.setFont(font());
    // The offset moves the left edge of the drawing rectangle, with a 4-pixel margin; negative
    // offsets push the text past the left edge.
    p.drawText(rect().adjusted(offset_ + 4, 0, 0, 0),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text_);
}

}  // namespace app
