/*
 * Tests documents::BrowseController over the definition from production::hasilCelupDefinition with
 * transaction code 792. It covers listing a period's documents, the banner and column footers,
 * access hours read from the server, ordering by a clicked column, and search criteria added to
 * the last browse. Each test claims one month of a far-off year through useMonth, which deletes
 * that month's 792 documents before the test, and TearDown deletes them again. Messages shown to
 * the user are collected by a ScriptedPrompter, whose messages list the tests compare.
 */
#include "docenv.h"
#include "documents/browsecontroller.h"
#include "production/hasilcelupfrm.h"
#include "production/hasilsoftconesfrm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using documents::BrowseController;

// Each test lists a month of its own far ahead, so parallel tests do not meet.
class BrowseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The controller is given def_, the session's dm and prompter_; TearDown resets it before
        // the session it was built on.
        session_ = std::make_unique<docenv::Session>();
        def_ = production::hasilCelupDefinition(session_->dm());
        browse_ = std::make_unique<BrowseController>(def_, session_->dm(), prompter_);
        browse_->setTransactionCode(QStringLiteral("792"));
    }
    void TearDown() override {
        // month_ stays 0 when useMonth was never called, and then no documents are deleted.
        if (month_ > 0) {
            docenv::deleteDocuments(QStringLiteral("792"), QDateTime({2041, month_, 1}, {0, 0}),
                                    QDateTime(QDate(2041, month_, 1).addMonths(1), {0, 0}));
        }
        browse_.reset();
        session_.reset();
    }
    void useMonth(int month) {
        month_ = month;
        docenv::deleteDocuments(QStringLiteral("792"), QDateTime({2041, month, 1}, {0, 0}),
                                QDateTime(QDate(2041, month, 1).addMonths(1), {0, 0}));
    }
    QString nota(int n) const {
        // The month is padded to two digits, so month 3 and n 1 give 792-T03-1, unique to the
        // month the test claims.
        return QStringLiteral("792-T%1-%2").arg(month_, 2, 10, QLatin1Char('0')).arg(n);
    }

    docenv::ScriptedPrompter prompter_;
    std::unique_ptr<docenv::Session> session_;
    documents::DocumentDefinition def_;
    std::unique_ptr<BrowseController> browse_;
    int month_ = 0;
};

TEST_F(BrowseTest, PeriodEndsAtTheLastSecondOfTheEndDate) {
    useMonth(3);
    docenv::insertDyeingDocument(QDateTime({2041, 3, 31}, {23, 59, 30}), nota(1), {{10, "L1"}});
    docenv::insertDyeingDocument(QDateTime({2041, 4, 1}, {0, 0, 0}), nota(2), {{4, "L2"}});
    docenv::insertDyeingDocument(QDateTime({2041, 2, 28}, {23, 59, 59}), nota(3), {{4, "L3"}});
    // A start date in mid-month moves the end date to that month's last day.
    browse_->setStartDate({2041, 3, 15});
    EXPECT_EQ(browse_->endDate(), QDate(2041, 3, 31));
    browse_->setStartDate({2041, 3, 1});
    ASSERT_TRUE(browse_->run()) << prompter_.messages.join("|").toStdString();
    // Only the document stamped thirty seconds before the end of the last day falls in the period;
    // midnight of the next day and the last second of the prior month stay out.
    ASSERT_EQ(browse_->browse().rowCount(), 1);
    EXPECT_EQ(browse_->browse().value(0, "NO_NOTA").toString(), nota(1));
    EXPECT_EQ(browse_->banner(), QStringLiteral("Data : 1 Records"));
    // Footers use a comma for decimals and a dot for thousands, as in 12,50 here and 1.537,50 in a
    // later test.
    EXPECT_EQ(browse_->footer("QTY1"), QStringLiteral("12,50"));
    EXPECT_EQ(browse_->footer("QTY2"), QStringLiteral("10"));
    // This document lies in the month before the claimed one, which neither useMonth nor TearDown
    // deletes.
    docenv::deleteDocuments(QStringLiteral("792"), QDateTime({2041, 2, 28}, {0, 0}),
                            QDateTime({2041, 2, 28}, {23, 59, 59}));
}

TEST_F(BrowseTest, EmptyPeriodShowsTwoBlanksAndDashFooters) {
    useMonth(5);
    browse_->setStartDate({2041, 5, 1});
    ASSERT_TRUE(browse_->run());
    // With no rows the count is blank, leaving two spaces, and each footer shows a dash.
    EXPECT_EQ(browse_->banner(), QStringLiteral("Data :  Records"));
    EXPECT_EQ(browse_->footer("QTY1"), QStringLiteral("-"));
    EXPECT_EQ(browse_->footer("QTY2"), QStringLiteral("-"));
}

