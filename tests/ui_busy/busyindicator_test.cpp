// The busy indicator against real statements: input to the windows is held back while the
// statement runs, the box appears only after its delay, and "&Batal" cancels on the server.
// The delay is measured on a clock the tests drive, and a statement runs exactly as long as the
// test holds a lock it waits for, so nothing here depends on how fast the machine is.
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

#include <unistd.h>

#include <functional>
#include <memory>

namespace {

class BusyIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        connection = testenv::connect();
        other = testenv::connect();
        ASSERT_TRUE(connection && other);
        connection->setWaitObserver(&busy);
        busy.setClock([this] { return now; });
    }
    // A statement of the observed connection that waits until `release` is called.
    const QString lockKey = QString::number(0x4b4c0000 + getpid());
    void hold() { other->run(QStringLiteral("select pg_advisory_lock(%1)").arg(lockKey)); }
    void release() { other->run(QStringLiteral("select pg_advisory_unlock(%1)").arg(lockKey)); }
    void runWaitingStatement() {
        connection->run(QStringLiteral("select pg_advisory_xact_lock(%1)").arg(lockKey));
    }
    // The statement has reached the server and waits there for the lock (a cancel request
    // that arrives earlier finds nothing to cancel).
    bool statementWaits() {
        return other
                   ->scalar(QStringLiteral("select count(*) from pg_locks where pid = %1 and "
                                           "locktype = 'advisory' and not granted")
                                .arg(connection->backendPid()))
                   .toInt() == 1;
    }
    // Calls step every few milliseconds of the event loop the waiting statement keeps going.
    void whileWaiting(std::function<void()> step) {
        QObject::disconnect(&probe, &QTimer::timeout, nullptr, nullptr);
        QObject::connect(&probe, &QTimer::timeout, std::move(step));
        probe.start(5);
    }

    qint64 now = 0;
    ui::BusyIndicator busy{100};
    std::unique_ptr<db::Connection> connection;
    std::unique_ptr<db::Connection> other;
    QTimer probe;
};

TEST_F(BusyIndicatorTest, NoBoxBeforeItsDelayTheBoxAfterIt) {
    // The clock stands still: however long the statement waits, its delay has not passed.
    hold();
    int polls = 0;
    bool boxSeen = false;
    whileWaiting([&] {
        boxSeen = boxSeen || busy.box();
        if (++polls == 20) {
            release();
        }
    });
    runWaitingStatement();
    EXPECT_GE(polls, 20);
    EXPECT_FALSE(boxSeen);
    EXPECT_EQ(busy.box(), nullptr);

    // The clock passes the delay while the statement waits: the box shows, until it ends.
    hold();
    bool released = false;
    whileWaiting([&] {
        now += 60;
        if (busy.box() && !released) {
            released = true;
            EXPECT_TRUE(busy.box()->isVisible());
            EXPECT_GE(now, 100);
            release();
        }
    });
    runWaitingStatement();
    EXPECT_TRUE(released) << "the box showed after the delay";
    EXPECT_EQ(busy.box(), nullptr) << "the box goes when the statement ends";
}

TEST_F(BusyIndicatorTest, BatalCancelsTheStatementOnTheServer) {
    hold();
    bool clicked = false;
    int pollsAfterClick = 0;
    whileWaiting([&] {
        now += 60;
        if (!clicked && busy.box() && statementWaits()) {
            auto* button = busy.box()->findChild<QPushButton*>(QStringLiteral("BtnBatal"));
            ASSERT_NE(button, nullptr);
            clicked = true;
            button->click();
        } else if (clicked && ++pollsAfterClick == 400) {
            release();  // never cancelled: end the statement so that the test can fail
        }
    });
    try {
        runWaitingStatement();
        ADD_FAILURE() << "the statement was not cancelled";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("57014")) << e.message().toStdString();
    }
    release();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(busy.box(), nullptr) << "the box goes when the statement ends";
    // The connection is usable again.
    EXPECT_EQ(connection->scalar(QStringLiteral("select 2")).toInt(), 2);
}

TEST_F(BusyIndicatorTest, TypingIntoAWindowWaitsUntilTheStatementEnds) {
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    hold();
    bool typed = false;
    whileWaiting([&] {
        if (!typed) {
            typed = true;
            QTest::keyClicks(&edit, QStringLiteral("abc"));
            release();
        }
    });
    runWaitingStatement();
    ASSERT_TRUE(typed);
    EXPECT_TRUE(edit.text().isEmpty()) << "keys typed during the statement are held back";
    probe.stop();
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.text(), QStringLiteral("x"));
}

}  // namespace
