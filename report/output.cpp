/*
 * Turns a laid-out RenderedReport into output: a PDF file, a chosen printer, or a print-preview
 * dialog. Every route goes through paintPages, which starts a new device page between report pages
 * and hands each one to paintPage. paintPage converts the millimetre rectangles of the page's
 * primitives to device pixels from the device resolution, then draws text, lines, boxes, images
 * and bars. pageLayout gives each device the report's paper with zero margins, and setupPrinter
 * also turns on full-page mode, so millimetre coordinates count from the paper corner. The preview
 * repaints by calling print on the dialog's own printer whenever it asks for pages.
 */
#include "report/output.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "report/barcode.h"
#include "report/fonts.h"

namespace report {

namespace {

// Builds a layout with no device margins, because the report's own margins are already inside the
// primitive rectangles. Example: a 297 x 210 page is landscape, so the size is given as 210 x 297
// with landscape orientation. ExactMatch keeps the size as given instead of snapping it to a
// nearby standard size.
QPageLayout pageLayout(const PageSetup& page) {
    // Wider-than-tall paper goes out as the portrait size turned, as printers expect.
    const bool landscape = page.isLandscape();
    const QSizeF portrait =
        landscape ? QSizeF(page.heightMm, page.widthMm) : QSizeF(page.widthMm, page.heightMm);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Compares every FontSpec field so paintPage can tell when consecutive texts share a font and skip
// rebuilding the QFont.
bool sameFont(const FontSpec& a, const FontSpec& b) {
    return a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.family == b.family;
}

// Wrapping texts may break into lines inside their rect; all others are kept to one line. The
// horizontal flag follows the primitive's Align.
int textFlags(const Prim& p) {
    // Top-aligned in every case so wrapped and single-line texts of a row share a baseline.
    int flags = Qt::AlignTop | (p.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    switch (p.align) {
        case Align::Left:
            flags |= Qt::AlignLeft;
            break;
        case Align::Center:
            flags |= Qt::AlignHCenter;
            break;
        case Align::Right:
            flags |= Qt::AlignRight;
            break;
    }
    return flags;
}

// newPage is called only between pages, because the device already has its first page open;
// calling it before page 0 would leave a blank first page.
void paintPages(const RenderedReport& report, QPainter& painter, QPagedPaintDevice& device,
                double dpiX, double dpiY) {
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0)
            device.newPage();
        paintPage(report, i, painter, dpiX, dpiY);
    }
}

}  // namespace

// An out-of-range page index draws nothing. The painter state is saved and restored around the
// page, so the font, pen and brush set here do not leak to the caller.
void paintPage(const RenderedReport& report, int page, QPainter& painter, double dpiX,
               double dpiY) {
    if (page < 0 || page >= report.pageCount())
        return;
    // Pixels per millimetre. At 300 dpi this is 300 / 25.4 ≈ 11.81, so a 10 mm wide rect becomes
    // about 118 px.
    const double kx = dpiX / 25.4;
    const double ky = dpiY / 25.4;
    auto toDevice = [&](const QRectF& mm) {
        return QRectF(mm.left() * kx, mm.top() * ky, mm.width() * kx, mm.height() * ky);
    };
    painter.save();
    // Fonts are built only when they change: most texts of a page share one or two.
    const FontSpec* currentFont = nullptr;
    for (const Prim& p : report.pages[static_cast<size_t>(page)].prims) {
        const QRectF r = toDevice(p.rectMm);
        switch (p.kind) {
            case Prim::Kind::Text: {
                // Empty texts are skipped before any font or pen is set.
                if (p.text.isEmpty())
                    break;
                if (!currentFont || !sameFont(*currentFont, p.font)) {
                    // The QFont is bound to the painter's device so its point size resolves at
                    // that device's resolution.
                    painter.setFont(QFont(toQFont(p.font), painter.device()));
                    // The pointer stays valid for the whole loop because it points into the
                    // report's primitives, which this call only reads.
                    currentFont = &p.font;
                }
                painter.setPen(p.color);
                // A copy, so the single-line case can be cut with an ellipsis to the box width
                // plus one pixel without changing the primitive.
                QString text = p.text;
                // Right-aligned text is a figure: it may run into the left margin of its box
                // but never loses digits.
                if (!p.wordWrap && p.align != Align::Right)
                    text = painter.fontMetrics().elidedText(text, Qt::ElideRight,
                                                            static_cast<int>(r.width() + 1));
                painter.drawText(r, textFlags(p), text);
                break;
            }
            case Prim::Kind::Line:
                // The pen width uses the horizontal scale only. A 0.2 mm line at 300 dpi is about
                // 2.4 px.
                painter.setPen(QPen(p.color, p.lineWidthMm * kx));
                // The line runs from the rect's top-left to its bottom-right, so a zero-height
                // rect gives a horizontal rule.
                painter.drawLine(r.topLeft(), r.bottomRight());
                break;
            case Prim::Kind::Box:
                painter.setPen(QPen(p.color, p.lineWidthMm * kx));
                // Boxes are outlines only; NoBrush keeps the inside unfilled whatever brush the
                // painter held before.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
                break;
            case Prim::Kind::Image:
                if (!p.image.isNull())
                    painter.drawImage(r, p.image);
                break;
            case Prim::Kind::Bars:
                paintBars(painter, r, p.modules);
                break;
        }
    }
    painter.restore();
}

// The file is opened first, so an unwritable path fails with the file's own message before any PDF
// is set up. Both axes use the same dpi, and paintPage scales the millimetre rects to it.
bool writePdf(const RenderedReport& report, const QString& path, const QString& title,
              QString* error, int dpi) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QPdfWriter writer(&file);
    writer.setResolution(dpi);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("KALIMBO"));
    // This is set before painting begins, so the first page already has the report's paper size.
    writer.setPageLayout(pageLayout(report.page));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("PDF tidak dapat dibuat");
        return false;
    }
    paintPages(report, painter, writer, dpi, dpi);
    painter.end();
    // The file is closed and its error checked after painter.end(), which catches write failures
    // that only appear when the data is flushed.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// In full-page mode the painter's origin is the paper corner, which matches the layout's
