// The document window frame as a user meets it, under the offscreen platform: the "Input" tab
// shows the browse list's row, a lost connection during a button's work is a message and not the
// end of the program, and closing the main window asks about an unsaved document first.
#include "prodenv.h"

#include "app/pembelianfrm.h"
#include "core/dispatch.h"
#include "db/dataset.h"
#include "production/hasilcelupfrm.h"
#include "production/hasilpengeringfrm.h"
#include "production/hasilsoftconesfrm.h"
#include "ui/datagrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kCaption = QStringLiteral("792. Hasil &Pencelupan");

// A window of its own for each test, on days no other test process lists.
class FrameworkGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        day_ = QDate(2046, 1, 1).addDays(int(getpid() % 300));
        for (const char* code : {"791", "792", "793"}) {
            prodenv::deleteDocuments(QString::fromLatin1(code), day_);
        }
        session_.dm().inputRight = true;
        session_.dm().exportRight = true;
    }
    void TearDown() override {
        for (const char* code : {"791", "792", "793"}) {
            prodenv::deleteDocuments(QString::fromLatin1(code), day_);
        }
    }

    template <class Window = production::THasilCelupFrm>
    Window* openWindow(const QString& key = QStringLiteral("HasilPencelupan1"),
                       const QString& code = QStringLiteral("792"),
                       const QString& caption = kCaption,
                       const QStringList& stations = {"21", "21", "21"}) {
        auto* w = new Window(session_.dm());
        w->setPrompter(&prompter_);
        w->open(key, code, caption, stations);
        w->browseController().setAccessReader([] {
            return documents::AccessReading{QStringLiteral("2359"), QStringLiteral("0000"),
                                            QStringLiteral("0001")};
        });
        w->browseController().setStartDate(day_);
        w->browseController().setEndDate(day_);
        return w;
    }

    // A posted document of the test's day with one line of `pieces` (of colour `colour`).
    qlonglong postedDocument(const QString& nota, int hour, double pieces,
                             const QString& code = QStringLiteral("792"),
                             const QString& colour = QStringLiteral("W0001")) {
        qlonglong id = 0;
        prodenv::unguarded([&](db::Connection& c) {
            id = c.scalar(QStringLiteral("insert into ivarto_db3.bukti (kd_transaksi, tgl, ispost, "
                                         "no_nota, kd_div, shift, grup, status) values (:k, :t, "
                                         "'1', :n, '312', '1', 'A', 'IN') returning ibukti"),
                          {{"k", {code}},
                           {"t", {QDateTime(day_, {hour, 0}), db::ParamType::Date}},
                           {"n", {nota}}})
                     .toLongLong();
            c.run(QStringLiteral("insert into ivarto_db3.bukti_detail (ibukti, kd_item, qty1, "
                                 "qty2, kd_warna) values (:b, '21.00001', :q * 1.25, :q, :w)"),
                  {{"b", {id, db::ParamType::Integer}},
                   {"q", {pieces, db::ParamType::Number}},
                   {"w", {colour}}});
        });
        return id;
    }

    // The 792 window as the frame's child on its entry page, with an unposted document of the
    // test's day saved on the server.
    production::THasilCelupFrm* openWithUnsavedDocument(app::TPembelianFrm& frame,
                                                        const QString& reference) {
        frame.resize(1200, 800);
        frame.show();
        production::THasilCelupFrm* w = openWindow();
        core::showChild(w, frame.mdiArea());
        w->showEntryPage();
        documents::EntryController& entry = w->entryController();
        EXPECT_TRUE(entry.newDocument() &&
                    entry.setHeaderValue(QStringLiteral("TGL"), QDateTime(day_, {8, 0})) &&
                    entry.setHeaderValue(QStringLiteral("NO_BUKTI"), reference) &&
                    entry.setHeaderValue(QStringLiteral("SHIFT"), QStringLiteral("1")) &&
                    entry.setHeaderValue(QStringLiteral("GRUP"), QStringLiteral("A")) &&
                    entry.save())
            << messages().toStdString();
        return w;
    }

    static QPushButton* button(QWidget* page, const QString& text) {
        for (QPushButton* b : page->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }

    static void clickTab(QTabWidget* pages, const QString& caption) {
        QTabBar* bar = pages->tabBar();
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->tabText(i) == caption) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                return;
            }
        }
        ADD_FAILURE() << "no tab " << caption.toStdString();
    }

    QString messages() const { return prompter_.messages.join(QLatin1Char('|')); }

    QDate day_;
    prodenv::Session session_;
    prodenv::ScriptedPrompter prompter_;
};

