/*
 * Drives the handover windows through transferenv::Entry: 794 moves softcone stock from 10-00000
 * into the dyeing process at 21-10000, and 795 and 796 move dyeing and drying station stock per
 * colour and batch. Stock comes from documents posted beforehand. The tests then check what the
 * pick list offers, the order of the line checks, the refusal of duplicate items, what posting
 * moves and the defaults a new document takes. Two tests check a stock statement and a browse view
 * directly at their date boundary.
 */
#include "testline.h"
#include "transferenv.h"

#include "db/dataset.h"
#include "db/result.h"
#include "transfers/pindahlokasi2frm.h"
#include "transfers/pindahlokasifrm.h"
#include "transfers/transferkit.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using transferenv::Entry;
using transferenv::postDocument;

const QString kDuplicate = transfers::kDuplicateItem;

// 794: a softcone item with results, corrections of each direction and handovers around the
// document day D (documents dated D 08:00).
class SoftconeHandoverTest : public ::testing::Test {
protected:
    // Fresh items with a ratio of 0.25 and one 794 window for each test.
    void SetUp() override {
        items_ = transferenv::createItems(0.25);
        day_ = transferenv::testDay();
        entry_ = std::make_unique<Entry>(transfers::pindahLokasiDefinition, "794",
                                         QStringList{"10", "10"});
    }
    void TearDown() override {
        entry_.reset();
        transferenv::dropItems(items_);
    }
    QDateTime at(int days, int hour) const { return QDateTime(day_.addDays(days), QTime(hour, 0)); }
    // Posts a 791 result of kg and pieces at 10-00000, the stock the 794 list draws from.
    void result(int days, int hour, double kg, double pcs) {
        postDocument("791", at(days, hour), {},
                     {line({{"kd_item", items_.softcone},
                            {"kd_sub_lokasi", "10-00000"},
                            {"qty1", kg},
                            {"qty2", pcs}})});
    }
    // A correction posted at 09:00; as the availability test works out, kinds ending in _IN add
    // and kinds ending in _OUT subtract.
    void correction(const QString& kind, int days, double kg, double pcs) {
        postDocument("799", at(days, 9), {{"no_resep", kind}, {"status", "KOREKSI_IO"}},
                     {line({{"kd_item", items_.softcone},
                            {"kd_sub_lokasi", "10-00000"},
                            {"qty4", kg},
                            {"qty5", pcs}})});
    }
    // A posted handover at 10:00, which the availability test counts as leaving 10-00000.
    void handover(int days, double kg, double pcs) {
        postDocument("794", at(days, 10), {},
                     {line({{"kd_item", items_.softcone},
                            {"kd_sub_lokasi", "10-00000"},
                            {"kd_sub_lokasi2", "21-10000"},
                            {"qty2", kg},
                            {"qty7", pcs}})});
    }
    bool startWithItem() { return entry_->start(at(0, 8)) && entry_->pick(items_.softcone); }

    transferenv::Items items_;
    QDate day_;
    std::unique_ptr<Entry> entry_;
};

// Unlike the raw yarn list of 799, which stops at the start of the document day, this list runs to
// the end of that day.
TEST_F(SoftconeHandoverTest, AvailabilityCountsResultsCorrectionsAndHandoversToTheEndOfTheDay) {
    result(-1, 8, 10, 40);
    correction("KOREKSI2_IN", -1, 2, 8);
    correction("PROSES_ULANG_IN", -1, 1.5, 6);
    correction("KEMITRAAN_OUT", -1, 1, 4);
    correction("KELUAR_PROSES_OUT", -1, 0.5, 2);
    // Kinds of the other window kind do not count here.
    correction("KOREKSI1_IN", -1, 100, 100);
    handover(-1, 3, 12);
    result(0, 20, 5, 20);    // later on the document day: counts
    result(1, 7, 100, 400);  // the next day: does not
    ASSERT_TRUE(entry_->start(at(0, 8))) << entry_->messages().toStdString();
    const auto [kg, pcs] = entry_->available(items_.softcone);
    // 10 + 2 + 1.5 - 1 - 0.5 - 3 + 5 kg; 40 + 8 + 6 - 4 - 2 - 12 + 20 pieces.
    EXPECT_NEAR(kg, 14, 1e-9);
    EXPECT_NEAR(pcs, 56, 1e-9);
    // Items without stock are listed too.
    EXPECT_EQ(entry_->available(items_.dyed).first, -1);  // another item kind
}

