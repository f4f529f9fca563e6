#pragma once

#include "db/params.h"
#include "db/result.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <string>
#include <unordered_map>

struct pg_conn;

namespace db {

// Told while a statement runs, so the interface can stay responsive. While waiting the
// connection processes Qt events and polls cancelRequested(); Connection::cancel() may also be
// called from inside an event (a "Batal" button).
class WaitObserver {
public:
    virtual ~WaitObserver() = default;
    virtual void started() {}
    virtual void finished() {}
    virtual bool cancelRequested() { return false; }
};

// One libpq connection. Statements hold ":name" bind variables, sent as $n with explicit
// types; values never enter the SQL text.
class Connection {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // conninfo is a libpq connection string; throws DbError with the server's message.
    static std::unique_ptr<Connection> open(const QString& conninfo);
    // Keyword/value pairs (as PQconnectdbParams); used for logons so that no user text is
    // spliced into a connection string.
    static std::unique_ptr<Connection> open(const QStringList& keywords, const QStringList& values);

    // A text without binds may hold several statements (the last result is returned).
    Result exec(const QString& sql, const Params& params = {});
    // One statement, prepared on this connection at its first run and only executed after
    // that, so the server does not plan it again at every run (pick lists opened over and over).
    Result execPrepared(const QString& sql, const Params& params = {});
    void run(const QString& sql, const Params& params = {});
    QVariant scalar(const QString& sql, const Params& params = {});

    // Asks the server to cancel the running statement (no-op when idle).
    void cancel();
    bool isBusy() const { return busy_; }

    // Ends the server connection. The object stays valid: a window still holding it gets
    // "Belum login ke database" from its next statement instead of touching freed memory.
    void close();

    QString user() const;
    QString database() const;
    bool isOk() const;
    int backendPid() const;

    void setWaitObserver(WaitObserver* observer) { observer_ = observer; }

    pg_conn* handle() const { return conn_; }

    // Quotes an identifier or literal the way the server expects (for the few statements
    // that cannot take bind values, such as ALTER ROLE).
    QString quoteIdentifier(const QString& name) const;
    QString quoteLiteral(const QString& text) const;

private:
    explicit Connection(pg_conn* conn);
    // Takes a freshly made connection: its failure becomes a DbError, a success gets the
    // session settings every connection needs.
    static std::unique_ptr<Connection> adopt(pg_conn* conn);
    struct Bound;
    Bound bind(const QString& sql, const Params& params) const;
    void requireOpen() const;
    Result waitForResult();

    pg_conn* conn_ = nullptr;
    // Prepared statement names by text and parameter types.
    std::unordered_map<std::string, std::string> prepared_;
    WaitObserver* observer_ = nullptr;
    bool busy_ = false;
    bool cancelSent_ = false;
};

// Begins on construction, rolls back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    // Commits and, in the same round trip, runs a statement without binds (reading what the
    // commit settled); returns its first value. Nothing runs when the commit fails.
    QVariant commitThen(const QString& sql);
    void rollback();

private:
    Connection& connection_;
    bool open_ = true;
};

}  // namespace db
