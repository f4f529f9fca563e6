/*
 * Draws a text as a Code 128 barcode. `setText` encodes once and keeps the module pattern. The
 * size hints derive from that module count plus ten quiet modules on each side. `paintEvent` gives
 * each module a whole number of pixels, centres the bars, and optionally writes the text beneath
 * them.
 */
#include "ui/barcodelabel.h"

#include <QPainter>

#include "report/barcode.h"

namespace ui {

namespace {
constexpr int kQuietModules = 10;
}

BarcodeLabel::BarcodeLabel(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void BarcodeLabel::setText(const QString& text) {
    // An unchanged text returns early, which skips re-encoding, relayout and repaint.
    if (text == text_)
        return;
    text_ = text;
    const report::Code128 code = report::encodeCode128(text);
    // A failed encoding stores no modules, so `paintEvent` draws only the white background.
    modules_ = code.ok() ? code.modules : std::vector<bool>();
    // An empty text clears the error even when the encoder reports one.
    error_ = text.isEmpty() ? QString() : code.error;
    setToolTip(text);
    updateGeometry();
    update();
}

void BarcodeLabel::setShowText(bool show) {
    showText_ = show;
    updateGeometry();
    update();
}

QSize BarcodeLabel::sizeHint() const {
    const int modules = static_cast<int>(modules_.size()) + 2 * kQuietModules;
    const int textH = showText_ ? fontMetrics().height() : 0;
    // Two pixels per module, at least 80 wide. For example, 35 modules plus 20 quiet ones give 55,
    // so the hint is 110 pixels wide and 40 high plus any text line.
    return {std::max(80, modules * 2), 40 + textH};
}

QSize BarcodeLabel::minimumSizeHint() const {
    const int modules = static_cast<int>(modules_.size()) + 2 * kQuietModules;
    return {std::max(20, modules), 20 + (showText_ ? fontMetrics().height() : 0)};
}

void BarcodeLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (modules_.empty())
        return;
    QRectF bars = rect();
    if (showText_) {
        const int th = fontMetrics().height();
        bars.setBottom(bars.bottom() - th);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, bars.bottom(), width(), th), Qt::AlignCenter, text_);
    }
    // Whole pixels per module keep the bars sharp on screen.
    const int total = static_cast<int>(modules_.size()) + 2 * kQuietModules;
    // For example, width 200 and total 55 give unit 3, so the bars are 165 wide and start at 17.5.
    // The unit never drops below one pixel.
    const int unit = std::max(1, width() / total);
    const double w = unit * total;
    bars.setLeft((width() - w) / 2.0);
    bars.setWidth(w);
    report::paintBars(p, bars, modules_, kQuietModules);
}

}  // namespace ui
