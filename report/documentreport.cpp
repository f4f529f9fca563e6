/*
 * Builds the report definition of a single document, laying each band out top-down with a running
 * y in millimetres and setting the band's height from the final y. The title band holds the
 * company, an optional barcode, the title and subtitle, two columns of captions and values, and a
 * sentence. The page header holds the column titles, followed by a numbered detail row from the
 * shared column grid. The page footer holds the print stamp, the distribution, the page number
 * and, optionally, the barcode. The summary holds notes, sums between rules, extra info lines and
 * signatures.
 */
#include "report/documentreport.h"

#include "report/columngrid.h"

#include <algorithm>

namespace report {

namespace {

// A line of text of `pt` points with its leading, in millimetres.
double lineHeightMm(double pt) {
    // Points convert to millimetres by 25.4/72, then 1.35 adds the leading. For example, 10 pt is
    // about 3.53 mm, which becomes about 4.76 mm.
    return pt * 25.4 / 72.0 * 1.35;
}

}  // namespace

ReportDef buildDocumentReport(const DocumentReportSpec& spec) {
    ReportDef def;
    def.page = spec.page;
    const double width = spec.page.printableWidthMm();
    const FontSpec& f = spec.font;

    // The grid comes first, because the column titles, the detail row and the summary's sums and
    // rules all read its edges and used width.
    const ColumnGrid grid = layoutColumns(spec.columns, spec.numberTitle, spec.numberWidthMm, width,
                                          spec.font, spec.rows);

    // Title band: company, transaction name, the header block and the sentence.
    double y = 0.0;
    def.title.add(textElement(spec.company, QRectF(0, y, width * 0.6, kRowMm), f.withBold()));
    // The barcode goes at the top only when there is one and the foot was not asked for; it is 60
    // by 8 mm at the right edge.
    const bool barcodeAtTop = !spec.barcode.isEmpty() && !spec.barcodeAtFoot;
    if (barcodeAtTop) {
        Element b;
        b.kind = Element::Kind::Barcode;
        b.text = spec.barcode;
        b.rectMm = QRectF(width - 60.0, y, 60.0, 8.0);
        def.title.add(b);
    }
    y += kRowMm;
    for (const QString& line : spec.companyDetails) {
        if (line.trimmed().isEmpty())
            continue;
        def.title.add(textElement(line, QRectF(0, y, width * 0.6, kRowMm), f));
        y += kRowMm;
    }
    // 9 mm clears the 8 mm barcode by 1 mm when the company lines end above it.
    y = std::max(y, barcodeAtTop ? 9.0 : 0.0);  // below the barcode
    const double titlePt = spec.titlePointSize > 0 ? spec.titlePointSize : f.pointSize + 3;
    // Only a size of its own changes the band's measures (other forms keep theirs).
    const double titleH = spec.titlePointSize > 0 ? std::max(6.0, lineHeightMm(titlePt)) : 6.0;
    def.title.add(textElement(spec.title, QRectF(0, y, width, titleH),
                              f.sized(titlePt).withBold().withUnderline(spec.titleUnderlined),
                              Align::Center));
    y += titleH + 1.0;
    if (!spec.subtitle.isEmpty()) {
        def.title.add(textElement(spec.subtitle, QRectF(0, y, width, kRowMm), f, Align::Center));
        y += kRowMm + 1.0;
    }
    const double infoTop = y;
    const double captionW = 25.0;
    const double half = width / 2;
    // Lays a caption/value list down from infoTop starting at x = left and returns its bottom.
    // Both halves start at the same top, and y continues below the longer one.
    auto info = [&](const std::vector<std::pair<QString, QString>>& rows, double left) {
        double yy = infoTop;
        for (const auto& [caption, value] : rows) {
            FontSpec rowFont = f;
            double h = kRowMm;
            for (const auto& [styled, style] : spec.infoStyles) {
                // When several styles name this caption, the last one wins. A point size of 0
                // keeps the body size, and the row grows for a larger font but never drops below
                // kRowMm.
                if (styled == caption) {
                    rowFont = f.sized(style.pointSize > 0 ? style.pointSize : f.pointSize)
                                  .withBold(style.bold);
                    h = std::max(kRowMm, lineHeightMm(rowFont.pointSize));
                }
            }
            def.title.add(textElement(caption, QRectF(left, yy, captionW, h), rowFont));
            def.title.add(
                textElement(value, QRectF(left + captionW, yy, half - captionW - 2, h), rowFont));
            yy += h;
        }
        return yy;
    };
    y = std::max(info(spec.leftInfo, 0.0), info(spec.rightInfo, half));
    y += 1.0;
    if (!spec.sentence.isEmpty()) {
        def.title.add(textElement(spec.sentence, QRectF(0, y, width, kRowMm), f.withItalic()));
        y += kRowMm;
    }
    def.title.heightMm = y + 1.0;

    // Column titles on every page; lines numbered over the whole document.
    addColumnTitles(def.pageHeader, grid, spec.numberTitle, f);
    // The running number restarts on each page or runs over the whole document, as the spec says.
    addDetailRow(def, grid, f,
                 spec.numberRestartsPerPage ? Variable::Reset::Page : Variable::Reset::Report);

    // Page footer: print stamp and distribution.
    def.pageFooter.heightMm = kRowMm + 1.0;
    def.pageFooter.add(
        textElement(spec.printStamp, QRectF(0, 1.0, width / 3, kRowMm), f.withItalic()));
    def.pageFooter.add(textElement(spec.distribution, QRectF(width / 3, 1.0, width / 3, kRowMm), f,
                                   Align::Center));
    if (!spec.pageNumberPrefix.isEmpty()) {
        Element e = textElement(spec.pageNumberPrefix,
                                QRectF(width * 2 / 3, 1.0, width / 3, kRowMm), f, Align::Right);
        e.kind = Element::Kind::PageNumber;
        def.pageFooter.add(e);
    }
    if (!spec.barcode.isEmpty() && spec.barcodeAtFoot) {
        Element b;
        b.kind = Element::Kind::Barcode;
        b.text = spec.barcode;
        b.rectMm = QRectF(width - 50.0, 1.0, 50.0, 8.0);
        def.pageFooter.add(b);
        // The footer grows to 10 mm so that the 8 mm barcode placed at y = 1 fits.
        def.pageFooter.heightMm = 10.0;
    }

    // Summary: notes, sums under two rules, signatures.
    y = 0.0;
    def.summary.add(ruleElement(0, grid.used, y));
    y += 0.5;
    const int firstSum = addSumRow(def, grid, y, f);
    const bool anySum = firstSum >= 0;
    // The notes stop 1 mm left of the first summed column, or run to the used width when nothing
    // is summed; a sum caption narrows them further.
    double notesRight = anySum ? grid.xs[static_cast<size_t>(firstSum)] - 1.0 : grid.used;
    if (!spec.sumCaption.isEmpty() && anySum) {
        const double w = 22.0;
        def.summary.add(textElement(spec.sumCaption, QRectF(notesRight - w, y, w, kRowMm),
                                    f.withBold(), Align::Right));
        notesRight -= w + 1.0;
    }
    Element caption = textElement(spec.notesCaption, QRectF(0, y, 20.0, kRowMm), f);
    def.summary.add(caption);
    Element notes =
        textElement(spec.notes, QRectF(20.0, y, std::max(20.0, notesRight - 20.0), kRowMm), f);
    notes.stretch = true;
    def.summary.add(notes);
    y += kRowMm + 0.5;
    // The second rule is drawn only with sums, so that the sums sit between two rules.
    if (anySum)
        def.summary.add(ruleElement(0, grid.used, y));
    for (const auto& [infoCaption, value] : spec.summaryInfo) {
        y += 0.5;
        def.summary.add(textElement(infoCaption, QRectF(0, y, 20.0, kRowMm), f));
        def.summary.add(textElement(value, QRectF(20.0, y, 60.0, kRowMm), f));
        y += kRowMm;
    }
    y += 4.0;
    // The signature block's returned height moves y below it.
    y += addSignatureBlock(def.summary, y, width, spec.signatures, f);
    def.summary.heightMm = y + 1.0;
    return def;
}

}  // namespace report
