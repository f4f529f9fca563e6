/*
 * Checks the softcone-result entry of transaction 791 and its net-weight formula. A parameterised
 * suite tests production::softconeNetWeight on its own. SetUp builds a yarn group, a machine, a
 * softcone item linked to a grey yarn, and issue vouchers of that yarn. Each test then drives an
 * EntryController through the machine and item picks, a weighing and a save or post. Results are
 * checked on the line, in bukti_detail, in realisasi_po, in the stock the item list offers, and in
 * a list report read back from PDF. The day and codes come from the test name's hash and the
 * process id, and dropFixture runs before and after each test.
 */
#include "prodenv.h"

#include "db/dataset.h"
#include "documents/browsecontroller.h"
#include "documents/entrycontroller.h"
#include "documents/outputcontroller.h"
#include "production/hasilsoftconesfrm.h"
#include "report/output.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using documents::EntryController;
using prodenv::rowOf;

// Prompt texts, compared literally with the messages the prompter records.
const QString kExcess = QStringLiteral("QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!");
const QString kQtyRequired = QStringLiteral("QTY harus diisi !");

// One weighing: gross kg, crate count, kg per crate, pieces, kg of springs per piece, and the
// expected net.
struct NetCase {
    double gross, crates, crateWeight, pieces, spring, net;
};

class NetWeightTest : public ::testing::TestWithParam<NetCase> {};

// Net is gross minus crates x crate weight minus pieces x spring: 40 - 3 x 1.8 - 100 x 0.05 =
// 29.6.
TEST_P(NetWeightTest, GrossLessCratesLessSprings) {
    const NetCase c = GetParam();
    EXPECT_NEAR(production::softconeNetWeight(c.gross, c.crates, c.crateWeight, c.pieces, c.spring),
                c.net, 1e-9);
}

// The second case gives 10 - 5.4 - 5 = -0.4; the last has no crates, so 12.5 - 10 x 0.25 = 10.
INSTANTIATE_TEST_SUITE_P(Weighings, NetWeightTest,
                         ::testing::Values(NetCase{40, 3, 1.8, 100, 0.05, 29.6},
                                           // lighter than its crates and springs: negative
                                           NetCase{10, 3, 1.8, 100, 0.05, -0.4},
                                           // no pieces: nothing, whatever was weighed
                                           NetCase{40, 3, 1.8, 0, 0.05, 0},
                                           NetCase{12.5, 0, 1.8, 10, 0.25, 10}));

