#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// A statement or logon failed on the server; what() is the server's own primary message,
// shown to the user as it stands.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& sqlState = {});
    QString message() const { return QString::fromUtf8(what()); }
    // Five-character SQLSTATE ("57014" for a cancelled statement); empty for connection
    // failures, which have none.
    QString sqlState() const { return sqlState_; }

private:
    QString sqlState_;
};

// A business check failed; the message is shown as it stands in a message box and the
// operation that raised it is abandoned.
class CheckFailed : public std::runtime_error {
public:
    explicit CheckFailed(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Silent abandon, like a question the user answered with Cancel. Deliberately not a
// runtime_error, so handlers that show runtime_error messages let it pass.
class Aborted : public std::exception {
public:
    const char* what() const noexcept override { return "aborted"; }
};

}  // namespace db
