/*
 * Tests the rule functions of app/rules and InactivityWatch. bannerShouldScroll,
 * releaseCheckMessage, the status-bar text builders, loginRefusal and logonFailureText are given
 * fixed times, an Indonesian locale and server texts, and their results are checked case by case.
 * InactivityWatch takes a period in milliseconds and reports the time left on a clock that can be
 * swapped. It restarts on key presses and mouse moves sent to a widget, and it emits expired once,
 * then stops.
 */
#include "app/rules.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWidget>

namespace {

// The fixed "now" for the banner cases; only its date, 13 December 2026, decides them.
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 30));

TEST(BannerRule, ScrollsThroughItsLastDayOnly) {
    const struct {
        const char* what;
        QString text;
        QVariant last;
        bool scrolls;
    } cases[] = {
        {"empty text", "", QDateTime(QDate(2026, 12, 13), QTime(0, 0)), false},
        {"last day today, earlier hour", "Info", QDateTime(QDate(2026, 12, 13), QTime(0, 0)), true},
        {"last day tomorrow", "Info", QDateTime(QDate(2026, 12, 14), QTime(0, 0)), true},
        {"last day yesterday", "Info", QDateTime(QDate(2026, 12, 12), QTime(23, 59)), false},
        {"no last day", "Info", QVariant(), false},
        {"last day as a date", "Info", QVariant(QDate(2026, 12, 13)), true},
    };
    for (const auto& c : cases) {
        // The text must be non-empty and the last day must be today or later, compared by date
        // only. Midnight on the 13th is earlier than 09:30 but still scrolls, a plain QDate works
        // the same, and a null value never scrolls.
        EXPECT_EQ(app::bannerShouldScroll(kNow, c.last, c.text), c.scrolls) << c.what;
    }
}

TEST(ReleaseCheck, OnlyAnOlderProgramFileWithUpdateFlagEndsTheProgram) {
    const QLocale id(QLocale::Indonesian, QLocale::Indonesia);
    const QDateTime release(QDate(2026, 12, 1), QTime(8, 0));
    const struct {
        const char* what;
        QDateTime file;
        QString iupdate;
        bool refused;
    } cases[] = {
        {"file at the release date", release, "1", false},
        {"file a minute before", release.addSecs(-60), "1", true},
        {"file after", release.addDays(3), "1", false},
        {"older file, no check flag", release.addDays(-30), "0", false},
        {"older file, flag with blank", release.addDays(-30), "1 ", false},
        {"older file, empty flag", release.addDays(-30), "", false},
    };
    for (const auto& c : cases) {
        // A refusal needs a file time strictly before the release and the flag exactly "1". One
        // minute early is refused, an equal time is not, and "1 " with a trailing blank does not
        // count.
        EXPECT_EQ(app::releaseCheckMessage(c.file, release, c.iupdate, id).has_value(), c.refused)
            << c.what;
    }
    // With no release date there is never a refusal, even for an older file.
    EXPECT_FALSE(app::releaseCheckMessage(release.addDays(-1), QVariant(), "1", id));
}

TEST(ReleaseCheck, MessageNamesBothDates) {
    const QLocale id(QLocale::Indonesian, QLocale::Indonesia);
    const auto m = app::releaseCheckMessage(QDateTime(QDate(2026, 11, 5), QTime(14, 7)),
                                            QDateTime(QDate(2026, 12, 1), QTime(8, 0)), "1", id);
    ASSERT_TRUE(m);
    // Both dates use full month names and 24-hour time. The first line has no space after the
    // colon; the second has one.
    EXPECT_EQ(*m,
              "Aplikasi anda tgl :05 November 2026 14:07\n"
              "Ada Aplikasi Baru tgl : 01 Desember 2026 08:00\n"
              "Silahkan UPDATE Aplikasi !");
}

TEST(StatusBar, PanelTexts) {
    const QLocale id(QLocale::Indonesian, QLocale::Indonesia);
    // User and alias are upper-cased and joined with "@" after a leading slash.
    EXPECT_EQ(app::statusUserText("budi", "tvprod"), "/BUDI@TVPROD");
    EXPECT_EQ(app::statusProgramDateText(QDateTime(QDate(2026, 8, 17), QTime(7, 5)), id),
              "Aplikasi Tanggal : 17 Agustus 2026 07:05");
    // The login panel uses the short month ("Des"); with no login time only the label remains.
    EXPECT_EQ(app::statusLoginText(QDateTime(QDate(2026, 12, 5), QTime(13, 45)), id),
              "Login : 05 Des 2026 13:45");
    EXPECT_EQ(app::statusLoginText(QVariant(), id), "Login : ");
}

