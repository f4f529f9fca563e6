/*
 * Checks the pure rights helpers in core. It covers how a stored right value grants, how a menu
 * key's rights come from the first matching row of a rights dataset, how captions are indented by
 * level, how count and position banners are worded, which rights rows are painted, and which
 * columns an order clause accepts. Each table-driven case carries its input and expected result,
 * and each failure prints the input that caused it. The lookup and order tests need a live
 * connection from testenv, but they read an inline values query, so they depend on no table data.
 */
#include <gtest/gtest.h>

#include "core/rights.h"
#include "db/dataset.h"
#include "db/error.h"
#include "tests/support/testenv.h"

namespace {

// One stored right value and whether core::grants must accept it. The field is a QVariant so that
// both text and a plain number can be tried.
struct GrantCase {
    QVariant value;
    bool granted;
};

TEST(Grants, OnlyTheOneCharacterOneGrants) {
    const GrantCase cases[] = {
        {QStringLiteral("1"), true},   {QStringLiteral(" 1"), false},
        {QStringLiteral("1 "), false}, {QStringLiteral("0"), false},
        {QStringLiteral(""), false},   {QStringLiteral("11"), false},
        {QStringLiteral("l"), false},  {QVariant(), false},
        {QVariant(1), true},  // a number 1 reads as the text "1"
    };
    // All cases share one assertion line, so streaming the value's text into the message is what
    // shows which case failed.
    for (const GrantCase& c : cases)
        EXPECT_EQ(core::grants(c.value), c.granted) << c.value.toString().toStdString();
}

// The user's rights rows as the session module reads them, with awkward values.
const char* const kRightsRows =
    "select * from (values "
    "  ('HasilMesin1', '1', '1', '1', '0'),"
    "  ('HasilMesin1', '0', '0', '0', '0'),"  // a later row of the same key is never read
    "  ('Warna1', '1', ' 1', '1 ', '1'),"
    "  ('Divisi1', '0', '1', '0', '1'),"
    "  ('Koreksi1', null, null, null, null),"
    "  ('ipeMenu1', '1', '0', '1', '1')"
    ") as t(nama_component, hak_browse, hak_input, hak_export, hak_design)";

// The noted field order matches MenuRights' aggregate order, not the column order of kRightsRows,
// which puts export before design.
struct LookupCase {
    const char* key;
    core::MenuRights expected;  // browse, input, design, export
};

TEST(LookupRights, FirstRowOfTheKeyExactValues) {
    auto conn = testenv::connect();
    db::Dataset rows(conn.get());
    rows.setSql(QString::fromLatin1(kRightsRows));
    rows.open();
    // Six rows confirm that the whole values query was read before any lookup. A short result
    // could let the missing-key cases pass for the wrong reason.
    ASSERT_EQ(rows.rowCount(), 6);

    // Worked example: the Warna1 row has input ' 1' and export '1 ', which grants() refuses, so
    // only browse and design stay true. For HasilMesin1 only the first row counts, giving design
    // false from its '0'. Nulls on Koreksi1 give no right.
    const LookupCase cases[] = {
        {"HasilMesin1", {true, true, false, true}},
        {"Warna1", {true, false, true, false}},
        {"Divisi1", {false, true, true, false}},
        {"Koreksi1", {false, false, false, false}},
        {"ipeMenu1", {true, false, true, true}},
        {"hasilmesin1", {}},  // keys are matched exactly
        {"Tidakada1", {}},    // a missing row gives no right
        {"", {}},
    };
    for (const LookupCase& c : cases) {
        const core::MenuRights r = core::lookupRights(rows, QString::fromLatin1(c.key));
        EXPECT_EQ(r.browse, c.expected.browse) << c.key;
        EXPECT_EQ(r.input, c.expected.input) << c.key;
        EXPECT_EQ(r.design, c.expected.design) << c.key;
        EXPECT_EQ(r.exportData, c.expected.exportData) << c.key;
    }
}

// A dataset whose SQL is set but which was never opened, and one opened with a filter that returns
// no rows, must both give the default MenuRights instead of failing.
TEST(LookupRights, ClosedOrEmptyListGivesNothing) {
    auto conn = testenv::connect();
    db::Dataset rows(conn.get());
    rows.setSql(QString::fromLatin1(kRightsRows));
    EXPECT_EQ(core::lookupRights(rows, QStringLiteral("HasilMesin1")), core::MenuRights{});
    rows.setSql(QString::fromLatin1(kRightsRows) + QStringLiteral(" where false"));
    rows.open();
    EXPECT_EQ(core::lookupRights(rows, QStringLiteral("HasilMesin1")), core::MenuRights{});
}

// Three blanks per level, capped at twenty. Level 6 gives 18 blanks, level 7 would give 21 and is
// cut to 20, and a negative level gives none.
TEST(IndentedCaption, ThreeBlanksPerLevelAtMostTwenty) {
    const struct {
        int level;
        int blanks;
    } cases[] = {{0, 0}, {1, 3}, {2, 6}, {6, 18}, {7, 20}, {12, 20}, {-1, 0}};
    for (const auto& c : cases) {
        const QString shown = core::indentedCaption(QStringLiteral("Tipe Menu"), c.level);
        EXPECT_EQ(shown, QString(c.blanks, QLatin1Char(' ')) + QStringLiteral("Tipe Menu"))
            << c.level;
    }
}

// Zero leaves an empty gap between the colon and the word, not a digit. 1234 is grouped as "1.234"
// under the test locale.
TEST(Banners, CountsUseTheCountPattern) {
    // The default locale of the tests is Indonesian: "." groups thousands.
    const struct {
        int count;
        const char* text;
    } counts[] = {{0, "Data :  Records"},
                  {1, "Data : 1 Records"},
                  {999, "Data : 999 Records"},
                  {1234, "Data : 1.234 Records"},
                  {1234567, "Data : 1.234.567 Records"}};
    for (const auto& c : counts) EXPECT_EQ(core::countBanner(c.count), QString::fromLatin1(c.text));
    EXPECT_EQ(core::positionBanner(3, 1500), QStringLiteral("Record ke 3 dari 1.500 Records"));
    EXPECT_EQ(core::positionBanner(1, 1), QStringLiteral("Record ke 1 dari 1 Records"));
}

// Painting needs the browse value to be exactly '0': ' 0' and null leave the row alone. The four
// right columns turn red whatever their letter case, and any other column takes the shadow color
// passed in.
TEST(RightsRowColors, OnlyRowsWithoutBrowseRightArePainted) {
    const QColor shadow(Qt::darkGray);
    const struct {
        QVariant browse;
        const char* field;
        bool painted;
        QColor background;
    } cases[] = {
        {QStringLiteral("0"), "HAK_BROWSE", true, QColor(Qt::red)},
        {QStringLiteral("0"), "hak_input", true, QColor(Qt::red)},
        {QStringLiteral("0"), "HAK_EXPORT", true, QColor(Qt::red)},
        {QStringLiteral("0"), "HAK_DESIGN", true, QColor(Qt::red)},
        {QStringLiteral("0"), "CNAMA_MENU", true, shadow},
        {QStringLiteral("1"), "HAK_INPUT", false, {}},
        {QStringLiteral("1"), "CNAMA_MENU", false, {}},
        {QVariant(), "HAK_INPUT", false, {}},
        {QStringLiteral(" 0"), "HAK_INPUT", false, {}},
    };
    for (const auto& c : cases) {
        const auto colors = core::rightsRowColors(c.browse, QString::fromLatin1(c.field), shadow);
        ASSERT_EQ(colors.has_value(), c.painted) << c.field;
        if (colors) {
            EXPECT_EQ(colors->background, c.background) << c.field;
        }
    }
}

// orderClauseFor accepts only fields defined as data columns and writes the name in lower case. A
// calculated field, a name not in the dataset and text carrying SQL all throw CheckFailed, whose
// message names the column that was asked for.
TEST(OrderClause, DataColumnsOrderOthersAreRefused) {
    auto conn = testenv::connect();
    db::Dataset list(conn.get());
    list.setSql(QStringLiteral("select * from ivarto_db3.menu_tipe :porder"));
    list.addField(db::FieldDef::data(QStringLiteral("TIPE")));
    list.addField(db::FieldDef::data(QStringLiteral("KETERANGAN")));
    list.addField(db::FieldDef::calculated(
        QStringLiteral("PANJANG"), QStringLiteral("PANJANG"), db::ColumnType::Integer,
        [](const db::Dataset& ds, int row) -> QVariant {
            return ds.value(row, QStringLiteral("TIPE")).toString().size();
        }));
    // The :porder placeholder needs a value before the dataset opens. An empty fragment lets the
    // list open unordered.
    list.setSubstitution(QStringLiteral("porder"), db::SqlFragment());
    list.open();

    EXPECT_EQ(core::orderClauseFor(list, QStringLiteral("KETERANGAN")).text().simplified(),
              QStringLiteral("order by keterangan"));
    for (const char* refused : {"PANJANG", "NAMA_MENU", "tipe; drop table x"}) {
        try {
            core::orderClauseFor(list, QString::fromLatin1(refused));
            ADD_FAILURE() << "accepted " << refused;
        } catch (const db::CheckFailed& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Maaf, tidak bisa Urut menurut kolom ") +
                                       QString::fromLatin1(refused) + QStringLiteral(" !"));
        }
    }
}

}  // namespace
