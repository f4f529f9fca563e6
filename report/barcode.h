#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace report {

// A Code 128 symbol as its modules (narrowest bar/space units), with the code set chosen
// automatically by the encoder. No quiet zones are included.
struct Code128 {
    QString text;
    std::vector<bool> modules;  // true = bar
    QString error;              // the encoder's message when the text cannot be encoded

    bool ok() const { return error.isEmpty() && !modules.empty(); }
};

Code128 encodeCode128(const QString& text);

enum class Symbology { Code128, Code39 };
// The symbol of text in the given symbology (Code 39 without a check digit); `error` is set when
// the text cannot be encoded (Code 39 knows only digits, capitals and " -.$/+%").
Code128 encodeBarcode(const QString& text, Symbology symbology);

// Draws the bars stretched over `target`; with `quietZoneModules` blank modules on each side.
void paintBars(QPainter& painter, const QRectF& target, const std::vector<bool>& modules,
               int quietZoneModules = 0);

// A ready image: bars of `moduleWidthPx` pixels, `heightPx` high, 10-module quiet zones.
QImage barcodeImage(const QString& text, int moduleWidthPx, int heightPx);

}  // namespace report
