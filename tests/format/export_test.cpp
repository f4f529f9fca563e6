/*
 * Checks the list export: one fixed table of three rows and a footer is written as SYLK, HTML and
 * XLSX, and the result is either compared with stored golden files or searched for single records
 * and attributes. Per-window options come from format::exportOptionsFor, keyed by the exact window
 * class name, and set the format, titles, footers, export title and row numbers. Other tests cover
 * the title markup, text escaping and quoting, row shading, column widths, charsets,
 * formula-looking text and choosing the format from a file suffix. When KALIMBO_UPDATE_GOLDEN is
 * set, the stored files are rewritten instead of compared.
 */
#include "format/exporttable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using format::CellType;
using format::ExportCell;
using format::ExportFormat;
using format::ExportOptions;
using format::ExportTable;

// A small dyeing-result list: text with characters that need care, a date, two quantities under
// a group title with a two-line title, an empty cell, and footer sums.
ExportTable fixture() {
    ExportTable t;
    // The title markup escapes the ampersand, so the HTML test later looks for "&amp; Lain" in it.
    t.title = format::exportTitleMarkup(QStringLiteral("792. Hasil Pencelupan & Lain"),
                                        QStringLiteral("01 Des 2026 sd 05 Des 2026"));
    // Each column is a title, a group title, a type and a picture. The two HASIL columns share a
    // group title, which gives the HTML header its colspan of 2. The "~" in "Kg~Netto" splits that
    // title over two lines, so titled exports take three title rows: the group, then the first and
    // second title lines.
    t.columns = {
        {QStringLiteral("Nomer"), {}, CellType::Text, {}},
        {QStringLiteral("Tanggal"), {}, CellType::Date, QStringLiteral("dd mmm yyyy")},
        {QStringLiteral("Kg~Netto"), QStringLiteral("HASIL"), CellType::Number,
         QStringLiteral("#,0.00;-#,0.00;-")},
        {QStringLiteral("Pcs"), QStringLiteral("HASIL"), CellType::Number,
         QStringLiteral("#,0;-#,0;-")},
        {QStringLiteral("Nama"), {}, CellType::Text, {}},
    };
    const QDateTime d1(QDate(2026, 12, 1), QTime(0, 0));
    const QDateTime d5(QDate(2026, 12, 5), QTime(0, 0));
    // Each cell holds both its value and the text the grid shows. Exports can then write the value
    // 1234.5 while the shown text keeps the Indonesian separators, "1.234,50". In the second row,
    // Pcs is 0 shown as "-" and Nama is empty.
    t.rows = {
        {ExportCell::ofText(QStringLiteral("792-2612-0001")), ExportCell::ofDate(d1, "01 Des 2026"),
         ExportCell::ofNumber(1234.5, "1.234,50"), ExportCell::ofNumber(96, "96"),
         ExportCell::ofText(QString::fromUtf8("NE 30/1; MERAH <A> \u00b15\u00b0"))},
        {ExportCell::ofText(QStringLiteral("792-2612-0002")), ExportCell::ofDate(d5, "05 Des 2026"),
         ExportCell::ofNumber(-12.25, "-12,25"), ExportCell::ofNumber(0, "-"), ExportCell::empty()},
        {ExportCell::ofText(QStringLiteral("792-2612-0003")), ExportCell::ofDate(d5, "05 Des 2026"),
         ExportCell::ofNumber(0.5, "0,50"), ExportCell::ofNumber(1, "1"),
         ExportCell::ofText(QStringLiteral("BIRU \"TUA\""))},
    };
    // The footer sums match the rows: 1234.5 - 12.25 + 0.5 = 1222.75 kg and 96 + 0 + 1 = 97
    // pieces.
    t.footers = {ExportCell::empty(), ExportCell::empty(),
                 ExportCell::ofNumber(1222.75, "1.222,75"), ExportCell::ofNumber(97, "97"),
                 ExportCell::empty()};
    return t;
}

// Options for the tests that call the writers directly; the charset is fixed to UTF-8 so the texts
// can be read back with QString::fromUtf8.
ExportOptions options(ExportFormat f, bool titles, bool footers, bool title, bool numbers) {
    ExportOptions o;
    o.format = f;
    o.titles = titles;
    o.footers = footers;
    o.exportTitle = title;
    o.rowNumbers = numbers;
    o.charset = "UTF-8";
    return o;
}

