/*
 * Lays out the columns of a tabular report and appends the elements that print them to a report
 * definition. layoutColumns measures each visible column's title, distinct values and sum with
 * Engine::textWidthMm and gives the column the width it wants. When the total is wider than the
 * paper, it takes width back down to each column's longest word, or scales everything. The
 * resulting ColumnGrid (column copies, left edges, widths, number-column width, used width) is
 * then only read by addColumnTitles, addDetailRow and addSumRow, so the grid must be built before
 * any of those are called.
 */
#include "report/columngrid.h"

#include "report/engine.h"
#include "report/rowsource.h"

#include <QSet>

#include <algorithm>

namespace report {

Element textElement(const QString& t, const QRectF& r, const FontSpec& f, Align a) {
    Element e;
    e.kind = Element::Kind::Text;
    e.text = t;
    e.rectMm = r;
    e.font = f;
    e.align = a;
    return e;
}

Element ruleElement(double x0, double x1, double y, double width) {
    Element e;
    e.kind = Element::Kind::Line;
    // A rule is a zero-height rectangle from x0 to x1 at y; the width is the stroke thickness.
    e.rectMm = QRectF(QPointF(x0, y), QPointF(x1, y));
    e.lineWidthMm = width;
    return e;
}

QRectF ColumnGrid::rect(int i, double y, double h) const {
    const auto at = static_cast<size_t>(i);
    // Half the padding goes on the left, and the whole padding comes off the width, clamped at
    // zero so that a column narrower than kCellPadMm gets an empty cell rather than a negative
    // one.
    return QRectF(xs[at] + kCellPadMm / 2, y, std::max(0.0, widths[at] - kCellPadMm), h);
}

namespace {

// What a text needs: on one line, and for its longest word (where it may wrap). A value shaped
// by a pattern ("(5,00) %", a date) is one word: a figure split over two lines misreads.
struct Need {
    double whole = 0.0;
    double word = 0.0;
    // whole keeps the widest text on one line and word keeps its widest space-separated piece;
    // with mayWrap false the whole text counts as a single word. Both keep their maximum over
    // every call.
    void add(const FontSpec& font, const QString& text, bool mayWrap = true) {
        if (text.isEmpty())
            return;
        const double width = Engine::textWidthMm(font, text);
        whole = std::max(whole, width);
        if (!mayWrap) {
            word = std::max(word, width);
            return;
        }
        for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            word = std::max(word, Engine::textWidthMm(font, w));
    }
};

Need needOf(const ListColumn& c, const FontSpec& font, const RowSource* rows,
            const Formatter& fmt) {
    Need n;
    const FontSpec bold = font.withBold();
    // Titles print bold and may hold line breaks, so a two-line title needs only the width of its
    // longer line.
    for (const QString& line : c.title.split(QLatin1Char('\n'))) n.add(bold, line);
    if (!rows)
        return n;
    // Equal texts measure the same: each distinct one once.
    QSet<QString> seen;
    double sum = 0.0;
    for (int r = 0; r < rows->rowCount(); ++r) {
        const QVariant v = rows->value(r, c.field);
        // Invalid and null values are left out of both the measuring and the sum.
        if (!v.isValid() || v.isNull())
            continue;
        if (c.sum)
            sum += v.toDouble();
        // A value with a pattern is measured as it prints, formatted, and is passed as one
        // unbreakable word.
        const QString text = c.pattern.isEmpty() ? v.toString() : fmt(v, c.pattern);
        if (!seen.contains(text)) {
            seen.insert(text);
            n.add(font, text, c.pattern.isEmpty());
        }
    }
    if (c.sum) {
        // The sum uses sumPattern, falls back to pattern, and without either is measured as
        // QString::number prints it.
        const QString& p = c.sumPattern.isEmpty() ? c.pattern : c.sumPattern;
        n.add(bold, p.isEmpty() ? QString::number(sum) : fmt(QVariant(sum), p), false);
    }
    return n;
}

}  // namespace

ColumnGrid layoutColumns(const QList<ListColumn>& columns, const QString& numberTitle,
                         double numberWidthMm, double printableWidthMm, const FontSpec& font,
                         const RowSource* rows) {
    ColumnGrid g;
    for (const ListColumn& c : columns)
        if (c.visible)
            g.cols.append(c);
    g.numberWidth = numberTitle.isEmpty() ? 0.0 : numberWidthMm;
    const Formatter fmt = defaultFormatter();
    // least never exceeds want, so each column's spare width (want minus least) is zero or more.
    std::vector<double> least;  // the longest word: narrower, the cell would overflow
    double total = g.numberWidth;
    for (const ListColumn& c : g.cols) {
        const Need n = needOf(c, font, rows, fmt);
        // A negative designed width counts as 0, and the text width gets the cell padding added.
        const double want = std::max(std::max(0.0, c.widthMm), n.whole + kCellPadMm);
        g.widths.push_back(want);
        least.push_back(std::min(want, n.word + kCellPadMm));
        total += want;
    }
    // The number column counts toward total but has no spare width; only the scaling branch
    // narrows it.
    if (total > printableWidthMm) {
        double spare = 0.0;
        for (size_t i = 0; i < least.size(); ++i) spare += g.widths[i] - least[i];
        const double excess = total - printableWidthMm;
        if (spare >= excess) {
            for (size_t i = 0; i < least.size(); ++i)
                g.widths[i] -= excess * (g.widths[i] - least[i]) / spare;
        } else {
            // total minus spare is the sum of the least widths plus the number column. For
            // example, least widths of 180 plus a 10 mm number column against 170 printable give a
            // scale of about 0.895.
            const double scale = printableWidthMm / (total - spare);
            g.numberWidth *= scale;
            for (size_t i = 0; i < least.size(); ++i) g.widths[i] = least[i] * scale;
        }
    }
    // Columns start right after the number column; used ends up as the right edge of the last
    // column.
    double x = g.numberWidth;
    for (double w : g.widths) {
        g.xs.push_back(x);
        x += w;
    }
    g.used = x;
    return g;
}

void addColumnTitles(Band& band, const ColumnGrid& grid, const QString& numberTitle,
                     const FontSpec& font) {
    // Group captions take a row each above the titles ("PEMASUKAN|BON GREY": two rows), each
    // ruled under its run of columns; a column outside every group has its title in the last row.
    std::vector<QStringList> parts;
    // levels is the deepest group path of any column, that is, the number of caption rows above
    // the titles.
    int levels = 0;
    for (const ListColumn& c : grid.cols) {
        parts.push_back(c.group.isEmpty() ? QStringList() : c.group.split(QLatin1Char('|')));
        levels = std::max(levels, static_cast<int>(parts.back().size()));
    }
    const double row = kRowMm + 0.5;
    const double top = levels * row;
    band.heightMm = top + kRowMm + 1.0;
    band.add(ruleElement(0, grid.used, 0.0));
    if (grid.numberWidth > 0)
        band.add(textElement(numberTitle, QRectF(0, top + 0.5, grid.numberWidth, kRowMm),
                             font.withBold(), Align::Center));
    for (int level = 0; level < levels; ++level) {
        // key gives the group path down to this level, empty when the column has no part at that
        // level. Example: for "A|B", level 0 gives "A" and level 1 gives "A|B".
        auto key = [&](int i) {
            const QStringList& p = parts[static_cast<size_t>(i)];
            return p.size() > level ? p.mid(0, level + 1).join(QLatin1Char('|')) : QString();
        };
        for (int i = 0; i < grid.cols.size();) {
            const QString k = key(i);
            int end = i + 1;
            while (!k.isEmpty() && end < grid.cols.size() && key(end) == k) ++end;
            if (!k.isEmpty()) {
                const double x0 = grid.xs[static_cast<size_t>(i)];
                const double x1 = grid.xs[static_cast<size_t>(end - 1)] +
                                  grid.widths[static_cast<size_t>(end - 1)];
                const double y = level * row;
                band.add(textElement(parts[static_cast<size_t>(i)][level],
                                     QRectF(x0, y + 0.5, x1 - x0, kRowMm), font.withBold(),
                                     Align::Center));
                // The rule under a caption is inset by the padding at both ends, which keeps the
                // rules of adjacent groups from touching.
                band.add(ruleElement(x0 + kCellPadMm, x1 - kCellPadMm, y + row, 0.1));
            }
            i = end;
        }
    }
    for (int i = 0; i < grid.cols.size(); ++i) {
        // A title longer than its column wraps; the band grows with it.
        Element e = textElement(grid.cols[i].title, grid.rect(i, top + 0.5, kRowMm),
                                font.withBold(), grid.cols[i].align);
        e.stretch = true;
        band.add(e);
    }
    // This rule sits on the band's bottom edge (top + kRowMm + 1.0, the band's height).
    band.add(ruleElement(0, grid.used, top + kRowMm + 1.0));
}

void addDetailRow(ReportDef& def, const ColumnGrid& grid, const FontSpec& font,
                  Variable::Reset numberReset) {
    def.detail.heightMm = kRowMm;
    if (grid.numberWidth > 0) {
        Variable no;
        // The running number is a Count variable; its element, right-aligned, is inset by the
        // padding from the number column's right edge.
        no.name = listNumberVariable();
        no.kind = Variable::Kind::Count;
        no.reset = numberReset;
        def.variables.push_back(no);
        Element e = textElement(no.name, QRectF(0, 0, grid.numberWidth - kCellPadMm, kRowMm), font,
                                Align::Right);
        e.kind = Element::Kind::Variable;
        def.detail.add(e);
    }
    for (int i = 0; i < grid.cols.size(); ++i) {
        Element e =
            textElement(grid.cols[i].field, grid.rect(i, 0, kRowMm), font, grid.cols[i].align);
        // The element's text is the field name, and Kind::Field makes it print that field's value.
        e.kind = Element::Kind::Field;
        e.pattern = grid.cols[i].pattern;
        e.stretch = true;  // a value longer than its column wraps
        def.detail.add(e);
    }
}

int addSumRow(ReportDef& def, const ColumnGrid& grid, double top, const FontSpec& font) {
    int firstSum = -1;
    for (int i = 0; i < grid.cols.size(); ++i) {
        const ListColumn& c = grid.cols[i];
        if (!c.sum)
            continue;
        if (firstSum < 0)
            firstSum = i;
        Variable v;
        v.name = listSumVariable(c.field);
        v.kind = Variable::Kind::Sum;
        v.field = c.field;
        // Sums always run over the whole report, whatever reset the running number uses.
        v.reset = Variable::Reset::Report;
        def.variables.push_back(v);
        Element e = textElement(v.name, grid.rect(i, top, kRowMm), font.withBold(), c.align);
        e.kind = Element::Kind::Variable;
        e.pattern = c.sumPattern.isEmpty() ? c.pattern : c.sumPattern;
        def.summary.add(e);
    }
    // The caller gets the first summed column so that it can place a caption or notes to its left.
    return firstSum;
}

}  // namespace report
