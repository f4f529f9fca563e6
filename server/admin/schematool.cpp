/*
 * Applies numbered SQL scripts to PostgreSQL and dispatches the admin command line. loadScripts
 * reads and checks the script files; AdminConnection wraps a libpq connection whose exec and
 * column throw AdminError carrying the server's message as shaped by describeError. applyPending
 * takes an advisory lock, reads the record table of the kind (creating it if missing), refuses a
 * database that records versions unknown to this build, and commits each unrecorded script
 * together with its record row. runCommandLine sends backup and restore to the backup code, and
 * otherwise migrates, or for demo requires a current schema, loads the demo scripts and optionally
 * generates history; exit codes are 0, 1 on failure, 2 on bad usage.
 */
#include "server/admin/schematool.h"

#include "server/admin/backup.h"

#include <libpq-fe.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace serveradmin {

namespace {

// Lets ResultPtr free each PGresult with PQclear on every path, thrown errors included.
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// Empty when the server did not send that field.
QString field(const PGresult* r, int code) {
    const char* v = PQresultErrorField(r, code);
    return v ? QString::fromUtf8(v) : QString();
}

// The server's own message, with the line of the script it points at when there is one.
QString describeError(const PGresult* r, const PGconn* conn, const QByteArray& sql,
                      const QString& what) {
    // Falls back to the connection's own message when there is no result or no primary field, as
    // after a lost connection.
    QString primary = r ? field(r, PG_DIAG_MESSAGE_PRIMARY) : QString();
    if (primary.isEmpty())
        primary = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    QString msg = what.isEmpty() ? primary : what + ": " + primary;
    if (r) {
        bool ok = false;
        const int pos = field(r, PG_DIAG_STATEMENT_POSITION).toInt(&ok);
        // The position is a 1-based character offset; the line and the context are only added when
        // what names a script, because only then is sql worth pointing into.
        if (ok && pos > 0 && !what.isEmpty())
            msg += QStringLiteral(" (line %1)").arg(lineOfPosition(sql, pos));
        const QString detail = field(r, PG_DIAG_MESSAGE_DETAIL);
        if (!detail.isEmpty())
            msg += "\n  detail: " + detail;
        const QString hint = field(r, PG_DIAG_MESSAGE_HINT);
        if (!hint.isEmpty())
            msg += "\n  hint: " + hint;
        const QString context = field(r, PG_DIAG_CONTEXT);
        if (!context.isEmpty() && !what.isEmpty())
            msg += "\n  context: " + context;
    }
    return msg;
}

// Notices of idempotent statements ("already exists, skipping") are noise; warnings are not.
void noticeReceiver(void*, const PGresult* r) {
    // The non-localized severity compares the same under any server language; notices and the
    // other levels are dropped.
    const QString severity = field(r, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (severity == QLatin1String("WARNING"))
        fprintf(stderr, "kalimbo-admin: server warning: %s\n",
                PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
}

QString recordTable(ScriptKind kind) {
    return kind == ScriptKind::Migration ? QStringLiteral("public.schema_migrations")
                                         : QStringLiteral("public.demo_loads");
}

QString kindName(ScriptKind kind) {
    return kind == ScriptKind::Migration ? QStringLiteral("migration")
                                         : QStringLiteral("demo file");
}

QString checksum(const QByteArray& sql) {
    return QString::fromLatin1(QCryptographicHash::hash(sql, QCryptographicHash::Sha256).toHex());
}

struct Recorded {
    QString name;
    QString checksum;
};

// Creating the record table on demand lets the first run work on an empty database. Rows come back
// as "version checksum name"; the hex checksum has no spaces, so "3 ab… 0003_x.sql" splits into
// version 3, the checksum, and the rest as name.
std::map<int, Recorded> recordedScripts(AdminConnection& db, ScriptKind kind) {
    const QString table = recordTable(kind);
    db.exec(QStringLiteral("create table if not exists %1 ("
                           " version integer primary key,"
                           " name text not null,"
                           " checksum text not null,"
                           " applied_at timestamptz not null default now())")
                .arg(table)
                .toUtf8());
    std::map<int, Recorded> out;
    const QStringList rows =
        db.column(QStringLiteral("select version || ' ' || checksum || ' ' || name from %1")
                      .arg(table)
                      .toUtf8());
    for (const QString& row : rows) {
        const QStringList parts = row.split(' ');
        if (parts.size() < 3)
            continue;
        out[parts[0].toInt()] = Recorded{parts.mid(2).join(' '), parts[1]};
    }
    return out;
}

// Matches by version only; a changed checksum does not make a script pending.
int pendingCount(AdminConnection& db, ScriptKind kind, const std::vector<Script>& scripts) {
    const auto recorded = recordedScripts(db, kind);
    return static_cast<int>(std::count_if(scripts.begin(), scripts.end(), [&](const Script& s) {
        return recorded.find(s.version) == recorded.end();
    }));
}

const char* kUsage =
    "usage: kalimbo-admin migrate \"<libpq conninfo>\"\n"
    "       kalimbo-admin demo \"<libpq conninfo>\" [--scale N]\n"
    "       kalimbo-admin backup \"<libpq conninfo>\" FILE\n"
    "       kalimbo-admin restore \"<libpq conninfo>\" FILE\n"
    "  migrate  creates or upgrades the schema (pending migrations, each in one transaction)\n"
    "  demo     loads the demo data not loaded yet; --scale N then generates N units of\n"
    "           document history through public.kalimbo_demo_generate_history(n)\n"
    "  backup   writes the database (pg_dump, custom format) and the application's roles,\n"
    "           their memberships and password verifiers into FILE\n"
    "  restore  creates the roles and restores FILE into a new, empty database\n"
    "Run them as the maintenance superuser.";

}  // namespace

std::vector<Script> loadScripts(const QString& directory) {
    // Four digits, an underscore, then lower-case letters, digits or underscores:
    // "0012_add_units.sql" is version 12, "12_x.sql" is rejected. A bad name throws instead of
    // being skipped.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})_[a-z0-9_]+\\.sql$"));
    std::vector<Script> scripts;
    QDir dir(directory);
    // A missing directory gives an empty list; the callers decide whether that is an error.
    if (!dir.exists())
        return scripts;
    std::set<int> seen;
    const QStringList names = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const auto m = pattern.match(name);
        if (!m.hasMatch())
            throw AdminError(QStringLiteral("%1: the name must be NNNN_name.sql (digits, then "
                                            "lower-case letters, digits or _)")
                                 .arg(name)
                                 .toStdString());
        const int version = m.captured(1).toInt();
        // "0012_a.sql" and "0012_b.sql" both claim version 12 and fail here.
        if (!seen.insert(version).second)
            throw AdminError(QStringLiteral("%1: version %2 is used twice")
                                 .arg(name)
                                 .arg(version)
                                 .toStdString());
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw AdminError(
                QStringLiteral("%1: cannot read: %2").arg(name, file.errorString()).toStdString());
        scripts.push_back(Script{version, name, file.readAll()});
    }
    // Numeric order, so application order depends on the version alone.
    std::sort(scripts.begin(), scripts.end(),
              [](const Script& a, const Script& b) { return a.version < b.version; });
    return scripts;
}

int lineOfPosition(const QByteArray& sql, int position) {
    // The server counts characters; the scripts are UTF-8.
    const QString text = QString::fromUtf8(sql);
    const int end = std::min<int>(position - 1, static_cast<int>(text.size()));
    return static_cast<int>(text.left(std::max(end, 0)).count(QLatin1Char('\n'))) + 1;
}

AdminConnection::AdminConnection(const QString& conninfo) {
    // The handle is freed and nulled before throwing, since the destructor does not run when the
    // constructor throws.
    conn_ = PQconnectdb(conninfo.toUtf8().constData());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        const QString msg = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed()
                                  : QStringLiteral("out of memory");
        if (conn_)
            PQfinish(conn_);
        conn_ = nullptr;
        throw AdminError(QStringLiteral("cannot connect: %1").arg(msg).toStdString());
    }
    // Set once per connection, so every exec and column goes through the notice filter.
    PQsetNoticeReceiver(conn_, noticeReceiver, nullptr);
}

