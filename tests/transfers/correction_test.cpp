/*
 * Drives the 799 softcone correction window in both of its kinds, and the 804 and 807 dyeing and
 * drying correction windows, through transferenv::Entry the way a clerk would: start on a document
 * time, fill or pick a line, save the line, then save the document. Each fixture creates its own
 * items in SetUp and releases the window before dropping them in TearDown. The stock the windows
 * read is posted beforehand with postDocument or written straight through the maintenance
 * connection.
 */
#include "testline.h"
#include "transferenv.h"

#include "db/dataset.h"
#include "db/result.h"
#include "transfers/permintaankoreksicelupfrm.h"
#include "transfers/permintaankoreksifrm.h"
#include "transfers/transferkit.h"

#include <gtest/gtest.h>

namespace {

using transferenv::Entry;
using transferenv::postDocument;

const QString kOut = QStringLiteral("QTY Koreksi OUT lebih dari QTY Stok !");
const QString kPositive = QStringLiteral("QTY harus diisi NILAI Positif !");

struct BaleCase {
    double kg, bales;
};

class BaleTest : public ::testing::TestWithParam<BaleCase> {};

// The cases fix a bale at 181.44 kg: 90.72 kg gives 0.5 bales, 362.88 gives 2, and 0 kg must give
// 0.
TEST_P(BaleTest, KilogramsOverTheBaleWeight) {
    EXPECT_NEAR(transfers::balesOf(GetParam().kg), GetParam().bales, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Worked, BaleTest,
                         ::testing::Values(BaleCase{181.44, 1}, BaleCase{90.72, 0.5},
                                           BaleCase{0, 0}, BaleCase{362.88, 2}));

// 799 in either kind on a softcone item of its own.
class SoftconeCorrectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        items_ = transferenv::createItems(0.25);
        day_ = transferenv::testDay();
    }
    // The window goes first, so none of its datasets still refer to the items when they are
    // dropped.
    void TearDown() override {
        entry_.reset();
        transferenv::dropItems(items_);
    }
    // Each call replaces the previous window, which lets one test open both kinds in turn; the
    // kind also goes in as the first window argument.
    void open(const QString& kind) {
        entry_ = std::make_unique<Entry>(
            [kind](TDMFrm& dm) { return transfers::permintaanKoreksiDefinition(dm, kind); }, "799",
            QStringList{kind, "10", "10"});
    }
    QDateTime at(int days, int hour) const { return QDateTime(day_.addDays(days), QTime(hour, 0)); }
    // A line of the kind's document with its stock before set by hand.
    bool lineWith(const QString& kind, double kgBefore, double secondBefore) {
        // The steps run in order and stop at the first refusal; QTY1 and QTY6 hold the kilograms
        // and the second quantity before the correction.
        return entry_->start(at(0, 8)) && entry_->setHeaderValue("NO_RESEP", kind) &&
               entry_->newLine() && entry_->setLineValue("KD_ITEM", items_.softcone) &&
               entry_->setLineValue("KD_SUB_LOKASI", "10-00000") &&
               entry_->setLineValue("QTY1", kgBefore) &&
               entry_->setLineValue("QTY6", secondBefore) &&
               entry_->setLineValue("KD_ITEM2", "LOT1");
    }

    transferenv::Items items_;
    QDate day_;
    std::unique_ptr<Entry> entry_;
};

// Each kind seeds its own correction kind: DALAM_PROSES starts with KOREKSI1_IN and HASIL_PROSES
// with KOREKSI2_IN, both with status KOREKSI_IO and a zero QTY_RESEP.
TEST_F(SoftconeCorrectionTest, NewDocumentsTakeTheKindsDefaults) {
    open(transfers::kDalamProses);
    ASSERT_TRUE(entry_->newDocument());
    EXPECT_EQ(entry_->header().value("NO_RESEP").toString(), "KOREKSI1_IN");
    EXPECT_EQ(entry_->header().value("STATUS").toString(), "KOREKSI_IO");
    EXPECT_DOUBLE_EQ(entry_->header().value("QTY_RESEP").toDouble(), 0);
    EXPECT_EQ(entry_->headerPanelText(), "799. KOREKSI DALAM PROSES SOFTCONE");
    open(transfers::kHasilProses);
    ASSERT_TRUE(entry_->newDocument());
    EXPECT_EQ(entry_->header().value("NO_RESEP").toString(), "KOREKSI2_IN");
    EXPECT_EQ(entry_->headerPanelText(), "799. KOREKSI HASIL PROSES SOFTCONE");
}

