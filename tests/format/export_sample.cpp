// format_export_sample DIR: writes one list in each export format into DIR, as the program does
// on a workstation with the locale this tool runs under (SYLK in that locale's charset). The
// read-back test opens them in a spreadsheet program under two locales.
#include "format/exporttable.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

using format::CellType;
using format::ExportCell;
using format::ExportFormat;

// Names outside ASCII, a negative number in thousands shown the Indonesian way, dates, a zero
// shown as "-", and texts a spreadsheet could take for formulas.
format::ExportTable sample() {
    format::ExportTable t;
    t.title = format::exportTitleMarkup(QStringLiteral("792. HASIL PENCELUPAN"),
                                        QStringLiteral("01 Des 2026 sd 31 Des 2026"));
    t.columns = {
        {QStringLiteral("Nama"), {}, CellType::Text, {}},
        {QStringLiteral("Tanggal"), {}, CellType::Date, QStringLiteral("dd mmm yyyy")},
        {QStringLiteral("Kg"), QStringLiteral("QTY"), CellType::Number,
         QStringLiteral("#,0.00;-#,0.00;-")},
        {QStringLiteral("Pcs"), QStringLiteral("QTY"), CellType::Number,
         QStringLiteral("#,0;-#,0;-")},
    };
    const QDateTime d1(QDate(2026, 12, 1), QTime(0, 0));
    const QDateTime d31(QDate(2026, 12, 31), QTime(0, 0));
    t.rows = {
        {ExportCell::ofText(QString::fromUtf8("MERAH \u00b15\u00b0 CAF\u00c9")),
         ExportCell::ofDate(d1, QStringLiteral("01 Des 2026")),
         ExportCell::ofNumber(-3704, QStringLiteral("-3.704,00")),
         ExportCell::ofNumber(1250, QStringLiteral("1.250"))},
        {ExportCell::ofText(QStringLiteral("=1+1")),
         ExportCell::ofDate(d31, QStringLiteral("31 Des 2026")),
         ExportCell::ofNumber(0.5, QStringLiteral("0,50")),
         ExportCell::ofNumber(0, QStringLiteral("-"))},
        {ExportCell::ofText(QStringLiteral("@SUM(C1)")), ExportCell::empty(),
         ExportCell::ofNumber(12.25, QStringLiteral("12,25")),
         ExportCell::ofNumber(-7, QStringLiteral("-7"))},
    };
    t.footers = {ExportCell::empty(), ExportCell::empty(),
                 ExportCell::ofNumber(-3691.25, QStringLiteral("-3.691,25")),
                 ExportCell::ofNumber(1243, QStringLiteral("1.243"))};
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // takes the locale of the environment
    if (argc != 2) {
        std::fprintf(stderr, "usage: format_export_sample DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    format::ExportOptions o;
    // Text values as they stand: the formula guard must hold without the quotes.
    o.quoteText = false;
    const struct {
        const char* name;
        ExportFormat format;
    } files[] = {{"sample_slk.slk", ExportFormat::Sylk},
                 {"sample_html.html", ExportFormat::Html},
                 {"sample_xlsx.xlsx", ExportFormat::Xlsx}};
    for (const auto& f : files) {
        o.format = f.format;
        if (!format::writeExport(dir.filePath(QString::fromLatin1(f.name)), sample(), o)) {
            std::fprintf(stderr, "cannot write %s\n", f.name);
            return 1;
        }
    }
    return 0;
}
