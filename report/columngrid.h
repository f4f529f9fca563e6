#pragma once

// The shared layout of the tabular reports (list report, document report): visible columns
// narrowed together when they do not fit on the paper, a leading row-number column, the title
// row of every page and the detail row.

#include "report/listreport.h"
#include "report/reportdef.h"

#include <QList>
#include <QRectF>

#include <vector>

namespace report {

inline constexpr double kRowMm = 4.5;
inline constexpr double kCellPadMm = 0.8;

Element textElement(const QString& t, const QRectF& r, const FontSpec& f, Align a = Align::Left);
Element ruleElement(double x0, double x1, double y, double width = 0.2);

struct ColumnGrid {
    QList<ListColumn> cols;      // the visible ones
    std::vector<double> xs;      // left edge of each column
    std::vector<double> widths;  // printed width of each column
    double numberWidth = 0.0;    // printed width of the running-number column
    double used = 0.0;           // right edge of the last column

    // The cell of column i, padded.
    QRectF rect(int i, double y, double h) const;
};

// Each column at least as wide as designed, as its title and as its widest value in `rows` (the
// sum included); when that is wider than the paper, columns give up their spare width down to
// their longest word, whose cells then wrap. Only when even the longest words do not fit is
// everything narrowed in proportion.
ColumnGrid layoutColumns(const QList<ListColumn>& columns, const QString& numberTitle,
                         double numberWidthMm, double printableWidthMm, const FontSpec& font,
                         const RowSource* rows = nullptr);

// Column titles between two rules (one row high).
void addColumnTitles(Band& band, const ColumnGrid& grid, const QString& numberTitle,
                     const FontSpec& font);
// The detail row: a running number (restarting as `numberReset` says) and the fields.
void addDetailRow(ReportDef& def, const ColumnGrid& grid, const FontSpec& font,
                  Variable::Reset numberReset);
// The report's sums under the summed columns of the summary band, at `top`; returns the index of
// the first summed column, -1 when none is summed.
int addSumRow(ReportDef& def, const ColumnGrid& grid, double top, const FontSpec& font);

}  // namespace report
