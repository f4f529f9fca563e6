/*
 * Tests the period and access-hour rules in documents. A period ends on the last day of its start
 * month and runs from midnight to 23:59:59 of its end day. A start after the end is refused with a
 * message, while equal dates are allowed. Browsing is refused inside the stored input hours, and
 * values that are not whole numbers throw db::CheckFailed.
 */
#include "documents/period.h"

#include "db/error.h"

#include <gtest/gtest.h>

namespace {

TEST(Period, EndDateIsTheLastDayOfTheStartMonth) {
    // The cases include leap-year February (2024-02-29) and starts that already fall on the last
    // day, which stay as they are.
    struct Case {
        QDate start, end;
    } cases[] = {{{2026, 3, 15}, {2026, 3, 31}},
                 {{2024, 2, 1}, {2024, 2, 29}},
                 {{2026, 2, 28}, {2026, 2, 28}},
                 {{2026, 12, 31}, {2026, 12, 31}},
                 {{2026, 4, 30}, {2026, 4, 30}}};
    for (const Case& c : cases) {
        EXPECT_EQ(documents::endOfMonth(c.start), c.end) << c.start.toString().toStdString();
    }
}

TEST(Period, RunsFromMidnightToTheLastSecondOfTheEndDay) {
    EXPECT_EQ(documents::periodStart({2026, 3, 1}), QDateTime({2026, 3, 1}, {0, 0, 0}));
    // The end stops at 23:59:59, so it still covers the whole final day, including 31 December.
    EXPECT_EQ(documents::periodEnd({2026, 3, 31}), QDateTime({2026, 3, 31}, {23, 59, 59}));
    EXPECT_EQ(documents::periodEnd({2026, 12, 31}), QDateTime({2026, 12, 31}, {23, 59, 59}));
}

TEST(Period, ReversedPeriodIsRefusedEqualDatesAreNot) {
    EXPECT_EQ(documents::periodRefusal({2026, 3, 2}, {2026, 3, 1}),
              QStringLiteral("Tgl. Akhir harus lebih besar dari Tgl. Awal !"));
    // Equal start and end dates give no refusal; only an end before the start is refused.
    EXPECT_FALSE(documents::periodRefusal({2026, 3, 1}, {2026, 3, 1}));
    EXPECT_FALSE(documents::periodRefusal({2026, 3, 1}, {2026, 3, 2}));
}

TEST(AccessHours, BothEndsOfTheInputHoursAreRefused) {
    struct Case {
        const char* now;
        bool refused;
    } cases[] = {{"0659", false}, {"0700", true},  {"0800", true},  {"0859", true},
                 {"0900", true},  {"0901", false}, {"0000", false}, {"2359", false}};
    for (const Case& c : cases) {
        const auto r = documents::accessHoursRefusal({QString::fromLatin1(c.now), "0700", "0900"});
        EXPECT_EQ(r.has_value(), c.refused) << c.now;
        if (r) {
            EXPECT_EQ(*r, QStringLiteral(
                              "Waktunya input data !!! Silahkan Browse lagi Setelah Jam 0900"));
        }
    }
}

TEST(AccessHours, FixedHourReplacesTheStoredEnd) {
    // 1000 lies inside 0700..1100, so browsing is refused, and the message shows the given "12" in
    // place of the stored 1100.
    const auto r = documents::accessHoursRefusal({"1000", "0700", "1100"}, QStringLiteral("12"));
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, QStringLiteral("Waktunya input data !!! Silahkan Browse lagi Setelah Jam 12"));
}

TEST(AccessHours, AnEmptyWindowNeverRefuses) {
    // The demo stores 2359..0000: no time lies between.
    for (const char* now : {"0000", "1200", "2359"}) {
        // With start 2359 after end 0000 the window holds no time, even across midnight.
        EXPECT_FALSE(documents::accessHoursRefusal({QString::fromLatin1(now), "2359", "0000"}));
    }
}

TEST(AccessHours, ValuesThatAreNotWholeNumbersStopTheBrowse) {
    // A colon, an empty start and a non-digit end each throw instead of giving a refusal.
    EXPECT_THROW(documents::accessHoursRefusal({"08:00", "0700", "0900"}), db::CheckFailed);
    EXPECT_THROW(documents::accessHoursRefusal({"0800", "", "0900"}), db::CheckFailed);
    EXPECT_THROW(documents::accessHoursRefusal({"0800", "0700", "9x"}), db::CheckFailed);
}

}  // namespace
