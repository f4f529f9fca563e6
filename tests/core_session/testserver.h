#pragma once

#include <QString>

namespace testserver {

// The maintenance connection string of the migrated demo database (KALIMBO_TEST_CONNINFO).
// Throws when it is missing, so tests that need the server fail instead of passing.
QString conninfo();

// Host (socket directory) and database of that connection.
QString host();
QString dbname();

// Writes a pg_service.conf with the service name pointing at the test database and points
// PGSERVICEFILE at it. Returns the file path.
QString writeServiceFile(const QString& directory, const QString& service);

}  // namespace testserver
