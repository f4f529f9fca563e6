/*
 * Tests the SQL text helpers. bindSql turns :name variables into $n positional parameters and
 * lists the names, skipping colons inside literals, quoted identifiers, comments, dollar-quoted
 * bodies, casts and array slices. substitute, and bindSql given a substitution table, first
 * replace variables with fragment text. SqlFragment::orderBy and oneOf build fragments only from
 * listed columns or texts and throw CheckFailed otherwise. Params keys each name without its colon
 * and case.
 */
#include "db/sqltext.h"
#include "db/error.h"
#include "db/params.h"
#include "db/sqlfragment.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// Test names that ctest can take as they are.
std::string slug(const std::string& text) {
    std::string s;
    for (char ch : text) s += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return s;
}

struct BindCase {
    const char* sql;
    const char* expected;
    // Names in order of first use, lower-cased, each listed once.
    QStringList names;
};

void PrintTo(const BindCase& c, std::ostream* os) {
    std::ostringstream o;
    o << c.sql;
    *os << slug(o.str());
}

class DbBindSqlTest : public ::testing::TestWithParam<BindCase> {};

TEST_P(DbBindSqlTest, RewritesNamedVariablesOnly) {
    const BindCase& c = GetParam();
    const db::BoundSql b = db::bindSql(QString::fromUtf8(c.sql));
    EXPECT_EQ(b.sql.toStdString(), c.expected);
    EXPECT_EQ(b.names, c.names);
}

// Traced cases: :P and :p share $1 because names fold case. In E'\\' the backslash escapes the
// quote, so :no stays inside the string. :: is a cast, not a variable. In "x := :a" and a lone
// colon, no name follows the colon. In a[1:2] the digit after the colon is not taken as a name,
// while :b2 is.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbBindSqlTest,
    ::testing::Values(
        BindCase{"select * from t where a=:pawal and b<=:pakhir",
                 "select * from t where a=$1 and b<=$2",
                 {"pawal", "pakhir"}},
        BindCase{
            "where tgl>=:P and tgl<:p or x=:q", "where tgl>=$1 and tgl<$1 or x=$2", {"p", "q"}},
        BindCase{"select ':x', \"a:b\" from t where c=:c",
                 "select ':x', \"a:b\" from t where c=$1",
                 {"c"}},
        BindCase{"select 'it''s :no' || :yes", "select 'it''s :no' || $1", {"yes"}},
        BindCase{"select E'\\' :no' , :yes", "select E'\\' :no' , $1", {"yes"}},
        BindCase{"select a::int, :v::text", "select a::int, $1::text", {"v"}},
        BindCase{"select 1 -- :no\n, :yes", "select 1 -- :no\n, $1", {"yes"}},
        BindCase{"select /* :no /* :nested */ :still */ :yes",
                 "select /* :no /* :nested */ :still */ $1",
                 {"yes"}},
        BindCase{"do $body$ begin x := :no; end $body$; select :yes",
                 "do $body$ begin x := :no; end $body$; select $1",
                 {"yes"}},
        BindCase{
            "select to_char(t, 'hh24:mi:ss') from x", "select to_char(t, 'hh24:mi:ss') from x", {}},
        BindCase{"x := :a", "x := $1", {"a"}}, BindCase{"select : from t", "select : from t", {}},
        BindCase{"select a[1:2], :b2", "select a[1:2], $1", {"b2"}}));

TEST(DbSubstitution, ReplacesVariableWithFragmentAndKeepsItsBinds) {
    QHash<QString, db::SqlFragment> subs;
    subs.insert("porder", db::SqlFragment::fixed(" order by a.tgl"));
    subs.insert("myparam", db::SqlFragment::fixed(" and warna like :pwarna"));
    // MyParam matches the key myparam, the fragment's own :pwarna is bound after :kd as $2, and
    // the space before each variable stays, giving the double spaces.
    const db::BoundSql b = db::bindSql("select * from v a where kd=:kd :MyParam :porder", subs);
    EXPECT_EQ(b.sql, "select * from v a where kd=$1  and warna like $2  order by a.tgl");
    EXPECT_EQ(b.names, QStringList({"kd", "pwarna"}));
}

