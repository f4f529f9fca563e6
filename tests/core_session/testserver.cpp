/*
 * Helpers for the session tests that talk to the test server. host and dbname parse the test
 * connection string with libpq, and writeServiceFile turns them into a service file that libpq
 * finds through PGSERVICEFILE. ScratchClerk and BannerStampGuard run their setup SQL on an admin
 * connection the caller keeps alive, and undo it in their destructors. The guard holds a session
 * advisory lock on that connection, so the connection must outlive it.
 */
#include "testserver.h"

#include "db/connection.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>

#include <libpq-fe.h>

#include <unistd.h>
#include <cstdlib>
#include <stdexcept>

namespace testserver {
namespace {

// Parses the whole conninfo on each call and returns the keyword's value, or an empty string when
// it is absent or unset; throws when the string cannot be parsed, after freeing libpq's error
// text.
QString option(const char* keyword) {
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(testenv::conninfo().toUtf8().constData(), &err);
    if (opts == nullptr) {
        PQfreemem(err);
        throw std::runtime_error("KALIMBO_TEST_CONNINFO cannot be parsed");
    }
    QString value;
    for (PQconninfoOption* o = opts; o->keyword != nullptr; ++o) {
        if (qstrcmp(o->keyword, keyword) == 0 && o->val != nullptr) {
            value = QString::fromUtf8(o->val);
        }
    }
    PQconninfoFree(opts);
    return value;
}

}  // namespace

// Falls back to KALIMBO_TEST_SOCKET when the conninfo names no host; empty when neither gives one.
QString host() {
    QString h = option("host");
    if (!h.isEmpty()) {
        return h;
    }
    const char* socket = std::getenv("KALIMBO_TEST_SOCKET");
    return socket != nullptr ? QString::fromLocal8Bit(socket) : QString();
}

QString dbname() {
    return option("dbname");
}

// Writes only host and dbname under the service section, overwriting any earlier file, and sets
// PGSERVICEFILE for this process; throws if the file cannot be opened.
QString writeServiceFile(const QString& directory, const QString& service) {
    QString path = QDir(directory).filePath(QStringLiteral("pg_service.conf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw std::runtime_error("cannot write pg_service.conf");
    }
    f.write(QStringLiteral("[%1]\nhost=%2\ndbname=%3\n").arg(service, host(), dbname()).toUtf8());
    f.close();
    qputenv("PGSERVICEFILE", path.toLocal8Bit());
    return path;
}

// Name and password carry the process id, e.g. prefix "tamu" in process 1234 gives "tamu_1234", so
// test processes running at the same time on one server do not collide.
ScratchClerk::ScratchClerk(db::Connection& admin, const char* prefix)
    : name(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(getpid())),
      password(QStringLiteral("Rahasia-%1").arg(getpid())),
      admin_(admin) {
    // Both values are quoted by the connection before being spliced into the statement.
    admin_.run(QStringLiteral("create role %1 login password %2 in role varto_operator")
                   .arg(admin_.quoteIdentifier(name), admin_.quoteLiteral(password)));
}

// Errors are swallowed so that a destructor run during stack unwinding cannot throw; "if exists"
// also covers a role that was never made.
ScratchClerk::~ScratchClerk() {
    try {
        admin_.run(QStringLiteral("drop role if exists %1").arg(admin_.quoteIdentifier(name)));
    } catch (...) {
    }
}

namespace {
// Any fixed number; every test that saves the banner record takes it.
const char* const kBannerLock = "select pg_advisory_lock(4711001)";
// Session-level advisory lock: pg_advisory_lock waits until no other session holds the same key.
const char* const kBannerUnlock = "select pg_advisory_unlock(4711001)";
}  // namespace

// The lock comes first, so another guard cannot mark or read the record in between; setting
// session_replication_role to replica keeps ordinary triggers from firing during the marking, and
// origin restores them.
BannerStampGuard::BannerStampGuard(db::Connection& admin) : admin_(admin) {
    admin_.run(QString::fromLatin1(kBannerLock));
    // The stamping trigger would overwrite the marks; the maintenance account bypasses it.
    admin_.run(QStringLiteral("set session_replication_role = replica"));
    admin_.run(
        QStringLiteral("update ivarto_db3.myinfo set opr_insert = 'lain', "
                       "tgl_insert = timestamp '2000-01-01 00:00:00'"));
    admin_.run(QStringLiteral("set session_replication_role = origin"));
    // Server clock to whole seconds, read after the marking, as the lower bound for the fresh
    // stamp.
    before = admin_.scalar(QStringLiteral("select localtimestamp(0)")).toDateTime();
}

// Releases only the lock; the marks are left as the test's save changed them.
BannerStampGuard::~BannerStampGuard() {
    admin_.run(QString::fromLatin1(kBannerUnlock));
}

}  // namespace testserver