// The list is built when a document starts, so a result posted later is seen only after start runs
// again; the scripted yes is there for a question that second start may ask.
TEST_F(SoftconeHandoverTest, ListIsKeptUntilTheNextNewDocument) {
    result(-1, 8, 10, 40);
    ASSERT_TRUE(entry_->start(at(0, 8)));
    EXPECT_NEAR(entry_->available(items_.softcone).first, 10, 1e-9);
    result(-1, 9, 2, 8);
    EXPECT_NEAR(entry_->available(items_.softcone).first, 10, 1e-9);
    entry_->script.answers = {true};
    ASSERT_TRUE(entry_->start(at(0, 8))) << entry_->messages().toStdString();
    EXPECT_NEAR(entry_->available(items_.softcone).first, 12, 1e-9);
}

// sourceKg goes into QTY1, ratio into RASIO and pieces into QTY7; message is the expected refusal,
// or nullptr when the line must save.
struct SoftconeCase {
    const char* name;
    double sourceKg, ratio, pieces;
    const char* destination;
    const char* message;  // nullptr: saved
};

class SoftconeLineTest : public SoftconeHandoverTest,
                         public ::testing::WithParamInterface<SoftconeCase> {};

// Each case trips one check, must show exactly its message and leaves the line in editing; a saved
// line's kilograms are ratio × pieces.
TEST_P(SoftconeLineTest, ChecksRunInOrder) {
    const SoftconeCase c = GetParam();
    result(-1, 8, 10, 40);
    ASSERT_TRUE(startWithItem()) << entry_->messages().toStdString();
    db::Dataset& l = entry_->lines();
    EXPECT_EQ(l.value("KD_SUB_LOKASI").toString(), "10-00000");
    EXPECT_EQ(l.value("KD_SUB_LOKASI2").toString(), "21-10000");
    EXPECT_DOUBLE_EQ(l.value("RASIO").toDouble(), 0.25);
    ASSERT_TRUE(entry_->setLineValue("QTY1", c.sourceKg));
    ASSERT_TRUE(entry_->setLineValue("RASIO", c.ratio));
    ASSERT_TRUE(entry_->setLineValue("QTY7", c.pieces));
    ASSERT_TRUE(entry_->setLineValue("KD_SUB_LOKASI2", QString::fromLatin1(c.destination)));
    ASSERT_TRUE(entry_->setLineValue("KD_ITEM2", "LOT1"));
    const bool saved = entry_->saveLine();
    if (c.message) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(entry_->messages(), QString::fromUtf8(c.message));
        EXPECT_NE(l.state(), db::DatasetState::Browse);
    } else {
        EXPECT_TRUE(saved) << entry_->messages().toStdString();
        EXPECT_NEAR(l.value("QTY2").toDouble(), c.ratio * c.pieces, 1e-9);
    }
}

