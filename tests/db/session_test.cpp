/*
 * Tests db::Session against a live server, using a throwaway login role per test. It covers logon
 * by connection string and by service alias, logoff, user-name normalisation, server error
 * messages and password changes. SetUp creates the role through the shared maintenance connection,
 * and TearDown logs the session off before dropping the role. One test keeps a reference to the
 * session's connection across logoff to check that it then refuses every statement with a message.
 */
#include "db/session.h"
#include "db/error.h"

#include "testdb.h"

#include <libpq-fe.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A login role for one test, dropped afterwards.
class DbSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        role = testdb::uniqueName("kdb_user");
        db::Connection& c = testdb::connection();
        // Role and password are spliced into the statement text, so they go through
        // quoteIdentifier and quoteLiteral; role statements take no bind parameters.
        c.run(QString("create role %1 login password %2")
                  .arg(c.quoteIdentifier(role), c.quoteLiteral("rahasia-1")));
    }
    void TearDown() override {
        session.logoff();
        testdb::connection().run("drop role if exists " +
                                 testdb::connection().quoteIdentifier(role));
    }

    QString role;
    db::Session session;
};

TEST_F(DbSessionTest, LogsOnAndOff) {
    session.logonWith(testdb::conninfo(), role, "rahasia-1");
    EXPECT_TRUE(session.isConnected());
    EXPECT_EQ(session.userName(), role);
    EXPECT_EQ(session.connection().scalar("select current_user").toString(), role);
    session.logoff();
    EXPECT_FALSE(session.isConnected());
    // Once logged off, connection() throws instead of returning a reference.
    EXPECT_THROW(session.connection(), db::DbError);
}

// A window keeps the connection it was opened with; after a logoff (the inactivity logout) its
// next statement must fail with a message, not use a freed connection.
TEST_F(DbSessionTest, ConnectionHeldByAWindowFailsCleanlyAfterLogoff) {
    session.logonWith(testdb::conninfo(), role, "rahasia-1");
    db::Connection& held = session.connection();
    EXPECT_EQ(held.execPrepared("select 1").value(0, 0).toInt(), 1);
    session.logoff();
    EXPECT_FALSE(held.isOk());
    // Each call is wrapped in a lambda so that one try block checks all three throw DbError with
    // the same not-logged-in message.
    for (const auto& attempt : std::vector<std::function<void()>>{
             [&] { held.exec("select 1"); },
             [&] { held.execPrepared("select 1"); },
             [&] { held.quoteLiteral("x"); },
         }) {
        try {
            attempt();
            ADD_FAILURE() << "a statement ran on a closed connection";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), "Belum login ke database");
        }
    }
    // A new logon gives the session a new connection; the reference taken earlier stays closed.
    session.logonWith(testdb::conninfo(), role, "rahasia-1");
    EXPECT_FALSE(held.isOk()) << "the old connection stays closed after a new logon";
    EXPECT_EQ(session.connection().scalar("select current_user").toString(), role);
}

TEST_F(DbSessionTest, UserNameTypedInCapitalsIsTheLowerCaseAccount) {
    // The name is trimmed and lower-cased before logon; uniqueName yields a lower-case role, so
    // the result equals it.
    session.logonWith(testdb::conninfo(), " " + role.toUpper() + " ", "rahasia-1");
    EXPECT_EQ(session.userName(), role);
    EXPECT_EQ(session.connection().scalar("select current_user").toString(), role);
}

TEST_F(DbSessionTest, LogsOnThroughServiceAlias) {
    // A service file naming the test server, as the workstation's pg_service.conf does.
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(testdb::conninfo().toUtf8().constData(), &err);
    ASSERT_NE(opts, nullptr);
    QByteArray entry = "[KALTEST]\n";
    // PQconninfoParse returns an array ended by an entry with a null keyword; only host, port and
    // dbname are copied, so user and password must come from the logon arguments.
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        const QByteArray key = o->keyword;
        if (o->val && (key == "host" || key == "port" || key == "dbname"))
            entry += key + "=" + o->val + "\n";
    }
    PQconninfoFree(opts);
    QTemporaryDir dir;
    QFile file(dir.filePath("pg_service.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(entry);
    file.close();
    const QByteArray old = qgetenv("PGSERVICEFILE");
    // libpq reads the service file named by PGSERVICEFILE when it resolves the alias.
    qputenv("PGSERVICEFILE", file.fileName().toUtf8());
    session.logon(role.toUpper(), "rahasia-1", "KALTEST");
    EXPECT_EQ(session.alias(), "KALTEST");
    EXPECT_EQ(session.userName(), role);
    // An unknown alias throws DbError and leaves the session disconnected, even though it was
    // logged on just before.
    EXPECT_THROW(session.logon(role, "rahasia-1", "TIDAKADA"), db::DbError);
    EXPECT_FALSE(session.isConnected());
    if (old.isEmpty())
        qunsetenv("PGSERVICEFILE");
    else
        qputenv("PGSERVICEFILE", old);
}

TEST_F(DbSessionTest, WrongPasswordGivesServerMessage) {
    try {
        session.logonWith(testdb::conninfo(), role, "salah");
        FAIL() << "logged on";
    } catch (const db::DbError& e) {
        // The server's authentication text is passed through unchanged as the error message.
        EXPECT_EQ(e.message(), QString("password authentication failed for user \"%1\"").arg(role));
    }
    EXPECT_FALSE(session.isConnected());
}

TEST_F(DbSessionTest, PasswordWithConninfoSyntaxStaysOnePassword) {
    // A value that would add keywords if spliced into a connection string.
    db::Connection& c = testdb::connection();
    const QString odd = "x' dbname='postgres";
    c.run(QString("alter role %1 password %2").arg(c.quoteIdentifier(role), c.quoteLiteral(odd)));
    session.logonWith(testdb::conninfo(), role, odd);
    // Landing in the same database as the maintenance connection shows the password reached the
    // server as one value.
    EXPECT_EQ(session.connection().database(), c.database());
}

TEST_F(DbSessionTest, ChangePasswordSendsVerifierAndTakesEffect) {
    session.logonWith(testdb::conninfo(), role, "rahasia-1");
    session.changePassword("baru-2");
    // Reading pg_authid needs the maintenance account; the stored value must be a SCRAM-SHA-256
    // verifier and must not hold the new password as text.
    const QString stored =
        testdb::connection()
            .scalar("select rolpassword from pg_authid where rolname = :r", {{"r", {role}}})
            .toString();
    EXPECT_TRUE(stored.startsWith("SCRAM-SHA-256$")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("baru-2"));
    session.logoff();
    // After the change the old password no longer logs on.
    EXPECT_THROW(session.logonWith(testdb::conninfo(), role, "rahasia-1"), db::DbError);
    session.logonWith(testdb::conninfo(), role, "baru-2");
    EXPECT_TRUE(session.isConnected());
}

}  // namespace