AdminConnection::~AdminConnection() {
    if (conn_)
        PQfinish(conn_);
}

void AdminConnection::exec(const QByteArray& sql, const QString& what) {
    // PQexec runs several semicolon-separated statements in one call, so a whole script is a
    // single exec; an empty script returns PGRES_EMPTY_QUERY and is accepted.
    ResultPtr r(PQexec(conn_, sql.constData()));
    const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        throw AdminError(describeError(r.get(), conn_, sql, what).toStdString());
}

// PQexecParams runs exactly one statement with all parameters sent as text and their types
// inferred by the server. values must outlive pointers, which point into its buffers. A NULL value
// comes back from PQgetvalue as an empty string.
QStringList AdminConnection::column(const QByteArray& sql, const QStringList& params) {
    std::vector<QByteArray> values;
    std::vector<const char*> pointers;
    values.reserve(params.size());
    pointers.reserve(params.size());
    for (const QString& p : params) values.push_back(p.toUtf8());
    for (const QByteArray& v : values) pointers.push_back(v.constData());
    ResultPtr r(PQexecParams(conn_, sql.constData(), static_cast<int>(pointers.size()), nullptr,
                             pointers.data(), nullptr, nullptr, 0));
    const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw AdminError(describeError(r.get(), conn_, sql, {}).toStdString());
    QStringList out;
    if (status == PGRES_TUPLES_OK && PQnfields(r.get()) > 0)
        for (int i = 0; i < PQntuples(r.get()); ++i)
            out << QString::fromUtf8(PQgetvalue(r.get(), i, 0));
    return out;
}

