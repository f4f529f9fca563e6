/*
 * Drives EntryController against the live database for transaction code 792: header defaults and
 * checks, line checks and pick lists, posting and numbering, closing rules and refusals. Each test
 * gets a fresh Session, the dyeing definition and a controller opened on 792. It also gets its own
 * day in 2042 from testIndex, a reference built from the process id, and a dyeing fixture holding
 * 40 pieces of stock. ScriptedPrompter records every message, question and text prompt and replays
 * the scripted answers. cleanup runs in both SetUp and TearDown, so documents of the test's day
 * are removed even after a failed run.
 */
#include "docenv.h"
#include "documents/entrycontroller.h"
#include "production/hasilcelupfrm.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

namespace {

using documents::EntryController;

// Expected once for each change refused on a posted document.
const QString kPosted = QStringLiteral("Maaf, sudah di-POST !, tidak bisa diubah...");

// Every test dates its documents on a day of its own in 2042 and uses its own items.
class EntryTest : public ::testing::Test {
protected:
    // Order matters here. The definition needs the session's data module, and cleanup uses day_
    // and reference_, so those are set before it runs.
    void SetUp() override {
        session_ = std::make_unique<docenv::Session>();
        def_ = production::hasilCelupDefinition(session_->dm());
        entry_ = makeEntry();
        // The test at index 2 in its suite works on 3 January 2042.
        day_ = QDate(2042, 1, 1).addDays(docenv::testIndex());
        // Used both as the header's NO_BUKTI and as the no_po that cleanup removes from
        // realisasi_po.
        reference_ = QStringLiteral("UJI-%1").arg(getpid());
        cleanup();
        // After the demo's lock date, before every document of the tests.
        fixture_ = docenv::createDyeingFixture(QDateTime({2024, 1, 2}, {8, 0}), 40);
    }
    // The controller is destroyed while the session it was built from still exists. The session is
    // released last, after the rows are deleted.
    void TearDown() override {
        entry_.reset();
        cleanup();
        docenv::dropDyeingFixture(fixture_);
        session_.reset();
    }
    // Covers the whole day, from 00:00 to 23:59:59.
    void cleanup() {
        docenv::deleteDocuments(QStringLiteral("792"), QDateTime(day_, {0, 0}),
                                QDateTime(day_, {23, 59, 59}));
        docenv::admin().run(QStringLiteral("delete from ivarto_db3.realisasi_po where no_po = :p"),
                            {{"p", {reference_}}});
    }
    // Each call gives an independent window on 792 with its transaction already opened. The
    // shift-and-group test shows that a fresh one starts with no remembered shift or group.
    std::unique_ptr<EntryController> makeEntry() {
        auto e = std::make_unique<EntryController>(def_, session_->dm(), prompter_);
        e->setCodes(QStringLiteral("792"), {"21", "21", "21"});
        e->openTransaction();
        return e;
    }
    // ASSERT failures inside this void helper only return from the helper, so the calling test
    // carries on after them.
    void startDocument(EntryController& e, const QString& shift = "1", const QString& group = "A") {
        ASSERT_TRUE(e.newDocument()) << messages();
        ASSERT_TRUE(e.setHeaderValue("TGL", QDateTime(day_, {8, 0})));
        ASSERT_TRUE(e.setHeaderValue("NO_BUKTI", reference_));
        ASSERT_TRUE(e.setHeaderValue("SHIFT", shift));
        ASSERT_TRUE(e.setHeaderValue("GRUP", group));
    }
    // Returns -1 when the dataset is null or no row matches, and that value is then passed on to
    // choosePick as it is.
    static int rowOf(const db::Dataset* ds, const QString& field, const QString& value) {
        for (int r = 0; ds && r < ds->rowCount(); ++r) {
            if (ds->value(r, field).toString() == value) {
                return r;
            }
        }
        return -1;
    }
    // Machine, item, colour and pieces through the pick lists, then the line is saved.
    bool addLine(double pieces) {
        // Goes through the pick lists for the fixture's machine, the dyed item and colour W0001,
        // then sets the pieces and lot LOT1 and saves. It stops with false at the first step that
        // fails.
        if (!entry_->enterPickList("NO_MESIN") ||
            !entry_->choosePick("NO_MESIN", rowOf(entry_->pickList("NO_MESIN"), "KD_SUB_LOKASI",
                                                  fixture_.machine))) {
            return false;
        }
        if (!entry_->enterPickList("KD_ITEM") ||
            !entry_->choosePick("KD_ITEM",
                                rowOf(entry_->pickList("KD_ITEM"), "KD_ITEM", fixture_.dyedItem))) {
            return false;
        }
        if (!entry_->enterPickList("KD_WARNA") ||
            !entry_->choosePick("KD_WARNA",
                                rowOf(entry_->pickList("KD_WARNA"), "KD_WARNA", "W0001"))) {
            return false;
        }
        return entry_->setLineValue("QTY2", pieces) && entry_->setLineValue("KD_ITEM2", "LOT1") &&
               entry_->saveLine();
    }
    // Reads through the admin connection rather than the controller's datasets, so counts show
    // what the server holds. The id is bound as an integer.
    qlonglong serverCount(const QString& sql, qlonglong id) {
        return docenv::admin().scalar(sql, {{"id", {id, db::ParamType::Integer}}}).toLongLong();
    }
    // Joins all recorded messages with " | " for assertion output.
    std::string messages() const { return prompter_.messages.join(" | ").toStdString(); }

