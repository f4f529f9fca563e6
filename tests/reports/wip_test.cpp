/*
 * Checks the WIP and warehouse-mutation report logic: the parsing of the free-text "Urut menurut
 * :" box, and the rule that hides empty rows both on the client (wipRowHidden) and as SQL
 * (wipKeepCondition). It also covers the refusal to order by computed columns, the history pane
 * that follows the current colour row, and the signatures and captions on the prints. Tests that
 * need data open a testenv::Session and a WipController or window with a ScriptedPrompter that
 * collects messages. refresh, refreshOrderedBy or BtnRefreshClick must run before the result
 * dataset or the reports are read.
 */
#include "core/settings.h"
#include "db/error.h"
#include "reports/mutasigw.h"
#include "reports/orderlist.h"
#include "reports/wipwindows.h"
#include "tests/support/docsupport.h"
#include "ui/datagrid.h"

#include <QApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

using reports::WipController;
using reports::WipView;

// "Urut menurut :": what passes and the word each refusal names.
TEST(OrderList, AcceptsOnlyTheResultsOwnColumns) {
    // Only these result columns may appear in an accepted order text; "akhir" is refused below
    // because it is not among them.
    const QStringList columns{"KD_ITEM", "NAMA_ITEM", "WARNA", "NO_BATCH", "AWAL1"};
    struct Case {
        const char* text;
        const char* clause;   // accepted: the order clause
        const char* refusal;  // refused: the message
    };
    // Accepted text is lower-cased, its spacing is normalised and ASC is dropped, while desc is
    // kept; empty text gives an empty clause. A refusal names either the unknown column, after
    // "kolom", or the unexpected word or comma. Words are split on spaces and commas only, so
    // "nama_item;" arrives as one unknown column.
    const Case cases[] = {
        {"nama_item, warna, no_batch", " order by nama_item, warna, no_batch", nullptr},
        {"  NAMA_ITEM desc ,warna ASC", " order by nama_item desc, warna", nullptr},
        {"", "", nullptr},
        {"nama_itm", nullptr, "Maaf, tidak bisa Urut menurut kolom nama_itm !"},
        {"nama_item desk", nullptr, "Maaf, tidak bisa Urut menurut desk !"},
        {"nama_item desc nulls first", nullptr, "Maaf, tidak bisa Urut menurut nulls !"},
        {"nama_item,,warna", nullptr, "Maaf, tidak bisa Urut menurut \",\" !"},
        {"nama_item,", nullptr, "Maaf, tidak bisa Urut menurut \",\" !"},
        {"nama_item; drop table ivarto_db3.bukti", nullptr,
         "Maaf, tidak bisa Urut menurut kolom nama_item; !"},
        {"1", nullptr, "Maaf, tidak bisa Urut menurut kolom 1 !"},
        {"(select 1)", nullptr, "Maaf, tidak bisa Urut menurut kolom (select !"},
        {"awal1-0", nullptr, "Maaf, tidak bisa Urut menurut kolom awal1-0 !"},
        {"warna collate \"C\"", nullptr, "Maaf, tidak bisa Urut menurut collate !"},
        {"akhir", nullptr, "Maaf, tidak bisa Urut menurut kolom akhir !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // orderListClause returns a fragment when it accepts and throws db::CheckFailed when it
        // refuses. Each case must land on the branch for which it has a non-null expectation.
        try {
            const db::SqlFragment f = reports::orderListClause(QString::fromUtf8(c.text), columns);
            ASSERT_NE(c.clause, nullptr) << "accepted: " << f.text().toStdString();
            EXPECT_EQ(f.text(), QString::fromUtf8(c.clause));
        } catch (const db::CheckFailed& e) {
            ASSERT_NE(c.refusal, nullptr) << e.message().toStdString();
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
        }
    }
}

// at() throws on a bad view index instead of reading past the list.
const WipView& viewOf(const reports::WipDefinition& d, int i) {
    return d.views.at(std::size_t(i));
}

// The hiding rules, on the client and as the server's condition, agree case by case.
TEST(WipHiding, RulesAsTables) {
    const auto dyeing = reports::dyeingWipDefinition();
    const auto softcone = reports::softconeWipDefinition();
    const auto drying = reports::dryingWipDefinition();
    struct Case {
        const WipView* view;
        std::map<QString, double> values;  // missing: null
        bool hidden;
    };
    const Case cases[] = {
        // Dyeing: kg figures cut toward zero; counts are not tested.
        {&viewOf(dyeing, 1), {}, true},
        {&viewOf(dyeing, 1), {{"AWAL1", 0.99}, {"AWAL2", 12}}, true},
        {&viewOf(dyeing, 1), {{"AWAL1", -0.99}, {"MASUK1", 0.5}}, true},
        {&viewOf(dyeing, 1), {{"AWAL1", 1.0}}, false},
        {&viewOf(dyeing, 1), {{"KELUAR1", -1.0}}, false},
        // 0.6 in and 0.6 out: every tested figure below 1 kg.
        {&viewOf(dyeing, 1), {{"MASUK1", 0.6}, {"KELUAR1", 0.6}}, true},
        // The closing is tested: 0.6 + 0.6 in = 1.2 kg stays.
        {&viewOf(dyeing, 1), {{"MASUK1", 0.6}, {"KOREKSI1", 0.6}}, false},
        // REPRO1 is not tested on its own but enters the closing.
        {&viewOf(dyeing, 1), {{"REPRO1", 0.5}}, true},
        {&viewOf(dyeing, 1), {{"REPRO1", 2}}, false},
        // Softcone: every stored figure exactly 0.
        {&viewOf(softcone, 0), {}, true},
        {&viewOf(softcone, 0), {{"IN_BON_BALL", 0.0001}}, false},
        {&viewOf(softcone, 1), {{"OUT_ST_PCS", -3}}, false},
        {&viewOf(softcone, 1), {{"AWAL", 0}, {"AWAL2", 0}}, true},
        // Drying: stored figures only.
        {&viewOf(drying, 0), {{"AWAL_KG", 0.2}}, false},
        {&viewOf(drying, 1), {{"OUT_REPRO_PCS", 1}}, false},
        {&viewOf(drying, 1), {}, true},
    };
    auto conn = testenv::connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view->read.toStdString() + " " + std::to_string(c.hidden));
        // On the client a field name is upper-cased before lookup, and a missing field counts as
        // 0.
        auto value = [&](const QString& f) {
            const auto it = c.values.find(f.toUpper());
            return it == c.values.end() ? 0.0 : it->second;
        };
        EXPECT_EQ(reports::wipRowHidden(*c.view, value), c.hidden);
        // The same row on the server: every figure of the view, null where not given.
        QStringList select;
        // Sum fields are left out of the one-row select, so the keep condition has to derive them
        // from the stored figures, as the closing cases show.
        for (const reports::WipFigure& f : c.view->figures) {
            bool isSum = false;
            for (const reports::WipSum& s : c.view->sums) isSum = isSum || s.field == f.field;
            if (isSum)
                continue;
            const auto it = c.values.find(f.field);
            // Printing with 17 significant digits lets the double round-trip, so a value such as
            // 0.99 reaches the server as the same number.
            select << (it == c.values.end()
                           ? QStringLiteral("null::numeric")
                           : QString::number(it->second, 'g', 17) + QStringLiteral("::numeric")) +
                          QStringLiteral(" as ") + f.field.toLower();
        }
        const db::Result r = conn->exec(
            QStringLiteral("select ") + reports::wipKeepCondition(*c.view) +
            QStringLiteral(" from (select ") + select.join(", ") + QStringLiteral(") w"));
        // The keep condition is true for a row that stays, so it is compared with the negation of
        // hidden.
        EXPECT_EQ(r.value(0, 0).toBool(), !c.hidden);
    }
}

