/*
 * Drives the entry, browse and output controllers for transaction 793 against a live database and
 * checks what they produce. SetUp builds a yarn group and a machine, a dyed and a dried twin of
 * two items, and a posted handover voucher of three dyed lots. Each test then starts a document,
 * picks the machine, the item and a colour/batch row, and saves or posts. It checks the line
 * dataset, bukti_detail, the kartu_stok ledger, the realisasi_po plan, or report text that
 * pdftotext reads back from a rendered PDF. A day and a five-digit number come from the test
 * name's hash and the process id, so tests and parallel runs keep their codes apart. dropFixture
 * runs both before and after each test.
 */
#include "prodenv.h"

#include "db/dataset.h"
#include "documents/browsecontroller.h"
#include "documents/entrycontroller.h"
#include "documents/outputcontroller.h"
#include "production/hasilpengeringfrm.h"
#include "report/output.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace {

using documents::EntryController;
using prodenv::rowOf;

// Expected prompt texts, compared literally and in order with what the prompter records; kExcess
// is raised when the pieces exceed the line's stock, kQtyRequired when the quantity is empty.
const QString kExcess = QStringLiteral("QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!");
const QString kQtyRequired = QStringLiteral("QTY harus diisi !");

// Two drying items of a yarn group of their own, with dyed goods handed into the drying
// process: item A in two colours and batches, item B in one.
class DryingTest : public ::testing::Test {
protected:
    // Order matters here: leftovers under this test's number are dropped first, then the group,
    // machine, items and handover are inserted, and only then are the session opened and the
    // controller bound to 793.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Hashing the test name spreads the tests over 250 days and ten salts, so tests of one
        // process rarely share a day or a number; the process id inside uniqueNumber separates
        // parallel processes.
        const uint h = qHash(QString::fromLatin1(info->name()));
        day_ = QDate(2043, 3, 1).addDays(int(h % 250));
        // Worked example: a name hashing to 1234 gives a day 234 days after the base and salt 4;
        // with process id 12345, uniqueNumber gives 70000 + 945 x 10 + 4 = 79454, so the machine
        // is "22-79454" and the items are "22.79454" and "22.79454B".
        n_ = prodenv::uniqueNumber(int(h % 10));
        group_ = QStringLiteral("D") + n_;
        machine_ = QStringLiteral("22-") + n_;
        itemA_ = QStringLiteral("22.") + n_;
        itemB_ = QStringLiteral("22.") + n_ + QStringLiteral("B");
        dropFixture();
        // The machine gets kps 250 and jml 200; a picked line shows them as QTY4 and QTY3.
        prodenv::addGroupAndMachine({"22", machine_, group_, "OVEN UJI", 250, 200});
        db::Connection& c = prodenv::admin();
        // Each dried code gets a kind-21 twin with the same suffix: "21.79454" is the dyed goods
        // that are handed in, and "22.79454" is itemA_ itself. All four items carry 1.25 as both
        // ratios and sit in the test's group.
        for (const QString& dried : {itemA_, itemB_}) {
            for (const QString& kind : {QStringLiteral("21"), QStringLiteral("22")}) {
                c.run(QStringLiteral("insert into ivarto_db3.item (kd_item, kd_jns_item, "
                                     "nama_item, kd_satuan, kd_kel, kd_sub_kel, rasio, rasio2) "
                                     "values (:i, :k, 'BENANG UJI ' || :i, 'KG', '10', :g, 1.25, "
                                     "1.25)"),
                      {{"i", {kind + dried.mid(2)}}, {"k", {kind}}, {"g", {group_}}});
            }
        }
        // The handover voucher of transaction 795, dated the day before at 08:00, is inserted
        // unposted; its returned id becomes the parent of the three lot lines below.
        const qlonglong handover =
            c.scalar(QStringLiteral("insert into ivarto_db3.bukti (kd_transaksi, tgl, ispost, "
                                    "kd_div, shift, grup, status) values ('795', :t, '0', '312', "
                                    "'1', 'A', 'MUTASI') returning ibukti"),
                     {{"t", {QDateTime(day_.addDays(-1), {8, 0}), db::ParamType::Date}}})
                .toLongLong();
        // One handed-in lot: the dried item (the insert swaps its prefix for 21), the colour, the
        // batch and the pieces.
        struct Lot {
            QString item, colour, batch;
            double pieces;
        };
        // Item A has W0001/B1 with 10 pieces and W0002/B2 with 8; item B has W0003/B3 with 4.
        // Kilograms are pieces x 1.25, so 12.5, 10 and 5.
        for (const Lot& l : {Lot{itemA_, "W0001", "B1", 10}, Lot{itemA_, "W0002", "B2", 8},
                             Lot{itemB_, "W0003", "B3", 4}}) {
            // Each line moves dyed goods from 21-00000 to 22-10000, with kilograms in qty2 and
            // pieces in qty7; 22-10000 is the place the posting test later sees the dried line
            // take its goods out of.
            c.run(QStringLiteral("insert into ivarto_db3.bukti_detail (ibukti, kd_item, "
                                 "keterangan, kd_sub_lokasi, kd_sub_lokasi2, rasio, kd_warna, "
                                 "no_batch, qty2, qty7) values (:b, :i, 'UJI', '21-00000', "
                                 "'22-10000', 1.25, :w, :n, :kg, :pcs)"),
                  {{"b", {handover, db::ParamType::Integer}},
                   {"i", {QStringLiteral("21") + l.item.mid(2)}},
                   {"w", {l.colour}},
                   {"n", {l.batch}},
                   {"kg", {l.pieces * 1.25, db::ParamType::Number}},
                   {"pcs", {l.pieces, db::ParamType::Number}}});
        }
        // The voucher is marked posted, and numbered from its own id, only after all three lines
        // exist and with triggers on. This handover is the only stock the colour list and QTY8 can
        // show, for example 10 pieces for B1.
        c.run(QStringLiteral("update ivarto_db3.bukti set ispost = '1', no_nota = 'U795-' || "
                             "ibukti where ibukti = :b"),
              {{"b", {handover, db::ParamType::Integer}}});

