#pragma once

#include <QString>

#include <memory>
#include <ostream>

#include "db/connection.h"

namespace testenv {

// Connection string of the migrated demo database (maintenance account), from
// KALIMBO_TEST_CONNINFO. Records a test failure (and throws) when the variable is missing:
// these tests must run, not skip.
QString conninfo();

// A new maintenance connection to that database.
std::unique_ptr<db::Connection> connect();

// A name no other test process uses at the same time.
QString uniqueName(const char* prefix);

}  // namespace testenv

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
