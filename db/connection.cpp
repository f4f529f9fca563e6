/*
 * Wraps one libpq connection for the rest of the program. It opens the connection and turns a
 * failed open into a DbError. Statements with :name binds are rewritten to $n, with typed text
 * values, and sent asynchronously. While a statement runs, waitForResult polls the socket and
 * processes Qt events whenever an observer is set. The busy_ and cancelSent_ flags shared by bind,
 * waitForResult and cancel refuse nested statements and limit cancel requests to one per
 * statement. Transaction sends begin, commit or rollback over the same connection.
 */
#include "db/connection.h"

#include "db/error.h"
#include "db/sqltext.h"

#include <libpq-fe.h>
#include <poll.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace db {
namespace {

// These are the standard PostgreSQL type OIDs for text, timestamp, int8 and numeric. They are sent
// with each bind so the server knows every parameter's type.
constexpr Oid kText = 25, kTimestamp = 1114, kInt8 = 20, kNumeric = 1700;

// Installed as the notice processor, so server notices are dropped rather than printed.
void ignoreNotice(void*, const char*) {}

// With TZ unset, glibc stats /etc/localtime on every local-time conversion, which made reading
// timestamps several times slower than reading text. Naming the same file keeps the zone.
void pinLocalZone() {
    // The lambda runs once per process, when the first Connection is built. A TZ already set in
    // the environment is left as it is.
    static const bool done = [] {
        if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
            qputenv("TZ", ":/etc/localtime");
        return true;
    }();
    (void)done;
}

// libpq's connection messages carry a prefix ("connection to server ... failed: FATAL:  ");
// the user sees the server's part only.
QString connectionMessage(pg_conn* conn) {
    QString m = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    // FATAL is looked for first, and within each marker its last occurrence wins. Example:
    // "connection to server at ... failed: FATAL:  password authentication failed" becomes
    // "password authentication failed". With no marker, the whole trimmed text is kept.
    for (const char* marker : {"FATAL:  ", "ERROR:  "}) {
        const qsizetype at = m.lastIndexOf(QLatin1String(marker));
        if (at >= 0)
            return m.mid(at + qsizetype(qstrlen(marker))).trimmed();
    }
    return m;
}

DbError errorOf(pg_result* res, pg_conn* conn) {
    // With a result, the primary message and SQLSTATE come from its diagnostic fields. Without one
    // (a failed send), the connection's message is used and the state stays empty.
    const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    const QString text = primary ? QString::fromUtf8(primary) : connectionMessage(conn);
    return DbError(text, state ? QString::fromLatin1(state) : QString());
}

QString numberText(double d) {
    // Every non-finite value, infinities included, is sent as "NaN".
    if (!std::isfinite(d))
        return QStringLiteral("NaN");
    char buf[64];
    // to_chars gives the shortest text that reads back to the same double, so 0.1 becomes "0.1"
    // rather than a long expansion.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return QString::fromLatin1(buf, end - buf);
}

// Text form of a bind value for the type it travels as.
QByteArray bindText(const QString& name, const Param& p) {
    const QVariant& v = p.value;
    switch (p.type) {
        // A date goes as yyyy-MM-dd and a date-time as yyyy-MM-dd HH:mm:ss.zzz. Any other value
        // type falls through to the generic text conversion at the end.
        case ParamType::Date:
            if (v.metaType().id() == QMetaType::QDate)
                return v.toDate().toString(Qt::ISODate).toUtf8();
            if (v.metaType().id() == QMetaType::QDateTime)
                return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
            break;
        case ParamType::Integer: {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            // A value such as "12" gives "12". Text that does not convert, such as "abc", throws
            // with SQLSTATE 22P02 before anything is sent.
            if (!ok)
                throw DbError(QStringLiteral("Nilai '%1' untuk variabel :%2 bukan bilangan bulat")
                                  .arg(v.toString(), name),
                              QStringLiteral("22P02"));
            return QByteArray::number(n);
        }
        case ParamType::Number:
            // Only float and double go through numberText; strings, integers and other types take
            // the generic path.
            if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
                return numberText(v.toDouble()).toUtf8();
            break;
        case ParamType::String:
            break;
    }
    // Booleans go as t and f, the server's own text form.
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? "t" : "f";
    return v.toString().toUtf8();
}

Oid oidOf(ParamType t) {
    switch (t) {
        case ParamType::Date:
            // Dates and date-times both travel as timestamp; String and every other type travel as
            // text.
            return kTimestamp;
        case ParamType::Integer:
            return kInt8;
        case ParamType::Number:
            return kNumeric;
        case ParamType::String:
            break;
    }
    return kText;
}

}  // namespace