// On DALAM_PROSES, kilograms entered in QTY4 rewrite the bales in QTY5 at once, before any save:
// 181.44 kg is one bale and 90.72 kg is half of one.
TEST_F(SoftconeCorrectionTest, BalesFollowTheKilograms) {
    open(transfers::kDalamProses);
    ASSERT_TRUE(lineWith("KOREKSI1_IN", 0, 0));
    db::Dataset& l = entry_->lines();
    ASSERT_TRUE(entry_->setLineValue("QTY4", 181.44));
    EXPECT_NEAR(l.value("QTY5").toDouble(), 1, 1e-12);
    ASSERT_TRUE(entry_->setLineValue("QTY4", 90.72));
    EXPECT_NEAR(l.value("QTY5").toDouble(), 0.5, 1e-12);
    ASSERT_TRUE(entry_->setLineValue("QTY4", 0));
    EXPECT_DOUBLE_EQ(l.value("QTY5").toDouble(), 0);
}

// kind goes into NO_RESEP; the before values go into QTY1 and QTY6, the entered ones into QTY4 and
// QTY5, and the after values are expected in QTY2 and QTY7.
struct CorrectionCase {
    const char* name;
    const char* windowKind;
    const char* kind;
    double kgBefore, secondBefore, kg, second;
    const char* message;          // nullptr: saved
    double kgAfter, secondAfter;  // when saved
};

class SoftconeCorrectionLineTest : public SoftconeCorrectionTest,
                                   public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(SoftconeCorrectionLineTest, StockAfterByKind) {
    const CorrectionCase c = GetParam();
    const QString windowKind = QString::fromLatin1(c.windowKind);
    open(windowKind);
    ASSERT_TRUE(lineWith(QString::fromLatin1(c.kind), c.kgBefore, c.secondBefore))
        << entry_->messages().toStdString();
    ASSERT_TRUE(entry_->setLineValue("QTY4", c.kg));
    // Only HASIL_PROSES takes the second quantity from the case; on DALAM_PROSES QTY5 keeps the
    // bales derived from QTY4.
    if (windowKind == transfers::kHasilProses) {
        ASSERT_TRUE(entry_->setLineValue("QTY5", c.second));
    }
    const bool saved = entry_->saveLine();
    // Both the save result and the exact message are checked, so an extra or reworded message
    // fails the case.
    EXPECT_EQ(saved, c.message == nullptr) << entry_->messages().toStdString();
    if (c.message) {
        EXPECT_EQ(entry_->messages(), QString::fromUtf8(c.message));
        return;
    }
    EXPECT_NEAR(entry_->lines().value("QTY2").toDouble(), c.kgAfter, 1e-9);
    EXPECT_NEAR(entry_->lines().value("QTY7").toDouble(), c.secondAfter, 1e-9);
}

// Worked cases: ResultIn adds 2 kg and 8 pieces to 10 and 40, giving 12 and 48; one piece or half
// a kilogram over the stock is refused; RawOutBalesFit takes one bale of 181.44 kg from 100 kg and
// one bale, leaving -81.44 kg and 0 bales.
INSTANTIATE_TEST_SUITE_P(
    Lines, SoftconeCorrectionLineTest,
    ::testing::Values(
        CorrectionCase{"ResultIn", "HASIL_PROSES", "KOREKSI2_IN", 10, 40, 2, 8, nullptr, 12, 48},
        CorrectionCase{"ResultOutAll", "HASIL_PROSES", "KEMITRAAN_OUT", 10, 40, 10, 40, nullptr, 0,
                       0},
        CorrectionCase{"ResultOutOnePieceMore", "HASIL_PROSES", "PROSES_ULANG_OUT", 10, 40, 10, 41,
                       "QTY Koreksi OUT lebih dari QTY Stok !", 0, 0},
        CorrectionCase{"ResultOutKgOver", "HASIL_PROSES", "KOREKSI2_OUT", 10, 40, 10.5, 40,
                       "QTY Koreksi OUT lebih dari QTY Stok !", 0, 0},
        CorrectionCase{"ResultZeroPieces", "HASIL_PROSES", "KOREKSI2_IN", 10, 40, 2, 0,
                       "QTY harus diisi NILAI Positif !", 0, 0},
        CorrectionCase{"ResultNegative", "HASIL_PROSES", "KOREKSI2_IN", 10, 40, -2, 8,
                       "QTY harus diisi NILAI Positif !", 0, 0},
        // Raw yarn is counted by the bale: kilograms over the stock pass when the bales fit.
        CorrectionCase{"RawOutBalesFit", "DALAM_PROSES", "KOREKSI1_OUT", 100, 1, 181.44, 1, nullptr,
                       100 - 181.44, 0},
        CorrectionCase{"RawOutBaleMore", "DALAM_PROSES", "RETUR_GD_WARNA_OUT", 181.44, 1, 362.88, 2,
                       "QTY Koreksi OUT lebih dari QTY Stok !", 0, 0},
        CorrectionCase{"RawZero", "DALAM_PROSES", "KOREKSI1_IN", 0, 0, 0, 0,
                       "QTY harus diisi NILAI Positif !", 0, 0},
        // A kind of the other window kind keeps the stock after as it was.
        CorrectionCase{"OtherKind", "DALAM_PROSES", "KOREKSI2_IN", 10, 1, 181.44, 1, nullptr, 0,
                       0}),
    [](const auto& info) { return std::string(info.param.name); });

