/*
 * Writes and reads one backup file that joins a SQL script recreating the application's roles with
 * a pg_dump custom-format archive. backupDatabase reads the roles over an AdminConnection, runs
 * pg_dump into a temporary archive while counting tables from its verbose stderr, then writes
 * header, roles and archive into a second temporary file and renames it onto FILE. restoreDatabase
 * checks the header, refuses a database that already holds the schema, runs the roles SQL in one
 * transaction, then streams the remaining bytes into pg_restore's stdin. Both tools get the
 * connection through the environment built by toolEnvironment, and finishTool turns a failed exit
 * into AdminError.
 */
#include "server/admin/backup.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace serveradmin {

namespace {

// The first line of every backup; restore compares it byte for byte, newline included, so any
// change here makes older files unreadable.
const QByteArray kMagic = "KALIMBO-BACKUP 1\n";
// Required as the very next line after the counted roles bytes; restore rejects the file
// otherwise.
const QByteArray kDumpMark = "DUMP\n";
// 1 << 20 = 1048576 bytes per read, both when copying the archive into the backup and when feeding
// pg_restore.
constexpr qint64 kChunk = 1 << 20;
// Minimum gap between progress lines, in milliseconds, for backup and restore alike.
constexpr qint64 kProgressEveryMs = 2000;

// The PostgreSQL program of the server's major version, else the one on PATH.
QString postgresTool(const QString& name) {
    // The fixed directory is searched first and PATH only when nothing is found there; when
    // neither has the tool, the caller gets AdminError before any process starts.
    QString path =
        QStandardPaths::findExecutable(name, {QStringLiteral("/usr/lib/postgresql/15/bin")});
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        throw AdminError(QStringLiteral("%1 was not found").arg(name).toStdString());
    return path;
}

// The connection goes to the tools through libpq's environment variables, so no part of it
// (a password least of all) shows in the process list.
QProcessEnvironment toolEnvironment(const QString& conninfo) {
    char* err = nullptr;
    // err is allocated by libpq and must be released with PQfreemem; options is released with
    // PQconninfoFree on both the throwing path and the normal path.
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &err);
    if (!options) {
        const QString msg = err ? QString::fromUtf8(err).trimmed() : QStringLiteral("invalid");
        PQfreemem(err);
        throw AdminError(QStringLiteral("connection string: %1").arg(msg).toStdString());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every libpq variable inherited from the operator's shell is cleared first, so only values
    // from conninfo reach the tool; a PGDATABASE left in the shell would otherwise pick the
    // database whenever conninfo leaves it out.
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (o->envvar)
            env.remove(QString::fromLatin1(o->envvar));
    }
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val)
            continue;
        // An option that has no environment variable cannot be handed to the tool, so it fails
        // instead of being dropped without notice.
        if (!o->envvar) {
            PQconninfoFree(options);
            throw AdminError(QStringLiteral("connection string: %1 cannot be passed on")
                                 .arg(QString::fromLatin1(o->keyword))
                                 .toStdString());
        }
        env.insert(QString::fromLatin1(o->envvar), QString::fromUtf8(o->val));
    }
    PQconninfoFree(options);
    return env;
}

// Binary megabytes with one decimal: 1572864 bytes gives "1.5".
QString megabytes(qint64 bytes) {
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

void startTool(QProcess& process, const QString& tool, const QStringList& args,
               const QString& conninfo) {
    // The environment has to be set before start(); postgresTool may throw here, and then nothing
    // has been started.
    process.setProcessEnvironment(toolEnvironment(conninfo));
    process.setProgram(postgresTool(tool));
    process.setArguments(args);
    process.start();
    if (!process.waitForStarted())
        throw AdminError(QStringLiteral("%1 could not be started").arg(tool).toStdString());
}

// A crash counts as failure just like a nonzero exit code. Only the last 2000 bytes of stderr go
// into the message, so a 5000-byte verbose log is cut to its final 2000 bytes, where the error
// usually sits.
void finishTool(QProcess& process, const QString& tool, const QByteArray& errors) {
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QByteArray tail = errors.trimmed();
        if (tail.size() > 2000)
            tail = tail.right(2000);
        throw AdminError(
            QStringLiteral("%1 failed: %2").arg(tool, QString::fromUtf8(tail)).toStdString());
    }
}

void writeAll(QFile& file, const QByteArray& bytes) {
    // A short write counts as failure, so a full disk cannot leave a silently truncated backup.
    if (file.write(bytes) != bytes.size())
        throw AdminError(QStringLiteral("cannot write %1: %2")
                             .arg(file.fileName(), file.errorString())
                             .toStdString());
}

