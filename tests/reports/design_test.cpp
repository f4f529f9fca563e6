/*
 * Tests the "Design" button of several report windows in a test database session. The first test
 * opens each window through a factory, toggles dm.designRight and checks whether the button is
 * visible. The other tests swap the design dialog for a scripted ListDesignEditor, click the
 * button and compare the page texts of the printed reports before and after. Each then closes its
 * first window by leaving a block and opens a fresh one on the same TDMFrm. A design that reaches
 * the second window therefore has to come from what was saved, not from the first window's state.
 */
#include "reports/kartustok.h"
#include "reports/mutasigw.h"
#include "reports/wipwindows.h"
#include "tests/support/docsupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Owns the opened window; design points into it and is valid only while window lives.
struct Opened {
    std::unique_ptr<QWidget> window;
    QPushButton* design = nullptr;
};

template <class Window>
Opened wipWindow(TDMFrm& dm, const char* key, const char* caption, const char* station) {
    // The button pointer is read before the window is moved into the result; moving the unique_ptr
    // leaves the widget where it is, so the pointer stays valid.
    auto w = std::make_unique<Window>(dm);
    w->open(key, caption, station);
    QPushButton* b = w->designButton();
    return {std::move(w), b};
}

Opened mutasiPage(TDMFrm& dm, bool colour) {
    auto w = std::make_unique<reports::TInfoMutasiGWFrm>(dm);
    w->open("InfoMutasiStok1", "Info Mutasi &Stok", "30");
    // Both pages live in the same window, and each has its own button.
    QPushButton* b = (colour ? w->colourPage() : w->detailPage())->designButton();
    return {std::move(w), b};
}

Opened card(TDMFrm& dm, bool colour) {
    // The bool selects the colour variant of the card.
    auto w = std::make_unique<reports::TKartuStokBBFrm>(dm, colour);
    QPushButton* b = w->designButton();
    return {std::move(w), b};
}

// "Design" follows the design right the opener read; the softcone window never has it.
TEST(DesignButton, VisibleWithTheDesignRight) {
    testenv::Session session;
    TDMFrm& dm = session.dm();
    using Factory = std::function<Opened(TDMFrm&)>;
    struct Case {
        const char* name;
        Factory open;
        // Expected visibility with and without the right; every case expects the button hidden
        // without it.
        bool withRight;
        bool withoutRight;
    };
    const Case cases[] = {
        {"softcone",
         [](TDMFrm& d) {
             return wipWindow<reports::TInfoRealisasiPOFrm>(d, "InfoWIP1", "Info WIP &SoftCones",
                                                            "10");
         },
         false, false},
        {"celup",
         [](TDMFrm& d) {
             return wipWindow<reports::TInfoWIPCelupFrm>(d, "InfoWIP2", "Info WIP &Celup", "21");
         },
         true, false},
        {"pengeringan",
         [](TDMFrm& d) {
             return wipWindow<reports::TInfoWIPPengeringanFrm>(d, "InfoWIP3",
                                                               "Info WIP &Pengeringan", "22");
         },
         true, false},
        {"mutasi per konstruksi", [](TDMFrm& d) { return mutasiPage(d, false); }, true, false},
        {"mutasi per warna", [](TDMFrm& d) { return mutasiPage(d, true); }, true, false},
        {"kartu stok", [](TDMFrm& d) { return card(d, false); }, true, false},
        {"kartu stok warna", [](TDMFrm& d) { return card(d, true); }, true, false},
    };
    for (const Case& c : cases) {
        for (const bool right : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (right ? " with right" : " without right"));
            // The right is set before the window is built, so each window sees the value of its
            // own pass.
            dm.designRight = right;
            // o is destroyed at the end of each pass, which deletes the window before the next one
            // is built.
            const Opened o = c.open(dm);
            ASSERT_NE(o.design, nullptr);
            // Relative to its own page: a tab not shown hides its page as a whole.
            EXPECT_EQ(o.design->isVisibleTo(o.design->parentWidget()),
                      right ? c.withRight : c.withoutRight);
        }
    }
}

