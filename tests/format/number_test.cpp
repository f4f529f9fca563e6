/*
 * Checks number formatting against pictures with up to three ';'-separated sections (positive,
 * negative, zero), in an Indonesian and in the C locale, so each expected pair differs only in its
 * group and decimal separators. formatNumber takes a value, a picture and a locale; numberShape
 * reports what a picture asks for; parseNumber reads text back using only the given locale's
 * separators. The last test formats with one picture and parses the result again, tying the two
 * directions together.
 */
#include "format/number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Groups with '.' and uses ',' for decimals; kC does the reverse.
const QLocale kId(QLocale::Indonesian, QLocale::Indonesia);
const QLocale kC = QLocale::c();

// One picture and value, with the text expected in each locale.
struct NumberCase {
    const char* pattern;
    double value;
    const char* indonesian;
    const char* c;
};

class FormatNumber : public testing::TestWithParam<NumberCase> {};

// Each case runs in both locales: the picture's separators mark grouping and decimals, and print
// as the locale's own.
TEST_P(FormatNumber, MatchesBothLocales) {
    const NumberCase& k = GetParam();
    const QString pattern = QString::fromUtf8(k.pattern);
    EXPECT_EQ(format::formatNumber(k.value, pattern, kId).toStdString(), k.indonesian)
        << k.pattern << " " << k.value;
    EXPECT_EQ(format::formatNumber(k.value, pattern, kC).toStdString(), k.c)
        << k.pattern << " " << k.value;
}

