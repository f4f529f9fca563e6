#include "report/columngrid.h"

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
    e.rectMm = QRectF(QPointF(x0, y), QPointF(x1, y));
    e.lineWidthMm = width;
    return e;
}

QRectF ColumnGrid::rect(int i, double y, double h) const {
    const double w = std::max(0.0, cols[i].widthMm) * scale;
    return QRectF(xs[static_cast<size_t>(i)] + kCellPadMm / 2, y, std::max(0.0, w - kCellPadMm), h);
}

ColumnGrid layoutColumns(const QList<ListColumn>& columns, const QString& numberTitle,
                         double numberWidthMm, double printableWidthMm) {
    ColumnGrid g;
    for (const ListColumn& c : columns)
        if (c.visible)
            g.cols.append(c);
    g.numberWidth = numberTitle.isEmpty() ? 0.0 : numberWidthMm;
    double total = g.numberWidth;
    for (const ListColumn& c : g.cols) total += std::max(0.0, c.widthMm);
    g.scale = total > printableWidthMm ? printableWidthMm / total : 1.0;
    double x = g.numberWidth * g.scale;
    for (const ListColumn& c : g.cols) {
        g.xs.push_back(x);
        x += std::max(0.0, c.widthMm) * g.scale;
    }
    g.used = x;
    return g;
}

void addColumnTitles(Band& band, const ColumnGrid& grid, const QString& numberTitle,
                     const FontSpec& font) {
    band.heightMm = kRowMm + 1.0;
    band.add(ruleElement(0, grid.used, 0.0));
    if (grid.numberWidth > 0)
        band.add(textElement(numberTitle, QRectF(0, 0.5, grid.numberWidth * grid.scale, kRowMm),
                             font.withBold(), Align::Center));
    for (int i = 0; i < grid.cols.size(); ++i)
        band.add(textElement(grid.cols[i].title, grid.rect(i, 0.5, kRowMm), font.withBold(),
                             grid.cols[i].align));
    band.add(ruleElement(0, grid.used, kRowMm + 1.0));
}

void addDetailRow(ReportDef& def, const ColumnGrid& grid, const FontSpec& font,
                  Variable::Reset numberReset) {
    def.detail.heightMm = kRowMm;
    if (grid.numberWidth > 0) {
        Variable no;
        no.name = listNumberVariable();
        no.kind = Variable::Kind::Count;
        no.reset = numberReset;
        def.variables.push_back(no);
        Element e =
            textElement(no.name, QRectF(0, 0, grid.numberWidth * grid.scale - kCellPadMm, kRowMm),
                        font, Align::Right);
        e.kind = Element::Kind::Variable;
        def.detail.add(e);
    }
    for (int i = 0; i < grid.cols.size(); ++i) {
        Element e =
            textElement(grid.cols[i].field, grid.rect(i, 0, kRowMm), font, grid.cols[i].align);
        e.kind = Element::Kind::Field;
        e.pattern = grid.cols[i].pattern;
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
        v.reset = Variable::Reset::Report;
        def.variables.push_back(v);
        Element e = textElement(v.name, grid.rect(i, top, kRowMm), font.withBold(), c.align);
        e.kind = Element::Kind::Variable;
        e.pattern = c.sumPattern.isEmpty() ? c.pattern : c.sumPattern;
        def.summary.add(e);
    }
    return firstSum;
}

}  // namespace report
