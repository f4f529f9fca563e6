/*
 * Checks the jet dyeing transactions against the database through jdenv's controller-level Window.
 * It covers the balances the construction lists offer as orders (810), results (811), issues (812)
 * and the corrections 813 and 814 are posted, and the order of the line and header checks. It also
 * covers the server's refusal of a concurrent overbooking, browse totals and access hours, the
 * printed order, the WIP figures and the kilogram expression. Each JetDyeingTest gets its own
 * Fixture and Session in SetUp and loses them in TearDown, and postDocument posts a whole document
 * on the fixture's day.
 */
#include "jdenv.h"

#include "db/dataset.h"
#include "db/error.h"
#include "documents/browsecontroller.h"
#include "documents/outputcontroller.h"
#include "jetdyeing/jetdyeingdefinition.h"
#include "jetdyeing/wipjetdyeingfrm.h"
#include "report/output.h"
#include "ui/datagrid.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using jdenv::Line;
using jdenv::Window;

class JetDyeingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The salt comes from the hash of the test's name, so tests differ in the last digit of
        // their codes; a negative hash is accepted as it is.
        fixture_ = std::make_unique<jdenv::Fixture>(int(qHash(QString::fromLatin1(info->name()))));
        session_ = std::make_unique<jdenv::Session>();
    }
    // Reverse of SetUp: the session is released before the fixture deletes its rows.
    void TearDown() override {
        session_.reset();
        fixture_.reset();
    }
    TDMFrm& dm() { return session_->dm(); }
    QDateTime at(int hour) const { return QDateTime(fixture_->day, {hour, 0}); }
    // Posts one document of the code with its lines; its number.
    QString postDocument(const QString& code, const std::vector<Line>& lines,
                         const QString& extra = {}) {
        Window w(dm(), code);
        EXPECT_TRUE(w.start(at(9), extra)) << w.messages().toStdString();
        for (const Line& l : lines) {
            EXPECT_TRUE(w.addLine(l)) << code.toStdString() << ": " << w.messages().toStdString();
        }
        const QString number = w.post();
        EXPECT_FALSE(number.isEmpty()) << code.toStdString() << ": " << w.messages().toStdString();
        return number;
    }
    std::unique_ptr<jdenv::Fixture> fixture_;
    std::unique_ptr<jdenv::Session> session_;
};

// The flow 810 -> 811 -> 812 -> 813/814 and the balances the lists offer after each step.
TEST_F(JetDyeingTest, OrderResultIssueAndCorrectionsMoveTheListedBalances) {
    const jdenv::Fixture& f = *fixture_;
    // Order1 for 100 metres and order2 for 40 pieces, with FINISHING as the header extra.
    const QString order = postDocument(
        "810", {{f.metre, f.order1, 100, {}}, {f.piece, f.order2, 40, {}}}, "FINISHING");
    EXPECT_TRUE(order.startsWith("810-")) << order.toStdString();

    Window results(dm(), "811");
    // Before any result, the result list offers each whole order: 100 and 40.
    EXPECT_EQ(results.listed({f.metre, f.order1, 0, {}}), 100.0);
    EXPECT_EQ(results.listed({f.piece, f.order2, 0, {}}), 40.0);

    postDocument("811", {{f.metre, f.order1, 60, "W0001"}});
    // 100 ordered minus 60 dyed leaves 40 for results, while the issue list, matched by colour
    // too, offers the 60 dyed in W0001.
    EXPECT_EQ(results.listed({f.metre, f.order1, 0, {}}), 40.0);
    Window issues(dm(), "812");
    EXPECT_EQ(issues.listed({f.metre, f.order1, 0, "W0001"}), 60.0);

    postDocument("812", {{f.metre, f.order1, 25, "W0001"}}, "GARMENT");
    // 60 dyed minus 25 issued leaves 35.
    EXPECT_EQ(issues.listed({f.metre, f.order1, 0, "W0001"}), 35.0);

    postDocument("813", {{f.metre, f.order1, 10, {}}}, "SISA ORDER");
    // 813 adds to the order's balance, 40 + 10 = 50; 814 takes from it, 50 - 5 = 45, and the 814
    // list offers the same 45.
    EXPECT_EQ(results.listed({f.metre, f.order1, 0, {}}), 50.0);
    postDocument("814", {{f.metre, f.order1, 5, {}}}, "STOK OPNAME");
    EXPECT_EQ(results.listed({f.metre, f.order1, 0, {}}), 45.0);
    Window outCorrections(dm(), "814");
    EXPECT_EQ(outCorrections.listed({f.metre, f.order1, 0, {}}), 45.0);

    // The whole remaining order booked: it is no longer offered.
    postDocument("811", {{f.piece, f.order2, 40, "W0002"}});
    // Dyeing all 40 pieces of order2 leaves 0, so rowOf finds no row and listed gives nullopt.
    EXPECT_EQ(results.listed({f.piece, f.order2, 0, {}}), std::nullopt);
}