Connection::Connection(pg_conn* conn) : conn_(conn) {
    // The zone is pinned before any statement runs, so every timestamp read on this connection
    // already benefits.
    pinLocalZone();
    PQsetNoticeProcessor(conn_, ignoreNotice, nullptr);
    // UTF8 matches the toUtf8 and fromUtf8 conversions used on every text sent and received here.
    PQsetClientEncoding(conn_, "UTF8");
}

Connection::~Connection() {
    if (conn_)
        PQfinish(conn_);
}

std::unique_ptr<Connection> Connection::adopt(pg_conn* c) {
    if (PQstatus(c) != CONNECTION_OK) {
        // The message is read before PQfinish, because PQfinish frees the connection it comes
        // from.
        DbError e(connectionMessage(c));
        PQfinish(c);
        throw e;
    }
    std::unique_ptr<Connection> conn(new Connection(c));
    // Sets ISO output for dates and day-month-year order for ambiguous date input on every new
    // session.
    conn->run(QStringLiteral("set datestyle to 'ISO, DMY'"));
    return conn;
}

std::unique_ptr<Connection> Connection::open(const QString& conninfo) {
    return adopt(PQconnectdb(conninfo.toUtf8().constData()));
}

std::unique_ptr<Connection> Connection::open(const QStringList& keywords,
                                             const QStringList& values) {
    std::vector<QByteArray> k, v;
    std::vector<const char*> kp, vp;
    for (const QString& s : keywords) k.push_back(s.toUtf8());
    for (const QString& s : values) v.push_back(s.toUtf8());
    // Pairs are taken only up to the shorter list; extra keywords or values are dropped.
    for (std::size_t i = 0; i < k.size() && i < v.size(); ++i) {
        kp.push_back(k[i].constData());
        vp.push_back(v[i].constData());
    }
    // PQconnectdbParams expects both arrays to end with a null pointer.
    kp.push_back(nullptr);
    vp.push_back(nullptr);
    // expand_dbname = 0: a value is never read as a connection string.
    pg_conn* c = PQconnectdbParams(kp.data(), vp.data(), 0);
    // Passwords are not kept beyond the call.
    for (QByteArray& b : v) b.fill('\0');
    return adopt(c);
}

// A statement's text with its binds as $n, and the bound values as libpq takes them.
struct Connection::Bound {
    // The UTF-8 statement text with $n in place of each :name.
    QByteArray text;
    // Owns the bytes of each bound value; values points into these.
    std::vector<QByteArray> texts;
    // One pointer per $n, or null for SQL NULL, as PQsendQueryParams takes them.
    std::vector<const char*> values;
    // One OID per $n, taken from each parameter's ParamType.
    std::vector<Oid> types;
    bool hasBinds = false;
};

