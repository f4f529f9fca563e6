// Every test binary that links the test environment gets one Qt application object.
#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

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
