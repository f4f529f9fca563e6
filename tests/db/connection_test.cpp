/*
 * Tests db::Connection, db::Result and db::Transaction against the test schema given by testdb.
 * Parameterised suites check that server errors keep their primary message and SQLSTATE, and that
 * each ParamType reaches the server as a fixed PostgreSQL type. Single tests cover named binding,
 * null and hostile values, the per-connection cache of prepared statements, how result columns
 * convert to QVariant, and rollback unless committed. The last tests run a long statement with a
 * WaitObserver or a timer and cancel it while it waits, then check the connection still works.
 */
#include "db/connection.h"
#include "db/error.h"

#include "testdb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// Test names that ctest can take as they are.
std::string slug(const std::string& text) {
    // Every character that is not a letter or digit becomes an underscore, e.g. "numeric_0.1"
    // gives "numeric_0_1"; the cast to unsigned char keeps isalnum defined for bytes above 127.
    std::string s;
    for (char ch : text) s += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return s;
}

struct ErrorCase {
    const char* sql;
    const char* message;
    const char* state;
};

// gtest finds this PrintTo by argument-dependent lookup; a case prints as its slugged SQLSTATE
// only, e.g. "42P01".
void PrintTo(const ErrorCase& c, std::ostream* os) {
    std::ostringstream o;
    o << c.state;
    *os << slug(o.str());
}

class DbServerErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// FAIL only runs when run() returns normally; what() must be exactly the server's primary message.
TEST_P(DbServerErrorTest, CarriesServerPrimaryMessageAndState) {
    const ErrorCase& c = GetParam();
    try {
        testdb::connection().run(QString::fromUtf8(c.sql));
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_STREQ(e.what(), c.message);
        EXPECT_EQ(e.sqlState().toStdString(), c.state);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbServerErrorTest,
    ::testing::Values(ErrorCase{"select * from kdb_no_such.tabel",
                                "relation \"kdb_no_such.tabel\" does not exist", "42P01"},
                      ErrorCase{"select 1/0", "division by zero", "22012"},
                      ErrorCase{"do $$ begin raise exception 'Nota sudah diposting'; end $$",
                                "Nota sudah diposting", "P0001"}));

// An unbound named parameter is refused with this client message and state 42P02.
TEST(DbConnection, UnboundVariableIsAClearError) {
    try {
        testdb::connection().exec("select :pawal");
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "Variabel :pawal belum diisi");
        EXPECT_EQ(e.sqlState(), "42P02");
    }
}

// :a and :A bind the one value 21, so the sum is 42; ':a' inside quotes and the ::int and ::text
// casts are not taken as parameters.
TEST(DbConnection, RepeatedNameBindsOneValueAndLiteralsStay) {
    const db::Result r =
        testdb::connection().exec("select :a::int + :A::int as s, ':a' as lit, 'x'::text as c",
                                  {{"a", {QVariant(21), db::ParamType::Integer}}});
    EXPECT_EQ(r.value(0, 0).toLongLong(), 42);
    EXPECT_EQ(r.text(0, 1), ":a");
    EXPECT_EQ(r.text(0, 2), "x");
}

struct TypeCase {
    db::ParamType type;
    QVariant value;
    const char* pgType;
    const char* text;
};

void PrintTo(const TypeCase& c, std::ostream* os) {
    std::ostringstream o;
    o << c.pgType << "_" << c.text;
    *os << slug(o.str());
}

class DbParamTypeTest : public ::testing::TestWithParam<TypeCase> {};