// WholeStock moves 0.25 × 40 = 10 kg, all of it; 10.00009 kg of 10 passes while 10.0002 is
// refused, so a small excess between those two is tolerated.
INSTANTIATE_TEST_SUITE_P(
    Lines, SoftconeLineTest,
    ::testing::Values(
        SoftconeCase{"WholeStock", 10, 0.25, 40, "21-10000", nullptr},
        SoftconeCase{"WithinAllowance", 10, 10.00009, 1, "21-10000", nullptr},
        SoftconeCase{"OverAllowance", 10, 10.0002, 1, "21-10000",
                     "QTY dipindah tidak boleh lebih dari LOKASI ASAL !"},
        SoftconeCase{"NoPieces", 10, 0.25, 0, "21-10000", "QTY dipindah harus diisi !"},
        SoftconeCase{"NoDestination", 10, 0.25, 4, "", "LOKASI TUJUAN harus diisi !"},
        SoftconeCase{"SameDestination", 10, 0.25, 4, "10-00000", "LOKASI TUJUAN harus berbeda !"},
        // A negative quantity passes the source check and meets the empty source.
        SoftconeCase{"NoSourceStock", 0, 0.25, -4, "21-10000", "QTY Barang harus ada !"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same item is refused on a second line even with another lot; before that, the footer shows
// the first line's 0.25 × 4 = 1 kg.
TEST_F(SoftconeHandoverTest, StoredItemIsRefusedAgain) {
    result(-1, 8, 10, 40);
    ASSERT_TRUE(startWithItem());
    ASSERT_TRUE(entry_->setLineValue("QTY7", 4));
    ASSERT_TRUE(entry_->setLineValue("KD_ITEM2", "LOT1"));
    ASSERT_TRUE(entry_->saveLine()) << entry_->messages().toStdString();
    EXPECT_EQ(entry_->lineFooter("QTY2"), "1,0000");
    ASSERT_TRUE(entry_->newLine());
    ASSERT_TRUE(entry_->pick(items_.softcone));
    ASSERT_TRUE(entry_->setLineValue("QTY7", 4));
    ASSERT_TRUE(entry_->setLineValue("KD_ITEM2", "LOT2"));
    EXPECT_FALSE(entry_->saveLine());
    EXPECT_EQ(entry_->messages(), kDuplicate);
}

// Only that some message appears is checked, not its text.
TEST_F(SoftconeHandoverTest, LineWithoutLotIsRefused) {
    result(-1, 8, 10, 40);
    ASSERT_TRUE(startWithItem());
    ASSERT_TRUE(entry_->setLineValue("QTY7", 4));
    EXPECT_FALSE(entry_->saveLine());
    EXPECT_FALSE(entry_->messages().isEmpty());
}

// Twelve pieces at 0.25 kg make 3 kg, so the source keeps 10 - 3 = 7 kg and 40 - 12 = 28 pieces;
// saving also numbers the document with a 794- prefix.
TEST_F(SoftconeHandoverTest, PostingMovesTheSoftconesIntoTheDyeingProcess) {
    result(-1, 8, 10, 40);
    ASSERT_TRUE(startWithItem());
    ASSERT_TRUE(entry_->setLineValue("QTY7", 12));
    ASSERT_TRUE(entry_->setLineValue("KD_ITEM2", "LOT1"));
    ASSERT_TRUE(entry_->saveLine()) << entry_->messages().toStdString();
    ASSERT_TRUE(entry_->setHeaderValue("ISPOST", "1"));
    ASSERT_TRUE(entry_->save()) << entry_->messages().toStdString();
    EXPECT_TRUE(entry_->header().value("NO_NOTA").toString().startsWith("794-"));
    EXPECT_EQ(transferenv::stockAt(items_.softcone, "21-10000"), std::make_pair(3.0, 12.0));
    EXPECT_EQ(transferenv::stockAt(items_.softcone, "10-00000"), std::make_pair(7.0, 28.0));
}

// Shift 3 and group E entered on a document whose save is refused are still offered by the next
// new document; the scripted yes is for a question newDocument may ask while that document is
// open.
TEST_F(SoftconeHandoverTest, NewDocumentTakesTheLastShiftAndGroup) {
    ASSERT_TRUE(entry_->newDocument());
    EXPECT_EQ(entry_->header().value("KD_DIV").toString(), "311");
    EXPECT_EQ(entry_->header().value("STATUS").toString(), "MUTASI");
    ASSERT_TRUE(entry_->setHeaderValue("SHIFT", "3"));
    ASSERT_TRUE(entry_->setHeaderValue("GRUP", "E"));
    ASSERT_TRUE(entry_->setHeaderValue("KD_DIV", QVariant()));
    EXPECT_FALSE(entry_->save());  // refused by the division check
    entry_->script.answers = {true};
    ASSERT_TRUE(entry_->newDocument());
    EXPECT_EQ(entry_->header().value("SHIFT").toString(), "3");
    EXPECT_EQ(entry_->header().value("GRUP").toString(), "E");
}

// 795 and 796: stock of the dyeing and drying stations per colour and batch.
class StationHandoverTest : public ::testing::Test {
protected:
    void SetUp() override { items_ = transferenv::createItems(2.0); }
    void TearDown() override {
        entry_.reset();
        transferenv::dropItems(items_);
    }
    // 795 works on station 21 and 796 on 22.
    void open(const QString& code) {
        const QString station = code == "795" ? "21" : "22";
        entry_ = std::make_unique<Entry>(transfers::pindahLokasi2Definition, code,
                                         QStringList{station, station});
    }
    // A posted result of the station: 30 kg and 12 pieces of colour W0001, batch B1.
    void stock(const QString& code, const QDateTime& when, double kg = 30, double pcs = 12) {
        // For 795 the stock is a 792 result on the dyed item at 21-00000; for 796 it is a 793
        // result on the dried item at 22-00000.
        const bool dyeing = code == "795";
        postDocument(dyeing ? "792" : "793", when, {{"jenis", "-"}},
                     {line({{"kd_item", dyeing ? items_.dyed : items_.dried},
                            {"kd_sub_lokasi", dyeing ? "21-00000" : "22-00000"},
                            {"kd_warna", "W0001"},
                            {"no_batch", "B1"},
                            {"qty1", kg},
                            {"qty2", pcs}})});
    }
    QDateTime day(int hour) const { return QDateTime(transferenv::testDay(), QTime(hour, 0)); }

    transferenv::Items items_;
    std::unique_ptr<Entry> entry_;
};

// 795 starts with division 310, and the pick fills the source, the destination and the stock's
// batch.
TEST_F(StationHandoverTest, KilogramsFollowTheSourcesKilogramsPerPiece) {
    open("795");
    stock("795", day(6));
    ASSERT_TRUE(entry_->start(day(8)));
    EXPECT_EQ(entry_->header().value("KD_DIV").toString(), "310");
    ASSERT_TRUE(entry_->pick(items_.dyed, "W0001")) << entry_->messages().toStdString();
    db::Dataset& l = entry_->lines();
    EXPECT_EQ(l.value("KD_SUB_LOKASI").toString(), "21-00000");
    EXPECT_EQ(l.value("KD_SUB_LOKASI2").toString(), "22-10000");
    EXPECT_EQ(l.value("NO_BATCH").toString(), "B1");
    ASSERT_TRUE(entry_->setLineValue("QTY7", 4));
    ASSERT_TRUE(entry_->saveLine()) << entry_->messages().toStdString();
    // 30 kg over 12 pieces, whatever the ratio of 2.
    EXPECT_NEAR(l.value("QTY2").toDouble(), 10, 1e-9);
}

// 796 starts with division 313; with the source pieces in QTY6 set to 0, the kilograms fall back
// to the ratio: 3 × 2 = 6 kg.
TEST_F(StationHandoverTest, SourceWithoutPiecesUsesTheRatio) {
    open("796");
    stock("796", day(6));
    ASSERT_TRUE(entry_->start(day(8)));
    EXPECT_EQ(entry_->header().value("KD_DIV").toString(), "313");
    ASSERT_TRUE(entry_->pick(items_.dried, "W0001"));
    ASSERT_TRUE(entry_->setLineValue("QTY6", 0));
    ASSERT_TRUE(entry_->setLineValue("QTY7", 3));
    ASSERT_TRUE(entry_->saveLine()) << entry_->messages().toStdString();
    EXPECT_NEAR(entry_->lines().value("QTY2").toDouble(), 6, 1e-9);
}

// The batch is the document date as day/month/two-digit year with a closing slash, so 7 March 2046
// gives 07/03/46/.
TEST_F(StationHandoverTest, NewLineCarriesTheBatchOfTheDocumentDay) {
    open("796");
    ASSERT_TRUE(entry_->start(QDateTime(QDate(2046, 3, 7), QTime(8, 0))));
    ASSERT_TRUE(entry_->newLine());
    EXPECT_EQ(entry_->lines().value("NO_BATCH").toString(), "07/03/46/");
}

struct StationCase {
    const char* name;
    double pieces;
    const char* message;
};

class StationLineTest : public StationHandoverTest,
                        public ::testing::WithParamInterface<StationCase> {};

// Unlike 794, there is no allowance here: 12.00001 pieces of 12 is refused, and a successful save
// leaves no message.
TEST_P(StationLineTest, NoAllowanceOverTheSource) {
    const StationCase c = GetParam();
    open("795");
    stock("795", day(6));
    ASSERT_TRUE(entry_->start(day(8)));
    ASSERT_TRUE(entry_->pick(items_.dyed, "W0001"));
    ASSERT_TRUE(entry_->setLineValue("QTY7", c.pieces));
    const bool saved = entry_->saveLine();
    EXPECT_EQ(saved, c.message == nullptr) << entry_->messages().toStdString();
    EXPECT_EQ(entry_->messages(), c.message ? QString::fromUtf8(c.message) : QString());
}

INSTANTIATE_TEST_SUITE_P(Lines, StationLineTest,
                         ::testing::Values(StationCase{"All", 12, nullptr},
                                           StationCase{
                                               "ATenThousandthMore", 12.00001,
                                               "QTY dipindah tidak boleh lebih dari LOKASI ASAL !"},
                                           StationCase{"None", 0, "QTY dipindah harus diisi !"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drying list takes off this document's saved line: 30 - 10 = 20 kg and 12 - 4 = 8 pieces
// remain.
TEST_F(StationHandoverTest, DryingListTakesOffThisDocumentsLines) {
    open("796");
    stock("796", day(6));
    ASSERT_TRUE(entry_->start(day(8)));
    ASSERT_TRUE(entry_->pick(items_.dried, "W0001"));
    ASSERT_TRUE(entry_->setLineValue("QTY7", 4));
    ASSERT_TRUE(entry_->saveLine()) << entry_->messages().toStdString();
    ASSERT_TRUE(entry_->newLine());
    const auto [kg, pcs] = entry_->available(items_.dried, "W0001");
    EXPECT_NEAR(kg, 20, 1e-9);
    EXPECT_NEAR(pcs, 8, 1e-9);
}

// After the same kind of line, the dyeing list still shows the full 30 kg and 12 pieces.
TEST_F(StationHandoverTest, DyeingListShowsTheFullStockAgain) {
    open("795");
    stock("795", day(6));
    ASSERT_TRUE(entry_->start(day(8)));
    ASSERT_TRUE(entry_->pick(items_.dyed, "W0001"));
    ASSERT_TRUE(entry_->setLineValue("QTY7", 4));
    ASSERT_TRUE(entry_->saveLine()) << entry_->messages().toStdString();
    ASSERT_TRUE(entry_->newLine());
    EXPECT_EQ(entry_->available(items_.dyed, "W0001"), std::make_pair(30.0, 12.0));
}

// A batch posted with no pieces is not listed, which the tests read back as -1.
TEST_F(StationHandoverTest, DyeingListsOnlyBatchesHoldingPieces) {
    open("795");
    stock("795", day(6), 0, 0);
    ASSERT_TRUE(entry_->start(day(8)));
    EXPECT_EQ(entry_->available(items_.dyed).first, -1);
}

// The statement runs with a cut-off of 23:59:59 on 31 December 2016 and ibukti 0, and must return
// no rows for either code.
TEST(StationStock, NothingIsListedBefore2017) {
    // Documents that old are behind the lock date: the statement is asked directly.
    for (const QString code : {"795", "796"}) {
        const db::Result r = testenv::admin().exec(
            transfers::stationStockSql(code),
            {{"vjns_brg", {"22"}},
             {"vjns_lokasi", {"22"}},
             {"tgl", {QDateTime(QDate(2016, 12, 31), QTime(23, 59, 59)), db::ParamType::Date}},
             {"ibukti", {0, db::ParamType::Integer}}});
        EXPECT_EQ(r.rowCount(), 0) << code.toStdString();
    }
}

// The same boundary as 804's browse test, for the station handover view.
TEST(HandoverBrowse, ViewFollowsTheFirstDayOfThePeriod) {
    testenv::Session session;
    const auto d = transfers::pindahLokasi2Definition(session.dm());
    EXPECT_EQ(d.browseSource(QDate(2017, 1, 1)), "ivarto_db3.vpindahlokasi217");
    EXPECT_EQ(d.browseSource(QDate(2016, 12, 31)), "ivarto_db3.vpindahlokasi2frm");
}

}  // namespace