TEST_F(FrameworkGuiTest, TheInputTabShowsTheBrowseRow) {
    const QString stem = QStringLiteral("792-TAB%1-").arg(getpid());
    const qlonglong first = postedDocument(stem + QStringLiteral("1"), 8, 4);
    const qlonglong second = postedDocument(stem + QStringLiteral("2"), 9, 6);
    std::unique_ptr<production::THasilCelupFrm> w(openWindow());
    w->resize(1200, 700);
    w->show();
    QWidget* browsePage = w->pages()->currentWidget();
    QTest::mouseClick(button(browsePage, QStringLiteral("Oke")), Qt::LeftButton);
    db::Dataset& list = w->browseController().browse();
    ASSERT_EQ(list.rowCount(), 2) << messages().toStdString();

    // Row by row, each time through the tab alone (no double click).
    for (const auto& [id, nota, kg] :
         {std::tuple{second, stem + QStringLiteral("2"), QStringLiteral("7,50")},
          std::tuple{first, stem + QStringLiteral("1"), QStringLiteral("5,00")}}) {
        clickTab(w->pages(), QStringLiteral("Browse"));
        const int row = prodenv::rowOf(&list, QStringLiteral("NO_NOTA"), nota);
        ASSERT_GE(row, 0);
        list.setCurrentRow(row);
        clickTab(w->pages(), QStringLiteral("Input"));
        ASSERT_EQ(w->pages()->tabText(w->pages()->currentIndex()), QStringLiteral("Input"));
        documents::EntryController& entry = w->entryController();
        ASSERT_TRUE(entry.hasHeader()) << messages().toStdString();
        EXPECT_EQ(entry.header().value(QStringLiteral("IBUKTI")).toLongLong(), id);
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("EditCari"))->text(), nota);
        EXPECT_EQ(entry.lines().rowCount(), 1);
        EXPECT_EQ(entry.lineFooter(QStringLiteral("QTY1")), kg);
    }
    EXPECT_TRUE(prompter_.messages.isEmpty()) << messages().toStdString();
    w->setPrompter(nullptr);
}

TEST_F(FrameworkGuiTest, ALostConnectionDuringPrintIsAMessage) {
    std::unique_ptr<production::THasilCelupFrm> w(openWindow());
    w->show();
    QWidget* browsePage = w->pages()->currentWidget();
    QTest::mouseClick(button(browsePage, QStringLiteral("Oke")), Qt::LeftButton);
    ASSERT_TRUE(w->browseController().browse().isActive()) << messages().toStdString();
    // The server ends the session (restart, network); the print stamp is read again.
    const QVariant pid =
        session_.dm().OS->connection().scalar(QStringLiteral("select pg_backend_pid()"));
    prodenv::admin().run(QStringLiteral("select pg_terminate_backend(:p::int)"),
                         {{"p", {pid, db::ParamType::Integer}}});
    QTest::mouseClick(button(browsePage, QStringLiteral("&Print")), Qt::LeftButton);
    ASSERT_EQ(prompter_.messages.size(), 1);
    EXPECT_FALSE(prompter_.messages.first().isEmpty());
    // The window goes on: its other buttons report the same way.
    QTest::mouseClick(button(browsePage, QStringLiteral("Oke")), Qt::LeftButton);
    EXPECT_EQ(prompter_.messages.size(), 2);
    w->setPrompter(nullptr);
}

TEST_F(FrameworkGuiTest, ClosingTheMainWindowAsksAboutTheUnsavedDocument) {
    app::FrameHooks hooks;
    hooks.inform = [this](const QString& m) { prompter_.messages << m; };
    hooks.endProgram = [] {};
    app::TPembelianFrm frame(hooks);
    // An unposted document saved on the server.
    const QString reference = QStringLiteral("UJITUTUP-%1").arg(getpid());
    QPointer<production::THasilCelupFrm> alive(openWithUnsavedDocument(frame, reference));
    auto saved = [&] {
        return prodenv::admin()
            .scalar(QStringLiteral("select count(*) from ivarto_db3.bukti where no_bukti = :r"),
                    {{"r", {reference}}})
            .toInt();
    };
    ASSERT_EQ(saved(), 1);

    // "Keluar", answered Cancel: everything stays.
    prompter_.answers = {false};
    frame.dispatch(QStringLiteral("Keluar1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prompter_.questions,
              QStringList{QStringLiteral("Data belum di POSTING/ Disimpan akan terhapus !")});
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);
    ASSERT_TRUE(alive);
    EXPECT_EQ(saved(), 1);

    // Closing the main window, answered OK: the document goes, the grids' layouts are written.
    prompter_.answers = {true};
    EXPECT_TRUE(frame.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prompter_.questions.size(), 2);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_FALSE(alive);
    EXPECT_EQ(saved(), 0);
    const QSettings layout(session_.dm().layoutFilePath(), QSettings::IniFormat);
    EXPECT_TRUE(layout.childGroups().contains(QStringLiteral("792. HASIL PENCELUPAN1")))
        << layout.childGroups().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompter_.messages.isEmpty()) << messages().toStdString();
}

