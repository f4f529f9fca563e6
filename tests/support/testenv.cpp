#include "tests/support/testenv.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace testenv {

std::unique_ptr<db::Connection> connect() {
    const char* env = std::getenv("KALIMBO_TEST_CONNINFO");
    if (!env || !*env) {
        ADD_FAILURE() << "KALIMBO_TEST_CONNINFO is not set";
        throw std::runtime_error("KALIMBO_TEST_CONNINFO is not set");
    }
    return db::Connection::open(QString::fromLocal8Bit(env));
}

QString uniqueName(const char* prefix) {
    static std::atomic<int> counter{0};
    return QStringLiteral("%1%2_%3")
        .arg(QString::fromLatin1(prefix))
        .arg(static_cast<qlonglong>(getpid()))
        .arg(++counter);
}

namespace {

// Widgets need an application object; the mill's workstations run Indonesian settings.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "kalimbo_test";
        static char* argv[] = {name, nullptr};
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

}  // namespace testenv
