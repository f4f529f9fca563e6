#include "report/documentreport.h"

#include <algorithm>

namespace report {

namespace {

constexpr double kRowMm = 4.5;
constexpr double kPadMm = 0.8;

Element text(const QString& t, const QRectF& r, const FontSpec& f, Align a = Align::Left) {
    Element e;
    e.text = t;
    e.rectMm = r;
    e.font = f;
    e.align = a;
    return e;
}

Element rule(double x0, double x1, double y) {
    Element e;
    e.kind = Element::Kind::Line;
    e.rectMm = QRectF(QPointF(x0, y), QPointF(x1, y));
    return e;
}

}  // namespace

ReportDef buildDocumentReport(const DocumentReportSpec& spec) {
    ReportDef def;
    def.page = spec.page;
    const double width = spec.page.printableWidthMm();
    const FontSpec& f = spec.font;

    QList<ListColumn> cols;
    for (const ListColumn& c : spec.columns)
        if (c.visible)
            cols.append(c);
    const double numberW = spec.numberTitle.isEmpty() ? 0.0 : spec.numberWidthMm;
    double total = numberW;
    for (const ListColumn& c : cols) total += std::max(0.0, c.widthMm);
    const double scale = total > width ? width / total : 1.0;
    std::vector<double> xs;
    double x = numberW * scale;
    for (const ListColumn& c : cols) {
        xs.push_back(x);
        x += std::max(0.0, c.widthMm) * scale;
    }
    const double used = x;
    auto colRect = [&](int i, double y, double h) {
        const double w = std::max(0.0, cols[i].widthMm) * scale;
        return QRectF(xs[static_cast<size_t>(i)] + kPadMm / 2, y, std::max(0.0, w - kPadMm), h);
    };

    // Title band: company, transaction name, the header block and the sentence.
    double y = 0.0;
    def.title.add(text(spec.company, QRectF(0, y, width * 0.6, kRowMm), f.withBold()));
    if (!spec.barcode.isEmpty()) {
        Element b;
        b.kind = Element::Kind::Barcode;
        b.text = spec.barcode;
        b.rectMm = QRectF(width - 60.0, y, 60.0, 8.0);
        def.title.add(b);
    }
    y += kRowMm;
    def.title.add(text(spec.title, QRectF(0, y, width, 6.0), f.sized(f.pointSize + 3).withBold(),
                       Align::Center));
    y += 7.0;
    const double infoTop = y;
    const double captionW = 25.0;
    const double half = width / 2;
    auto info = [&](const std::vector<std::pair<QString, QString>>& rows, double left) {
        double yy = infoTop;
        for (const auto& [caption, value] : rows) {
            def.title.add(text(caption, QRectF(left, yy, captionW, kRowMm), f));
            def.title.add(text(value, QRectF(left + captionW, yy, half - captionW - 2, kRowMm), f));
            yy += kRowMm;
        }
        return yy;
    };
    y = std::max(info(spec.leftInfo, 0.0), info(spec.rightInfo, half));
    y += 1.0;
    if (!spec.sentence.isEmpty()) {
        def.title.add(text(spec.sentence, QRectF(0, y, width, kRowMm), f.withItalic()));
        y += kRowMm;
    }
    def.title.heightMm = y + 1.0;

    // Column titles on every page.
    def.pageHeader.heightMm = kRowMm + 1.0;
    def.pageHeader.add(rule(0, used, 0.0));
    if (numberW > 0)
        def.pageHeader.add(text(spec.numberTitle, QRectF(0, 0.5, numberW * scale, kRowMm),
                                f.withBold(), Align::Center));
    for (int i = 0; i < cols.size(); ++i)
        def.pageHeader.add(
            text(cols[i].title, colRect(i, 0.5, kRowMm), f.withBold(), cols[i].align));
    def.pageHeader.add(rule(0, used, kRowMm + 1.0));

    // Lines, numbered over the whole document.
    def.detail.heightMm = kRowMm;
    if (numberW > 0) {
        Variable no;
        no.name = listNumberVariable();
        no.kind = Variable::Kind::Count;
        no.reset = Variable::Reset::Report;
        def.variables.push_back(no);
        Element e = text(no.name, QRectF(0, 0, numberW * scale - kPadMm, kRowMm), f, Align::Right);
        e.kind = Element::Kind::Variable;
        def.detail.add(e);
    }
    for (int i = 0; i < cols.size(); ++i) {
        Element e = text(cols[i].field, colRect(i, 0, kRowMm), f, cols[i].align);
        e.kind = Element::Kind::Field;
        e.pattern = cols[i].pattern;
        def.detail.add(e);
    }

    // Page footer: print stamp and distribution.
    def.pageFooter.heightMm = kRowMm + 1.0;
    def.pageFooter.add(text(spec.printStamp, QRectF(0, 1.0, width / 3, kRowMm), f.withItalic()));
    def.pageFooter.add(
        text(spec.distribution, QRectF(width / 3, 1.0, width / 3, kRowMm), f, Align::Center));

    // Summary: notes, sums under two rules, signatures.
    y = 0.0;
    def.summary.add(rule(0, used, y));
    y += 0.5;
    double notesRight = used;
    bool anySum = false;
    for (int i = 0; i < cols.size(); ++i) {
        if (!cols[i].sum)
            continue;
        if (!anySum)
            notesRight = xs[static_cast<size_t>(i)] - 1.0;
        anySum = true;
        Variable v;
        v.name = listSumVariable(cols[i].field);
        v.kind = Variable::Kind::Sum;
        v.field = cols[i].field;
        def.variables.push_back(v);
        Element e = text(v.name, colRect(i, y, kRowMm), f.withBold(), cols[i].align);
        e.kind = Element::Kind::Variable;
        e.pattern = cols[i].sumPattern.isEmpty() ? cols[i].pattern : cols[i].sumPattern;
        def.summary.add(e);
    }
    Element caption = text(spec.notesCaption, QRectF(0, y, 20.0, kRowMm), f);
    def.summary.add(caption);
    Element notes = text(spec.notes, QRectF(20.0, y, std::max(20.0, notesRight - 20.0), kRowMm), f);
    notes.stretch = true;
    def.summary.add(notes);
    y += kRowMm + 0.5;
    if (anySum)
        def.summary.add(rule(0, used, y));
    y += 4.0;
    y += addSignatureBlock(def.summary, y, width, spec.signatures, f);
    def.summary.heightMm = y + 1.0;
    return def;
}

}  // namespace report