TEST_F(BrowseTest, FootersSumEveryRowAndScrollingNamesTheRow) {
    useMonth(6);
    docenv::insertDyeingDocument(QDateTime({2041, 6, 2}, {8, 0}), nota(1),
                                 {{1000, "A"}, {200, "B"}});
    docenv::insertDyeingDocument(QDateTime({2041, 6, 3}, {8, 0}), nota(2), {{30, "C"}});
    browse_->setStartDate({2041, 6, 1});
    ASSERT_TRUE(browse_->run());
    // Rows are document lines, not documents: two documents with three lines give 3 Records, and
    // QTY2 sums them, 1000 + 200 + 30 = 1230.
    EXPECT_EQ(browse_->banner(), QStringLiteral("Data : 3 Records"));
    EXPECT_EQ(browse_->footer("QTY2"), QStringLiteral("1.230"));
    EXPECT_EQ(browse_->footer("QTY1"), QStringLiteral("1.537,50"));
    browse_->browse().setCurrentRow(1);
    // Row index 1 is shown as record 2, so the banner counts from one.
    EXPECT_EQ(browse_->banner(), QStringLiteral("Record ke 2 dari 3 Records"));
}

TEST_F(BrowseTest, ReversedPeriodIsRefusedAndTheListStays) {
    useMonth(7);
    docenv::insertDyeingDocument(QDateTime({2041, 7, 2}, {8, 0}), nota(1), {{5, "A"}});
    browse_->setStartDate({2041, 7, 1});
    ASSERT_TRUE(browse_->run());
    browse_->setEndDate({2041, 6, 30});
    // An end date before the start date fails the run with a message, while the list read earlier
    // stays active.
    EXPECT_FALSE(browse_->run());
    EXPECT_EQ(prompter_.messages,
              QStringList{QStringLiteral("Tgl. Akhir harus lebih besar dari Tgl. Awal !")});
    EXPECT_TRUE(browse_->browse().isActive());
    EXPECT_EQ(browse_->browse().rowCount(), 1);
}

TEST_F(BrowseTest, AccessHoursRefusalClosesTheListAndALaterBrowseRuns) {
    useMonth(8);
    docenv::insertDyeingDocument(QDateTime({2041, 8, 2}, {8, 0}), nota(1), {{5, "A"}});
    browse_->setStartDate({2041, 8, 1});
    QString now = QStringLiteral("0659");
    // The lambda captures now by reference, so each run reads the value assigned just before it:
    // 0659 and 0901 fall outside the 0700 to 0900 hours, 0859 inside.
    browse_->setAccessReader([&] { return documents::AccessReading{now, "0700", "0900"}; });
    ASSERT_TRUE(browse_->run());
    EXPECT_EQ(browse_->banner(), QStringLiteral("Data : 1 Records"));
    now = QStringLiteral("0859");
    EXPECT_FALSE(browse_->run());
    EXPECT_FALSE(browse_->browse().isActive());
    // The count of the closed list goes with it.
    EXPECT_EQ(browse_->banner(), QString());
    EXPECT_EQ(prompter_.messages.value(0),
              QStringLiteral("Waktunya input data !!! Silahkan Browse lagi Setelah Jam 0900"));
    now = QStringLiteral("0901");
    EXPECT_TRUE(browse_->run());
    EXPECT_EQ(browse_->browse().rowCount(), 1);
}