        // The session and controller are created after the data. The controller works on the
        // session's data module and reports through prompter_, whose messages the tests read and
        // whose answers they script.
        session_ = std::make_unique<prodenv::Session>();
        def_ = production::hasilPengeringDefinition(session_->dm());
        entry_ = std::make_unique<EntryController>(def_, session_->dm(), prompter_);
        // The controller is bound to transaction 793 with the codes "22", "22", "21" before its
        // transaction is opened; every test starts its documents on this controller.
        entry_->setCodes(QStringLiteral("793"), {"22", "22", "21"});
        entry_->openTransaction();
    }
    // The controller is released before the session whose data module it was built on, and the
    // data is deleted only after both are gone.
    void TearDown() override {
        entry_.reset();
        session_.reset();
        dropFixture();
    }
    // This also runs in SetUp, so rows left by an aborted run under the same number are removed
    // before the new inserts could collide with them.
    void dropFixture() {
        prodenv::deleteDocuments(QStringLiteral("793"), day_);
        // Codes in the order dyed A, dried A, dyed B, dried B, bound below as :a to :d.
        QStringList codes;
        for (const QString& i : {itemA_, itemB_}) {
            codes << QStringLiteral("21") + i.mid(2) << QStringLiteral("22") + i.mid(2);
        }
        const db::Params p{
            {"a", {codes[0]}}, {"b", {codes[1]}}, {"c", {codes[2]}}, {"d", {codes[3]}}};
        // The ledger rows go with the triggers on, so that the sums and totals follow them.
        prodenv::admin().run(
            QStringLiteral("delete from ivarto_db3.kartu_stok where kd_item in (:a, :b, :c, :d)"),
            p);
        // With triggers off, the headers of any voucher that holds lines of these items go first
        // (the handover, and results left from other days), then the lines themselves.
        prodenv::unguarded([&](db::Connection& c) {
            c.run(QStringLiteral("delete from ivarto_db3.bukti where ibukti in (select ibukti "
                                 "from ivarto_db3.bukti_detail where kd_item in (:a, :b, :c, :d))"),
                  p);
            // Without the guards the lines do not follow their headers.
            c.run(QStringLiteral(
                      "delete from ivarto_db3.bukti_detail where kd_item in (:a, :b, :c, :d)"),
                  p);
        });
        // The items are deleted before their group and machine, which dropGroupAndMachine expects
        // of its caller.
        db::Connection& c = prodenv::admin();
        c.run(QStringLiteral("delete from ivarto_db3.item where kd_item in (:a, :b, :c, :d)"), p);
        prodenv::dropGroupAndMachine(machine_, group_);
    }
    // All prompts raised so far as one string, attached to failing assertions.
    QString messages() const { return prompter_.messages.join(QStringLiteral(" | ")); }
    // Starts a new document on the test's day at 08:00, shift 2, group B; a failed ASSERT in this
    // void helper returns from the helper only.
    void startDocument() {
        ASSERT_TRUE(entry_->newDocument()) << messages().toStdString();
        ASSERT_TRUE(entry_->setHeaderValue("TGL", QDateTime(day_, {8, 0})));
        ASSERT_TRUE(entry_->setHeaderValue("SHIFT", "2"));
        ASSERT_TRUE(entry_->setHeaderValue("GRUP", "B"));
    }
    // Opens a field's pick list and chooses the first row whose key column holds value; rowOf
    // returns -1 when no row matches, and choosePick is left to handle that.
    bool pick(const char* field, const char* key, const QString& value) {
        return entry_->enterPickList(field) &&
               entry_->choosePick(field, rowOf(entry_->pickList(field), key, value));
    }
    // The machine is picked before the item because choosing a machine empties the goods fields
    // (see AnotherMachineEmptiesTheGoods).
    bool pickGoods(const QString& item) {
        return pick("NO_MESIN", "KD_SUB_LOKASI", machine_) && pick("KD_ITEM", "KD_ITEM", item);
    }
    // Returns the current line's colour list as sorted "colour/batch" strings, so the expectations
    // do not depend on row order. It uses EXPECT because gtest's ASSERT cannot be used in a
    // function that returns a value.
    QStringList colourRows() {
        EXPECT_TRUE(entry_->enterPickList("KD_WARNA")) << messages().toStdString();
        QStringList rows;
        const db::Dataset* list = entry_->pickList("KD_WARNA");
        for (int r = 0; r < list->rowCount(); ++r) {
            rows << list->value(r, "KD_WARNA").toString() + "/" +
                        list->value(r, "NO_BATCH").toString();
        }
        rows.sort();
        return rows;
    }

    // A posted drying result of the test's day on the test's machine: item A in colour W0001
    // (PUTIH), batch B1, 10 pieces; item B in colour W0002 (HITAM), batch B3, 4 pieces;
    // 1.25 kg a piece.
    qlonglong postedResult(const QString& nota) {
        qlonglong id = 0;
        // With triggers off, the header and both lines are written exactly as given and no trigger
        // fires for them. The lines carry the machine's 200 and 250 in qty3 and qty4, pieces in
        // qty2, kilograms in qty1 (10 x 1.25 = 12.5, 4 x 1.25 = 5) and lots L1 and L2 in kd_item2.
        prodenv::unguarded([&](db::Connection& c) {
            id = c.scalar(QStringLiteral("insert into ivarto_db3.bukti (kd_transaksi, tgl, ispost, "
                                         "kd_div, shift, grup, status, no_nota, no_bukti) values "
                                         "('793', :t, '1', '313', '2', 'B', 'IN', :n, 'WO-UJI') "
                                         "returning ibukti"),
                          {{"t", {QDateTime(day_, {9, 0}), db::ParamType::Date}}, {"n", {nota}}})
                     .toLongLong();
            c.run(QStringLiteral("insert into ivarto_db3.bukti_detail (ibukti, no_mesin, "
                                 "kd_sub_lokasi, qty3, qty4, kd_item, keterangan, rasio, "
                                 "kd_warna, no_batch, qty2, qty1, kd_item2) values (:b, :m, "
                                 "'22-00000', 200, 250, :a, 'BENANG UJI ' || :a, 1.25, 'W0001', "
                                 "'B1', 10, 12.5, 'L1'), (:b, :m, '22-00000', 200, 250, :i, "
                                 "'BENANG UJI ' || :i, 1.25, 'W0002', 'B3', 4, 5, 'L2')"),
                  {{"b", {id, db::ParamType::Integer}},
                   {"m", {machine_}},
                   {"a", {itemA_}},
                   {"i", {itemB_}}});
        });
        return id;
    }
    // Writes the report to a PDF in a temporary directory, which is removed on return, and reads
    // it back with pdftotext. -layout keeps each report row on one text line so hasLine can match
    // a whole row, and "-" sends the text to standard output.
    static QString pdfText(const report::RenderedReport& r) {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QString error;
        EXPECT_TRUE(report::writePdf(r, pdf, {}, &error)) << error.toStdString();
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // -1 waits with no time limit.
        text.waitForFinished(-1);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    // MultilineOption lets ^ and $ match at every line of the page, so a pattern is anchored to a
    // single report row.
    static bool hasLine(const QString& page, const QString& pattern) {
        return QRegularExpression(pattern, QRegularExpression::MultilineOption)
            .match(page)
            .hasMatch();
    }

    // The test's day; the documents dropFixture deletes are found by it.
    QDate day_;
    // n_ is the five-digit number that the group, machine and item codes are built from.
    QString n_, group_, machine_, itemA_, itemB_;
    // Records every message the controller shows and supplies scripted answers; tests that compare
    // messages per case clear it first.
    prodenv::ScriptedPrompter prompter_;
    std::unique_ptr<prodenv::Session> session_;
    documents::DocumentDefinition def_;
    std::unique_ptr<EntryController> entry_;
};