// A new line on an item already saved on this document is refused, unlike the 804 window, where
// one item may fill several lines.
TEST_F(SoftconeCorrectionTest, StoredItemIsRefusedAgain) {
    open(transfers::kHasilProses);
    ASSERT_TRUE(lineWith("KOREKSI2_IN", 0, 0));
    ASSERT_TRUE(entry_->setLineValue("QTY4", 1));
    ASSERT_TRUE(entry_->setLineValue("QTY5", 4));
    ASSERT_TRUE(entry_->saveLine()) << entry_->messages().toStdString();
    ASSERT_TRUE(entry_->newLine());
    ASSERT_TRUE(entry_->setLineValue("KD_ITEM", items_.softcone));
    ASSERT_TRUE(entry_->setLineValue("QTY4", 1));
    ASSERT_TRUE(entry_->setLineValue("QTY5", 4));
    EXPECT_FALSE(entry_->saveLine());
    EXPECT_EQ(entry_->messages(), transfers::kDuplicateItem);
}

TEST_F(SoftconeCorrectionTest, RawYarnListCountsUpToTheFirstInstantOfTheDay) {
    // 500 kg of grey yarn issued to the softcone section, a bale in and half a bale out the day
    // before; a correction later on the document day does not count.
    db::Connection& c = testenv::admin();
    // The issue is booked on a grey yarn code tied to the softcone item through konversi_item,
    // with the softcone as kd_item1.
    const QString grey = QStringLiteral("GR.") + items_.n;
    const db::Params ids{{"i", {items_.softcone}}, {"r", {grey}}};
    // Rows an earlier run left behind are removed first, so the inserts start from a known state.
    c.run(QStringLiteral("delete from qrnt02.vvbon_barang_nbb where kd_item = :r"), ids);
    c.run(QStringLiteral("delete from ivarto_db3.konversi_item where kd_item1 = :i"), ids);
    c.run(QStringLiteral("insert into ivarto_db3.konversi_item (kd_item1, kd_item2) values (:i, "
                         ":r)"),
          ids);
    c.run(QStringLiteral("insert into qrnt02.vvbon_barang_nbb (no_bon, tanggal, id_bag, "
                         "id_sub_bag, kd_item, qty) values ('U1', :t, 'H', 'A', :r, 500)"),
          {{"t", {at(-2, 0), db::ParamType::Date}}, {"r", {grey}}});
    postDocument("799", at(-1, 9), {{"no_resep", "KOREKSI1_IN"}, {"status", "KOREKSI_IO"}},
                 {line({{"kd_item", items_.softcone},
                        {"kd_sub_lokasi", "10-00000"},
                        {"qty4", 181.44},
                        {"qty5", 1}})});
    postDocument("799", at(-1, 10), {{"no_resep", "KOREKSI1_OUT"}, {"status", "KOREKSI_IO"}},
                 {line({{"kd_item", items_.softcone},
                        {"kd_sub_lokasi", "10-00000"},
                        {"qty4", 90.72},
                        {"qty5", 0.5}})});
    postDocument("799", at(0, 9), {{"no_resep", "KOREKSI1_IN"}, {"status", "KOREKSI_IO"}},
                 {line({{"kd_item", items_.softcone},
                        {"kd_sub_lokasi", "10-00000"},
                        {"qty4", 1000},
                        {"qty5", 5}})});
    open(transfers::kDalamProses);
    ASSERT_TRUE(entry_->start(at(0, 8)));
    const auto [kg, bales] = entry_->available(items_.softcone);
    const bool picked = entry_->pick(items_.softcone);
    // The cleanup runs before the checks, so the inserted rows are gone even when the ASSERT below
    // ends the test early.
    c.run(QStringLiteral("delete from qrnt02.vvbon_barang_nbb where kd_item = :r"), ids);
    c.run(QStringLiteral("delete from ivarto_db3.konversi_item where kd_item1 = :i"), ids);
    // 500 + 181.44 - 90.72 = 590.72 kg; the 1000 kg dated on the document day itself is left out.
    EXPECT_NEAR(kg, 590.72, 1e-9);
    // 590.72 / 181.44 = 3.25573..., expected as 3.2557, so the bales come rounded to four
    // decimals.
    EXPECT_NEAR(bales, 3.2557, 1e-9);
    ASSERT_TRUE(picked) << entry_->messages().toStdString();
    // Picking raw yarn sets RASIO to the bale weight of 181.44, not the item ratio of 0.25.
    EXPECT_DOUBLE_EQ(entry_->lines().value("RASIO").toDouble(), 181.44);
    EXPECT_EQ(entry_->lines().value("KD_SUB_LOKASI").toString(), "10-00000");
}