TEST(DbSubstitution, EmptyFragmentAddsNothingAndLeavesBinds) {
    QHash<QString, db::SqlFragment> subs;
    subs.insert("porder", db::SqlFragment());
    // substitute only replaces fragments, so :a is left as written, and an empty fragment removes
    // :porder without putting anything in its place.
    EXPECT_EQ(db::substitute("select 1 where a=:a :porder", subs), "select 1 where a=:a ");
}

TEST(DbSubstitution, VariableInsideLiteralIsNotSubstituted) {
    QHash<QString, db::SqlFragment> subs;
    subs.insert("porder", db::SqlFragment::fixed("order by x"));
    EXPECT_EQ(db::substitute("select ':porder'", subs), "select ':porder'");
}

struct OrderCase {
    const char* column;
    const char* prefix;
    bool ok;
    const char* expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    std::ostringstream o;
    o << c.column << "_" << c.prefix;
    *os << slug(o.str());
}

class DbOrderByTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DbOrderByTest, AcceptsOnlyKnownColumnsAndPlainPrefixes) {
    const OrderCase& c = GetParam();
    // The column must match one of these ignoring case and comes out lower-case; prefix a. is
    // accepted while a.b. and a; are refused, as are extra words such as desc.
    const QStringList known{"TGL", "NO_NOTA", "QTY1"};
    if (c.ok) {
        EXPECT_EQ(db::SqlFragment::orderBy(c.column, known, c.prefix).text().toStdString(),
                  c.expected);
    } else {
        EXPECT_THROW(db::SqlFragment::orderBy(c.column, known, c.prefix), db::CheckFailed);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DbOrderByTest,
                         ::testing::Values(OrderCase{"TGL", "", true, " order by tgl"},
                                           OrderCase{"no_nota", "a.", true, " order by a.no_nota"},
                                           OrderCase{"harga", "", false, ""},
                                           OrderCase{"tgl; drop table x", "", false, ""},
                                           OrderCase{"tgl desc", "", false, ""},
                                           OrderCase{"TGL", "a.b.", false, ""},
                                           OrderCase{"TGL", "a;", false, ""}));

TEST(DbOrderBy, DescendingAddsDesc) {
    // Descending order comes only from the flag, since desc in the column text is refused.
    EXPECT_EQ(db::SqlFragment::orderBy("tgl", {"TGL"}, "a.", true).text(), " order by a.tgl desc");
}

TEST(DbOneOf, AcceptsListedFragmentsOnly) {
    EXPECT_EQ(db::SqlFragment::oneOf("ivarto_db3.warna_baru a",
                                     {"ivarto_db3.warna_baru a", "ivarto_db3.warna b"})
                  .text(),
              "ivarto_db3.warna_baru a");
    // oneOf returns the text only when it equals an entry of the list.
    EXPECT_THROW(db::SqlFragment::oneOf("pg_authid a", {"ivarto_db3.warna_baru a"}),
                 db::CheckFailed);
}

TEST(DbParams, NamesMatchWithoutColonAndCase) {
    db::Params p{{"PAWAL", {QVariant(1), db::ParamType::Integer}}};
    // :pawal replaces the PAWAL entry rather than adding one, so the size stays 2; set without a
    // type stores String.
    p.set(":pawal", 2, db::ParamType::Integer);
    p.set("kd", "x");
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p.find("Pawal")->value.toInt(), 2);
    EXPECT_EQ(p.find(":KD")->type, db::ParamType::String);
    p.remove("PAWAL");
    EXPECT_FALSE(p.contains("pawal"));
}

}  // namespace