// A new document takes division 313 and kind "-" without the test setting either.
TEST_F(DryingTest, NewDocumentTakesItsDivision) {
    startDocument();
    EXPECT_EQ(entry_->header().value("KD_DIV").toString(), "313");
    EXPECT_EQ(entry_->header().value("JENIS").toString(), "-");
}

// Walks one line through the machine, item and colour picks, saves it, and reads the stored row
// back from bukti_detail.
TEST_F(DryingTest, WholeLineThroughTheThreePicks) {
    startDocument();
    ASSERT_TRUE(pickGoods(itemA_)) << messages().toStdString();
    // Holds a reference to the controller's line dataset, so every later check sees the effect of
    // each pick on the same row.
    db::Dataset& line = entry_->lines();
    EXPECT_EQ(line.value("KD_SUB_LOKASI").toString(), "22-00000");
    EXPECT_TRUE(documents::textOf(line, "NO_BATCH").isEmpty()) << "no batch preset";
    EXPECT_DOUBLE_EQ(line.value("QTY3").toDouble(), 200);
    EXPECT_DOUBLE_EQ(line.value("QTY4").toDouble(), 250);
    EXPECT_DOUBLE_EQ(line.value("RASIO").toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(line.value("QTY8").toDouble(), 0) << "stock waits for colour and batch";
    // Choosing the B1 row of the colour list sets colour W0001 and its name, together with that
    // lot's stock: 10 pieces in QTY8 and 12.5 kg in QTY7.
    ASSERT_TRUE(pick("KD_WARNA", "NO_BATCH", "B1")) << messages().toStdString();
    EXPECT_EQ(line.value("KD_WARNA").toString(), "W0001");
    EXPECT_EQ(line.value("WARNA").toString(), "PUTIH");
    EXPECT_DOUBLE_EQ(line.value("QTY8").toDouble(), 10);
    EXPECT_DOUBLE_EQ(line.value("QTY7").toDouble(), 12.5);
    // Ten pieces are entered; the stored qty1 comes out as 10 x 1.25 = 12.5 kg.
    ASSERT_TRUE(entry_->setLineValue("QTY2", 10));
    ASSERT_TRUE(entry_->setLineValue("KD_ITEM2", "LOT9"));
    ASSERT_TRUE(entry_->saveLine()) << messages().toStdString();
    const db::Result r = prodenv::admin().exec(
        QStringLiteral("select qty1, qty2, kd_warna, no_batch, no_mesin, kd_sub_lokasi from "
                       "ivarto_db3.bukti_detail where ibukti = :b"),
        {{"b", {entry_->header().value("IBUKTI"), db::ParamType::Integer}}});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_DOUBLE_EQ(r.value(0, 0).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(r.value(0, 1).toDouble(), 10);
    EXPECT_EQ(r.text(0, 2), "W0001");
    EXPECT_EQ(r.text(0, 3), "B1");
    EXPECT_EQ(r.text(0, 4), machine_);
    EXPECT_EQ(r.text(0, 5), "22-00000");
    // EFF is the line's kilograms over the machine's 250: 12.5 x 100 / 250 = 5.
    EXPECT_NEAR(line.value("EFF").toDouble(), 12.5 * 100 / 250, 1e-9);
}

// Posting one line of lot B2 books two ledger rows and updates the production plan of the
// document's reference.
TEST_F(DryingTest, PostingBooksTheLedgerAndBringsThePlanUpToDate) {
    const QString reference = QStringLiteral("UJI793-") + n_;
    // The plan rows of the reference are deleted before the test, so an earlier run cannot add to
    // the sums checked here, and deleted again at the end.
    const auto dropPlan = [&] {
        prodenv::admin().run(QStringLiteral("delete from ivarto_db3.realisasi_po where no_po = :p"),
                             {{"p", {reference}}});
    };
    dropPlan();
    startDocument();
    // The reference goes into NO_BUKTI; the plan rows are found by it as no_po.
    ASSERT_TRUE(entry_->setHeaderValue("NO_BUKTI", reference));
    ASSERT_TRUE(pickGoods(itemA_)) << messages().toStdString();
    ASSERT_TRUE(pick("KD_WARNA", "NO_BATCH", "B2")) << messages().toStdString();
    // Eight pieces of B2, which is 8 x 1.25 = 10 kg.
    ASSERT_TRUE(entry_->setLineValue("QTY2", 8));
    ASSERT_TRUE(entry_->setLineValue("KD_ITEM2", "LOT9"));
    ASSERT_TRUE(entry_->saveLine()) << messages().toStdString();
    // With ISPOST set before the save, the save posts the document, which then gets a number
    // starting with "793-".
    ASSERT_TRUE(entry_->setHeaderValue("ISPOST", "1"));
    ASSERT_TRUE(entry_->save()) << messages().toStdString();
    EXPECT_TRUE(entry_->isPosted());
    const QString number = entry_->header().value("NO_NOTA").toString();
    EXPECT_TRUE(number.startsWith(QStringLiteral("793-"))) << number.toStdString();

    // The dyed goods leave the drying process, the dried goods enter the drying store: 8
    // pieces of 1.25 kg in colour W0002, batch B2.
    const db::Result r = prodenv::admin().exec(
        QStringLiteral("select kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, no_batch, no_nota, "
                       "qty_in, qty_out, qty_in2, qty_out2 from ivarto_db3.kartu_stok where "
                       "ibukti = :b order by qty_in"),
        {{"b", {entry_->header().value("IBUKTI"), db::ParamType::Integer}}});
    // Sorted by qty_in, the out row (qty_in 0) comes first and the in row (qty_in 10) second.
    ASSERT_EQ(r.rowCount(), 2);
    const QStringList out{"22-10000", "PROSES", QStringLiteral("21") + itemA_.mid(2),
                          "W0002",    "B2",     number};
    const QStringList in{"22-00000", "LOKASI", itemA_, "W0002", "B2", number};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(r.text(0, c), out[c]) << "out row, column " << c;
        EXPECT_EQ(r.text(1, c), in[c]) << "in row, column " << c;
    }
    // The quantity columns are qty_in, qty_out, qty_in2 and qty_out2, with kilograms in the first
    // pair and pieces in the second: 10 kg and 8 pieces leave the process and enter the store.
    const double outQty[] = {0, 10, 0, 8}, inQty[] = {10, 0, 8, 0};
    for (int c = 0; c < 4; ++c) {
        EXPECT_DOUBLE_EQ(r.value(0, 6 + c).toDouble(), outQty[c]) << "out row, quantity " << c;
        EXPECT_DOUBLE_EQ(r.value(1, 6 + c).toDouble(), inQty[c]) << "in row, quantity " << c;
    }

    // The after-posting procedure brought the plan of the reference up to date.
    const db::Result plan = prodenv::admin().exec(
        QStringLiteral("select qty_kg, qty_pcs from ivarto_db3.realisasi_po where no_po = :p"),
        {{"p", {reference}}});
    // One plan row holding the posted 10 kg and 8 pieces.
    ASSERT_EQ(plan.rowCount(), 1);
    EXPECT_DOUBLE_EQ(plan.value(0, 0).toDouble(), 10);
    EXPECT_DOUBLE_EQ(plan.value(0, 1).toDouble(), 8);
    dropPlan();
}

// Picking the machine again, here the same machine, empties the goods, colour, batch and
// quantities of the line but keeps the machine's own columns.
TEST_F(DryingTest, AnotherMachineEmptiesTheGoods) {
    startDocument();
    ASSERT_TRUE(pickGoods(itemA_)) << messages().toStdString();
    ASSERT_TRUE(pick("KD_WARNA", "NO_BATCH", "B2"));
    ASSERT_TRUE(entry_->setLineValue("QTY2", 4));
    ASSERT_TRUE(pick("NO_MESIN", "KD_SUB_LOKASI", machine_));
    db::Dataset& line = entry_->lines();
    for (const char* f : {"KD_ITEM", "KETERANGAN", "KD_WARNA", "WARNA", "NO_BATCH"}) {
        EXPECT_TRUE(documents::textOf(line, f).isEmpty()) << f;
    }
    for (const char* f : {"RASIO", "QTY8", "QTY7", "QTY2", "QTY1"}) {
        EXPECT_EQ(line.value(f).toDouble(), 0) << f;
    }
    EXPECT_DOUBLE_EQ(line.value("QTY4").toDouble(), 250) << "the machine's own columns stay";
}

// Without a colour and batch the line's stock is 0, so 5 pieces exceed it. The excess prompt comes
// first and leaves QTY2 at 0, and the quantity-required prompt follows.
TEST_F(DryingTest, ItemWithoutColourFailsOnTheStock) {
    startDocument();
    ASSERT_TRUE(pickGoods(itemA_)) << messages().toStdString();
    ASSERT_TRUE(entry_->setLineValue("QTY2", 5));
    ASSERT_TRUE(entry_->setLineValue("KD_ITEM2", "LOT9"));
    EXPECT_FALSE(entry_->saveLine());
    EXPECT_EQ(prompter_.messages, (QStringList{kExcess, kQtyRequired}));
    EXPECT_EQ(entry_->lines().value("QTY2").toDouble(), 0);
}

// The colour list offers only lots of the line's item. For A it still shows B1 after 2 of its 10
// pieces are saved on an unposted line; after a new line picks B, it shows only B3.
TEST_F(DryingTest, ColourListFollowsTheLinesItem) {
    startDocument();
    ASSERT_TRUE(pickGoods(itemA_)) << messages().toStdString();
    EXPECT_EQ(colourRows(), (QStringList{"W0001/B1", "W0002/B2"}));
    ASSERT_TRUE(pick("KD_WARNA", "NO_BATCH", "B1"));
    ASSERT_TRUE(entry_->setLineValue("QTY2", 2));
    ASSERT_TRUE(entry_->setLineValue("KD_ITEM2", "LOT9"));
    ASSERT_TRUE(entry_->saveLine()) << messages().toStdString();
    ASSERT_TRUE(entry_->newLine());
    ASSERT_TRUE(pickGoods(itemB_)) << messages().toStdString();
    EXPECT_EQ(colourRows(), QStringList{"W0003/B3"});
}

// The checks run in the order item, colour, batch, place. The combined cases prove the order: with
// place and item both empty, only the item message appears.
TEST_F(DryingTest, LineChecksInOrder) {
    // Each case empties some fields of a complete line; only the first check that fails speaks.
    struct Case {
        const char* what;
        std::vector<const char*> clearFields;
        QString message;
    };
    const QString item = QStringLiteral("BARANG harus diisi !");
    const QString colour = QStringLiteral("WARNA harus diisi !");
    const QString batch = QStringLiteral("NO BATCH harus diisi !");
    const QString place = QStringLiteral("LOKASI harus diisi !");
    const std::vector<Case> cases = {
        {"no item", {"KD_ITEM"}, item},
        {"no colour", {"KD_WARNA"}, colour},
        {"no batch", {"NO_BATCH"}, batch},
        {"no place", {"KD_SUB_LOKASI"}, place},
        {"nothing but the quantity", {"KD_SUB_LOKASI", "NO_BATCH", "KD_WARNA", "KD_ITEM"}, item},
        {"no item and no place", {"KD_SUB_LOKASI", "KD_ITEM"}, item},
        {"no colour, batch or place", {"KD_SUB_LOKASI", "NO_BATCH", "KD_WARNA"}, colour},
        {"no colour and no place", {"KD_SUB_LOKASI", "KD_WARNA"}, colour},
        {"no batch and no place", {"KD_SUB_LOKASI", "NO_BATCH"}, batch},
    };
    startDocument();
    // Each case rebuilds a full line (machine, item, B1, 3 pieces, a lot) and then empties its
    // fields before saving; cancel discards the line so the next case starts from nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the comparison sees only this case's prompts.
        prompter_.messages.clear();
        ASSERT_TRUE(pickGoods(itemA_)) << messages().toStdString();
        ASSERT_TRUE(pick("KD_WARNA", "NO_BATCH", "B1"));
        ASSERT_TRUE(entry_->setLineValue("QTY2", 3));
        ASSERT_TRUE(entry_->setLineValue("KD_ITEM2", "LOT9"));
        for (const char* field : c.clearFields) {
            ASSERT_TRUE(entry_->setLineValue(field, QVariant()));
        }
        EXPECT_FALSE(entry_->saveLine());
        EXPECT_EQ(prompter_.messages, QStringList{c.message});
        entry_->cancel();
    }
}