// Title click on a computed column: refused before the server is asked, ordering unchanged.
TEST(WipOrdering, ComputedColumnsAreRefused) {
    testenv::Session session;
    testenv::ScriptedPrompter prompter;
    // The controller is used without a window; refusals reach the prompter directly.
    WipController c(reports::dyeingWipDefinition(), session.dm(), &prompter);
    for (const char* field : {"AKHIR1", "AKHIR2"}) {
        prompter.messages.clear();
        EXPECT_FALSE(c.orderBy(QString::fromLatin1(field)));
        EXPECT_EQ(prompter.messages,
                  QStringList{QStringLiteral("Maaf, tidak bisa Urut menurut kolom ") + field +
                              QStringLiteral(" !")});
        // A refused click leaves the order clause empty, so the next refresh is not ordered.
        EXPECT_TRUE(c.orderClause().isEmpty());
    }
}

double num(const db::Dataset& ds, int row, const QString& f) {
    const QVariant v = ds.value(row, f);
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

// "Urut menurut :": a refused text asks nothing of the server and leaves the shown rows; an
// accepted one orders the rows.
TEST(WipOrdering, OrderBoxOfTheWarehouseWindow) {
    testenv::Session session;
    testenv::ScriptedPrompter prompter;
    WipController c(reports::mutasiGwDetailDefinition(), session.dm(), &prompter);
    c.setStartDate(QDate(2026, 11, 1));
    // refreshOrderedBy returns true only when the text is accepted and the refresh has run.
    ASSERT_TRUE(c.refreshOrderedBy("nama_item desc, warna, no_batch"));
    db::Dataset& ds = c.result();
    ASSERT_GT(ds.rowCount(), 1);
    // Only the first key, names in descending order compared lower-cased and locale-aware, is
    // checked, because ties are then ordered by colour and batch.
    for (int r = 1; r < ds.rowCount(); ++r) {
        EXPECT_GE(ds.value(r - 1, "NAMA_ITEM")
                      .toString()
                      .toLower()
                      .localeAwareCompare(ds.value(r, "NAMA_ITEM").toString().toLower()),
                  0);
    }
    const int rows = ds.rowCount();
    // The cases are a statement separator, an unknown column, a trailing comma and a misspelt
    // direction. Each must give exactly one message and leave the rows already shown.
    for (const char* hostile :
         {"nama_item; delete from ivarto_db3.bukti", "akhir", "nama_item desc,", "nama_item des"}) {
        prompter.messages.clear();
        EXPECT_FALSE(c.refreshOrderedBy(QString::fromUtf8(hostile))) << hostile;
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_TRUE(prompter.messages[0].startsWith("Maaf, tidak bisa Urut menurut "));
        EXPECT_EQ(ds.rowCount(), rows);
    }
    // The doubling figures: what is out for doubling is not physically in the warehouse.
    for (int r = 0; r < ds.rowCount(); ++r) {
        // For example, KELUAR7 8 and MASUK5 3 give SISADOUBLING 5, and with AKHIR 20, FISIK is 15;
        // null figures count as 0.
        EXPECT_NEAR(num(ds, r, "SISADOUBLING"), num(ds, r, "KELUAR7") - num(ds, r, "MASUK5"), 1e-9);
        EXPECT_NEAR(num(ds, r, "FISIK"), num(ds, r, "AKHIR") - num(ds, r, "SISADOUBLING"), 1e-9);
    }
}

// The second page of "Info Mutasi Stok": the history follows the current row and never shows
// the opening rows.
TEST(MutasiGw, HistoryFollowsTheCurrentColourRow) {
    testenv::Session session;
    testenv::ScriptedPrompter prompter;
    reports::TInfoMutasiGWFrm window(session.dm());
    window.setPrompter(&prompter);
    window.open("InfoMutasiStok1", "Info Mutasi &Stok", "30");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("INFO MUTASI STOK"));
    // The colour rows and their history are on the second page.
    window.pages()->setCurrentIndex(1);
    reports::WipWindow* page = window.colourPage();
    page->setStartDate(QDate(2026, 11, 1));
    page->BtnRefreshClick();
    ASSERT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    db::Dataset& rows = page->controller().result();
    ASSERT_GT(rows.rowCount(), 1);
    int withHistory = 0;
    // At most 20 rows are walked, to bound the run time.
    for (int r = 0; r < std::min(rows.rowCount(), 20); ++r) {
        // Setting the current row must refresh the history and its caption before the next line
        // reads them.
        rows.setCurrentRow(r);
        EXPECT_EQ(window.historyCaption(), rows.value(r, "NO_BENANG").toString() + " - " +
                                               rows.value(r, "WARNA").toString());
        db::Dataset& h = window.history();
        double in = 0, out = 0;
        for (int i = 0; i < h.rowCount(); ++i) {
            EXPECT_FALSE(h.value(i, "KETERANGAN").toString().contains("SALDO AWAL"));
            in += num(h, i, "QTY_IN");
            out += num(h, i, "QTY_OUT");
        }
        withHistory += h.rowCount() > 0;
        // Summed over the history, the receipts and issues must equal the current row's QTY_IN and
        // QTY_OUT within 1e-6.
        EXPECT_NEAR(in, num(rows, r, "QTY_IN"), 1e-6);
        EXPECT_NEAR(out, num(rows, r, "QTY_OUT"), 1e-6);
    }
    // At least one row must have history, so the comparisons above are not all against empty
    // lists.
    EXPECT_GT(withHistory, 0);
}