// millimetre coordinates.
void setupPrinter(QPrinter& printer, const PageSetup& page) {
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(page));
}

bool print(const RenderedReport& report, QPrinter& printer, QString* error) {
    QPainter painter;
    // A printer that is already in the error state counts as unusable even when begin() succeeds.
    if (!painter.begin(&printer) || printer.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("Printer tidak dapat digunakan");
        return false;
    }
    // With full-page printing the painter's origin is the paper corner.
    paintPages(report, painter, printer, printer.resolution(), printer.resolution());
    painter.end();
    // Errors and cancelled jobs during painting only show up here, after end().
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        if (error)
            *error = QStringLiteral("Pencetakan gagal");
        return false;
    }
    return true;
}

bool printWithDialog(const RenderedReport& report, QWidget* parent, QString* error) {
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, report.page);
    QPrintDialog dialog(&printer, parent);
    // A cancel returns false and leaves error untouched; this is how callers tell a cancel from a
    // failure.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Applied again after the dialog, because choices made there may replace the layout, and the
    // report must be drawn for its own paper.
    setupPrinter(printer, report.page);
    return print(report, printer, error);
}

void preview(const RenderedReport& report, QWidget* parent, const QString& caption,
             double zoomPercent) {
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, report.page);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(caption);
    dialog.resize(900, 700);
    // The report is captured by reference. This holds because exec() blocks until the dialog, and
    // with it this connection, is finished.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* p) { print(report, *p); });
    // The preview widget is found inside the dialog to set the starting zoom; if there is none,
    // the dialog keeps its default. Example: zoomPercent 150 gives a zoom factor of 1.5.
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) {
        if (zoomPercent > 0) {
            view->setZoomMode(QPrintPreviewWidget::CustomZoom);
            view->setZoomFactor(zoomPercent / 100.0);
        } else {
            view->setZoomMode(QPrintPreviewWidget::FitToWidth);
        }
    }
    dialog.exec();
}

}  // namespace report
