/*
 * Runs the main frame against a live server to check logon, status panels, menu dispatch under
 * each user's rights, modal dialogs, window closing and user switching. The fixture writes a
 * service file into a temporary directory, creates the TDMFrm session and publishes it through the
 * DMFrm global that the tests query. frame() installs hooks so that logon answers come from user_,
 * messages collect in messages_, and ending the program only increments ended_, which keeps every
 * test non-interactive.
 */
#include "app/pembelianfrm.h"
#include "app/splash.h"
#include "core/dmfrm.h"
#include "core/hakmenufrm.h"
#include "core/tipemenufrm.h"
#include "db/connection.h"
#include "documents/documentwindow.h"
#include "tests/support/docsupport.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Closes the next modal dialog as soon as it shows and remembers which one it was.
struct ModalCloser {
    // One entry per closed modal, as objectName|windowTitle, in the order they were closed.
    QStringList seen;
    void arm() {
        // Arm before the call that opens a dialog: the zero timer only runs once that dialog's
        // event loop is spinning.
        QTimer::singleShot(0, [this] { closeWhenShown(20); });
    }
    // If no modal is up yet, retries every 10 ms up to 20 more times, then gives up and records
    // nothing.
    void closeWhenShown(int triesLeft) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            if (triesLeft > 0) {
                QTimer::singleShot(10, [this, triesLeft] { closeWhenShown(triesLeft - 1); });
            }
            return;
        }
        seen << modal->objectName() + "|" + modal->windowTitle();
        // A QDialog is rejected so that exec returns. Any other modal widget is closed.
        if (auto* dlg = qobject_cast<QDialog*>(modal)) {
            dlg->reject();
        } else {
            modal->close();
        }
    }
};

class MainWindowGui : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_THROW(testserver::writeServiceFile(dir_.path(), "kalimbo_gui"))
            << "KALIMBO_TEST_CONNINFO is not set";
        dm_ = std::make_unique<TDMFrm>(
            TDMFrm::Options{dir_.path(), QStringLiteral("kalimbo"), dir_.filePath("cfg")});
        DMFrm = dm_.get();
    }
    void TearDown() override {
        // The frame goes first, then the session logs off, and the session object is destroyed
        // last.
        frame_.reset();
        dm_->logoff();
        dm_.reset();
    }

    // The frame logging on as user (password: the user's name unless given).
    app::TPembelianFrm& frame(const QString& user, const QString& password = {}) {
        app::FrameHooks hooks;
        // user_ is read at call time, so changing user_ before Login1Click switches user. An empty
        // password falls back to the user name. The alias TVPROD is mapped to the test's service,
        // and any other alias passes through unchanged.
        hooks.askLogon = [this, password](const QString&,
                                          const QString& alias) -> std::optional<app::LogonInput> {
            return app::LogonInput{user_, password.isEmpty() ? user_ : password,
                                   alias == "TVPROD" ? "kalimbo_gui" : alias};
        };
        hooks.inform = [this](const QString& m) { messages_ << m; };
        hooks.endProgram = [this] { ++ended_; };
        user_ = user;
        frame_ = std::make_unique<app::TPembelianFrm>(hooks);
        frame_->resize(1200, 800);
        frame_->show();
        return *frame_;
    }

    int children() const { return static_cast<int>(frame_->mdiArea()->subWindowList().size()); }

    QTemporaryDir dir_;
    std::unique_ptr<TDMFrm> dm_;
    std::unique_ptr<app::TPembelianFrm> frame_;
    QString user_;
    QStringList messages_;
    int ended_ = 0;
};

