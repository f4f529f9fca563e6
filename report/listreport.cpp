/*
 * Builds the ReportDef of a list report from a ListReportSpec. It produces a title band, a page
 * line with column titles, a detail row laid on a computed column grid, a page-number footer, and
 * a summary of sums, place and date, and signatures. Positions inside each band are tracked in a
 * running y, whose final value sets that band's height. Helpers name the row-number and per-field
 * sum variables and build signature blocks.
 */
#include "report/listreport.h"

#include "report/columngrid.h"

#include <algorithm>

namespace report {

QString listNumberVariable() {
    return QStringLiteral("NO");
}

// Sum variable names are upper-cased, so field qty gives SUM_QTY.
QString listSumVariable(const QString& field) {
    return QStringLiteral("SUM_") + field.toUpper();
}

// Signatures share the width in equal cells: division, a 15 mm signing space, the name underlined
// (also bold with emphasis), then the job title (italic with emphasis). 180 mm and three
// signatures give 60 mm cells at 0, 60 and 120. Returns the block height, or 0 with no signatures.
double addSignatureBlock(Band& band, double top, double width,
                         const std::vector<Signature>& signatures, const FontSpec& font,
                         bool emphasis) {
    if (signatures.empty())
        return 0.0;
    const double cell = width / static_cast<double>(signatures.size());
    constexpr double kSignSpaceMm = 15.0;
    for (size_t i = 0; i < signatures.size(); ++i) {
        const double x = cell * static_cast<double>(i);
        const Signature& s = signatures[i];
        band.add(textElement(s.division, QRectF(x, top, cell, kRowMm), font, Align::Center));
        band.add(textElement(s.name, QRectF(x, top + kRowMm + kSignSpaceMm, cell, kRowMm),
                             emphasis ? font.withBold().withUnderline() : font.withUnderline(),
                             Align::Center));
        band.add(textElement(s.jobTitle, QRectF(x, top + 2 * kRowMm + kSignSpaceMm, cell, kRowMm),
                             emphasis ? font.withItalic() : font, Align::Center));
    }
    return 3 * kRowMm + kSignSpaceMm;
}

ListColumn listColumn(const QString& field, const QString& title, double widthMm, Align align,
                      const QString& pattern, bool sum, const QString& sumPattern) {
    ListColumn c;
    c.field = field;
    c.title = title;
    c.widthMm = widthMm;
    c.align = align;
    c.pattern = pattern;
    c.sum = sum;
    c.sumPattern = sumPattern;
    return c;
}

ReportDef buildListReport(const ListReportSpec& spec) {
    ReportDef def;
    def.page = spec.page;
    const double width = spec.page.printableWidthMm();
    const FontSpec& f = spec.font;

    const ColumnGrid grid = layoutColumns(spec.columns, spec.numberTitle, spec.numberWidthMm, width,
                                          spec.font, spec.rows);

    // Title band.
    double y = 0.0;
    def.title.add(textElement(spec.title, QRectF(0, y, width, 6.0),
                              f.sized(f.pointSize + 4).withBold(), Align::Center));
    y += 6.0;
    def.title.add(
        textElement(QString(60, QLatin1Char('=')), QRectF(0, y, width, kRowMm), f, Align::Center));
    y += kRowMm;
    def.title.add(textElement(spec.period, QRectF(0, y, width, kRowMm), f, Align::Center));
    y += kRowMm + 1.0;
    // Company lines fill the left 60%, and the print stamp sits in the right 40% at the first
    // company line's top; without company lines one row is still reserved for the stamp.
    const double stampTop = y;
    for (int i = 0; i < spec.company.size(); ++i) {
        def.title.add(textElement(spec.company[i], QRectF(0, y, width * 0.6, kRowMm),
                                  i == 0 ? f.withBold() : f));
        y += kRowMm;
    }
    def.title.add(textElement(spec.printStamp, QRectF(width * 0.6, stampTop, width * 0.4, kRowMm),
                              f.withItalic(), Align::Right));
    if (spec.company.isEmpty())
        y += kRowMm;
    def.title.heightMm = y + 2.0;

    // The page line (company, document code) heads every page, above the title on the first;
    // the column titles then follow it on every page.
    if (!spec.pageHeaderLeft.isEmpty() || !spec.pageHeaderRight.isEmpty()) {
        // With a page line, the line prints above the title on the first page, and the column
        // titles move to the column header, which follows it on every page.
        def.pageHeaderBeforeTitle = true;
        def.pageHeader.heightMm = kRowMm + 1.0;
        def.pageHeader.add(
            textElement(spec.pageHeaderLeft, QRectF(0, 0, width * 0.6, kRowMm), f.withBold()));
        def.pageHeader.add(textElement(
            spec.pageHeaderRight, QRectF(width * 0.6, 0, width * 0.4, kRowMm), f, Align::Right));
        addColumnTitles(def.columnHeader, grid, spec.numberTitle, f);
    } else {
        // Column titles on every page; the row number restarts per page when the spec says so.
        addColumnTitles(def.pageHeader, grid, spec.numberTitle, f);
    }
    // The row number counts from 1 again on each page only when numberRestartsPerPage is set.
    addDetailRow(def, grid, f,
                 spec.numberRestartsPerPage ? Variable::Reset::Page : Variable::Reset::Report);

    // Page footer: page number.
    def.pageFooter.heightMm = kRowMm + 1.0;
    if (!spec.footerStamp.isEmpty())
        def.pageFooter.add(
            textElement(spec.footerStamp, QRectF(0, 1.0, width * 0.7, kRowMm), f.withItalic()));
    {
        // Prints the prefix text followed by the current page number, right-aligned over the full
        // width.
        Element e =
            textElement(spec.pageNumberPrefix, QRectF(0, 1.0, width, kRowMm), f, Align::Right);
        e.kind = Element::Kind::PageNumber;
        e.pattern = spec.pageNumberPattern;
        def.pageFooter.add(e);
    }

    // Summary: sums under their columns (a list without sums has no sum row), then the
    // signatures.
    y = 0.5;
    // addSumRow returns the index of the first summed column, or a negative value when no column
    // sums; y is the sum row's top.
    const int firstSum = addSumRow(def, grid, y, f);
    if (firstSum >= 0) {
        def.summary.add(ruleElement(0, grid.used, 0.0));
        // The sum caption spans from the left edge to just before the first summed column, at
        // least 10 mm wide, between two rules as wide as the used grid.
        const double captionRight = grid.xs[static_cast<size_t>(firstSum)] - kCellPadMm;
        def.summary.add(textElement(spec.sumCaption,
                                    QRectF(0, y, std::max(10.0, captionRight), kRowMm),
                                    f.withBold(), Align::Center));
        y += kRowMm + 0.5;
        def.summary.add(ruleElement(0, grid.used, y));
    }
    // A 4 mm gap separates the sums from the place-and-date line on the right half and from the
    // signatures.
    y += 4.0;
    if (!spec.placeDate.isEmpty()) {
        def.summary.add(
            textElement(spec.placeDate, QRectF(width / 2, y, width / 2, kRowMm), f, Align::Center));
        y += kRowMm + 1.0;
    }
    y += addSignatureBlock(def.summary, y, width, spec.signatures, f, spec.signatureEmphasis);
    def.summary.heightMm = y + 1.0;
    return def;
}

}  // namespace report