// Every picture the windows use, with positives, negatives, zeros and rounding edges.
const NumberCase kNumberCases[] = {
    {"#,##0.##;(#,##0.##)", 1234.567, "1.234,57", "1,234.57"},
    {"#,##0.##;(#,##0.##)", -1234.5, "(1.234,5)", "(1,234.5)"},
    {"#,##0.##;(#,##0.##)", 5, "5", "5"},
    {"#,##0.##;(#,##0.##)", 0, "0", "0"},
    {"#,##0.##;(#,##0.##)", 0.004, "0", "0"},
    {"#,##0.##;(#,##0.##)", -0.004, "0", "0"},
    {"#,##0.##;(#,##0.##)", 0.005, "0,01", "0.01"},
    {"#,##0.##;(#,##0.##)", -0.005, "(0,01)", "(0.01)"},
    {"#,##0.##;(#,##0.##)", 1.005, "1,01", "1.01"},
    {"#,##0.##;(#,##0.##)", 2.675, "2,68", "2.68"},
    {"#,##0.##;(#,##0.##)", 1234567.891, "1.234.567,89", "1,234,567.89"},
    {"#,##0.######;(#,##0.######); ", 0, " ", " "},
    {"#,##0.######;(#,##0.######); ", 1.5, "1,5", "1.5"},
    {"#,##0.######;(#,##0.######); ", -2, "(2)", "(2)"},
    {"#,##0.######;(#,##0.######); ", 1234.1234567, "1.234,123457", "1,234.123457"},
    {"#,##0.######;(#,##0.######); ", 0.0000004, " ", " "},
    {"#,##0.######;(#,##0.######);", 0, "0", "0"},
    {"#,##0.######;(#,##0.######);", -0.25, "(0,25)", "(0.25)"},
    {"#,##0.##;(#,##0.##);-", 0, "-", "-"},
    {"#,##0.##;(#,##0.##);-", -0.001, "-", "-"},
    {"#,##0.##;(#,##0.##);-", 12.3, "12,3", "12.3"},
    {"#,##0.00;(#,##0.00)", 1234.5, "1.234,50", "1,234.50"},
    {"#,##0.00;(#,##0.00)", -0.5, "(0,50)", "(0.50)"},
    {"#,##0.00;(#,##0.00)", 0, "0,00", "0.00"},
    {"#,#;(#,#)", 1234, "1.234", "1,234"},
    {"#,#;(#,#)", -1234, "(1.234)", "(1,234)"},
    {"#,#;(#,#)", 0, "", ""},
    {"#,#;(#,#)", 0.4, "", ""},
    {"#,#;(#,#);-", 0, "-", "-"},
    {"#,#;(#,#);-", 12345678, "12.345.678", "12,345,678"},
    {"#,#;(#,#);-", 999.5, "1.000", "1,000"},
    {"#,#", 1234567, "1.234.567", "1,234,567"},
    {"#,0.0000;(#,0.0000)", 1.23456, "1,2346", "1.2346"},
    {"#,0.0000;(#,0.0000)", -1.23454, "(1,2345)", "(1.2345)"},
    {"#,0.0000;(#,0.0000)", 0, "0,0000", "0.0000"},
    {"#,0.0000;(#,0.0000);-", 0, "-", "-"},
    {"#,0.0000;(#,0.0000);-", 0.00004, "-", "-"},
    {"#,0.0000;(#,0.0000);-", 0.00005, "0,0001", "0.0001"},
    {"#,0.0000;-#,0.0000;-", -1234.5, "-1.234,5000", "-1,234.5000"},
    {"#,0.0000;-#,0.0000;-", 0, "-", "-"},
    {"#,0.000;(#,0.000);-", 1234.5678, "1.234,568", "1,234.568"},
    {"#,0.000;(#,0.000);-", -0.0005, "(0,001)", "(0.001)"},
    {"#,0.00;(#,0.00);-", 1000, "1.000,00", "1,000.00"},
    {"#,0.00;(#,0.00);-", -1000, "(1.000,00)", "(1,000.00)"},
    {"#,0.00;-#,0.00;-", -0.004, "-", "-"},
    {"#,0.00;-#,0.00;-", -0.005, "-0,01", "-0.01"},
    {"#,0.00;-#,0.00;-", 0, "-", "-"},
    {"#,0.00;-#,0.00;-", 987654.321, "987.654,32", "987,654.32"},
    {"#,0;(#,0);-", 999.5, "1.000", "1,000"},
    {"#,0;(#,0);-", -999.4, "(999)", "(999)"},
    {"#,0;(#,0);-", 0.4, "-", "-"},
    {"#,0;-#,0", 0, "0", "0"},
    {"#,0;-#,0", -1500, "-1.500", "-1,500"},
    {"#,0;-#,0;-", 0, "-", "-"},
    {"#,0;-#,0;-", 150, "150", "150"},
    {"#.#,#;(#.#,#);-", 1234.567, "1.234,57", "1,234.57"},
    {"#.#,#;(#.#,#);-", 0.5, ",5", ".5"},
    {"#.#,#;(#.#,#);-", -7, "(7)", "(7)"},
    {"#.#,#;(#.#,#);-", 0, "-", "-"},
    {"0.0,0;(0.0,0);-", 1234.5, "1.234,50", "1,234.50"},
    {"0.0,0;(0.0,0);-", 0.5, "0,50", "0.50"},
    {"0.0,0;(0.0,0);-", -2, "(2,00)", "(2.00)"},
    {"0.0,0;(0.0,0);-", 0, "-", "-"},
    {"0.0,0;(0.0,0) %", 95.456, "95,46", "95.46"},
    {"0.0,0;(0.0,0) %", -3, "(3,00) %", "(3.00) %"},
    {"#,##.##;(#,##.##)", 0.5, ",5", ".5"},
    {"#,##.##;(#,##.##)", 1234, "1.234", "1,234"},
    {"#,##.##;(#,##.##)", -12.345, "(12,35)", "(12.35)"},
    {"#,##.##;(#,##.##)", 0, "", ""},
    {"#", 5, "5", "5"},
    {"#", 0, "", ""},
    {"#", -5, "-5", "-5"},
    {"#,0.00", 1234.56, "1.234,56", "1,234.56"},
    {"#,0.00", -1234.56, "-1.234,56", "-1,234.56"},
    {"0.00", 9.995, "10,00", "10.00"},
    {"0.000", 0.9996, "1,000", "1.000"},
    {"0.00", -0.001, "0,00", "0.00"},
    {"00", 12345, "12345", "12345"},
    {"000", 5, "005", "005"},
    {"00-00", 1234, "12-34", "12-34"},
    {"00-00", 5, "00-05", "00-05"},
    {"#,0", 1e15, "1.000.000.000.000.000", "1,000,000,000,000,000"},
    {"\"Rp \"#,0", 1500, "Rp 1.500", "Rp 1,500"},
    {"\"Rp \"#,0", -1500, "-Rp 1.500", "-Rp 1,500"},
    {"0.00 'kg;x'", 1.5, "1,50 kg;x", "1.50 kg;x"},
    {"0.00 'kg';(0.00) 'kg'", -1.5, "(1,50) kg", "(1.50) kg"},
    {"0.00E+00", 1234.5, "1,23E+03", "1.23E+03"},
    {"0.00E+00", 0.000123, "1,23E-04", "1.23E-04"},
    {"0.00E+00", 0, "0,00E+00", "0.00E+00"},
    {"0.0E-0", 1234.5, "1,2E3", "1.2E3"},
    {"0.00E+00", 9.999e5, "1,00E+06", "1.00E+06"},
    {"", 1234.5, "1234,5", "1234.5"},
    {";(0)", 3, "3", "3"},
};
// Notes on the cases above. The section is chosen after rounding, so -0.004 with two decimals
// shows "0", not "(0)". Halves round up in decimal, so 2.675 gives 2,68 although its binary value
// lies just below. An empty third section falls back to the first. Quotes protect the ';' inside
// 'kg;x'. The " %" after the negative section shows on negatives only. 9.999e5 rounds its mantissa
// to 10 and is written 1,00E+06.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatNumber, testing::ValuesIn(kNumberCases));