// A softcone item of its own with grey yarn issued to the softcone section: 60 kg, which at
// 0.3 kg per piece are 200 pieces.
class SoftconeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The base day differs from the drying tests'; the name hash chooses the day and the salt,
        // and the process id enters through uniqueNumber.
        day_ = QDate(2043, 2, 1).addDays(int(qHash(QString::fromLatin1(info->name())) % 250));
        n_ = prodenv::uniqueNumber(int(qHash(QString::fromLatin1(info->name())) % 10));
        // From the one number come the group "S…", the machine "10-…", the item "10.…", the grey
        // yarn "GR.…" and the plan reference "UJI791-…".
        group_ = QStringLiteral("S") + n_;
        machine_ = QStringLiteral("10-") + n_;
        item_ = QStringLiteral("10.") + n_;
        grey_ = QStringLiteral("GR.") + n_;
        reference_ = QStringLiteral("UJI791-") + n_;
        dropFixture();
        // A station-10 machine with spec 850, kps 2.5 and jml 24; a picked line copies them into
        // MESIN, QTY4 and QTY3.
        prodenv::addGroupAndMachine({"10", machine_, group_, "850", 2.5, 24});
        db::Connection& c = prodenv::admin();
        // The item's rasio 0.05 becomes the line's RASIO, which the weighing subtracts per piece;
        // rasio2 0.3 is the kilograms per piece behind the stock pieces and the standard.
        c.run(QStringLiteral("insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, "
                             "kd_satuan, kd_kel, kd_sub_kel, rasio, rasio2) values (:i, '10', "
                             "'SOFTCONE UJI ' || :i, 'KG', '10', :g, 0.05, 0.3)"),
              {{"i", {item_}}, {"g", {group_}}});
        // Links the softcone item to its grey yarn; the stock the line shows equals the grey yarn
        // issued below.
        c.run(QStringLiteral("insert into ivarto_db3.konversi_item (kd_item1, kd_item2) values "
                             "(:i, :r)"),
              {{"i", {item_}}, {"r", {grey_}}});
        // Issued in two vouchers; another section's voucher does not count.
        c.run(
            QStringLiteral("insert into qrnt02.vvbon_barang_nbb (no_bon, tanggal, id_bag, "
                           "id_sub_bag, kd_item, qty) values ('U1', :t, 'H', 'A', :r, 45), "
                           "('U2', :t, 'H', 'A', :r, 15), ('U3', :t, 'H', 'B', :r, 500)"),
            {{"t", {QDateTime(QDate(2043, 1, 10), {0, 0}), db::ParamType::Date}}, {"r", {grey_}}});
        // Session and controller come after the data; the controller is bound to 791 with the
        // codes "10", "10".
        session_ = std::make_unique<prodenv::Session>();
        def_ = production::hasilSoftConesDefinition(session_->dm());
        entry_ = std::make_unique<EntryController>(def_, session_->dm(), prompter_);
        entry_->setCodes(QStringLiteral("791"), {"10", "10"});
        entry_->openTransaction();
    }
    // Releases the controller before the session it was built on, then deletes the data.
    void TearDown() override {
        entry_.reset();
        session_.reset();
        dropFixture();
    }
    // Also runs in SetUp. After the day's 791 documents and the item's ledger rows, it deletes the
    // item's headers and lines with triggers off, then the plan rows, the issue vouchers and the
    // conversion. The item goes next, and the group and machine last.
    void dropFixture() {
        prodenv::deleteDocuments(QStringLiteral("791"), day_);
        // The ledger rows go with the triggers on, so that the sums and totals follow them.
        prodenv::admin().run(QStringLiteral("delete from ivarto_db3.kartu_stok where kd_item = :i"),
                             {{"i", {item_}}});
        prodenv::unguarded([&](db::Connection& c) {
            c.run(QStringLiteral("delete from ivarto_db3.bukti where ibukti in (select ibukti "
                                 "from ivarto_db3.bukti_detail where kd_item = :i)"),
                  {{"i", {item_}}});
            // Without the guards the lines do not follow their headers.
            c.run(QStringLiteral("delete from ivarto_db3.bukti_detail where kd_item = :i"),
                  {{"i", {item_}}});
        });
        db::Connection& c = prodenv::admin();
        c.run(QStringLiteral("delete from ivarto_db3.realisasi_po where no_po = :p"),
              {{"p", {reference_}}});
        c.run(QStringLiteral("delete from qrnt02.vvbon_barang_nbb where kd_item = :r"),
              {{"r", {grey_}}});
        c.run(QStringLiteral("delete from ivarto_db3.konversi_item where kd_item1 = :i"),
              {{"i", {item_}}});
        c.run(QStringLiteral("delete from ivarto_db3.item where kd_item = :i"), {{"i", {item_}}});
        prodenv::dropGroupAndMachine(machine_, group_);
    }
    QString messages() const { return prompter_.messages.join(QStringLiteral(" | ")); }
    // Dates the document on the test's day at 08:00 and puts the reference in NO_BUKTI, where the
    // plan rows are later found by it; shift 1, group A.
    void startDocument() {
        ASSERT_TRUE(entry_->newDocument()) << messages().toStdString();
        ASSERT_TRUE(entry_->setHeaderValue("TGL", QDateTime(day_, {8, 0})));
        ASSERT_TRUE(entry_->setHeaderValue("NO_BUKTI", reference_));
        ASSERT_TRUE(entry_->setHeaderValue("SHIFT", "1"));
        ASSERT_TRUE(entry_->setHeaderValue("GRUP", "A"));
    }
    // Machine and item through their lists; the line stays in edit.
    bool pickMachineAndItem() {
        // If the machine row is not found, rowOf gives -1; the item pick is skipped when the
        // machine pick fails.
        if (!entry_->enterPickList("NO_MESIN") ||
            !entry_->choosePick("NO_MESIN",
                                rowOf(entry_->pickList("NO_MESIN"), "KD_SUB_LOKASI", machine_))) {
            return false;
        }
        return entry_->enterPickList("KD_ITEM") &&
               entry_->choosePick("KD_ITEM", rowOf(entry_->pickList("KD_ITEM"), "KD_ITEM", item_));
    }
    // Sets crates, gross kg and pieces, then the lot LOT7, and stops at the first setter that
    // fails. The worked numbers match 1.8 kg a crate (the header's QTY_RESEP) and the item's 0.05
    // per piece.
    bool weigh(double crates, double gross, double pieces) {
        return entry_->setLineValue("QTY5", crates) && entry_->setLineValue("QTY6", gross) &&
               entry_->setLineValue("QTY2", pieces) && entry_->setLineValue("KD_ITEM2", "LOT7");
    }
    QVariant saved(const char* column) {
        // Sums one column over the document's saved lines. With no saved line the SQL sum is null,
        // which reads as 0. The column name is spliced into the text, so callers pass only literal
        // names.
        return prodenv::admin().scalar(
            QStringLiteral("select sum(d.%1) from ivarto_db3.bukti_detail d where d.ibukti = :b")
                .arg(QString::fromLatin1(column)),
            {{"b", {entry_->header().value("IBUKTI"), db::ParamType::Integer}}});
    }
    // The item's row of the availability list as a new look shows it.
    std::pair<double, double> available() {
        // Returns the kilograms (QTY) and pieces (QTY2) the list offers for the item, or 0 and 0
        // when the item's row is missing.
        EXPECT_TRUE(entry_->enterPickList("KD_ITEM")) << messages().toStdString();
        const db::Dataset* list = entry_->pickList("KD_ITEM");
        const int r = rowOf(list, "KD_ITEM", item_);
        if (r < 0) {
            return {0, 0};
        }
        return {list->value(r, "QTY").toDouble(), list->value(r, "QTY2").toDouble()};
    }

    QDate day_;
    QString n_, group_, machine_, item_, grey_, reference_;
    prodenv::ScriptedPrompter prompter_;
    std::unique_ptr<prodenv::Session> session_;
    documents::DocumentDefinition def_;
    std::unique_ptr<EntryController> entry_;
};