// 804 and 807 on the dyed and dried items of the test.
class DyeingCorrectionTest : public ::testing::Test {
protected:
    void SetUp() override { items_ = transferenv::createItems(2.0); }
    void TearDown() override {
        entry_.reset();
        transferenv::dropItems(items_);
    }
    // 804 works on station 21 and any other code on 22.
    void open(const QString& code) {
        const QString station = code == "804" ? "21" : "22";
        entry_ = std::make_unique<Entry>(transfers::permintaanKoreksiCelupDefinition, code,
                                         QStringList{station, station});
    }
    QDateTime day(int hour) const { return QDateTime(transferenv::testDay(), QTime(hour, 0)); }
    // Posts a 792 result for an item whose code begins with "21" and a 793 result otherwise, at
    // 06:00 so it precedes the 08:00 documents: 30 kg and 12 pieces in one colour and batch.
    void stock(const QString& item, const QString& place, const QString& colour,
               const QString& batch) {
        postDocument(item.startsWith("21") ? "792" : "793", day(6), {{"jenis", "-"}},
                     {line({{"kd_item", item},
                            {"kd_sub_lokasi", place},
                            {"kd_warna", colour},
                            {"no_batch", batch},
                            {"qty1", 30},
                            {"qty2", 12}})});
    }

    transferenv::Items items_;
    std::unique_ptr<Entry> entry_;
};

struct PlaceCase {
    const char* code;
    const char* kind;
    const char* place;
};

class DyeingCorrectionPlaceTest : public DyeingCorrectionTest,
                                  public ::testing::WithParamInterface<PlaceCase> {};

// Starting seeds KOREKSI1; after the kind changes, the pick takes the sub-location from the kind
// and the colour and batch from the posted stock.
TEST_P(DyeingCorrectionPlaceTest, SubLocationFollowsTheKind) {
    const PlaceCase c = GetParam();
    open(QString::fromLatin1(c.code));
    const bool dyeing = QString::fromLatin1(c.code) == "804";
    const QString item = dyeing ? items_.dyed : items_.dried;
    stock(item, dyeing ? "21-00000" : "22-00000", "W0001", "B1");
    ASSERT_TRUE(entry_->start(day(8)));
    EXPECT_EQ(entry_->header().value("NO_RESEP").toString(), "KOREKSI1");
    ASSERT_TRUE(entry_->setHeaderValue("NO_RESEP", QString::fromLatin1(c.kind)));
    ASSERT_TRUE(entry_->pick(item)) << entry_->messages().toStdString();
    EXPECT_EQ(entry_->lines().value("KD_SUB_LOKASI").toString(), QString::fromLatin1(c.place));
    EXPECT_EQ(entry_->lines().value("KD_WARNA").toString(), "W0001");
    EXPECT_EQ(entry_->lines().value("NO_BATCH").toString(), "B1");
}

// KOREKSI1 sends either window to 21-10000 and KOREKSI3 to 22-10000; KOREKSI2 on 804 and PROSES
// ULANG on 807 stay on the station's own sub-location.
INSTANTIATE_TEST_SUITE_P(Kinds, DyeingCorrectionPlaceTest,
                         ::testing::Values(PlaceCase{"804", "KOREKSI1", "21-10000"},
                                           PlaceCase{"804", "KOREKSI3", "22-10000"},
                                           PlaceCase{"804", "KOREKSI2", "21-00000"},
                                           PlaceCase{"807", "KOREKSI1", "21-10000"},
                                           PlaceCase{"807", "KOREKSI3", "22-10000"},
                                           PlaceCase{"807", "PROSES ULANG", "22-00000"}));

