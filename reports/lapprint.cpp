// Prints of the production and issue reports.

#include <QLocale>

#include "db/dataset.h"
#include "report/reportdef.h"
#include "report/rowsource.h"
#include "reports/lap.h"

namespace reports {

namespace {

using report::Align;
using report::Element;

// Default font for every element that does not pass its own; the two print patterns serve kg and
// pieces.
const report::FontSpec kFont;
const QString kKgPrint = QStringLiteral("0.0,0;(0.0,0);-");
const QString kPcsPrint = QStringLiteral("#,#;(#,#);-");

// Places a text element in millimetres relative to its band.
Element text(double x, double y, double w, double h, const QString& t, const report::FontSpec& f,
             Align a = Align::Left) {
    Element e;
    e.kind = Element::Kind::Text;
    e.rectMm = QRectF(x, y, w, h);
    e.text = t;
    e.font = f;
    e.align = a;
    return e;
}

// The text carries the source field's name, printed with the pattern and right-aligned unless told
// otherwise.
Element field(double x, double y, double w, double h, const QString& name, const QString& pattern,
              Align a = Align::Right, const report::FontSpec& f = kFont) {
    Element e = text(x, y, w, h, name, f, a);
    e.kind = Element::Kind::Field;
    e.pattern = pattern;
    return e;
}

// The text names a report variable; variables always print right-aligned.
Element variable(double x, double y, double w, double h, const QString& name,
                 const QString& pattern, const report::FontSpec& f = kFont) {
    Element e = text(x, y, w, h, name, f, Align::Right);
    e.kind = Element::Kind::Variable;
    e.pattern = pattern;
    return e;
}

// A horizontal rule of width w, drawn as a rectangle of zero height.
Element line(double x, double y, double w) {
    Element e;
    e.kind = Element::Kind::Line;
    e.rectMm = QRectF(x, y, w, 0);
    return e;
}

// Sums field f over every row, since it resets only per report; summary elements find it by the
// name SUM_ plus the field.
report::Variable sumOf(const QString& f) {
    return {QStringLiteral("SUM_") + f,
            report::Variable::Kind::Sum,
            f,
            report::Variable::Reset::Report,
            {}};
}

// Month and year of the period's end date, spelled in the default locale.
QString monthLine(const LapPrintInfo& info) {
    return QStringLiteral("Bulan  ") + QLocale().toString(info.end, QStringLiteral("MMMM yyyy"));
}

QString periodLine(const LapPrintInfo& info) {
    return QStringLiteral("(Per : ") + info.startText + QStringLiteral(" s/d ") + info.endText +
           QLatin1Char(')');
}

// The listed rows in their order, as a table the engine reads.
report::TableSource rowsOf(const db::Dataset& ds, const QStringList& fields) {
    // A closed result set yields a source with the columns but no rows, so the print has only
    // headers and summary.
    report::TableSource source(fields);
    if (!ds.isActive())
        return source;
    for (int r = 0; r < ds.rowCount(); ++r) {
        QVariantList values;
        for (const QString& f : fields) values << ds.value(r, f);
        source.addRow(values);
    }
    return source;
}

// "Mengetahui" / "Dibuat Oleh" signatures at the bottom of a summary.
void signatures(report::Band& b, double top, double width, const LapPrintInfo& info,
                const QString& rightCaption) {
    // Each half holds a caption at top, a bold underlined name 18 mm lower and a role at 23 mm:
    // the signatory on the left, the printing user under the caller's caption on the right.
    const double half = width / 2;
    b.add(text(0, top, half, 5, QStringLiteral("Mengetahui,"), kFont, Align::Center));
    b.add(text(0, top + 18, half, 5, info.signatory, kFont.withBold().withUnderline(),
               Align::Center));
    b.add(text(0, top + 23, half, 5, QStringLiteral("Sub Dept Head Dyeing"), kFont.withItalic(),
               Align::Center));
    b.add(text(half, top, half, 5, rightCaption, kFont, Align::Center));
    b.add(
        text(half, top + 18, half, 5, info.user, kFont.withBold().withUnderline(), Align::Center));
    b.add(text(half, top + 23, half, 5, QStringLiteral("Adm Dyeing"), kFont.withItalic(),
               Align::Center));
}

}  // namespace

// Prints QTY1 to QTY8 of the production or issue report under four two-column groups, with
// numbered rows and report totals.
report::RenderedReport renderLapTablePrint(LapKind kind, const db::Dataset& rows,
                                           const LapPrintInfo& info) {
    const bool produksi = kind == LapKind::Produksi;
    const QString title = produksi ? QStringLiteral("LAPORAN PRODUKSI DEPT DYEING")
                                   : QStringLiteral("LAPORAN PENGELUARAN GUDANG WARNA");
    const QStringList groups =
        produksi
            ? QStringList{QStringLiteral("HASIL SOFTCONE"), QStringLiteral("HASIL MESIN CELUP"),
                          QStringLiteral("HASIL MESIN PENGERING"),
                          QStringLiteral("HASIL DEPT DYEING")}
            : QStringList{QStringLiteral("KE PERSIAPAN"), QStringLiteral("KE TENUN"),
                          QStringLiteral("KE MITRA"), QStringLiteral("KE JAHIT / FINISHING")};
    QStringList fields{QStringLiteral("NAMA_ITEM")};
    for (int i = 1; i <= 8; ++i) fields << QStringLiteral("QTY%1").arg(i);
    const report::TableSource source = rowsOf(rows, fields);

    report::ReportDef def;
    def.page = report::PageSetup::a4(true);
    const double width = def.page.printableWidthMm();
    def.pageHeader.heightMm = 6;
    def.pageHeader.add(text(0, 0, width, 5, info.company, kFont.withBold()));
    def.pageHeaderBeforeTitle = true;
    def.title.heightMm = 18;
    def.title.add(text(0, 0, width, 6, title, kFont.sized(11).withBold(), Align::Center));
    def.title.add(text(0, 6, width, 5, monthLine(info), kFont.withBold(), Align::Center));
    def.title.add(text(0, 11, width, 5, periodLine(info), kFont.withBold(), Align::Center));

    const double no = 10, name = 70;
    // Number and name take 80 mm and the eight figure columns share the rest: a 280 mm width gives
    // 25 mm each, so group g starts at 80 + 50g.
    const double fig = (width - no - name) / 8;
    report::Band& head = def.columnHeader;
    head.heightMm = 15;
    head.add(line(0, 0, width));
    head.add(text(0, 5, no, 5, QStringLiteral("NO"), kFont.withBold(), Align::Center));
    head.add(text(no, 5, name, 5, QStringLiteral("NAMA ITEM"), kFont.withBold(), Align::Center));
    for (int g = 0; g < 4; ++g) {
        const double x = no + name + g * 2 * fig;
        head.add(text(x, 0.5, 2 * fig, 5, groups[g], kFont.withBold(), Align::Center));
        // Only the production report's last group gets the small sub-caption.
        if (produksi && g == 3)
            head.add(text(x, 4.5, 2 * fig, 5, QStringLiteral("Serah Terima Ke Gudang Warna"),
                          kFont.sized(6), Align::Center));
        head.add(text(x, 9.5, fig, 5, QStringLiteral("Kg"), kFont.withBold(), Align::Center));
        head.add(
            text(x + fig, 9.5, fig, 5, QStringLiteral("Pcs"), kFont.withBold(), Align::Center));
    }
    head.add(line(0, 14.8, width));

    // The count variable NO numbers the detail rows from 1 across the whole report.
    def.variables.push_back({QStringLiteral("NO"),
                             report::Variable::Kind::Count,
                             {},
                             report::Variable::Reset::Report,
                             {}});
    def.detail.heightMm = 5;
    def.detail.add(variable(0, 0.3, no - 1, 4.5, QStringLiteral("NO"), QStringLiteral("0")));
    def.detail.add(field(no + 1, 0.3, name - 2, 4.5, QStringLiteral("NAMA_ITEM"), {}, Align::Left));
    report::Band& sum = def.summary;
    sum.heightMm = 40;
    sum.add(line(0, 0.5, width));
    sum.add(text(no, 1, name, 5, QStringLiteral("TOTAL"), kFont.withBold()));
    // For each quantity the detail field, its sum variable and the summary total sit at the same x
    // with the same pattern: kg for odd, pieces for even.
    for (int i = 1; i <= 8; ++i) {
        const QString f = QStringLiteral("QTY%1").arg(i);
        const QString pattern = i % 2 ? kKgPrint : kPcsPrint;
        const double x = no + name + (i - 1) * fig;
        def.detail.add(field(x, 0.3, fig - 1, 4.5, f, pattern));
        def.variables.push_back(sumOf(f));
        sum.add(variable(x, 1, fig - 1, 5, QStringLiteral("SUM_") + f, pattern, kFont.withBold()));
    }
    // Signatures start 9 mm into the 40 mm summary band, below the totals row.
    signatures(sum, 9, width, info, QStringLiteral("Dibuat Oleh,"));
    def.pageFooter.heightMm = 6;
    def.pageFooter.add(text(0, 1, width, 5, info.stamp, kFont.sized(7)));
    // Layout runs here while the local source still exists; the rendered report returns by value.
    return report::Engine().layout(def, &source);
}

// Production print in two halves: softcone on the left from QTY2 pieces and QTY1 kg, celup on the
// right from QTY8 and QTY7, each half repeating the item name.
report::RenderedReport renderLapProduksiPrint(const db::Dataset& rows, const LapPrintInfo& info) {
    const QStringList fields{QStringLiteral("NAMA_ITEM"), QStringLiteral("QTY1"),
                             QStringLiteral("QTY2"), QStringLiteral("QTY7"),
                             QStringLiteral("QTY8")};
    const report::TableSource source = rowsOf(rows, fields);
    report::ReportDef def;
    def.page = report::PageSetup::a4();
    const double width = def.page.printableWidthMm();
    const double half = width / 2;
    const report::FontSpec italic = kFont.withItalic();
    def.title.heightMm = 26;
    def.title.add(text(0, 0, width, 7, QStringLiteral("L A P O R A N  P R O D U K S I"),
                       italic.sized(12).withBold().withUnderline(), Align::Center));
    def.title.add(text(0, 8, width, 5, monthLine(info), italic.withBold(), Align::Center));
    def.title.add(text(0, 13, width, 5, periodLine(info), italic.withBold(), Align::Center));
    def.title.add(text(0, 20, half, 5, QStringLiteral("I. SOFTCONE"), italic.withBold()));
    def.title.add(text(half, 20, half, 5, QStringLiteral("II. CELUP"), italic.withBold()));
    def.detail.heightMm = 5;
    // Each half: name, pieces + "Pcs", kg + "Kg".
    auto halfRow = [&](double x0, const char* pcs, const char* kg) {
        // Offsets within a half: name 0–48, pieces 48–66, "Pcs" at 67, kg 74–90, "Kg" at 91.
        def.detail.add(field(x0, 0.3, 48, 4.5, QStringLiteral("NAMA_ITEM"), {}, Align::Left));
        def.detail.add(field(x0 + 48, 0.3, 18, 4.5, QString::fromLatin1(pcs), kPcsPrint));
        def.detail.add(text(x0 + 67, 0.3, 8, 4.5, QStringLiteral("Pcs"), kFont));
        def.detail.add(field(x0 + 74, 0.3, 16, 4.5, QString::fromLatin1(kg), kKgPrint));
        def.detail.add(text(x0 + 91, 0.3, 6, 4.5, QStringLiteral("Kg"), kFont));
    };
    halfRow(0, "QTY2", "QTY1");
    halfRow(half, "QTY8", "QTY7");
    // Sums for QTY1, QTY2, QTY7 and QTY8; NAMA_ITEM is skipped.
    for (const QString& f : fields.mid(1)) def.variables.push_back(sumOf(f));
    report::Band& sum = def.summary;
    sum.heightMm = 40;
    auto halfSum = [&](double x0, const char* pcs, const char* kg) {
        // Each rule stops 4 mm short of the half, leaving a gap between the two halves.
        sum.add(line(x0, 0.5, half - 4));
        sum.add(text(x0, 1, 48, 5, QStringLiteral("Jumlah"), italic.withBold()));
        sum.add(variable(x0 + 48, 1, 18, 5, QStringLiteral("SUM_") + QLatin1String(pcs), kPcsPrint,
                         italic.withBold()));
        sum.add(text(x0 + 67, 1, 8, 5, QStringLiteral("Pcs"), italic.withBold()));
        sum.add(variable(x0 + 74, 1, 16, 5, QStringLiteral("SUM_") + QLatin1String(kg), kKgPrint,
                         italic.withBold()));
        sum.add(text(x0 + 91, 1, 6, 5, QStringLiteral("Kg"), italic.withBold()));
    };
    halfSum(0, "QTY2", "QTY1");
    halfSum(half, "QTY8", "QTY7");
    signatures(sum, 9, width, info, QStringLiteral("Administrasi"));
    def.pageFooter.heightMm = 6;
    def.pageFooter.add(text(0, 1, width, 5, info.stamp, italic.sized(7)));
    return report::Engine().layout(def, &source);
}

}  // namespace reports