// Division 311, crate weight 1.8 in QTY_RESEP and status IN all come from the new document itself.
TEST_F(SoftconeTest, NewDocumentTakesItsDivisionAndCrateWeight) {
    startDocument();
    EXPECT_EQ(entry_->header().value("KD_DIV").toString(), "311");
    EXPECT_DOUBLE_EQ(entry_->header().value("QTY_RESEP").toDouble(), 1.8);
    // The window has no kind of transaction.
    EXPECT_TRUE(documents::textOf(entry_->header(), "JENIS").isEmpty());
    EXPECT_EQ(entry_->header().value("STATUS").toString(), "IN");
}

// The line's stock is 45 + 15 = 60 kg issued to section A (the 500 issued to section B is
// ignored), which is 60 / 0.3 = 200 pieces.
TEST_F(SoftconeTest, WorkedWeighingSavesTheNetWeight) {
    startDocument();
    ASSERT_TRUE(pickMachineAndItem()) << messages().toStdString();
    db::Dataset& line = entry_->lines();
    // Copied at the picks.
    EXPECT_EQ(line.value("MESIN").toString(), "850");
    EXPECT_DOUBLE_EQ(line.value("QTY3").toDouble(), 24);
    EXPECT_DOUBLE_EQ(line.value("QTY4").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(line.value("RASIO").toDouble(), 0.05);
    EXPECT_DOUBLE_EQ(line.value("RASIO2").toDouble(), 0.3);
    EXPECT_DOUBLE_EQ(line.value("QTY7").toDouble(), 60);
    EXPECT_DOUBLE_EQ(line.value("QTY8").toDouble(), 200);
    EXPECT_EQ(line.value("KD_SUB_LOKASI").toString(), "10-00000");

    // Three crates, 40 kg gross and 100 pieces give 40 - 5.4 - 5 = 29.6 kg net, which is stored in
    // qty1 and shown in QTY1.
    ASSERT_TRUE(weigh(3, 40, 100));
    ASSERT_TRUE(entry_->saveLine()) << messages().toStdString();
    EXPECT_NEAR(saved("qty1").toDouble(), 29.6, 1e-9);
    EXPECT_NEAR(line.value("QTY1").toDouble(), 29.6, 1e-9);
    // Standard 100 x 0.3 = 30 kg; 29.6 is 1.33 % under it; efficiency over 24 spindles of 2.5.
    EXPECT_NEAR(line.value("QTY_STANDAR").toDouble(), 30, 1e-9);
    EXPECT_NEAR(line.value("STD_PSN").toDouble(), -0.4 * 100 / 30, 1e-9);
    // RASIO3 is the net kilograms per piece: 29.6 / 100 = 0.296.
    EXPECT_NEAR(line.value("RASIO3").toDouble(), 0.296, 1e-9);
    EXPECT_NEAR(line.value("EFF").toDouble(), 29.6 * 100 / 60, 1e-9);
    // Footers: crates, gross kilograms and pieces of the saved lines.
    EXPECT_EQ(entry_->lineFooter("QTY5"), "3");
    // Footers are formatted per column: counts with no decimals, gross kilograms with four
    // decimals and a comma.
    EXPECT_EQ(entry_->lineFooter("QTY6"), "40,0000");
    EXPECT_EQ(entry_->lineFooter("QTY2"), "100");
    // The document's own line is taken off what the list offers.
    const auto [kg, pcs] = available();
    // Kilograms fall by the saved line's net, 60 - 29.6 = 30.4; pieces fall by its count, 200 -
    // 100 = 100.
    EXPECT_NEAR(kg, 60 - 29.6, 1e-9);
    EXPECT_NEAR(pcs, 100, 1e-9);
}

// A net below zero is stored as it is: 10 - 5.4 - 5 = -0.4.
TEST_F(SoftconeTest, NegativeNetWeightIsSaved) {
    startDocument();
    ASSERT_TRUE(pickMachineAndItem()) << messages().toStdString();
    ASSERT_TRUE(weigh(3, 10, 100));
    ASSERT_TRUE(entry_->saveLine()) << messages().toStdString();
    EXPECT_NEAR(saved("qty1").toDouble(), -0.4, 1e-9);
}

// Each case weighs 1 crate at 40 kg and either changes the pieces or empties a field. 250 pieces
// exceed the 200 in stock, so the excess prompt appears, followed by the quantity prompt.
TEST_F(SoftconeTest, LineChecksInOrder) {
    struct Case {
        const char* what;
        double pieces;
        QString clearField;  // emptied before the save
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"no pieces", 0, {}, {kQtyRequired}},
        {"more than the stock", 250, {}, {kExcess, kQtyRequired}},
        {"no item", 10, "KD_ITEM", {QStringLiteral("BARANG harus diisi !")}},
        {"no place", 10, "KD_SUB_LOKASI", {QStringLiteral("LOKASI harus diisi !")}},
    };
    startDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter_.messages.clear();
        ASSERT_TRUE(pickMachineAndItem()) << messages().toStdString();
        ASSERT_TRUE(weigh(1, 40, c.pieces));
        if (!c.clearField.isEmpty()) {
            ASSERT_TRUE(entry_->setLineValue(c.clearField, QVariant()));
        }
        EXPECT_FALSE(entry_->saveLine());
        EXPECT_EQ(prompter_.messages, c.messages);
        EXPECT_EQ(saved("qty2").toDouble(), 0) << "nothing was saved";
        entry_->cancel();
    }
    // A line of negative stock is refused before anything else.
    prompter_.messages.clear();
    // QTY8 is forced to -1 after the picks; the minus-stock prompt is then the only message, and
    // the line's pieces and net are reset to 0.
    ASSERT_TRUE(pickMachineAndItem());
    ASSERT_TRUE(weigh(1, 40, 10));
    ASSERT_TRUE(entry_->setLineValue("QTY8", -1));
    EXPECT_FALSE(entry_->saveLine());
    EXPECT_EQ(prompter_.messages, QStringList{"QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!"});
    EXPECT_EQ(entry_->lines().value("QTY2").toDouble(), 0);
    EXPECT_EQ(entry_->lines().value("QTY1").toDouble(), 0);
}

