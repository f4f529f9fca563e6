/*
 * Checks the document report builder. dyeingDocument fills a DocumentReportSpec with header info,
 * barcode, columns with number patterns and sums, notes, stamp and signatures; lines makes a
 * TableSource of n rows for those columns. Each test passes the ReportDef from buildDocumentReport
 * and a row source, or none, to Engine::layout. It then checks page texts and primitive
 * rectangles, or writes a PDF and reads its page size and text back through testutil. Together the
 * tests cover paper height, line numbering across pages, an empty table, long notes, company
 * details and per-row font sizes.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "pdftools.h"
#include "report/documentreport.h"
#include "report/rowsource.h"

using report::Align;
using report::ListColumn;

namespace {

// Converts Latin-1 literals for listColumn. By default a column is left-aligned, has no pattern
// and has no sum.
ListColumn col(const char* field, const char* title, double w, Align a = Align::Left,
               const char* pattern = "", bool sum = false, const char* sumPattern = "") {
    return report::listColumn(QString::fromLatin1(field), QString::fromLatin1(title), w, a,
                              QString::fromLatin1(pattern), sum, QString::fromLatin1(sumPattern));
}

// Only the page height is set; the width keeps its default, which the PDF test expects to be
// 595.28 pt. The last two columns carry sums, and only the pieces column gives its own sum
// pattern.
report::DocumentReportSpec dyeingDocument(double paperHeightMm) {
    report::DocumentReportSpec s;
    s.page.heightMm = paperHeightMm;
    s.company = QStringLiteral("PT. CONTOH TEKSTIL");
    s.title = QStringLiteral("HASIL PENCELUPAN");
    s.leftInfo = {{QStringLiteral("No. Nota"), QStringLiteral("792/2612/00007")},
                  {QStringLiteral("Tanggal :"), QStringLiteral("05 Des 2026")},
                  {QStringLiteral("Shift/ Grup :"), QStringLiteral("1/A")}};
    s.rightInfo = {{QStringLiteral("Divisi"), QStringLiteral("DYEING")},
                   {QStringLiteral("No. WO"), QStringLiteral("WO-15")},
                   {QStringLiteral("No. Doc :"), QStringLiteral("FM-DY-01")}};
    s.barcode = QStringLiteral("792/2612/00007");
    s.sentence = QStringLiteral("Telah diproduksi barang-barang berikut :");
    s.columns = {
        col("NO_MESIN", "MESIN", 20),
        col("QTY3", "JML", 12, Align::Right, "#,0;-#,0"),
        col("KD_ITEM", "KODE", 18),
        col("KETERANGAN", "BENANG", 50),
        col("NO_BATCH", "BATCH", 20),
        col("QTY2", "PCS", 18, Align::Right, "#,0;-#,0", true, "#,##0.######;(#,##0.######); "),
        col("QTY1", "KG", 22, Align::Right, "0.0,0;(0.0,0);-", true)};
    s.printStamp = QStringLiteral("budi, 05 Des 2026 10:00");
    s.distribution = QStringLiteral("Putih: Gudang  Merah: Arsip");
    s.notes = QStringLiteral("ulang celup");
    s.signatures = {{QStringLiteral("Dibuat,"), QStringLiteral("ANI"), QStringLiteral("Admin")},
                    {QStringLiteral("Diperiksa,"), QStringLiteral("BUDI"), QStringLiteral("Spv")},
                    {QStringLiteral("Diketahui,"), QStringLiteral("CITRA"), QStringLiteral("Mgr")}};
    return s;
}

// For row i, the machine code ends in i's last digit and the item code pads i to five digits (7
// gives "21.00007"). Every row has 24, 10 and 12.5 in the three number columns, so n rows sum to
// 10n pieces and 12.5n kilograms.
report::TableSource lines(int n) {
    report::TableSource t(
        {"NO_MESIN", "QTY3", "KD_ITEM", "KETERANGAN", "NO_BATCH", "QTY2", "QTY1"});
    for (int i = 1; i <= n; ++i)
        t.addRow({QStringLiteral("21-2000%1").arg(i % 10), 24,
                  QStringLiteral("21.%1").arg(i, 5, 10, QChar('0')),
                  QStringLiteral("BENANG %1").arg(i), QStringLiteral("051226"), 10, 12.5});
    return t;
}

// heightPt is heightMm times 72 / 25.4; for example, 140 mm gives 396.85 pt.
struct PaperCase {
    const char* name;
    double heightMm;
    double heightPt;
};
class DocumentPaper : public ::testing::TestWithParam<PaperCase> {};

TEST_P(DocumentPaper, PrintsOnTheChosenHeight) {
    QTemporaryDir dir;
    const auto src = lines(2);
    const auto r = report::Engine().layout(
        report::buildDocumentReport(dyeingDocument(GetParam().heightMm)), &src);
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    ASSERT_TRUE(report::writePdf(r, pdf));
    const QSizeF size = testutil::pdfPageSizePt(pdf);
    EXPECT_NEAR(size.width(), 595.28, 0.6);
    EXPECT_NEAR(size.height(), GetParam().heightPt, 0.6);
    const QString text = testutil::pdfPages(pdf).value(0);
    for (const char* s : {"HASIL PENCELUPAN", "No. WO", "WO-15", "No. Doc :", "FM-DY-01",
                          "Telah diproduksi barang-barang berikut :", "Catatan :", "ulang celup",
                          "Putih: Gudang", "budi, 05 Des 2026 10:00", "CITRA"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s;
    // Two rows of 12.5 kg sum to 25.
    EXPECT_TRUE(text.contains(QStringLiteral("25"))) << "sum of kilograms";
}

INSTANTIATE_TEST_SUITE_P(Papers, DocumentPaper,
                         ::testing::Values(PaperCase{"A5", 140.0, 396.85},
                                           PaperCase{"A4", 297.0, 841.89}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

TEST(DocumentReport, LinesNumberOverTheWholeDocument) {
    QTemporaryDir dir;
    const auto src = lines(40);
    const auto r =
        report::Engine().layout(report::buildDocumentReport(dyeingDocument(140.0)), &src);
    // Forty rows cannot fit on 140 mm paper, so the table must break across pages.
    ASSERT_GE(r.pageCount(), 2);
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    ASSERT_TRUE(report::writePdf(r, pdf));
    const QStringList pages = testutil::pdfPages(pdf);
    // Matches a line that starts with a row number followed by a machine code, capturing the
    // number.
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+21-2000\\d\\s"),
                                        QRegularExpression::MultilineOption);
    int expected = 1;
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("BENANG")));  // titles repeat
        EXPECT_TRUE(page.contains(QStringLiteral("budi, 05 Des 2026 10:00")));
        auto it = row.globalMatch(page);
        while (it.hasNext()) EXPECT_EQ(it.next().captured(1).toInt(), expected++);
    }
    EXPECT_EQ(expected, 41);
    // Totals print only on the last page: 40 × 12.5 = 500 kilograms and 40 × 10 = 400 pieces.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("500,00"))) << pages.last().toStdString();
    EXPECT_TRUE(pages.last().contains(QStringLiteral("400")));
}

TEST(DocumentReport, HeaderWithoutLinesPrintsTitleNotesSignaturesAndEmptySums) {
    // A source with no rows and only three of the columns still lays out one full page.
    const report::TableSource none({"NO_MESIN", "QTY2", "QTY1"});
    const auto r =
        report::Engine().layout(report::buildDocumentReport(dyeingDocument(140.0)), &none);
    ASSERT_EQ(r.pageCount(), 1);
    const QStringList t = r.pageTexts(0);
    EXPECT_TRUE(t.contains(QStringLiteral("HASIL PENCELUPAN")));
    EXPECT_TRUE(t.contains(QStringLiteral("Catatan :")));
    EXPECT_TRUE(t.contains(QStringLiteral("ANI")));
    EXPECT_TRUE(t.contains(QStringLiteral("-")));  // kilograms "0.0,0;(0.0,0);-" of zero
    // A first line would be numbered 1, so no "1" text means no line rows were drawn.
    EXPECT_FALSE(t.contains(QStringLiteral("1")));
}

TEST(DocumentReport, LongNotesPushTheSignaturesDown) {
    auto spec = dyeingDocument(297.0);
    const auto src = lines(1);
    const auto shortR = report::Engine().layout(report::buildDocumentReport(spec), &src);
    spec.notes = QStringLiteral("catatan panjang ").repeated(40);
    const auto longR = report::Engine().layout(report::buildDocumentReport(spec), &src);
    // Returns the top of the first primitive on the last page with exactly this text, or -1 when
    // none matches.
    auto top = [](const report::RenderedReport& r, const QString& text) {
        for (const auto& p : r.pages.back().prims)
            if (p.text == text)
                return p.rectMm.top();
        return -1.0;
    };
    // The same one-row spec is laid out twice, so any move of the third signer's name comes from
    // the longer notes alone.
    const double moved = top(longR, QStringLiteral("CITRA")) - top(shortR, QStringLiteral("CITRA"));
    EXPECT_GT(moved, 4.0);
    // The notes end above the signatures.
    for (const auto& p : longR.pages.back().prims) {
        if (p.text.startsWith(QStringLiteral("catatan"))) {
            // Each notes line must end above the first signature caption.
            EXPECT_LT(p.rectMm.bottom(), top(longR, QStringLiteral("Dibuat,")));
        }
    }
}

}  // namespace

namespace {

// The company's address and telephone print under its name, above the title.
TEST(DocumentReport, CompanyAddressAndTelephoneUnderItsName) {
    report::DocumentReportSpec spec = dyeingDocument(140.0);
    // The middle detail is empty; the checks below expect it to add no text between the other two.
    spec.companyDetails = {QStringLiteral("Jl. Industri 1, Kota"), QString(),
                           QStringLiteral("Telp. (022) 555 1234")};
    const auto r = report::Engine().layout(report::buildDocumentReport(spec), nullptr);
    const QStringList t = r.pageTexts(0);
    const auto at = [&t](const char* s) { return t.indexOf(QString::fromUtf8(s)); };
    // pageTexts order follows the drawing order, so adjacent indices mean adjacent lines.
    ASSERT_GE(at("PT. CONTOH TEKSTIL"), 0) << t.join('|').toStdString();
    EXPECT_EQ(at("Jl. Industri 1, Kota"), at("PT. CONTOH TEKSTIL") + 1)
        << t.join('|').toStdString();
    EXPECT_EQ(at("Telp. (022) 555 1234"), at("Jl. Industri 1, Kota") + 1);
    EXPECT_GT(at("HASIL PENCELUPAN"), at("Telp. (022) 555 1234"));
}

TEST(DocumentReport, HeaderRowsAndTitleTakeTheirOwnSizes) {
    using Style = report::DocumentReportSpec::InfoStyle;
    struct Case {
        const char* name;
        double titlePt;
        std::vector<std::pair<QString, Style>> styles;
        double wantTitlePt;
        double wantNotaPt;
        bool wantNotaBold;
    };
    const Case cases[] = {
        {"the body's sizes", 0, {}, 11, 8, false},
        {"an issue form", 18, {{QStringLiteral("No. Nota"), {14, false}}}, 18, 14, false},
        {"a delivery note", 16, {{QStringLiteral("No. Nota"), {12, true}}}, 16, 12, true},
        {"bold at the body's size", 0, {{QStringLiteral("No. Nota"), {0, true}}}, 11, 8, true},
    };
    const report::DocumentReportSpec plain = dyeingDocument(140.0);
    const report::ReportDef plainDef = report::buildDocumentReport(plain);
    // Searches only the title band's text elements and returns a pointer into def, which stays
    // alive for the loop pass.
    auto find = [](const report::ReportDef& def, const QString& text) -> const report::Element* {
        for (const report::Element& e : def.title.elements) {
            if (e.kind == report::Element::Kind::Text && e.text == text) {
                return &e;
            }
        }
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report::DocumentReportSpec spec = dyeingDocument(140.0);
        spec.titlePointSize = c.titlePt;
        spec.infoStyles = c.styles;
        const report::ReportDef def = report::buildDocumentReport(spec);
        const report::Element* title = find(def, QStringLiteral("HASIL PENCELUPAN"));
        const report::Element* caption = find(def, QStringLiteral("No. Nota"));
        const report::Element* nota = find(def, QStringLiteral("792/2612/00007"));
        const report::Element* date = find(def, QStringLiteral("05 Des 2026"));
        const report::Element* division = find(def, QStringLiteral("DYEING"));
        ASSERT_TRUE(title && caption && nota && date && division);
        EXPECT_DOUBLE_EQ(title->font.pointSize, c.wantTitlePt);
        EXPECT_DOUBLE_EQ(nota->font.pointSize, c.wantNotaPt);
        EXPECT_EQ(nota->font.bold, c.wantNotaBold);
        EXPECT_EQ(caption->font.pointSize, nota->font.pointSize) << "caption and value alike";
        // Other rows keep the body font; a larger row pushes the rows under it down and the
        // whole block with a larger title, so nothing overlaps.
        EXPECT_DOUBLE_EQ(date->font.pointSize, 8);
        EXPECT_FALSE(date->font.bold);
        // The 1e-9 tolerance lets edges that touch exactly pass despite floating-point rounding.
        EXPECT_GE(date->rectMm.top(), nota->rectMm.bottom() - 1e-9);
        EXPECT_GE(nota->rectMm.top(), title->rectMm.bottom() - 1e-9);
        EXPECT_GE(division->rectMm.top(), title->rectMm.bottom() - 1e-9);
        const double growth = def.title.heightMm - plainDef.title.heightMm;
        // Only a default title with a body-sized row keeps the band height. Bold alone, as in the
        // last case, does not grow it.
        if (c.titlePt == 0 && c.wantNotaPt == 8) {
            EXPECT_DOUBLE_EQ(growth, 0) << "a form without sizes of its own keeps its measures";
        } else {
            EXPECT_GT(growth, 0);
        }
        // Still laid out as a page with the texts on it.
        const auto r = report::Engine().layout(def, nullptr);
        EXPECT_TRUE(r.pageTexts(0).contains(QStringLiteral("792/2612/00007")));
    }
}

}  // namespace