Connection::Bound Connection::bind(const QString& sql, const Params& params) const {
    // busy_ stays set while a statement is waited on. A statement started from an event handled
    // during that wait is refused here.
    if (busy_)
        throw DbError(QStringLiteral("Perintah sebelumnya masih berjalan, tunggu sampai selesai"));
    const BoundSql b = bindSql(sql);
    Bound out;
    out.hasBinds = !b.names.isEmpty();
    out.texts.reserve(b.names.size());
    for (const QString& name : b.names) {
        const Param* p = params.find(name);
        // Every bind name in the text needs a value, otherwise the call throws with 42P02.
        if (!p)
            throw DbError(QStringLiteral("Variabel :%1 belum diisi").arg(name), "42P02");
        out.types.push_back(oidOf(p->type));
        // An invalid or null QVariant is sent as a null pointer, which the server reads as NULL of
        // the declared type.
        if (p->value.isValid() && !p->value.isNull()) {
            out.texts.push_back(bindText(name, *p));  // reserved: the pointer stays valid
            out.values.push_back(out.texts.back().constData());
        } else {
            out.texts.emplace_back();
            out.values.push_back(nullptr);
        }
    }
    out.text = b.sql.toUtf8();
    return out;
}

void Connection::close() {
    if (!conn_)
        return;
    PQfinish(conn_);
    conn_ = nullptr;
    // Prepared statements belong to the server session, so the map is emptied together with it.
    prepared_.clear();
}

void Connection::requireOpen() const {
    if (!conn_)
        throw DbError(QStringLiteral("Belum login ke database"));
}

Result Connection::exec(const QString& sql, const Params& params) {
    requireOpen();
    const Bound b = bind(sql, params);
    // Without binds the simple protocol also takes several statements in one text.
    const int sent = !b.hasBinds
                         ? PQsendQuery(conn_, b.text.constData())
                         : PQsendQueryParams(conn_, b.text.constData(), int(b.values.size()),
                                             b.types.data(), b.values.data(), nullptr, nullptr, 0);
    // A failed send carries no result, so the connection's own message is used.
    if (!sent)
        throw errorOf(nullptr, conn_);
    return waitForResult();
}

Result Connection::execPrepared(const QString& sql, const Params& params) {
    requireOpen();
    const Bound b = bind(sql, params);
    // The same text with other parameter types is another statement.
    std::string key(b.text.constData(), std::size_t(b.text.size()));
    // Example: a text with one string bind gets the key "<text>\0" followed by "25". The same text
    // bound as an integer gets "\0" followed by "20", and so a different name.
    for (const Oid t : b.types) key += '\0' + std::to_string(t);
    auto found = prepared_.find(key);
    if (found == prepared_.end()) {
        // Names are numbered by map size: the third distinct key becomes kalimbo_3. The map only
        // grows until close, so no name repeats within one session.
        const std::string name = "kalimbo_" + std::to_string(prepared_.size() + 1);
        if (!PQsendPrepare(conn_, name.c_str(), b.text.constData(), int(b.types.size()),
                           b.types.data()))
            throw errorOf(nullptr, conn_);
        // A failed prepare throws here before the key is stored, so the next call prepares it
        // again.
        waitForResult();
        found = prepared_.emplace(std::move(key), name).first;
    }
    if (!PQsendQueryPrepared(conn_, found->second.c_str(), int(b.values.size()), b.values.data(),
                             nullptr, nullptr, 0))
        throw errorOf(nullptr, conn_);
    return waitForResult();
}

