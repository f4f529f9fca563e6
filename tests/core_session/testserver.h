#pragma once

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

namespace testserver {

// Host (socket directory) and database of the test connection (testenv::conninfo).
QString host();
QString dbname();

// Writes a pg_service.conf with the service name pointing at the test database and points
// PGSERVICEFILE at it. Returns the file path.
QString writeServiceFile(const QString& directory, const QString& service);

// A clerk login of the test's own (a member of varto_operator with no user row), made by admin
// and dropped again at the end whatever happened.
class ScratchClerk {
public:
    ScratchClerk(db::Connection& admin, const char* prefix);
    ~ScratchClerk();
    ScratchClerk(const ScratchClerk&) = delete;
    ScratchClerk& operator=(const ScratchClerk&) = delete;

    const QString name;
    const QString password;

private:
    db::Connection& admin_;
};

// For a test that saves the banner record: holds the other such tests off until it ends, and
// marks the record's audit columns as saved by someone else long ago, so that only a save that
// stamps them afresh leaves "admin" and a time not before `before` (the server clock, read
// after the marking).
class BannerStampGuard {
public:
    explicit BannerStampGuard(db::Connection& admin);
    ~BannerStampGuard();
    BannerStampGuard(const BannerStampGuard&) = delete;
    BannerStampGuard& operator=(const BannerStampGuard&) = delete;

    QDateTime before;

private:
    db::Connection& admin_;
};

}  // namespace testserver
