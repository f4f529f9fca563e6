/*
 * Exercises the main frame TPembelianFrm and the splash window. FrameHooks replaces the logon
 * dialog, the database connect, message display and program end, so the frame runs without a
 * session module. Recorder holds the recorded state and builds the hooks, and each hook writes
 * back into it. Tests drive the frame through dispatch(), menu actions, logonSequence() and
 * Login1Click(), then read the recorded messages, logon counts, status panels and subwindows. A
 * successful logon connects, fills status panel 0 and starts the inactivity watch; the watch
 * expiring or three failed connects ends the program through endProgram.
 */
#include "app/pembelianfrm.h"
#include "app/splash.h"
#include "db/error.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The frame without a session module: dialogs and program end replaced by recorders.
struct Recorder {
    QStringList messages;
    // Counts every call to askLogon, including the ones cancelled below.
    int logonAsked = 0;
    int ended = 0;
    // When set, askLogon returns nullopt, as if the logon dialog were dismissed.
    bool cancel = false;
    // When set, connect throws DbError carrying a server-style authentication text, which the
    // frame must wrap in its own message.
    bool failConnect = false;
    // One "user@alias" entry per successful connect, in order.
    QStringList connectedAs;

    // The default period of 3600000 ms (60 minutes) never fires during a test; the inactivity test
    // passes 80 ms.
    app::FrameHooks hooks(int inactivityMs = 3600000) {
        app::FrameHooks h;
        h.askLogon = [this](const QString&,
                            const QString& alias) -> std::optional<app::LogonInput> {
            ++logonAsked;
            if (cancel) {
                return std::nullopt;
            }
            // The alias the frame proposes is echoed back, so connectedAs shows which alias the
            // frame offered ("TVPROD" in these tests).
            return app::LogonInput{"budi", "budi", alias};
        };
        h.connect = [this](const app::LogonInput& in) {
            if (failConnect) {
                throw db::DbError("password authentication failed for user \"budi\"");
            }
            connectedAs << in.user + "@" + in.alias;
        };
        h.inform = [this](const QString& m) { messages << m; };
        h.endProgram = [this] { ++ended; };
        h.programFileDate = QDateTime(QDate(2026, 12, 1), QTime(8, 0));
        h.inactivityMs = inactivityMs;
        return h;
    }
};