// The first line's operator is preset by the session; a value changed by hand is saved and then
// carried into the next new line.
TEST_F(SoftconeTest, NewLineTakesTheLastOperator) {
    startDocument();
    ASSERT_TRUE(pickMachineAndItem()) << messages().toStdString();
    EXPECT_EQ(entry_->lines().value("OPR_INSERT").toString(), "budi");
    ASSERT_TRUE(entry_->setLineValue("OPR_INSERT", "B"));
    ASSERT_TRUE(weigh(1, 10, 10));
    ASSERT_TRUE(entry_->saveLine()) << messages().toStdString();
    EXPECT_EQ(prodenv::admin()
                  .scalar(QStringLiteral("select max(opr_insert) from ivarto_db3.bukti_detail "
                                         "where ibukti = :b"),
                          {{"b", {entry_->header().value("IBUKTI"), db::ParamType::Integer}}})
                  .toString(),
              "B");
    ASSERT_TRUE(entry_->newLine());
    EXPECT_EQ(entry_->lines().value("OPR_INSERT").toString(), "B");
}

// Posting the first document adds its 13.9 kg to the plan, and a later document's item list takes
// that result off the stock.
TEST_F(SoftconeTest, PostedResultsOfTheSameDayAreNotOfferedAgain) {
    startDocument();
    ASSERT_TRUE(pickMachineAndItem()) << messages().toStdString();
    ASSERT_TRUE(weigh(2, 20, 50));  // 20 - 3.6 - 2.5 = 13.9 kg
    ASSERT_TRUE(entry_->saveLine()) << messages().toStdString();
    ASSERT_TRUE(entry_->setHeaderValue("ISPOST", "1"));
    ASSERT_TRUE(entry_->save()) << messages().toStdString();
    EXPECT_TRUE(entry_->isPosted());
    // Posted documents get numbers starting with 791.
    EXPECT_TRUE(documents::textOf(entry_->header(), "NO_NOTA").startsWith("791"));
    // Production plan realisation follows the posting.
    EXPECT_NEAR(prodenv::admin()
                    .scalar(QStringLiteral("select coalesce(sum(qty_kg), 0) from "
                                           "ivarto_db3.realisasi_po where no_po = :p"),
                            {{"p", {reference_}}})
                    .toDouble(),
                13.9, 1e-9);

    // A second document later that day sees the first one's result through the ledger.
    prompter_.answers.push_back(true);
    // The yes queued just above is there for a question the prompter receives during the steps
    // below.
    startDocument();
    // 15:30 on the same day, after the first document's 08:00.
    ASSERT_TRUE(entry_->setHeaderValue("TGL", QDateTime(day_, {15, 30})));
    ASSERT_TRUE(entry_->enterLines()) << messages().toStdString();
    // Without a machine pick the item list is empty (see ItemListNeedsAMachine); remembering the
    // group under kd_benang lets available() find the item.
    entry_->remember("kd_benang", group_);
    const auto [kg, pcs] = available();
    // The first result leaves 60 - 13.9 = 46.1 kg; the pieces follow from those kilograms at 0.3,
    // 46.1 / 0.3 ≈ 153.67, not from 200 - 50.
    EXPECT_NEAR(kg, 60 - 13.9, 1e-9);
    EXPECT_NEAR(pcs, (60 - 13.9) / 0.3, 1e-4);
}