// One line attempt: the code, which construction to use, the quantity, and the last message
// expected, or nullptr when the line must save.
struct LineCase {
    const char* code;
    int construction;  // 0 none, 1 metre, 2 no unit
    double qty;
    const char* refusal;  // nullptr: saved
};

// A 100-metre order with 60 metres dyed stands behind every case.
TEST_F(JetDyeingTest, LineChecksInTheirOrder) {
    const jdenv::Fixture& f = *fixture_;
    postDocument("810", {{f.metre, f.order1, 100, {}}}, "QA");
    // With 100 ordered and 60 dyed, 40 remain for results and 60 for issues, so 40 and 60 pass
    // while 40.5 and 60.5 are refused. Lines of earlier cases are cancelled and never count.
    postDocument("811", {{f.metre, f.order1, 60, "W0001"}});
    const LineCase cases[] = {
        {"810", 0, 10, "KONSTRUKSI harus diisi !"},
        {"810", 2, 10, "SATUAN harus diisi !"},
        {"810", 1, 0, nullptr},
        {"811", 1, 40, nullptr},
        {"811", 1, 40.5, "Hasil tidak boleh lebih besar penerimaan !"},
        {"812", 1, 60, nullptr},
        {"812", 1, 60.5, "Pengeluaran tidak boleh lebih besar dari Hasil !"},
        {"813", 0, 1, "KONSTRUKSI harus diisi !"},
        {"814", 1, 500, nullptr},  // a correction may exceed the balance
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.qty));
        Window w(dm(), c.code);
        // QA goes to 812 and SISA ORDER to 813 and 814 by string comparison ("813" <= code); 810
        // and 811 get no extra.
        const QString extra = QString::fromLatin1(c.code) == "812"   ? QStringLiteral("QA")
                              : QString::fromLatin1(c.code) >= "813" ? QStringLiteral("SISA ORDER")
                                                                     : QString();
        ASSERT_TRUE(w.start(at(10), extra)) << w.messages().toStdString();
        // Construction 0 leaves the code empty, so no list row matches and nothing is picked.
        const QString konstruksi = c.construction == 1   ? f.metre
                                   : c.construction == 2 ? f.noUnit
                                                         : QString();
        // Order and colour are passed for every code; addLine uses them only where the code's list
        // or typed fields take them.
        const bool saved = w.addLine({konstruksi, f.order1, c.qty, "W0001"});
        EXPECT_EQ(saved, c.refusal == nullptr) << w.messages().toStdString();
        if (c.refusal) {
            // The issue list shows its statement first.
            EXPECT_EQ(w.prompter.messages.value(w.prompter.messages.size() - 1),
                      QString::fromUtf8(c.refusal));
        }
        // A yes is scripted for any question cancel asks; afterwards the window must be free to
        // close.
        w.prompter.answers = {true};
        w.entry().cancel();
        EXPECT_TRUE(w.entry().mayClose());
    }
}