TEST(Frame, CaptionMenuAndStatusBarAsDesigned) {
    Recorder r;
    app::TPembelianFrm frame(r.hooks());
    EXPECT_EQ(frame.windowTitle(), "Aplikasi - KALIMBO - PT. TORAVELA");
    // These components exist in the menu, so menuAction finds them, but they are hidden.
    for (const char* hidden : {"Backup1", "UnpostNota1", "JetDyeing1", "OrderCelup1"}) {
        ASSERT_NE(frame.menuAction(hidden), nullptr) << hidden;
        EXPECT_FALSE(frame.menuAction(hidden)->isVisible()) << hidden;
    }
    ASSERT_NE(frame.menuAction("HasilPencelupan1"), nullptr);
    EXPECT_TRUE(frame.menuAction("HasilPencelupan1")->isVisible());
    EXPECT_EQ(frame.menuAction("HasilPencelupan1")->text(), "792. Hasil Pencelupan");
    frame.resize(1280, 800);
    frame.show();
    for (int i = 0; i < 3; ++i) {
        // After show() the first three panels are 300 wide. The fourth gets at least 50 and is
        // right-aligned.
        EXPECT_EQ(frame.statusPanel(i)->width(), 300) << i;
    }
    EXPECT_GE(frame.statusPanel(3)->width(), 50);
    EXPECT_EQ(frame.statusPanel(3)->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(frame.loginButton()->text(), "&Login");
    EXPECT_EQ(frame.resetGridButton()->text(), "Reset Grid");
}

TEST(Frame, LoginRefusedWhileChildWindowsAreOpen) {
    Recorder r;
    app::TPembelianFrm frame(r.hooks());
    QMdiSubWindow* child = frame.mdiArea()->addSubWindow(new QWidget);
    child->show();

    // With one child window open, Login1Click refuses before the logon dialog is ever asked.
    frame.Login1Click();
    EXPECT_EQ(r.messages, QStringList{"Tutup dulu semua Form !"});
    EXPECT_EQ(r.logonAsked, 0);

    frame.mdiArea()->closeAllSubWindows();
    // closeAllSubWindows only schedules deletion. Flushing DeferredDelete removes the children, so
    // the next login sees none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame.dispatch("Login1");
    EXPECT_EQ(r.logonAsked, 1);
    EXPECT_EQ(r.connectedAs, QStringList{"budi@TVPROD"});
    // After logon, panel 0 shows "/USER@ALIAS" in upper case.
    EXPECT_EQ(frame.statusPanel(0)->text(), "/BUDI@TVPROD");
}

TEST(Frame, CancelledLogonKeepsTheFrameWithoutSession) {
    Recorder r;
    r.cancel = true;
    app::TPembelianFrm frame(r.hooks());
    // Cancelling returns false but does not end the program, and the inactivity watch stays
    // stopped.
    EXPECT_FALSE(frame.logonSequence());
    EXPECT_EQ(r.ended, 0);
    EXPECT_FALSE(frame.hasEnded());
    EXPECT_TRUE(r.connectedAs.isEmpty());
    EXPECT_FALSE(frame.inactivity()->isActive());
}

TEST(Frame, FailedLogonShowsTheServerMessageAndEndsAfterTheLastTry) {
    Recorder r;
    r.failConnect = true;
    app::TPembelianFrm frame(r.hooks());
    // Each failed connect shows one message and asks again. After the third failure endProgram
    // runs once.
    EXPECT_FALSE(frame.logonSequence());
    EXPECT_EQ(r.logonAsked, 3);
    EXPECT_EQ(r.messages.size(), 3);
    // In the program's words, the server's own text beneath.
    EXPECT_EQ(r.messages.first(),
              "User atau password salah !\n\npassword authentication failed for user \"budi\"");
    EXPECT_EQ(r.ended, 1);
    EXPECT_TRUE(frame.hasEnded());
}

TEST(Frame, MenuItemWithoutRightsIsRefused) {
    Recorder r;
    app::TPembelianFrm frame(r.hooks());
    // No logon has happened, so the browse right is denied; the refusal names the caption and no
    // subwindow is created.
    frame.menuAction("HasilPencelupan1")->trigger();
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages.first().contains("792. Hasil Pencelupan"));
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
}

TEST(Frame, InactivityLogsOutAfterThePeriodAndLogonRestartsIt) {
    Recorder r;
    app::TPembelianFrm frame(r.hooks(80));
    // The remaining time is read on a clock the test moves; the expiry itself is the real timer.
    qint64 now = 0;
    // The clock only feeds remainingMs. Expiry still comes from a real timer, so the 80 ms period
    // runs out on its own later.
    frame.inactivity()->setClock([&now] { return now; });
    ASSERT_TRUE(frame.logonSequence());
    EXPECT_TRUE(frame.inactivity()->isActive());
    EXPECT_EQ(frame.inactivity()->remainingMs(), 80);
    now = 50;
    // 80 − 50 leaves 30 ms on the moved clock.
    EXPECT_EQ(frame.inactivity()->remainingMs(), 30);

    // Logging on again starts the period afresh: the expiry is one period after that logon.
    frame.dispatch("Login1");
    EXPECT_EQ(r.logonAsked, 2);
    EXPECT_EQ(r.connectedAs, (QStringList{"budi@TVPROD", "budi@TVPROD"}));
    // Remaining time is back to 80 with the clock still at 50, so the period now starts at 50.
    EXPECT_EQ(frame.inactivity()->remainingMs(), 80);
    EXPECT_EQ(r.ended, 0);

    QSignalSpy spy(frame.inactivity(), &app::InactivityWatch::expired);
    // wait() runs the event loop until expired is emitted; 60000 ms is only an upper bound for the
    // 80 ms timer.
    ASSERT_TRUE(spy.wait(60000));
    EXPECT_EQ(spy.count(), 1);
    // The message text says sixty minutes whatever period the hooks set, here 80 ms.
    EXPECT_EQ(r.messages.last(),
              "Aplikasi KALIMBO telah ditinggalkan selama 60 menit, sistem otomatis logout.");
    EXPECT_EQ(r.ended, 1);
    EXPECT_TRUE(frame.hasEnded());
    // After expiry the watch stays stopped rather than starting a new period.
    EXPECT_FALSE(frame.inactivity()->isActive());
}