int applyPending(AdminConnection& db, ScriptKind kind, const std::vector<Script>& scripts,
                 const Log& log) {
    // Two runs against one database wait for each other instead of interleaving.
    db.exec("select pg_advisory_lock(hashtext('kalimbo-admin'))");
    const auto recorded = recordedScripts(db, kind);

    std::set<int> known;
    for (const Script& s : scripts) known.insert(s.version);
    // A version recorded in the database but absent here means a newer build has run, and applying
    // older scripts over it is refused.
    for (const auto& [version, rec] : recorded) {
        if (known.count(version) == 0)
            throw AdminError(QStringLiteral("the database records %1 %2 (%3), which this "
                                            "kalimbo-admin does not contain; use a newer build")
                                 .arg(kindName(kind))
                                 .arg(version, 4, 10, QLatin1Char('0'))
                                 .arg(rec.name)
                                 .toStdString());
    }

    int applied = 0;
    for (const Script& s : scripts) {
        const auto it = recorded.find(s.version);
        if (it != recorded.end()) {
            // A script edited after it was applied only draws a warning; it is never run again.
            if (it->second.checksum != checksum(s.sql))
                log(QStringLiteral("warning: %1 has changed since it was applied; it is not "
                                   "applied again")
                        .arg(s.fileName));
            continue;
        }
        // The script and its record row commit together, so a failing script leaves neither its
        // changes nor a record.
        db.exec("begin");
        try {
            db.exec(s.sql, s.fileName);
            // Goes through column so the values travel as parameters, not as text spliced into the
            // SQL.
            db.column(QStringLiteral("insert into %1 (version, name, checksum) values ($1, $2, $3)")
                          .arg(recordTable(kind))
                          .toUtf8(),
                      {QString::number(s.version), s.fileName, checksum(s.sql)});
            // Passing the file name means an error raised at commit, such as a deferred
            // constraint, names the script.
            db.exec("commit", s.fileName);
        } catch (const AdminError&) {
            // A failing rollback is swallowed so that the script's own error is the one reported.
            try {
                db.exec("rollback");
            } catch (const AdminError&) {
                // The connection is gone; the server discards the transaction anyway.
            }
            throw;
        }
        log(QStringLiteral("applied %1").arg(s.fileName));
        ++applied;
    }
    db.exec("select pg_advisory_unlock(hashtext('kalimbo-admin'))");
    return applied;
}

void generateHistory(AdminConnection& db, int scale, const Log& log) {
    const QStringList found =
        db.column("select to_regprocedure('public.kalimbo_demo_generate_history(integer)')::text");
    if (found.isEmpty() || found.first().isEmpty())
        throw AdminError(
            "--scale needs the procedure public.kalimbo_demo_generate_history(integer), "
            "which this database does not have");
    // The procedure commits as it goes, which it may only do when called by a simple query; the
    // scale is a whole number.
    db.exec(QStringLiteral("call public.kalimbo_demo_generate_history(%1)").arg(scale).toUtf8());
    log(QStringLiteral("generated document history at scale %1").arg(scale));
    // The generator updates the same sums rows over and over; no table may start bloated or
    // without statistics. VACUUM runs outside a transaction, so in a statement of its own.
    db.exec("vacuum (analyze)");
    log(QStringLiteral("vacuumed and analysed"));
}

