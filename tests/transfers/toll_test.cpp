/*
 * Drives the 797 dispatch and 798 receipt windows through transferenv::Entry against the test
 * database. The tests cover the header a new document starts with, the source and destination
 * sub-locations a picked line gets for each JENIS, which items the receipt pick list offers, the
 * checks on a receipt line, and the stock each posted document moves. Each test opens an entry
 * with open(), starts a document with start() and then edits lines, and TearDown releases the
 * entry before the items are dropped. Two further tests read the browse view chosen by date and
 * the signature block of the dyeing office list.
 */
#include "testline.h"
#include "transferenv.h"

#include "db/dataset.h"
#include "db/result.h"
#include "transfers/maklonfrm.h"
#include "transfers/transferkit.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using transferenv::Entry;

class TollTest : public ::testing::Test {
protected:
    void SetUp() override { items_ = transferenv::createItems(2.5); }
    // Releases the entry, whose constructor opened a transaction, before the items are dropped.
    void TearDown() override {
        entry_.reset();
        transferenv::dropItems(items_);
    }
    // Code 797 opens the dispatch definition at station 21, and any other code opens the receipt
    // definition at station 40. The station is passed twice in the station list.
    void open(const QString& code) {
        const QString station = code == "797" ? "21" : "40";
        entry_ = code == "797" ? std::make_unique<Entry>(transfers::sjMaklonDefinition, code,
                                                         QStringList{station, station})
                               : std::make_unique<Entry>(transfers::terimaMaklonDefinition, code,
                                                         QStringList{station, station});
    }
    QDateTime day(int hour) const { return QDateTime(transferenv::testDay(), QTime(hour, 0)); }
    // Starts a document at 08:00 on the test day and then sets JENIS. Returns false as soon as
    // either step fails.
    bool start(const QString& jenis) {
        return entry_->start(day(8)) && entry_->setHeaderValue("JENIS", jenis);
    }
    // One line of `pieces` of the item in colour W0001, then posting.
    bool postLine(const QString& item, double pieces) {
        // Each step runs only if the previous one succeeded, and the first failure leaves its
        // reason in messages().
        return entry_->newLine() && entry_->pick(item) &&
               entry_->setLineValue("KD_WARNA", "W0001") && entry_->setLineValue("QTY7", pieces) &&
               entry_->saveLine() && entry_->setHeaderValue("ISPOST", "1") && entry_->save();
    }

    transferenv::Items items_;
    std::unique_ptr<Entry> entry_;
};

// Uses newDocument instead of start(), which would fill KD_DIV. With shift and group set but no
// division, the save is refused with the division message.
TEST_F(TollTest, NewDocumentHasNoDivisionAndIsRefusedWithoutOne) {
    open("797");
    ASSERT_TRUE(entry_->newDocument());
    EXPECT_TRUE(entry_->header().value("KD_DIV").toString().isEmpty());
    EXPECT_TRUE(entry_->header().value("JENIS").toString().isEmpty());
    ASSERT_TRUE(entry_->setHeaderValue("SHIFT", "1"));
    ASSERT_TRUE(entry_->setHeaderValue("GRUP", "A"));
    EXPECT_FALSE(entry_->save());
    EXPECT_EQ(entry_->messages(), "DIVISI harus diisi !");
}

TEST_F(TollTest, DispatchSourceFollowsTheProcessing) {
    open("797");
    struct Case {
        QString jenis, item, source;
    };
    // Dried items leave from 22-20000 under PENGERING, and dyed items from 21-20000 under both
    // CELUP kinds. Every line goes to 40-10000 and starts with zero QTY1.
    for (const Case& c : {Case{"PENGERING", items_.dried, "22-20000"},
                          Case{"CELUP + PENGERING", items_.dyed, "21-20000"},
                          Case{"CELUP", items_.dyed, "21-20000"}}) {
        entry_->script.answers = {true};
        ASSERT_TRUE(start(c.jenis)) << entry_->messages().toStdString();
        ASSERT_TRUE(entry_->newLine());
        ASSERT_TRUE(entry_->pick(c.item)) << c.jenis.toStdString();
        EXPECT_EQ(entry_->lines().value("KD_SUB_LOKASI").toString(), c.source);
        EXPECT_EQ(entry_->lines().value("KD_SUB_LOKASI2").toString(), "40-10000");
        EXPECT_DOUBLE_EQ(entry_->lines().value("QTY1").toDouble(), 0);
        // Removing the line lets the next case start a new document on the same entry.
        entry_->deleteLine();
    }
}

TEST_F(TollTest, ReceiptListsDryingItemsUnlessDyeingOnly) {
    open("798");
    // An empty JENIS lists the same items as the two drying kinds.
    for (const QString jenis : {"CELUP + PENGERING", "PENGERING", ""}) {
        entry_->script.answers = {true};
        ASSERT_TRUE(start(jenis)) << entry_->messages().toStdString();
        EXPECT_TRUE(entry_->listed(items_.dried)) << jenis.toStdString();
        EXPECT_FALSE(entry_->listed(items_.dyed)) << jenis.toStdString();
    }
    entry_->script.answers = {true};
    ASSERT_TRUE(start("CELUP"));
    EXPECT_TRUE(entry_->listed(items_.dyed));
    EXPECT_FALSE(entry_->listed(items_.dried));
}

// One receipt line: the item ratio, the pieces, the kg typed over the computed value, the
// destination, and the expected refusal message, or null when the line must save.
struct TollCase {
    const char* name;
    double ratio, pieces, typedKg;
    const char* destination;
    const char* message;
};

