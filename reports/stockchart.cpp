/*
 * Draws a stock balance series as a step line with axis labels, either on a widget or on an image
 * for printing. paintStockSeries does all the drawing; stockSeriesImage and StockChart::paintEvent
 * only prepare a painter and an area for it. The vertical range always includes zero and the
 * opening balance. The time axis runs from the series start to its end.
 */
#include "reports/stockchart.h"

#include "format/datetime.h"
#include "format/number.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace reports {

namespace {

const QString kAxisPattern = QStringLiteral("#,0.##;-#,0.##;0");

}  // namespace

void paintStockSeries(QPainter& painter, const QRectF& area, const StockSeries& series) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetricsF fm(painter.font());
    // Starting the range from zero and the opening keeps the dashed zero line and the first point
    // inside the plot; for example, balances 5 to 20 with opening 8 give a range of 0 to 20.
    double low = std::min(0.0, series.opening);
    double high = std::max(0.0, series.opening);
    for (const auto& s : series.steps) {
        low = std::min(low, s.balance);
        high = std::max(high, s.balance);
    }
    // A flat series, such as all zeros, would make y divide by zero; widening the range to low + 1
    // draws it on the bottom edge.
    if (high - low < 1e-9) {
        high = low + 1;
    }
    const QString lowText = format::formatNumber(low, kAxisPattern);
    const QString highText = format::formatNumber(high, kAxisPattern);
    const double labelWidth =
        std::max(fm.horizontalAdvance(lowText), fm.horizontalAdvance(highText)) + 6;
    // The plot leaves labelWidth on the left for the value labels, half a line at the top so the
    // top label fits, and a line and a half below for the date labels.
    const QRectF plot(area.left() + labelWidth, area.top() + fm.height() / 2,
                      area.width() - labelWidth - 4, area.height() - fm.height() * 2);
    const qint64 t0 = series.start.toSecsSinceEpoch();
    // t1 is at least t0 + 1, so the x scale never divides by zero when the end equals or precedes
    // the start.
    const qint64 t1 = std::max(series.end.toSecsSinceEpoch(), t0 + 1);
    auto x = [&](const QDateTime& t) {
        // Steps timed outside the period are drawn at the plot's left or right edge, not outside
        // it.
        const qint64 s = std::clamp(t.toSecsSinceEpoch(), t0, t1);
        return plot.left() + plot.width() * double(s - t0) / double(t1 - t0);
    };
    auto y = [&](double v) { return plot.bottom() - plot.height() * (v - low) / (high - low); };

    painter.setPen(QPen(Qt::gray, 0));
    painter.drawRect(plot);
    painter.setPen(QPen(Qt::darkGray, 0, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), y(0)), QPointF(plot.right(), y(0)));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), y(high) - fm.height() / 2, labelWidth - 4, fm.height()),
                     Qt::AlignRight | Qt::AlignVCenter, highText);
    painter.drawText(QRectF(area.left(), y(low) - fm.height() / 2, labelWidth - 4, fm.height()),
                     Qt::AlignRight | Qt::AlignVCenter, lowText);
    const QString from = format::formatDateTime(series.start, QStringLiteral("dd mmm yyyy"));
    const QString to = format::formatDateTime(series.end, QStringLiteral("dd mmm yyyy"));
    painter.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width(), fm.height()),
                     Qt::AlignLeft | Qt::AlignTop, from);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width(), fm.height()),
                     Qt::AlignRight | Qt::AlignTop, to);

    // Each step draws a flat run at the previous balance up to its time, then a vertical jump to
    // its new balance. For example, opening 10 with one step to 4 at mid-period runs flat at 10 to
    // the middle, drops to 4, then runs flat to the right edge.
    QPainterPath path(QPointF(plot.left(), y(series.opening)));
    double current = series.opening;
    for (const auto& s : series.steps) {
        const double px = x(s.when);
        path.lineTo(px, y(current));
        path.lineTo(px, y(s.balance));
        current = s.balance;
    }
    path.lineTo(plot.right(), y(current));
    painter.setPen(QPen(QColor(0, 90, 170), 1.5));
    painter.drawPath(path);
    painter.restore();
}

QImage stockSeriesImage(const StockSeries& series, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = painter.font();
    // The font scales with the image height and never goes below 10 px; a 320 px-high image gets
    // 20 px text.
    font.setPixelSize(std::max(10, size.height() / 16));
    painter.setFont(font);
    paintStockSeries(painter, QRectF(QPointF(0, 0), QSizeF(size)), series);
    return image;
}

StockChart::StockChart(QWidget* parent) : QWidget(parent) {
    setMinimumWidth(240);
}

void StockChart::setSeries(StockSeries series) {
    series_ = std::move(series);
    update();
}

void StockChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    // An invalid start marks the default, empty series, so only the background is painted until
    // setSeries supplies one.
    if (!series_.start.isValid()) {
        return;
    }
    paintStockSeries(painter, QRectF(rect()).adjusted(4, 4, -4, -4), series_);
}

}  // namespace reports
