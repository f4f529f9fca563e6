#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace app {

// Borderless start-up picture. Its timer counts ticks and stops itself at the last one;
// start-up processes events until then (about three seconds by default).
class TSplashFrm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashFrm(int intervalMs = 100, int ticks = 30, QWidget* parent = nullptr);

    bool timerActive() const { return timer_.isActive(); }
    int tickCount() const { return count_; }
    // Shows the window centred and processes events until the timer has stopped.
    void showAndWait();

    static QPixmap picture(const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int count_ = 0;
    int ticks_;
    QPixmap picture_;
};

// The banner strip's scrolling text: right to left, one step per interval.
class BannerText : public QWidget {
    Q_OBJECT
public:
    explicit BannerText(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setScrolling(bool on);
    bool isScrolling() const { return timer_.isActive(); }
    int offset() const { return offset_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void step();

    QString text_;
    QTimer timer_;
    int offset_ = 0;
};

}  // namespace app