// The list report of the browsed period: per line the document's number, group, machine and its
// spindles, the goods, colour name, lot, pieces and kilograms; the sums close it.
TEST_F(DryingTest, ListReportShowsEachLineAndTheSums) {
    // A posted result written straight to the database under the number "793-LR-" plus the test's
    // number, on the test's day.
    const QString nota = QStringLiteral("793-LR-") + n_;
    postedResult(nota);
    documents::BrowseController browse(def_, session_->dm(), prompter_);
    browse.setTransactionCode(QStringLiteral("793"));
    // An access reading under which run() goes ahead; AccessHoursNameTheFixedHour supplies one
    // under which it refuses.
    browse.setAccessReader([] {
        return documents::AccessReading{QStringLiteral("2359"), QStringLiteral("0000"),
                                        QStringLiteral("0001")};
    });
    browse.setStartDate(day_);
    browse.setEndDate(day_);
    ASSERT_TRUE(browse.run()) << messages().toStdString();
    // Two browse rows, one for each line of the single posted result.
    ASSERT_EQ(browse.browse().rowCount(), 2);
    // Built on the browse that has just run; listReport renders the browsed rows under the given
    // title.
    documents::OutputController output(def_, session_->dm(), prompter_, browse, *entry_);
    const auto report = output.listReport(QStringLiteral("HASIL PENGERINGAN"));
    ASSERT_TRUE(report);
    const QString page = pdfText(*report);
    for (const char* title : {"HASIL PENGERINGAN", "NO. NOTA", "TANGGAL", "GRUP", "MESIN",
                              "SPINDLE", "NAMA BARANG", "WARNA", "NO LOT", "PCS", "KG"}) {
        EXPECT_TRUE(page.contains(QString::fromLatin1(title))) << title << "\n"
                                                               << page.toStdString();
    }
    // Each line under its number: group B, the machine's 200 spindles, 1.25 kg a piece.
    const QString head = QStringLiteral("^\\s*[12]\\s+") + nota + QStringLiteral("\\s.*\\sB\\s+") +
                         machine_ + QStringLiteral("\\s+200\\s+BENANG UJI ");
    // [12] in head accepts either row number, so the order of the two lines does not matter.
    // Kilograms print with a comma as the decimal mark, 12.5 as 12,5 and 5 with no decimals.
    EXPECT_TRUE(hasLine(page, head + itemA_ + QStringLiteral("\\s+PUTIH\\s+L1\\s+10\\s+12,5$")))
        << page.toStdString();
    EXPECT_TRUE(hasLine(page, head + itemB_ + QStringLiteral("\\s+HITAM\\s+L2\\s+4\\s+5$")))
        << page.toStdString();
    // 10 + 4 pieces, 12.5 + 5 kg.
    EXPECT_TRUE(hasLine(page, QStringLiteral("JUMLAH.*\\s14\\s+17,5$"))) << page.toStdString();
}