struct HeaderCase {
    const char* code;
    std::vector<std::pair<const char*, const char*>> values;  // set after the defaults
    const char* refusal;
};

TEST_F(JetDyeingTest, HeaderChecksInTheirOrder) {
    // These cases show which check comes first. For 812 an empty GRUP is reported as the missing
    // Tujuan while NO_RESEP is empty, and as GRUP once NO_RESEP is QA. 814 reports an empty SHIFT
    // ahead of its empty correction kind.
    const HeaderCase cases[] = {
        {"810", {{"KD_DIV", ""}}, "DIVISI harus diisi !"},
        {"810", {{"NO_RESEP", "PT. LAIN"}}, nullptr},  // any sender may be typed
        {"812", {{"GRUP", ""}}, "Tujuan harus diisi !"},
        {"812", {{"NO_RESEP", "QA"}, {"GRUP", ""}}, "GRUP harus diisi !"},
        {"813", {}, "Jenis Koreksi harus diisi !"},
        {"814", {{"SHIFT", ""}}, "SHIFT harus diisi !"},
        {"814", {{"STATUS", "PROSES ULANG"}}, nullptr},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.code);
        Window w(dm(), c.code);
        ASSERT_TRUE(w.start(at(11)));
        for (const auto& [field, value] : c.values) {
            // An empty string in the table sets null, not an empty string.
            w.entry().setHeaderValue(field, *value ? QVariant(value) : QVariant());
        }
        EXPECT_EQ(w.entry().save(), c.refusal == nullptr) << w.messages().toStdString();
        // value(0) gives an empty string when nothing was said, which is what a saved header
        // expects.
        EXPECT_EQ(w.prompter.messages.value(0), c.refusal ? QString::fromUtf8(c.refusal) : "");
        w.prompter.answers = {true};
        EXPECT_TRUE(w.entry().mayClose());
    }
}

TEST_F(JetDyeingTest, NewHeadersCarryTheKindAndTheLastShiftAndGroup) {
    // New headers of 810, 811 and 812 carry IN, HASIL and OUT in STATUS, while 813 and 814 leave
    // it null.
    const std::pair<const char*, QVariant> kinds[] = {
        {"810", "IN"}, {"811", "HASIL"}, {"812", "OUT"}, {"813", QVariant()}, {"814", QVariant()}};
    for (const auto& [code, status] : kinds) {
        Window w(dm(), code);
        ASSERT_TRUE(w.entry().newDocument());
        // Each probe document is cancelled below, so nothing is saved.
        EXPECT_EQ(w.entry().header().value("STATUS").toString(), status.toString()) << code;
        EXPECT_EQ(w.entry().header().value("KD_TRANSAKSI").toString(), QString::fromLatin1(code));
        w.entry().cancel();
    }
    // A number of another code is not this window's.
    Window w(dm(), "810");
    EXPECT_FALSE(w.entry().findDocument("811-2501-00001"));
    // findDocument returns false and leaves exactly this one message.
    EXPECT_EQ(w.prompter.messages, QStringList{"Kode transaksi tidak sesuai"});
}