// A line longer than the read limit, or one cut off by end of file, has no trailing newline and
// makes the file count as foreign.
QByteArray readLine(QFile& file) {
    QByteArray line = file.readLine(256);
    if (!line.endsWith('\n'))
        throw AdminError(
            QStringLiteral("%1 is not a KALIMBO backup").arg(file.fileName()).toStdString());
    return line;
}

}  // namespace

// Picks the non-superuser roles whose names start with varto_ (the \_ escapes LIKE's wildcard) or
// that belong to one of the three groups. Step 1 yields, per role, a block that creates it when
// missing plus an ALTER setting every attribute and the stored password verifier, or null. Step 2
// yields the grants. Sorting by step, then key, puts every role before any grant and keeps the
// output stable.
QByteArray applicationRolesSql(AdminConnection& db) {
    const QStringList lines = db.column(R"SQL(
with app as (
    select r.*
    from pg_catalog.pg_authid r
    where not r.rolsuper
      and (r.rolname like 'varto\_%'
           or exists (select 1
                      from pg_catalog.pg_auth_members m
                      join pg_catalog.pg_roles g on g.oid = m.roleid
                      where m.member = r.oid
                        and g.rolname in ('varto_operator', 'varto_approver', 'varto_admin')))
)
select s from (
    select 1 as step, a.rolname::text as k,
           format('do $r$ begin if not exists (select 1 from pg_catalog.pg_roles'
                  ' where rolname = %L) then create role %I; end if; end $r$;', a.rolname, a.rolname)
           || E'\n'
           || format('alter role %I with %s %s %s %s %s %s password %s;', a.rolname,
                     case when a.rolcanlogin then 'login' else 'nologin' end,
                     case when a.rolinherit then 'inherit' else 'noinherit' end,
                     case when a.rolcreaterole then 'createrole' else 'nocreaterole' end,
                     case when a.rolcreatedb then 'createdb' else 'nocreatedb' end,
                     case when a.rolbypassrls then 'bypassrls' else 'nobypassrls' end,
                     'connection limit ' || a.rolconnlimit,
                     coalesce(quote_literal(a.rolpassword), 'null')) as s
    from app a
    union all
    select 2, a.rolname || '/' || g.rolname,
           format('grant %I to %I%s;', g.rolname, a.rolname,
                  case when m.admin_option then ' with admin option' else '' end)
    from app a
    join pg_catalog.pg_auth_members m on m.member = a.oid
    join pg_catalog.pg_roles g on g.oid = m.roleid
) x
order by step, k
)SQL");
    // One line per generated statement, after a header comment.
    QByteArray sql = "-- roles of the application\n";
    for (const QString& line : lines) sql += line.toUtf8() + '\n';
    return sql;
}

void backupDatabase(const QString& conninfo, const QString& file, const Log& progress) {
    QByteArray roles;
    {
        AdminConnection db(conninfo);
        roles = applicationRolesSql(db);
    }
    // pg_dump writes the first temporary file; the second one is assembled from it, and FILE is
    // touched only once the assembled copy has been written and flushed.
    const QString archive = file + QStringLiteral(".dump.part");
    const QString part = file + QStringLiteral(".part");
    QProcess dump;
    startTool(dump, QStringLiteral("pg_dump"),
              {QStringLiteral("--format=custom"), QStringLiteral("--verbose"),
               QStringLiteral("--file=") + archive},
              conninfo);
    QByteArray errors;
    int tables = 0;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    // Polls every 500 ms and drains stderr each time so the pipe cannot fill and stall pg_dump;
    // --verbose prints one "dumping contents of table" line per table, which gives the count.
    while (!dump.waitForFinished(500)) {
        const QByteArray chunk = dump.readAllStandardError();
        tables += int(chunk.count("dumping contents of table"));
        errors += chunk;
        if (sinceProgress.elapsed() >= kProgressEveryMs) {
            progress(QStringLiteral("backup: %1 tables dumped, %2 MB")
                         .arg(tables)
                         .arg(megabytes(QFile(archive).size())));
            sinceProgress.restart();
        }
    }
    // Picks up whatever pg_dump wrote to stderr between the last poll and its exit.
    errors += dump.readAllStandardError();
    // Any failure below, including a failed pg_dump, removes both temporary files before the error
    // propagates.
    try {
        finishTool(dump, QStringLiteral("pg_dump"), errors);
        QFile in(archive);
        QFile out(part);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw AdminError(QStringLiteral("cannot write %1").arg(part).toStdString());
        writeAll(out, kMagic);
        // The byte count lets restore read exactly the roles SQL, so that SQL may contain any
        // text, even a line equal to the dump mark.
        writeAll(out, "ROLES " + QByteArray::number(roles.size()) + '\n');
        writeAll(out, roles);
        writeAll(out, kDumpMark);
        while (!in.atEnd()) writeAll(out, in.read(kChunk));
        if (!out.flush())
            throw AdminError(QStringLiteral("cannot write %1").arg(part).toStdString());
        out.close();
        // QFile::rename does not overwrite, so any existing backup at that path has to go first.
        QFile::remove(file);
        if (!QFile::rename(part, file))
            throw AdminError(QStringLiteral("cannot write %1").arg(file).toStdString());
    } catch (...) {
        QFile::remove(archive);
        QFile::remove(part);
        throw;
    }
    QFile::remove(archive);
    progress(
        QStringLiteral("backup written to %1 (%2 MB)").arg(file, megabytes(QFile(file).size())));
}