// pg_typeof shows the type the parameter arrived as: Integer as bigint, Number as numeric, Date as
// timestamp, with a QDate becoming midnight.
TEST_P(DbParamTypeTest, TravelsWithItsType) {
    const TypeCase& c = GetParam();
    const db::Result r = testdb::connection().exec("select pg_typeof(:v)::text, :v::text",
                                                   {{"v", {c.value, c.type}}});
    EXPECT_EQ(r.text(0, 0).toStdString(), c.pgType);
    EXPECT_EQ(r.text(0, 1).toStdString(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbParamTypeTest,
    ::testing::Values(TypeCase{db::ParamType::String, QVariant("a'b"), "text", "a'b"},
                      TypeCase{db::ParamType::Integer, QVariant(791), "bigint", "791"},
                      TypeCase{db::ParamType::Number, QVariant(1234.5), "numeric", "1234.5"},
                      TypeCase{db::ParamType::Number, QVariant(0.1), "numeric", "0.1"},
                      TypeCase{db::ParamType::Date,
                               QVariant(QDateTime(QDate(2026, 12, 5), QTime(23, 59, 59))),
                               "timestamp without time zone", "2026-12-05 23:59:59"},
                      TypeCase{db::ParamType::Date, QVariant(QDate(2026, 1, 31)),
                               "timestamp without time zone", "2026-01-31 00:00:00"}));

// An invalid QVariant arrives as SQL null whatever its declared type.
TEST(DbConnection, NullParamIsNull) {
    const db::Result r =
        testdb::connection().exec("select :v is null", {{"v", {QVariant(), db::ParamType::Date}}});
    EXPECT_EQ(r.value(0, 0), QVariant(true));
}

// The quote and the drop command stay inside the bound value, which comes back unchanged, and the
// schema still exists afterwards.
TEST(DbConnection, HostileTextStaysAValue) {
    const QString hostile = "x'; drop schema " + testdb::schema() + " cascade; --";
    const QVariant v = testdb::connection().scalar("select :v", {{"v", {hostile}}});
    EXPECT_EQ(v.toString(), hostile);
    EXPECT_EQ(testdb::connection()
                  .scalar("select count(*) from pg_namespace where nspname = :n",
                          {{"n", {testdb::schema()}}})
                  .toLongLong(),
              1);
}

// A text is prepared once per connection and per parameter types; each run takes its own values.
TEST(DbConnection, PreparedStatementIsPreparedOnceAndRunsWithEachRunsValues) {
    // A connection of its own, so pg_prepared_statements, which lists only this session's
    // statements, starts empty.
    auto conn = db::Connection::open(testdb::conninfo());
    const auto prepared = [&conn] {
        return conn->scalar("select count(*) from pg_prepared_statements").toLongLong();
    };
    const QString sql = "select :a::bigint * 2 as x, :b as b";
    for (int i = 1; i <= 3; ++i) {
        const db::Result r = conn->execPrepared(
            sql, {{"a", {QVariant(i), db::ParamType::Integer}}, {"b", {QVariant("t")}}});
        EXPECT_EQ(r.value(0, 0).toLongLong(), 2 * i);
        EXPECT_EQ(r.text(0, 1), "t");
    }
    // Three runs with the same parameter types share one statement.
    EXPECT_EQ(prepared(), 1);
    const db::Result dated =
        conn->execPrepared(sql, {{"a", {QVariant(5), db::ParamType::Integer}},
                                 {"b", {QVariant(QDate(2026, 1, 31)), db::ParamType::Date}}});
    EXPECT_EQ(dated.text(0, 1), "2026-01-31 00:00:00");
    // Changing b from its default type to Date prepares a second statement for the same text.
    EXPECT_EQ(prepared(), 2) << "other parameter types make another statement";
    const db::Result nulls =
        conn->execPrepared(sql, {{"a", {QVariant(), db::ParamType::Integer}}, {"b", {QVariant()}}});
    EXPECT_FALSE(nulls.value(0, 0).isValid());
    // Null values with the same types as the first runs reuse the first statement, so the count
    // stays at 2.
    EXPECT_EQ(prepared(), 2);
    // A statement the server refuses to prepare is not remembered: it fails each time alike.
    for (int i = 0; i < 2; ++i) {
        try {
            conn->execPrepared("select :a::int from tabel_yang_tidak_ada",
                               {{"a", {QVariant(1), db::ParamType::Integer}}});
            FAIL() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), "42P01");
        }
    }
    // Both failed attempts threw 42P01 and added no statement.
    EXPECT_EQ(prepared(), 2);
}

// "12x" declared as Integer is refused instead of being sent.
TEST(DbConnection, NonIntegerForIntegerParamIsRefused) {
    EXPECT_THROW(testdb::connection().exec("select :v", {{"v", {"12x", db::ParamType::Integer}}}),
                 db::DbError);
}

TEST(DbResult, ConvertsValuesByServerType) {
    const db::Result r = testdb::connection().exec(
        "select 7::int4, 8::int8, 12.5::numeric(15,3), date '2026-12-05', "
        "timestamp '2026-12-05 07:08:09.250', true, 'teks'::varchar, null::numeric");
    // int4 and int8 both come back as qlonglong, numeric as double, and a date as a QDateTime at
    // midnight; the timestamp keeps its 250 ms.
    EXPECT_EQ(r.value(0, 0), QVariant::fromValue<qlonglong>(7));
    EXPECT_EQ(r.value(0, 1), QVariant::fromValue<qlonglong>(8));
    EXPECT_EQ(r.value(0, 2), QVariant(12.5));
    EXPECT_EQ(r.value(0, 3), QVariant(QDateTime(QDate(2026, 12, 5), QTime(0, 0))));
    EXPECT_EQ(r.value(0, 4), QVariant(QDateTime(QDate(2026, 12, 5), QTime(7, 8, 9, 250))));
    EXPECT_EQ(r.value(0, 5), QVariant(true));
    EXPECT_EQ(r.value(0, 6), QVariant(QString("teks")));
    // A null column gives an invalid QVariant.
    EXPECT_FALSE(r.value(0, 7).isValid());
    EXPECT_EQ(r.columnType(2), db::ColumnType::Number);
    EXPECT_EQ(r.columnType(3), db::ColumnType::Date);
}

