/*
 * Connection string from the environment, maintenance connections opened with it, and names unique
 * across concurrent test processes.
 */
#include "tests/support/testenv.h"

#include <QStandardPaths>

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace testenv {

QString conninfo() {
    const char* env = std::getenv("KALIMBO_TEST_CONNINFO");
    if (!env || !*env) {
        ADD_FAILURE() << "KALIMBO_TEST_CONNINFO is not set";
        throw std::runtime_error("KALIMBO_TEST_CONNINFO is not set");
    }
    return QString::fromLocal8Bit(env);
}

std::unique_ptr<db::Connection> connect() {
    return db::Connection::open(conninfo());
}

QString uniqueName(const char* prefix) {
    // The process id separates concurrent binaries and the atomic counter separates calls: prefix
    // "it" in process 4711 gives "it4711_1", then "it4711_2".
    static std::atomic<int> counter{0};
    return QStringLiteral("%1%2_%3")
        .arg(QString::fromLatin1(prefix))
        .arg(static_cast<qlonglong>(getpid()))
        .arg(++counter);
}

}  // namespace testenv
