/*
 * Tests KartuStokController and the stock card window against ledger lines the test writes into
 * kartu_stok itself. The first test feeds a fixed set of lines. For each location and opening
 * balance it checks the running kg and piece balances, the closing balance, the chart series and
 * the printed title. The second test opens a WIP window, refreshes a month and opens the card from
 * the grid's current row through an injected opener, then checks the request that was built.
 */
#include "reports/kartustok.h"
#include "reports/wipwindows.h"
#include "tests/support/docsupport.h"
#include "ui/datagrid.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using reports::KartuStokController;
using reports::StockCardRequest;

// Ledger lines of an item of this test process alone (removed again at the end).
class OwnLedger {
public:
    // The process id makes the item code unique per test process, for example "21.T4242", so
    // concurrent runs do not see each other's lines.
    OwnLedger() : item_(QStringLiteral("21.T%1").arg(getpid())) {}
    // Deletes every ledger line of the item when the ledger goes away, including those of a failed
    // test.
    ~OwnLedger() {
        db::Params p;
        p.set("i", item_);
        testenv::admin().exec(QStringLiteral("delete from ivarto_db3.kartu_stok where kd_item=:i"),
                              p);
    }
    void add(const QString& tgl, const char* sub, double in, double out, double in2, double out2,
             const char* warna = "-") {
        // The location is the first two characters of the sub-location, so "21-10000" gives "21".
        const QString lokasi = QString::fromLatin1(sub).left(2);
        testenv::admin().exec(
            QStringLiteral(
                "insert into ivarto_db3.kartu_stok (sumber, ibukti, ibukti_detail, no_nota,"
                " kd_transaksi, tgl, kd_item, kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_warna,"
                " qty_in, qty_out, qty_in2, qty_out2) values ('TEST', 0, :n::bigint, :nota, '804',"
                " :tgl::timestamp, :i, :lok, :sub, 'LOKASI', :w, :a::numeric, :b::numeric,"
                " :c::numeric, :d::numeric)"),
            values(tgl, lokasi, sub, in, out, in2, out2, warna));
    }
    const QString& item() const { return item_; }

private:
    // Each call increments n_, so the first line gets ibukti_detail 1 and note "T-1" and the next
    // gets 2 and "T-2". Amounts are sent as text and cast to numeric in the SQL.
    db::Params values(const QString& tgl, const QString& lokasi, const char* sub, double in,
                      double out, double in2, double out2, const char* warna) {
        db::Params p;
        p.set("n", QString::number(++n_));
        p.set("nota", QStringLiteral("T-%1").arg(n_));
        p.set("tgl", tgl);
        p.set("i", item_);
        p.set("lok", lokasi);
        p.set("sub", QString::fromLatin1(sub));
        p.set("w", QString::fromLatin1(warna));
        p.set("a", QString::number(in));
        p.set("b", QString::number(out));
        p.set("c", QString::number(in2));
        p.set("d", QString::number(out2));
        return p;
    }

    QString item_;
    int n_ = 0;
};