// Two clerks book results against the same order at once: the second posting waits for the
// first and is then refused, so the order is never overbooked.
TEST_F(JetDyeingTest, ServerRefusesOverbookingByTwoPostingsAtOnce) {
    const jdenv::Fixture& f = *fixture_;
    // 100 ordered, and each of the two drafts books 60, so either alone fits but both together
    // would make 120.
    postDocument("810", {{f.metre, f.order1, 100, {}}}, "QA");
    qlonglong ids[2];
    // Each draft is saved but not posted, and its IBUKTI is kept so it can be posted directly on
    // the server.
    for (qlonglong& id : ids) {
        Window w(dm(), "811");
        ASSERT_TRUE(w.start(at(12)));
        ASSERT_TRUE(w.addLine({f.metre, f.order1, 60, "W0001"})) << w.messages().toStdString();
        ASSERT_TRUE(w.entry().save());
        id = w.entry().header().value("IBUKTI").toLongLong();
        w.entry().header().close();  // left unposted on the server
    }
    // Two clerks, each on his own connection.
    jdenv::Session clerk1, clerk2;
    db::Connection* first = &clerk1.dm().OS->connection();
    db::Connection* second = &clerk2.dm().OS->connection();
    const QString postIt =
        QStringLiteral("update ivarto_db3.bukti2 set ispost = '1' where ibukti = :i");
    // The first posting stays open inside a transaction, holding its locks until commit.
    first->run(QStringLiteral("begin"));
    first->run(postIt, {{"i", {ids[0], db::ParamType::Integer}}});
    // While the first posting is open the second waits for it.
    second->run(QStringLiteral("set lock_timeout = '300ms'"));
    // With lock_timeout at 300 ms, PostgreSQL cancels the waiting update, which arrives here as
    // DbError.
    EXPECT_THROW(second->run(postIt, {{"i", {ids[1], db::ParamType::Integer}}}), db::DbError);
    first->run(QStringLiteral("commit"));
    try {
        // Once the first posting is committed 60 are dyed, and another 60 would make 120 of 100,
        // so the server refuses it.
        second->run(postIt, {{"i", {ids[1], db::ParamType::Integer}}});
        ADD_FAILURE() << "the second result was posted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(
            QString::fromUtf8(e.what()).contains("Hasil tidak boleh lebih besar penerimaan"))
            << e.what();
    }
    // The refused draft stays unposted.
    EXPECT_EQ(jdenv::admin()
                  .scalar(QStringLiteral("select ispost from ivarto_db3.bukti2 where ibukti = :i"),
                          {{"i", {ids[1], db::ParamType::Integer}}})
                  .toString(),
              QStringLiteral("0"));
}

TEST_F(JetDyeingTest, BrowseTotalsCountPostedDocumentsOfTheirUnitOnly) {
    const jdenv::Fixture& f = *fixture_;
    // Runs a browse of the fixture's day for the code and returns its footer totals. The access
    // reading gives an hour of 13 against a range of 07 to 11, so the run is not held back.
    auto totals = [&](const QString& code) {
        Window w(dm(), code);
        documents::BrowseController browse(w.def, dm(), w.prompter);
        browse.setTransactionCode(code);
        browse.setAccessReader([] { return documents::AccessReading{"13", "07", "11"}; });
        browse.setStartDate(f.day);
        browse.setEndDate(f.day);
        EXPECT_TRUE(browse.run()) << w.messages().toStdString();
        return browse.totals();
    };
    auto number = [](const QString& shown) {
        // Blank totals count as 0, and commas are removed before parsing.
        return shown.trimmed().isEmpty() ? 0.0 : QString(shown).remove(',').toDouble();
    };
    // Totals are compared as differences, so other documents on the same day do not matter.
    const QStringList before = totals("810");
    postDocument("810", {{f.metre, f.order1, 100, {}}, {f.piece, f.order2, 40, {}}}, "QA");
    // An unposted order is listed but not counted.
    Window draft(dm(), "810");
    ASSERT_TRUE(draft.start(at(14), "QA"));
    ASSERT_TRUE(draft.addLine({f.metre, f.order2, 7, {}}));
    const QStringList after = totals("810");
    // Two totals; the posted 100 metres and 40 pieces must each raise their own by exactly that
    // amount.
    ASSERT_EQ(after.size(), 2);
    EXPECT_NEAR(number(after[0]) - number(before[0]), 100.0, 1e-6) << after[0].toStdString();
    EXPECT_NEAR(number(after[1]) - number(before[1]), 40.0, 1e-6) << after[1].toStdString();
}