Result Connection::waitForResult() {
    busy_ = true;
    // Cleared on each statement so that cancel may send one request for it.
    cancelSent_ = false;
    struct Done {
        explicit Done(Connection* conn) : c(conn) {}
        Done(const Done&) = delete;
        Done& operator=(const Done&) = delete;
        Connection* c;
        ~Done() {
            c->busy_ = false;
            if (c->observer_)
                c->observer_->finished();
        }
    };
    // Done exists only in the polling branch. Its destructor clears busy_ and tells the observer
    // finished, even when an exception leaves this method.
    std::optional<Done> done;
    if (observer_ && QCoreApplication::instance()) {
        done.emplace(this);
        observer_->started();
        const int socket = PQsocket(conn_);
        // Loops until libpq has a whole result. Each pass checks for a cancel request, waits up to
        // 25 ms on the socket, then lets Qt process events for up to 25 ms.
        while (PQconsumeInput(conn_) && PQisBusy(conn_)) {
            if (observer_ && observer_->cancelRequested())
                cancel();
            pollfd fd{socket, POLLIN, 0};
            ::poll(&fd, 1, 25);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
        }
    }
    requireOpen();  // a logoff from an event handled while waiting
    Result last;
    std::optional<DbError> failure;
    // Without an observer, PQgetResult blocks here until the server answers. All results are
    // drained, because libpq takes no new command before the null result. The first error is kept
    // and the last result is returned.
    while (pg_result* r = PQgetResult(conn_)) {
        const ExecStatusType st = PQresultStatus(r);
        if ((st == PGRES_FATAL_ERROR || st == PGRES_BAD_RESPONSE) && !failure)
            failure = errorOf(r, conn_);
        last = Result(r);
    }
    // Without a Done guard, busy_ is cleared here before any error is thrown.
    if (!done)
        busy_ = false;
    if (failure)
        throw *failure;
    // Catches a connection that broke while the results were being read.
    if (PQstatus(conn_) != CONNECTION_OK)
        throw errorOf(nullptr, conn_);
    return last;
}

void Connection::run(const QString& sql, const Params& params) {
    exec(sql, params);
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
    Result r = exec(sql, params);
    // Returns a null QVariant when the statement gives no row or no column.
    if (r.rowCount() == 0 || r.columnCount() == 0)
        return {};
    return r.value(0, 0);
}

void Connection::cancel() {
    // Does nothing when idle, and sends at most one request per statement.
    if (!busy_ || cancelSent_)
        return;
    cancelSent_ = true;
    if (PGcancel* c = PQgetCancel(conn_)) {
        char err[256];
        PQcancel(c, err, sizeof err);  // a failed request leaves the statement running
        PQfreeCancel(c);
    }
}

QString Connection::user() const {
    return QString::fromUtf8(PQuser(conn_));
}
QString Connection::database() const {
    return QString::fromUtf8(PQdb(conn_));
}
int Connection::backendPid() const {
    return PQbackendPID(conn_);
}
// False after close and after a broken connection.
bool Connection::isOk() const {
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

QString Connection::quoteIdentifier(const QString& name) const {
    requireOpen();
    const QByteArray n = name.toUtf8();
    // libpq escapes according to the connection's encoding and allocates the result, which must be
    // released with PQfreemem.
    char* q = PQescapeIdentifier(conn_, n.constData(), std::size_t(n.size()));
    if (!q)
        throw errorOf(nullptr, conn_);
    QString out = QString::fromUtf8(q);
    PQfreemem(q);
    return out;
}

QString Connection::quoteLiteral(const QString& text) const {
    requireOpen();
    const QByteArray n = text.toUtf8();
    char* q = PQescapeLiteral(conn_, n.constData(), std::size_t(n.size()));
    if (!q)
        throw errorOf(nullptr, conn_);
    QString out = QString::fromUtf8(q);
    PQfreemem(q);
    return out;
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    // If begin fails, the constructor throws and no destructor will send a rollback.
    connection_.run(QStringLiteral("begin"));
}

// A rollback failure is swallowed. The destructor also runs during stack unwinding, where a second
// exception would end the program.
Transaction::~Transaction() {
    if (open_) {
        try {
            connection_.run(QStringLiteral("rollback"));
        } catch (...) {
            // The connection may be gone; nothing more to undo here.
        }
    }
}

void Transaction::commit() {
    // open_ is cleared before sending, so a failed commit is not followed by a rollback from the
    // destructor.
    open_ = false;
    connection_.run(QStringLiteral("commit"));
}

QVariant Transaction::commitThen(const QString& sql) {
    open_ = false;
    // Both statements go in one text through the simple protocol; scalar returns the first value
    // of the last result.
    return connection_.scalar(QStringLiteral("commit; ") + sql);
}

void Transaction::rollback() {
    open_ = false;
    connection_.run(QStringLiteral("rollback"));
}

}  // namespace db
