#pragma once

#include "db/connection.h"

#include <QString>

#include <memory>

namespace testdb {

// Connection string of the migrated test database (maintenance account). Tests fail,
// not skip, without it.
QString conninfo();

// A connection of the maintenance account, opened once per test binary.
db::Connection& connection();

// Schema of this test binary run, created on first use and dropped at exit.
const QString& schema();

// Name qualified with the scratch schema.
QString qualified(const QString& name);

// A name unique to this run, for login roles.
QString uniqueName(const QString& stem);

// (Re)creates the small document fixture in the scratch schema: bukti (3 rows, a trigger
// filling no_nota and counting updates in ubah), bukti_detail (3 lines), divisi (2 rows) and
// the sequence seq.
void createDocumentTables();

}  // namespace testdb
