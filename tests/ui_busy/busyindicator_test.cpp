// The busy indicator against a real long statement: input to the windows is held back while
// the statement runs, the box appears only after its delay, and "&Batal" cancels on the server.
#include "ui/busyindicator.h"
#include "db/connection.h"
#include "db/error.h"
#include "tests/support/testenv.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class BusyIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        connection = testenv::connect();
        ASSERT_TRUE(connection);
        connection->setWaitObserver(&busy);
    }
    ui::BusyIndicator busy{100};
    std::unique_ptr<db::Connection> connection;
};

TEST_F(BusyIndicatorTest, ShortStatementShowsNoBox) {
    bool boxSeen = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { boxSeen = boxSeen || busy.box(); });
    probe.start(5);
    EXPECT_EQ(connection->scalar(QStringLiteral("select 1")).toInt(), 1);
    EXPECT_FALSE(boxSeen);
    EXPECT_EQ(busy.box(), nullptr);
}

TEST_F(BusyIndicatorTest, BatalCancelsTheStatementOnTheServer) {
    QTimer::singleShot(400, [&] {
        ASSERT_NE(busy.box(), nullptr) << "the box shows after its delay";
        auto* button = busy.box()->findChild<QPushButton*>(QStringLiteral("BtnBatal"));
        ASSERT_NE(button, nullptr);
        button->click();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(connection->run(QStringLiteral("select pg_sleep(30)")), db::DbError);
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(busy.box(), nullptr) << "the box goes when the statement ends";
    // The connection is usable again.
    EXPECT_EQ(connection->scalar(QStringLiteral("select 2")).toInt(), 2);
}

TEST_F(BusyIndicatorTest, TypingIntoAWindowWaitsUntilTheStatementEnds) {
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QTimer::singleShot(50, [&] { QTest::keyClicks(&edit, QStringLiteral("abc")); });
    connection->run(QStringLiteral("select pg_sleep(0.3)"));
    EXPECT_TRUE(edit.text().isEmpty()) << "keys typed during the statement are held back";
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.text(), QStringLiteral("x"));
}

}  // namespace