void restoreDatabase(const QString& conninfo, const QString& file, const Log& progress) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw AdminError(
            QStringLiteral("cannot read %1: %2").arg(file, in.errorString()).toStdString());
    // The roles line is only read when the magic matches, so a foreign file is rejected before it
    // is parsed further.
    const QByteArray magic = in.readLine(64);
    const QByteArray rolesLine = magic == kMagic ? readLine(in) : QByteArray();
    bool sized = rolesLine.startsWith("ROLES ");
    // mid(6) skips "ROLES "; "ROLES 1234\n" gives 1234, while a non-number clears sized and the
    // file is rejected.
    const qint64 rolesSize = sized ? rolesLine.mid(6).trimmed().toLongLong(&sized) : 0;
    if (magic != kMagic || !sized || rolesSize < 0)
        throw AdminError(QStringLiteral("%1 is not a KALIMBO backup").arg(file).toStdString());
    // A short read means the file is truncated inside the roles section.
    const QByteArray roles = in.read(rolesSize);
    if (roles.size() != rolesSize || readLine(in) != kDumpMark)
        throw AdminError(QStringLiteral("%1 is not a KALIMBO backup").arg(file).toStdString());

    {
        AdminConnection db(conninfo);
        // A schema of that name means the database is not empty; this check runs before anything
        // is changed.
        const QStringList present =
            db.column("select 1 from pg_catalog.pg_namespace where nspname = 'ivarto_db3'");
        if (!present.isEmpty())
            throw AdminError(
                "the database already holds the schema; restore into a new, empty database");
        // A failing role statement rolls back every role, so a partial set of roles is never left
        // behind.
        db.exec("begin");
        db.exec(roles, QStringLiteral("roles"));
        db.exec("commit");
    }
    // The roles are committed at this point; if pg_restore fails later they stay in the cluster.
    progress(QStringLiteral("restore: roles created"));

    QProcess restore;
    // With --exit-on-error and --single-transaction the first error rolls back the whole restore;
    // without a file argument pg_restore reads the archive from stdin.
    startTool(restore, QStringLiteral("pg_restore"),
              {QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
               // Empty: libpq takes the database from the environment set below.
               QStringLiteral("--dbname=")},
              conninfo);
    // Only the archive bytes after the header, which is what gets sent.
    const qint64 total = in.size() - in.pos();
    qint64 sent = 0;
    QByteArray errors;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    // Stops early when pg_restore has exited. Waiting until each chunk has been written keeps at
    // most one chunk buffered in memory.
    while (!in.atEnd() && restore.state() == QProcess::Running) {
        const QByteArray chunk = in.read(kChunk);
        restore.write(chunk);
        while (restore.bytesToWrite() > 0 && restore.state() == QProcess::Running)
            restore.waitForBytesWritten(500);
        sent += chunk.size();
        // Draining stderr each round keeps pg_restore from blocking on a full pipe.
        errors += restore.readAllStandardError();
        if (sinceProgress.elapsed() >= kProgressEveryMs) {
            progress(
                QStringLiteral("restore: %1 of %2 MB read").arg(megabytes(sent), megabytes(total)));
            sinceProgress.restart();
        }
    }
    // End of stdin tells pg_restore that the archive is complete, so it can finish loading.
    restore.closeWriteChannel();
    // While pg_restore keeps loading after the last byte has been sent, a line every two seconds
    // shows it is still alive.
    while (!restore.waitForFinished(kProgressEveryMs)) {
        if (restore.state() != QProcess::Running)
            break;
        progress(QStringLiteral("restore: loading (%1 MB read)").arg(megabytes(sent)));
    }
    errors += restore.readAllStandardError();
    // The exit status decides; the collected stderr only fills the message.
    finishTool(restore, QStringLiteral("pg_restore"), errors);
    progress(QStringLiteral("restore of %1 done").arg(file));
}

}  // namespace serveradmin
