// List report of 10,000 rows to PDF: the engine (layout + PDF) against a bare QPainter that
// draws the same cells straight into a QPdfWriter with no bands, variables or formatting.
// Prints ratios (absolute times vary with the machine).
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "report/engine.h"
#include "report/listreport.h"
#include "report/output.h"
#include "report/rowsource.h"

namespace {

// kRuns is odd, so median's v[size / 2] is the middle run.
constexpr int kRows = 10000;
constexpr int kRuns = 3;

report::TableSource makeRows() {
    report::TableSource t({"NO_NOTA", "TGL", "GRUP", "KD_SUB_LOKASI", "JML", "KETERANGAN", "WARNA",
                           "NO_LOT", "QTY2", "QTY1"});
    // Values vary with i so text widths and sums vary: the day 1 + i % 28 stays within 1 to 28,
    // valid in any month, and i = 42 gives a NO_NOTA ending in 00042.
    for (int i = 1; i <= kRows; ++i)
        t.addRow({QStringLiteral("792/2612/%1").arg(i, 5, 10, QChar('0')),
                  QDateTime(QDate(2026, 12, 1 + i % 28), QTime(8, 0)), QStringLiteral("A"),
                  QStringLiteral("21-1000%1").arg(i % 10), 1200 + i % 50,
                  QStringLiteral("BENANG CELUP %1").arg(i % 300), QStringLiteral("MERAH"),
                  QStringLiteral("L%1").arg(i), 10 * (i % 40), 12.5 * (i % 40)});
    return t;
}

report::ListReportSpec makeSpec() {
    using report::Align;
    // Defaults are left aligned, no format text and no sum; only the QTY2 and QTY1 columns are
    // summed.
    auto col = [](const char* f, const char* t, double w, Align a = Align::Left, const char* p = "",
                  bool sum = false) {
        return report::listColumn(QString::fromLatin1(f), QString::fromLatin1(t), w, a,
                                  QString::fromLatin1(p), sum);
    };
    report::ListReportSpec spec;
    spec.title = QStringLiteral("792. HASIL PENCELUPAN");
    spec.period = QStringLiteral("01 Des 2026 s/d 31 Des 2026");
    spec.company = {QStringLiteral("PT. CONTOH"), QStringLiteral("Alamat"), QStringLiteral("Telp")};
    spec.printStamp = QStringLiteral("budi, 13 Des 2026 09:30");
    spec.columns = {col("NO_NOTA", "NO. NOTA", 26),
                    col("TGL", "TANGGAL", 20, Align::Left, "dd mmm yyyy"),
                    col("GRUP", "GRUP", 10),
                    col("KD_SUB_LOKASI", "MESIN", 17),
                    col("JML", "SPINDLE", 16, Align::Right, "#,#"),
                    col("KETERANGAN", "NAMA BARANG", 38),
                    col("WARNA", "WARNA", 18),
                    col("NO_LOT", "NO LOT", 14),
                    col("QTY2", "PCS", 14, Align::Right, "#,##0.######;(#,##0.######); ", true),
                    col("QTY1", "KG", 16, Align::Right, "#,##0.##;(#,##0.##)", true)};
    return spec;
}

// The floor: every cell as plain text at fixed positions, one QPdfWriter, no engine.
void rawPdf(const report::TableSource& rows, const QString& path) {
    // 300 dots per inch on A4 with no margins; every position below is in millimetres, and k = 300
    // / 25.4, about 11.81, turns them into device units, so a 4.5 mm row is about 53 units tall.
    QPdfWriter w(path);
    w.setResolution(300);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    const double k = 300 / 25.4;
    const QStringList& fields = rows.fields();
    // The first width is the row-number column, then one per field in order; with ten fields,
    // widths[c + 1] reaches index 10, the last of the eleven.
    const double widths[] = {8, 26, 20, 10, 17, 16, 38, 18, 14, 14, 16};
    // The first page starts 40 mm down, later pages at 12 mm, and a new page begins once y passes
    // 285 mm: 55 rows fit on the first page and 61 on each later one.
    double y = 40;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (y > 285) {
            w.newPage();
            y = 12;
        }
        double x = 6.35;
        p.drawText(QRectF(x * k, y * k, widths[0] * k, 4.5 * k), Qt::AlignRight,
                   QString::number(r + 1));
        x += widths[0];
        for (int c = 0; c < fields.size(); ++c) {
            // toString with no format, so dates and numbers appear as their default text; this is
            // the floor the engine is compared with.
            p.drawText(QRectF(x * k, y * k, widths[c + 1] * k, 4.5 * k), Qt::AlignLeft,
                       rows.value(r, fields[c]).toString());
            x += widths[c + 1];
        }
        y += 4.5;
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Set before any layout so locale-dependent formatting in the run follows Indonesian
    // conventions.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    QTemporaryDir dir;
    const report::TableSource rows = makeRows();
    const report::ReportDef def = report::buildListReport(makeSpec());
    const report::Engine engine;

    std::vector<double> raw, layout, pdf;
    int pages = 0;
    qint64 bytes = 0;
    // Each run times the bare writer first, then the engine, over the same rows.
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        rawPdf(rows, dir.filePath(QStringLiteral("raw.pdf")));
        raw.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);

        // restart separates the layout time from the PDF time of the same run.
        t.restart();
        const report::RenderedReport r = engine.layout(def, &rows);
        layout.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        t.restart();
        report::writePdf(r, dir.filePath(QStringLiteral("list.pdf")));
        pdf.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        // pages and bytes keep only the last run's values.
        pages = r.pageCount();
        bytes = QFile(dir.filePath(QStringLiteral("list.pdf"))).size();
    }
    // Each engine figure is divided by the bare median: 400 ms bare and 800 ms layout print 2.00.
    const double rawMs = median(raw), layoutMs = median(layout), pdfMs = median(pdf);
    std::printf("rows %d, pages %d, pdf %.1f MB\n", kRows, pages, bytes / 1e6);
    std::printf("bare QPainter to PDF      %8.0f ms  1.00\n", rawMs);
    std::printf("engine layout             %8.0f ms  %.2f\n", layoutMs, layoutMs / rawMs);
    std::printf("engine PDF output         %8.0f ms  %.2f\n", pdfMs, pdfMs / rawMs);
    std::printf("engine total              %8.0f ms  %.2f\n", layoutMs + pdfMs,
                (layoutMs + pdfMs) / rawMs);
    return 0;
}