// The document report of the shown result: its header, then per line the machine with its
// spindles and capacity, the goods, colour name, batch, pieces and kilograms.
TEST_F(DryingTest, DocumentReportShowsTheResultsLines) {
    const QString nota = QStringLiteral("793-DR-") + n_;
    // Unlike the list report, this report needs the result loaded in the entry controller;
    // showDocument loads it by id and number.
    const qlonglong id = postedResult(nota);
    entry_->showDocument(id, nota);
    ASSERT_EQ(entry_->lines().rowCount(), 2) << messages().toStdString();
    documents::BrowseController browse(def_, session_->dm(), prompter_);
    documents::OutputController output(def_, session_->dm(), prompter_, browse, *entry_);
    // The browse given to the output controller here is never run; the report comes from the
    // document that showDocument loaded.
    const QString page = pdfText(output.documentReport(true));
    for (const char* text :
         {"HASIL PENGERINGAN", "Telah diproduksi barang-barang berikut :", "MESIN", "JML", "KPS",
          "KODE", "BENANG", "WARNA", "BATCH", "PCS", "KG"}) {
        EXPECT_TRUE(page.contains(QString::fromLatin1(text))) << text << "\n" << page.toStdString();
    }
    EXPECT_TRUE(hasLine(page, nota)) << page.toStdString();
    // Header values of the result written by postedResult: shift 2, group B and the WO-UJI
    // reference.
    EXPECT_TRUE(hasLine(page, QStringLiteral("Shift/ Grup :\\s*2/B"))) << page.toStdString();
    EXPECT_TRUE(hasLine(page, QStringLiteral("No. WO\\s*:?\\s*WO-UJI"))) << page.toStdString();
    // [12] again accepts either row order; each row shows the item code before the name that
    // contains it, so the code appears twice in a row.
    const QString head =
        QStringLiteral("^\\s*[12]\\s+") + machine_ + QStringLiteral("\\s+200\\s+250\\s+");
    EXPECT_TRUE(hasLine(page, head + itemA_ + QStringLiteral("\\s+BENANG UJI ") + itemA_ +
                                  QStringLiteral("\\s+PUTIH\\s+B1\\s+10\\s+12,50$")))
        << page.toStdString();
    EXPECT_TRUE(hasLine(page, head + itemB_ + QStringLiteral("\\s+BENANG UJI ") + itemB_ +
                                  QStringLiteral("\\s+HITAM\\s+B3\\s+4\\s+5,00$")))
        << page.toStdString();
    // Kilograms with two decimals; the sums: 14 pieces, 17.5 kg.
    EXPECT_TRUE(hasLine(page, QStringLiteral("\\s14\\s+17,50$"))) << page.toStdString();
}

// With this reading run() fails, and the single message names hour 12, which is none of the three
// values in the reading.
TEST_F(DryingTest, AccessHoursNameTheFixedHour) {
    documents::BrowseController browse(def_, session_->dm(), prompter_);
    browse.setTransactionCode(QStringLiteral("793"));
    browse.setAccessReader([] {
        return documents::AccessReading{QStringLiteral("1000"), QStringLiteral("0800"),
                                        QStringLiteral("1430")};
    });
    EXPECT_FALSE(browse.run());
    EXPECT_EQ(prompter_.messages,
              QStringList{"Waktunya input data !!! Silahkan Browse lagi Setelah Jam 12"});
}

}  // namespace