    docenv::ScriptedPrompter prompter_;
    std::unique_ptr<docenv::Session> session_;
    documents::DocumentDefinition def_;
    std::unique_ptr<EntryController> entry_;
    docenv::DyeingFixture fixture_;
    QDate day_;
    QString reference_;
};

TEST_F(EntryTest, SopPageReadsTheInstructionsOfTheWindowsCodeAfresh) {
    ASSERT_FALSE(entry_->sopText().isEmpty()) << "the demo gives 792 its working instructions";

    // A transaction type of this test alone, whose instructions change between two reads.
    const QString code = QStringLiteral("S%1").arg(getpid() % 100, 2, 10, QLatin1Char('0'));
    const auto setText = [&](const QString& text) {
        docenv::admin().run(QStringLiteral("update ivarto_db3.transaksi set sinopsis = :s where "
                                           "kd_transaksi = :k"),
                            {{"k", {code}}, {"s", {text}}});
    };
    const auto dropRow = [code] {
        docenv::admin().run(
            QStringLiteral("delete from ivarto_db3.transaksi where kd_transaksi = :k"),
            {{"k", {code}}});
    };
    // Runs dropRow when the test leaves scope, including an early return from a failed ASSERT.
    struct Drop {
        std::function<void()> run;
        ~Drop() { run(); }
    } drop{dropRow};
    // Removes a row left by an interrupted run before inserting.
    dropRow();  // left over from an interrupted run
    docenv::admin().run(QStringLiteral("insert into ivarto_db3.transaksi (kd_transaksi, "
                                       "nama_transaksi) values (:k, 'UJI SOP')"),
                        {{"k", {code}}});
    EntryController own(def_, session_->dm(), prompter_);
    own.setCodes(code, {"21", "21", "21"});
    // Changing sinopsis between two calls shows that sopText reads the server each time rather
    // than caching the first text.
    setText(QStringLiteral("1. Timbang benang.\n2. Catat hasil."));
    EXPECT_EQ(own.sopText(), QStringLiteral("1. Timbang benang.\n2. Catat hasil."));
    setText(QStringLiteral("Langkah baru."));
    EXPECT_EQ(own.sopText(), QStringLiteral("Langkah baru."));
    // The other window keeps reading its own code's text.
    EXPECT_NE(entry_->sopText(), QStringLiteral("Langkah baru."));
}

// A new document takes its division, code, status and TTD2 from the window and transaction. It
// also gets a valid date and an IBUKTI before any save, while SHIFT stays empty.
TEST_F(EntryTest, NewDocumentTakesTheDefaultsOfTheWindow) {
    ASSERT_TRUE(entry_->newDocument()) << messages();
    db::Dataset& h = entry_->header();
    EXPECT_EQ(h.value("KD_DIV").toString(), QStringLiteral("312"));
    EXPECT_EQ(h.value("KD_TRANSAKSI").toString(), QStringLiteral("792"));
    EXPECT_EQ(h.value("ISPOST").toString(), QStringLiteral("0"));
    EXPECT_EQ(h.value("JENIS").toString(), QStringLiteral("-"));
    EXPECT_EQ(h.value("STATUS").toString(), QStringLiteral("IN"));
    EXPECT_EQ(h.value("TTD2").toString(), entry_->transaksi().value("TTD2").toString());
    EXPECT_TRUE(h.value("TGL").toDateTime().isValid());
    EXPECT_TRUE(h.value("IBUKTI").toLongLong() > 0);
    EXPECT_TRUE(h.value("SHIFT").toString().isEmpty());
    EXPECT_TRUE(entry_->dateEditable());
    // The panel text joins the code and the transaction's name.
    EXPECT_EQ(entry_->headerPanelText(), QStringLiteral("792. HASIL PENCELUPAN"));
    entry_->cancel();
}

// Each refused save stops at the first failing check, giving exactly one new message per save:
// division, then group, then shift.
TEST_F(EntryTest, HeaderChecksRunInOrderAndShiftGroupAreRememberedEvenWhenRefused) {
    startDocument(*entry_, "2", "B");
    ASSERT_TRUE(entry_->setHeaderValue("KD_DIV", QVariant()));
    ASSERT_TRUE(entry_->setHeaderValue("GRUP", QVariant()));
    EXPECT_FALSE(entry_->save());
    EXPECT_EQ(prompter_.messages, QStringList{QStringLiteral("DIVISI harus diisi !")});
    ASSERT_TRUE(entry_->setHeaderValue("KD_DIV", "312"));
    EXPECT_FALSE(entry_->save());
    EXPECT_EQ(prompter_.messages.value(1), QStringLiteral("GRUP harus diisi !"));
    ASSERT_TRUE(entry_->setHeaderValue("GRUP", "B"));
    ASSERT_TRUE(entry_->setHeaderValue("SHIFT", QVariant()));
    EXPECT_FALSE(entry_->save());
    EXPECT_EQ(prompter_.messages.value(2), QStringLiteral("SHIFT harus diisi !"));
    // The values are recorded even though the save was refused, so lastShift now holds the cleared
    // shift and lastGroup holds B.
    EXPECT_EQ(entry_->lastShift(), QStringLiteral(""));
    EXPECT_EQ(entry_->lastGroup(), QStringLiteral("B"));
    entry_->cancel();

    // A refused save still sets the defaults of the next document.
    auto other = makeEntry();
    // Another window refuses on the division, yet its next new document still starts with shift 3
    // and group C.
    ASSERT_TRUE(other->newDocument());
    ASSERT_TRUE(other->setHeaderValue("SHIFT", "3"));
    ASSERT_TRUE(other->setHeaderValue("GRUP", "C"));
    ASSERT_TRUE(other->setHeaderValue("KD_DIV", QVariant()));
    EXPECT_FALSE(other->save());
    other->cancel();
    ASSERT_TRUE(other->newDocument()) << messages();
    EXPECT_EQ(other->header().value("SHIFT").toString(), QStringLiteral("3"));
    EXPECT_EQ(other->header().value("GRUP").toString(), QStringLiteral("C"));
    other->cancel();
    // A new window starts with both empty.
    auto fresh = makeEntry();
    ASSERT_TRUE(fresh->newDocument());
    EXPECT_TRUE(fresh->header().value("SHIFT").toString().isEmpty());
    EXPECT_TRUE(fresh->header().value("GRUP").toString().isEmpty());
    fresh->cancel();
}

// The first save is unposted, so it gets no number and the browse pages stay hidden, while the
// operator column is filled.
TEST_F(EntryTest, NumberingOnlyAtThePostingSaveThenEveryChangeIsRefused) {
    startDocument(*entry_);
    ASSERT_TRUE(entry_->save()) << messages();
    const qlonglong id = entry_->header().value("IBUKTI").toLongLong();
    EXPECT_TRUE(entry_->header().value("NO_NOTA").toString().isEmpty());
    EXPECT_FALSE(entry_->browsePagesVisible());
    EXPECT_EQ(entry_->header().value("OPR_INSERT").toString(), QStringLiteral("budi"));

    // Ten pieces at ratio 1.25 give 12.5 kg. The batch defaults to the document date as dd/MM/yy,
    // and QTY3 and QTY4 carry the machine's jml of 200 and kps of 250 from the fixture. Footers
    // use a comma as the decimal separator.
    ASSERT_TRUE(addLine(10)) << messages();
    EXPECT_DOUBLE_EQ(entry_->lines().value("QTY1").toDouble(), 12.5);
    EXPECT_EQ(entry_->lines().value("NO_BATCH").toString(), day_.toString("dd/MM/yy"));
    EXPECT_EQ(entry_->lines().value("KD_SUB_LOKASI").toString(), QStringLiteral("21-00000"));
    EXPECT_EQ(entry_->lines().value("QTY3").toDouble(), 200);
    EXPECT_EQ(entry_->lines().value("QTY4").toDouble(), 250);
    EXPECT_EQ(entry_->lines().displayText("EFF"), QStringLiteral("5,00 %"));
    EXPECT_EQ(entry_->lineFooter("QTY2"), QStringLiteral("10"));
    EXPECT_EQ(entry_->lineFooter("QTY1"), QStringLiteral("12,50"));

    // Saving with ISPOST 1 numbers the document with a 792 prefix, shows the browse pages and runs
    // the after-posting procedure.
    ASSERT_TRUE(entry_->setHeaderValue("ISPOST", "1"));
    ASSERT_TRUE(entry_->save()) << messages();
    const QString number = entry_->header().value("NO_NOTA").toString();
    EXPECT_TRUE(number.startsWith(QStringLiteral("792"))) << number.toStdString();
    EXPECT_TRUE(entry_->browsePagesVisible());
    EXPECT_TRUE(entry_->isPosted());
    // The after-posting procedure brought the plan up to date.
    EXPECT_EQ(docenv::admin()
                  .scalar(QStringLiteral("select qty_pcs from ivarto_db3.realisasi_po where "
                                         "no_po = :p"),
                          {{"p", {reference_}}})
                  .toDouble(),
              10.0);

    // Five different change attempts, including a direct remove through guarded, each produce the
    // posted message. The server counts confirm that nothing changed.
    prompter_.messages.clear();
    EXPECT_FALSE(entry_->setHeaderValue("KETERANGAN", "ubah"));
    EXPECT_FALSE(entry_->newLine());
    EXPECT_FALSE(entry_->setLineValue("QTY2", 5));
    EXPECT_FALSE(entry_->deleteLine());
    EXPECT_FALSE(documents::guarded(prompter_, [&] { entry_->header().remove(); }));
    EXPECT_EQ(prompter_.messages, QStringList(5, kPosted));
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.bukti_detail where ibukti = :id", id),
              1);
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.bukti where ibukti = :id and "
                          "keterangan is null",
                          id),
              1);

    // Found again by its number; another code's number is refused.
    auto finder = makeEntry();
    // A number is found only under the window's own code. Swapping the first three characters for
    // 791 is refused with a message, and the loaded document stays as it was.
    ASSERT_TRUE(finder->findDocument(number));
    EXPECT_EQ(finder->header().value("IBUKTI").toLongLong(), id);
    EXPECT_EQ(finder->lines().rowCount(), 1);
    EXPECT_FALSE(finder->findDocument(QStringLiteral("791") + number.mid(3)));
    EXPECT_EQ(prompter_.messages.last(), QStringLiteral("Kode transaksi tidak sesuai"));
    EXPECT_EQ(finder->header().value("IBUKTI").toLongLong(), id);
}

