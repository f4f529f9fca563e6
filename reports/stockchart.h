#pragma once

#include <QDateTime>
#include <QImage>
#include <QWidget>

#include <vector>

class QPainter;

namespace reports {

// A stock balance over a period: the opening at the start, then the balance after each line.
struct StockSeries {
    QDateTime start;
    QDateTime end;
    double opening = 0;
    struct Step {
        QDateTime when;
        double balance = 0;
    };
    std::vector<Step> steps;
};

// Draws the balance as a step line over the period in `area`, with the zero line, the lowest
// and highest balance and the period's first and last day.
void paintStockSeries(QPainter& painter, const QRectF& area, const StockSeries& series);
// The same drawn on an image of the given size in pixels (printing).
QImage stockSeriesImage(const StockSeries& series, const QSize& size);

// The card's chart beside its grid.
class StockChart : public QWidget {
    Q_OBJECT
public:
    explicit StockChart(QWidget* parent = nullptr);
    void setSeries(StockSeries series);
    const StockSeries& series() const { return series_; }
    QSize sizeHint() const override { return {320, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StockSeries series_;
};

}  // namespace reports