TEST_F(JetDyeingTest, AccessHoursHaveTheirOwnMessageAndSpareTheCorrections) {
    auto refusal = [&](const QString& code) {
        Window w(dm(), code);
        documents::BrowseController browse(w.def, dm(), w.prompter);
        browse.setTransactionCode(code);
        // Within the input hours (07 to 15): the browse waits.
        browse.setAccessReader([] { return documents::AccessReading{"10", "07", "15"}; });
        browse.setStartDate(fixture_->day);
        browse.setEndDate(fixture_->day);
        browse.run();
        return w.prompter.messages.value(0);
    };
    // Orders, results and issues are held back with kBrowseHours, while the corrections 813 and
    // 814 browse without any message.
    for (const char* code : {"810", "811", "812"}) {
        EXPECT_EQ(refusal(code), jetdyeing::kBrowseHours) << code;
    }
    for (const char* code : {"813", "814"}) {
        EXPECT_EQ(refusal(code), QString()) << code;
    }
}

TEST_F(JetDyeingTest, PrintedOrderShowsItsLinesTitleAndSigners) {
    const jdenv::Fixture& f = *fixture_;
    Window w(dm(), "810");
    ASSERT_TRUE(w.start(at(15), "PRINTING"));
    ASSERT_TRUE(w.addLine({f.metre, f.order1, 1234.5, {}}));
    const QString number = w.post();
    ASSERT_FALSE(number.isEmpty());
    documents::BrowseController browse(w.def, dm(), w.prompter);
    documents::OutputController output(w.def, dm(), w.prompter, browse, w.entry());
    // documentReport(true) renders the document the entry controller just posted, whose page
    // height is checked as 139.7 mm.
    const report::RenderedReport r = output.documentReport(true);
    EXPECT_NEAR(r.page.heightMm, 139.7, 1e-9);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("order.pdf");
    ASSERT_TRUE(report::writePdf(r, pdf));
    QProcess text;
    // pdftotext -layout writes the PDF's text to standard output ("-"), and the expected strings
    // are searched for in that text.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished());
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // 1234.5 prints as 1.234,5, with a dot grouping thousands and a decimal comma.
    for (const QString& expected :
         {QStringLiteral("TERIMA ORDER JET DYEING"), QStringLiteral("Kode :"), number,
          QStringLiteral("PRINTING"), QStringLiteral("Telah diterima barang-barang berikut :"),
          QStringLiteral("1.234,5"), f.order1, QStringLiteral("Disetujui,"),
          QStringLiteral("Sub Dept Head"), QStringLiteral("1. Arsip")}) {
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n"
                                                << printed.toStdString();
    }
    if (const char* out = std::getenv("KALIMBO_SCREENSHOT_DIR")) {
        // With the screenshot directory set, the PDF is also rendered to one PNG at 110 dpi.
        QProcess::execute("pdftoppm", {"-png", "-r", "110", "-singlefile", pdf,
                                       QString::fromLocal8Bit(out) + "/jetdyeing_810_print"});
    }
}