TEST(FormatNumberSpecial, NotANumberAndInfinity) {
    // Non-finite values skip the picture and come out in upper case, with a minus for negative
    // infinity.
    EXPECT_EQ(format::formatNumber(std::nan(""), "#,0", kC), "NAN");
    EXPECT_EQ(format::formatNumber(HUGE_VAL, "#,0", kC), "INF");
    EXPECT_EQ(format::formatNumber(-HUGE_VAL, "#,0", kC), "-INF");
}

TEST(NumberShape, ReportsGroupingAndDecimals) {
    // Read from the first section: "#,##0.0#" has a group comma, one required integer digit, one
    // required decimal and one optional decimal, so the minimum is 1 and the maximum 2.
    const format::NumberShape s = format::numberShape("#,##0.0#;(#,##0.0#)");
    EXPECT_TRUE(s.grouping);
    EXPECT_EQ(s.minInteger, 1);
    EXPECT_EQ(s.minDecimals, 1);
    EXPECT_EQ(s.maxDecimals, 2);
    // The picture with '.' before ',' still counts as grouped, with both decimals required.
    const format::NumberShape t = format::numberShape("0.0,0;(0.0,0);-");
    EXPECT_TRUE(t.grouping);
    EXPECT_EQ(t.minDecimals, 2);
    EXPECT_EQ(t.maxDecimals, 2);
    // No comma means no grouping.
    EXPECT_FALSE(format::numberShape("0.00").grouping);
}

// Whether each locale accepts the text, and the value it then reads.
struct ParseCase {
    const char* text;
    bool indonesianOk;
    double indonesian;
    bool cOk;
    double c;
};

class ParseNumber : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumber, AcceptsOnlyTheLocalesSeparators) {
    const ParseCase& k = GetParam();
    const QString text = QString::fromUtf8(k.text);
    const auto id = format::parseNumber(text, kId);
    const auto c = format::parseNumber(text, kC);
    ASSERT_EQ(id.has_value(), k.indonesianOk) << k.text;
    ASSERT_EQ(c.has_value(), k.cOk) << k.text;
    if (id) {
        EXPECT_DOUBLE_EQ(*id, k.indonesian) << k.text;
    }
    if (c) {
        EXPECT_DOUBLE_EQ(*c, k.c) << k.text;
    }
}

// Ambiguous texts are read by each locale's rules: "1.234" is 1234 in Indonesian, where '.'
// groups, and 1.234 in C. A '.' followed by anything other than three digits, as in "12.34", is no
// Indonesian group and fails. Inner spaces, exponents, a trailing separator, doubled signs and
// empty parentheses fail in both locales, while parentheses around a number make it negative.
const ParseCase kParseCases[] = {
    {"0,12", true, 0.12, false, 0},
    {"0.12", false, 0, true, 0.12},
    {"1.234,56", true, 1234.56, false, 0},
    {"1,234.56", false, 0, true, 1234.56},
    {"1.234", true, 1234, true, 1.234},
    {"1,234", true, 1.234, true, 1234},
    {"1234,56", true, 1234.56, false, 0},
    {"-1.234", true, -1234, true, -1.234},
    {"(1.234,5)", true, -1234.5, false, 0},
    {"(12)", true, -12, true, -12},
    {"  12 ", true, 12, true, 12},
    {"+3", true, 3, true, 3},
    {",5", true, 0.5, false, 0},
    {"1.234.567", true, 1234567, false, 0},
    {"12.34", false, 0, true, 12.34},
    {"1.2345", false, 0, true, 1.2345},
    {"1.234.56", false, 0, false, 0},
    {"1,2,3", false, 0, false, 0},
    {"", false, 0, false, 0},
    {"-", false, 0, false, 0},
    {"abc", false, 0, false, 0},
    {"12a", false, 0, false, 0},
    {"5,", false, 0, false, 0},
    {"1e3", false, 0, false, 0},
    {"1 234", false, 0, false, 0},
    {"--1", false, 0, false, 0},
    {"()", false, 0, false, 0},
    {"0", true, 0, true, 0},
};
INSTANTIATE_TEST_SUITE_P(Texts, ParseNumber, testing::ValuesIn(kParseCases));

// Every value has at most three decimals, so "#,0.000" keeps it whole and parsing returns the same
// double in both locales. For example, -1234.56 becomes "-1.234,560" and reads back as -1234.56.
TEST(ParseNumber, ReadsBackWhatItFormats) {
    for (double v : {0.0, 1.5, -1234.56, 987654321.25, 0.001}) {
        for (const QLocale& l : {kId, kC}) {
            const auto back = format::parseNumber(format::formatNumber(v, "#,0.000", l), l);
            ASSERT_TRUE(back.has_value());
            EXPECT_DOUBLE_EQ(*back, v);
        }
    }
}

}  // namespace