// The inactivity logout with an unsaved document open: nobody is there to answer, so the program
// ends without a question, the window writes its grids' layouts, and the document stays on the
// server as it was.
TEST_F(FrameworkGuiTest, InactivityLogoutEndsWithoutAskingAndKeepsTheUnsavedDocument) {
    app::FrameHooks hooks;
    hooks.inform = [this](const QString& m) { prompter_.messages << m; };
    int ended = 0;
    hooks.endProgram = [&ended] { ++ended; };
    hooks.inactivityMs = 50;
    app::TPembelianFrm frame(hooks);
    const QString reference = QStringLiteral("UJIDIAM-%1").arg(getpid());
    production::THasilCelupFrm* w = openWithUnsavedDocument(frame, reference);
    QPointer<production::THasilCelupFrm> alive(w);
    const qlonglong id = w->entryController().header().value(QStringLiteral("IBUKTI")).toLongLong();
    const auto row = [&] {
        return prodenv::admin().exec(
            QStringLiteral("select no_bukti, ispost, shift, grup from ivarto_db3.bukti where "
                           "ibukti = :b"),
            {{"b", {id, db::ParamType::Integer}}});
    };
    ASSERT_EQ(row().rowCount(), 1);
    const QSettings before(session_.dm().layoutFilePath(), QSettings::IniFormat);
    ASSERT_FALSE(before.childGroups().contains(QStringLiteral("792. HASIL PENCELUPAN1")));

    // The period runs out on the watch's own timer; any question would be answered OK.
    prompter_.answers = {true, true};
    QSignalSpy expired(frame.inactivity(), &app::InactivityWatch::expired);
    frame.inactivity()->start();
    ASSERT_TRUE(expired.wait(60000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(prompter_.questions.isEmpty()) << prompter_.questions.join('|').toStdString();
    EXPECT_EQ(prompter_.messages,
              QStringList{QStringLiteral(
                  "Aplikasi KALIMBO telah ditinggalkan selama 60 menit, sistem otomatis logout.")});
    EXPECT_FALSE(alive);
    const QSettings layout(session_.dm().layoutFilePath(), QSettings::IniFormat);
    EXPECT_TRUE(layout.childGroups().contains(QStringLiteral("792. HASIL PENCELUPAN1")))
        << layout.childGroups().join(QLatin1Char('|')).toStdString();
    const db::Result r = row();
    ASSERT_EQ(r.rowCount(), 1) << "the unsaved document is deleted only on the user's answer";
    EXPECT_EQ(r.text(0, 0), reference);
    EXPECT_EQ(r.text(0, 1), QStringLiteral("0"));
    EXPECT_EQ(r.text(0, 2), QStringLiteral("1"));
    EXPECT_EQ(r.text(0, 3), QStringLiteral("A"));
}

// The drying window starts on the first row of a browse; its colour names come from the view
// its colour-and-batch list reads ("-" for goods without colour). The softcone window selects
// whole rows.
TEST_F(FrameworkGuiTest, DryingBrowseStartsOnTheFirstRowAndNamesEveryColour) {
    const QString stem = QStringLiteral("793-TAB%1-").arg(getpid());
    postedDocument(stem + QStringLiteral("1"), 8, 4, QStringLiteral("793"), QStringLiteral("-"));
    postedDocument(stem + QStringLiteral("2"), 9, 6, QStringLiteral("793"));
    std::unique_ptr<production::THasilPengeringFrm> w(openWindow<production::THasilPengeringFrm>(
        QStringLiteral("HasilPengeringan1"), QStringLiteral("793"),
        QStringLiteral("793. Hasil Pengeringan"), {"22", "22", "21"}));
    w->show();
    QTest::mouseClick(button(w->pages()->currentWidget(), QStringLiteral("Oke")), Qt::LeftButton);
    QApplication::processEvents();
    db::Dataset& list = w->browseController().browse();
    ASSERT_EQ(list.rowCount(), 2) << messages().toStdString();
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(w->browseGrid()->selectionBehavior(), QAbstractItemView::SelectItems);
    list.setCurrentRow(
        prodenv::rowOf(&list, QStringLiteral("NO_NOTA"), stem + QStringLiteral("1")));
    clickTab(w->pages(), QStringLiteral("Input"));
    EXPECT_EQ(w->entryController().lines().value(QStringLiteral("WARNA")).toString(),
              QStringLiteral("-"));
    w->setPrompter(nullptr);

    std::unique_ptr<production::THasilSoftConesFrm> softcone(
        openWindow<production::THasilSoftConesFrm>(
            QStringLiteral("HasilMesin1"), QStringLiteral("791"),
            QStringLiteral("791. Hasil Mesin"), {"10", "10"}));
    EXPECT_EQ(softcone->browseGrid()->selectionBehavior(), QAbstractItemView::SelectRows);
    softcone->setPrompter(nullptr);
}

// Settings that cannot be written are told once, not at every window that closes.
TEST_F(FrameworkGuiTest, SettingsThatCannotBeWrittenAreToldOnce) {
    // A directory where the files should be: no account, root included, can write them.
    for (const QString& path : {session_.dm().settings().path(), session_.dm().layoutFilePath()}) {
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
    }
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<production::THasilCelupFrm> w(openWindow());
        w->show();
        EXPECT_TRUE(w->close());
        w->setPrompter(nullptr);
    }
    ASSERT_EQ(prompter_.messages.size(), 1) << messages().toStdString();
    EXPECT_TRUE(prompter_.messages.first().startsWith(
        QStringLiteral("Pengaturan grid tidak bisa disimpan ke ")));
}

}  // namespace