// The WIP figures of a period: closing = opening + receipts + incoming corrections - issues -
// outgoing corrections; results are re-processing and leave the closing alone.
TEST_F(JetDyeingTest, WipShowsTheFlowOfThePeriodPerConstruction) {
    const jdenv::Fixture& f = *fixture_;
    {
        // An order ten days earlier gives the period its opening stock of 200 metres.
        Window early(dm(), "810");
        ASSERT_TRUE(early.start(QDateTime(f.day.addDays(-10), {8, 0}), "QA"));
        ASSERT_TRUE(early.addLine({f.metre, f.order1, 200, {}}));
        ASSERT_FALSE(early.post().isEmpty()) << early.messages().toStdString();
    }
    postDocument("810", {{f.metre, f.order1, 1000, {}}, {f.piece, f.order2, 40, {}}}, "QA");
    postDocument("811", {{f.metre, f.order1, 600, "W0001"}});
    postDocument("812", {{f.metre, f.order1, 100, "W0001"}}, "QA");
    postDocument("813", {{f.metre, f.order1, 50, {}}}, "SISA ORDER");
    postDocument("814", {{f.metre, f.order1, 30, {}}}, "STOK OPNAME");

    jdenv::ScriptedPrompter prompter;
    jetdyeing::TWIP_JETDYEINGFRM window(dm());
    window.setPrompter(&prompter);
    window.open("WIPJetDyeing1", "Info WIP &Jet Dyeing");
    EXPECT_EQ(window.windowTitle(), "INFO WIP JET DYEING");
    reports::WipController& wip = window.controller();
    wip.setStartDate(f.day);
    wip.setEndDate(f.day);
    window.BtnOkClick();
    ASSERT_TRUE(wip.result().isActive()) << prompter.messages.join("|").toStdString();
    const db::Dataset& list = wip.result();
    auto rowOf = [&](const QString& code) {
        for (int r = 0; r < list.rowCount(); ++r) {
            if (list.value(r, "KD_KONSTRUKSI").toString() == code) {
                return r;
            }
        }
        return -1;
    };
    auto at = [&](int row, const char* field) { return list.value(row, field).toDouble(); };
    const int m = rowOf(f.metre);
    ASSERT_GE(m, 0);
    // Metres: opening 200, receipts 1000, results 600, issues 100, incoming corrections 50 and
    // outgoing 30, so the closing is 200 + 1000 + 50 - 100 - 30 = 1120. The kilogram columns are
    // these quantities times the ratio 0.15: 200 gives 30, 1000 gives 150, 600 gives 90 and 1120
    // gives 168.
    const std::pair<const char*, double> metres[] = {
        {"QTY_AWL2", 200}, {"QTY2", 1000}, {"QTY4", 600},        {"QTY6", 100},
        {"QTY8", 50},      {"QTY10", 30},  {"QTY_AKHIR2", 1120}, {"KG_AWL", 30},
        {"KG1", 150},      {"KG2", 90},    {"KG_AKHIR", 168}};
    for (const auto& [field, value] : metres) {
        EXPECT_NEAR(at(m, field), value, 1e-6) << field;
    }
    const int p = rowOf(f.piece);
    ASSERT_GE(p, 0);
    // The piece row carries its 40 in QTY1, not in the metre column QTY2, with 4 kg.
    EXPECT_NEAR(at(p, "QTY1"), 40, 1e-9);
    EXPECT_NEAR(at(p, "QTY2"), 0, 1e-9);
    EXPECT_NEAR(at(p, "KG1"), 4, 1e-9);
    EXPECT_NEAR(at(p, "QTY_AKHIR"), 40, 1e-9);
    // Footers: every figure summed over the list.
    EXPECT_FALSE(wip.footer("QTY2").isEmpty());
    // At least 150 + 4 from the two fixture rows, since other constructions on the same day may
    // add more.
    EXPECT_GE(wip.total("KG1"), 154.0 - 1e-6);
    // The grid's footer shows the controller's footer text unchanged.
    EXPECT_EQ(window.grid()->footer("QTY2"), wip.footer("QTY2"));

    // Sorting by a computed column is refused; any other title refreshes.
    window.titleClick("KG1");
    EXPECT_EQ(prompter.messages.value(0), "Maaf, tidak bisa Urut menurut kolom KG1 !");

    // The next day opens with this day's closing stock.
    wip.setStartDate(f.day.addDays(1));
    wip.setEndDate(f.day.addDays(1));
    window.titleClick("NAMA_KONSTRUKSI");
    const int next = rowOf(f.metre);
    ASSERT_GE(next, 0);
    EXPECT_NEAR(at(next, "QTY_AWL2"), 1120, 1e-6);
    EXPECT_NEAR(at(next, "QTY_AKHIR2"), 1120, 1e-6);

    // Both prints read the rows.
    const auto printed = window.printReport();
    ASSERT_TRUE(printed.has_value());
    EXPECT_GE(printed->pages.size(), 1u);
    if (const char* out = std::getenv("KALIMBO_SCREENSHOT_DIR")) {
        window.resize(1200, 600);
        window.grab().save(QString::fromLocal8Bit(out) + "/jetdyeing_wip.png");
        report::writePdf(*printed, QString::fromLocal8Bit(out) + "/jetdyeing_wip_print.pdf");
    }
}