// Uses EXPECT rather than ASSERT because googletest's fatal assertions only work in functions
// returning void. A file that will not open reads as empty, so the comparison that follows fails
// and shows the actual bytes.
QByteArray golden(const QString& name) {
    QFile f(QStringLiteral(KALIMBO_FORMAT_GOLDEN_DIR) + u'/' + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// KALIMBO_UPDATE_GOLDEN=1 rewrites the stored files; review the difference before committing.
void compareWithGolden(const QString& name, const QByteArray& actual) {
    // With the variable set, the actual bytes replace the stored file and nothing is compared, so
    // the test passes whatever was written.
    if (qEnvironmentVariableIsSet("KALIMBO_UPDATE_GOLDEN")) {
        QFile f(QStringLiteral(KALIMBO_FORMAT_GOLDEN_DIR) + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(actual);
        return;
    }
    // Compared as std::string so that googletest prints both texts on a mismatch.
    EXPECT_EQ(actual.toStdString(), golden(name).toStdString()) << name.toStdString();
}

struct GoldenCase {
    const char* file;
    const char* windowClass;
};

class ExportGolden : public testing::TestWithParam<GoldenCase> {};

// One window of each row of the export format table.
TEST_P(ExportGolden, MatchesTheStoredFile) {
    // Uses the window's own options, with the charset forced to UTF-8 so the stored bytes do not
    // depend on the charset the table gives that window.
    auto o = format::exportOptionsFor(QString::fromLatin1(GetParam().windowClass));
    ASSERT_TRUE(o.has_value());
    o->charset = "UTF-8";
    compareWithGolden(QString::fromLatin1(GetParam().file), format::exportBytes(fixture(), *o));
}

// Each case pairs a stored file with the window class whose exported bytes it holds. The suffix is
// only part of the file's name; the format comes from the window's options.
const GoldenCase kGoldenCases[] = {
    {"softcones.slk", "THasilSoftConesFrm"}, {"celup.slk", "THasilCelupFrm"},
    {"wipcelup.slk", "TInfoWIPCelupFrm"},    {"unpost.slk", "TUnpostFrm"},
    {"tipemenu.html", "TTipeMenuFrm"},
};
INSTANTIATE_TEST_SUITE_P(Windows, ExportGolden, testing::ValuesIn(kGoldenCases));

struct OptionsCase {
    const char* windowClass;
    ExportFormat format;
    bool titles, footers, exportTitle, rowNumbers;
};

class ExportOptionsTable : public testing::TestWithParam<OptionsCase> {};

// Checks each listed window's format and four flags; quoting and shading are expected on for every
// listed window.
TEST_P(ExportOptionsTable, GivesTheGridsFormat) {
    const OptionsCase& k = GetParam();
    const auto o = format::exportOptionsFor(QString::fromLatin1(k.windowClass));
    ASSERT_TRUE(o.has_value()) << k.windowClass;
    EXPECT_EQ(o->format, k.format) << k.windowClass;
    EXPECT_EQ(o->titles, k.titles) << k.windowClass;
    EXPECT_EQ(o->footers, k.footers) << k.windowClass;
    EXPECT_EQ(o->exportTitle, k.exportTitle) << k.windowClass;
    EXPECT_EQ(o->rowNumbers, k.rowNumbers) << k.windowClass;
    EXPECT_TRUE(o->quoteText);
    EXPECT_TRUE(o->shadeRows);
}

// The columns after the format are titles, footers, export title and row numbers, in OptionsCase
// order.
const OptionsCase kOptionsCases[] = {
    {"THasilSoftConesFrm", ExportFormat::Sylk, false, false, false, true},
    {"THasilCelupFrm", ExportFormat::Sylk, true, true, false, false},
    {"THasilPengeringFrm", ExportFormat::Sylk, true, true, false, false},
    {"TInfoRealisasiPOFrm", ExportFormat::Sylk, true, true, true, false},
    {"TInfoWIPCelupFrm", ExportFormat::Sylk, true, true, true, false},
    {"TPindahLokasi2Frm", ExportFormat::Sylk, true, true, true, true},
    {"TPenerimaan_JasaKelosFrm", ExportFormat::Sylk, true, true, true, true},
    {"TUnpostFrm", ExportFormat::Sylk, true, true, true, true},
    {"TPindahLokasiFrm", ExportFormat::Html, true, true, true, true},
    {"TWIP_JETDYEINGFRM", ExportFormat::Html, true, true, true, true},
    {"TDaftarUnpostFrm", ExportFormat::Html, true, true, true, true},
};
INSTANTIATE_TEST_SUITE_P(Windows, ExportOptionsTable, testing::ValuesIn(kOptionsCases));

TEST(ExportOptionsTable, UnknownWindowHasNoExport) {
    EXPECT_FALSE(format::exportOptionsFor(QStringLiteral("TNoSuchFrm")).has_value());
    // The lookup matches the class name exactly, so the lower-case spelling of a known window
    // finds nothing.
    EXPECT_FALSE(format::exportOptionsFor(QStringLiteral("thasilcelupfrm")).has_value());
}

TEST(ExportTitle, EscapesTheTexts) {
    EXPECT_EQ(format::exportTitleMarkup("A & <B>", "1 sd 2"),
              "<font size=4>A &amp; &lt;B&gt;</font><br><font size=1>1 sd 2</font>");
}

QStringList sylkRecords(const QByteArray& bytes) {
    // SYLK records end in CR LF; empty pieces, such as the one after the final record, are
    // dropped.
    return QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

TEST(Sylk, DoublesSemicolonsAndKeepsNumbersNumeric) {
    const QStringList r = sylkRecords(
        format::toSylk(fixture(), options(ExportFormat::Sylk, true, true, false, false)));
    // Row 4 is the first data row after the three title rows, and column 5 is Nama. The text is
    // quoted and its ';' doubled, since ';' separates SYLK fields.
    EXPECT_TRUE(r.contains(QString::fromUtf8("C;Y4;X5;K\"NE 30/1;; MERAH <A> \u00b15\u00b0\"")))
        << r.join('\n').toStdString();
    // The number is written as its value with a '.' decimal point and no quotes, not as the shown
    // "1.234,50".
    EXPECT_TRUE(r.contains(QStringLiteral("C;Y4;X3;K1234.5")));
    // 1 December 2026 as a spreadsheet day number.
    EXPECT_TRUE(r.contains(QStringLiteral("C;Y4;X2;K46357")));
    // The file opens with the ID record and closes with a lone E record.
    EXPECT_EQ(r.first(), "ID;PKALIMBO;N;E");
    EXPECT_EQ(r.last(), "E");
}

TEST(Sylk, ShadesEverySecondRowOnly) {
    const QStringList r = sylkRecords(
        format::toSylk(fixture(), options(ExportFormat::Sylk, true, false, false, true)));
    // Titles take rows 1-3 (group, two title lines); data rows 4, 5, 6.
    auto shadedIn = [&](int row) {
        // Counts the format records on the given row that carry the SS field, either inside the
        // record or right after "F;".
        const QString y = QStringLiteral(";Y%1;").arg(row);
        return std::count_if(r.begin(), r.end(), [&](const QString& s) {
            return s.startsWith(QStringLiteral("F;")) && s.contains(y) &&
                   (s.contains(QStringLiteral(";SS;")) || s.startsWith(QStringLiteral("F;SS;")));
        });
    };
    EXPECT_EQ(shadedIn(4), 0);
    EXPECT_EQ(shadedIn(5), 6);  // number column and all five grid columns
    EXPECT_EQ(shadedIn(6), 0);
}

// A column's width is the longest of its title and all shown cell texts, plus one: 13 characters
// for the document number and 22 for the Nama text, both longer than their titles.
TEST(Sylk, ColumnsAsWideAsTheirWidestValue) {
    const QStringList r = sylkRecords(
        format::toSylk(fixture(), options(ExportFormat::Sylk, true, true, false, false)));
    EXPECT_TRUE(r.contains(QStringLiteral("F;W1 1 14")));  // "792-2612-0001" + 1
    EXPECT_TRUE(r.contains(QStringLiteral("F;W5 5 23")));  // "NE 30/1; MERAH <A> \u00b15\u00b0" + 1
}

TEST(Sylk, OptionsLeaveOutTitlesAndFooters) {
    const QStringList r = sylkRecords(
        format::toSylk(fixture(), options(ExportFormat::Sylk, false, false, false, false)));
    // Without titles no column title appears, and without footers no footer sum (K1222.75)
    // appears.
    EXPECT_FALSE(r.join('\n').contains(QStringLiteral("Tanggal")));
    EXPECT_FALSE(r.join('\n').contains(QStringLiteral("K1222.75")));
    // The bounds record then counts just the three data rows by five columns.
    EXPECT_TRUE(r.contains(QStringLiteral("B;Y3;X5;D0 0 2 4")));
}

TEST(Html, QuotesAndEscapesTextValues) {
    const QString h = QString::fromUtf8(
        format::toHtml(fixture(), options(ExportFormat::Html, true, true, true, true)));
    // Quoting wraps each text value in double quotes. Inner quotes are not doubled, and all quotes
    // are escaped as &quot;.
    EXPECT_TRUE(h.contains(QStringLiteral("&quot;NE 30/1; MERAH &lt;A&gt; \u00b15\u00b0&quot;")));
    EXPECT_TRUE(h.contains(QStringLiteral("&quot;BIRU &quot;TUA&quot;&quot;")));
    EXPECT_TRUE(h.contains(QStringLiteral("<font size=4>792. Hasil Pencelupan &amp; Lain</font>")));
    // The group title spans its two columns, and the "~" of a column title becomes a line break.
    EXPECT_TRUE(h.contains(QStringLiteral("<th colspan=\"2\" nowrap>HASIL</th>")));
    EXPECT_TRUE(h.contains(QStringLiteral("<th nowrap>Kg<br>Netto</th>")));
    // Only the second of the three data rows is shaded, so there is one bgcolor attribute.
    EXPECT_EQ(h.count(QStringLiteral("bgcolor")), 1);
}

TEST(Html, WithoutQuotingShowsTextAsItIs) {
    ExportOptions o = options(ExportFormat::Html, false, false, false, false);
    o.quoteText = false;
    o.shadeRows = false;
    const QString h = QString::fromUtf8(format::toHtml(fixture(), o));
    // Unquoted, the text sits directly between the tags.
    EXPECT_TRUE(h.contains(QStringLiteral(">792-2612-0001<")));
    EXPECT_FALSE(h.contains(QStringLiteral("<th")));
    EXPECT_FALSE(h.contains(QStringLiteral("bgcolor")));
    EXPECT_FALSE(h.contains(QStringLiteral("font size")));
}

TEST(WriteExport, WritesTheFileAndFailsCleanly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto o = *format::exportOptionsFor(QStringLiteral("THasilCelupFrm"));
    const QString ok = dir.filePath(QStringLiteral("list.XLK"));
    // The options for THasilCelupFrm give SYLK, so the file written under the .XLK name must hold
    // exactly the toSylk bytes.
    ASSERT_TRUE(format::writeExport(ok, fixture(), o));
    QFile f(ok);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), format::toSylk(fixture(), o));

    // A path under a directory that does not exist: writeExport returns false and leaves no file
    // behind.
    const QString bad = dir.filePath(QStringLiteral("missing/sub/list.html"));
    EXPECT_FALSE(format::writeExport(bad, fixture(), o));
    EXPECT_FALSE(QFile::exists(bad));
}

}  // namespace

namespace {

TEST(Sylk, LineBreaksAndControlCharactersBecomeBlanks) {
    ExportTable t;
    t.columns = {{QStringLiteral("Nama"), {}, CellType::Text, {}}};
    t.rows = {
        {ExportCell::ofText(QStringLiteral("BARIS 1\nBARIS\x1b"
                                           "2\r"))}};
    const QStringList r =
        sylkRecords(format::toSylk(t, options(ExportFormat::Sylk, false, false, false, false)));
    // Each of \n, ESC and \r became one space, the trailing \r included.
    EXPECT_TRUE(r.contains(QStringLiteral("C;Y1;X1;K\"BARIS 1 BARIS 2 \"")))
        << r.join('\n').toStdString();
}

TEST(Export, EmptyListGivesTitlesOnly) {
    // The same table with no rows and no footers.
    ExportTable t = fixture();
    t.rows.clear();
    t.footers.clear();
    const QStringList r =
        sylkRecords(format::toSylk(t, options(ExportFormat::Sylk, true, true, false, false)));
    // The bounds record still says three rows by five columns, now the group row and the two title
    // lines, and nothing is written on row 4.
    EXPECT_TRUE(r.contains(QStringLiteral("B;Y3;X5;D0 0 2 4"))) << r.join('\n').toStdString();
    EXPECT_FALSE(r.join('\n').contains(QStringLiteral("C;Y4")));
    const QString h =
        QString::fromUtf8(format::toHtml(t, options(ExportFormat::Html, true, true, true, true)));
    EXPECT_EQ(h.count(QStringLiteral("<tr")), 2);  // group titles and column titles
    EXPECT_FALSE(h.contains(QStringLiteral("<td")));
}

}  // namespace

namespace {

// SYLK cannot name its charset: it is written in the one the spreadsheet reads it in.
TEST(Sylk, WrittenInTheGivenCharset) {
    ExportOptions o = options(ExportFormat::Sylk, false, false, false, false);
    for (const char* charset : {"CP1252", "ISO-8859-1"}) {
        o.charset = charset;
        const QByteArray bytes = format::toSylk(fixture(), o);
        // In both single-byte charsets, each of the two non-ASCII characters takes one byte and no
        // UTF-8 pair appears. The literal is split before "5" since a \x escape would take that
        // hex digit too.
        EXPECT_TRUE(
            bytes.contains("MERAH <A> \xb1"
                           "5\xb0"))
            << charset;
        EXPECT_FALSE(bytes.contains("\xc2\xb1")) << charset;
    }
    o.charset = "ANSI_X3.4-1968";  // plain ASCII: what it cannot hold becomes "?"
    EXPECT_TRUE(format::toSylk(fixture(), o).contains("MERAH <A> ?5?"));
    o.charset = "UTF-8";
    // UTF-8 writes each of them as a two-byte sequence.
    EXPECT_TRUE(format::toSylk(fixture(), o)
                    .contains("MERAH <A> \xc2\xb1"
                              "5\xc2\xb0"));
}

TEST(Html, NumbersAndDatesCarryTheirValuesForAnyLocale) {
    const QString h = QString::fromUtf8(
        format::toHtml(fixture(), options(ExportFormat::Html, true, true, true, true)));
    // -12.25 shown as "-12,25": the value and a format the spreadsheet knows.
    EXPECT_TRUE(h.contains(QStringLiteral(
        "sdval=\"-12.25\" sdnum=\"1033;0;#,##0.00\" x:num=\"-12.25\" nowrap>-12,25<")))
        << h.toStdString();
    // Dates carry their spreadsheet day number (46357 for 1 December 2026) and a fixed date
    // picture, not the shown text.
    EXPECT_TRUE(h.contains(QStringLiteral("sdval=\"46357\" sdnum=\"1033;0;YYYY-MM-DD\"")));
    EXPECT_TRUE(h.contains(QStringLiteral("sdval=\"1222.75\"")));  // the footer sum
    // The root declares the namespace that the prefixed x:num and x:str attributes belong to.
    EXPECT_TRUE(h.contains(QStringLiteral("xmlns:x=\"urn:schemas-microsoft-com:office:excel\"")));
}

TEST(Export, TextsThatLookLikeFormulasStayTexts) {
    const struct {
        const char* text;
        bool formula;
    } cases[] = {{"=1+1", true},      {"+62 812", true}, {"-3", true},   {"@SUM(A1)", true},
                 {"\t=1", true},      {"\r\n1", true},   {"1=1", false}, {"NE 30/1", false},
                 {"\"=1+1\"", false}, {"", false}};
    // Text counts as a formula when its first character is =, +, -, @, a tab or a line break. An
    // '=' later in the text, a leading quote or empty text does not count.
    for (const auto& c : cases)
        EXPECT_EQ(format::looksLikeFormula(QString::fromUtf8(c.text)), c.formula) << c.text;

    ExportTable t;
    t.columns = {{QStringLiteral("Nama"), {}, CellType::Text, {}}};
    t.rows = {{ExportCell::ofText(QStringLiteral("=HYPERLINK(\"x\")"))}};
    for (bool quote : {false, true}) {
        ExportOptions o = options(ExportFormat::Html, false, false, false, false);
        o.quoteText = quote;
        const QString h = QString::fromUtf8(format::toHtml(t, o));
        // Unquoted, the cell is marked as text; quoted, it starts with the quote anyway.
        EXPECT_EQ(h.contains(QStringLiteral("sdnum=\"1033;0;@\" x:str")), !quote) << quote;
        o.format = ExportFormat::Sylk;
        // SYLK quotes this text whatever quoteText says, and its inner quotes stay single.
        EXPECT_TRUE(format::toSylk(t, o).contains("K\"=HYPERLINK(\"x\")\""));
    }
}

TEST(Xlsx, AWorkbookNamedByItsSuffix) {
    const QByteArray bytes =
        format::toXlsx(fixture(), options(ExportFormat::Xlsx, true, true, true, true));
    // An XLSX workbook is a zip archive, which begins with these four bytes.
    EXPECT_TRUE(bytes.startsWith("PK\x03\x04"));
    // The suffix check ignores case. For ".xls" and ".html", the format passed in comes back
    // unchanged.
    EXPECT_EQ(format::formatForFile(QStringLiteral("a/B.XLSX"), ExportFormat::Sylk),
              ExportFormat::Xlsx);
    EXPECT_EQ(format::formatForFile(QStringLiteral("a/b.xls"), ExportFormat::Sylk),
              ExportFormat::Sylk);
    EXPECT_EQ(format::formatForFile(QStringLiteral("a/b.html"), ExportFormat::Html),
              ExportFormat::Html);
}

}  // namespace
