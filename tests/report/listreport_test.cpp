/*
 * Tests the list-report builder and the column layout editor. A fixed spec with ten columns,
 * company lines and signatures is turned into a report definition by buildListReport and laid out
 * over generated dyeing rows. Results are checked against a stored text file and for page
 * numbering, sums, hidden and narrowed columns, and group captions. ListDesign tests cover moving,
 * retitling, resizing and hiding columns, saving and loading them as text, adjusting to a changed
 * column set, and refusing bad edits or damaged text.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "pdftools.h"
#include "report/listdesign.h"
#include "report/listreport.h"
#include "report/rowsource.h"

using report::Align;
using report::ListColumn;

namespace {

// Wraps listColumn so columns can be written with plain C strings; the pattern formats each value,
// and sumPattern formats the column total when sum is set.
ListColumn col(const char* field, const char* title, double w, Align a = Align::Left,
               const char* pattern = "", bool sum = false, const char* sumPattern = "") {
    return report::listColumn(QString::fromLatin1(field), QString::fromLatin1(title), w, a,
                              QString::fromLatin1(pattern), sum, QString::fromLatin1(sumPattern));
}

// The dyeing-result list: kilograms and pieces summed, dates as "dd mmm yyyy".
QList<ListColumn> dyeingColumns() {
    // Ten columns, of which only PCS and KG are summed, which is why an empty list prints exactly
    // two zero sums.
    return {
        col("NO_NOTA", "NO. NOTA", 26),
        col("TGL", "TANGGAL", 20, Align::Left, "dd mmm yyyy"),
        col("GRUP", "GRUP", 10),
        col("KD_SUB_LOKASI", "MESIN", 17),
        col("JML", "SPINDLE", 16, Align::Right, "#,#"),
        col("KETERANGAN", "NAMA BARANG", 38),
        col("WARNA", "WARNA", 18),
        col("NO_LOT", "NO LOT", 14),
        col("QTY2", "PCS", 14, Align::Right, "#,##0.######;(#,##0.######); ", true,
            "#,##0.##;(#,##0.##)"),
        col("QTY1", "KG", 16, Align::Right, "#,##0.##;(#,##0.##)", true, "#,##0.##;(#,##0.##)")};
}

report::TableSource dyeingRows(int n) {
    report::TableSource t({"NO_NOTA", "TGL", "GRUP", "KD_SUB_LOKASI", "JML", "KETERANGAN", "WARNA",
                           "NO_LOT", "QTY2", "QTY1"});
    // NO_NOTA pads i to five digits, so row 7 gives "792/2612/00007". Dates repeat every 28 days,
    // PCS is 10·i and KG is 12.5·i.
    for (int i = 1; i <= n; ++i)
        t.addRow({QStringLiteral("792/2612/%1").arg(i, 5, 10, QChar('0')),
                  QDateTime(QDate(2026, 12, 1 + (i - 1) % 28), QTime(8, 0)), QStringLiteral("A"),
                  QStringLiteral("21-1000%1").arg(i % 10), 1200 + i,
                  QStringLiteral("BENANG CELUP %1").arg(i), QStringLiteral("MERAH"),
                  QStringLiteral("L%1").arg(i), 10 * i, 12.5 * i});
    return t;
}

report::ListReportSpec dyeingSpec() {
    report::ListReportSpec spec;
    spec.title = QStringLiteral("792. HASIL PENCELUPAN");
    spec.period = QStringLiteral("01 Des 2026 s/d 31 Des 2026");
    spec.company = {QStringLiteral("PT. CONTOH TEKSTIL"), QStringLiteral("Jl. Industri 1, Kota"),
                    QStringLiteral("Telp. 000-111 Fax. 000-112")};
    spec.printStamp = QStringLiteral("budi, 13 Dec 2026 09:30");
    spec.columns = dyeingColumns();
    spec.signatures = {
        {QStringLiteral("Dibuat,"), QStringLiteral("ANI"), QStringLiteral("Admin")},
        {QStringLiteral("Diperiksa,"), QStringLiteral("BUDI"), QStringLiteral("Spv")},
        {QStringLiteral("Disetujui,"), QStringLiteral("CITRA"), QStringLiteral("Manager")}};
    return spec;
}

QString pdfOf(const report::RenderedReport& r, const QTemporaryDir& dir) {
    QString path = dir.filePath(QStringLiteral("list.pdf"));
    QString error;
    EXPECT_TRUE(report::writePdf(r, path, {}, &error)) << error.toStdString();
    return path;
}

TEST(ListReport, MatchesTheGoldenPage) {
    QTemporaryDir dir;
    const auto src = dyeingRows(3);
    const auto r = report::Engine().layout(report::buildListReport(dyeingSpec()), &src);
    ASSERT_EQ(r.pageCount(), 1);
    const QStringList lines = testutil::cells(testutil::pdfPages(pdfOf(r, dir)).value(0));
    // The file path is built at compile time from a directory macro joined to the file name.
    const QString golden = QStringLiteral(KALIMBO_REPORT_GOLDEN_DIR "/list_report.txt");
    // With this variable set, the page is written to the file before the comparison, so the test
    // passes and the file takes on the new output.
    if (qEnvironmentVariableIsSet("KALIMBO_UPDATE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Text));
        out.write((lines.join('\n') + '\n').toUtf8());
    }
    QFile in(golden);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text));
    // SkipEmptyParts drops the empty piece after the final newline, matching lines, which has no
    // trailing empty entry.
    const QStringList expected =
        QString::fromUtf8(in.readAll()).split(QChar('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, expected) << lines.join('\n').toStdString();
}

TEST(ListReport, NumbersRestartPerPageAndSumsCoverAllRows) {
    QTemporaryDir dir;
    const int n = 130;
    const auto src = dyeingRows(n);
    const auto r = report::Engine().layout(report::buildListReport(dyeingSpec()), &src);
    ASSERT_GE(r.pageCount(), 3);
    const QStringList pages = testutil::pdfPages(pdfOf(r, dir));
    ASSERT_EQ(pages.size(), r.pageCount());
    int seen = 0;
    for (int p = 0; p < pages.size(); ++p) {
        int expectNo = 1;
        // Group 1 is the per-page row number and group 2 the padded nota number; toInt reads
        // "00012" as 12, so notas must run 1 to 130 without gaps.
        static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+792/2612/(\\d+)"),
                                            QRegularExpression::MultilineOption);
        auto it = row.globalMatch(pages[p]);
        while (it.hasNext()) {
            const auto m = it.next();
            EXPECT_EQ(m.captured(1).toInt(), expectNo++) << "page " << p + 1;
            EXPECT_EQ(m.captured(2).toInt(), ++seen);
        }
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Hal : %1").arg(p + 1)));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("NAMA BARANG")));
    }
    EXPECT_EQ(seen, n);
    // 10 * (1..130) pieces and 12.5 * (1..130) kg, Indonesian separators.
    const QString& last = pages.last();
    EXPECT_TRUE(last.contains(QStringLiteral("JUMLAH")));
    // Sums are 10 × (1 + … + 130) = 85150 pieces, printed "85.150", and 12.5 × 8515 = 106437.5 kg,
    // printed "106.437,5".
    EXPECT_TRUE(last.contains(QStringLiteral("85.150"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("106.437,5"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("CITRA")));
}

TEST(ListReport, EmptyListPrintsTitleAndZeroSums) {
    const auto r = report::Engine().layout(report::buildListReport(dyeingSpec()), nullptr);
    ASSERT_EQ(r.pageCount(), 1);
    const QStringList t = r.pageTexts(0);
    EXPECT_TRUE(t.contains(QStringLiteral("792. HASIL PENCELUPAN")));
    EXPECT_TRUE(t.contains(QStringLiteral("JUMLAH")));
    // Each of the two summed columns prints a zero total.
    EXPECT_EQ(t.count(QStringLiteral("0")), 2);  // both sums
    EXPECT_TRUE(t.contains(QStringLiteral("Hal : 1")));
}

// A list whose columns sum nothing (the softcone result) prints no "JUMLAH" line, only the
// signatures.
TEST(ListReport, WithoutSummedColumnsNoSumLine) {
    report::ListReportSpec spec = dyeingSpec();
    // With no summed column, the builder must leave out the JUMLAH line while the signatures still
    // print.
    for (ListColumn& c : spec.columns) c.sum = false;
    const auto src = dyeingRows(2);
    const auto r = report::Engine().layout(report::buildListReport(spec), &src);
    const QStringList t = r.pageTexts(r.pageCount() - 1);
    EXPECT_FALSE(t.contains(QStringLiteral("JUMLAH")));
    EXPECT_TRUE(t.contains(QStringLiteral("CITRA")));
}

TEST(ListReport, TooWideColumnsAreNarrowedToThePaper) {
    report::ListReportSpec spec = dyeingSpec();
    // Tripled widths add up to far more than the paper, so every detail element must be narrowed
    // to end within the printable width; 1e-9 absorbs rounding.
    for (ListColumn& c : spec.columns) c.widthMm *= 3;
    const report::ReportDef def = report::buildListReport(spec);
    for (const report::Element& e : def.detail.elements)
        EXPECT_LE(e.rectMm.right(), spec.page.printableWidthMm() + 1e-9);
}

TEST(ListReport, HiddenColumnsDoNotPrint) {
    report::ListReportSpec spec = dyeingSpec();
    // A hidden column must drop both its title and its values, while other columns still print.
    spec.columns[6].visible = false;  // WARNA
    const auto src = dyeingRows(1);
    const auto r = report::Engine().layout(report::buildListReport(spec), &src);
    const QStringList t = r.pageTexts(0);
    EXPECT_FALSE(t.contains(QStringLiteral("WARNA")));
    EXPECT_FALSE(t.contains(QStringLiteral("MERAH")));
    EXPECT_TRUE(t.contains(QStringLiteral("BENANG CELUP 1")));
}

// Group captions span their run of columns, one row per level, above the titles; a caption
// that comes back after another group is a new run. With a page line, it heads every page
// above the title and the column titles follow it.
TEST(ListReport, GroupCaptionsSpanTheirColumnsOnEveryPage) {
    report::ListReportSpec spec = dyeingSpec();
    // A "|" splits a caption into levels, outer first. Columns 6 and 8 to 9 both start with HASIL,
    // but LAIN in column 7 breaks the run, so HASIL prints twice and BERAT once on each page.
    spec.columns[8].group = QStringLiteral("HASIL|BERAT");
    spec.columns[9].group = QStringLiteral("HASIL|BERAT");
    spec.columns[6].group = QStringLiteral("HASIL");
    spec.columns[7].group = QStringLiteral("LAIN");
    spec.pageHeaderLeft = QStringLiteral("PT. CONTOH TEKSTIL");
    spec.pageHeaderRight = QStringLiteral("No. Doc : FM-01");
    spec.placeDate = QStringLiteral("Kota, 31 Desember 2026");
    spec.footerStamp = QStringLiteral("budi, 31/12/2026 10:00");
    const auto src = dyeingRows(120);
    const report::ReportDef def = report::buildListReport(spec);
    const auto r = report::Engine().layout(def, &src);
    ASSERT_GT(r.pageCount(), 1);
    for (int p = 0; p < r.pageCount(); ++p) {
        const QStringList t = r.pageTexts(p);
        EXPECT_EQ(t.count(QStringLiteral("HASIL")), 2) << p;  // WARNA, then PCS and KG
        EXPECT_EQ(t.count(QStringLiteral("BERAT")), 1) << p;
        EXPECT_TRUE(t.contains(QStringLiteral("LAIN"))) << p;
        EXPECT_TRUE(t.contains(QStringLiteral("No. Doc : FM-01"))) << p;
        EXPECT_TRUE(t.contains(QStringLiteral("budi, 31/12/2026 10:00"))) << p;
    }
    EXPECT_TRUE(r.pageTexts(r.pageCount() - 1).contains(QStringLiteral("Kota, 31 Desember 2026")));
    // The caption of the two-level run spans exactly its two columns.
    double captionWidth = 0, columnsWidth = 0;
    for (const report::Element& e : def.columnHeader.elements) {
        if (e.text == QStringLiteral("BERAT"))
            captionWidth = e.rectMm.width();
    }
    // Each summed column's detail width plus 0.8 mm is added up, and the BERAT caption's width
    // must equal that total.
    for (const report::Element& e : def.detail.elements) {
        if (e.text == QStringLiteral("QTY2") || e.text == QStringLiteral("QTY1"))
            columnsWidth += e.rectMm.width() + 0.8;
    }
    EXPECT_NEAR(captionWidth, columnsWidth, 1e-6);
}

TEST(ListDesign, SaveAndLoadKeepOrderTitlesWidthsAndVisibility) {
    report::ListDesign d(dyeingColumns());
    // Edits return an empty message on success; moving index 9 back nine places puts KG first.
    EXPECT_TRUE(d.move(9, -9).isEmpty());  // KG first
    EXPECT_TRUE(d.setTitle(1, QStringLiteral("NOTA")).isEmpty());
    EXPECT_TRUE(d.setWidth(2, 33.5).isEmpty());
    EXPECT_TRUE(d.setVisible(3, false).isEmpty());
    const QString saved = d.save();

    report::ListDesign e(dyeingColumns());
    ASSERT_TRUE(e.load(saved));
    ASSERT_EQ(e.count(), 10);
    EXPECT_EQ(e.columns()[0].field, QStringLiteral("QTY1"));
    EXPECT_EQ(e.columns()[1].title, QStringLiteral("NOTA"));
    EXPECT_DOUBLE_EQ(e.columns()[2].widthMm, 33.5);
    EXPECT_FALSE(e.columns()[3].visible);
    // Patterns are not part of the saved layout, so the loaded column keeps the pattern from the
    // column list it was built with.
    EXPECT_EQ(e.columns()[0].pattern, QStringLiteral("#,##0.##;(#,##0.##)"));  // not editable
}

TEST(ListDesign, LoadFollowsTheWindowsColumns) {
    QList<ListColumn> old = dyeingColumns();
    old.append(col("GONE", "HILANG", 10));
    // The saved layout names a field, GONE, that the new column list lacks. Loading drops it,
    // keeps every current column, and puts the unsaved BARU column at the end, for 11 in total.
    report::ListDesign d(old);
    ASSERT_TRUE(d.move(10, -10).isEmpty());
    const QString saved = d.save();

    QList<ListColumn> now = dyeingColumns();
    now.append(col("BARU", "BARU", 10));
    report::ListDesign e(now);
    ASSERT_TRUE(e.load(saved));
    QStringList fields;
    for (const ListColumn& c : e.columns()) fields << c.field;
    EXPECT_FALSE(fields.contains(QStringLiteral("GONE")));
    EXPECT_EQ(fields.last(), QStringLiteral("BARU"));
    EXPECT_EQ(fields.size(), 11);
}

struct BadLayout {
    const char* text;
};
class ListDesignDamaged : public ::testing::TestWithParam<BadLayout> {};

TEST_P(ListDesignDamaged, FallsBackToTheDefaults) {
    report::ListDesign d(dyeingColumns());
    ASSERT_TRUE(d.setVisible(0, false).isEmpty());
    // Empty, broken, wrong-shaped or non-JSON text makes load return false and restores the
    // defaults, undoing the earlier hide.
    EXPECT_FALSE(d.load(QString::fromLatin1(GetParam().text)));
    ASSERT_EQ(d.count(), 10);
    EXPECT_TRUE(d.columns()[0].visible);
    EXPECT_EQ(d.columns()[0].field, QStringLiteral("NO_NOTA"));
}

INSTANTIATE_TEST_SUITE_P(Texts, ListDesignDamaged,
                         ::testing::Values(BadLayout{""}, BadLayout{"{"}, BadLayout{"{\"a\":1}"},
                                           BadLayout{"[1,2]"}, BadLayout{"drop table x"}));

TEST(ListDesign, OutOfRangeWidthsAreIgnoredOnLoad) {
    report::ListDesign d(dyeingColumns());
    // A width of -5 or 1e9 and an empty title are ignored on load, so the defaults of 26 mm, 20 mm
    // and TANGGAL remain.
    ASSERT_TRUE(d.load(QStringLiteral(
        R"([{"field":"no_nota","width":-5},{"field":"TGL","width":1e9,"title":""}])")));
    EXPECT_DOUBLE_EQ(d.columns()[0].widthMm, 26.0);
    EXPECT_DOUBLE_EQ(d.columns()[1].widthMm, 20.0);
    EXPECT_EQ(d.columns()[1].title, QStringLiteral("TANGGAL"));
}

struct EditCase {
    int index;
    double width;
    int moveBy;
    bool ok;
};
class ListDesignEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(ListDesignEdit, RefusesBadEditsWithAMessageAndNoChange) {
    report::ListDesign d(dyeingColumns());
    const QString before = d.save();
    const EditCase c = GetParam();
    // A nonzero moveBy tests a move; otherwise it tests setWidth. A refused edit must leave the
    // saved text unchanged, and an accepted one must change it.
    const QString err = c.moveBy != 0 ? d.move(c.index, c.moveBy) : d.setWidth(c.index, c.width);
    EXPECT_EQ(err.isEmpty(), c.ok);
    if (!c.ok) {
        EXPECT_EQ(d.save(), before);
    } else {
        EXPECT_NE(d.save(), before);
    }
}

// Widths 1 and 401 are refused while 25 is accepted, and indexes 10 and -1 fall outside the ten
// columns. Moving the first column up or the last column down is refused.
INSTANTIATE_TEST_SUITE_P(Edits, ListDesignEdit,
                         ::testing::Values(EditCase{0, 25, 0, true}, EditCase{0, 1, 0, false},
                                           EditCase{0, 401, 0, false}, EditCase{10, 25, 0, false},
                                           EditCase{-1, 25, 0, false}, EditCase{0, 0, 1, true},
                                           EditCase{0, 0, -1, false}, EditCase{9, 0, 1, false}));

}  // namespace
