/*
 * Exercises the search mode of db::Dataset against the three-row bukti fixture in the scratch
 * schema. SetUp rebuilds the fixture and points the dataset at a statement with a bound :max and a
 * fixed :porder fragment. Each test then calls enterSearch (after open or not), sets criterion
 * text per column and calls executeSearch. It checks the IBUKTI values read, the dataset state and
 * any CheckFailed message. Two parameterised suites run that sequence over accepted and refused
 * criteria, and the fixture tests cover refresh, close, cancel and searching before the first
 * open.
 */
#include "db/dataset.h"
#include "db/error.h"

#include "testdb.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>

#include <map>
#include <string>
#include <vector>

namespace {

// Test names that ctest can take as they are.
std::string slug(const std::string& text) {
    std::string s;
    // Each byte that is not an ASCII letter or digit becomes an underscore, so the case printed as
    // UBAH_>1.5 comes out as UBAH__1_5; the cast keeps isalnum defined for bytes above 127.
    for (char ch : text) s += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return s;
}

class DbSearchTest : public ::testing::Test {
protected:
    // Runs before every test, so each test starts from ibukti rows 1, 2 and 3; :max of 100 lets
    // all three through, and the fragment orders by ibukti descending, which is why every expected
    // list runs from high to low.
    void SetUp() override {
        testdb::createDocumentTables();
        s = testdb::schema();
        ds.setConnection(&testdb::connection());
        ds.setSql("select a.* from " + s + ".bukti a where a.ibukti < :max :porder");
        ds.setParam("max", 100, db::ParamType::Integer);
        ds.setSubstitution("porder", db::SqlFragment::fixed(" order by a.ibukti desc"));
        ds.setLocale(QLocale::c());
    }

    std::vector<qlonglong> ids() const {
        std::vector<qlonglong> v;
        v.reserve(std::size_t(ds.rowCount()));
        for (int r = 0; r < ds.rowCount(); ++r) v.push_back(ds.value(r, "IBUKTI").toLongLong());
        return v;
    }

    QString s;
    db::Dataset ds;
};

// Every entry in criteria is set before one executeSearch, so they join with AND: in andOfTwo, N%
// alone keeps rows 2 and 1, KD_DIV 220 alone keeps 3 and 1, and together only 1.
struct CriteriaCase {
    const char* name;
    std::map<QString, QString> criteria;
    std::vector<qlonglong> ids;  // in the statement's own order (descending)
    // Only indonesianDecimal overrides the C locale, so its 10,5 reads as ten and a half and
    // matches qty1 of row 1.
    QLocale locale = QLocale::c();
};

void PrintTo(const CriteriaCase& c, std::ostream* os) {
    *os << c.name;
}

class DbCriteriaTest : public DbSearchTest, public ::testing::WithParamInterface<CriteriaCase> {};

TEST_P(DbCriteriaTest, FindsRowsMatchingAllCriteria) {
    ds.setLocale(GetParam().locale);
    ds.open();
    ds.enterSearch();
    EXPECT_EQ(ds.state(), db::DatasetState::Search);
    for (const auto& [field, text] : GetParam().criteria) ds.setCriterion(field, text);
    ds.executeSearch();
    EXPECT_EQ(ds.state(), db::DatasetState::Browse);
    EXPECT_EQ(ids(), GetParam().ids);
}

const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);

// Test names come from each case's name, so names must stay unique. Traced results: in "<= 3" the
// space is tolerated and qty 3 and 0 match. "10%" on a number matches only row 1, whose qty1 is
// 10.5. "n%" finds nothing because the pattern keeps its case. A bare day matches row 2 at any
// time within that day, and whitespace-only text sets no condition.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbCriteriaTest,
    ::testing::Values(CriteriaCase{"exactText", {{"KETERANGAN", "dua"}}, {2}},
                      CriteriaCase{"exactWithQuote", {{"KETERANGAN", "tiga's"}}, {3}},
                      CriteriaCase{"greater", {{"QTY1", ">5"}}, {1}},
                      CriteriaCase{"lessOrEqual", {{"QTY1", "<= 3"}}, {3, 2}},
                      CriteriaCase{"notEqualNumber", {{"IBUKTI", "<>2"}}, {3, 1}},
                      CriteriaCase{"notEqualText", {{"KD_DIV", "<>220"}}, {2}},
                      CriteriaCase{"explicitEquals", {{"KD_DIV", "=220"}}, {3, 1}},
                      CriteriaCase{"pattern", {{"NO_NOTA", "N%"}}, {2, 1}},
                      CriteriaCase{"patternIsCaseAsTyped", {{"NO_NOTA", "n%"}}, {}},
                      CriteriaCase{"patternOnNumber", {{"QTY1", "10%"}}, {1}},
                      CriteriaCase{"notLike", {{"NO_NOTA", "<>N%"}}, {3}},
                      CriteriaCase{"andOfTwo", {{"NO_NOTA", "N%"}, {"KD_DIV", "220"}}, {1}},
                      CriteriaCase{"hostileTextStaysValue", {{"KETERANGAN", "x' or '1'='1"}}, {}},
                      CriteriaCase{"hostilePattern", {{"KETERANGAN", "%' or 1=1 --"}}, {}},
                      CriteriaCase{"dayOfTimestamp", {{"TGL", "02/12/2026"}}, {2}},
                      CriteriaCase{"fromDay", {{"TGL", ">=02/12/2026"}}, {3, 2}},
                      CriteriaCase{"afterDay", {{"TGL", ">02/12/2026"}}, {3}},
                      CriteriaCase{"beforeDay", {{"TGL", "<02/12/2026"}}, {1}},
                      CriteriaCase{"upToDay", {{"TGL", "<=02/12/2026"}}, {2, 1}},
                      CriteriaCase{"exactTime", {{"TGL", "02/12/2026 15:30"}}, {2}},
                      CriteriaCase{"emptyCriteriaFindAll", {{"KETERANGAN", "  "}}, {3, 2, 1}},
                      CriteriaCase{"indonesianDecimal", {{"QTY1", "10,5"}}, {1}, indonesian}),
    [](const auto& i) { return std::string(i.param.name); });

