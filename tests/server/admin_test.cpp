/*
 * Tests the server administration tool: naming and ordering of script files, the line-of-position
 * helper, command-line parsing and exit codes, and, against a PostgreSQL cluster named by an
 * environment variable, migration, demo loading, history scaling and role rights. Command-line
 * tests go through run(), which calls runCommandLine in process and collects each output and error
 * line into strings. Exit code 2 marks a usage error, 1 a failure at run time and 0 success.
 * Database tests either work in a throwaway database from ScratchDatabase, whose conninfo is the
 * maintenance conninfo with dbname swapped by withKey, or use the already migrated test database
 * directly and remove what they add. The ServerAdminDb fixture fails each of its tests before the
 * body runs when the variable is unset.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <memory>

#include "server/admin/schematool.h"

using serveradmin::AdminConnection;
using serveradmin::AdminError;

namespace {

// Root of the server's script tree; the tests read its migrations and demo subdirectories.
const QString kServerDir = QStringLiteral(KALIMBO_SERVER_DIR);

// An unset variable gives an empty string, which the fixture rejects and ScratchDatabase takes as
// "no cluster".
QString testConninfo() {
    const char* v = std::getenv("KALIMBO_TEST_CONNINFO");
    return v ? QString::fromUtf8(v) : QString();
}

// The maintenance conninfo with one key replaced or added.
QString withKey(const QString& conninfo, const QString& key, const QString& value) {
    // libpq's option array lists every keyword it knows, so entries without a value are skipped,
    // and a parse error yields null, so only the new pair is returned. Example: "host=h dbname=a"
    // with dbname set to b gives "host='h' dbname='b'", the chosen key always last.
    PQconninfoOption* opts = PQconninfoParse(conninfo.toUtf8().constData(), nullptr);
    QStringList parts;
    for (PQconninfoOption* o = opts; o && o->keyword; ++o) {
        const QString k = QString::fromLatin1(o->keyword);
        if (k == key || !o->val || !*o->val)
            continue;
        parts << k + "='" + QString::fromUtf8(o->val) + "'";
    }
    PQconninfoFree(opts);
    parts << key + "='" + value + "'";
    return parts.join(' ');
}

// Outcome of one in-process command run; each collected line ends with a newline.
struct RunResult {
    int code = 0;
    QString out;
    QString err;
};

// The program name is prepended as the first argument, as a real command line would have it. The
// lambdas capture r by reference, which holds because runCommandLine returns before r is copied
// out.
RunResult run(const QStringList& args, const QString& migrations, const QString& demo) {
    RunResult r;
    r.code = serveradmin::runCommandLine(
        QStringList{"kalimbo-admin"} + args, migrations, demo,
        [&](const QString& l) { r.out += l + '\n'; }, [&](const QString& l) { r.err += l + '\n'; });
    return r;
}

// Truncate makes a rewrite replace the old text, which the failed-migration test relies on.
// ASSERT_TRUE here returns only from this helper, so the calling test keeps running after a failed
// open.
void writeFile(const QString& dir, const QString& name, const QByteArray& text) {
    QFile f(QDir(dir).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Returns -1 when the query yields no rows, so it cannot be mistaken for a count of 0; only the
// first row is read.
int scalarInt(AdminConnection& db, const char* sql) {
    const QStringList v = db.column(sql);
    return v.isEmpty() ? -1 : v.first().toInt();
}

// A database of its own in the test cluster, dropped at the end of the test.
class ScratchDatabase {
public:
    // Without a conninfo nothing is created and name_ stays empty, which tells the destructor to
    // skip the drop. The name joins the process id and a random number below 1000000, e.g. pid
    // 4242 and 17 give kalimbo_admin_4242_17, so parallel test processes rarely collide.
    ScratchDatabase() {
        if (testConninfo().isEmpty())
            return;
        name_ = QStringLiteral("kalimbo_admin_%1_%2")
                    .arg(getpid())
                    .arg(QRandomGenerator::global()->bounded(1000000));
        AdminConnection(testConninfo()).exec(("create database " + name_).toUtf8());
    }
    // AdminError is swallowed because an exception leaving a destructor would end the program.
    // "with (force)" makes PostgreSQL close any sessions still open on the database.
    ~ScratchDatabase() {
        if (name_.isEmpty())
            return;
        try {
            AdminConnection(testConninfo())
                .exec(("drop database if exists " + name_ + " with (force)").toUtf8());
        } catch (const AdminError&) {
        }
    }
    // The maintenance conninfo pointed at the scratch database; the tests pass this to every
    // command they run.
    QString conninfo() const { return withKey(testConninfo(), "dbname", name_); }

private:
    // Empty unless the constructor created a database.
    QString name_;
};

class ServerAdminDb : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so no database test runs
    // without a cluster.
    void SetUp() override {
        ASSERT_FALSE(testConninfo().isEmpty())
            << "KALIMBO_TEST_CONNINFO must name a migrated test database";
    }
};

}  // namespace

// Each case gets a fresh directory, and loadScripts must throw for the directory as a whole. The
// refused cases are a one-digit or five-digit prefix, a dash, an uppercase letter, an empty name
// part, a space, and two files sharing version 0001.
TEST(ServerAdminScripts, RefusesBadFileNames) {
    const QList<QStringList> cases = {{"1_short.sql"},           {"0001-dash.sql"},
                                      {"0001_Upper.sql"},        {"0001_.sql"},
                                      {"00001_five_digits.sql"}, {"0001_a.sql", "0001_b.sql"},
                                      {"0001_sp ace.sql"}};
    for (const QStringList& names : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString& n : names) writeFile(dir.path(), n, "select 1;");
        EXPECT_THROW(serveradmin::loadScripts(dir.path()), AdminError)
            << names.join(',').toStdString();
    }
}

// The version is the number in the prefix, so 0100_later.sql becomes 100, and a file not matching
// the script pattern is left out. A missing directory yields an empty list rather than an error.
TEST(ServerAdminScripts, SortsByVersionAndIgnoresOtherFiles) {
    QTemporaryDir dir;
    writeFile(dir.path(), "0100_later.sql", "select 100;");
    writeFile(dir.path(), "0002_second.sql", "select 2;");
    writeFile(dir.path(), "0010_tenth.sql", "select 10;");
    writeFile(dir.path(), "README.md", "not a script");
    const auto scripts = serveradmin::loadScripts(dir.path());
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0].version, 2);
    EXPECT_EQ(scripts[1].version, 10);
    EXPECT_EQ(scripts[2].version, 100);
    EXPECT_EQ(scripts[2].sql, QByteArray("select 100;"));
    EXPECT_TRUE(serveradmin::loadScripts(dir.path() + "/missing").empty());
}

// The project's own script directories must pass the naming rules and must not be empty.
TEST(ServerAdminScripts, ProjectScriptsLoad) {
    EXPECT_FALSE(serveradmin::loadScripts(kServerDir + "/migrations").empty());
    EXPECT_FALSE(serveradmin::loadScripts(kServerDir + "/demo").empty());
}

TEST(ServerAdminScripts, LineOfPosition) {
    struct Case {
        const char* sql;
        int position;
        int line;
    };
    const Case cases[] = {{"select 1;", 1, 1}, {"a\nb\nc", 3, 2}, {"a\nb\nc", 5, 3},
                          {"a\nb", 100, 2},    {"é\nx", 3, 2},    {"x", 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(serveradmin::lineOfPosition(c.sql, c.position), c.line) << c.sql;
}

// No case can reach a server, and "dbname=x" alone would fail to connect with code 1, so code 2
// shows each mistake is caught while parsing: missing conninfo, unknown command or option, --scale
// on migrate, a missing, zero, negative or non-numeric scale, a missing backup file or too many
// arguments.
TEST(ServerAdminCommandLine, UsageErrors) {
    const QList<QStringList> cases = {{},
                                      {"migrate"},
                                      {"demo"},
                                      {"frobnicate", "dbname=x"},
                                      {"migrate", "dbname=x", "--scale", "2"},
                                      {"demo", "dbname=x", "--scale"},
                                      {"demo", "dbname=x", "--scale", "0"},
                                      {"demo", "dbname=x", "--scale", "-3"},
                                      {"demo", "dbname=x", "--scale", "many"},
                                      {"demo", "dbname=x", "--size", "2"},
                                      {"backup", "dbname=x"},
                                      {"restore", "dbname=x"},
                                      {"backup", "dbname=x", "f", "g"}};
    for (const QStringList& args : cases) {
        const RunResult r = run(args, kServerDir + "/migrations", kServerDir + "/demo");
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // --help succeeds even with no script directories given.
    EXPECT_EQ(run({"--help"}, {}, {}).code, 0);
}

// A socket directory that does not exist makes the connection fail at once, which is reported with
// code 1.
TEST(ServerAdminCommandLine, UnreachableServerFails) {
    const RunResult r = run({"migrate", "host=/nonexistent/socket dbname=x user=x"},
                            kServerDir + "/migrations", kServerDir + "/demo");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("cannot connect")) << r.err.toStdString();
}

// The conninfo points at an unreachable socket, so the message "is not a KALIMBO backup" instead
// of "cannot connect" shows the file is checked before any connection. The files are empty, of
// another format, the header line alone, a non-numeric role count, and role sections the rest of
// the file does not fit.
TEST(ServerAdminCommandLine, RestoreRefusesWhatIsNoBackupBeforeTouchingTheServer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray magic = "KALIMBO-BACKUP 1\n";
    const QList<QByteArray> files = {"",
                                     "PGDMP custom archive",
                                     magic,
                                     magic + "ROLES x\n",
                                     magic + "ROLES 100\nshort",
                                     magic + "ROLES 2\n--\nDATA\n"};
    for (int i = 0; i < files.size(); ++i) {
        const QString name = QStringLiteral("f%1").arg(i);
        writeFile(dir.path(), name, files[i]);
        const RunResult r = run({"restore", "host=/nonexistent/socket dbname=x user=x",
                                 QDir(dir.path()).filePath(name)},
                                {}, {});
        EXPECT_EQ(r.code, 1) << i;
        EXPECT_TRUE(r.err.contains("is not a KALIMBO backup")) << i << r.err.toStdString();
    }
    // An unreadable file is reported as such, also with code 1.
    const RunResult missing =
        run({"restore", "dbname=x", QDir(dir.path()).filePath("none")}, {}, {});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("cannot read")) << missing.err.toStdString();
}

// Both commands must be idempotent: a second run changes no rows and reports that nothing was left
// to do.
TEST_F(ServerAdminDb, MigrateAndDemoTwiceChangeNothingTheSecondTime) {
    ScratchDatabase db;
    const QString m = kServerDir + "/migrations", d = kServerDir + "/demo";
    const RunResult first = run({"migrate", db.conninfo()}, m, d);
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    const RunResult second = run({"migrate", db.conninfo()}, m, d);
    ASSERT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains("up to date")) << second.out.toStdString();

    ASSERT_EQ(run({"demo", db.conninfo()}, m, d).code, 0);
    AdminConnection conn(db.conninfo());
    // The five counts are joined with '/' into one value, so a single comparison covers all
    // tables.
    const char* counts =
        "select (select count(*) from ivarto_db3.menu_tipe_detail) || '/' ||"
        " (select count(*) from ivarto_db3.vuser_menu) || '/' ||"
        " (select count(*) from ivarto_db3.item) || '/' ||"
        " (select count(*) from ivarto_db3.transaksi) || '/' ||"
        " (select count(*) from ivarto_db3.divisi)";
    const QStringList before = conn.column(counts);
    const RunResult again = run({"demo", db.conninfo()}, m, d);
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("already loaded")) << again.out.toStdString();
    EXPECT_EQ(conn.column(counts), before);
    // The bookkeeping tables hold one row per script file, so repeated runs recorded nothing
    // twice.
    EXPECT_EQ(scalarInt(conn, "select count(*) from public.schema_migrations"),
              static_cast<int>(serveradmin::loadScripts(m).size()));
    EXPECT_EQ(scalarInt(conn, "select count(*) from public.demo_loads"),
              static_cast<int>(serveradmin::loadScripts(d).size()));
}

// Each migration runs in its own transaction: 0001 stays recorded with its table, while the table
// created earlier in the failing 0002 is gone.
TEST_F(ServerAdminDb, FailedMigrationIsRolledBackAndReported) {
    ScratchDatabase db;
    QTemporaryDir m, d;
    writeFile(m.path(), "0001_first.sql", "create table first_t (a int);\n");
    writeFile(m.path(), "0002_broken.sql",
              "create table second_t (a int);\nselect no_such_function();\n");
    const RunResult r = run({"migrate", db.conninfo()}, m.path(), d.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("0002_broken.sql")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("no_such_function")) << r.err.toStdString();
    // The unknown function is called on the second line of the script, which the error position
    // must be turned into.
    EXPECT_TRUE(r.err.contains("line 2")) << r.err.toStdString();

    AdminConnection conn(db.conninfo());
    EXPECT_EQ(scalarInt(conn, "select count(*) from public.schema_migrations"), 1);
    EXPECT_EQ(scalarInt(conn, "select (to_regclass('public.first_t') is not null)::int"), 1);
    EXPECT_EQ(scalarInt(conn, "select (to_regclass('public.second_t') is not null)::int"), 0);

    // Demo data waits for a complete schema.
    const RunResult demo = run({"demo", db.conninfo()}, m.path(), d.path());
    EXPECT_EQ(demo.code, 1);
    // The message must point the user at migrate.
    EXPECT_TRUE(demo.err.contains("migrate")) << demo.err.toStdString();

    // Once the script is repaired, only the version not yet recorded is applied.
    writeFile(m.path(), "0002_broken.sql", "create table second_t (a int);\n");
    const RunResult fixed = run({"migrate", db.conninfo()}, m.path(), d.path());
    EXPECT_EQ(fixed.code, 0) << fixed.err.toStdString();
    EXPECT_TRUE(fixed.out.contains("applied 0002_broken.sql"));
    EXPECT_FALSE(fixed.out.contains("applied 0001_first.sql"));
    EXPECT_EQ(scalarInt(conn, "select (to_regclass('public.second_t') is not null)::int"), 1);
}

// Two refusals: scaling when the schema lacks the history procedure, and migrating when the
// database has recorded a version that no script file has any more.
TEST_F(ServerAdminDb, UnknownRecordedMigrationAndMissingHistoryFunctionFail) {
    ScratchDatabase db;
    QTemporaryDir m, d;
    writeFile(m.path(), "0001_first.sql", "create table first_t (a int);\n");
    writeFile(m.path(), "0002_second.sql", "create table second_t (a int);\n");
    ASSERT_EQ(run({"migrate", db.conninfo()}, m.path(), d.path()).code, 0);

    writeFile(d.path(), "0001_rows.sql", "insert into first_t values (1);\n");
    const RunResult scale = run({"demo", db.conninfo(), "--scale", "3"}, m.path(), d.path());
    EXPECT_EQ(scale.code, 1);
    EXPECT_TRUE(scale.err.contains("kalimbo_demo_generate_history")) << scale.err.toStdString();

    // Removing 0002 after it was applied leaves the database ahead of the scripts.
    QFile::remove(QDir(m.path()).filePath("0002_second.sql"));
    const RunResult older = run({"migrate", db.conninfo()}, m.path(), d.path());
    EXPECT_EQ(older.code, 1);
    EXPECT_TRUE(older.err.contains("0002")) << older.err.toStdString();
}

// The procedure records its argument, so a sum of 4 shows the --scale value reached it.
TEST_F(ServerAdminDb, ScaleCallsTheHistoryFunction) {
    ScratchDatabase db;
    QTemporaryDir m, d;
    writeFile(m.path(), "0001_history.sql",
              "create table history_calls (n integer);\n"
              "create procedure public.kalimbo_demo_generate_history(n integer)\n"
              "language sql as $$ insert into history_calls values (n) $$;\n");
    const RunResult r = run({"demo", db.conninfo(), "--scale", "4"}, m.path(), d.path());
    EXPECT_EQ(r.code, 1) << "demo before migrate must fail";
    ASSERT_EQ(run({"migrate", db.conninfo()}, m.path(), d.path()).code, 0);
    const RunResult ok = run({"demo", db.conninfo(), "--scale", "4"}, m.path(), d.path());
    ASSERT_EQ(ok.code, 0) << ok.err.toStdString();
    AdminConnection conn(db.conninfo());
    EXPECT_EQ(scalarInt(conn, "select sum(n) from history_calls"), 4);
}

// "Buat User" end to end: the administrator creates the login with a verifier computed on the
// client; the new user logs on with his name as password and is a clerk, nothing more.
TEST_F(ServerAdminDb, AdministratorCreatesALoginThatCanLogOn) {
    // The process id keeps the name apart from other runs.
    const QString name = QStringLiteral("tst_login_%1").arg(getpid());
    AdminConnection maint(testConninfo());
    // Declared after maint, so it is destroyed first and its reference stays valid; its destructor
    // also runs when an ASSERT ends the test early.
    struct Cleanup {
        AdminConnection& c;
        QString n;
        ~Cleanup() {
            try {
                c.exec(("drop role if exists " + n).toUtf8());
                c.column("delete from ivarto_db3.vuser where vuser = $1", {n});
            } catch (const AdminError&) {
            }
        }
    } cleanup{maint, name};
    // The application user row is added first, as an operator.
    maint.column(
        "insert into ivarto_db3.vuser (vuser, tipe, kd_div, iupdate) "
        "values ($1, 'OPERATOR', '220', '0')",
        {name});

    AdminConnection admin(testConninfo());
    // libpq computes the SCRAM verifier on the client, with the user's name as password, so
    // create_app_user only ever sees the verifier. The result is freed with PQfreemem, and null
    // means failure.
    char* verifier = PQencryptPasswordConn(admin.handle(), name.toUtf8().constData(),
                                           name.toUtf8().constData(), "scram-sha-256");
    ASSERT_NE(verifier, nullptr);
    const QString v = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    ASSERT_TRUE(v.startsWith("SCRAM-SHA-256$"));
    // The maintenance account connects as admin by role switch: the privilege check is the
    // administrator's, as it is for the client.
    admin.exec("set role admin");
    admin.column("select ivarto_db3.create_app_user($1, $2)", {name, v});

    // Logging on with the name as password must work, and the user must hold the operator role and
    // exactly the menu rows the operator type defines.
    AdminConnection user(withKey(withKey(testConninfo(), "user", name), "password", name));
    EXPECT_EQ(user.column("select current_user").value(0), name);
    EXPECT_EQ(user.column("select pg_has_role('varto_operator', 'MEMBER')::int").value(0), "1");
    EXPECT_EQ(
        user.column("select count(*) from ivarto_db3.vuser_menu").value(0),
        maint.column("select count(*) from ivarto_db3.menu_tipe_detail where tipe = 'OPERATOR'")
            .value(0));
    // Switching role, editing rights tables and widening its own role must all be refused.
    EXPECT_THROW(user.exec("set role varto_admin"), AdminError);
    EXPECT_THROW(user.exec("update ivarto_db3.menu_tipe set keterangan = keterangan"), AdminError);
    EXPECT_THROW(user.exec("alter role current_user createrole"), AdminError);

    // A wrong password must fail the connection itself.
    EXPECT_THROW(
        AdminConnection(withKey(withKey(testConninfo(), "user", name), "password", "wrong")),
        AdminError);
}

TEST_F(ServerAdminDb, ClerkLogonCannotTakeAdministratorRights) {
    // Relies on a clerk login in the test database whose password equals its name.
    AdminConnection clerk(withKey(withKey(testConninfo(), "user", "budi"), "password", "budi"));
    const char* refused[] = {
        "set role varto_admin",
        "set role varto_account_owner",
        "grant varto_admin to budi",
        "alter role budi createrole",
        "update ivarto_db3.vuser_menu set hak_input = '1'",
        "update ivarto_db3.menu_tipe_detail set hak_input = '1'",
        "insert into ivarto_db3.menu_tipe (tipe) values ('HACK')",
        "update ivarto_db3.vuser set tipe = 'ADMIN' where vuser = 'budi'",
        "select ivarto_db3.create_app_user('hack', 'x')",
    };
    // Each statement, from role switching and granting to editing rights tables and calling
    // create_app_user, must be refused on its own.
    for (const char* sql : refused) EXPECT_THROW(clerk.exec(sql), AdminError) << sql;
}

namespace {

// The consistency checks, one "name faults" row each.
std::map<QString, qlonglong> historyChecks(AdminConnection& conn) {
    // The check SQL comes from a file; each result row "name faults" is split at the space, e.g.
    // "nomor_urut 0" sets out["nomor_urut"] to 0. A missing count reads as 0, and a repeated name
    // keeps the last value.
    QFile f(QStringLiteral(KALIMBO_HISTORY_CHECKS));
    if (!f.open(QIODevice::ReadOnly))
        throw AdminError("cannot read " + f.fileName().toStdString());
    std::map<QString, qlonglong> out;
    for (const QString& row : conn.column(f.readAll())) {
        const QStringList parts = row.split(' ');
        out[parts.value(0)] = parts.value(1).toLongLong();
    }
    return out;
}

}  // namespace

// A scaled history must be what posting document by document would have left: sums equal to
// the ledger, the ledger equal to what the posting function writes for each document's lines,
// numbers without gaps, no warehouse stock below zero. The checks must also see each fault.
TEST_F(ServerAdminDb, ScaledHistoryIsWhatPostingWouldHaveLeft) {
    ScratchDatabase db;
    const QString m = kServerDir + "/migrations", d = kServerDir + "/demo";
    ASSERT_EQ(run({"migrate", db.conninfo()}, m, d).code, 0);
    AdminConnection conn(db.conninfo());
    // Lines across all four document detail tables; subtracting the count after the plain demo
    // load leaves only generated history.
    const QByteArray lines =
        "select (select count(*) from ivarto_db3.bukti_detail)"
        " + (select count(*) from ivarto_db3.bukti_detail4)"
        " + (select count(*) from ivarto_db3.bukti_detail_mkl)"
        " + (select count(*) from ivarto_db3.bukti_detail2)";
    const RunResult demo = run({"demo", db.conninfo()}, m, d);
    ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
    const int demoLines = scalarInt(conn, lines);
    // The smallest history (three months, still with every kind of chain), twice: the second
    // run adds as much again to the same months, numbered on from the first.
    for (int i = 1; i <= 2; ++i) {
        // The bounds grow with i because the counts add up: after the second run the history must
        // hold between 11000 and 14000 lines.
        const RunResult scaled = run({"demo", db.conninfo(), "--scale", "6000"}, m, d);
        ASSERT_EQ(scaled.code, 0) << scaled.err.toStdString();
        const int historyLines = scalarInt(conn, lines) - demoLines;
        EXPECT_GE(historyLines, i * 5500);
        EXPECT_LE(historyLines, i * 7000);
    }
    // three months of history before the demo months, locked up to their last day
    EXPECT_EQ(conn.column("select to_char(min(tgl), 'YYYY-MM') from ivarto_db3.bukti").value(0),
              "2026-06");
    EXPECT_EQ(conn.column("select transaksi::date from ivarto_db3.tutup_buku").value(0),
              "2026-08-31");

    // Eighteen checks are expected, each reporting no faults.
    const auto checks = historyChecks(conn);
    EXPECT_EQ(checks.size(), 18u);
    for (const auto& [name, faults] : checks) EXPECT_EQ(faults, 0) << name.toStdString();

    // Each posted document's ledger rows written once more by the posting function itself: every
    // row must then appear exactly twice (row triggers and sums left out; rolled back).
    conn.exec("begin; set local session_replication_role = replica");
    // In replica mode ordinary triggers do not fire, so the posting function adds only its own
    // ledger rows for every posted document of the four kinds, with no totals.
    conn.column(
        "select count(ivarto_db3.kartu_stok_tulis(h.sumber, h.ibukti)) from ("
        " select 'bukti' as sumber, ibukti from ivarto_db3.bukti where ispost = '1'"
        " union all select 'bukti4', ibukti from ivarto_db3.bukti4 where ispost = '1'"
        " union all select 'bukti_mkl', ibukti from ivarto_db3.bukti_mkl where ispost = '1'"
        " union all select 'bukti2', ibukti from ivarto_db3.bukti2 where ispost = '1') h");
    // Rows are compared as whole-row text: a row seen once or three times means the stored ledger
    // differs from what posting writes.
    EXPECT_EQ(scalarInt(conn,
                        "select count(*) from (select k::text from ivarto_db3.kartu_stok k"
                        " group by k::text having count(*) <> 2) x"),
              0);
    // The rollback discards the duplicated rows.
    conn.exec("rollback");

    // A damaging statement and the name of the check that must report it.
    struct Fault {
        const char* sql;
        const char* check;
    };
    // Each fault changes a single row, picked by lowest ctid or highest document id.
    const Fault faults[] = {
        {"update ivarto_db3.kartu_stok_total set qty_in = qty_in + 1"
         " where ctid = (select min(ctid) from ivarto_db3.kartu_stok_total)",
         "kartu_stok_total"},
        {"delete from ivarto_db3.kartu_stok_saldo"
         " where ctid = (select min(ctid) from ivarto_db3.kartu_stok_saldo)",
         "kartu_stok_saldo"},
        {"update ivarto_db3.kartu_stok_harian set tgl = tgl + interval '1 day'"
         " where ctid = (select min(ctid) from ivarto_db3.kartu_stok_harian)",
         "kartu_stok_harian"},
        {"update ivarto_db3.kartu_stok_harian_gw set qty_out = qty_out + 1000000"
         " where ctid = (select min(ctid) from ivarto_db3.kartu_stok_harian_gw"
         " where jns_lokasi = 'LOKASI' and kd_warna <> 'Z01')",
         "stok_gudang_minus"},
        {"update qrnt02.vvbon_barang_nbb set qty = qty + 1"
         " where ctid = (select min(ctid) from qrnt02.vvbon_barang_nbb)",
         "bon_nbb_total"},
        {"update ivarto_db3.bukti set no_nota = left(no_nota, 9) || '99999'"
         " where ibukti = (select max(ibukti) from ivarto_db3.bukti where ispost = '1')",
         "nomor_tanpa_celah"},
        {"delete from ivarto_db3.nomor_dokumen"
         " where no_nota = (select max(no_nota) from ivarto_db3.bukti4)",
         "nomor_dokumen"},
        {"update ivarto_db3.realisasi_po set qty_pcs = qty_pcs - 1"
         " where ctid = (select min(ctid) from ivarto_db3.realisasi_po)",
         "realisasi_po"},
        {"update ivarto_db3.nomor_urut set nomor = nomor + 1"
         " where ctid = (select min(ctid) from ivarto_db3.nomor_urut)",
         "nomor_urut"},
        {"update ivarto_db3.bukti2 set ispost = '0'"
         " where ibukti = (select max(ibukti) from ivarto_db3.bukti2 where ispost = '1')",
         "belum_post"},
        {"update ivarto_db3.kartu_stok set qty_out2 = qty_out2 + 1000"
         " where ctid = (select min(ctid) from ivarto_db3.kartu_stok where kd_item1 = '811'"
         " and qty_out2 > 0)",
         "saldo_jet_dyeing_minus"},
    };
    // Each fault touches other rows than the others, so one run of the checks sees them all.
    conn.exec("begin; set local session_replication_role = replica");
    // All faults go in at once, with triggers off so nothing recomputes the sums behind them.
    for (const Fault& f : faults) conn.exec(f.sql);
    const auto broken = historyChecks(conn);
    conn.exec("rollback");
    for (const Fault& f : faults)
        EXPECT_GT(broken.count(f.check) ? broken.at(f.check) : 0, 0) << f.check;
}