class TollLineTest : public TollTest, public ::testing::WithParamInterface<TollCase> {};

TEST_P(TollLineTest, ReceiptLineChecks) {
    const TollCase c = GetParam();
    open("798");
    ASSERT_TRUE(start("PENGERING"));
    ASSERT_TRUE(entry_->newLine());
    ASSERT_TRUE(entry_->pick(items_.dried));
    EXPECT_EQ(entry_->lines().value("KD_SUB_LOKASI").toString(), "40-10000");
    EXPECT_EQ(entry_->lines().value("KD_SUB_LOKASI2").toString(), "22-00000");
    ASSERT_TRUE(entry_->setLineValue("RASIO", c.ratio));
    ASSERT_TRUE(entry_->setLineValue("QTY7", c.pieces));
    ASSERT_TRUE(entry_->setLineValue("QTY2", c.typedKg));
    ASSERT_TRUE(entry_->setLineValue("KD_SUB_LOKASI2", QString::fromLatin1(c.destination)));
    // On success the typed kg is replaced by ratio times pieces. For TypedKgIsReplaced that is 2.5
    // × 4 = 10, not the 99 typed.
    const bool saved = entry_->saveLine();
    EXPECT_EQ(saved, c.message == nullptr) << entry_->messages().toStdString();
    if (c.message) {
        EXPECT_EQ(entry_->messages(), QString::fromUtf8(c.message));
    } else {
        EXPECT_NEAR(entry_->lines().value("QTY2").toDouble(), c.ratio * c.pieces, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TollLineTest,
    ::testing::Values(TollCase{"TypedKgIsReplaced", 2.5, 4, 99, "22-00000", nullptr},
                      TollCase{"NoRatio", 0, 4, 99, "22-00000", "QTY dipindah harus diisi !"},
                      TollCase{"SameAsSource", 2.5, 4, 0, "40-10000",
                               "LOKASI TUJUAN harus berbeda !"},
                      TollCase{"NoDestination", 2.5, 4, 0, "", "LOKASI TUJUAN harus diisi !"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the item ratio 2.5, dispatching 10 pieces moves 25 kg from 22-20000 to 40-10000. Receiving
// 4 of them into 22-00000 moves 10 kg, leaving 15 kg and 6 pieces at 40-10000.
TEST_F(TollTest, DispatchAndReceiptMoveStockThroughTheTollProcessor) {
    open("797");
    ASSERT_TRUE(start("PENGERING"));
    ASSERT_TRUE(postLine(items_.dried, 10)) << entry_->messages().toStdString();
    EXPECT_TRUE(entry_->header().value("NO_NOTA").toString().startsWith("797-"));
    EXPECT_EQ(transferenv::stockAt(items_.dried, "40-10000"), std::make_pair(25.0, 10.0));
    EXPECT_EQ(transferenv::stockAt(items_.dried, "22-20000"), std::make_pair(-25.0, -10.0));

    open("798");
    ASSERT_TRUE(start("PENGERING"));
    ASSERT_TRUE(postLine(items_.dried, 4)) << entry_->messages().toStdString();
    EXPECT_EQ(transferenv::stockAt(items_.dried, "40-10000"), std::make_pair(15.0, 6.0));
    EXPECT_EQ(transferenv::stockAt(items_.dried, "22-00000"), std::make_pair(10.0, 4.0));
}

// From the cut-over day on, both definitions browse the same view. On the day before, only the
// receipt definition uses its own view.
TEST(TollBrowse, OneViewServesBothCodesFrom2017) {
    testenv::Session session;
    const auto sj = transfers::sjMaklonDefinition(session.dm());
    const auto terima = transfers::terimaMaklonDefinition(session.dm());
    EXPECT_EQ(sj.browseSource(QDate(2017, 1, 1)), "ivarto_db3.vsjmaklonfrm");
    EXPECT_EQ(terima.browseSource(QDate(2017, 1, 1)), "ivarto_db3.vsjmaklonfrm");
    EXPECT_EQ(sj.browseSource(QDate(2016, 12, 31)), "ivarto_db3.vsjmaklonfrm");
    EXPECT_EQ(terima.browseSource(QDate(2016, 12, 31)), "ivarto_db3.vterimamaklonfrm");
}

}  // namespace

namespace {

// Writes an installation settings file naming the approver, reopens session.dm().QTime, and
// expects two signatures. The first is the approver from the file with a fixed title, and the
// second is the session's user as the preparer.
TEST(DyeingOfficeList, SignsWithTheInstallationsHeadAndTheUser) {
    testenv::Session session;
    QFile file(session.dm().settingsLocation().installFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write("[Perusahaan]\nPERUSAHAAN=PT. UJI\nMENGETAHUI=SITI RAHAYU\n");
    file.close();
    session.dm().QTime->close();
    session.dm().QTime->open();
    const auto signatures = transfers::dyeingOfficeSignatures(session.dm());
    ASSERT_EQ(signatures.size(), 2u);
    EXPECT_EQ(signatures[0].division, "Mengetahui,");
    EXPECT_EQ(signatures[0].name, "SITI RAHAYU");
    EXPECT_EQ(signatures[0].jobTitle, "Sub Dept Head Dyeing");
    EXPECT_EQ(signatures[1].division, "Dibuat Oleh,");
    EXPECT_EQ(signatures[1].name, "budi");
    EXPECT_EQ(signatures[1].jobTitle, "Adm Dyeing");
    file.remove();
}

}  // namespace
