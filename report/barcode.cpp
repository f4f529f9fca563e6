/*
 * Turns text into the modules of a linear barcode through the zint library and paints them as
 * black rectangles, either with any painter or into a new image. encodeBarcode creates a zint
 * symbol, encodes the text's UTF-8 bytes and unpacks the symbol's first row into a vector of
 * bools. paintBars scales those modules across a target rectangle and leaves quiet zones on both
 * sides. barcodeImage chains the two for Code 128 and sizes the image so that every module is a
 * whole number of pixels.
 */
#include "report/barcode.h"

#include <zint.h>

#include <QPainter>
#include <memory>

namespace report {

Code128 encodeCode128(const QString& text) {
    return encodeBarcode(text, Symbology::Code128);
}

Code128 encodeBarcode(const QString& text, Symbology symbology) {
    Code128 out;
    out.text = text;
    if (text.isEmpty()) {
        out.error = QStringLiteral("Tidak ada data barcode");
        return out;
    }
    // The deleter is ZBarcode_Delete, so the symbol is freed on every return below, the early
    // error returns included.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> sym(ZBarcode_Create(),
                                                                 &ZBarcode_Delete);
    if (!sym) {
        out.error = QStringLiteral("Barcode tidak dapat dibuat");
        return out;
    }
    sym->symbology = symbology == Symbology::Code39 ? BARCODE_CODE39 : BARCODE_CODE128;
    sym->input_mode = UNICODE_MODE;
    sym->show_hrt = 0;
    const QByteArray utf8 = text.toUtf8();
    const int rc =
        ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                        static_cast<int>(utf8.size()));
    // Results below ZINT_ERROR are warnings and still produce a symbol. On an error, errtxt
    // becomes the message and modules stay empty, so ok() is false.
    if (rc >= ZINT_ERROR) {
        out.error = QString::fromLatin1(sym->errtxt);
        return out;
    }
    // Row 0 holds the linear symbol; modules are bit-packed, least significant bit first.
    out.modules.reserve(static_cast<size_t>(sym->width));
    for (int i = 0; i < sym->width; ++i)
        out.modules.push_back(((sym->encoded_data[0][i >> 3] >> (i & 7)) & 1) != 0);
    return out;
}

void paintBars(QPainter& painter, const QRectF& target, const std::vector<bool>& modules,
               int quietZoneModules) {
    if (modules.empty())
        return;
    // Example: with 60 modules, a quiet zone of 10 and an 80 mm target, total is 80 and w is 1 mm,
    // so module 0 starts 10 mm from the left.
    const double total = static_cast<double>(modules.size()) + 2.0 * quietZoneModules;
    const double w = target.width() / total;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    size_t i = 0;
    while (i < modules.size()) {
        if (!modules[i]) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < modules.size() && modules[j]) ++j;
        const double x0 = target.left() + (quietZoneModules + static_cast<double>(i)) * w;
        painter.drawRect(QRectF(x0, target.top(), static_cast<double>(j - i) * w, target.height()));
        i = j;
    }
    painter.restore();
}

QImage barcodeImage(const QString& text, int moduleWidthPx, int heightPx) {
    const Code128 code = encodeCode128(text);
    if (!code.ok() || moduleWidthPx <= 0 || heightPx <= 0)
        return {};
    constexpr int quiet = 10;
    // Example: 60 modules plus 20 quiet modules at 2 px each give 160 px, so w in paintBars is
    // exactly moduleWidthPx.
    const int width = (static_cast<int>(code.modules.size()) + 2 * quiet) * moduleWidthPx;
    QImage img(width, heightPx, QImage::Format_RGB32);
    // Only the bars are painted, so the white fill is also what shows the quiet zones and spaces.
    img.fill(Qt::white);
    QPainter p(&img);
    paintBars(p, QRectF(0, 0, width, heightPx), code.modules, quiet);
    return img;
}

}  // namespace report