// Lines are entered but no machine is picked, so the item list opens with no rows.
TEST_F(SoftconeTest, ItemListNeedsAMachine) {
    startDocument();
    ASSERT_TRUE(entry_->enterLines());
    ASSERT_TRUE(entry_->enterPickList("KD_ITEM")) << messages().toStdString();
    EXPECT_EQ(entry_->pickList("KD_ITEM")->rowCount(), 0);
}

// The list report of the browsed period: per line the standard kilograms (pieces x the item's
// 0.3 kg) and the deviation from it in percent, a shortfall in brackets; no sums.
TEST_F(SoftconeTest, ListReportShowsTheStandardAndItsDeviationWithoutSums) {
    // The header and two lines are written in one statement with triggers off; the header stays
    // unposted, and the browse of the day still lists both lines.
    prodenv::unguarded([&](db::Connection& c) {
        c.run(QStringLiteral("with h as (insert into ivarto_db3.bukti (kd_transaksi, tgl, ispost, "
                             "kd_div, shift, grup, status, no_nota, no_bukti) values ('791', :t, "
                             "'0', '311', '1', 'B', 'IN', :n, :r) returning ibukti) insert into "
                             "ivarto_db3.bukti_detail (ibukti, kd_item, keterangan, no_mesin, "
                             "kd_sub_lokasi, qty3, qty4, qty2, qty1, kd_item2) select h.ibukti, "
                             ":i, 'SOFTCONE UJI', :m, '10-00000', 24, 2.5, v.pcs, v.kg, v.lot "
                             "from h, (values (20, 6.6, 'L1'), (10, 2.85, 'L2')) as v (pcs, kg, "
                             "lot)"),
              {{"t", {QDateTime(day_, {9, 0}), db::ParamType::Date}},
               {"n", {QStringLiteral("791-LR-") + n_}},
               {"r", {reference_}},
               {"i", {item_}},
               {"m", {machine_}}});
    });
    // No access reader is set here, and run() still succeeds.
    documents::BrowseController browse(def_, session_->dm(), prompter_);
    browse.setTransactionCode(QStringLiteral("791"));
    browse.setStartDate(day_);
    browse.setEndDate(day_);
    ASSERT_TRUE(browse.run()) << messages().toStdString();
    ASSERT_EQ(browse.browse().rowCount(), 2);
    documents::OutputController output(def_, session_->dm(), prompter_, browse, *entry_);
    const auto report = output.listReport(QStringLiteral("HASIL MESIN SOFTCONES"));
    ASSERT_TRUE(report);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    QString error;
    ASSERT_TRUE(report::writePdf(*report, pdf, {}, &error)) << error.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // -1 waits with no time limit; here the wait itself must return true.
    ASSERT_TRUE(text.waitForFinished(-1));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* title : {"NO. NOTA", "SPINDLE", "KG STD", "(%)", "HASIL MESIN SOFTCONES"}) {
        EXPECT_TRUE(page.contains(QString::fromLatin1(title))) << title << "\n"
                                                               << page.toStdString();
    }
    // 20 pieces, 6.6 kg against 6 kg: +10 %; 10 pieces, 2.85 kg against 3 kg: -5 %.
    const auto row = [&](const char* pattern) {
        return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::MultilineOption)
            .match(page)
            .hasMatch();
    };
    // Kilograms and standards print with four decimals and the deviation with two.
    EXPECT_TRUE(row("^\\s*[12]\\s+791-LR-.*\\s20\\s+6,6000\\s+6,0000\\s+10,00$"))
        << page.toStdString();
    EXPECT_TRUE(row("^\\s*[12]\\s+791-LR-.*\\s10\\s+2,8500\\s+3,0000\\s*\\(5,00\\) %$"))
        << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("JUMLAH"))) << "the list carries no sums";
}

}  // namespace