TEST_F(MainWindowGui, AdminLogsOnAndOpensEveryWindowOfTheCore) {
    app::TPembelianFrm& f = frame("admin");
    f.startUp();
    ASSERT_EQ(ended_, 0) << messages_.join("\n").toStdString();
    ASSERT_TRUE(DMFrm->OS->isConnected()) << messages_.join("\n").toStdString();

    // Panel 0 shows the user and service in upper case behind a slash.
    EXPECT_EQ(f.statusPanel(0)->text(), "/ADMIN@KALIMBO_GUI");
    EXPECT_TRUE(f.statusPanel(1)->text().isEmpty());
    EXPECT_TRUE(f.statusPanel(2)->text().startsWith("Aplikasi Tanggal : "));
    EXPECT_TRUE(f.statusPanel(3)->text().startsWith("Login : "));
    EXPECT_GT(f.statusPanel(3)->text().size(), QStringLiteral("Login : ").size());
    EXPECT_FALSE(f.banner()->text().isEmpty());
    EXPECT_TRUE(f.banner()->isScrolling());
    EXPECT_TRUE(f.inactivity()->isActive());

    f.dispatch("ipeMenu1");
    ASSERT_EQ(children(), 1) << messages_.join("\n").toStdString();
    EXPECT_NE(qobject_cast<TTipeMenuFrm*>(f.mdiArea()->subWindowList().first()->widget()), nullptr);
    // A second dispatch of the same item shows the open window again instead of adding one.
    f.dispatch("ipeMenu1");  // single instance: shown again
    EXPECT_EQ(children(), 1);
    f.dispatch("OtoritasUser1");
    EXPECT_EQ(children(), 2);

    ModalCloser closer;
    // Each item is armed separately, because each dispatch blocks in its own dialog.
    for (const char* item : {"InfoGlobal1", "GantiPassword1", "About1"}) {
        closer.arm();
        f.dispatch(item);
    }
    closer.arm();
    f.ResetGridClick();
    EXPECT_EQ(closer.seen, (QStringList{"InfoGlobalDlg|Info Aplikasi dan Banner",
                                        "GantiPasswordDlg|Ganti Password", "AboutDlg|About",
                                        "ResetGridDlg|Reset Grid"}));

    messages_.clear();
    // Login is refused while MDI children are open, and the user stays the same.
    f.Login1Click();
    EXPECT_EQ(messages_, QStringList{"Tutup dulu semua Form !"});
    EXPECT_EQ(f.statusPanel(0)->text(), "/ADMIN@KALIMBO_GUI");
}

TEST_F(MainWindowGui, ClerkWithoutBrowseRightGetsNoAdministrationWindow) {
    app::TPembelianFrm& f = frame("budi");
    f.startUp();
    ASSERT_TRUE(DMFrm->OS->isConnected()) << messages_.join("\n").toStdString();
    EXPECT_EQ(f.statusPanel(0)->text(), "/BUDI@KALIMBO_GUI");

    messages_.clear();
    // The clerk lacks browse right on all three items. Each dispatch opens nothing and gives a
    // refusal that names the menu caption.
    for (const char* item : {"ipeMenu1", "OtoritasUser1", "InfoGlobal1"}) {
        f.dispatch(item);
    }
    EXPECT_EQ(children(), 0);
    ASSERT_EQ(messages_.size(), 3);
    EXPECT_EQ(messages_, (QStringList{"Maaf, Anda tidak berhak membuka menu Tipe Menu !",
                                      "Maaf, Anda tidak berhak membuka menu Otoritas User !",
                                      "Maaf, Anda tidak berhak membuka menu Info Aplikasi dan "
                                      "Banner !"}));
}

TEST_F(MainWindowGui, ClerkOpensTheProductionWindowsFromTheMenu) {
    app::TPembelianFrm& f = frame("budi");
    f.startUp();
    ASSERT_TRUE(DMFrm->OS->isConnected()) << messages_.join("\n").toStdString();

    messages_.clear();
    const QStringList expected{"791. HASIL MESIN", "792. HASIL PENCELUPAN",
                               "793. HASIL PENGERINGAN"};
    for (const char* item : {"HasilMesin1", "HasilPencelupan1", "HasilPengeringan1"}) {
        f.dispatch(item);
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    ASSERT_EQ(children(), 3);
    QStringList captions;
    for (QMdiSubWindow* w : f.mdiArea()->subWindowList()) {
        captions << w->widget()->windowTitle();
    }
    // Subwindows are listed in opening order, so the captions follow the dispatch order.
    EXPECT_EQ(captions, expected);
    // Document windows open anew for every command.
    f.dispatch("HasilPencelupan1");
    EXPECT_EQ(children(), 4);
}

// A window's own "Close" closes its frame too: nothing is left in the MDI area, so "Login"
// is allowed again.
TEST_F(MainWindowGui, CloseButtonsCloseTheWholeChildWindow) {
    app::TPembelianFrm& f = frame("admin");
    f.startUp();
    ASSERT_TRUE(DMFrm->OS->isConnected()) << messages_.join("\n").toStdString();
    for (const char* item : {"HasilMesin1", "HasilPencelupan1", "OtoritasUser1"}) {
        f.dispatch(item);
        ASSERT_EQ(children(), 1) << item << messages_.join("\n").toStdString();
        QWidget* window = f.mdiArea()->subWindowList().first()->widget();
        QPushButton* close = nullptr;
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            if (b->text() == "&Close" && b->isVisible()) {
                close = b;
            }
        }
        ASSERT_NE(close, nullptr) << item;
        close->click();
        // Closed windows are deleted later; flushing the deferred deletes removes the subwindow
        // before the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(children(), 0) << item;
    }
    messages_.clear();
    user_ = "budi";
    f.Login1Click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_EQ(f.statusPanel(0)->text(), "/BUDI@KALIMBO_GUI");
}