// The prints of the WIP windows are signed as their station's reports: the town and the last
// day, the signatures of the site or of the signature dataset, the document code on every page
// of the dyeing lists, and the pairs of figures under their captions.
TEST(WipPrints, SignedAndCaptionedAsTheStationsReports) {
    testenv::Session session;
    testenv::ScriptedPrompter prompter;
    TDMFrm& dm = session.dm();
    // The site file gets the town, the production manager and a printer name keyed by the login
    // user before any controller is built, so the prints can pick them up.
    core::IniFile site(dm.settingsLocation().installFile);
    site.writeString(core::kCompanySection, "KOTA", "Pekalongan");
    site.writeString("Laporan", "ManagerProduksi", "Ir. Wahyu Hidayat");
    site.writeString("NamaPencetak", dm.OS->userName(), "Budi Santoso");
    struct Case {
        reports::WipDefinition def;
        int view;
        bool daily;
        QStringList texts;
    };
    // The dyeing daily print expects an empty signature placeholder, while the monthly one expects
    // a name from the signature dataset and the login user's own name.
    const Case cases[] = {
        {reports::softconeWipDefinition(),
         0,
         false,
         {"LAPORAN PRODUKSI SOFTCONE", "Pekalongan, 30 November 2026", "Mengetahui,",
          "Ir. Wahyu Hidayat", "Manager Produksi", "Dibuat Oleh,", "Budi Santoso",
          "Admin MIS Dyeing", "BON GREY", "Ball"}},
        {reports::dryingWipDefinition(),
         1,
         false,
         {"LAPORAN PRODUKSI CONEDYEING", "Pekalongan, 30 November 2026", "Manager Produksi",
          "Budi Santoso", "KE GD.WARNA"}},
        {reports::dyeingWipDefinition(),
         1,
         true,
         {"LAPORAN WIP PENCELUPAN", "No. Doc : FM-DYE-L02/00", "Mengetahui,",
          "[ ......................... ]", "Sub Dept Head Dyeing", "Dibuat Oleh,", "Adm Dyeing",
          "PRODUKSI", "Spring"}},
        {reports::dyeingWipDefinition(),
         1,
         false,
         {"LAPORAN STOK PENCELUPAN", "No. Doc : FM-DYE-L02/00", "Pekalongan, 30 November 2026",
          "Mengetahui,", "Hendra Gunawan", "Sub Dept Head Dyeing", "Dibuat Oleh,",
          dm.OS->userName(), "Adm Dyeing", "KE PENGERINGAN", "HASIL PRODUKSI"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.front().toStdString());
        WipController w(c.def, dm, &prompter);
        // A fixed access reading keeps the refresh independent of the real access times.
        w.setAccessReader([] { return documents::AccessReading{"0000", "2300", "2301"}; });
        w.setView(c.view);
        w.setStartDate(QDate(2026, 11, 1));
        ASSERT_TRUE(w.refresh()) << prompter.messages.join('\n').toStdString();
        // The chosen report is optional and is checked before its pages are read.
        const auto printed = c.daily ? w.dailyReport() : w.monthlyReport();
        ASSERT_TRUE(printed) << prompter.messages.join('\n').toStdString();
        QStringList all;
        // Texts from all pages are gathered, since a signature or caption may land on any page.
        for (int p = 0; p < printed->pageCount(); ++p) all << printed->pageTexts(p);
        for (const QString& t : c.texts) EXPECT_TRUE(all.contains(t)) << t.toStdString();
        // The document code heads every page of the dyeing lists.
        if (c.def.station == "21") {
            for (int p = 0; p < printed->pageCount(); ++p)
                EXPECT_TRUE(printed->pageTexts(p).contains("No. Doc : FM-DYE-L02/00")) << p;
        }
    }
}

}  // namespace