TEST_F(JetDyeingTest, WipFilterHidesRowsWithoutWholeMovements) {
    const jdenv::Fixture& f = *fixture_;
    // 0.6 pieces and 3 metres are received.
    postDocument("810", {{f.piece, f.order2, 0.6, {}}, {f.metre, f.order1, 3, {}}}, "QA");
    jdenv::ScriptedPrompter prompter;
    jetdyeing::TWIP_JETDYEINGFRM window(dm());
    window.setPrompter(&prompter);
    window.open("WIPJetDyeing1", "Info WIP Jet Dyeing");
    window.controller().setStartDate(f.day);
    window.controller().setEndDate(f.day);
    window.BtnOkClick();
    // Reads the controller's current result on each call, so it follows every refresh the check
    // box causes.
    auto listed = [&](const QString& code) {
        const db::Dataset& list = window.controller().result();
        for (int r = 0; r < list.rowCount(); ++r) {
            if (list.value(r, "KD_KONSTRUKSI").toString() == code) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(listed(f.piece));
    const QString footer = window.grid()->footer("QTY2");
    window.setOnlyMoving(true);
    EXPECT_FALSE(listed(f.piece));  // 0.6 pieces: no whole movement
    EXPECT_TRUE(listed(f.metre));
    EXPECT_EQ(window.grid()->footer("QTY2"), footer);  // the check box leaves the footers
    window.setOnlyMoving(false);
    EXPECT_TRUE(listed(f.piece));
}

TEST(JetDyeingKg, KilogramsByUnitAndConstruction) {
    struct Case {
        const char* unit;
        const char* code;
        double meters, pieces, ratio;
        std::optional<double> kg;
    };
    // K1201 counted in metres: 1000 × 0.15 = 150.
    const Case cases[] = {
        {"METER", "K1201", 1000, 7, 0.15, 150.0},
        {"METER", "230", 1000, 7, 0.15, 1000 / 2.12 / 20 * 0.15},
        {"POTONG", "K0901", 9, 40, 2, 4.0},
        {"POTONG", "230", 1000, 40, 2, 4.0},  // pieces win for '230' counted in pieces
        {"KG", "X", 10, 10, 1, std::nullopt},
        {"KG", "230", 212, 0, 1, 5.0},
    };
    auto connection = testenv::connect();
    for (const Case& c : cases) {
        // The KG expression is evaluated over a one-row derived table l whose columns carry the
        // case's unit, code, pieces, metres and ratio. PostgreSQL folds the unquoted QTY1 and QTY2
        // to the lowercase column names.
        const QVariant kg = connection->scalar(
            QStringLiteral("select cast(%1 as float8) from (select cast(:u as text) as satuan, "
                           "cast(:k as text) as kd_konstruksi, cast(:p as numeric) as qty1, "
                           "cast(:m as numeric) as qty2, cast(:r as numeric) as rasio2) l")
                .arg(jetdyeing::jetDyeingKgSql("QTY1", "QTY2")),
            {{"u", {c.unit}},
             {"k", {c.code}},
             {"p", {c.pieces, db::ParamType::Number}},
             {"m", {c.meters, db::ParamType::Number}},
             {"r", {c.ratio, db::ParamType::Number}}});
        // Null must come back exactly where the case expects no value; the KG unit with code X is
        // the only such case.
        ASSERT_EQ(!kg.isNull(), c.kg.has_value()) << c.unit << " " << c.code;
        if (c.kg) {
            EXPECT_NEAR(kg.toDouble(), *c.kg, 1e-9) << c.unit << " " << c.code;
        }
    }
}

}  // namespace