// Each line takes 40 kg and 15 pieces off a stock of 30 kg and 12 pieces, so its stock after is
// -10 kg and -3 pieces; the second line shows the same, because the first saved line is not
// subtracted.
TEST_F(DyeingCorrectionTest, NegativeCorrectionBeyondTheStockIsAccepted) {
    open("804");
    stock(items_.dyed, "21-00000", "W0001", "B1");
    ASSERT_TRUE(entry_->start(day(8)));
    ASSERT_TRUE(entry_->setHeaderValue("NO_RESEP", "KOREKSI2"));
    for (int i = 0; i < 2; ++i) {  // an item may appear on several lines
        ASSERT_TRUE(entry_->newLine());
        ASSERT_TRUE(entry_->pick(items_.dyed));
        ASSERT_TRUE(entry_->setLineValue("QTY4", -40));
        ASSERT_TRUE(entry_->setLineValue("QTY5", -15));
        ASSERT_TRUE(entry_->setLineValue("KD_ITEM2", "LOT1"));
        ASSERT_TRUE(entry_->saveLine()) << entry_->messages().toStdString();
        EXPECT_NEAR(entry_->lines().value("QTY2").toDouble(), -10, 1e-9);
        EXPECT_NEAR(entry_->lines().value("QTY7").toDouble(), -3, 1e-9);
    }
    // The footer sums both lines in the Indonesian number format the tests set: 2 × -40 gives
    // -80,0000.
    EXPECT_EQ(entry_->lineFooter("QTY4"), "-80,0000");
    ASSERT_TRUE(entry_->setHeaderValue("ISPOST", "1"));
    ASSERT_TRUE(entry_->save()) << entry_->messages().toStdString();
    // After posting, the station holds 30 - 80 = -50 kg and 12 - 30 = -18 pieces.
    EXPECT_EQ(transferenv::stockAt(items_.dyed, "21-00000"), std::make_pair(-50.0, -18.0));
}

// The batches B_1% and BX1Y tell literal matching from wildcard matching: if _ or % acted as
// wildcards both rows would match, yet only one may. bx1 shows that case is ignored, the quote and
// statement texts must give no rows and no message, and the empty text lifts the filter.
TEST_F(DyeingCorrectionTest, FilterIsAValueNeverStatementText) {
    open("807");
    stock(items_.dried, "22-00000", "W0001", "B_1%");
    stock(items_.dried, "22-00000", "W0001", "BX1Y");
    ASSERT_TRUE(entry_->start(day(8)));
    struct Case {
        QString text;
        int rows;  // rows of the test's item
    };
    const Case cases[] = {{"B_1%", 1},
                          {"_", 1},
                          {"%", 1},
                          {"bx1", 1},
                          {"x'", 0},
                          {"'); drop table x; --", 0},
                          {"BENANG UJI " + items_.dried, 2},
                          {"", 2}};
    for (const Case& c : cases) {
        // The scripted input box answers with this case's text, and old messages are cleared so
        // each case is judged on its own.
        entry_->script.texts = {c.text};
        entry_->script.messages.clear();
        ASSERT_TRUE(entry_->filterPickList("KD_ITEM")) << entry_->messages().toStdString();
        const db::Dataset* list = entry_->pickList("KD_ITEM");
        int rows = 0;
        for (int r = 0; r < list->rowCount(); ++r) {
            rows += list->value(r, "KD_ITEM").toString() == items_.dried ? 1 : 0;
        }
        EXPECT_EQ(rows, c.rows) << c.text.toStdString();
        EXPECT_TRUE(entry_->messages().isEmpty()) << entry_->messages().toStdString();
    }
}

// A period starting on 1 January 2017 reads the 2017 view and the day before reads the older one.
TEST(DyeingCorrectionBrowse, ViewFollowsTheFirstDayOfThePeriod) {
    testenv::Session session;
    const auto d = transfers::permintaanKoreksiCelupDefinition(session.dm());
    EXPECT_EQ(d.browseSource(QDate(2017, 1, 1)), "ivarto_db3.vpermintaankoreksicelup2017");
    EXPECT_EQ(d.browseSource(QDate(2016, 12, 31)), "ivarto_db3.vpermintaankoreksicelupfrm");
}

}  // namespace
