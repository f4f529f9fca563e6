#include "report/listreport.h"

#include <algorithm>

namespace report {

namespace {

constexpr double kRowMm = 4.5;
constexpr double kCellPadMm = 0.8;

Element text(const QString& t, const QRectF& r, const FontSpec& f, Align a = Align::Left) {
    Element e;
    e.kind = Element::Kind::Text;
    e.text = t;
    e.rectMm = r;
    e.font = f;
    e.align = a;
    return e;
}

Element rule(double x0, double x1, double y, double width = 0.2) {
    Element e;
    e.kind = Element::Kind::Line;
    e.rectMm = QRectF(QPointF(x0, y), QPointF(x1, y));
    e.lineWidthMm = width;
    return e;
}

}  // namespace

QString listNumberVariable() {
    return QStringLiteral("NO");
}

QString listSumVariable(const QString& field) {
    return QStringLiteral("SUM_") + field.toUpper();
}

double addSignatureBlock(Band& band, double top, double width,
                         const std::vector<Signature>& signatures, const FontSpec& font) {
    if (signatures.empty())
        return 0.0;
    const double cell = width / static_cast<double>(signatures.size());
    constexpr double kSignSpaceMm = 15.0;
    for (size_t i = 0; i < signatures.size(); ++i) {
        const double x = cell * static_cast<double>(i);
        const Signature& s = signatures[i];
        band.add(text(s.division, QRectF(x, top, cell, kRowMm), font, Align::Center));
        band.add(text(s.name, QRectF(x, top + kRowMm + kSignSpaceMm, cell, kRowMm),
                      font.withUnderline(), Align::Center));
        band.add(text(s.jobTitle, QRectF(x, top + 2 * kRowMm + kSignSpaceMm, cell, kRowMm), font,
                      Align::Center));
    }
    return 3 * kRowMm + kSignSpaceMm;
}

ReportDef buildListReport(const ListReportSpec& spec) {
    ReportDef def;
    def.page = spec.page;
    const double width = spec.page.printableWidthMm();
    const FontSpec& f = spec.font;

    // Visible columns, narrowed together when they do not fit on the paper.
    QList<ListColumn> cols;
    for (const ListColumn& c : spec.columns)
        if (c.visible)
            cols.append(c);
    const double numberW = spec.numberTitle.isEmpty() ? 0.0 : spec.numberWidthMm;
    double total = numberW;
    for (const ListColumn& c : cols) total += std::max(0.0, c.widthMm);
    const double scale = total > width ? width / total : 1.0;
    std::vector<double> xs;  // left edge of each column
    double x = numberW * scale;
    for (const ListColumn& c : cols) {
        xs.push_back(x);
        x += std::max(0.0, c.widthMm) * scale;
    }
    const double usedWidth = x;
    auto colRect = [&](int i, double y, double h) {
        const double w = std::max(0.0, cols[i].widthMm) * scale;
        return QRectF(xs[static_cast<size_t>(i)] + kCellPadMm / 2, y, std::max(0.0, w - kCellPadMm),
                      h);
    };

    // Title band.
    double y = 0.0;
    def.title.add(text(spec.title, QRectF(0, y, width, 6.0), f.sized(f.pointSize + 4).withBold(),
                       Align::Center));
    y += 6.0;
    def.title.add(
        text(QString(60, QLatin1Char('=')), QRectF(0, y, width, kRowMm), f, Align::Center));
    y += kRowMm;
    def.title.add(text(spec.period, QRectF(0, y, width, kRowMm), f, Align::Center));
    y += kRowMm + 1.0;
    const double stampTop = y;
    for (int i = 0; i < spec.company.size(); ++i) {
        def.title.add(
            text(spec.company[i], QRectF(0, y, width * 0.6, kRowMm), i == 0 ? f.withBold() : f));
        y += kRowMm;
    }
    def.title.add(text(spec.printStamp, QRectF(width * 0.6, stampTop, width * 0.4, kRowMm),
                       f.withItalic(), Align::Right));
    if (spec.company.isEmpty())
        y += kRowMm;
    def.title.heightMm = y + 2.0;

    // Column titles on every page; the page header also restarts the row number.
    def.pageHeader.heightMm = kRowMm + 1.0;
    def.pageHeader.add(rule(0, usedWidth, 0.0));
    if (numberW > 0)
        def.pageHeader.add(text(spec.numberTitle, QRectF(0, 0.5, numberW * scale, kRowMm),
                                f.withBold(), Align::Center));
    for (int i = 0; i < cols.size(); ++i)
        def.pageHeader.add(
            text(cols[i].title, colRect(i, 0.5, kRowMm), f.withBold(), cols[i].align));
    def.pageHeader.add(rule(0, usedWidth, kRowMm + 1.0));

    // Detail rows.
    def.detail.heightMm = kRowMm;
    if (numberW > 0) {
        Variable no;
        no.name = listNumberVariable();
        no.kind = Variable::Kind::Count;
        no.reset = spec.numberRestartsPerPage ? Variable::Reset::Page : Variable::Reset::Report;
        def.variables.push_back(no);
        Element e =
            text(no.name, QRectF(0, 0, numberW * scale - kCellPadMm, kRowMm), f, Align::Right);
        e.kind = Element::Kind::Variable;
        def.detail.add(e);
    }
    for (int i = 0; i < cols.size(); ++i) {
        Element e = text(cols[i].field, colRect(i, 0, kRowMm), f, cols[i].align);
        e.kind = Element::Kind::Field;
        e.pattern = cols[i].pattern;
        def.detail.add(e);
    }

    // Page footer: page number.
    def.pageFooter.heightMm = kRowMm + 1.0;
    {
        Element e = text(spec.pageNumberPrefix, QRectF(0, 1.0, width, kRowMm), f, Align::Right);
        e.kind = Element::Kind::PageNumber;
        e.pattern = spec.pageNumberPattern;
        def.pageFooter.add(e);
    }

    // Summary: sums under their columns, then the signatures.
    y = 0.0;
    def.summary.add(rule(0, usedWidth, y));
    y += 0.5;
    int firstSum = -1;
    for (int i = 0; i < cols.size(); ++i) {
        if (!cols[i].sum)
            continue;
        if (firstSum < 0)
            firstSum = i;
        Variable v;
        v.name = listSumVariable(cols[i].field);
        v.kind = Variable::Kind::Sum;
        v.field = cols[i].field;
        v.reset = Variable::Reset::Report;
        def.variables.push_back(v);
        Element e = text(v.name, colRect(i, y, kRowMm), f.withBold(), cols[i].align);
        e.kind = Element::Kind::Variable;
        e.pattern = cols[i].sumPattern.isEmpty() ? cols[i].pattern : cols[i].sumPattern;
        def.summary.add(e);
    }
    const double captionRight =
        firstSum < 0 ? usedWidth : xs[static_cast<size_t>(firstSum)] - kCellPadMm;
    def.summary.add(text(spec.sumCaption, QRectF(0, y, std::max(10.0, captionRight), kRowMm),
                         f.withBold(), Align::Center));
    y += kRowMm + 0.5;
    def.summary.add(rule(0, usedWidth, y));
    y += 4.0;
    y += addSignatureBlock(def.summary, y, width, spec.signatures, f);
    def.summary.heightMm = y + 1.0;
    return def;
}

}  // namespace report