// A Transaction left without commit rolls back at scope end, so the first insert leaves 0 rows and
// the committed one leaves 1.
TEST(DbTransaction, RollsBackUnlessCommitted) {
    db::Connection& c = testdb::connection();
    const QString t = testdb::qualified("tx_probe");
    c.run("create table " + t + " (a int)");
    {
        db::Transaction tx(c);
        c.run("insert into " + t + " values (1)");
    }
    EXPECT_EQ(c.scalar("select count(*) from " + t).toLongLong(), 0);
    {
        db::Transaction tx(c);
        c.run("insert into " + t + " values (2)");
        tx.commit();
    }
    EXPECT_EQ(c.scalar("select count(*) from " + t).toLongLong(), 1);
}

// Asks for cancel once the server shows the statement running (a cancel that reaches an idle
// backend is dropped by the server), like a user pressing the button while it waits.
class CancellingObserver : public db::WaitObserver {
public:
    // pid is the backend of the connection being watched.
    explicit CancellingObserver(int pid) : pid_(pid) {}
    void started() override { ++starts; }
    void finished() override { ++finishes; }
    // Called while the statement waits; it asks through testdb::connection(), a different
    // connection, because the watched one is busy, and returns true once the backend is seen
    // running pg_sleep.
    bool cancelRequested() override {
        ++polls;
        return testdb::connection()
                   .scalar(
                       "select count(*) from pg_stat_activity where pid = :pid and "
                       "state = 'active' and query like 'select pg_sleep%'",
                       {{"pid", {pid_, db::ParamType::Integer}}})
                   .toLongLong() == 1;
    }
    int starts = 0, finishes = 0, polls = 0;

private:
    int pid_;
};

TEST(DbConnection, ObserverCancelsLongStatement) {
    int argc = 1;
    char name[] = "db_test";
    char* argv[] = {name, nullptr};
    // A QCoreApplication of the test's own, destroyed when the test ends.
    QCoreApplication app(argc, argv);
    auto c = db::Connection::open(testdb::conninfo());
    CancellingObserver observer(c->backendPid());
    c->setWaitObserver(&observer);
    try {
        c->run("select pg_sleep(5)");
        FAIL() << "not cancelled after " << observer.polls << " looks";
    } catch (const db::DbError& e) {
        // 57014 is PostgreSQL's state for a cancelled query.
        EXPECT_EQ(e.sqlState(), "57014");
        EXPECT_STREQ(e.what(), "canceling statement due to user request");
    }
    // One statement gives exactly one started and one finished call, with at least one poll in
    // between.
    EXPECT_EQ(observer.starts, 1);
    EXPECT_EQ(observer.finishes, 1);
    EXPECT_GE(observer.polls, 1);
    // The connection is usable afterwards.
    EXPECT_EQ(c->scalar("select 5").toLongLong(), 5);
    // After the cancel the connection is no longer busy.
    EXPECT_FALSE(c->isBusy());
}

}  // namespace

namespace {

// Does not override cancelRequested, so in the test below the cancel comes only from the timer.
class CountingObserver : public db::WaitObserver {
public:
    void started() override { ++starts; }
    void finished() override { ++finishes; }
    int starts = 0, finishes = 0;
};

// The wait keeps the event loop running: a timer's handler (a "Batal" button in the client)
// cancels the statement once the server shows it running.
TEST(DbConnection, EventsRunWhileWaitingAndMayCancel) {
    int argc = 1;
    char name[] = "db_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto c = db::Connection::open(testdb::conninfo());
    CountingObserver observer;
    c->setWaitObserver(&observer);
    int ticks = 0;
    QString nested;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // On the first tick only, it tries a nested statement on the busy connection and keeps the
        // refusal message.
        if (++ticks == 1) {
            try {
                c->scalar("select 2");
            } catch (const db::DbError& e) {
                nested = e.message();
            }
        }
        // Checked on every tick through the other connection; c->cancel is called only once the
        // sleep is seen running.
        const bool running = testdb::connection()
                                 .scalar(
                                     "select count(*) from pg_stat_activity where pid = :pid and "
                                     "state = 'active' and query like 'select pg_sleep%'",
                                     {{"pid", {c->backendPid(), db::ParamType::Integer}}})
                                 .toLongLong() == 1;
        if (running)
            c->cancel();
    });
    // A 5 ms timer; pg_sleep(30) would hold the test for 30 seconds if the cancel never came.
    timer.start(5);
    EXPECT_THROW(c->run("select pg_sleep(30)"), db::DbError);
    EXPECT_GE(ticks, 1);
    EXPECT_EQ(observer.starts, 1);
    EXPECT_EQ(observer.finishes, 1);
    timer.stop();
    // A statement sent from inside the wait is refused, not interleaved.
    EXPECT_EQ(nested, "Perintah sebelumnya masih berjalan, tunggu sampai selesai");
    // The connection runs new statements after the cancel.
    EXPECT_EQ(c->scalar("select 1").toLongLong(), 1);
}

}  // namespace
