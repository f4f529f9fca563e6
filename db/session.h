#pragma once

#include "db/connection.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace db {

// The one database session of a running client; every window shares it.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(QObject* parent = nullptr);
    ~Session() override;

    // Connects through the libpq service named alias ("TVPROD"). The password goes to libpq
    // as a keyword value and is neither logged nor kept. Throws DbError with the server's text.
    void logon(const QString& user, const QString& password, const QString& service);
    // Same, with a base connection string instead of a service (tests, administration).
    void logonWith(const QString& baseConninfo, const QString& user, const QString& password);
    // Takes over an open connection (tests; the maintenance account).
    void attach(std::unique_ptr<Connection> connection, const QString& alias = {});
    void logoff();
    bool isConnected() const;

    // Sends the new password as a SCRAM verifier computed here, never in clear text.
    void changePassword(const QString& newPassword);

    // Throws DbError when not connected.
    Connection& connection() const;
    QString userName() const { return userName_; }
    QString alias() const { return alias_; }

    // Installed on every connection this session makes.
    void setWaitObserver(WaitObserver* observer);

signals:
    void loggedOn();
    void loggedOff();

private:
    void adopt(std::unique_ptr<Connection> connection, const QString& alias);

    std::unique_ptr<Connection> connection_;
    // Connections of earlier logons, closed but kept: windows may still hold them.
    std::vector<std::unique_ptr<Connection>> closed_;
    QString userName_;
    QString alias_;
    WaitObserver* observer_ = nullptr;
};

}  // namespace db
