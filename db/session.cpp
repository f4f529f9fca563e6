/*
 * Holds the one live connection and replaces it on each logon. Every logon path first calls
 * logoff, then builds or takes a Connection and passes it to adopt, which installs the stored wait
 * observer, records the user and alias, and emits loggedOn. logoff closes the connection but moves
 * it into closed_ instead of destroying it, so references handed out by connection() still point
 * to live objects.
 */
#include "db/session.h"

#include "db/error.h"

#include <libpq-fe.h>

namespace db {

namespace {

// Accounts are made in lower case (unquoted names), so a name typed in capitals is the same
// account.
QString accountName(const QString& typed) {
    // Example: " ADMIN " becomes "admin".
    return typed.trimmed().toLower();
}

}  // namespace

Session::Session(QObject* parent) : QObject(parent) {}

Session::~Session() = default;

void Session::logon(const QString& user, const QString& password, const QString& service) {
    logoff();
    QStringList keys{QStringLiteral("service"), QStringLiteral("user"), QStringLiteral("password"),
                     QStringLiteral("application_name")};
    QStringList values{service, accountName(user), password, QStringLiteral("kalimbo")};
    adopt(Connection::open(keys, values), service);
}

void Session::logonWith(const QString& baseConninfo, const QString& user, const QString& password) {
    logoff();
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(baseConninfo.toUtf8().constData(), &err);
    if (!opts) {
        const QString msg = err ? QString::fromUtf8(err).trimmed() : QString();
        PQfreemem(err);
        // A malformed base string is reported with libpq's parse message before any connection is
        // tried.
        throw DbError(msg);
    }
    QStringList keys, values;
    // Copies every option the base string sets except user and password, which are appended from
    // the arguments so that they replace any given there.
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        const QString key = QString::fromLatin1(o->keyword);
        if (!o->val || key == QLatin1String("user") || key == QLatin1String("password"))
            continue;
        keys << key;
        values << QString::fromUtf8(o->val);
    }
    PQconninfoFree(opts);
    keys << QStringLiteral("user") << QStringLiteral("password");
    values << accountName(user) << password;
    adopt(Connection::open(keys, values), QString());
}

void Session::attach(std::unique_ptr<Connection> connection, const QString& alias) {
    logoff();
    adopt(std::move(connection), alias);
}

void Session::adopt(std::unique_ptr<Connection> connection, const QString& alias) {
    connection_ = std::move(connection);
    connection_->setWaitObserver(observer_);
    userName_ = connection_->user();
    alias_ = alias;
    emit loggedOn();
}

void Session::logoff() {
    if (!connection_)
        return;
    connection_->close();
    closed_.push_back(std::move(connection_));
    userName_.clear();
    alias_.clear();
    emit loggedOff();
}

bool Session::isConnected() const {
    return connection_ && connection_->isOk();
}

void Session::changePassword(const QString& newPassword) {
    Connection& c = connection();
    const QByteArray pw = newPassword.toUtf8();
    const QByteArray user = userName_.toUtf8();
    // The server's own algorithm (scram-sha-256) builds the verifier; no clear text leaves here.
    char* verifier = PQencryptPasswordConn(c.handle(), pw.constData(), user.constData(), nullptr);
    if (!verifier)
        throw DbError(QString::fromUtf8(PQerrorMessage(c.handle())).trimmed());
    // The verifier goes into the statement as a quoted literal and the role name as a quoted
    // identifier, because alter role takes no bind parameters.
    const QString literal = c.quoteLiteral(QString::fromLatin1(verifier));
    PQfreemem(verifier);
    c.run(QStringLiteral("alter role %1 password %2").arg(c.quoteIdentifier(userName_), literal));
}

Connection& Session::connection() const {
    if (!connection_)
        throw DbError(QStringLiteral("Belum login ke database"));
    return *connection_;
}

void Session::setWaitObserver(WaitObserver* observer) {
    // Stored first so that the adopt of a later logon installs it too.
    observer_ = observer;
    if (connection_)
        connection_->setWaitObserver(observer);
}

}  // namespace db
