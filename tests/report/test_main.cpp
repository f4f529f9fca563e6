#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests runs without the test environment: never ask for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Reports print with the workstation's Indonesian separators and month names.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    return RUN_ALL_TESTS();
}