int runCommandLine(const QStringList& args, const QString& migrationsDir, const QString& demoDir,
                   const Log& out, const Log& err) {
    // Drops the program name; a[0] is the command, a[1] the conninfo.
    const QStringList a = args.mid(1);
    if (a.size() == 1 && (a[0] == "-h" || a[0] == "--help")) {
        out(QString::fromLatin1(kUsage));
        return 0;
    }
    const bool demo = !a.isEmpty() && a[0] == QLatin1String("demo");
    const bool migrate = !a.isEmpty() && a[0] == QLatin1String("migrate");
    int scale = 0;
    // migrate and plain demo take exactly the conninfo; demo with --scale takes four arguments.
    bool usageOk = (migrate && a.size() == 2) || (demo && a.size() == 2);
    if (demo && a.size() == 4 && a[2] == QLatin1String("--scale")) {
        bool ok = false;
        scale = a[3].toInt(&ok);
        usageOk = ok && scale > 0;
        // "--scale 0" or "--scale abc" exits with 2 and this message; "demo conn --scale" without
        // a value falls through to the usage text.
        if (!usageOk) {
            err(QStringLiteral("kalimbo-admin: --scale needs a whole number above 0, not \"%1\"")
                    .arg(a[3]));
            return 2;
        }
    }
    const bool backup = !a.isEmpty() && a[0] == QLatin1String("backup");
    const bool restore = !a.isEmpty() && a[0] == QLatin1String("restore");
    // backup and restore take exactly conninfo and FILE.
    usageOk = usageOk || ((backup || restore) && a.size() == 3);
    if (!usageOk) {
        err(QString::fromLatin1(kUsage));
        return 2;
    }
    // Handled before the migrations are loaded, so they work without the built-in scripts and open
    // their own connections.
    if (backup || restore) {
        const Log progress = [&](const QString& line) {
            out(QStringLiteral("kalimbo-admin: ") + line);
        };
        try {
            if (backup)
                backupDatabase(a[1], a[2], progress);
            else
                restoreDatabase(a[1], a[2], progress);
            return 0;
        } catch (const AdminError& e) {
            err(QStringLiteral("kalimbo-admin: ") + QString::fromUtf8(e.what()));
            return 1;
        }
    }

    try {
        const auto migrations = loadScripts(migrationsDir);
        // An empty list means the built-in resources are missing, which would turn every run into
        // a no-op.
        if (migrations.empty())
            throw AdminError("no migrations are built into this kalimbo-admin");
        AdminConnection db(a[1]);
        const Log progress = [&](const QString& line) {
            out(QStringLiteral("kalimbo-admin: ") + line);
        };
        if (migrate) {
            const int n = applyPending(db, ScriptKind::Migration, migrations, progress);
            // After applyPending every built-in migration is recorded, so the highest built-in
            // version is the schema's version.
            const int version = migrations.back().version;
            out(n == 0
                    ? QStringLiteral("kalimbo-admin: schema is up to date (version %1)")
                          .arg(version)
                    : QStringLiteral("kalimbo-admin: %1 migration(s) applied, schema at version %2")
                          .arg(n)
                          .arg(version));
            return 0;
        }
        // Demo scripts assume the latest schema, so any unapplied migration stops the run before
        // they are loaded.
        if (pendingCount(db, ScriptKind::Migration, migrations) > 0)
            throw AdminError(
                "the schema is not up to date; run \"kalimbo-admin migrate\" on this database "
                "first");
        const auto demoScripts = loadScripts(demoDir);
        const int n = applyPending(db, ScriptKind::Demo, demoScripts, progress);
        out(demoScripts.empty() ? QStringLiteral("kalimbo-admin: there is no demo data to load")
            : n == 0            ? QStringLiteral("kalimbo-admin: demo data already loaded")
                                : QStringLiteral("kalimbo-admin: %1 demo file(s) loaded").arg(n));
        // History is generated only after the demo files have loaded, so the procedure they may
        // define exists.
        if (scale > 0)
            generateHistory(db, scale, progress);
        return 0;
    } catch (const AdminError& e) {
        err(QStringLiteral("kalimbo-admin: ") + QString::fromUtf8(e.what()));
        return 1;
    }
}

}  // namespace serveradmin
