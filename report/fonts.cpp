/*
 * Turns a FontSpec into a QFont and supplies one shared off-screen image at kMeasureDpi, so all
 * text is measured at the same resolution.
 */
#include "report/fonts.h"

#include <QImage>
#include <cmath>

namespace report {

QFont toQFont(const FontSpec& spec) {
    QFont f(spec.family);
    f.setPointSizeF(spec.pointSize);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setKerning(false);  // keeps measured and printed widths equal across devices
    return f;
}

QPaintDevice* measureDevice() {
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_Mono);
        // Dots per metre from dots per inch: 300 / 0.0254 rounds to 11811.
        const int dpm = static_cast<int>(std::lround(kMeasureDpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

}  // namespace report
