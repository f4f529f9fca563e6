#pragma once

#include <QString>

#include "report/engine.h"

class QPainter;
class QPrinter;
class QWidget;

namespace report {

// Paints one laid-out page on a device of the given resolution whose origin is the paper's
// top-left corner.
void paintPage(const RenderedReport& report, int page, QPainter& painter, double dpiX, double dpiY);

// Writes the report as PDF; false with a message in `error` when the file cannot be written.
bool writePdf(const RenderedReport& report, const QString& path, const QString& title = {},
              QString* error = nullptr, int dpi = 300);

// Paper size and orientation of the report, full-page coordinates.
void setupPrinter(QPrinter& printer, const PageSetup& page);

// Prints on an already chosen printer; false with the printer's message on failure.
bool print(const RenderedReport& report, QPrinter& printer, QString* error = nullptr);

// Asks for the printer first; false without a message when the user cancels.
bool printWithDialog(const RenderedReport& report, QWidget* parent, QString* error = nullptr);

// Screen preview with its own print button. `zoomPercent` <= 0 fits the page width.
void preview(const RenderedReport& report, QWidget* parent, const QString& caption,
             double zoomPercent = 0);

}  // namespace report