TEST_F(EntryTest, AHeaderInsertedPostedIsNumberedByTheServerNotTwice) {
    // The client numbers only an existing header; the server's backstop numbers a header
    // posted at its first insert, and the saved row is read back with it.
    startDocument(*entry_);
    // Posted on its very first save, so the header is numbered as it is inserted and the number,
    // prefixed 792-, is read back.
    ASSERT_TRUE(entry_->setHeaderValue("ISPOST", "1"));
    ASSERT_TRUE(entry_->save()) << messages();
    const QString number = entry_->header().value("NO_NOTA").toString();
    EXPECT_TRUE(number.startsWith(QStringLiteral("792-"))) << number.toStdString();
    EXPECT_TRUE(entry_->isPosted());
}

TEST_F(EntryTest, APostingWhoseAfterPostingWorkFailsLeavesNothingPostedOrNumbered) {
    // The posting, its number and the after-posting procedure are one transaction: when the
    // procedure fails the user sees the server's message, the document stays an unposted draft
    // on the server (no number burned, no ledger rows) and the header stays in edit as typed.
    documents::DocumentDefinition failing = def_;
    // length(:no_po) - length(:no_po) is always 0, so the procedure fails with division by zero
    // whatever the reference is.
    failing.afterPostingSql = QStringLiteral("select 1 / (length(:no_po) - length(:no_po))");
    EntryController entry(failing, session_->dm(), prompter_);
    entry.setCodes(QStringLiteral("792"), {"21", "21", "21"});
    entry.openTransaction();
    ASSERT_TRUE(entry.newDocument()) << messages();
    ASSERT_TRUE(entry.setHeaderValue("TGL", QDateTime(day_, {8, 0})));
    ASSERT_TRUE(entry.setHeaderValue("NO_BUKTI", reference_));
    ASSERT_TRUE(entry.setHeaderValue("SHIFT", "1"));
    ASSERT_TRUE(entry.setHeaderValue("GRUP", "A"));
    ASSERT_TRUE(entry.save()) << messages();
    const qlonglong id = entry.header().value("IBUKTI").toLongLong();
    // The line is filled directly instead of through pick lists. The stock QTY8 of 40 matches the
    // fixture's handover, and 4 pieces are used.
    ASSERT_TRUE(entry.setLineValue("KD_ITEM", fixture_.dyedItem));
    for (const auto& [field, value] :
         std::vector<std::pair<QString, QVariant>>{{"KD_WARNA", "W0001"},
                                                   {"KD_ITEM2", "LOT1"},
                                                   {"RASIO", 1.25},
                                                   {"QTY8", 40},
                                                   {"QTY2", 4}}) {
        ASSERT_TRUE(entry.setLineValue(field, value)) << field.toStdString();
    }
    ASSERT_TRUE(entry.saveLine()) << messages();

    prompter_.messages.clear();
    ASSERT_TRUE(entry.setHeaderValue("ISPOST", "1"));
    // The failed posting leaves one message carrying the server's text. The header stays in Edit
    // with ISPOST 1 as typed, while the server keeps the draft unposted and unnumbered, with no
    // ledger or numbering rows.
    EXPECT_FALSE(entry.save());
    ASSERT_EQ(prompter_.messages.size(), 1);
    EXPECT_TRUE(prompter_.messages.first().contains(QStringLiteral("division by zero")))
        << messages();
    EXPECT_FALSE(entry.isPosted());
    EXPECT_EQ(entry.header().state(), db::DatasetState::Edit);
    EXPECT_EQ(entry.header().value("ISPOST").toString(), QStringLiteral("1"));
    EXPECT_TRUE(entry.header().value("NO_NOTA").toString().isEmpty());
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.bukti where ibukti = :id and "
                          "ispost = '0' and no_nota is null",
                          id),
              1);
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.kartu_stok where sumber = 'bukti' "
                          "and ibukti = :id",
                          id),
              0);
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.nomor_dokumen where sumber = "
                          "'bukti' and ibukti = :id",
                          id),
              0);

    // With the procedure working, the same document posts.
    EntryController working(def_, session_->dm(), prompter_);
    // A second controller with the working definition loads the same draft through showDocument
    // and posts it. Posting then yields two numbered ledger rows.
    working.setCodes(QStringLiteral("792"), {"21", "21", "21"});
    working.openTransaction();
    working.showDocument(id, QString());
    ASSERT_TRUE(working.setHeaderValue("ISPOST", "1"));
    ASSERT_TRUE(working.save()) << messages();
    EXPECT_TRUE(working.isPosted());
    EXPECT_FALSE(working.header().value("NO_NOTA").toString().isEmpty());
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.kartu_stok where sumber = 'bukti' "
                          "and ibukti = :id and no_nota is not null",
                          id),
              2)
        << "the result and the softcone goods it consumed, both numbered";
}