TEST_F(BrowseTest, TheServerClockAndHoursAreReadAtEveryBrowse) {
    useMonth(9);
    docenv::insertDyeingDocument(QDateTime({2041, 9, 2}, {8, 0}), nota(1), {{5, "A"}});
    browse_->setStartDate({2041, 9, 1});
    // The demo's input hours never hold a time; read from the server as the clerk.
    ASSERT_TRUE(browse_->run()) << prompter_.messages.join("|").toStdString();
    EXPECT_TRUE(prompter_.messages.isEmpty());

    // Other tests browse at the same time: the hours set here must not hold their clock. This
    // session's clock is moved six hours or more away from the server's own, and the hours are
    // set around the moved clock only.
    db::Connection& clerk = session_->dm().OS->connection();
    // A server hour below 12 gives 18, otherwise 6; a server at 10 o'clock, for example, uses 18,
    // eight hours away.
    const int serverHour =
        docenv::admin().scalar(QStringLiteral("select extract(hour from localtimestamp)")).toInt();
    const int hour = serverHour < 12 ? 18 : 6;
    const int utcMinutes =
        docenv::admin()
            .scalar(QStringLiteral("select (extract(hour from now() at time zone 'UTC') * 60 + "
                                   "extract(minute from now() at time zone 'UTC'))::int"))
            .toInt();
    // With hour 18 and UTC at 09:30, which is 570 minutes, the offset is 1080 - 570 = 510 minutes
    // east.
    const int offset = hour * 60 - utcMinutes;  // minutes east of UTC that show `hour` o'clock
    const auto setOffset = [&](int minutes) {
        // Folds the offset into -720 to 719 minutes: -900 becomes ((-900 + 1440 + 720) % 1440) -
        // 720 = 540, written as +09:00.
        minutes = ((minutes % 1440) + 1440 + 720) % 1440 - 720;
        // SET TIME ZONE holds for the clerk's connection only, so other sessions keep the server's
        // clock.
        clerk.run(QStringLiteral("set time zone interval '%1%2:%3' hour to minute")
                      .arg(minutes < 0 ? "-" : "+")
                      .arg(std::abs(minutes) / 60, 2, 10, QLatin1Char('0'))
                      .arg(std::abs(minutes) % 60, 2, 10, QLatin1Char('0')));
    };
    const auto setHours = [](const QString& from, const QString& to) {
        docenv::admin().run(QStringLiteral("update ivarto_db1.hak_jam set jam1 = :a, jam2 = :b"),
                            {{"a", {from}}, {"b", {to}}});
    };
    const QString demoFrom =
        docenv::admin().scalar(QStringLiteral("select jam1 from ivarto_db1.hak_jam")).toString();
    const QString demoTo =
        docenv::admin().scalar(QStringLiteral("select jam2 from ivarto_db1.hak_jam")).toString();
    // The destructor puts the demo hours back even when the test returns early.
    struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{[&] { setHours(demoFrom, demoTo); }};

    setOffset(offset);
    // The hours run from two hours before to two hours after the chosen hour, 1600 to 2000 for
    // hour 18.
    const QString from = QStringLiteral("%1").arg(hour - 2, 2, 10, QLatin1Char('0')) + "00";
    const QString to = QStringLiteral("%1").arg(hour + 2, 2, 10, QLatin1Char('0')) + "00";
    setHours(from, to);

    // The same window, without a new logon: the new hours refuse the browse.
    EXPECT_FALSE(browse_->run());
    EXPECT_EQ(
        prompter_.messages,
        QStringList{QStringLiteral("Waktunya input data !!! Silahkan Browse lagi Setelah Jam ") +
                    to});
    EXPECT_FALSE(browse_->browse().isActive());

    // The clock moved past the hours: the next browse runs.
    setOffset(offset + 3 * 60);
    prompter_.messages.clear();
    EXPECT_TRUE(browse_->run()) << prompter_.messages.join("|").toStdString();
    EXPECT_EQ(browse_->browse().rowCount(), 1);

    // Back inside the hours, refused again; the hours taken back, it runs.
    setOffset(offset);
    EXPECT_FALSE(browse_->run());
    // Only this one refusal is recorded, since the list was cleared before the previous,
    // successful run.
    EXPECT_EQ(prompter_.messages.size(), 1);
    setHours(demoFrom, demoTo);
    EXPECT_TRUE(browse_->run()) << prompter_.messages.join("|").toStdString();
    EXPECT_EQ(browse_->browse().rowCount(), 1);
}

TEST_F(BrowseTest, TitleClickOrderingIsKeptForLaterBrowses) {
    useMonth(10);
    docenv::insertDyeingDocument(QDateTime({2041, 10, 3}, {8, 0}), nota(1), {{5, "A"}});
    docenv::insertDyeingDocument(QDateTime({2041, 10, 1}, {8, 0}), nota(2), {{7, "B"}});
    docenv::insertDyeingDocument(QDateTime({2041, 10, 2}, {8, 0}), nota(3), {{9, "C"}});
    browse_->setStartDate({2041, 10, 1});
    // orderBy rereads the list with the new clause; by date the order is 2, 3, 1, because nota 2,
    // 3 and 1 were stamped on the first, second and third day.
    ASSERT_TRUE(browse_->orderBy("TGL"));
    EXPECT_EQ(browse_->orderClause(), QStringLiteral("order by tgl"));
    auto notas = [&] {
        QStringList out;
        for (int r = 0; r < browse_->browse().rowCount(); ++r) {
            out << browse_->browse().value(r, "NO_NOTA").toString();
        }
        return out;
    };
    EXPECT_EQ(notas(), (QStringList{nota(2), nota(3), nota(1)}));
    // QTY2 values of 5, 7 and 9 put nota 1, 2 and 3 in that order.
    ASSERT_TRUE(browse_->orderBy("QTY2"));
    EXPECT_EQ(notas(), (QStringList{nota(1), nota(2), nota(3)}));
    // A later "Oke" keeps the order.
    ASSERT_TRUE(browse_->run());
    EXPECT_EQ(notas(), (QStringList{nota(1), nota(2), nota(3)}));
    EXPECT_EQ(browse_->orderClause(), QStringLiteral("order by qty2"));
}