// message is the exact text expected from CheckFailed::what(); for UBAH it quotes 1.5 without the
// > operator.
struct BadCase {
    const char* field;
    const char* text;
    const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    std::ostringstream o;
    o << c.field << "_" << c.text;
    *os << slug(o.str());
}

class DbBadCriterionTest : public DbSearchTest, public ::testing::WithParamInterface<BadCase> {};

// A refused criterion must leave the dataset in Search, keep the typed text and keep the three
// rows that open read.
TEST_P(DbBadCriterionTest, RefusedWithMessageAndSearchStays) {
    ds.open();
    ds.enterSearch();
    ds.setCriterion(GetParam().field, GetParam().text);
    try {
        ds.executeSearch();
        FAIL() << "searched";
    } catch (const db::CheckFailed& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    EXPECT_EQ(ds.state(), db::DatasetState::Search);
    EXPECT_EQ(ds.criterion(GetParam().field), GetParam().text);
    EXPECT_EQ(ds.rowCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbBadCriterionTest,
    ::testing::Values(BadCase{"QTY1", "abc", "Nilai 'abc' tidak sesuai untuk kolom QTY1"},
                      BadCase{"UBAH", ">1.5", "Nilai '1.5' tidak sesuai untuk kolom UBAH"},
                      BadCase{"TGL", "31/02/2026",
                              "Nilai '31/02/2026' tidak sesuai untuk kolom TGL"},
                      BadCase{"TGL", "1; drop", "Nilai '1; drop' tidak sesuai untuk kolom TGL"}));

// Refresh reruns the statement with the criterion still applied, while close discards it, so the
// following open returns all three rows.
TEST_F(DbSearchTest, RefreshKeepsCriteriaCloseDropsThem) {
    ds.open();
    ds.enterSearch();
    ds.setCriterion("KD_DIV", "220");
    ds.executeSearch();
    EXPECT_EQ(ids(), (std::vector<qlonglong>{3, 1}));
    ds.refresh();
    EXPECT_EQ(ids(), (std::vector<qlonglong>{3, 1}));
    EXPECT_TRUE(ds.hasActiveCriteria());
    ds.close();
    ds.open();
    EXPECT_EQ(ids(), (std::vector<qlonglong>{3, 2, 1}));
}

TEST_F(DbSearchTest, RefreshInSearchModeStaysInSearch) {
    ds.open();
    ds.enterSearch();
    ds.setCriterion("KD_DIV", "310");
    // Row 9 is below :max, so the refresh after clearCriteria reads four rows while the dataset
    // stays in Search.
    testdb::connection().run("insert into " + s + ".bukti (ibukti) values (9)");
    ds.clearCriteria();
    ds.refresh();
    EXPECT_EQ(ds.state(), db::DatasetState::Search);
    EXPECT_EQ(ds.rowCount(), 4);
    EXPECT_TRUE(ds.criterion("KD_DIV").isEmpty());
}

TEST_F(DbSearchTest, CancelLeavesSearchWithoutQuery) {
    ds.open();
    ds.enterSearch();
    ds.setValue("KD_DIV", "310");  // typing into the criteria row
    // The lower-case name finds the criterion set under KD_DIV, so criterion names ignore case.
    EXPECT_EQ(ds.criterion("kd_div"), "310");
    // Cancel returns to Browse with the rows the earlier open read; the typed criterion never
    // runs.
    ds.cancel();
    EXPECT_EQ(ds.state(), db::DatasetState::Browse);
    EXPECT_EQ(ds.rowCount(), 3);
}

TEST_F(DbSearchTest, SearchBeforeOpeningReadsNothingUntilTheCriteriaRun) {
    // On a closed dataset enterSearch reads no rows; executeSearch then opens the statement with
    // the criterion as its only extra filter.
    ds.enterSearch();
    EXPECT_EQ(ds.state(), db::DatasetState::Search);
    EXPECT_EQ(ds.rowCount(), 0);
    ds.setCriterion("KD_DIV", "220");
    ds.executeSearch();
    EXPECT_EQ(ids(), (std::vector<qlonglong>{3, 1}));
    ds.close();
    ds.enterSearch();
    ds.cancelSearch();
    EXPECT_FALSE(ds.isActive());
    ds.enterSearch();
    ds.clearCriteria();
    ds.executeSearch();  // no criterion: the whole statement
    EXPECT_EQ(ids(), (std::vector<qlonglong>{3, 2, 1}));
}

TEST_F(DbSearchTest, CriteriaCombineWithStatementBinds) {
    // ibukti < 3 leaves rows 2 and 1, and KD_DIV 220 then keeps only row 1, so criteria are added
    // to the statement's own condition and bound value.
    ds.setParam("max", 3, db::ParamType::Integer);
    ds.open();
    ds.enterSearch();
    ds.setCriterion("KD_DIV", "220");
    ds.executeSearch();
    EXPECT_EQ(ids(), (std::vector<qlonglong>{1}));
}

}  // namespace
