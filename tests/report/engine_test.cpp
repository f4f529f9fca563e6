/*
 * Tests the report engine by laying out small report definitions over generated rows and checking
 * the result, either from the laid-out pages directly or from a PDF written to a temporary folder
 * and read back through the test PDF tools. Helpers build elements, variables, row tables and a
 * numbered list definition that most tests then adjust. Layout tests cover paper size, point size,
 * running counts and sums with page, group and report resets, group breaks, keep-together,
 * stretching, multi-column labels, extra sources and expressions. The last tests cover the default
 * value formatter and painting a page into an image.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "pdftools.h"
#include "report/engine.h"
#include "report/output.h"
#include "report/rowsof.h"
#include "report/rowsource.h"

using report::Element;
using report::ReportDef;
using report::Variable;

namespace {

// Every element gets a 4 mm tall box at the band's top edge. Several tests depend on that height,
// such as the 1 mm gap left in a 5 mm detail band.
Element textEl(const QString& t, double x, double w, Element::Kind kind = Element::Kind::Text,
               const QString& pattern = {}) {
    Element e;
    e.kind = kind;
    e.text = t;
    e.pattern = pattern;
    e.rectMm = QRectF(x, 0, w, 4);
    return e;
}

// Builds a variable in one call; field names the summed column and group names the group whose
// break resets it, and each is left empty where it does not apply.
Variable var(const QString& name, Variable::Kind kind, Variable::Reset reset,
             const QString& field = {}, const QString& group = {}) {
    Variable v;
    v.name = name;
    v.kind = kind;
    v.reset = reset;
    v.field = field;
    v.group = group;
    return v;
}

// Rows "R1".."Rn" with a quantity equal to the row number and a group letter per `perGroup`.
report::TableSource rows(int n, int perGroup = 1000) {
    // QTY is the row number and GRP is 'A' plus (i-1)/perGroup, so rows(9, 4) gives A for rows 1
    // to 4, B for rows 5 to 8 and C for row 9.
    report::TableSource t({QStringLiteral("NAME"), QStringLiteral("QTY"), QStringLiteral("GRP")});
    for (int i = 1; i <= n; ++i)
        t.addRow({QStringLiteral("R%1").arg(i), i, QString(QChar('A' + (i - 1) / perGroup))});
    return t;
}

// Detail: running number, NAME, QTY. 5 mm rows.
ReportDef numberedList(Variable::Reset numberReset) {
    ReportDef def;
    def.page = report::PageSetup::halfA4();
    def.title.heightMm = 8;
    def.title.add(textEl(QStringLiteral("DAFTAR UJI"), 0, 100));
    def.pageHeader.heightMm = 5;
    def.pageHeader.add(textEl(QStringLiteral("NO"), 0, 10));
    def.pageHeader.add(textEl(QStringLiteral("NAMA"), 15, 30));
    def.detail.heightMm = 5;
    // Variable elements carry the variable's name as their text, so "NO" prints the NO count
    // declared below rather than a literal.
    def.detail.add(textEl(QStringLiteral("NO"), 0, 10, Element::Kind::Variable));
    def.detail.add(textEl(QStringLiteral("NAME"), 15, 30, Element::Kind::Field));
    def.detail.add(textEl(QStringLiteral("QTY"), 50, 20, Element::Kind::Field));
    def.pageFooter.heightMm = 5;
    // The page number prints after this prefix, giving texts such as "Hal : 2" that the tests
    // search for.
    Element pn = textEl(QStringLiteral("Hal : "), 150, 30, Element::Kind::PageNumber);
    def.pageFooter.add(pn);
    // The reset passed in decides whether the count restarts on each page or runs through the
    // report, and that difference is what the numbering tests compare.
    def.variables.push_back(var(QStringLiteral("NO"), Variable::Kind::Count, numberReset));
    return def;
}

// First cell of each detail line ("<number> R<k> ...") on a pdftotext page.
std::vector<std::pair<int, int>> numberedRows(const QString& page) {
    std::vector<std::pair<int, int>> out;
    // With MultilineOption, ^ matches at each line start. Group 1 is the leading number and group
    // 2 the digits after "R", so a line "3 R17 17" gives (3, 17).
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)\\s+R(\\d+)\\b"),
                                       QRegularExpression::MultilineOption);
    auto it = re.globalMatch(page);
    while (it.hasNext()) {
        const auto m = it.next();
        out.emplace_back(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return out;
}

class PdfTest : public ::testing::Test {
protected:
    // EXPECT_TRUE does not abort, so the path comes back even when writing failed and the later
    // reads report the fault.
    QString write(const report::RenderedReport& r, const QString& name = QStringLiteral("r.pdf")) {
        QString path = dir_.filePath(name);
        QString error;
        EXPECT_TRUE(report::writePdf(r, path, QStringLiteral("uji"), &error))
            << error.toStdString();
        return path;
    }
    // Each test gets a fresh temporary folder, removed when the fixture is destroyed.
    QTemporaryDir dir_;
};

// Expected page size in PDF points for one paper setup; the name also becomes the parameterised
// test's suffix.
struct PaperCase {
    const char* name;
    report::PageSetup page;
    double widthPt;
    double heightPt;
};

class PaperSize : public PdfTest, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(PaperSize, PdfPageHasThePaperSize) {
    ReportDef def = numberedList(Variable::Reset::Page);
    def.page = GetParam().page;
    const auto src = rows(3);
    const QString pdf = write(report::Engine().layout(def, &src));
    // PDF points are millimetres times 72/25.4, so 210 mm gives 595.28; the 0.6 pt tolerance
    // allows for rounding in the writer and the reader.
    const QSizeF size = testutil::pdfPageSizePt(pdf);
    EXPECT_NEAR(size.width(), GetParam().widthPt, 0.6);
    EXPECT_NEAR(size.height(), GetParam().heightPt, 0.6);
}

// Landscape A4 swaps the portrait width and height, so it checks that orientation reaches the PDF
// page box.
INSTANTIATE_TEST_SUITE_P(
    Papers, PaperSize,
    ::testing::Values(PaperCase{"A4", report::PageSetup::a4(), 595.28, 841.89},
                      PaperCase{"A4Landscape", report::PageSetup::a4(true), 841.89, 595.28},
                      PaperCase{"A5", report::PageSetup::a5(), 419.53, 595.28},
                      PaperCase{"HalfA4", report::PageSetup::halfA4(), 595.28, 396.85}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

TEST_F(PdfTest, TextKeepsItsPointSizeAt300Dpi) {
    // A 20 pt word must come out about 20 pt high, whatever the writer's resolution.
    ReportDef def;
    def.page = report::PageSetup::a4();
    Element e = textEl(QStringLiteral("BESAR"), 0, 100);
    e.font.pointSize = 20;
    e.rectMm = QRectF(0, 0, 100, 12);
    def.title.heightMm = 12;
    def.title.add(e);
    const QString pdf = write(report::Engine().layout(def, nullptr));
    // With -bbox, pdftotext prints an HTML listing with one word per element and its box as xMin,
    // yMin, xMax, yMax in points, with output sent to standard out.
    const QString html = testutil::run(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression re(
        QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">BESAR<"));
    const auto m = re.match(html);
    ASSERT_TRUE(m.hasMatch()) << html.toStdString();
    // The box height in points is yMax minus yMin. A 20 pt font gives a box a little above its
    // nominal size, hence the loose 17 to 28 range. Text scaled by the writer's resolution would
    // land far outside it.
    const double h = m.captured(2).toDouble() - m.captured(1).toDouble();
    EXPECT_GT(h, 17.0);
    EXPECT_LT(h, 28.0);
}

TEST_F(PdfTest, RunningNumberRestartsOnEveryPage) {
    const auto src = rows(60);
    const auto r = report::Engine().layout(numberedList(Variable::Reset::Page), &src);
    // 60 rows of 5 mm cannot fit on one half-A4 page, so at least three pages are needed for the
    // reset to be seen more than once.
    ASSERT_GE(r.pageCount(), 3);
    const QStringList pages = testutil::pdfPages(write(r));
    ASSERT_EQ(pages.size(), r.pageCount());
    // Row indices must run on across pages even though the printed number starts again at 1 on
    // each page.
    int expectedRow = 1;
    for (int p = 0; p < pages.size(); ++p) {
        const auto lines = numberedRows(pages[p]);
        ASSERT_FALSE(lines.empty()) << "page " << p + 1;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].first, static_cast<int>(i) + 1) << "page " << p + 1;
            EXPECT_EQ(lines[i].second, expectedRow++);
        }
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Hal : %1").arg(p + 1)));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("NAMA")));  // page header on every page
    }
    // After 60 rows the counter has moved one past the last row, so 61 shows that every row
    // printed exactly once.
    EXPECT_EQ(expectedRow, 61);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("DAFTAR UJI")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("DAFTAR UJI")));  // title only once
}

TEST_F(PdfTest, ReportWideNumberRunsOverPages) {
    const auto src = rows(60);
    const auto r = report::Engine().layout(numberedList(Variable::Reset::Report), &src);
    const QStringList pages = testutil::pdfPages(write(r));
    for (const QString& page : pages)
        for (const auto& [no, row] : numberedRows(page)) EXPECT_EQ(no, row);
}

TEST_F(PdfTest, PageCountAndPageSums) {
    ReportDef def = numberedList(Variable::Reset::Page);
    def.variables.push_back(
        var(QStringLiteral("PAGESUM"), Variable::Kind::Sum, Variable::Reset::Page, "QTY"));
    def.variables.push_back(
        var(QStringLiteral("TOTAL"), Variable::Kind::Sum, Variable::Reset::Report, "QTY"));
    // PageCount prints its prefix followed by the total number of pages, which is only known once
    // layout ends. Each page must therefore show "dari n" for the final n.
    Element of = textEl(QStringLiteral("dari "), 120, 25, Element::Kind::PageCount);
    def.pageFooter.add(of);
    Element ps = textEl(QStringLiteral("PAGESUM"), 0, 40, Element::Kind::Variable);
    def.pageFooter.add(ps);
    def.summary.heightMm = 6;
    def.summary.add(textEl(QStringLiteral("JUMLAH"), 0, 20));
    def.summary.add(textEl(QStringLiteral("TOTAL"), 50, 30, Element::Kind::Variable));
    const auto src = rows(50);
    const auto r = report::Engine().layout(def, &src);
    const int n = r.pageCount();
    ASSERT_GE(n, 2);
    int grand = 0;
    for (int p = 0; p < n; ++p) {
        const QStringList texts = r.pageTexts(p);
        EXPECT_TRUE(texts.contains(QStringLiteral("dari %1").arg(n))) << p;
        int sum = 0;
        // This reads texts straight from the layout, not the PDF. It takes the text after each
        // "R…" name as that row's QTY, which relies on page texts keeping the detail elements in
        // the order they were added.
        for (int i = 0; i + 1 < texts.size(); ++i)
            if (texts[i].startsWith(QChar('R')))
                sum += texts[i + 1].toInt();
        EXPECT_TRUE(texts.contains(QString::number(sum))) << "page " << p + 1 << " sum " << sum;
        grand += sum;
    }
    // Page sums over all pages must add up to 1 + 2 + … + 50 = 1275, and the report-wide TOTAL
    // printed in the summary on the last page must equal it.
    EXPECT_EQ(grand, 50 * 51 / 2);
    EXPECT_TRUE(r.pageTexts(n - 1).contains(QString::number(grand)));
}

TEST_F(PdfTest, GroupsBreakOnFieldChangeWithSumsAndNumbers) {
    ReportDef def = numberedList(Variable::Reset::Page);
    def.variables.clear();
    def.variables.push_back(var(QStringLiteral("NO"), Variable::Kind::Count, Variable::Reset::Group,
                                {}, QStringLiteral("g")));
    def.variables.push_back(var(QStringLiteral("GSUM"), Variable::Kind::Sum, Variable::Reset::Group,
                                "QTY", QStringLiteral("g")));
    report::Group g;
    g.name = QStringLiteral("g");
    g.field = QStringLiteral("GRP");
    g.header.heightMm = 5;
    g.header.add(textEl(QStringLiteral("Grup "), 0, 15));
    g.header.add(textEl(QStringLiteral("GRP"), 15, 10, Element::Kind::Field));
    g.footer.heightMm = 5;
    g.footer.add(textEl(QStringLiteral("Subtotal"), 0, 20));
    g.footer.add(textEl(QStringLiteral("GRP"), 20, 10, Element::Kind::Field));
    g.footer.add(textEl(QStringLiteral("GSUM"), 50, 30, Element::Kind::Variable));
    def.groups.push_back(g);
    // Group sums are 1+2+3+4 = 10 for A, 5+6+7+8 = 26 for B and 9 for C, and NO restarts at 1 in
    // each group because it resets on group g.
    const auto src = rows(9, 4);  // A: 1-4, B: 5-8, C: 9
    const auto r = report::Engine().layout(def, &src);
    ASSERT_EQ(r.pageCount(), 1);
    // cells gives one line per text row with cells joined by " | ", as in the expected list below.
    const QStringList lines = testutil::cells(testutil::pdfPages(write(r)).value(0));
    const QStringList expected = {
        QStringLiteral("Grup | A"),        QStringLiteral("1 | R1 | 1"),
        QStringLiteral("2 | R2 | 2"),      QStringLiteral("3 | R3 | 3"),
        QStringLiteral("4 | R4 | 4"),      QStringLiteral("Subtotal | A | 10"),
        QStringLiteral("Grup | B"),        QStringLiteral("1 | R5 | 5"),
        QStringLiteral("2 | R6 | 6"),      QStringLiteral("3 | R7 | 7"),
        QStringLiteral("4 | R8 | 8"),      QStringLiteral("Subtotal | B | 26"),
        QStringLiteral("Grup | C"),        QStringLiteral("1 | R9 | 9"),
        QStringLiteral("Subtotal | C | 9")};
    // The title and page header come before the first group header, so the match starts where
    // "Grup | A" appears and then takes exactly the next fifteen lines.
    const int start = static_cast<int>(lines.indexOf(expected.first()));
    ASSERT_GE(start, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(start, expected.size()), expected) << lines.join('\n').toStdString();
}

// Page positions of texts starting with `prefix`, as (page, top mm).
std::vector<std::pair<int, double>> find(const report::RenderedReport& r, const QString& prefix) {
    // Collects every text primitive on every page whose text starts with the prefix, in page order
    // and then in primitive order. The tests match "R" for detail names and "Grup" for group
    // headers.
    std::vector<std::pair<int, double>> out;
    for (int p = 0; p < r.pageCount(); ++p)
        for (const auto& prim : r.pages[static_cast<size_t>(p)].prims)
            if (prim.kind == report::Prim::Kind::Text && prim.text.startsWith(prefix))
                out.emplace_back(p, prim.rectMm.top());
    return out;
}

TEST(Layout, GroupHeaderNeverEndsAPage) {
    ReportDef def = numberedList(Variable::Reset::Page);
    report::Group g;
    g.name = QStringLiteral("g");
    g.field = QStringLiteral("GRP");
    g.header.heightMm = 5;
    g.header.add(textEl(QStringLiteral("Grup "), 0, 15));
    def.groups.push_back(g);
    // Try several group sizes so that some header lands at a page bottom.
    for (int per = 3; per <= 25; ++per) {
        // Group sizes 3 to 25 over 80 rows move the group breaks to many page positions, so at
        // least one header falls where only its own height is left on the page.
        const auto src = rows(80, per);
        const auto r = report::Engine().layout(def, &src);
        const auto headers = find(r, QStringLiteral("Grup"));
        const auto details = find(r, QStringLiteral("R"));
        for (const auto& [page, top] : headers) {
            bool detailBelow = false;
            // A header counts as kept with its group when some detail row sits lower on the same
            // page.
            for (const auto& [dp, dt] : details)
                detailBelow = detailBelow || (dp == page && dt > top);
            EXPECT_TRUE(detailBelow) << "group size " << per << " page " << page + 1;
        }
    }
}

TEST(Layout, GroupOnNewPageAndKeepTogether) {
    ReportDef def = numberedList(Variable::Reset::Page);
    report::Group g;
    g.name = QStringLiteral("g");
    g.field = QStringLiteral("GRP");
    g.header.heightMm = 5;
    g.header.add(textEl(QStringLiteral("Grup "), 0, 15));
    g.newPage = true;
    def.groups.push_back(g);
    // rows(9, 3) gives three groups of three, and newPage starts each group on its own page, so
    // row i (counted from 0) must be on page i / 3.
    const auto src = rows(9, 3);
    const auto r = report::Engine().layout(def, &src);
    ASSERT_EQ(r.pageCount(), 3);
    const auto rowsFound = find(r, QStringLiteral("R"));
    ASSERT_EQ(rowsFound.size(), 9u);
    for (size_t i = 0; i < rowsFound.size(); ++i)
        EXPECT_EQ(rowsFound[i].first, static_cast<int>(i / 3)) << "row " << i + 1;

    // Keep-together: groups of 10 rows (55 mm) fit a page; none may be split.
    def.groups[0].newPage = false;
    def.groups[0].keepTogether = true;
    // Each 10-row group needs 5 mm for the header plus 10 × 5 mm for the details, 55 mm in all.
    // All ten rows of every group must end up on the group's first page.
    const auto src2 = rows(60, 10);
    const auto r2 = report::Engine().layout(def, &src2);
    const auto details = find(r2, QStringLiteral("R"));
    for (int grp = 0; grp < 6; ++grp) {
        const int firstPage = details[static_cast<size_t>(grp) * 10].first;
        for (int i = 1; i < 10; ++i)
            EXPECT_EQ(details[static_cast<size_t>(grp * 10 + i)].first, firstPage)
                << "group " << grp;
    }
}

TEST(Layout, StretchedTextPushesTheNextBandDown) {
    ReportDef def;
    def.page = report::PageSetup::a4();
    Element e = textEl(QStringLiteral("NAME"), 0, 30, Element::Kind::Field);
    e.stretch = true;
    def.detail.heightMm = 5;
    def.detail.add(e);
    report::TableSource t({QStringLiteral("NAME")});
    // Thirty words in a 30 mm wide box wrap to several lines, so the text needs well over the 4 mm
    // box height.
    t.addRow({QStringLiteral("kata ").repeated(30).trimmed()});
    t.addRow({QStringLiteral("SESUDAH")});
    const auto r = report::Engine().layout(def, &t);
    const auto first = find(r, QStringLiteral("kata"));
    const auto next = find(r, QStringLiteral("SESUDAH"));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(next.size(), 1u);
    // The engine's own height measure is used for the expected growth, with the same font, width
    // and text as the element and the stretch flag passed as true.
    const double needed =
        report::Engine::textHeightMm(e.font, 30, t.value(0, "NAME").toString(), true);
    EXPECT_GT(needed, 10.0);
    // The band grows by what the text needs beyond its box; the 1 mm below the box stays.
    EXPECT_NEAR(next[0].second - first[0].second, needed + 1.0, 0.01);
}

TEST(Layout, EmptyReportPrintsTitleAndZeroSums) {
    ReportDef def = numberedList(Variable::Reset::Page);
    def.variables.push_back(
        var(QStringLiteral("TOTAL"), Variable::Kind::Sum, Variable::Reset::Report, "QTY"));
    def.summary.heightMm = 6;
    def.summary.add(textEl(QStringLiteral("JUMLAH"), 0, 20));
    def.summary.add(textEl(QStringLiteral("TOTAL"), 50, 30, Element::Kind::Variable));
    const report::TableSource empty({QStringLiteral("NAME"), QStringLiteral("QTY")});
    // Both a null source and a source with no rows must give one page with the title, the summary
    // and a zero sum.
    for (const report::RowSource* src : {static_cast<const report::RowSource*>(nullptr),
                                         static_cast<const report::RowSource*>(&empty)}) {
        const auto r = report::Engine().layout(def, src);
        ASSERT_EQ(r.pageCount(), 1);
        const QStringList texts = r.pageTexts(0);
        EXPECT_TRUE(texts.contains(QStringLiteral("DAFTAR UJI")));
        EXPECT_TRUE(texts.contains(QStringLiteral("JUMLAH")));
        // "0" is the TOTAL sum over no rows, formatted as a number.
        EXPECT_TRUE(texts.contains(QStringLiteral("0")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Hal : 1")));
    }
}

TEST(Layout, LabelsSitSideBySide) {
    ReportDef def;
    def.page = report::PageSetup::a4();
    // Two detail columns place consecutive rows side by side, then move down one 20 mm band for
    // each pair.
    def.detailColumns = 2;
    def.columnSpacingMm = 5;
    def.detail.heightMm = 20;
    def.detail.add(textEl(QStringLiteral("NAME"), 0, 40, Element::Kind::Field));
    const auto src = rows(5);
    const auto r = report::Engine().layout(def, &src);
    const auto found = find(r, QStringLiteral("R"));
    ASSERT_EQ(found.size(), 5u);
    // 210 mm A4 width less twice 6.35 mm and one 5 mm gap, shared between two columns.
    const double colWidth = (210 - 2 * 6.35 - 5) / 2;
    std::vector<double> lefts;
    // With no title or header bands, the page's first two primitives are R1 and R2, so their left
    // edges differ by one column width plus the gap.
    for (const auto& prim : r.pages[0].prims) lefts.push_back(prim.rectMm.left());
    EXPECT_DOUBLE_EQ(found[0].second, found[1].second);  // R1 and R2 on one row
    EXPECT_DOUBLE_EQ(found[2].second - found[0].second, 20.0);
    EXPECT_NEAR(lefts[1] - lefts[0], colWidth + 5, 1e-9);
}

TEST(Layout, SingleRecordPipelinesAndExpressions) {
    ReportDef def;
    report::TableSource company =
        report::TableSource::record({{QStringLiteral("PERUSAHAAN"), QStringLiteral("PT. CONTOH")}});
    // Elements whose source names "company" read fields from this one-row table, while other
    // elements read the main row source.
    def.sources[QStringLiteral("company")] = &company;
    Element c = textEl(QStringLiteral("PERUSAHAAN"), 0, 50, Element::Kind::Field);
    c.source = QStringLiteral("company");
    def.title.heightMm = 5;
    def.title.add(c);
    Element x = textEl({}, 0, 50, Element::Kind::Expression);
    // Expression elements compute their text from the current row and variables; here that is the
    // NAME field and the running count N.
    x.expression = [](const report::ExprContext& ctx) {
        return ctx.value(QStringLiteral("NAME")).toString() + QStringLiteral("/") +
               QString::number(ctx.variable(QStringLiteral("N")));
    };
    def.detail.heightMm = 5;
    def.detail.add(x);
    def.variables.push_back(
        var(QStringLiteral("N"), Variable::Kind::Count, Variable::Reset::Report));
    const auto src = rows(2);
    const auto r = report::Engine().layout(def, &src);
    // The title comes first, then one text per row: R1 with count 1 and R2 with count 2.
    EXPECT_EQ(r.pageTexts(0), (QStringList{QStringLiteral("PT. CONTOH"), QStringLiteral("R1/1"),
                                           QStringLiteral("R2/2")}));
}

TEST_F(PdfTest, UnwritablePathGivesAMessage) {
    ReportDef def = numberedList(Variable::Reset::Page);
    const auto r = report::Engine().layout(def, nullptr);
    QString error;
    EXPECT_FALSE(
        report::writePdf(r, dir_.filePath(QStringLiteral("no/such/dir/r.pdf")), {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace

namespace {

// Stands for a dataset: rows computed on access.
struct Squares {
    // Any type with rowCount and value can feed the engine through RowsOf. Here there are four
    // rows, N is (row+1)², and any other field gives an empty QVariant.
    int rowCount() const { return 4; }
    QVariant value(int row, const QString& field) const {
        return field == QStringLiteral("N") ? QVariant((row + 1) * (row + 1)) : QVariant();
    }
};

TEST(Layout, AnyRowsWithRowCountAndValueFeedAReport) {
    ReportDef def;
    def.detail.heightMm = 5;
    def.detail.add(textEl(QStringLiteral("N"), 0, 20, Element::Kind::Field));
    def.variables.push_back(
        var(QStringLiteral("S"), Variable::Kind::Sum, Variable::Reset::Report, "N"));
    def.summary.heightMm = 5;
    def.summary.add(textEl(QStringLiteral("S"), 0, 20, Element::Kind::Variable));
    const Squares squares;
    const report::RowsOf<Squares> src(squares);
    const auto r = report::Engine().layout(def, &src);
    // Details print 1, 4, 9 and 16, then the summary sum S = 30.
    EXPECT_EQ(r.pageTexts(0), (QStringList{"1", "4", "9", "16", "30"}));
}

}  // namespace

namespace {

TEST(Layout, OpenGroupHeaderRepeatsOnANewPageWithoutResettingItsNumbers) {
    ReportDef def = numberedList(Variable::Reset::Page);
    def.variables.clear();
    def.variables.push_back(var(QStringLiteral("NO"), Variable::Kind::Count, Variable::Reset::Group,
                                {}, QStringLiteral("g")));
    report::Group g;
    g.name = QStringLiteral("g");
    g.field = QStringLiteral("GRP");
    g.header.heightMm = 5;
    g.header.add(textEl(QStringLiteral("GRP"), 0, 15, Element::Kind::Field));
    g.reprintHeaderOnNewPage = true;
    def.groups.push_back(g);
    // Group A holds rows 1 to 30 and B rows 31 to 40. Thirty 5 mm rows do not fit on the first
    // half-A4 page, so A goes on onto page two.
    const auto src = rows(40, 30);  // group A spans two pages
    const auto r = report::Engine().layout(def, &src);
    ASSERT_GE(r.pageCount(), 2);
    const QStringList second = r.pageTexts(1);
    ASSERT_GE(second.size(), 4);
    // Texts follow band order, so index 2 is the repeated group header, whose GRP field shows "A".
    EXPECT_EQ(second[2], QStringLiteral("A"));  // after the page header's two titles
    // The row number of group A goes on from the first page.
    const QStringList first = r.pageTexts(0);
    int lastOnFirst = 0;
    for (const QString& t : first)
        if (t.startsWith(QChar('R')))
            lastOnFirst = t.mid(1).toInt();
    // The count resets on group breaks only, so the first row on page two is numbered one more
    // than the last row index seen on page one, which in group A equals its count.
    EXPECT_EQ(second[3], QString::number(lastOnFirst + 1));
}

}  // namespace

namespace {

struct FormatCase {
    QVariant value;
    const char* pattern;
    const char* expected;
};
class DefaultFormatter : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DefaultFormatter, FormatsTypedAndTextValues) {
    // Patterns use "," and "." in the source form and print with dot thousands and comma decimals,
    // as in 1234.5 giving "1.234,5". A second section after ";" formats negatives, so -2 prints
    // "(2)". Numeric text is formatted as a number, ISO date text and date values follow date
    // patterns, text that is not a number comes back as is, and a null value prints empty.
    const auto f = report::defaultFormatter();
    EXPECT_EQ(f(GetParam().value, QString::fromLatin1(GetParam().pattern)),
              QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Values, DefaultFormatter,
    ::testing::Values(FormatCase{QVariant(1234.5), "#,##0.##;(#,##0.##)", "1.234,5"},
                      FormatCase{QVariant(-2.0), "#,##0.##;(#,##0.##)", "(2)"},
                      FormatCase{QVariant(QStringLiteral("1234.5")), "#,0.00", "1.234,50"},
                      FormatCase{QVariant(QDateTime(QDate(2026, 12, 5), QTime(7, 0))),
                                 "dd mmm yyyy", "05 Des 2026"},
                      FormatCase{QVariant(QDate(2026, 12, 5)), "dd/mm/yyyy", "05/12/2026"},
                      FormatCase{QVariant(QStringLiteral("2026-12-05T07:00:00")), "dd mmm yyyy",
                                 "05 Des 2026"},
                      FormatCase{QVariant(QStringLiteral("21-10001")), "#,0", "21-10001"},
                      FormatCase{QVariant(QStringLiteral("MERAH")), "", "MERAH"},
                      FormatCase{QVariant(), "#,0", ""}));

TEST(Paint, BoxesLinesAndImagesLandWhereTheyAreLaidOut) {
    ReportDef def;
    // Margins of 10 mm on every side put the title band's origin at (10, 10) mm on the page.
    def.page = report::PageSetup::a4().withMargins(10);
    Element box;
    box.kind = Element::Kind::Box;
    box.rectMm = QRectF(0, 0, 50, 20);
    box.lineWidthMm = 1.0;
    Element img;
    img.kind = Element::Kind::Image;
    img.rectMm = QRectF(60, 0, 20, 20);
    img.image = QImage(8, 8, QImage::Format_RGB32);
    img.image.fill(Qt::red);
    def.title.heightMm = 20;
    def.title.add(box);
    def.title.add(img);
    const auto r = report::Engine().layout(def, nullptr);
    const double dpi = 100;
    // Pixels per millimetre at 100 dpi, about 3.94; the image is A4 size, 210 × 297 mm.
    const double k = dpi / 25.4;
    QImage out(static_cast<int>(210 * k), static_cast<int>(297 * k), QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        // The painter must be destroyed before pixels are read back, hence the inner block.
        report::paintPage(r, 0, p, dpi, dpi);
    }
    auto px = [&](double xMm, double yMm) {
        return out.pixel(static_cast<int>(xMm * k), static_cast<int>(yMm * k));
    };
    // The box spans 10 to 60 mm across and 10 to 30 mm down, so x = 10 mm hits its 1 mm left edge.
    // The image spans 70 to 90 mm with its centre at (80, 20).
    EXPECT_EQ(qGray(px(10, 20)), 0);         // box edge (page margin 10 mm)
    EXPECT_EQ(qGray(px(35, 20)), 255);       // box inside stays empty
    EXPECT_EQ(px(80, 20), qRgb(255, 0, 0));  // image centre
    EXPECT_EQ(qGray(px(95, 20)), 255);       // right of the image
}

}  // namespace