TEST_F(EntryTest, BaruOnAnUnpostedDocumentAsksAndYesRemovesItWithItsLines) {
    startDocument(*entry_);
    ASSERT_TRUE(addLine(4)) << messages();
    const qlonglong id = entry_->header().value("IBUKTI").toLongLong();

    // Answering no keeps the document and its line. Answering yes deletes the header and detail on
    // the server and starts a new document with another IBUKTI.
    prompter_.answers = {false};
    EXPECT_FALSE(entry_->newDocument());
    EXPECT_EQ(prompter_.questions,
              QStringList{QStringLiteral("Data belum di-POSTING, batalkan ?")});
    EXPECT_EQ(entry_->header().value("IBUKTI").toLongLong(), id);
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.bukti_detail where ibukti = :id", id),
              1);

    prompter_.answers = {true};
    ASSERT_TRUE(entry_->newDocument()) << messages();
    EXPECT_NE(entry_->header().value("IBUKTI").toLongLong(), id);
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.bukti where ibukti = :id", id), 0);
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.bukti_detail where ibukti = :id", id),
              0);
    entry_->cancel();
}

// Closing asks only when a header is unsaved or saved but unposted. On yes the document is dropped
// or deleted; on no the window stays open.
TEST_F(EntryTest, UnsavedCloseRule) {
    // Only browsing: no question.
    EXPECT_TRUE(entry_->mayClose());
    EXPECT_TRUE(prompter_.questions.isEmpty());

    // A new header never saved: asked; OK drops it.
    startDocument(*entry_);
    prompter_.answers = {true};
    EXPECT_TRUE(entry_->mayClose());
    EXPECT_EQ(prompter_.questions,
              QStringList{QStringLiteral("Data belum di POSTING/ Disimpan akan terhapus !")});

    // A saved unposted header: Cancel keeps the window and the document, OK deletes it.
    startDocument(*entry_);
    ASSERT_TRUE(entry_->save()) << messages();
    const qlonglong id = entry_->header().value("IBUKTI").toLongLong();
    prompter_.answers = {false};
    EXPECT_FALSE(entry_->mayClose());
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.bukti where ibukti = :id", id), 1);
    prompter_.answers = {true};
    EXPECT_TRUE(entry_->mayClose());
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.bukti where ibukti = :id", id), 0);

    // A posted document closes without a question.
    startDocument(*entry_);
    ASSERT_TRUE(entry_->setHeaderValue("ISPOST", "1"));
    ASSERT_TRUE(entry_->save()) << messages();
    prompter_.questions.clear();
    EXPECT_TRUE(entry_->mayClose());
    EXPECT_TRUE(prompter_.questions.isEmpty());
}