TEST_F(MainWindowGui, AWindowOpenedWithoutInputExportOrDesignRightRefusesThem) {
    // A clerk of the test's own whose only right on the dyeing results is to open them.
    auto admin = db::Connection::open(testenv::conninfo());
    const testserver::ScratchClerk clerk(*admin, "tanpahak");
    struct UserRow {
        db::Connection& admin;
        QString name;
        // Removes the clerk's rights rows and then the user row, in that order, when the test
        // ends.
        ~UserRow() {
            admin.run(QStringLiteral("delete from ivarto_db3.vuser_menu where vuser = :u"),
                      {{"u", {name}}});
            admin.run(QStringLiteral("delete from ivarto_db3.vuser where vuser = :u"),
                      {{"u", {name}}});
        }
    } userRow{*admin, clerk.name};
    admin->run(QStringLiteral("insert into ivarto_db3.vuser (vuser, tipe, kd_div) values (:u, "
                              "'OPERATOR', '222')"),
               {{"u", {clerk.name}}});
    // Leaves only the browse right on the one item, matched through menu_tipe_detail by component
    // name.
    admin->run(QStringLiteral("update ivarto_db3.vuser_menu m set hak_browse = '1', hak_input = "
                              "'0', hak_export = '0', hak_design = '0' from "
                              "ivarto_db3.menu_tipe_detail d where d.imenu = m.imenu and "
                              "m.vuser = :u and d.nama_component = 'HasilPencelupan1'"),
               {{"u", {clerk.name}}});

    app::TPembelianFrm& f = frame(clerk.name, clerk.password);
    f.startUp();
    ASSERT_TRUE(DMFrm->OS->isConnected()) << messages_.join("\n").toStdString();
    f.dispatch("HasilPencelupan1");
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    ASSERT_EQ(children(), 1);
    auto* window =
        qobject_cast<documents::DocumentWindow*>(f.mdiArea()->subWindowList()[0]->widget());
    ASSERT_NE(window, nullptr);
    testenv::ScriptedPrompter prompter;
    window->setPrompter(&prompter);

    // No export and no design button on the browse page; the second export of this window
    // stays.
    QList<QPushButton*> exports;
    QPushButton* design = nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("&Export")) {
            exports << b;
        } else if (b->text() == QStringLiteral("Design")) {
            design = b;
        }
    }
    // Two Export buttons exist: the first, on the browse page, is hidden for lack of the right,
    // and the second stays visible.
    ASSERT_EQ(exports.size(), 2);
    EXPECT_TRUE(exports[0]->isHidden());
    EXPECT_FALSE(exports[1]->isHidden());
    ASSERT_NE(design, nullptr);
    EXPECT_TRUE(design->isHidden());
    // A new document is refused by the read-only header.
    window->showEntryPage();
    // Clicking the new-document button on the entry page meets the read-only header, which reports
    // through the scripted prompter.
    for (QPushButton* b : window->pages()->currentWidget()->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("&Baru")) {
            b->click();
        }
    }
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral("Data hanya dapat dibaca, tidak dapat diubah")});
    // The refusal leaves no header in the entry controller.
    EXPECT_FALSE(window->entryController().hasHeader());
    window->setPrompter(nullptr);
}

TEST_F(MainWindowGui, LoginCommandSwitchesUserWhenNoWindowIsOpen) {
    app::TPembelianFrm& f = frame("budi");
    f.startUp();
    ASSERT_TRUE(DMFrm->OS->isConnected());
    user_ = "admin";
    f.Login1Click();
    EXPECT_EQ(f.statusPanel(0)->text(), "/ADMIN@KALIMBO_GUI");
    // The session's time query now reports the new user, proving the switch reached the server
    // connection.
    EXPECT_EQ(DMFrm->QTime->value("VUSER").toString(), "admin");
    EXPECT_TRUE(f.inactivity()->isActive());
}

TEST_F(MainWindowGui, WrongPasswordEndsTheProgramAfterTheLastTry) {
    app::FrameHooks hooks;
    hooks.askLogon = [](const QString&, const QString&) -> std::optional<app::LogonInput> {
        // Every logon attempt returns the same wrong password, so every try fails.
        return app::LogonInput{"budi", "bukan-ini", "kalimbo_gui"};
    };
    hooks.inform = [this](const QString& m) { messages_ << m; };
    hooks.endProgram = [this] { ++ended_; };
    app::TPembelianFrm f(hooks);
    f.startUp();
    // After the last failed try, endProgram runs exactly once and the session stays disconnected.
    EXPECT_EQ(ended_, 1);
    EXPECT_FALSE(DMFrm->OS->isConnected());
    ASSERT_FALSE(messages_.isEmpty());
    EXPECT_TRUE(messages_.first().contains("password")) << messages_.first().toStdString();
}

}  // namespace