TEST(LoginRule, RefusedWhileChildWindowsAreOpen) {
    // Zero open children gives no refusal; any positive count, such as 1 or 3, gives the same
    // message.
    EXPECT_FALSE(app::loginRefusal(0));
    ASSERT_TRUE(app::loginRefusal(1));
    EXPECT_EQ(*app::loginRefusal(3), "Tutup dulu semua Form !");
}

TEST(LogonFailure, CommonFailuresInIndonesianWithTheServerTextBeneath) {
    const struct {
        const char* server;
        const char* shown;
    } cases[] = {
        {"connection to server on socket \"/s/.s.PGSQL.5432\" failed: FATAL:  password "
         "authentication failed for user \"budi\"",
         "User atau password salah !"},
        {"FATAL:  role \"siapa\" does not exist", "User atau password salah !"},
        {"definition of service \"TVPRODX\" not found", "Alias database TVPRODX tidak dikenal !"},
        {"connection to server on socket \"/tmp/.s.PGSQL.5432\" failed: No such file or "
         "directory",
         "Server database tidak dapat dihubungi !"},
    };
    // A recognised server text gets a fixed line, a blank line, then the server text. The alias
    // text names the alias passed in, here TVPRODX, not the one inside the server message.
    for (const auto& c : cases) {
        const QString text = app::logonFailureText(QString::fromUtf8(c.server), "TVPRODX");
        EXPECT_EQ(text, QString::fromUtf8(c.shown) + "\n\n" + QString::fromUtf8(c.server))
            << c.server;
    }
    // Anything else stays as the server said it.
    EXPECT_EQ(app::logonFailureText("database is shutting down", "TVPROD"),
              "database is shutting down");
}

// The watch reads a clock the test moves; the remaining time shows whether input restarted the
// period, to the millisecond.
class InactivityWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // remainingMs then reads now instead of the real time, so the tests can move time by hand.
        watch.setClock([this] { return now; });
        window.show();
    }
    // Starts the period at 0 and lets 60 of its 100 seconds pass.
    void startAndWait() {
        now = 0;
        watch.start();
        // Right after start the full 100000 ms remain; at now = 60000, 40000 remain.
        ASSERT_EQ(watch.remainingMs(), 100000);
        now = 60000;
        ASSERT_EQ(watch.remainingMs(), 40000);
    }
    qint64 now = 0;
    QWidget window;
    app::InactivityWatch watch{100000};
};

TEST_F(InactivityWatchTest, KeyPressAnywhereRestartsTheTimer) {
    startAndWait();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // The key press moves the start of the period to now = 60000, so the full 100000 ms remain
    // again.
    QApplication::sendEvent(&window, &key);
    EXPECT_EQ(watch.remainingMs(), 100000);
    EXPECT_TRUE(watch.isActive());
}

TEST_F(InactivityWatchTest, MouseMoveRestartsTheTimer) {
    startAndWait();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    EXPECT_EQ(watch.remainingMs(), 100000);
}

TEST_F(InactivityWatchTest, OtherEventsDoNotCount) {
    startAndWait();
    // An update request, a key release and a mouse button press do not restart the period; only
    // key presses and mouse moves count.
    QEvent paint(QEvent::UpdateRequest);
    QApplication::sendEvent(&window, &paint);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&window, &release);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    EXPECT_EQ(watch.remainingMs(), 40000);
}

TEST_F(InactivityWatchTest, SecondStartRestartsTheFullPeriod) {
    startAndWait();
    // A second start while running restarts from now, not from the earlier start; the period
    // itself stays 100000.
    watch.start();
    EXPECT_EQ(watch.remainingMs(), 100000);
    EXPECT_EQ(watch.timeoutMs(), 100000);
}

TEST(InactivityWatch, ExpiresOnceWithoutInputAndStops) {
    // With the default clock and a 30 ms period, spy.wait runs the event loop until the real timer
    // fires.
    app::InactivityWatch w(30);
    QSignalSpy spy(&w, &app::InactivityWatch::expired);
    w.start();
    ASSERT_TRUE(spy.wait(60000));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(w.isActive());
    // remainingMs reports -1 once the watch is stopped.
    EXPECT_EQ(w.remainingMs(), -1);
    // Input after expiry does not bring it back.
    QWidget window;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // A key press after expiry neither restarts the watch nor emits a second expired.
    QApplication::sendEvent(&window, &key);
    EXPECT_FALSE(w.isActive());
    EXPECT_EQ(spy.count(), 1);
}

TEST(InactivityWatch, DefaultPeriodIsSixtyMinutes) {
    app::InactivityWatch w;
    // 3600000 ms is 60 × 60 × 1000, sixty minutes.
    EXPECT_EQ(w.timeoutMs(), 3600000);
}

}  // namespace