TEST_F(EntryTest, ALockedPeriodRefusalFromTheServerLeavesTheHeaderInEdit) {
    // The demo's books are closed up to 30 November 2023.
    startDocument(*entry_);
    // IBUKTI is assigned when the document is created, so its id is known before the refused
    // insert and the later successful one.
    const qlonglong id = entry_->header().value("IBUKTI").toLongLong();
    ASSERT_TRUE(entry_->setHeaderValue("TGL", QDateTime({2023, 11, 15}, {8, 0})));
    EXPECT_FALSE(entry_->save());
    EXPECT_EQ(prompter_.messages,
              QStringList{QStringLiteral("Maaf, transaksi s/d tanggal 30/11/2023 sudah dikunci "
                                         "(tutup buku), tidak bisa diubah...")});
    // After the server refuses, the header is still in Insert with the typed values, so correcting
    // the date and saving inserts the same header.
    EXPECT_EQ(entry_->header().state(), db::DatasetState::Insert);
    EXPECT_EQ(entry_->header().value("NO_BUKTI").toString(), reference_);
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.bukti where ibukti = :id", id), 0);

    // The clerk corrects the date and saves the same header.
    ASSERT_TRUE(entry_->setHeaderValue("TGL", QDateTime(day_, {8, 0})));
    ASSERT_TRUE(entry_->save()) << messages();
    EXPECT_EQ(entry_->header().state(), db::DatasetState::Browse);
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.bukti where ibukti = :id", id), 1);
}

