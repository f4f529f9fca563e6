/*
 * Tests the all-items information window against the database. The first test checks that its
 * datasets open once the window or a tab is shown, and that orderBy sorts a grid by one of its own
 * columns. The other tests check how rows of the grouping tab are validated, saved and refused
 * deletion. Grouping rows use a generated code that GroupingRow deletes afterwards, and refusals
 * are counted through a ScriptedPrompter's messages.
 */
#include <gtest/gtest.h>

#include <QTabWidget>

#include "db/dataset.h"
#include "db/error.h"
#include "reports/infosemuaitem.h"
#include "tests/support/docsupport.h"
#include "tests/support/testenv.h"

namespace {

// A grouping row of a code no item has, removed at the end.
struct GroupingRow {
    // Appends the last eight characters of a unique name to "ZZ.", so each test gets its own code.
    QString code = QStringLiteral("ZZ.") + testenv::uniqueName("").right(8);
    // Deletes through the admin connection, so cleanup runs even when an assertion ends the test
    // early. It is declared before the session, so it runs after the window and session are
    // destroyed.
    ~GroupingRow() {
        testenv::admin().run(
            QStringLiteral("delete from ivarto_db3.konversi_kel_benang where kd_item30 = :c"),
            {{QStringLiteral("c"), db::Param(QVariant(code))}});
    }
};

TEST(InfoSemuaItem, TabsOpenAndEachGridOrdersItsOwnRows) {
    testenv::Session session;
    reports::TInfoSemuaItemFrm window;
    testenv::ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    window.show();
    reports::InfoSemuaItem& d = *window.data();
    ASSERT_TRUE(d.QItemProduksi->isActive());
    ASSERT_TRUE(d.QKonversi->isActive());
    ASSERT_GT(d.QItemProduksi->rowCount(), 1);

    // After sorting, each pair of neighbouring rows must be in non-decreasing string order.
    d.orderBy(d.QItemProduksi, QStringLiteral("NAMA_ITEM_30"));
    for (int r = 1; r < d.QItemProduksi->rowCount(); ++r)
        EXPECT_LE(d.QItemProduksi->value(r - 1, QStringLiteral("NAMA_ITEM_30")).toString(),
                  d.QItemProduksi->value(r, QStringLiteral("NAMA_ITEM_30")).toString());
    d.orderBy(d.QKonversi, QStringLiteral("NAMA_ITEM1"));
    for (int r = 1; r < d.QKonversi->rowCount(); ++r)
        EXPECT_LE(d.QKonversi->value(r - 1, QStringLiteral("NAMA_ITEM1")).toString(),
                  d.QKonversi->value(r, QStringLiteral("NAMA_ITEM1")).toString());
    // A name that is no column of the list orders nothing and reaches no SQL.
    EXPECT_NO_THROW(d.orderBy(d.QKonversi, QStringLiteral("x; drop table y")));
    // The rejected name must also leave the dataset open.
    EXPECT_TRUE(d.QKonversi->isActive());

    // Tab 2 holds the grouping rows; its datasets, and tab 3's after the next switch, must be
    // active once shown.
    window.tabs()->setCurrentIndex(2);
    EXPECT_TRUE(d.QKelompok->isActive());
    EXPECT_TRUE(d.QHasil->isActive());
    window.tabs()->setCurrentIndex(3);
    EXPECT_TRUE(d.QRekap->isActive());
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

TEST(InfoSemuaItem, GroupingRowsAreCheckedSavedAndNeverDeleted) {
    GroupingRow row;
    testenv::Session session(QStringLiteral("admin"));
    reports::TInfoSemuaItemFrm window;
    testenv::ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    window.show();
    window.tabs()->setCurrentIndex(2);
    db::Dataset& g = *window.data()->QKelompok;
    const int before = g.rowCount();

    // Without the yarn item the row is refused and stays in edit.
    window.BtnTambahClick();
    g.setValue(QStringLiteral("KD_ITEM_BENANG"), QStringLiteral("30.00001"));
    window.BtnSimpanClick();
    // Exactly one refusal message, and the dataset stays in Insert so the row can be completed.
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(g.state(), db::DatasetState::Insert);

    g.setValue(QStringLiteral("KD_ITEM30"), row.code);
    window.BtnSimpanClick();
    // The second save must add no message, so the count stays at 1.
    EXPECT_EQ(prompter.messages.size(), 1) << prompter.messages.join('\n').toStdString();
    EXPECT_EQ(g.rowCount(), before + 1);
    const int r = g.locate({QStringLiteral("KD_ITEM30")}, {row.code});
    ASSERT_GE(r, 0);
    EXPECT_EQ(g.value(r, QStringLiteral("NM_ITEM30")).toString(), QString())
        << "a code the item list does not know has no name";
    // The yarn name, unlike the item name, is filled in for the known yarn code.
    EXPECT_FALSE(g.value(r, QStringLiteral("NM_ITEM_BENANG")).toString().isEmpty());
    // Reads the stored row back through admin to confirm the save reached the database.
    EXPECT_EQ(
        testenv::admin()
            .scalar(QStringLiteral("select kd_item_benang from ivarto_db3.konversi_kel_benang "
                                   "where kd_item30 = :c"),
                    {{QStringLiteral("c"), db::Param(QVariant(row.code))}})
            .toString(),
        QStringLiteral("30.00001"));

    g.setCurrentRow(r);
    // Deleting throws CheckFailed, and the row must still be found afterwards.
    EXPECT_THROW(g.remove(), db::CheckFailed);
    EXPECT_GE(g.locate({QStringLiteral("KD_ITEM30")}, {row.code}), 0);
}

TEST(InfoSemuaItem, AClerkReadsButTheServerKeepsTheGrouping) {
    GroupingRow row;
    testenv::Session session;
    reports::TInfoSemuaItemFrm window;
    testenv::ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    window.show();
    window.tabs()->setCurrentIndex(2);
    db::Dataset& g = *window.data()->QKelompok;
    window.BtnTambahClick();
    g.setValue(QStringLiteral("KD_ITEM30"), row.code);
    window.BtnSimpanClick();
    // A default session's save gives one message, which must name the konversi_kel_benang table.
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.first().contains(QStringLiteral("konversi_kel_benang")))
        << prompter.messages.first().toStdString();
}

}  // namespace
