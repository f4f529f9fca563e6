/*
 * Tests date formatting and parsing under the Indonesian and C locales. Each pattern case checks
 * both locales, and the month and day names follow the locale. "m" stands for minutes after an
 * hour field and for the month elsewhere, as in "hh:mm" giving 09:05 but "mm/hh" giving 01/09,
 * while "n" is always minutes. Parsing accepts only real dates that fit the pattern, and what
 * formatDateTime writes parses back to the same value.
 */
#include "format/datetime.h"

#include <gtest/gtest.h>

namespace {

const QLocale kId(QLocale::Indonesian, QLocale::Indonesia);
const QLocale kC = QLocale::c();

struct DateCase {
    const char* pattern;
    QDateTime value;
    const char* indonesian;
    const char* c;
};

// Saturday 5 December 2026, in the afternoon, and a few edges of the clock.
const QDateTime kAfternoon(QDate(2026, 12, 5), QTime(14, 7, 9, 45));
// 00:30 shows as 12:30 AM in the twelve-hour patterns.
const QDateTime kMidnight(QDate(2026, 8, 17), QTime(0, 30, 0));
const QDateTime kMorning(QDate(2027, 1, 3), QTime(9, 5, 0));
// At exactly midnight the empty pattern prints the date alone.
const QDateTime kStartOfDay(QDate(2026, 12, 5), QTime(0, 0));

class FormatDateTime : public testing::TestWithParam<DateCase> {};

TEST_P(FormatDateTime, MatchesBothLocales) {
    const DateCase& k = GetParam();
    const QString pattern = QString::fromUtf8(k.pattern);
    EXPECT_EQ(format::formatDateTime(k.value, pattern, kId).toStdString(), k.indonesian)
        << k.pattern;
    EXPECT_EQ(format::formatDateTime(k.value, pattern, kC).toStdString(), k.c) << k.pattern;
}

// "t" and "ddddd" and the empty pattern follow the locale's short forms, so their two columns
// differ, while the numeric patterns print the same in both locales.
const DateCase kDateCases[] = {
    {"dd mmm yyyy", kAfternoon, "05 Des 2026", "05 Dec 2026"},
    {"dd mmm yyyy", kMidnight, "17 Agu 2026", "17 Aug 2026"},
    {"dd mmmm yyyy HH:MM", kAfternoon, "05 Desember 2026 14:07", "05 December 2026 14:07"},
    {"dd mmm yyyy hh:mm", kAfternoon, "05 Des 2026 14:07", "05 Dec 2026 14:07"},
    {"dd mmm yyyy hh:mm", kMorning, "03 Jan 2027 09:05", "03 Jan 2027 09:05"},
    {"dd/mm/yyyy", kAfternoon, "05/12/2026", "05/12/2026"},
    {"dd/mm/yy/", kAfternoon, "05/12/26/", "05/12/26/"},
    {"dd/mm/yy/", kMorning, "03/01/27/", "03/01/27/"},
    {"MMMM YYYY", kAfternoon, "Desember 2026", "December 2026"},
    {"dd mmmm yyyy", kMidnight, "17 Agustus 2026", "17 August 2026"},
    {"d/m/yy", kMorning, "3/1/27", "3/1/27"},
    {"ddd, d mmmm", kAfternoon, "Sab, 5 Desember", "Sat, 5 December"},
    {"dddd", kMorning, "Minggu", "Sunday"},
    {"yyyy-mm-dd", kAfternoon, "2026-12-05", "2026-12-05"},
    {"hh:nn:ss.zzz", kAfternoon, "14:07:09.045", "14:07:09.045"},
    {"hh:nn:ss.z", kAfternoon, "14:07:09.45", "14:07:09.45"},
    {"h:n:s", kMorning, "9:5:0", "9:5:0"},
    {"hh:mm", kMorning, "09:05", "09:05"},
    {"mm/hh", kMorning, "01/09", "01/09"},
    {"hh mmmm", kAfternoon, "14 07", "14 07"},
    {"h:nn am/pm", kAfternoon, "2:07 pm", "2:07 pm"},
    {"hh:nn AM/PM", kMidnight, "12:30 AM", "12:30 AM"},
    {"h a/p", kAfternoon, "2 p", "2 p"},
    {"h ampm", kMorning, "9 AM", "9 AM"},
    {"'Tgl' dd", kAfternoon, "Tgl 05", "Tgl 05"},
    {"\"jam\" hh 'mm'", kAfternoon, "jam 14 mm", "jam 14 mm"},
    {"y", kAfternoon, "26", "26"},
    {"t", kAfternoon, "14:07", "14:07:09"},
    {"tt", kAfternoon, "14:07:09", "14:07:09"},
    {"ddddd", kAfternoon, "05/12/26", "5 Dec 2026"},
    {"", kAfternoon, "05/12/26 14:07:09", "5 Dec 2026 14:07:09"},
    {"", kStartOfDay, "05/12/26", "5 Dec 2026"},
    {"'Bulan'  mmmm", kMidnight, "Bulan  Agustus", "Bulan  August"},
};
INSTANTIATE_TEST_SUITE_P(Patterns, FormatDateTime, testing::ValuesIn(kDateCases));

TEST(FormatDateTimeSpecial, InvalidValueGivesEmptyText) {
    // A null QDateTime formats to empty text whatever the pattern.
    EXPECT_EQ(format::formatDateTime(QDateTime(), "dd mmm yyyy", kId), "");
}

TEST(FormatDateTimeSpecial, DateOnlyOverload) {
    // The date overload treats the time as midnight, so "hh:nn" prints 00:00.
    EXPECT_EQ(format::formatDate(QDate(2026, 12, 31), "dd mmm yyyy hh:nn", kId),
              "31 Des 2026 00:00");
}

// Dates part as the locale says; times always with ":", like the server's stamps.
TEST(Separators, DateFromTheLocaleTimeFixed) {
    EXPECT_EQ(format::dateSeparator(kId), "/");
    EXPECT_EQ(format::timeSeparator(kId), ":");
    EXPECT_EQ(format::dateSeparator(kC), "/");
    EXPECT_EQ(format::timeSeparator(kC), ":");
}

struct ParseCase {
    const char* text;
    const char* pattern;
    bool indonesian;  // whether it reads under each locale
    bool c;
    QDateTime expected;
};

class ParseDate : public testing::TestWithParam<ParseCase> {};

// ASSERT stops a case whose acceptance is wrong before its value is compared.
TEST_P(ParseDate, ReadsOnlyRealDatesThatFitThePattern) {
    const ParseCase& k = GetParam();
    const auto id = format::parseDate(QString::fromUtf8(k.text), QString::fromUtf8(k.pattern), kId);
    const auto c = format::parseDate(QString::fromUtf8(k.text), QString::fromUtf8(k.pattern), kC);
    ASSERT_EQ(id.has_value(), k.indonesian) << k.text;
    ASSERT_EQ(c.has_value(), k.c) << k.text;
    if (id) {
        EXPECT_EQ(*id, k.expected) << k.text;
    }
    if (c) {
        EXPECT_EQ(*c, k.expected) << k.text;
    }
}

// Parsed dates without a time come back at midnight.
const QDateTime kDec5(QDate(2026, 12, 5), QTime(0, 0));
// The cases show that "-" and "." are accepted for "/", outer spaces are trimmed and runs of
// spaces allowed, month names match without regard to case and only in their own locale, "yy" also
// takes four digits, and "." is accepted between hours and minutes; impossible dates, trailing
// text, missing separators and "ddddd" are refused.
const ParseCase kParseCases[] = {
    {"05/12/2026", "dd/mm/yyyy", true, true, kDec5},
    {"5-12-2026", "dd/mm/yyyy", true, true, kDec5},
    {"5.12.2026", "d/m/yyyy", true, true, kDec5},
    {" 05/12/2026 ", "dd/mm/yyyy", true, true, kDec5},
    {"05 Des 2026", "dd mmm yyyy", true, false, kDec5},
    {"05 desember 2026", "dd mmm yyyy", true, false, kDec5},
    {"05  DESEMBER   2026", "dd mmmm yyyy", true, false, kDec5},
    {"05 Dec 2026", "dd mmm yyyy", false, true, kDec5},
    {"05/12/26", "dd/mm/yy", true, true, kDec5},
    {"05/12/2026", "dd/mm/yy", true, true, kDec5},
    {"05/12/2026 14:07", "dd/mm/yyyy hh:nn", true, true,
     QDateTime(QDate(2026, 12, 5), QTime(14, 7))},
    {"05/12/2026 14.07", "dd/mm/yyyy hh:mm", true, true,
     QDateTime(QDate(2026, 12, 5), QTime(14, 7))},
    {"05/12/2026 2:07 pm", "dd/mm/yyyy h:nn am/pm", true, true,
     QDateTime(QDate(2026, 12, 5), QTime(14, 7))},
    {"05/12/2026 12:07 am", "dd/mm/yyyy h:nn am/pm", true, true,
     QDateTime(QDate(2026, 12, 5), QTime(0, 7))},
    {"31/02/2026", "dd/mm/yyyy", false, false, {}},
    {"05/13/2026", "dd/mm/yyyy", false, false, {}},
    {"05/12/2026 24:00", "dd/mm/yyyy hh:nn", false, false, {}},
    {"05/12/2026x", "dd/mm/yyyy", false, false, {}},
    {"05122026", "dd/mm/yyyy", false, false, {}},
    {"", "dd/mm/yyyy", false, false, {}},
    {"05/12", "dd/mm/yyyy", false, false, {}},
    {"05 Xyz 2026", "dd mmm yyyy", false, false, {}},
    {"05/12/2026", "ddddd", false, false, {}},
};
INSTANTIATE_TEST_SUITE_P(Texts, ParseDate, testing::ValuesIn(kParseCases));

// Formats a fixed value in each locale and parses it back with the same pattern.
TEST(ParseDate, ReadsBackWhatItFormats) {
    for (const QLocale& l : {kId, kC}) {
        for (const char* p : {"dd mmm yyyy", "dd mmmm yyyy HH:MM", "dd/mm/yyyy hh:nn:ss"}) {
            const QDateTime v(QDate(2026, 8, 17), QTime(9, 5, 0));
            const auto back = format::parseDate(format::formatDateTime(v, p, l), p, l);
            ASSERT_TRUE(back.has_value()) << p;
            // A pattern with an hour field must give back the whole value, 09:05 included; "dd mmm
            // yyyy" has none, so only the date is compared.
            if (QString(p).contains(u'h') || QString(p).contains(u'H'))
                EXPECT_EQ(*back, v) << p;
            else
                EXPECT_EQ(back->date(), v.date()) << p;
        }
    }
}

}  // namespace