TEST_F(EntryTest, EnteringTheLinesSavesTheHeaderOrSaysTheMasterHasAProblem) {
    startDocument(*entry_);
    ASSERT_TRUE(entry_->setHeaderValue("SHIFT", QVariant()));
    // Entering the lines first saves the header. When that save is refused, the check's own
    // message is followed by the master-problem message and the header stays in Insert.
    EXPECT_FALSE(entry_->enterLines());
    EXPECT_EQ(prompter_.messages, (QStringList{QStringLiteral("SHIFT harus diisi !"),
                                               QStringLiteral("Maaf, ada masalah di pengisian "
                                                              "MASTER !")}));
    EXPECT_EQ(entry_->header().state(), db::DatasetState::Insert);
    ASSERT_TRUE(entry_->setHeaderValue("SHIFT", "1"));
    EXPECT_TRUE(entry_->enterLines());
    EXPECT_EQ(entry_->header().state(), db::DatasetState::Browse);
    EXPECT_FALSE(entry_->header().value("OPR_INSERT").toString().isEmpty());
}

TEST_F(EntryTest, ItemListFollowsTheMachineAndThisDocumentsLines) {
    startDocument(*entry_);
    // The item list depends on the chosen machine, so it is empty on a line with no machine.
    ASSERT_TRUE(entry_->enterLines());
    // Before a machine is chosen the list is empty.
    ASSERT_TRUE(entry_->enterPickList("KD_ITEM")) << messages();
    EXPECT_EQ(entry_->pickList("KD_ITEM")->rowCount(), 0);

    // The fixture handed over 40 pieces and this document uses 30, so the list offers 10 pieces,
    // which at ratio 1.25 is 12.5 kg.
    ASSERT_TRUE(addLine(30)) << messages();
    ASSERT_TRUE(entry_->newLine());
    ASSERT_TRUE(entry_->enterPickList("KD_ITEM"));
    const db::Dataset* items = entry_->pickList("KD_ITEM");
    const int row = rowOf(items, "KD_ITEM", fixture_.dyedItem);
    ASSERT_GE(row, 0);
    EXPECT_DOUBLE_EQ(items->value(row, "QTY2").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(items->value(row, "QTY").toDouble(), 12.5);

    // The filter narrows the list and is offered again next time.
    prompter_.texts = {QStringLiteral("TIDAK ADA")};
    ASSERT_TRUE(entry_->filterPickList("KD_ITEM"));
    EXPECT_EQ(entry_->pickList("KD_ITEM")->rowCount(), 0);
    prompter_.texts = {fixture_.dyedItem.right(5)};
    ASSERT_TRUE(entry_->filterPickList("KD_ITEM"));
    EXPECT_EQ(entry_->pickList("KD_ITEM")->rowCount(), 1);
    EXPECT_EQ(prompter_.textPrompts.last(), QStringLiteral("Filter|Filter : |TIDAK ADA"));
    entry_->cancel();
}

// One line-check case. stock, pieces and ratio go into QTY8, QTY2 and RASIO. An empty item,
// colour, batch or place string means the field is left null, and a non-empty item stands for the
// fixture's dyed item. kgAfter and piecesAfter are the expected QTY1 and QTY2 after the save
// attempt.
struct LineCase {
    const char* name;
    double stock, pieces, ratio;
    const char *item, *colour, *batch, *place;
    QStringList messages;
    double kgAfter, piecesAfter;
    bool saved;
};

TEST_F(EntryTest, LineChecksRunInOrderWithTheirMessages) {
    // Stock of 8 below 10 pieces gives the stock message, zeroes pieces and kg, and then fails the
    // quantity check. Stock of -1 stops at once. Missing fields keep the computed 2 * 1.25 = 2.5
    // kg. The last case shows that the item is checked before the colour, batch and place.
    const LineCase cases[] = {
        {"10 pieces of ratio 1.25",
         40,
         10,
         1.25,
         "I",
         "W0001",
         "B",
         "21-00000",
         {},
         12.5,
         10,
         true},
        {"more than the stock",
         8,
         10,
         1.25,
         "I",
         "W0001",
         "B",
         "21-00000",
         {"QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!", "QTY harus diisi !"},
         0,
         0,
         false},
        {"stock below zero",
         -1,
         10,
         1.25,
         "I",
         "W0001",
         "B",
         "21-00000",
         {"QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!"},
         0,
         0,
         false},
        {"no item",
         40,
         2,
         1.25,
         "",
         "W0001",
         "B",
         "21-00000",
         {"BARANG harus diisi !"},
         2.5,
         2,
         false},
        {"no pieces",
         40,
         0,
         1.25,
         "I",
         "W0001",
         "B",
         "21-00000",
         {"QTY harus diisi !"},
         0,
         0,
         false},
        {"no colour",
         40,
         2,
         1.25,
         "I",
         "",
         "B",
         "21-00000",
         {"WARNA harus diisi !"},
         2.5,
         2,
         false},
        {"no batch",
         40,
         2,
         1.25,
         "I",
         "W0001",
         "",
         "21-00000",
         {"NO BATCH harus diisi !"},
         2.5,
         2,
         false},
        {"no place", 40, 2, 1.25, "I", "W0001", "B", "", {"LOKASI harus diisi !"}, 2.5, 2, false},
        {"item checked before colour",
         40,
         2,
         1.25,
         "",
         "",
         "",
         "",
         {"BARANG harus diisi !"},
         2.5,
         2,
         false},
    };
    startDocument(*entry_);
    ASSERT_TRUE(entry_->enterLines()) << messages();
    for (const LineCase& c : cases) {
        prompter_.messages.clear();
        // Discards whatever the previous case left, saved or not, so each case starts from a new
        // line.
        entry_->cancel();
        ASSERT_TRUE(entry_->newLine()) << c.name;
        // An empty C string becomes a null QVariant, so the field reads as not filled.
        auto text = [](const char* s) {
            return *s ? QVariant(QString::fromLatin1(s)) : QVariant();
        };
        const QString item = *c.item ? fixture_.dyedItem : QString();
        ASSERT_TRUE(entry_->setLineValue("KD_ITEM", item.isEmpty() ? QVariant() : item));
        ASSERT_TRUE(entry_->setLineValue("QTY8", c.stock));
        ASSERT_TRUE(entry_->setLineValue("QTY2", c.pieces));
        ASSERT_TRUE(entry_->setLineValue("RASIO", c.ratio));
        ASSERT_TRUE(entry_->setLineValue("KD_WARNA", text(c.colour)));
        ASSERT_TRUE(entry_->setLineValue("NO_BATCH", text(c.batch)));
        ASSERT_TRUE(entry_->setLineValue("KD_SUB_LOKASI", text(c.place)));
        ASSERT_TRUE(entry_->setLineValue("KD_ITEM2", "LOT"));
        EXPECT_EQ(entry_->saveLine(), c.saved) << c.name;
        QStringList expected;
        for (const QString& m : c.messages) expected << m;
        EXPECT_EQ(prompter_.messages, expected) << c.name;
        EXPECT_DOUBLE_EQ(entry_->lines().value("QTY1").toDouble(), c.kgAfter) << c.name;
        EXPECT_DOUBLE_EQ(entry_->lines().value("QTY2").toDouble(), c.piecesAfter) << c.name;
        if (!c.saved) {
            EXPECT_EQ(entry_->lines().state(), db::DatasetState::Insert) << c.name;
        }
    }
    entry_->cancel();
}

// Without the input right, a new document is refused with the read-only message and no header is
// created.
TEST_F(EntryTest, WithoutTheInputRightNothingChanges) {
    const QString readOnly = QStringLiteral("Data hanya dapat dibaca, tidak dapat diubah");
    entry_->setInputRight(false);
    EXPECT_FALSE(entry_->newDocument());
    EXPECT_EQ(prompter_.messages, QStringList{readOnly});
    EXPECT_FALSE(entry_->hasHeader());

    // An unposted document of someone else, shown: every change is refused the same way.
    const qlonglong id = docenv::insertDyeingDocument(
        QDateTime(day_, {8, 0}), QStringLiteral("792-RO-%1").arg(getpid()), {{4, "L1"}});
    entry_->showDocument(id, QString());
    ASSERT_EQ(entry_->header().value("IBUKTI").toLongLong(), id);
    ASSERT_EQ(entry_->lines().rowCount(), 1);
    prompter_.messages.clear();
    EXPECT_FALSE(entry_->setHeaderValue("KETERANGAN", "ubah"));
    EXPECT_FALSE(entry_->setHeaderValue("ISPOST", "1"));
    EXPECT_FALSE(entry_->newLine());
    EXPECT_FALSE(entry_->setLineValue("QTY2", 9));
    EXPECT_FALSE(entry_->deleteLine());
    EXPECT_FALSE(documents::guarded(prompter_, [&] { entry_->header().remove(); }));
    EXPECT_FALSE(entry_->newDocument());
    EXPECT_EQ(prompter_.messages, QStringList(7, readOnly));
    EXPECT_EQ(entry_->header().value("IBUKTI").toLongLong(), id);
    EXPECT_EQ(entry_->header().state(), db::DatasetState::Browse);
    EXPECT_EQ(entry_->lines().state(), db::DatasetState::Browse);

    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.bukti where ibukti = :id and "
                          "keterangan is null and ispost = '0'",
                          id),
              1);
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.bukti_detail where ibukti = :id and "
                          "qty2 = 4",
                          id),
              1);
    EXPECT_EQ(serverCount("select count(*) from ivarto_db3.bukti_detail where ibukti = :id", id),
              1);
}

}  // namespace
