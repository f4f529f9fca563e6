#pragma once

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

}  // namespace testserver
