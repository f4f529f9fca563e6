#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

struct pg_conn;

namespace serveradmin {

// Any failure of the tool; what() is the message shown to the operator.
class AdminError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One numbered SQL file (NNNN_name.sql).
struct Script {
    int version = 0;
    QString fileName;
    QByteArray sql;
};

// Which family of scripts a run applies and where it records them.
enum class ScriptKind { Migration, Demo };

// Reads every *.sql of a directory (a Qt resource path works too), sorted by version.
// Names must be NNNN_lower_case.sql and versions unique.
std::vector<Script> loadScripts(const QString& directory);

// 1-based line of a 1-based character position in a script, for error messages.
int lineOfPosition(const QByteArray& sql, int position);

using Log = std::function<void(const QString&)>;

// A libpq connection owned by the tool.
class AdminConnection {
public:
    explicit AdminConnection(const QString& conninfo);
    ~AdminConnection();
    AdminConnection(const AdminConnection&) = delete;
    AdminConnection& operator=(const AdminConnection&) = delete;

    // Runs one or more statements; throws AdminError carrying the server's message.
    void exec(const QByteArray& sql, const QString& what = {});
    // Runs one statement with text parameters and returns the first column of each row.
    QStringList column(const QByteArray& sql, const QStringList& params = {});
    pg_conn* handle() const { return conn_; }

private:
    pg_conn* conn_ = nullptr;
};

// Applies the scripts of one kind that the database has not recorded yet, each in its own
// transaction, and records them. Returns how many were applied.
int applyPending(AdminConnection& db, ScriptKind kind, const std::vector<Script>& scripts,
                 const Log& log);

// Calls the procedure public.kalimbo_demo_generate_history(n), then VACUUM (ANALYZE); fails when
// it does not exist.
void generateHistory(AdminConnection& db, int scale, const Log& log);

// The command line: kalimbo-admin migrate|demo "<conninfo>" [--scale N], or
// kalimbo-admin backup|restore "<conninfo>" FILE.
// Returns the process exit code; messages go to out/err.
int runCommandLine(const QStringList& args, const QString& migrationsDir, const QString& demoDir,
                   const Log& out, const Log& err);

}  // namespace serveradmin