TEST_F(BrowseTest, TitleClickOnAColumnThatIsNotPlainDataIsRefused) {
    // 791 shows a calculated ratio (RASIO3) beside the columns of its view, which has a column
    // of that name too: the click is refused before any statement is built.
    const documents::DocumentDefinition softcone =
        production::hasilSoftConesDefinition(session_->dm());
    BrowseController browse791(softcone, session_->dm(), prompter_);
    browse791.setTransactionCode(QStringLiteral("791"));
    // The column is present in the list yet cannot be ordered on, so fieldIndex alone does not
    // decide.
    ASSERT_GE(browse791.browse().fieldIndex(QStringLiteral("RASIO3")), 0);
    EXPECT_FALSE(browse791.orderBy(QStringLiteral("RASIO3")));
    EXPECT_EQ(prompter_.messages,
              QStringList{QStringLiteral("Maaf, tidak bisa Urut menurut kolom RASIO3 !")});
    EXPECT_TRUE(browse791.orderClause().isEmpty());
    // The refused click reads nothing, so this controller never became active.
    EXPECT_FALSE(browse791.browse().isActive());

    // Names that are no column at all.
    for (const char* column : {"NAMA_PALSU", "tgl; drop table x"}) {
        prompter_.messages.clear();
        EXPECT_FALSE(browse_->orderBy(QString::fromLatin1(column)));
        EXPECT_EQ(prompter_.messages,
                  QStringList{QStringLiteral("Maaf, tidak bisa Urut menurut kolom ") +
                              QString::fromLatin1(column) + QStringLiteral(" !")});
        EXPECT_TRUE(browse_->orderClause().isEmpty());
    }
}

TEST_F(BrowseTest, SearchModeAddsCriteriaToTheLastBrowse) {
    useMonth(11);
    docenv::insertDyeingDocument(QDateTime({2041, 11, 2}, {8, 0}), nota(1), {{5, "A"}});
    docenv::insertDyeingDocument(QDateTime({2041, 11, 3}, {8, 0}), nota(2), {{50, "B"}});
    docenv::insertDyeingDocument(QDateTime({2041, 11, 4}, {8, 0}), nota(3), {{500, "C"}});
    browse_->setStartDate({2041, 11, 1});
    ASSERT_TRUE(browse_->run());
    struct Case {
        const char* field;
        const char* criterion;
        int rows;
    } cases[] = {{"NO_NOTA", "792-T11-2", 1},
                 {"QTY2", ">=50", 2},
                 {"QTY2", "<>50", 2},
                 {"NO_NOTA", "792-T11-%", 3},
                 {"NO_LOT", "Z%", 0}};
    for (const Case& c : cases) {
        // Each pass searches within the browsed period: QTY2 >=50 keeps 50 and 500, <>50 keeps 5
        // and 500, and Z% on NO_LOT finds none.
        browse_->toggleSearch();
        ASSERT_TRUE(browse_->inSearch());
        ASSERT_TRUE(
            browse_->setCriterion(QString::fromLatin1(c.field), QString::fromLatin1(c.criterion)));
        ASSERT_TRUE(browse_->runSearch()) << prompter_.messages.join("|").toStdString();
        EXPECT_FALSE(browse_->inSearch());
        EXPECT_EQ(browse_->browse().rowCount(), c.rows) << c.field << " " << c.criterion;
        // Leaving search mode drops the criteria again.
        ASSERT_TRUE(browse_->run());
        EXPECT_EQ(browse_->browse().rowCount(), 3);
    }
}

TEST_F(BrowseTest, SearchBeforeAnyBrowseHasNoPeriodCondition) {
    useMonth(12);
    docenv::insertDyeingDocument(QDateTime({2041, 12, 2}, {8, 0}), nota(1), {{5, "A"}});
    // A start date years before the document still finds the row, since only the criterion limits
    // this search.
    browse_->setStartDate({2030, 1, 1});
    browse_->toggleSearch();
    // One empty criteria row; nothing is read before the criteria are applied.
    EXPECT_TRUE(browse_->inSearch());
    EXPECT_EQ(browse_->browse().rowCount(), 0);
    ASSERT_TRUE(browse_->setCriterion("NO_NOTA", nota(1)));
    ASSERT_TRUE(browse_->runSearch()) << prompter_.messages.join("|").toStdString();
    EXPECT_EQ(browse_->browse().rowCount(), 1);
}

}  // namespace