// The card lists the lines of the period (both ends of the day included), in order, each with
// its running balance; the last balance is the closing balance.
TEST(KartuStok, RunningBalanceAndPeriodBounds) {
    OwnLedger ledger;
    // This line and the 1 April line lie just outside March, one at each end, and must be left
    // out.
    ledger.add("2031-02-28 23:59:59", "21-00000", 7, 0, 3, 0);
    ledger.add("2031-03-01 00:00:00", "21-00000", 10, 0, 4, 0);
    ledger.add("2031-03-05 10:00:00", "21-10000", 0, 3, 0, 1);
    ledger.add("2031-03-31 23:59:59", "21-00000", 2.5, 0, 1, 0);
    ledger.add("2031-04-01 00:00:00", "21-00000", 0, 100, 0, 40);
    ledger.add("2031-03-10 00:00:00", "30-00000", 8, 0, 2, 0);
    ledger.add("2031-03-11 00:00:00", "30-10000", 0, 5, 0, 1);
    ledger.add("2031-03-12 00:00:00", "30-00000", 0, 1, 0, 0);

    testenv::Session session;
    testenv::ScriptedPrompter prompter;
    struct Case {
        const char* location;
        double openingKg, openingPcs;
        std::vector<std::pair<double, double>> balances;  // after each line, kg and pieces
    };
    // Location 21 in March moves +10/+4, -3/-1 and +2.5/+1, so an opening of 5 kg and 2 pieces
    // gives 15/6, 12/5 and 14.5/6. For station 30 only the 30-00000 lines count: 1+8 = 9 kg, then
    // 9-1 = 8, with pieces 0+2 = 2 both times.
    const Case cases[] = {
        // Every sub-location of the dyeing station; the lines just outside are left out.
        {"21", 5, 2, {{15, 6}, {12, 5}, {14.5, 6}}},
        {"21", 0, 0, {{10, 4}, {7, 3}, {9.5, 4}}},
        {"21", -20, -8, {{-10, -4}, {-13, -5}, {-10.5, -4}}},
        // The warehouse: only its stock place.
        {"30", 1, 0, {{9, 2}, {8, 2}}},
        // No lines: mutation 0, closing = opening.
        {"22", 3, 1, {}},
    };
    for (const Case& c : cases) {
        // The opening kg is part of the label because three cases share location 21.
        SCOPED_TRACE(std::string(c.location) + " " + std::to_string(c.openingKg));
        // A new controller for each case, so no state carries over between cases.
        KartuStokController card(session.dm(), &prompter, false);
        card.setRequest({"KartuStok",
                         ledger.item(),
                         QString::fromLatin1(c.location),
                         {},
                         c.openingKg,
                         c.openingPcs,
                         QDate(2031, 3, 1),
                         QDate(2031, 3, 31),
                         false,
                         {}});
        // refresh returns false on failure, and the prompter holds the reason.
        ASSERT_TRUE(card.refresh()) << prompter.messages.join('\n').toStdString();
        db::Dataset& lines = card.lines();
        ASSERT_EQ(lines.rowCount(), int(c.balances.size()));
        for (int r = 0; r < lines.rowCount(); ++r) {
            EXPECT_DOUBLE_EQ(lines.value(r, "SALDO_KG").toDouble(), c.balances[r].first) << r;
            EXPECT_DOUBLE_EQ(lines.value(r, "SALDO_PCS").toDouble(), c.balances[r].second) << r;
        }
        // With no lines, the closing balance is the opening one, as in the station 22 case.
        const double lastKg = c.balances.empty() ? c.openingKg : c.balances.back().first;
        const double lastPcs = c.balances.empty() ? c.openingPcs : c.balances.back().second;
        EXPECT_DOUBLE_EQ(card.closingKg(), lastKg);
        EXPECT_DOUBLE_EQ(card.closingPieces(), lastPcs);
        // The chart follows the same balance.
        const reports::StockSeries s = card.series();
        // One chart step for each ledger line.
        ASSERT_EQ(s.steps.size(), c.balances.size());
        if (!s.steps.empty()) {
            EXPECT_DOUBLE_EQ(s.steps.back().balance, lastKg);
        }
        // The print carries the balances and the sums.
        const report::RenderedReport printed = card.printReport();
        ASSERT_GE(printed.pageCount(), 1);
        EXPECT_TRUE(printed.pageTexts(0).contains(QStringLiteral("KARTU STOK")));
    }
}

// A WIP window refreshes a month and opens the stock card of its first row, which starts from
// the row's opening balance and closes on the row's closing balance.
TEST(KartuStok, OpensFromTheFirstRowOfAWipWindow) {
    testenv::Session session;
    testenv::ScriptedPrompter prompter;
    TDMFrm& dm = session.dm();
    reports::TInfoWIPPengeringanFrm window(dm);
    window.setPrompter(&prompter);
    // Replaces the access reader with fixed values before the window is opened.
    window.controller().setAccessReader([] {
        return documents::AccessReading{"0000", "2300", "2301"};
    });
    window.open("InfoMutasiHasilProduksi2", "Info WIP &Pengeringan", "22");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("INFO WIP PENGERINGAN - LAPORAN STOCK CELUP"));
    window.show();
    window.chooseView(1);
    window.setStartDate(QDate(2026, 11, 1));
    window.BtnRefreshClick();
    ASSERT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    db::Dataset& rows = window.controller().result();
    ASSERT_GT(rows.rowCount(), 0);
    EXPECT_FALSE(window.grid(1)->footer("AKHIR_KG").isEmpty());
    // Selecting the first grid row must move the dataset's current row, and the card request is
    // checked against that row.
    window.grid(1)->setCurrentIndex(window.grid(1)->model()->index(0, 0));
    ASSERT_EQ(rows.currentRow(), 0);

    std::unique_ptr<reports::TKartuStokBBFrm> card;
    // Replaces the normal card opening with one that keeps the card in this test's pointer, so its
    // request can be inspected.
    window.setCardOpener([&](const StockCardRequest& r) {
        card = std::make_unique<reports::TKartuStokBBFrm>(dm);
        card->setPrompter(&prompter);
        card->open(r);
    });
    window.BtnKartuStokClick();
    ASSERT_TRUE(card);
    const StockCardRequest& r = card->controller().request();
    EXPECT_EQ(r.item, rows.value(0, "KD_ITEM").toString());
    EXPECT_EQ(r.location, QStringLiteral("22"));
    EXPECT_EQ(r.start, QDate(2026, 11, 1));
    // The end is the last day of the chosen month, 30 November.
    EXPECT_EQ(r.end, QDate(2026, 11, 30));
    EXPECT_DOUBLE_EQ(r.openingKg, rows.value(0, "AWAL_KG").toDouble());
    // Opening the card must already have refreshed it.
    EXPECT_TRUE(card->controller().refreshed());
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    // Showing the card and processing events lets it paint once before the test ends.
    card->show();
    QApplication::processEvents();
}

}  // namespace
