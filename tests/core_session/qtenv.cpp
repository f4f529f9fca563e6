/*
 * Registers a gtest global environment that, before the first test, makes Indonesian the default
 * Qt locale and creates the QApplication, then destroys it after the last test.
 */
#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Widgets and timers need an application object; the workstations run Indonesian settings.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Static because QApplication keeps referring to argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "core_session_test";
        static char* argv[] = {name, nullptr};
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