// An editor standing in for the dialog: hides one column and renames another.
reports::ListDesignEditor hideAndRename(const QString& hide, const QString& rename,
                                        const QString& title) {
    // Captures the three strings by value because the editor is stored and runs on a later click,
    // after this function has returned. Returning true accepts the edits, unlike the cancelling
    // editor below, which returns false.
    return [=](report::ListDesign& design, QWidget*) {
        for (int i = 0; i < design.count(); ++i) {
            const QString field = design.columns().at(i).field;
            if (field == hide) {
                EXPECT_TRUE(design.setVisible(i, false).isEmpty());
            }
            if (field == rename) {
                EXPECT_TRUE(design.setTitle(i, title).isEmpty());
            }
        }
        return true;
    };
}

// QStringList::contains matches whole entries, so the checks that use this list test exact cell
// texts: "KODE" can be absent while "KODE BARANG" is present.
QStringList allTexts(const report::RenderedReport& r) {
    QStringList all;
    for (int p = 0; p < r.pageCount(); ++p) all << r.pageTexts(p);
    return all;
}

// The monthly list of the dyeing window prints as designed, in this window and in the next one
// (the design is kept); a cancelled design changes nothing.
TEST(DesignButton, SavedDesignShapesTheMonthlyList) {
    testenv::Session session;
    testenv::ScriptedPrompter prompter;
    TDMFrm& dm = session.dm();
    dm.designRight = true;
    // Fixes the access reading, view 1 and November 2026 so that both windows print the same
    // monthly list. On failure it returns an empty list, so later checks fail instead of
    // dereferencing an empty result.
    auto monthly = [&](reports::TInfoWIPCelupFrm& w) {
        w.controller().setAccessReader([] {
            return documents::AccessReading{"0000", "2300", "2301"};
        });
        w.chooseView(1);
        w.setStartDate(QDate(2026, 11, 1));
        w.BtnRefreshClick();
        const auto printed = w.controller().monthlyReport();
        EXPECT_TRUE(printed) << prompter.messages.join('\n').toStdString();
        return printed ? allTexts(*printed) : QStringList{};
    };
    {
        reports::TInfoWIPCelupFrm w(dm);
        w.setPrompter(&prompter);
        w.open("InfoWIP2", "Info WIP &Celup", "21");
        const QStringList before = monthly(w);
        EXPECT_TRUE(before.contains("NAMA ITEM"));
        EXPECT_TRUE(before.contains("KODE"));
        // Changes the design but returns false; the list printed afterwards must still show "NAMA
        // ITEM", so a cancelled edit is not applied.
        w.setDesignEditor([](report::ListDesign& d, QWidget*) {
            d.setVisible(0, false);
            return false;  // cancelled
        });
        w.designButton()->click();
        EXPECT_TRUE(allTexts(*w.controller().monthlyReport()).contains("NAMA ITEM"));
        // Hides NAMA_ITEM and retitles KD_ITEM. The header "KODE" then disappears because it
        // became "KODE BARANG", while the report title must survive.
        w.setDesignEditor(hideAndRename("NAMA_ITEM", "KD_ITEM", "KODE BARANG"));
        w.designButton()->click();
        const QStringList after = allTexts(*w.controller().monthlyReport());
        EXPECT_FALSE(after.contains("NAMA ITEM"));
        EXPECT_FALSE(after.contains("KODE"));
        EXPECT_TRUE(after.contains("KODE BARANG"));
        EXPECT_TRUE(after.contains("LAPORAN STOK PENCELUPAN"));
    }
    // The first window is gone here, so this one can only see the saved design.
    reports::TInfoWIPCelupFrm next(dm);
    next.setPrompter(&prompter);
    next.open("InfoWIP2", "Info WIP &Celup", "21");
    const QStringList again = monthly(next);
    EXPECT_FALSE(again.contains("NAMA ITEM"));
    EXPECT_TRUE(again.contains("KODE BARANG"));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

// The stock card's print follows its saved design too.
TEST(DesignButton, SavedDesignShapesTheCardPrint) {
    testenv::Session session;
    testenv::ScriptedPrompter prompter;
    TDMFrm& dm = session.dm();
    dm.designRight = true;
    // A plain request for station "22" over March 2031 with zero opening amounts.
    const reports::StockCardRequest request{"KartuStok",       "XX.TIDAKADA",      "22",  {}, 0, 0,
                                            QDate(2031, 3, 1), QDate(2031, 3, 31), false, {}};
    {
        reports::TKartuStokBBFrm w(dm);
        w.setPrompter(&prompter);
        w.open(request);
        EXPECT_TRUE(allTexts(w.controller().printReport()).contains("TRANSAKSI"));
        // Hides the transaction-name column and retitles NO_NOTA, so the print must lose
        // "TRANSAKSI" and show "NO. BUKTI".
        w.setDesignEditor(hideAndRename("NAMA_TRANSAKSI", "NO_NOTA", "NO. BUKTI"));
        w.designButton()->click();
        const QStringList after = allTexts(w.controller().printReport());
        EXPECT_FALSE(after.contains("TRANSAKSI"));
        EXPECT_TRUE(after.contains("NO. BUKTI"));
    }
    reports::TKartuStokBBFrm next(dm);
    next.setPrompter(&prompter);
    next.open(request);
    EXPECT_FALSE(allTexts(next.controller().printReport()).contains("TRANSAKSI"));
    // The colour card keeps a design of its own.
    reports::StockCardRequest colourRequest = request;
    colourRequest.colourCard = true;
    colourRequest.colour = "-";
    // The colour variant still prints "TRANSAKSI" although the plain card's design hid it, so the
    // two designs are stored apart.
    reports::TKartuStokBBFrm colour(dm, true);
    colour.setPrompter(&prompter);
    colour.open(colourRequest);
    EXPECT_TRUE(allTexts(colour.controller().printReport()).contains("TRANSAKSI"));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

// A page of "Info Mutasi Stok" has no monthly list: "Design" shapes the list of its grid, shown
// at once and again from the saved design.
TEST(DesignButton, MutasiPageListFollowsTheDesign) {
    testenv::Session session;
    testenv::ScriptedPrompter prompter;
    TDMFrm& dm = session.dm();
    dm.designRight = true;
    QString hidden;
    {
        reports::TInfoMutasiGWFrm window(dm);
        window.setPrompter(&prompter);
        window.open("InfoMutasiStok1", "Info Mutasi &Stok", "30");
        reports::WipWindow* page = window.detailPage();
        page->setStartDate(QDate(2026, 11, 1));
        page->BtnRefreshClick();
        const QStringList before = allTexts(page->designedListReport());
        // Captures hidden by reference so the test learns which column title the editor hid; the
        // editor hides column 1 and retitles column 0.
        page->setDesignEditor([&](report::ListDesign& d, QWidget*) {
            EXPECT_GE(d.count(), 2);
            hidden = d.columns().at(1).title;
            EXPECT_TRUE(d.setVisible(1, false).isEmpty());
            EXPECT_TRUE(d.setTitle(0, "KOLOM DESAIN").isEmpty());
            return true;
        });
        // The preview the click opens is closed as soon as it shows.
        QTimer::singleShot(0, [] {
            // Without closing it, the click would stay in the modal preview and the test would not
            // continue.
            if (QWidget* w = QApplication::activeModalWidget()) {
                w->close();
            }
        });
        page->designButton()->click();
        // A non-empty title proves the editor actually ran during the click.
        ASSERT_FALSE(hidden.isEmpty());
        EXPECT_TRUE(before.contains(hidden));
        const QStringList after = allTexts(page->designedListReport());
        EXPECT_FALSE(after.contains(hidden));
        EXPECT_TRUE(after.contains("KOLOM DESAIN"));
    }
    reports::TInfoMutasiGWFrm next(dm);
    next.setPrompter(&prompter);
    next.open("InfoMutasiStok1", "Info Mutasi &Stok", "30");
    // No refresh here: the designed list of a freshly opened page must already follow the saved
    // design.
    const QStringList again = allTexts(next.detailPage()->designedListReport());
    EXPECT_FALSE(again.contains(hidden));
    EXPECT_TRUE(again.contains("KOLOM DESAIN"));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

}  // namespace
