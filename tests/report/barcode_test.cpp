/*
 * Checks the Code 128 encoder and its drawings with a reader kept inside the test, not the
 * encoder's own logic. runs turns a module vector into bar and space widths. decode matches those
 * widths against kPatterns, checks the stop symbol and the weighted modulo-103 checksum, then
 * walks code sets A, B and C to rebuild the text. scan turns one row of a painted image back into
 * modules, so the same decoder can check barcodeImage, the BarcodeLabel widget and a barcode
 * element painted on a report page.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>
#include <optional>

#include "report/barcode.h"
#include "report/engine.h"
#include "report/output.h"
#include "ui/barcodelabel.h"

namespace {

// Bar/space widths of the 107 Code 128 symbols, value order; 106 is the stop symbol.
const std::array<const char*, 107> kPatterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Widths of alternating bar/space runs, starting with a bar.
std::vector<int> runs(const std::vector<bool>& modules) {
    std::vector<int> out;
    size_t i = 0;
    while (i < modules.size() && !modules[i]) ++i;
    bool bar = true;
    while (i < modules.size()) {
        int n = 0;
        while (i < modules.size() && modules[i] == bar) {
            ++n;
            ++i;
        }
        out.push_back(n);
        bar = !bar;
    }
    // bar flips after every push, so a true value here means the last pushed run was a space.
    if (!out.empty() && bar)  // a trailing space run is the quiet zone
        out.pop_back();
    return out;
}

// Independent Code 128 reader: checks start, checksum and stop, and decodes code sets A/B/C.
std::optional<std::string> decode(const std::vector<bool>& modules) {
    const std::vector<int> r = runs(modules);
    // Every symbol has 6 runs except the stop, which has 7, so the count less 7 must divide by 6.
    // The smallest case is start, check and stop. For example, 25 runs give 18 / 6 = 3 six-run
    // symbols: start, one data value and the check.
    if (r.size() < 6 + 6 + 7 || (r.size() - 7) % 6 != 0)
        return std::nullopt;
    std::vector<int> values;
    for (size_t s = 0; s + 7 <= r.size(); s += 6) {
        const bool last = s + 7 == r.size();
        std::string w;
        // Widths become a digit string to compare with the table; the final symbol takes 7 runs so
        // the stop can match.
        for (size_t k = 0; k < (last ? 7u : 6u); ++k) w += static_cast<char>('0' + r[s + k]);
        int v = -1;
        for (size_t p = 0; p < kPatterns.size(); ++p)
            if (w == kPatterns[p])
                v = static_cast<int>(p);
        if (v < 0)
            return std::nullopt;
        values.push_back(v);
        if (last)
            break;
    }
    // Start, check and stop are the minimum; any symbol other than 106 in the last place means the
    // stop is wrong.
    if (values.size() < 3 || values.back() != 106)
        return std::nullopt;
    values.pop_back();
    const int check = values.back();
    values.pop_back();
    // The start value has weight 1 and each data value is weighted by its position. For example,
    // start 104 with one data value 56 sums to 160, and 160 % 103 = 57 must equal the check.
    long sum = values[0];
    for (size_t i = 1; i < values.size(); ++i) sum += static_cast<long>(i) * values[i];
    if (sum % 103 != check)
        return std::nullopt;
    // The start value alone picks the first code set; any other value is not a valid start.
    char set = values[0] == 103 ? 'A' : values[0] == 104 ? 'B' : values[0] == 105 ? 'C' : '?';
    if (set == '?')
        return std::nullopt;
    std::string out;
    for (size_t i = 1; i < values.size(); ++i) {
        const int v = values[i];
        if (set == 'C') {
            // In set C each value is two digits; for example, 42 appends "42". Values 100 and 101
            // switch sets, and any other value adds nothing.
            if (v < 100) {
                out += static_cast<char>('0' + v / 10);
                out += static_cast<char>('0' + v % 10);
            } else if (v == 100) {
                set = 'B';
            } else if (v == 101) {
                set = 'A';
            }
            continue;
        }
        // Value 99 switches to C from either A or B.
        if (v == 99) {
            set = 'C';
        } else if (set == 'B' && v == 101) {
            set = 'A';
        } else if (set == 'A' && v == 100) {
            set = 'B';
        } else if (v == 98) {
            // A shift reads only the next symbol in the other set: from A it is read as B (n +
            // 32), from B it is read as A.
            const int n = values[++i];
            out += static_cast<char>(set == 'A' ? n + 32 : (n < 64 ? n + 32 : n - 64));
        } else if (v < 96) {
            out += static_cast<char>(set == 'B' ? v + 32 : (v < 64 ? v + 32 : v - 64));
        }
    }
    return out;
}

// Reads the modules back from a scanline of a painted image, given the module width in pixels.
std::vector<bool> scan(const QImage& img, int y, double moduleWidth) {
    std::vector<bool> out;
    int x = 0;
    while (x < img.width() && qGray(img.pixel(x, y)) > 128) ++x;
    while (x < img.width()) {
        const bool bar = qGray(img.pixel(x, y)) <= 128;
        int n = 0;
        while (x < img.width() && (qGray(img.pixel(x, y)) <= 128) == bar) {
            ++n;
            ++x;
        }
        // The pixel run is rounded to whole modules; for example, 6 pixels at width 3.0 give 2
        // modules. A trailing light run becomes spaces that runs drops.
        const int count = static_cast<int>(std::lround(n / moduleWidth));
        out.insert(out.end(), static_cast<size_t>(count), bar);
    }
    return out;
}

// Data symbols must sum to 11 modules and the stop to 13. Each entry is compared with every
// earlier one, so no two entries share a pattern.
TEST(Code128Table, EveryPatternIsElevenModulesAndUnique) {
    for (size_t v = 0; v < kPatterns.size(); ++v) {
        int sum = 0;
        for (const char* c = kPatterns[v]; *c; ++c) sum += *c - '0';
        EXPECT_EQ(sum, v == 106 ? 13 : 11) << v;
        for (size_t w = 0; w < v; ++w) EXPECT_STRNE(kPatterns[v], kPatterns[w]);
    }
}

struct EncodeCase {
    const char* text;
};

class Code128Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Code128Encode, DecodesToTheSameText) {
    const QString text = QString::fromLatin1(GetParam().text);
    const report::Code128 code = report::encodeCode128(text);
    ASSERT_TRUE(code.ok()) << code.error.toStdString();
    // 11 modules per symbol plus the 13-module stop.
    EXPECT_EQ((code.modules.size() - 13) % 11, 0u);
    const auto decoded = decode(code.modules);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, Code128Encode,
                         ::testing::Values(EncodeCase{"792/2026/00001"}, EncodeCase{"ABC-123"},
                                           EncodeCase{"12345678"}, EncodeCase{"21.00042"},
                                           EncodeCase{"nota 7b"}, EncodeCase{"X"}, EncodeCase{"0"},
                                           EncodeCase{"1234567890123"}));

TEST(Code128, NumericRunsUseTheDenseCodeSet) {
    // Twelve digits in code set C take six symbols; in set B they would take twelve.
    const report::Code128 digits = report::encodeCode128(QStringLiteral("123456789012"));
    const report::Code128 letters = report::encodeCode128(QStringLiteral("ABCDEFGHIJKL"));
    ASSERT_TRUE(digits.ok());
    ASSERT_TRUE(letters.ok());
    // Only the order of the sizes is checked, not exact counts.
    EXPECT_LT(digits.modules.size(), letters.modules.size());
}

TEST(Code128, RefusesWhatItCannotEncode) {
    // Both empty text and text with a character outside the code sets must fail. The failure must
    // carry a message and leave no modules.
    EXPECT_FALSE(report::encodeCode128(QString()).ok());
    const report::Code128 bad = report::encodeCode128(QStringLiteral("nota \u20ac 5"));
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.error.isEmpty());
    EXPECT_TRUE(bad.modules.empty());
}

TEST(Code128, ImageBarsReadBack) {
    const QImage img = report::barcodeImage(QStringLiteral("792/2026/00017"), 3, 40);
    ASSERT_FALSE(img.isNull());
    // Row 20 lies inside the 40-pixel height. The 3.0 pixels per module matches the 3 passed to
    // barcodeImage.
    const auto decoded = decode(scan(img, 20, 3.0));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, "792/2026/00017");
}

TEST(BarcodeLabel, PaintsTheTextAsBars) {
    ui::BarcodeLabel label;
    label.setText(QStringLiteral("792/2026/00001"));
    EXPECT_TRUE(label.errorText().isEmpty());
    // The width gives 20 modules of extra room and 7 pixels of slack, so each module can take two
    // whole pixels and scan can assume 2.0.
    const int modules = static_cast<int>(label.modules().size()) + 20;
    label.resize(modules * 2 + 7, 40);  // two whole pixels per module, some slack
    const QImage img = label.grab().toImage();
    const auto decoded = decode(scan(img, 20, 2.0));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, "792/2026/00001");
}

TEST(BarcodeLabel, EmptyAndBadTextsShowNoBars) {
    ui::BarcodeLabel label;
    label.resize(200, 40);
    label.setText(QStringLiteral("\u20ac"));
    EXPECT_FALSE(label.errorText().isEmpty());
    EXPECT_TRUE(label.modules().empty());
    // Empty text must clear the earlier error and draw nothing, so scan finds no dark pixel and
    // returns no modules.
    label.setText(QString());
    EXPECT_TRUE(label.errorText().isEmpty());
    const QImage img = label.grab().toImage();
    EXPECT_TRUE(scan(img, 20, 1.0).empty());
}

TEST(BarcodeElement, ReportDrawsTheFieldAsBars) {
    report::ReportDef def;
    def.page = report::PageSetup::halfA4();
    report::Element e;
    e.kind = report::Element::Kind::Barcode;
    // The element's value is looked up as the parameter named by e.text, which is set below.
    e.barcodeValueKind = report::Element::Kind::Parameter;
    e.text = QStringLiteral("NO_NOTA");
    e.rectMm = QRectF(10, 0, 80, 10);
    def.title.heightMm = 12;
    def.title.add(e);
    def.parameters[QStringLiteral("NO_NOTA")] = QStringLiteral("792/2026/00123");
    const report::RenderedReport r = report::Engine().layout(def, nullptr);
    ASSERT_EQ(r.pageCount(), 1);

    // Paint at 300 dpi and read the bars back from a scanline through the middle.
    const int dpi = 300;
    // A 210 by 140 mm page at 300 dpi is 2480 by 1653 pixels after truncation.
    QImage img(static_cast<int>(210 / 25.4 * dpi), static_cast<int>(140 / 25.4 * dpi),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter lives in its own scope so it finishes before the image is read.
        QPainter p(&img);
        report::paintPage(r, 0, p, dpi, dpi);
    }
    const report::Code128 code = report::encodeCode128(QStringLiteral("792/2026/00123"));
    // The 80 mm element width is 944.9 pixels at 300 dpi, split evenly over the encoder's module
    // count.
    const double moduleWidth = 80.0 / 25.4 * dpi / static_cast<double>(code.modules.size());
    // The row sits 5 mm into the 10 mm element, after a 6.35 mm offset from the page top; 11.35 mm
    // becomes 134 pixels.
    const int y = static_cast<int>((6.35 + 5.0) / 25.4 * dpi);
    const auto decoded = decode(scan(img, y, moduleWidth));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, "792/2026/00123");
}

}  // namespace