TEST(Frame, GridResetReportsAndRunsTheLoginCommand) {
    Recorder r;
    app::TPembelianFrm frame(r.hooks());
    // The reset first reports that it finished, then runs the Login command, so logon is asked
    // once.
    frame.runResetGrid();
    ASSERT_FALSE(r.messages.isEmpty());
    EXPECT_EQ(r.messages.first(),
              "Reset Selesai, Silahkan Login Ulang Aplikasi Kalimbo - PT. Toravela");
    EXPECT_EQ(r.logonAsked, 1);
}

TEST(Frame, WindowMenuListsTheOpenChildren) {
    Recorder r;
    app::TPembelianFrm frame(r.hooks());
    auto* w = new QWidget;
    w->setWindowTitle("792. HASIL PENCELUPAN");
    frame.mdiArea()->addSubWindow(w)->show();
    // Emitting aboutToShow by hand rebuilds the window menu from the current children, numbered
    // from "&1" with each child's title.
    emit frame.windowMenu()->aboutToShow();
    QStringList texts;
    for (QAction* a : frame.windowMenu()->actions()) {
        texts << a->text();
    }
    EXPECT_TRUE(texts.contains("&1 792. HASIL PENCELUPAN")) << texts.join("|").toStdString();
}

TEST(Frame, MenuBarHoldsEveryComponentOfTheTree) {
    Recorder r;
    app::TPembelianFrm frame(r.hooks());
    // flattenedMenu() is the reference. Every entry needs an action with the same visibility and
    // separator kind, and captions are compared only for non-separators.
    for (const core::FlatMenuItem& item : core::flattenedMenu()) {
        QAction* a = frame.menuAction(item.name);
        ASSERT_NE(a, nullptr) << item.name.toStdString();
        EXPECT_EQ(a->isVisible(), item.visible) << item.name.toStdString();
        EXPECT_EQ(a->isSeparator(), item.kind == core::MenuKind::Separator)
            << item.name.toStdString();
        if (item.kind != core::MenuKind::Separator) {
            EXPECT_EQ(a->text(), item.caption) << item.name.toStdString();
        }
    }
}

TEST(Frame, WindowCommandsArrangeAndCloseChildren) {
    Recorder r;
    app::TPembelianFrm frame(r.hooks());
    frame.resize(1000, 700);
    frame.show();
    for (int i = 0; i < 2; ++i) {
        frame.mdiArea()->addSubWindow(new QWidget)->show();
    }
    const auto subs = frame.mdiArea()->subWindowList();
    // Tile Vertically puts the two children side by side at the same top; the horizontal tile
    // below stacks them at the same left.
    frame.dispatch("ile1");
    EXPECT_EQ(subs[0]->geometry().top(), subs[1]->geometry().top());
    EXPECT_LT(subs[0]->geometry().right(), subs[1]->geometry().left());
    frame.dispatch("ileHorizontally1");
    EXPECT_EQ(subs[0]->geometry().left(), subs[1]->geometry().left());
    EXPECT_LT(subs[0]->geometry().bottom(), subs[1]->geometry().top());
    frame.mdiArea()->setActiveSubWindow(subs[1]);
    // Close1 closes the active child, here the second. Deletion is deferred, so the events are
    // flushed before counting.
    frame.dispatch("Close1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(r.messages.isEmpty());
}

TEST(Frame, KeluarClosesTheMainWindow) {
    Recorder r;
    app::TPembelianFrm frame(r.hooks());
    frame.show();
    // Keluar1 closes the main window itself; after that the frame is no longer visible.
    frame.dispatch("Keluar1");
    EXPECT_FALSE(frame.isVisible());
}

TEST(Splash, StopsItselfAfterItsTicks) {
    // showAndWait() returns once the timer has stopped. The test expects five ticks, matching the
    // second constructor argument.
    app::TSplashFrm splash(1, 5);
    splash.showAndWait();
    EXPECT_FALSE(splash.timerActive());
    EXPECT_EQ(splash.tickCount(), 5);
}

}  // namespace
