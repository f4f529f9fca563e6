/*
 * Tests the coloured-yarn warehouse rules at three depths: pure quantity functions without the
 * server, then entry, browse, output and pick-list controllers against a test database, then the
 * real windows driven through their widgets. The WarehouseTest fixture creates a yarn item of its
 * own with two translated drying codes, and deletes the rows it tagged before and after each test.
 * Its helpers write handovers and posted documents directly through the admin connection, then
 * open EntryControllers that share one session and one ScriptedPrompter, whose recorded messages
 * the tests compare. SetUp writes the item before making the session; TearDown drops the
 * controllers, then the session, then the rows.
 */
#include "../production_791_793/prodenv.h"

#include "db/dataset.h"
#include "documents/browsecontroller.h"
#include "documents/entrycontroller.h"
#include "documents/outputcontroller.h"
#include "format/number.h"
#include "report/output.h"
#include "ui/datagrid.h"
#include "ui/datasetmodel.h"
#include "ui/dbwidgets.h"
#include "ui/picklist.h"
#include "warehouse/issues.h"
#include "warehouse/receipts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include <gtest/gtest.h>

namespace {

using documents::EntryController;
using documents::numberOf;
using documents::textOf;
using warehouse::Issue;
using warehouse::LineQuantities;
using warehouse::Receipt;

// --- Rules without the server ------------------------------------------------------------

struct QtyCase {
    const char* name;
    LineQuantities in;
    double kg, pcs;
};

TEST(IssueQuantities, RulesABC) {
    // The cases give their inputs, by position, as typed kilograms, typed pieces, stock kilograms,
    // stock pieces and ratio. When pieces are typed, kilograms are pieces × ratio: 8 × 1.5 = 12,
    // replacing a typed 10. With only kilograms, the pieces come from the stock row and are whole:
    // 11 kg of a 100 kg / 80 piece row is 8.8, taken as 9, and the kilograms follow as 9 × 1.25 =
    // 11.25. A row without pieces, or without kilograms, gives 0 and 0.
    const QtyCase cases[] = {
        {"(c) pieces give kilograms", {0, 8, 100, 80, 1.5}, 12, 8},
        {"(c) typed kilograms are replaced", {10, 8, 100, 80, 1.5}, 12, 8},
        {"(a) stock without pieces", {5, 0, 100, 0, 1.25}, 0, 0},
        {"(b) pieces from the stock row", {10, 0, 100, 80, 1.25}, 10, 8},
        {"(b) then kilograms follow the pieces", {10, 0, 100, 80, 1.5}, 12, 8},
        {"(b) whole pieces", {11, 0, 100, 80, 1.25}, 11.25, 9},
        {"stock without kilograms: nothing derived", {5, 0, 0, 10, 1.25}, 0, 0},
    };
    for (const QtyCase& c : cases) {
        const LineQuantities out = warehouse::issueQuantities(c.in);
        EXPECT_DOUBLE_EQ(out.kg, c.kg) << c.name;
        EXPECT_DOUBLE_EQ(out.pcs, c.pcs) << c.name;
    }
}

TEST(OrderQuantities, FollowTheStockRow) {
    struct Case {
        const char* name;
        LineQuantities in;
        double kg, pcs, ratio;
    };
    // When the stock row has pieces, the ratio comes from it: 30 kg / 12 pieces = 2.5. So 4 pieces
    // give 10 kg, 15 kg give 6 pieces, and typed pieces win over typed kilograms. A row without
    // pieces keeps the typed ratio 1.2, so 3 pieces give 3.6 kg. Twenty pieces exceed the row's 12
    // and still give 20 × 2.5 = 50 kg.
    const Case cases[] = {
        {"pieces only", {0, 4, 30, 12, 1.2}, 10, 4, 2.5},
        {"kilograms only give 6 pieces", {15, 0, 30, 12, 1.2}, 15, 6, 2.5},
        {"pieces win over kilograms", {15, 4, 30, 12, 1.2}, 10, 4, 2.5},
        {"stock without pieces keeps the kilograms", {5, 0, 30, 0, 1.2}, 5, 0, 1.2},
        {"stock without pieces, pieces ordered", {0, 3, 30, 0, 1.2}, 3.6, 3, 1.2},
        {"more than the stock is accepted", {0, 20, 30, 12, 1.2}, 50, 20, 2.5},
    };
    for (const Case& c : cases) {
        const LineQuantities out = warehouse::orderQuantities(c.in);
        // The tolerance absorbs binary rounding in results such as 3 × 1.2 = 3.6.
        EXPECT_NEAR(out.kg, c.kg, 1e-9) << c.name;
        EXPECT_NEAR(out.pcs, c.pcs, 1e-9) << c.name;
        EXPECT_NEAR(out.ratio, c.ratio, 1e-9) << c.name;
    }
}

TEST(PartnerKilograms, WorkedExample) {
    const warehouse::Shipment s{1000, 80, 0.12, 4, 0.12};
    // Two lines of five give 2 × 61.89 = 123.78, one hundredth below the single line of ten.
    EXPECT_DOUBLE_EQ(warehouse::partnerKilograms(10, s), 123.79);
    // Two lines of five: the sack term is taken once per line.
    EXPECT_DOUBLE_EQ(warehouse::partnerKilograms(5, s), 61.89);
}

// --- Against the test server -------------------------------------------------------------

// A warehouse yarn item of the test's own, the drying codes a handover names (two translated
// to the yarn item, one without a translation) and the stock of the yarn item.
class WarehouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name's hash, reduced modulo 10 to a value from 0 to 9, goes to
        // prodenv::uniqueNumber. n_ then appears in every code, tag and item the test writes, and
        // dropFixture finds the rows again by it.
        const uint h = qHash(QString::fromLatin1(info->name()));
        // A day of this process alone: the clean-up removes the day's headers without lines,
        // which must not be another test's header saved a moment ago.
        day_ = QDate(2045, 3, 1).addDays(int(getpid() % 3000));
        n_ = prodenv::uniqueNumber(int(h % 10));
        // Eight characters, as the work table of 681 keys its items.
        yarn_ = QStringLiteral("30.") + n_;
        // The tag goes into the remark of every header the test writes and starts the references
        // it types; dropFixture deletes by it.
        tag_ = QStringLiteral("UJI-GW-") + n_;
        // Dropping first removes rows left by an earlier run that stopped before TearDown, so the
        // inserts below do not meet existing keys.
        dropFixture();
        db::Connection& c = prodenv::admin();
        // A ratio of 1.25 matches the stock rows written below, for example 100 kg to 80 pieces.
        // The sub group CD20 is what the item filter of StockListFiltersByItemAndColour finds by
        // group.
        c.run(QStringLiteral("insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, "
                             "kd_satuan, kd_kel, kd_sub_kel, rasio, rasio2) values (:i, '30', "
                             "'BENANG UJI ' || :i, 'KG', '10', 'CD20', 1.25, 1.25)"),
              {{"i", {yarn_}}});
        // Suffixes 1 and 2 get a translation row to the yarn item. Suffix 3 gets none, and
        // RefusedFetchKeepsTheLinesItHad relies on that for its untranslated handover.
        for (const char* s : {"1", "2"}) {
            c.run(QStringLiteral("insert into ivarto_db3.konversi_kel_benang (kd_item30, "
                                 "kd_item_benang) values (:k, :y)"),
                  {{"k", {code("30", s)}}, {"y", {yarn_}}});
        }
        session_ = std::make_unique<prodenv::Session>();
    }
    void TearDown() override {
        // Each controller holds a reference into defs_ and uses the session's module, so the
        // controllers go first, then the definitions, then the session. Only after that are the
        // rows deleted.
        entries_.clear();
        defs_.clear();
        session_.reset();
        // locale_ was copied from the default locale when the fixture was built. Restoring it
        // keeps an Indonesian default set by one test from reaching the next.
        QLocale::setDefault(locale_);
        dropFixture();
    }
    QString code(const char* station, const char* suffix) const {
        return QString::fromLatin1(station) + QLatin1Char('.') + n_ + QString::fromLatin1(suffix);
    }
    void dropFixture() {
        // The pattern matches every code with the test's number after a dot, such as the yarn
        // 30.<n> and its drying codes.
        const QString codes = QStringLiteral("%.") + n_ + QStringLiteral("%");
        // The ledger rows go with the triggers on, so that the sums and totals follow them.
        prodenv::admin().run(
            QStringLiteral("delete from ivarto_db3.kartu_stok where kd_item like :n"),
            {{"n", {codes}}});
        prodenv::unguarded([&](db::Connection& c) {
            // Document numbers are deleted first, because their subqueries find the headers only
            // through lines and headers that are deleted below.
            c.run(QStringLiteral("delete from ivarto_db3.nomor_dokumen where (sumber = 'bukti4' "
                                 "and ibukti in (select ibukti from ivarto_db3.bukti_detail4 "
                                 "where kd_item = :y)) or (sumber = 'bukti' and ibukti in "
                                 "(select ibukti from ivarto_db3.bukti where keterangan = :t))"),
                  {{"y", {yarn_}}, {"t", {tag_}}});
            // Headers go while their lines still exist, because the subquery on bukti_detail4
            // finds them only through those lines. Headers with the tag as remark, or with a
            // reference starting with it, go too.
            c.run(QStringLiteral("delete from ivarto_db3.bukti4 where ibukti in (select ibukti "
                                 "from ivarto_db3.bukti_detail4 where kd_item = :y) or "
                                 "keterangan = :t or no_bukti like :t || '%'"),
                  {{"y", {yarn_}}, {"t", {tag_}}});
            c.run(QStringLiteral("delete from ivarto_db3.bukti_detail4 where kd_item = :y"),
                  {{"y", {yarn_}}});
            // Headers the tests stored without lines.
            c.run(QStringLiteral("delete from ivarto_db3.bukti4 h where h.tgl >= :a and h.tgl < "
                                 ":b and not exists (select 1 from ivarto_db3.bukti_detail4 d "
                                 "where d.ibukti = h.ibukti)"),
                  {{"a", {QDateTime(day_, {0, 0}), db::ParamType::Date}},
                   {"b", {QDateTime(day_.addDays(1), {0, 0}), db::ParamType::Date}}});
            // Lines of tagged handovers are deleted before their headers, since the subquery finds
            // them through the header's tag.
            c.run(QStringLiteral("delete from ivarto_db3.bukti_detail where ibukti in (select "
                                 "ibukti from ivarto_db3.bukti where keterangan = :t)"),
                  {{"t", {tag_}}});
            c.run(QStringLiteral("delete from ivarto_db3.bukti where keterangan = :t"),
                  {{"t", {tag_}}});
        });
        db::Connection& c = prodenv::admin();
        // Carried-over stock, recipes and translations all name the item or the tag, so they go
        // before the item itself, which is deleted last.
        c.run(QStringLiteral("delete from ivarto_db3.item_saldo_gw where kd_item = :y"),
              {{"y", {yarn_}}});
        c.run(QStringLiteral("delete from ivarto_db3.resep where no_resep like :t || '%'"),
              {{"t", {tag_}}});
        c.run(QStringLiteral("delete from ivarto_db3.konversi_kel_benang where kd_item_benang = "
                             ":y"),
              {{"y", {yarn_}}});
        c.run(QStringLiteral("delete from ivarto_db3.item where kd_item = :y"), {{"y", {yarn_}}});
    }
    // Everything the prompter showed, in order, joined by " | ". Tests compare it with one
    // expected text, so any extra message fails them.
    QString messages() const { return prompter_.messages.join(QStringLiteral(" | ")); }

    struct SourceLine {
        const char* suffix;
        double pieces, ratio, kg;
    };
    // A drying handover (796) with the lines given; posted unless told otherwise. Its number.
    QString handover(const std::vector<SourceLine>& lines, bool post = true) {
        db::Connection& c = prodenv::admin();
        // The header is written unposted on the day before day_, with the tag as its remark so
        // that dropFixture finds it.
        const qlonglong id =
            c.scalar(
                 QStringLiteral("insert into ivarto_db3.bukti (kd_transaksi, tgl, ispost, "
                                "kd_div, shift, grup, status, keterangan) values ('796', :t, "
                                "'0', '312', '1', 'A', 'MUTASI', :k) returning ibukti"),
                 {{"t", {QDateTime(day_.addDays(-1), {8, 0}), db::ParamType::Date}}, {"k", {tag_}}})
                .toLongLong();
        // Each line stores its kilograms in qty2 and its pieces in qty7. The fetch test writes 99
        // kg with 10 pieces at ratio 1.2 and expects 12 kg, so the receipt does not take the
        // stored kilograms.
        for (const SourceLine& l : lines) {
            c.run(QStringLiteral("insert into ivarto_db3.bukti_detail (ibukti, kd_item, "
                                 "keterangan, kd_sub_lokasi, kd_sub_lokasi2, rasio, kd_satuan, "
                                 "kd_warna, no_batch, qty2, qty7) values (:b, :i, 'UJI', "
                                 "'22-00000', '22-10000', :r, 'KG', 'W0001', 'B1', :kg, :pcs)"),
                  {{"b", {id, db::ParamType::Integer}},
                   {"i", {code("22", l.suffix)}},
                   {"r", {l.ratio, db::ParamType::Number}},
                   {"kg", {l.kg, db::ParamType::Number}},
                   {"pcs", {l.pieces, db::ParamType::Number}}});
        }
        // The number is the tag plus the header's id, so each handover has its own. Posting and
        // the number are written only after the lines are in; with post false, ispost stays '0'.
        const QString number = tag_ + QStringLiteral("-") + QString::number(id);
        c.run(QStringLiteral("update ivarto_db3.bukti set ispost = :p, no_nota = :n where ibukti "
                             "= :b"),
              {{"p", {post ? QStringLiteral("1") : QStringLiteral("0")}},
               {"n", {number}},
               {"b", {id, db::ParamType::Integer}}});
        return number;
    }
    // A warehouse document written and posted by the maintenance account.
    void postedDocument(const QString& kode, const QDate& day, const QString& colour,
                        const QString& place, double kg, double pcs, const QString& recipe = {},
                        double stockKg = 0, double stockPcs = 0) {
        db::Connection& c = prodenv::admin();
        // Codes starting with 6 are issues: they name 30-10000 as the first place and the given
        // place as the second, with the amounts in qty3 and qty8. Receipts name only the given
        // place and fill qty1 and qty6.
        const bool issue = kode.startsWith(QLatin1Char('6'));
        const qlonglong id =
            c.scalar(QStringLiteral("insert into ivarto_db3.bukti4 (kd_transaksi, tgl, kd_div, "
                                    "shift, grup, status, keterangan) values (:k, :t, '220', "
                                    "'0', 'E', 'X', :g) returning ibukti"),
                     {{"k", {kode}},
                      {"t", {QDateTime(day, {8, 0}), db::ParamType::Date}},
                      {"g", {tag_}}})
                .toLongLong();
        // Stock figures of zero and an empty recipe are stored as NULL rather than as 0 or an
        // empty text.
        c.run(QStringLiteral(
                  "insert into ivarto_db3.bukti_detail4 (ibukti, kd_item, kd_warna, no_batch, "
                  "kd_sub_lokasi, kd_sub_lokasi2, rasio, qty1, qty6, qty3, qty8, no_bukti, "
                  "status, qty9, qty10) values (:b, :i, :w, '-', :s1, :s2, 1.25, :q1, :q6, :q3, "
                  ":q8, :r, 'LUSI', :q9, :q10)"),
              {{"b", {id, db::ParamType::Integer}},
               {"i", {yarn_}},
               {"w", {colour}},
               {"s1", {issue ? QStringLiteral("30-10000") : place}},
               {"s2", {issue ? place : QString()}},
               {"q1", {issue ? 0.0 : kg, db::ParamType::Number}},
               {"q6", {issue ? 0.0 : pcs, db::ParamType::Number}},
               {"q3", {issue ? kg : 0.0, db::ParamType::Number}},
               {"q8", {issue ? pcs : 0.0, db::ParamType::Number}},
               {"r", {recipe.isEmpty() ? QVariant() : QVariant(recipe)}},
               {"q9", {stockKg == 0 ? QVariant() : QVariant(stockKg), db::ParamType::Number}},
               {"q10", {stockPcs == 0 ? QVariant() : QVariant(stockPcs), db::ParamType::Number}}});
        // Posting is a separate update made after the line exists, as in handover().
        c.run(QStringLiteral("update ivarto_db3.bukti4 set ispost = '1' where ibukti = :b"),
              {{"b", {id, db::ParamType::Integer}}});
    }
    // defs_ keeps a copy of the definition alive as long as its controller. Both vectors hold
    // unique_ptrs, so references returned by earlier calls stay valid when later calls grow the
    // vectors.
    EntryController& open(const documents::DocumentDefinition& def, const QString& kode) {
        defs_.push_back(std::make_unique<documents::DocumentDefinition>(def));
        entries_.push_back(
            std::make_unique<EntryController>(*defs_.back(), session_->dm(), prompter_));
        EntryController& e = *entries_.back();
        e.setCodes(kode, {"30", "30"});
        e.openTransaction();
        return e;
    }
    EntryController& receipt(Receipt kind, const QString& kode) {
        return open(warehouse::receiptDefinition(session_->dm(), kind), kode);
    }
    EntryController& issue(Issue kind, const QString& kode) {
        return open(warehouse::issueDefinition(session_->dm(), kind), kode);
    }
    // A failed ASSERT here ends only this helper, not the test. The test goes on with a
    // half-started document and fails at its own checks.
    void start(EntryController& e, const QString& reference = {}) {
        ASSERT_TRUE(e.newDocument()) << messages().toStdString();
        ASSERT_TRUE(e.setHeaderValue("TGL", QDateTime(day_, {8, 0})));
        if (!reference.isEmpty()) {
            ASSERT_TRUE(e.setHeaderValue("NO_BUKTI", reference));
        }
    }
    // Reads the field of every line row as a double; a row without a value gives 0.
    static std::vector<double> column(EntryController& e, const char* field) {
        std::vector<double> out;
        for (int r = 0; r < e.lines().rowCount(); ++r) {
            out.push_back(e.lines().value(r, QString::fromLatin1(field)).toDouble());
        }
        return out;
    }
    // One issue line with the figures of a picked stock row.
    bool issueLine(EntryController& e, const QString& colour, double stockKg, double stockPcs,
                   double pcs, double kg) {
        // Values are set in this order: item, remark and ratio, the picked row's stock kilograms
        // and pieces, colour, place and status, then pieces, and the kilograms last. A rule that
        // runs when the pieces are set can therefore already use the stock figures. The first
        // refused value ends the call without saving.
        const std::pair<const char*, QVariant> values[] = {
            {"KD_ITEM", yarn_},
            {"KETERANGAN", QStringLiteral("UJI")},
            {"RASIO", 1.25},
            {"QTY1", stockKg},
            {"QTY6", stockPcs},
            {"KD_WARNA", colour},
            {"KD_SUB_LOKASI2", QStringLiteral("30-00000")},
            {"STATUS", QStringLiteral("LUSI")},
            {"QTY8", pcs},
            {"QTY3", kg}};
        for (const auto& [f, v] : values) {
            if (!e.setLineValue(QString::fromLatin1(f), v)) {
                return false;
            }
        }
        // False when a save rule refuses the line; the rule's message is then in the prompter, as
        // IssueLineSaveRules checks.
        return e.saveLine();
    }

    QDate day_;
    QString n_, yarn_, tag_;
    const QLocale locale_;
    // Records every message, question and prompt of all controllers of a test. Tests clear it
    // between cases and preload its answers, texts and file names.
    testenv::ScriptedPrompter prompter_;
    std::unique_ptr<prodenv::Session> session_;
    std::vector<std::unique_ptr<documents::DocumentDefinition>> defs_;
    std::vector<std::unique_ptr<EntryController>> entries_;
};

TEST_F(WarehouseTest, FetchOfHandoverTranslatesItemsAndTakesKilogramsFromPieces) {
    // Three lines, each with 99 typed kilograms. The receipt takes pieces × ratio instead: 10 ×
    // 1.2 = 12, 20 × 1.0 = 20 and 30 × 1.5 = 45.
    const QString number = handover({{"1", 10, 1.2, 99}, {"2", 20, 1.0, 99}, {"1", 30, 1.5, 99}});
    EntryController& e = receipt(Receipt::HasilCelup, "881");
    start(e, number);
    ASSERT_TRUE(warehouse::fetchReceipt(e, Receipt::HasilCelup)) << messages().toStdString();
    ASSERT_EQ(e.lines().rowCount(), 3);
    std::vector<double> kg = column(e, "QTY1");
    // The kilograms are sorted first, because the order of the fetched rows is not checked.
    std::sort(kg.begin(), kg.end());
    EXPECT_EQ(kg, (std::vector<double>{12, 20, 45}));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(e.lines().value(r, "KD_ITEM").toString(), yarn_);
        // Every line names the yarn item rather than the drying code, and every line lands in
        // place 30-00000.
        EXPECT_TRUE(
            e.lines().value(r, "NO_BUKTI").toString().startsWith(QStringLiteral("30.") + n_));
        EXPECT_EQ(e.lines().value(r, "KD_SUB_LOKASI").toString(), QStringLiteral("30-00000"));
    }
    // The handover's number is kept as the header's remark.
    EXPECT_EQ(textOf(e.header(), "KETERANGAN"), number);
    // The footer sums the line kilograms: 12 + 20 + 45 = 77.
    EXPECT_EQ(e.lineFooter("QTY1"), format::formatNumber(77, QStringLiteral("#,0.00;-#,0.00;-")));
}

TEST_F(WarehouseTest, RefusedFetchKeepsTheLinesItHad) {
    // The first fetch gives one line of 10 × 1.2 = 12 kg, which must survive each refused fetch
    // after it.
    const QString good = handover({{"1", 10, 1.2, 12}});
    // Suffix 3 has no translation, so this whole handover is refused even though its first line
    // could be translated.
    const QString untranslated = handover({{"1", 5, 1.2, 6}, {"3", 5, 1.2, 6}});
    const QString unposted = handover({{"1", 5, 1.2, 6}}, false);
    EntryController& e = receipt(Receipt::HasilCelup, "881");
    start(e, good);
    ASSERT_TRUE(warehouse::fetchReceipt(e, Receipt::HasilCelup)) << messages().toStdString();

    struct Case {
        QString number, message;
    };
    // Three refusals: a line without translation, a handover not posted, and a number that does
    // not exist. The last two get the same message.
    for (const Case& c :
         {Case{untranslated, warehouse::kUntranslated}, Case{unposted, warehouse::kNoSource},
          Case{tag_ + QStringLiteral("-TIDAKADA"), warehouse::kNoSource}}) {
        prompter_.messages.clear();
        // The header's reference changes, but each refused fetch must leave the lines, and the
        // header's remark, as the good fetch left them.
        ASSERT_TRUE(e.setHeaderValue("NO_BUKTI", c.number));
        EXPECT_FALSE(warehouse::fetchReceipt(e, Receipt::HasilCelup));
        EXPECT_EQ(messages(), c.message);
        // Still the line of the first fetch, on the server too.
        e.lines().refresh();
        ASSERT_EQ(e.lines().rowCount(), 1) << c.number.toStdString();
        EXPECT_DOUBLE_EQ(e.lines().value(0, "QTY1").toDouble(), 12);
        EXPECT_EQ(prodenv::admin()
                      .scalar(QStringLiteral("select keterangan from ivarto_db3.bukti4 where "
                                             "ibukti = :b"),
                              {{"b", {e.header().value("IBUKTI"), db::ParamType::Integer}}})
                      .toString(),
                  good);
    }
}

TEST_F(WarehouseTest, HandoverIsFetchedIntoOneReceiptOnly) {
    const QString number = handover({{"1", 10, 1.2, 12}});
    EntryController& first = receipt(Receipt::HasilCelup, "881");
    start(first, number);
    ASSERT_TRUE(warehouse::fetchReceipt(first, Receipt::HasilCelup)) << messages().toStdString();

    EntryController& second = receipt(Receipt::HasilCelup, "881");
    start(second, number);
    // A posted handover goes into one receipt at a time: the second receipt gets kAlreadyFetched
    // and stays without lines.
    EXPECT_FALSE(warehouse::fetchReceipt(second, Receipt::HasilCelup));
    EXPECT_EQ(messages(), warehouse::kAlreadyFetched);
    EXPECT_EQ(second.lines().rowCount(), 0);

    // Fetching again into the receipt that holds it (and no other) replaces its lines.
    ASSERT_TRUE(second.setHeaderValue("NO_BUKTI", tag_ + QStringLiteral("-LAIN")));
    // The second receipt is saved under another number before the first one fetches again.
    ASSERT_TRUE(second.save()) << messages().toStdString();
    prompter_.messages.clear();
    EXPECT_TRUE(warehouse::fetchReceipt(first, Receipt::HasilCelup)) << messages().toStdString();
    // One line, not two: fetching again replaces the receipt's lines rather than adding to them.
    EXPECT_EQ(first.lines().rowCount(), 1);
}

TEST_F(WarehouseTest, TypedReceiptStoresPiecesFromKilograms) {
    EntryController& e = receipt(Receipt::KG, "882");
    start(e);
    ASSERT_TRUE(e.newLine());
    ASSERT_TRUE(e.setLineValue("KD_ITEM", yarn_));
    ASSERT_TRUE(e.setLineValue("RASIO", 1.25));
    // 25 kg at ratio 1.25 gives 25 / 1.25 = 20 pieces.
    ASSERT_TRUE(e.setLineValue("QTY1", 25));
    ASSERT_TRUE(e.saveLine()) << messages().toStdString();
    EXPECT_DOUBLE_EQ(numberOf(e.lines(), "QTY6"), 20);

    ASSERT_TRUE(e.newLine());
    ASSERT_TRUE(e.setLineValue("KD_ITEM", yarn_));
    // With ratio 0 no pieces can be derived. The line is saved with the typed 7 pieces, and
    // kCheckRatio is shown as a warning.
    ASSERT_TRUE(e.setLineValue("RASIO", 0));
    ASSERT_TRUE(e.setLineValue("QTY1", 25));
    ASSERT_TRUE(e.setLineValue("QTY6", 7));
    ASSERT_TRUE(e.saveLine()) << messages().toStdString();
    EXPECT_EQ(messages(), warehouse::kCheckRatio);
    EXPECT_DOUBLE_EQ(numberOf(e.lines(), "QTY6"), 7);
}

TEST_F(WarehouseTest, StockListAddsCarriedOverStockPerPlace) {
    postedDocument("882", day_.addDays(-3), "W0001", "30-00000", 100, 80);
    postedDocument("882", day_.addDays(-3), "W0001", "30-20000", 20, 16);
    postedDocument("682", day_.addDays(-2), "W0001", "30-00000", 10, 8);
    // Moves after the document day do not count.
    postedDocument("882", day_.addDays(1), "W0001", "30-00000", 50, 40);
    // Carried-over stock of 5 kg for the item in W0001. At ratio 1.25 that is the 4 pieces each
    // place gains below.
    prodenv::admin().run(QStringLiteral("insert into ivarto_db3.item_saldo_gw (tahun, kd_item, "
                                        "kd_warna, b00) values ('2023', :y, 'W0001', 5)"),
                         {{"y", {yarn_}}});
    EntryController& e = issue(Issue::Keluar, "682");
    start(e);
    ASSERT_TRUE(e.enterPickList("KD_ITEM")) << messages().toStdString();
    db::Dataset* list = e.pickList("KD_ITEM");
    std::map<QString, std::pair<double, double>> rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        if (list->value(r, "KD_ITEM").toString() == yarn_) {
            rows[list->value(r, "KD_SUB_LOKASI").toString()] = {list->value(r, "QTY").toDouble(),
                                                                list->value(r, "QTY2").toDouble()};
        }
    }
    // Each place: its movements plus the whole carried-over stock (5 kg, 4 pcs).
    const std::map<QString, std::pair<double, double>> expected{
        {QStringLiteral("30-00000"), {95, 76}}, {QStringLiteral("30-20000"), {25, 20}}};
    // At 30-00000: 100 - 10 + 5 = 95 kg and 80 - 8 + 4 = 76 pieces. At 30-20000: 20 + 5 = 25 kg
    // and 16 + 4 = 20 pieces.
    EXPECT_EQ(rows, expected);

    // Picking copies the stock figures and clears what is taken.
    const int row = prodenv::rowOf(list, "KD_SUB_LOKASI", "30-20000");
    // Picking the 30-20000 row copies its 25 kg and 20 pieces as the line's stock figures. The
    // row's place goes to KD_SUB_LOKASI2, and KD_SUB_LOKASI becomes 30-10000.
    ASSERT_TRUE(e.choosePick("KD_ITEM", row)) << messages().toStdString();
    EXPECT_DOUBLE_EQ(numberOf(e.lines(), "QTY1"), 25);
    EXPECT_DOUBLE_EQ(numberOf(e.lines(), "QTY6"), 20);
    EXPECT_EQ(textOf(e.lines(), "KD_SUB_LOKASI2"), QStringLiteral("30-20000"));
    EXPECT_EQ(textOf(e.lines(), "KD_SUB_LOKASI"), QStringLiteral("30-10000"));
    // The Pcs rule.
    ASSERT_TRUE(e.setLineValue("QTY8", 8));
    EXPECT_DOUBLE_EQ(numberOf(e.lines(), "QTY3"), 10);
}

TEST_F(WarehouseTest, WorkTableListOf681) {
    postedDocument("882", day_.addDays(-3), "W0001", "30-00000", 100, 80);
    postedDocument("882", day_.addDays(-3), "W0001", "30-20000", 20, 16);
    postedDocument("682", day_.addDays(-2), "W0001", "30-00000", 10, 8);
    // Received on day_ itself, which still counts for a document of that day.
    postedDocument("882", day_, "W0002", "30-00000", 12.5, 10);
    EntryController& e = issue(Issue::Persiapan, "681");
    start(e);
    ASSERT_TRUE(e.enterPickList("KD_ITEM")) << messages().toStdString();
    db::Dataset* list = e.pickList("KD_ITEM");
    std::map<QString, std::pair<double, double>> rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        if (list->value(r, "KD_ITEM").toString() == yarn_) {
            // Every row of this list is reported at 30-00000, including the kilograms received at
            // 30-20000.
            EXPECT_EQ(list->value(r, "KD_SUB_LOKASI").toString(), QStringLiteral("30-00000"));
            rows[list->value(r, "KD_WARNA").toString()] = {list->value(r, "QTY").toDouble(),
                                                           list->value(r, "QTY2").toDouble()};
        }
    }
    // Per item and colour over every place; pieces are kilograms over the ratio.
    const std::map<QString, std::pair<double, double>> expected{
        {QStringLiteral("W0001"), {110, 88}}, {QStringLiteral("W0002"), {12.5, 10}}};
    // W0001 is 100 + 20 - 10 = 110 kg over both places, and 110 / 1.25 = 88 pieces; W0002 is 12.5
    // kg and 10 pieces. No carried-over stock is written in this test.
    EXPECT_EQ(rows, expected);
}

TEST_F(WarehouseTest, IssueLineSaveRules) {
    struct Case {
        const char* name;
        Issue kind;
        const char* kode;
        const char* colour;
        bool editKg;
        double pcs, kg;
        const char* message;  // "" when saved
        double savedKg;
    };
    // Every case picks a stock row of 100 kg and 80 pieces. So 8 pieces give 8 × 100 / 80 = 10 kg,
    // and 81 pieces exceed the row. For colour Z01 in 682 the 81 pieces still pass and weigh 81 ×
    // 1.25 = 101.25 kg.
    const Case cases[] = {
        {"pieces give kilograms", Issue::Keluar, "682", "W0001", false, 8, 0, "", 10},
        {"typed kilograms replaced", Issue::Keluar, "682", "W0001", false, 8, 99, "", 10},
        {"Edit KG keeps them", Issue::Keluar, "682", "W0001", true, 8, 99, "", 99},
        {"pieces above the stock", Issue::Keluar, "682", "W0001", false, 81, 0,
         "Tidak boleh lebih dari Stok Gudang !", 0},
        {"Z01 is free in 682", Issue::Keluar, "682", "Z01", false, 81, 0, "", 101.25},
        {"681 makes no exception", Issue::Persiapan, "681", "Z01", false, 81, 0,
         "Tidak boleh lebih dari Stok Gudang !", 0},
        {"nothing taken", Issue::Keluar, "683", "W0001", false, 0, 0, "QTY harus diisi !", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter_.messages.clear();
        // Each case opens a fresh controller, so no line of an earlier case gets in the way.
        EntryController& e = issue(c.kind, QString::fromLatin1(c.kode));
        start(e);
        // The Edit KG choice is remembered on the controller before any line value is set.
        e.remember(warehouse::kEditKg, c.editKg);
        if (c.kind == Issue::Persiapan) {
            // A 681 needs a kind that requires no recipe. Otherwise the recipe check would refuse
            // the line before the stock rule is reached.
            ASSERT_TRUE(e.setHeaderValue("NO_RESEP", "TAMBAHAN"));
        }
        const bool saved = issueLine(e, QString::fromLatin1(c.colour), 100, 80, c.pcs, c.kg);
        EXPECT_EQ(messages(), QString::fromLatin1(c.message));
        // A line is saved exactly when no message was shown.
        EXPECT_EQ(saved, QString::fromLatin1(c.message).isEmpty());
        if (saved) {
            EXPECT_DOUBLE_EQ(numberOf(e.lines(), "QTY3"), c.savedKg);
        }
        // Cancelling drops the line, saved or not, before the next case.
        e.lines().cancel();
    }
}

TEST_F(WarehouseTest, RecipeOf681GoesOutOnce) {
    const QString recipe = tag_ + QStringLiteral("R");
    prodenv::admin().run(QStringLiteral("insert into ivarto_db3.resep (no_resep) values (:r)"),
                         {{"r", {recipe}}});
    postedDocument("882", day_.addDays(-3), "W0001", "30-00000", 100, 80);
    // A posted 681 that already used the recipe.
    postedDocument("681", day_.addDays(-2), "W0001", "30-00000", 10, 8, recipe);
    // The note number of that posted 681, which the information message must name.
    const QString used =
        prodenv::admin()
            .scalar(QStringLiteral("select max(no_nota) from ivarto_db3.bukti4 where "
                                   "kd_transaksi = '681' and keterangan = :t"),
                    {{"t", {tag_}}})
            .toString();

    EntryController& e = issue(Issue::Persiapan, "681");
    start(e);
    // A new 681 starts with the kind KELUAR PROSES, under which a recipe is issued only once.
    EXPECT_EQ(textOf(e.header(), "NO_RESEP"), QStringLiteral("KELUAR PROSES"));
    ASSERT_TRUE(e.setLineValue("NO_BUKTI", recipe));
    EXPECT_FALSE(issueLine(e, "W0001", 90, 72, 4, 0));
    // Two messages: first the information naming where the recipe went, then the refusal. The
    // line's recipe is emptied.
    ASSERT_EQ(prompter_.messages.size(), 2);
    EXPECT_TRUE(
        prompter_.messages[0].contains(QStringLiteral("Sudah dipakai di NO.NOTA : ") + used));
    EXPECT_EQ(prompter_.messages[1], warehouse::kRecipeRequired);
    EXPECT_TRUE(textOf(e.lines(), "NO_BUKTI").isEmpty());
    e.lines().cancel();

    // An added issue may take the recipe again.
    prompter_.messages.clear();
    EntryController& more = issue(Issue::Persiapan, "681");
    start(more);
    // TAMBAHAN may take a recipe that was already issued.
    ASSERT_TRUE(more.setHeaderValue("NO_RESEP", "TAMBAHAN"));
    ASSERT_TRUE(more.setLineValue("NO_BUKTI", recipe));
    EXPECT_TRUE(issueLine(more, "W0001", 90, 72, 4, 0)) << messages().toStdString();
    // The next line proposes the recipe and use of this one.
    ASSERT_TRUE(more.newLine());
    EXPECT_EQ(textOf(more.lines(), "NO_BUKTI"), recipe);
    EXPECT_EQ(textOf(more.lines(), "STATUS"), QStringLiteral("LUSI"));
}

TEST_F(WarehouseTest, PartnerIssueWorkedExample) {
    // The remembered weights use a decimal comma and are read under the Indonesian locale;
    // TearDown restores the previous default.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    EntryController& e = issue(Issue::Mitra, "688");
    start(e);
    ASSERT_TRUE(e.setHeaderValue("QTY_BERAT", 1000));
    ASSERT_TRUE(e.setHeaderValue("QTY_SPRING", 80));
    e.remember(warehouse::kSpringWeight, QStringLiteral("0,12"));
    e.remember(warehouse::kSacks, QStringLiteral("4"));
    e.remember(warehouse::kSackWeight, QStringLiteral("0,12"));
    // 10 pieces from a row of 200 kg and 160 pieces. The partner kilograms are the worked 123.79,
    // taken from stock as 123.79 kg and 123.79 × 160 / 200 = 99.032 pieces.
    ASSERT_TRUE(issueLine(e, "W0001", 200, 160, 10, 0)) << messages().toStdString();
    EXPECT_DOUBLE_EQ(numberOf(e.lines(), "QTY3"), 123.79);
    EXPECT_DOUBLE_EQ(numberOf(e.lines(), "QTY9"), 123.79);
    EXPECT_NEAR(numberOf(e.lines(), "QTY10"), 99.032, 1e-9);

    // With Edit KG the typed kilograms stay and the stock taken follows them; the checks hold.
    e.remember(warehouse::kEditKg, true);
    // The typed 120 kg stay, and the stock pieces follow them: 120 × 160 / 200 = 96.
    ASSERT_TRUE(issueLine(e, "W0001", 200, 160, 10, 120)) << messages().toStdString();
    EXPECT_DOUBLE_EQ(numberOf(e.lines(), "QTY3"), 120);
    EXPECT_DOUBLE_EQ(numberOf(e.lines(), "QTY10"), 96);
    // From a row of 100 kg and 50 pieces, 120 kg take 120 × 50 / 100 = 60 pieces. That is above
    // the row's 50, so kAbovePcsTaken refuses the line.
    EXPECT_FALSE(issueLine(e, "W0001", 100, 50, 10, 120));
    EXPECT_EQ(prompter_.messages.value(0), warehouse::kAbovePcsTaken);
    e.lines().cancel();

    // A spring weight that is not a number refuses the line.
    prompter_.messages.clear();
    e.remember(warehouse::kEditKg, false);
    // The spring weight is remembered as text and read only when the line is saved, which is where
    // the refusal comes.
    e.remember(warehouse::kSpringWeight, QStringLiteral("nol"));
    EXPECT_FALSE(issueLine(e, "W0001", 200, 160, 10, 0));
    EXPECT_EQ(messages(), QStringLiteral("Berat Spring harus berupa angka !"));
    e.lines().cancel();
}

TEST_F(WarehouseTest, PostingRechecksTheStock) {
    // Only 10 kg and 8 pieces are really in stock.
    postedDocument("882", day_.addDays(-3), "W0001", "30-00000", 10, 8);
    EntryController& e = issue(Issue::Keluar, "682");
    start(e);
    // The figures shown when the item was picked (more than there is now).
    ASSERT_TRUE(issueLine(e, "W0001", 100, 80, 10, 0)) << messages().toStdString();
    // The line was saved against the picked figures: 10 pieces of a 100 kg / 80 piece row, which
    // is 12.5 kg. Posting compares against the real 10 kg and refuses.
    ASSERT_TRUE(e.setHeaderValue("ISPOST", "1"));
    EXPECT_FALSE(e.save());
    EXPECT_TRUE(messages().contains(QStringLiteral("Item ") + yarn_ +
                                    QStringLiteral(", Warna W0001, Batch -, Lokasi 30-00000: sisa "
                                                   "stok 10.00 Kg, 8 Pcs")))
        << messages().toStdString();
    // The refused save leaves the stored header unposted on the server.
    EXPECT_EQ(prodenv::admin()
                  .scalar(QStringLiteral("select ispost from ivarto_db3.bukti4 where ibukti = :b"),
                          {{"b", {e.header().value("IBUKTI"), db::ParamType::Integer}}})
                  .toString(),
              QStringLiteral("0"));
}

TEST_F(WarehouseTest, DeliveryNoteNamesEachSignatory) {
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    const documents::DocumentDefinition def =
        warehouse::issueDefinition(session_->dm(), Issue::Mitra);
    // Entry, browse and output controllers are built directly, without a window; the output
    // controller is given the other two.
    EntryController entry(def, session_->dm(), prompter_);
    entry.setCodes("688", {"30", "30"});
    entry.openTransaction();
    documents::BrowseController browse(def, session_->dm(), prompter_);
    documents::OutputController output(def, session_->dm(), prompter_, browse, entry);
    start(entry, tag_ + QStringLiteral("-SJ"));
    const char* names[] = {"TTD1", "TTD2", "TTD3", "TTD4"};
    for (const char* n : names) {
        ASSERT_TRUE(entry.setHeaderValue(n, QStringLiteral("NAMA ") + QString::fromLatin1(n)));
    }
    ASSERT_TRUE(entry.setHeaderValue("QTY_BERAT", 1000));
    ASSERT_TRUE(entry.setHeaderValue("QTY_SPRING", 80));
    // The same figures as PartnerIssueWorkedExample, so the line weighs 123.79 kg, which the print
    // must show.
    entry.remember(warehouse::kSpringWeight, QStringLiteral("0,12"));
    entry.remember(warehouse::kSacks, QStringLiteral("4"));
    entry.remember(warehouse::kSackWeight, QStringLiteral("0,12"));
    ASSERT_TRUE(issueLine(entry, "W0001", 200, 160, 10, 0)) << messages().toStdString();
    ASSERT_TRUE(entry.save()) << messages().toStdString();

    const report::RenderedReport note = output.documentReport(true);
    ASSERT_GE(note.pageCount(), 1);
    QStringList texts;
    for (int p = 0; p < note.pageCount(); ++p) {
        texts += note.pageTexts(p);
    }
    const QString all = texts.join(QStringLiteral("|"));
    EXPECT_TRUE(all.contains(QStringLiteral("SURAT JALAN BENANG WARNA"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Security")));
    EXPECT_TRUE(all.contains(QStringLiteral("Diperiksa")));
    // Each name once, in its own column: partner, then the three signatories.
    for (const char* n : names) {
        EXPECT_EQ(texts.count(QStringLiteral("NAMA ") + QString::fromLatin1(n)),
                  QString::fromLatin1(n) == QLatin1String("TTD4") ? 2 : 1)
            << n;
    }
    EXPECT_TRUE(all.contains(format::formatNumber(123.79, QStringLiteral("0.00;(0.00)"))));
    // With the variable set, the first page is also saved as a PNG at 100 dpi; the checks above do
    // not depend on it.
    if (const char* dir = std::getenv("KALIMBO_SCREENSHOT_DIR")) {
        QImage image(int(note.page.widthMm / 25.4 * 100), int(note.page.heightMm / 25.4 * 100),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        report::paintPage(note, 0, painter, 100, 100);
        painter.end();
        image.save(QString::fromLocal8Bit(dir) + "/gudang_688_surat_jalan.png");
    }
}

// --- Through the widgets -----------------------------------------------------------------

QPushButton* buttonNamed(QWidget* root, const QString& text) {
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        // The text is compared with its ampersand, as in "&Baru", and hidden buttons on other
        // pages are passed over. The result is nullptr when no button matches.
        if (b->text() == text && b->isVisible()) {
            return b;
        }
    }
    return nullptr;
}

// Chooses the row whose `field` is `value` in the pick list the next drop-down shows.
void chooseWhenShown(const QString& field, const QString& value) {
    // The zero timer fires inside the modal loop that the drop-down starts, where the pick-list
    // dialog is the active modal widget.
    QTimer::singleShot(0, [field, value] {
        auto* dialog = qobject_cast<ui::PickListDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        db::Dataset* list = dialog->grid()->dataset();
        for (int r = 0; r < list->rowCount(); ++r) {
            if (list->value(r, field).toString() == value) {
                // The first row whose field matches is made current and accepted; column 0 is
                // enough to select the row.
                dialog->grid()->setCurrentIndex(dialog->grid()->model()->index(r, 0));
                dialog->accept();
                return;
            }
        }
        // With no match, the failure is recorded and the dialog rejected, so the drop-down still
        // returns.
        ADD_FAILURE() << "no row " << value.toStdString();
        dialog->reject();
    });
}

QCheckBox* postingBox(QWidget* page) {
    for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
        // Found by its caption; nullptr when the page has no such box.
        if (box->text() == QLatin1String("Posting")) {
            return box;
        }
    }
    return nullptr;
}

template <class Window>
void showEntry(Window& window, testenv::ScriptedPrompter& prompter, const QString& code,
               const QString& caption) {
    window.setPrompter(&prompter);
    window.open(QStringLiteral("Uji"), code, caption, {"30", "30"});
    window.show();
    QApplication::setActiveWindow(&window);
    // Waits until the window is active; the helper stops here if it never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.showEntryPage();
}

// Every warehouse window opens from its menu entry, starts a document and lists its period.
template <class Window>
void openBrowseAndStart(TDMFrm& dm, testenv::ScriptedPrompter& prompter, const QString& code,
                        const QString& caption, const QDate& day, const char* shot) {
    SCOPED_TRACE(caption.toStdString());
    Window window(dm);
    window.setPrompter(&prompter);
    window.open(QStringLiteral("Uji"), code, caption, {"30", "30"});
    // Ampersands are removed before comparing. For example, "881" and "881. Hasil Produksi Celup"
    // give "881881. HASIL PRODUKSI CELUP".
    QString title = caption;
    title.remove(QLatin1Char('&'));
    // The code stands before the menu caption, which itself begins with it.
    EXPECT_EQ(window.windowTitle(), (code + title).toUpper());
    // A one-day period on day_, with the access reading fixed so that run() does not depend on the
    // machine's clock.
    window.browseController().setStartDate(day);
    window.browseController().setEndDate(day);
    window.browseController().setAccessReader([] {
        return documents::AccessReading{QStringLiteral("2359"), QStringLiteral("0000"),
                                        QStringLiteral("0001")};
    });
    EXPECT_TRUE(window.browseController().run()) << prompter.messages.join("|").toStdString();
    window.resize(1300, 650);
    window.showEntryPage();
    EXPECT_TRUE(window.entryController().newDocument())
        << prompter.messages.join("|").toStdString();
    if (const char* dir = std::getenv("KALIMBO_SCREENSHOT_DIR")) {
        window.grab().save(QString::fromLocal8Bit(dir) + "/gudang_" + shot + ".png");
    }
    // Cancelled, so nothing of the started document is stored.
    window.entryController().cancel();
}

// 884 is opened twice, by two window classes. Each call builds and destroys its own window.
TEST_F(WarehouseTest, EveryWindowOpensListsAndStarts) {
    TDMFrm& dm = session_->dm();
    dm.inputRight = true;
    openBrowseAndStart<warehouse::TPenerimaanHasilCelupFrm>(
        dm, prompter_, "881", "881. Hasil Produksi Celup", day_, "881");
    openBrowseAndStart<warehouse::TPenerimaanKGFrm>(dm, prompter_, "883",
                                                    "883. Retur Dari Produksi", day_, "883");
    openBrowseAndStart<warehouse::TPenerimaanKGFrm>(dm, prompter_, "884", "884. Retur Dari Mitra",
                                                    day_, "884_mitra");
    openBrowseAndStart<warehouse::TValidasiPenyerahanBBFrm>(dm, prompter_, "884",
                                                            "884. Lainnya/ Koreksi", day_, "884");
    openBrowseAndStart<warehouse::TPenerimaan_JasaKelosFrm>(
        dm, prompter_, "886", "886. Penerimaan Jasa Kelos", day_, "886");
    openBrowseAndStart<warehouse::TPengeluaranPCSFrm>(dm, prompter_, "681", "681. Ke Persiapan",
                                                      day_, "681");
    openBrowseAndStart<warehouse::TValidasiKeluarBBFrm>(dm, prompter_, "686",
                                                        "686. Lainnya/ Koreksi", day_, "686");
    openBrowseAndStart<warehouse::TValidasiKeluarKeMitraFrm>(dm, prompter_, "688", "688. Ke Mitra",
                                                             day_, "688");
    openBrowseAndStart<warehouse::TOrderCelupFrm>(dm, prompter_, "687", "Order Celup", day_,
                                                  "order_celup");
}

TEST_F(WarehouseTest, IssueEnteredAndPostedThroughTheWidgets) {
    postedDocument("882", day_.addDays(-3), "W0001", "30-00000", 100, 80);
    TDMFrm& dm = session_->dm();
    dm.inputRight = true;
    warehouse::TValidasiKeluarBBFrm window(dm);
    showEntry(window, prompter_, "682", "682. Ke Tenun");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("682682. KE TENUN"));
    QWidget* page = window.pages()->currentWidget();
    // &Baru starts a document; the date and reference are then typed into the page's own widgets.
    QTest::mouseClick(buttonNamed(page, "&Baru"), Qt::LeftButton);
    ASSERT_TRUE(window.entryController().hasHeader()) << messages().toStdString();
    page->findChild<QDateTimeEdit*>()->setDateTime(QDateTime(day_, {9, 30}));
    QTest::keyClicks(page->findChild<ui::DbEdit*>("NO_BUKTI"), tag_ + QStringLiteral("-BON"));

    ui::DataGrid* grid = window.lineGrid();
    grid->setFocus();
    // Insert on the focused grid adds a line.
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(window.entryController().lines().rowCount(), 1) << messages().toStdString();
    const QModelIndex itemCell = grid->model()->index(0, grid->columnOf("KD_ITEM"));
    grid->setCurrentIndex(itemCell);
    grid->edit(itemCell);
    const auto editors = grid->findChildren<ui::PickListEdit*>();
    ASSERT_FALSE(editors.isEmpty());
    // This is armed before the emit, because the drop-down blocks in its modal dialog until
    // chooseWhenShown accepts it.
    chooseWhenShown("KD_ITEM", yarn_);
    emit editors.last()->dropDownRequested();
    // Moving the current cell ends editing of the item cell. The posted deferred deletions are
    // then run, so the closed editor is gone before values are read.
    grid->setCurrentIndex(grid->model()->index(0, grid->columnOf("QTY8")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The picked row's 100 kg became the line's stock figure.
    EXPECT_DOUBLE_EQ(numberOf(window.entryController().lines(), "QTY1"), 100);
    // 8 pieces of the 100 kg / 80 piece row make 10 kg, which the footer shows after posting.
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, grid->columnOf("QTY8")), 8));
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, grid->columnOf("STATUS")), "LUSI"));
    postingBox(page)->click();
    QTest::mouseClick(buttonNamed(page, "&Simpan"), Qt::LeftButton);
    ASSERT_TRUE(window.entryController().isPosted()) << messages().toStdString();
    // With 100 kg received before and 10 kg issued, the check below expects a net of 100 - 10 = 90
    // in the stock table.
    EXPECT_EQ(grid->footer("QTY3"), format::formatNumber(10, QStringLiteral("0.0,0;(0.0,0);-")));
    // The goods left the warehouse.
    EXPECT_DOUBLE_EQ(prodenv::admin()
                         .scalar(QStringLiteral("select sum(qty_in - qty_out) from "
                                                "ivarto_db3.gd_stok4 where kd_item = :y"),
                                 {{"y", {yarn_}}})
                         .toDouble(),
                     90);
    if (const char* dir = std::getenv("KALIMBO_SCREENSHOT_DIR")) {
        window.resize(1300, 700);
        window.grab().save(QString::fromLocal8Bit(dir) + "/gudang_682_entry.png");
    }
    window.close();
}

TEST_F(WarehouseTest, HandoverFetchedThroughTheWidgets) {
    // 10 × 1.2 + 20 × 1.0 = 32 kg, the footer expected after &Ambil Data.
    const QString number = handover({{"1", 10, 1.2, 99}, {"2", 20, 1.0, 99}});
    TDMFrm& dm = session_->dm();
    dm.inputRight = true;
    warehouse::TPenerimaanHasilCelupFrm window(dm);
    showEntry(window, prompter_, "881", "881. Hasil Produksi Celup");
    QWidget* page = window.pages()->currentWidget();
    QTest::mouseClick(buttonNamed(page, "&Baru"), Qt::LeftButton);
    page->findChild<QDateTimeEdit*>()->setDateTime(QDateTime(day_, {9, 30}));
    QTest::keyClicks(page->findChild<ui::DbEdit*>("NO_BUKTI"), number);
    QTest::mouseClick(buttonNamed(page, "&Ambil Data"), Qt::LeftButton);
    ASSERT_EQ(window.entryController().lines().rowCount(), 2) << messages().toStdString();
    EXPECT_EQ(window.lineGrid()->footer("QTY1"),
              format::formatNumber(32, QStringLiteral("#,0.00;-#,0.00;-")));
    postingBox(page)->click();
    QTest::mouseClick(buttonNamed(page, "&Simpan"), Qt::LeftButton);
    EXPECT_TRUE(window.entryController().isPosted()) << messages().toStdString();
    if (const char* dir = std::getenv("KALIMBO_SCREENSHOT_DIR")) {
        window.resize(1300, 700);
        window.grab().save(QString::fromLocal8Bit(dir) + "/gudang_881_entry.png");
    }
    window.close();
}

// The first order of a window has no division, shift or group to take over.
bool firstOrderHeader(EntryController& e) {
    return e.setHeaderValue("KD_DIV", "220") && e.setHeaderValue("SHIFT", "1") &&
           e.setHeaderValue("GRUP", "A");
}

// --- Captions, totals under the browse, the order's rules and the prints -------------------

TEST(WindowCaption, CodeBeforeTheMenuCaption) {
    struct Case {
        bool withCode;
        const char* code;
        const char* menu;
        const char* caption;
    };
    // With the code, the code and the caption are joined and uppercased after single ampersands
    // are dropped; a doubled "&&" stays doubled, as "688688. KE && MITRA" shows. Without it only
    // the caption is used, as for 792.
    const Case cases[] = {
        {true, "881", "881. Hasil Produksi Celup", "881881. HASIL PRODUKSI CELUP"},
        {true, "884", "884. &Retur Dari Mitra", "884884. RETUR DARI MITRA"},
        {true, "687", "Order Celup", "687ORDER CELUP"},
        {true, "688", "&688. Ke && Mitra", "688688. KE && MITRA"},
        {false, "792", "792. Hasil &Pencelupan", "792. HASIL PENCELUPAN"},
    };
    for (const Case& c : cases) {
        documents::DocumentDefinition d;
        d.captionWithCode = c.withCode;
        EXPECT_EQ(
            documents::windowCaption(d, QString::fromLatin1(c.code), QString::fromLatin1(c.menu)),
            QString::fromLatin1(c.caption))
            << c.menu;
    }
}

TEST(TakenKg, TypedOnlyWhereTheWindowSays) {
    struct Case {
        Issue kind;
        const char* code;
        const char* headerKind;
        bool editKg;
        bool editable;
    };
    // In these cases 682, 681 and 687 always allow typing. 686 allows it for KOREKSI, and for
    // LAINNYA only with Edit KG, but not for KELUAR PROSES or PROSES ULANG without it. 688 allows
    // it only for KELUAR PROSES with Edit KG.
    const Case cases[] = {
        {Issue::Keluar, "682", "", false, true},
        {Issue::Keluar, "686", "KOREKSI", false, true},
        {Issue::Keluar, "686", "KELUAR PROSES", false, false},
        {Issue::Keluar, "686", "PROSES ULANG", false, false},
        {Issue::Keluar, "686", "LAINNYA", true, true},
        {Issue::Mitra, "688", "KOREKSI", false, false},
        {Issue::Mitra, "688", "KELUAR PROSES", true, true},
        {Issue::Persiapan, "681", "KELUAR PROSES", false, true},
        {Issue::OrderCelup, "687", "", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(warehouse::takenKgEditable(c.kind, QString::fromLatin1(c.code),
                                             QString::fromLatin1(c.headerKind), c.editKg),
                  c.editable)
            << c.code << " " << c.headerKind << " " << c.editKg;
    }
}

TEST_F(WarehouseTest, BrowseTotalsUnderTheGrid) {
    const QString r1 = tag_ + QStringLiteral("R1");
    const QString r2 = tag_ + QStringLiteral("R2");
    // The receipt lies three days before the one-day period and stays out of every total.
    postedDocument("882", day_.addDays(-3), "W0001", "30-00000", 100, 80);
    postedDocument("682", day_, "W0001", "30-00000", 10, 8, r1);
    postedDocument("682", day_, "W0001", "30-00000", 2.5, 2, r1);
    postedDocument("682", day_, "W0001", "30-00000", 5, 4, r2);
    postedDocument("687", day_, "W0001", "30-00000", 1.25, 1, r2);
    // The last two numbers are the stock taken, 11 kg and 9 pieces, shown after the partner
    // totals.
    postedDocument("688", day_, "W0001", "30-00000", 12.5, 10, r1, 11, 9);
    const QString kg = QStringLiteral("#,0.00;-#,0.00;-");
    const QString pcs = QStringLiteral("#,##0.##;(#,##0.##);-");
    const QString order = QStringLiteral("#,##0.######;(#,##0.######);");
    auto f = [](double v, const QString& p) { return format::formatNumber(v, p); };
    struct Case {
        Issue kind;
        const char* code;
        QString summary;
        QStringList totals;
    };
    // 682 sums its three issues, 10 + 2.5 + 5 = 17.5 kg and 8 + 2 + 4 = 14 pieces, over two
    // distinct recipes. 681 has none, and its pattern prints "-" for zero. 687 counts only its one
    // order.
    const Case cases[] = {
        {Issue::Keluar,
         "682",
         "Total : " + f(17.5, kg) + " Kg,   " + f(14, pcs) + " Pcs",
         {QStringLiteral("2  Resep")}},
        {Issue::Persiapan, "681", "Total : - Kg,   - Pcs", {QStringLiteral("0  Resep")}},
        {Issue::Mitra,
         "688",
         "Total[Mitra] : " + f(12.5, kg) + " Kg,   " + f(10, pcs) +
             " Pcs      <<##>>      Total[Ambil Stok] : " + f(11, kg) + " Kg,   " + f(9, pcs) +
             " Pcs",
         {}},
        {Issue::OrderCelup,
         "687",
         "Total : " + f(1.25, order) + " Kg,   " + f(1, order) + " Pcs",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const documents::DocumentDefinition def =
            warehouse::issueDefinition(session_->dm(), c.kind);
        documents::BrowseController browse(def, session_->dm(), prompter_);
        browse.setTransactionCode(QString::fromLatin1(c.code));
        browse.setStartDate(day_);
        browse.setEndDate(day_);
        browse.setAccessReader([] {
            return documents::AccessReading{QStringLiteral("2359"), QStringLiteral("0000"),
                                            QStringLiteral("0001")};
        });
        ASSERT_TRUE(browse.run()) << messages().toStdString();
        EXPECT_EQ(browse.summary(), c.summary);
        EXPECT_EQ(browse.totals(), c.totals);
    }

    // The search mode renews the sums, not the recipe count of the period.
    const documents::DocumentDefinition def =
        warehouse::issueDefinition(session_->dm(), Issue::Keluar);
    documents::BrowseController browse(def, session_->dm(), prompter_);
    browse.setTransactionCode(QStringLiteral("682"));
    browse.setStartDate(day_);
    browse.setEndDate(day_);
    browse.setAccessReader([] {
        return documents::AccessReading{QStringLiteral("2359"), QStringLiteral("0000"),
                                        QStringLiteral("0001")};
    });
    ASSERT_TRUE(browse.run());
    browse.toggleSearch();
    ASSERT_TRUE(browse.setCriterion(QStringLiteral("NO_BUKTI"), r2));
    ASSERT_TRUE(browse.runSearch()) << messages().toStdString();
    // Only the R2 issue of 682 matches, giving 5 kg and 4 pieces, while the count keeps the
    // period's two recipes.
    EXPECT_EQ(browse.summary(), "Total : " + f(5, kg) + " Kg,   " + f(4, pcs) + " Pcs");
    EXPECT_EQ(browse.totals(), QStringList{QStringLiteral("2  Resep")});
}

TEST_F(WarehouseTest, OrderIsReadAtAnyHour) {
    // Outside the input hours the issues refuse the browse, the order does not.
    struct Case {
        Issue kind;
        const char* code;
        bool runs;
    };
    const Case cases[] = {{Issue::Keluar, "682", false}, {Issue::OrderCelup, "687", true}};
    for (const Case& c : cases) {
        prompter_.messages.clear();
        const documents::DocumentDefinition def =
            warehouse::issueDefinition(session_->dm(), c.kind);
        documents::BrowseController browse(def, session_->dm(), prompter_);
        browse.setTransactionCode(QString::fromLatin1(c.code));
        browse.setStartDate(day_);
        browse.setEndDate(day_);
        browse.setAccessReader([] {
            return documents::AccessReading{QStringLiteral("1200"), QStringLiteral("0700"),
                                            QStringLiteral("1600")};
        });
        EXPECT_EQ(browse.run(), c.runs) << c.code;
        // A refusal is the only message expected: the order runs with none, the issue refuses with
        // at least one.
        EXPECT_EQ(prompter_.messages.isEmpty(), c.runs) << messages().toStdString();
    }
}

TEST_F(WarehouseTest, OrderIsFoundByNumberOrRegister) {
    postedDocument("882", day_.addDays(-3), "W0001", "30-00000", 100, 80);
    postedDocument("682", day_, "W0001", "30-00000", 1.25, 1);
    postedDocument("687", day_, "W0001", "30-00000", 2.5, 2);
    // Returns the register number (ibukti) and the note number of the tagged document of a code.
    auto posted = [&](const char* code) {
        const db::Result r = prodenv::admin().exec(
            QStringLiteral("select ibukti, no_nota from ivarto_db3.bukti4 where kd_transaksi = "
                           ":k and keterangan = :t"),
            {{"k", {QString::fromLatin1(code)}}, {"t", {tag_}}});
        return std::make_pair(r.value(0, 0).toString(), r.value(0, 1).toString());
    };
    const auto issued = posted("682");
    const auto ordered = posted("687");
    // An unposted order has only its register number.
    EntryController& made = issue(Issue::OrderCelup, "687");
    start(made);
    ASSERT_TRUE(firstOrderHeader(made));
    ASSERT_TRUE(made.setHeaderValue("KETERANGAN", tag_));
    // Saved unposted; reg is the register number the save gave it.
    ASSERT_TRUE(made.save()) << messages().toStdString();
    const QString reg = made.header().value("IBUKTI").toString();

    EntryController& e = issue(Issue::OrderCelup, "687");
    struct Case {
        QString text;
        QString ibukti;  // empty: not found
    };
    // The order is found by its register number and, once posted, by its note number too. The
    // issue's register and note numbers find nothing in the order window, and neither does an
    // unknown number.
    const Case cases[] = {
        {reg, reg},
        {ordered.second, ordered.first},
        {ordered.first, ordered.first},
        {issued.first, {}},
        {issued.second, {}},
        {QStringLiteral("999999999999"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        prompter_.messages.clear();
        const bool found = e.findDocument(c.text);
        EXPECT_EQ(found, !c.ibukti.isEmpty());
        if (found) {
            EXPECT_EQ(e.header().value("IBUKTI").toString(), c.ibukti);
            EXPECT_TRUE(prompter_.messages.isEmpty()) << messages().toStdString();
        } else {
            EXPECT_FALSE(e.hasHeader());
            // A failed search leaves no document open and names the searched text in kNotFound.
            EXPECT_EQ(messages(), documents::kNotFound.arg(c.text));
        }
    }
    // The issue windows still want their code at the start of the number.
    prompter_.messages.clear();
    EntryController& k = issue(Issue::Keluar, "682");
    // In the issue window the register number is refused as having the wrong code, while the note
    // number finds the issue.
    EXPECT_FALSE(k.findDocument(issued.first));
    EXPECT_EQ(messages(), documents::kWrongCode);
    EXPECT_TRUE(k.findDocument(issued.second)) << messages().toStdString();
}

TEST_F(WarehouseTest, OrderStartsWithTheHeaderLastSubmitted) {
    EntryController& e = issue(Issue::OrderCelup, "687");
    start(e);
    for (const char* f : {"KD_DIV", "SHIFT", "GRUP", "NO_RESEP"}) {
        EXPECT_TRUE(textOf(e.header(), f).isEmpty()) << f << " has no fixed default";
    }
    ASSERT_TRUE(e.setHeaderValue("KD_DIV", "220"));
    ASSERT_TRUE(e.setHeaderValue("SHIFT", "2"));
    ASSERT_TRUE(e.setHeaderValue("GRUP", "C"));
    ASSERT_TRUE(e.setHeaderValue("KETERANGAN", tag_));
    ASSERT_TRUE(e.save()) << messages().toStdString();
    // The unposted order stays stored; the next one takes over its division, shift and group.
    prompter_.answers = {true};
    // One yes is queued for any question this second start asks while the stored order is open.
    start(e);
    EXPECT_EQ(textOf(e.header(), "KD_DIV"), QStringLiteral("220"));
    EXPECT_EQ(textOf(e.header(), "SHIFT"), QStringLiteral("2"));
    EXPECT_EQ(textOf(e.header(), "GRUP"), QStringLiteral("C"));
    e.cancel();

    // The issues start with their fixed defaults whatever was submitted before.
    EntryController& k = issue(Issue::Keluar, "682");
    start(k);
    ASSERT_TRUE(k.setHeaderValue("SHIFT", "3"));
    ASSERT_TRUE(k.setHeaderValue("GRUP", "A"));
    ASSERT_TRUE(k.setHeaderValue("KETERANGAN", tag_));
    ASSERT_TRUE(k.save()) << messages().toStdString();
    prompter_.answers = {true};
    start(k);
    // The issue starts again with shift 0 and group E, not with the 3 and A it has just saved.
    EXPECT_EQ(textOf(k.header(), "SHIFT"), QStringLiteral("0"));
    EXPECT_EQ(textOf(k.header(), "GRUP"), QStringLiteral("E"));
    k.cancel();
}

TEST_F(WarehouseTest, OrderDateIsFixedOnceItHasALine) {
    // An order line of 4 pieces from a 30 kg / 12 piece row: 4 × 30 / 12 = 10 kg, checked after
    // saving.
    auto orderLine = [&](EntryController& e) {
        const std::pair<const char*, QVariant> values[] = {
            {"KD_ITEM", yarn_}, {"KETERANGAN", QStringLiteral("UJI")},
            {"RASIO", 1.25},    {"QTY1", 30},
            {"QTY6", 12},       {"KD_WARNA", "W0001"},
            {"QTY8", 4}};
        for (const auto& [f, v] : values) {
            if (!e.setLineValue(QString::fromLatin1(f), v)) {
                return false;
            }
        }
        return e.saveLine();
    };
    EntryController& e = issue(Issue::OrderCelup, "687");
    start(e);
    ASSERT_TRUE(firstOrderHeader(e));
    EXPECT_TRUE(e.dateEditable());
    ASSERT_TRUE(e.newLine()) << messages().toStdString();
    EXPECT_FALSE(e.dateEditable()) << "a line started";
    // For an order, the date is fixed while a line exists, started or saved, and becomes editable
    // again once none is left.
    ASSERT_TRUE(e.deleteLine());
    EXPECT_TRUE(e.dateEditable()) << "the started line dropped";
    ASSERT_TRUE(e.newLine());
    ASSERT_TRUE(orderLine(e)) << messages().toStdString();
    EXPECT_DOUBLE_EQ(numberOf(e.lines(), "QTY3"), 10);
    EXPECT_FALSE(e.dateEditable()) << "a line saved";
    const QVariant ibukti = e.header().value("IBUKTI");
    e.showDocument(ibukti, QString());
    EXPECT_FALSE(e.dateEditable()) << "reopened with its line";
    ASSERT_TRUE(e.deleteLine()) << messages().toStdString();
    EXPECT_TRUE(e.dateEditable()) << "its only line deleted";
    e.showDocument(ibukti, QString());
    EXPECT_TRUE(e.dateEditable()) << "reopened without lines";
    ASSERT_TRUE(e.setHeaderValue("TGL", QDateTime(day_, {10, 0})));
    ASSERT_TRUE(e.save()) << messages().toStdString();

    // An issue keeps the date fixed from its first line on, and when reopened.
    EntryController& k = issue(Issue::Keluar, "682");
    start(k);
    EXPECT_TRUE(k.dateEditable());
    ASSERT_TRUE(k.newLine());
    ASSERT_TRUE(k.deleteLine());
    // The issue's date stays fixed after its only line was deleted, and also when the document is
    // reopened.
    EXPECT_FALSE(k.dateEditable());
    k.showDocument(k.header().value("IBUKTI"), QString());
    EXPECT_FALSE(k.dateEditable());
}

TEST_F(WarehouseTest, RecipeListRefreshReadsItAgain) {
    auto addRecipe = [&](const char* suffix) {
        prodenv::admin().run(QStringLiteral("insert into ivarto_db3.resep (no_resep) values (:r)"),
                             {{"r", {tag_ + QString::fromLatin1(suffix)}}});
    };
    addRecipe("A");
    for (Issue kind : {Issue::Keluar, Issue::OrderCelup}) {
        EntryController& e = issue(kind, kind == Issue::Keluar ? "682" : "687");
        start(e);
        ASSERT_TRUE(firstOrderHeader(e));
        ASSERT_TRUE(e.newLine()) << messages().toStdString();
        // The filter prompt is answered with the tag, so the list holds only this test's recipes.
        prompter_.texts = QStringList{tag_};
        ASSERT_TRUE(e.filterPickList("NO_BUKTI"));
        const db::Dataset* list = e.pickList("NO_BUKTI");
        const int before = list->rowCount();
        EXPECT_GE(before, 1);
        // A recipe added after the list was read stays out of it until refreshPickList reads it
        // again.
        addRecipe(kind == Issue::Keluar ? "B" : "C");
        EXPECT_EQ(list->rowCount(), before);
        ASSERT_TRUE(e.refreshPickList("NO_BUKTI")) << messages().toStdString();
        EXPECT_EQ(list->rowCount(), before + 1);
        e.lines().cancel();
    }
}

// The texts of every page of a report.
QStringList reportTexts(const report::RenderedReport& r) {
    QStringList texts;
    for (int p = 0; p < r.pageCount(); ++p) {
        texts += r.pageTexts(p);
    }
    return texts;
}

TEST_F(WarehouseTest, PrintsFollowTheirForms) {
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    postedDocument("882", day_.addDays(-3), "W0001", "30-00000", 100, 80);
    postedDocument("682", day_, "W0001", "30-00000", 10, 8, tag_ + QStringLiteral("R1"));
    postedDocument("687", day_, "W0001", "30-00000", 2.5, 2, tag_ + QStringLiteral("R1"));
    const QString qty = QStringLiteral("#,##0.######;(#,##0.######); ");
    struct Case {
        bool receipt;
        Issue issueKind;
        const char* code;
        QStringList present;    // on the printed document
        QStringList absent;     // not on it
        QStringList listHeads;  // the list's quantity heads, left to right
        QString listKg;         // the kilograms the list prints for the line
    };
    // The receipt 882 prints TOTAL and the document number but no page or register number, and its
    // list has BALE before KG. The issue 682 prints its register number and page, with the list in
    // the order KG then BALE. The order 687 prints neither a document number nor TOTAL.
    const Case cases[] = {
        {true,
         Issue::Keluar,
         "882",
         {"TOTAL", "No. Doc :", "No. Bukti", "Telah diterima barang-barang berikut :"},
         {"Hal 1", "No. Reg"},
         {"BALE", "KG"},
         format::formatNumber(100, qty)},
        {false,
         Issue::Keluar,
         "682",
         {"No. Reg", "Hal 1", "No. Doc :", "Telah diambil barang-barang berikut :"},
         {"TOTAL"},
         {"KG", "BALE"},
         format::formatNumber(10, qty)},
        {false,
         Issue::OrderCelup,
         "687",
         {"No. Reg", "Hal 1"},
         {"No. Doc :", "TOTAL"},
         {"KG", "BALE"},
         format::formatNumber(2.5, qty)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        const documents::DocumentDefinition def =
            c.receipt ? warehouse::receiptDefinition(session_->dm(), Receipt::KG)
                      : warehouse::issueDefinition(session_->dm(), c.issueKind);
        EntryController entry(def, session_->dm(), prompter_);
        entry.setCodes(code, {"30", "30"});
        entry.openTransaction();
        documents::BrowseController browse(def, session_->dm(), prompter_);
        browse.setTransactionCode(code);
        // A period from three days back to day_, so that each code finds exactly its one tagged
        // document.
        browse.setStartDate(day_.addDays(-3));
        browse.setEndDate(day_);
        browse.setAccessReader([] {
            return documents::AccessReading{QStringLiteral("2359"), QStringLiteral("0000"),
                                            QStringLiteral("0001")};
        });
        documents::OutputController output(def, session_->dm(), prompter_, browse, entry);
        ASSERT_TRUE(browse.run()) << messages().toStdString();
        ASSERT_EQ(browse.browse().rowCount(), 1);
        const QVariant ibukti = browse.browse().value(0, QStringLiteral("IBUKTI"));
        // The document is opened on the entry controller, whose document the print shows.
        entry.showDocument(ibukti, QString());
        ASSERT_TRUE(entry.hasHeader());

        const QStringList doc = reportTexts(output.documentReport(true));
        for (const QString& t : c.present) {
            EXPECT_TRUE(doc.contains(t))
                << t.toStdString() << " in " << doc.join("|").toStdString();
        }
        for (const QString& t : c.absent) {
            EXPECT_FALSE(doc.contains(t)) << t.toStdString();
        }
        if (!c.receipt) {
            // Issues and orders print their register number.
            EXPECT_TRUE(doc.contains(ibukti.toString()));
        }

        const auto list = output.listReport(QStringLiteral("UJI"));
        ASSERT_TRUE(list.has_value());
        const QStringList texts = reportTexts(*list);
        QStringList heads;
        for (const QString& t : texts) {
            if (t == QLatin1String("KG") || t == QLatin1String("BALE")) {
                heads << t;
            }
        }
        EXPECT_EQ(heads, c.listHeads);
        EXPECT_TRUE(texts.contains(c.listKg)) << texts.join("|").toStdString();
        // "0/E" is the shift and group that postedDocument writes, and "220 " begins its division.
        EXPECT_TRUE(texts.contains(QStringLiteral("0/E")));
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) {
            return t.startsWith(QStringLiteral("220 "));
        })) << texts.join("|").toStdString();
    }
}

TEST_F(WarehouseTest, WindowsShowTheirPanelsAndButtons) {
    TDMFrm& dm = session_->dm();
    dm.inputRight = true;
    auto labelled = [](QWidget& w, const QString& text) {
        for (QLabel* l : w.findChildren<QLabel*>()) {
            if (l->text() == text) {
                return true;
            }
        }
        return false;
    };
    auto printButtons = [](QWidget* page) {
        int n = 0;
        for (QPushButton* b : page->findChildren<QPushButton*>()) {
            n += b->text() == QLatin1String("&Print") && !b->isHidden() ? 1 : 0;
        }
        return n;
    };
    {
        warehouse::TPenerimaanKGFrm returns(dm);
        returns.setPrompter(&prompter_);
        returns.open(QStringLiteral("Uji"), "884", "884. Retur Dari Mitra", {"30", "30"});
        // The 884 window shows its caption uppercased as a label. 882 does not, and instead shows
        // its entry controller's header panel text, which starts with "882. ".
        EXPECT_TRUE(labelled(returns, QStringLiteral("884. RETUR DARI MITRA")));
        warehouse::TPenerimaanKGFrm grey(dm);
        grey.setPrompter(&prompter_);
        grey.open(QStringLiteral("Uji"), "882", "882. Gudang Benang Grey", {"30", "30"});
        EXPECT_FALSE(labelled(grey, QStringLiteral("884. RETUR DARI MITRA")));
        EXPECT_TRUE(labelled(grey, grey.entryController().headerPanelText()));
        EXPECT_TRUE(grey.entryController().headerPanelText().startsWith(QStringLiteral("882. ")));
    }
    warehouse::TOrderCelupFrm order(dm);
    order.setPrompter(&prompter_);
    order.open(QStringLiteral("Uji"), "687", "Order Celup", {"30", "30"});
    QTabWidget* pages = order.pages();
    QWidget* browsePage = nullptr;
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->tabText(i) == QLatin1String("Browse")) {
            browsePage = pages->widget(i);
        }
    }
    ASSERT_NE(browsePage, nullptr);
    EXPECT_EQ(printButtons(browsePage), 0) << "the order's browse prints nothing";
    warehouse::TValidasiKeluarBBFrm issueWindow(dm);
    issueWindow.setPrompter(&prompter_);
    issueWindow.open(QStringLiteral("Uji"), "682", "682. Ke Tenun", {"30", "30"});
    for (int i = 0; i < issueWindow.pages()->count(); ++i) {
        if (issueWindow.pages()->tabText(i) == QLatin1String("Browse")) {
            // The issue window's browse page has exactly one &Print button that is not hidden.
            EXPECT_EQ(printButtons(issueWindow.pages()->widget(i)), 1);
        }
    }
}

TEST_F(WarehouseTest, KindAndEditKgSwitchTheTakenKgColumn) {
    TDMFrm& dm = session_->dm();
    dm.inputRight = true;
    auto takenKgReadOnly = [](documents::DocumentWindow& w) {
        ui::DataGrid* g = w.lineGrid();
        return g->datasetModel()->column(g->columnOf(QStringLiteral("QTY3"))).readOnly;
    };
    auto editKgBox = [](QWidget& w) { return w.findChild<QCheckBox*>(QStringLiteral("CBEditKG")); };
    {
        warehouse::TValidasiKeluarBBFrm window(dm);
        window.setPrompter(&prompter_);
        window.open(QStringLiteral("Uji"), "686", "686. Lainnya/ Koreksi", {"30", "30"});
        EntryController& e = window.entryController();
        ASSERT_TRUE(e.newDocument()) << messages().toStdString();
        struct Step {
            const char* kind;
            bool editKg;
            bool readOnly;
        };
        // Each step first sets Edit KG, clicking only when the box differs, then sets the kind,
        // then reads whether QTY3 is read-only. KELUAR PROSES and PROSES ULANG lock it, KOREKSI
        // opens it, and LAINNYA opens it only with Edit KG.
        const Step steps[] = {{"KELUAR PROSES", false, true},
                              {"KOREKSI", false, false},
                              {"LAINNYA", false, true},
                              {"LAINNYA", true, false},
                              {"PROSES ULANG", false, true}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.kind);
            if (editKgBox(window)->isChecked() != s.editKg) {
                editKgBox(window)->click();
            }
            ASSERT_TRUE(e.setHeaderValue("NO_RESEP", QString::fromLatin1(s.kind)));
            EXPECT_EQ(takenKgReadOnly(window), s.readOnly);
        }
        e.cancel();
    }
    warehouse::TValidasiKeluarKeMitraFrm partner(dm);
    partner.setPrompter(&prompter_);
    partner.open(QStringLiteral("Uji"), "688", "688. Ke Mitra", {"30", "30"});
    ASSERT_TRUE(partner.entryController().newDocument()) << messages().toStdString();
    // In 688, with the kind a new document starts with, the column follows the box: locked, open,
    // then locked again.
    EXPECT_TRUE(takenKgReadOnly(partner));
    editKgBox(partner)->click();
    EXPECT_FALSE(takenKgReadOnly(partner));
    editKgBox(partner)->click();
    EXPECT_TRUE(takenKgReadOnly(partner));
    partner.entryController().cancel();
}

TEST_F(WarehouseTest, RecipeListOffersRefreshAndFilter) {
    TDMFrm& dm = session_->dm();
    dm.inputRight = true;
    warehouse::TOrderCelupFrm window(dm);
    showEntry(window, prompter_, "687", "Order Celup");
    EntryController& e = window.entryController();
    ASSERT_TRUE(e.newDocument());
    ASSERT_TRUE(e.setHeaderValue("TGL", QDateTime(day_, {8, 0})));
    ASSERT_TRUE(firstOrderHeader(e));
    ASSERT_TRUE(e.newLine()) << messages().toStdString();
    ui::DataGrid* grid = window.lineGrid();
    grid->reload();
    const QModelIndex cell = grid->model()->index(0, grid->columnOf("NO_BUKTI"));
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    const auto editors = grid->findChildren<ui::PickListEdit*>();
    ASSERT_FALSE(editors.isEmpty());
    QStringList shown;
    // Inside the modal dialog's loop, the timer collects the visible button captions and rejects
    // the dialog, so the emit returns.
    QTimer::singleShot(0, [&shown] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
            if (b->isVisible()) {
                shown << b->text();
            }
        }
        static_cast<QDialog*>(dialog)->reject();
    });
    emit editors.last()->dropDownRequested();
    EXPECT_TRUE(shown.contains(QStringLiteral("&Refresh"))) << shown.join("|").toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("&Filter"))) << shown.join("|").toStdString();
    e.lines().cancel();
    e.cancel();
}

TEST_F(WarehouseTest, ExportWritesTheWarehouseList) {
    postedDocument("882", day_.addDays(-3), "W0001", "30-00000", 100, 80);
    postedDocument("682", day_, "W0001", "30-00000", 10, 8);
    const QString dir = QDir::tempPath() + QStringLiteral("/gudang-ekspor-") + n_;
    QDir().mkpath(dir);
    struct Case {
        bool receipt;
        const char* code;
        const char* title;
    };
    const Case cases[] = {{true, "882", "TRANSAKSI MASUK LAINNYA GW"},
                          {false, "682", "TRANSAKSI KELUAR LAINNYA GW"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        const documents::DocumentDefinition def =
            c.receipt ? warehouse::receiptDefinition(session_->dm(), Receipt::KG)
                      : warehouse::issueDefinition(session_->dm(), Issue::Keluar);
        EntryController entry(def, session_->dm(), prompter_);
        entry.setCodes(code, {"30", "30"});
        entry.openTransaction();
        documents::BrowseController browse(def, session_->dm(), prompter_);
        browse.setTransactionCode(code);
        browse.setStartDate(day_.addDays(-3));
        browse.setEndDate(day_);
        browse.setAccessReader([] {
            return documents::AccessReading{QStringLiteral("2359"), QStringLiteral("0000"),
                                            QStringLiteral("0001")};
        });
        documents::OutputController output(def, session_->dm(), prompter_, browse, entry);
        prompter_.messages.clear();
        // Nothing to write before a browse.
        EXPECT_FALSE(output.exportSecond(QStringLiteral("PANEL"), def.browseColumns));
        EXPECT_EQ(messages(), documents::kNotOpen);
        ASSERT_TRUE(browse.run()) << messages().toStdString();
        prompter_.messages.clear();
        const QString file = dir + QStringLiteral("/") + code + QStringLiteral(".xlK");
        // The prompter answers the file dialog with this path and the next question with yes.
        prompter_.fileNames = {file};
        prompter_.answers = {true};
        ASSERT_TRUE(output.exportSecond(QStringLiteral("PANEL"), def.browseColumns));
        // The proposed file name starts with the panel name, contains " sd " and ends in ".xlK".
        EXPECT_TRUE(prompter_.lastProposed.startsWith(QStringLiteral("PANEL ")));
        EXPECT_TRUE(prompter_.lastProposed.endsWith(QStringLiteral(".xlK")));
        EXPECT_TRUE(prompter_.lastProposed.contains(QStringLiteral(" sd ")));
        EXPECT_EQ(prompter_.questions.last(), documents::kExportDone);
        EXPECT_EQ(prompter_.opened.last(), file);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The written file holds its kind's list title.
        EXPECT_TRUE(written.readAll().contains(c.title));
    }
    QDir(dir).removeRecursively();
}

TEST(RecipeOf681, PickedOnceTheKindIsSet) {
    struct Case {
        Issue kind;
        const char* headerKind;
        bool editable;
        bool issuedOnce;
    };
    // Only 681 locks the recipe before a kind is set, and only its KELUAR PROSES issues a recipe
    // once. In every other case here, the recipe can be picked.
    const Case cases[] = {
        {Issue::Persiapan, "", false, false},  // no document yet: the initial layout
        {Issue::Persiapan, "KELUAR PROSES", true, true},
        {Issue::Persiapan, "TAMBAHAN", true, false},
        {Issue::Keluar, "", true, false},
        {Issue::Keluar, "KELUAR PROSES", true, false},
        {Issue::Mitra, "KELUAR PROSES", true, false},
        {Issue::OrderCelup, "", true, false},
    };
    for (const Case& c : cases) {
        const QString k = QString::fromLatin1(c.headerKind);
        EXPECT_EQ(warehouse::recipeEditable(c.kind, k), c.editable)
            << int(c.kind) << " " << k.toStdString();
        EXPECT_EQ(warehouse::recipeIssuedOnce(c.kind, k), c.issuedOnce)
            << int(c.kind) << " " << k.toStdString();
    }
}

TEST_F(WarehouseTest, RecipeChecksOf681ByKind) {
    const QString used = tag_ + QStringLiteral("R");
    const QString fresh = tag_ + QStringLiteral("F");
    for (const QString& r : {used, fresh}) {
        prodenv::admin().run(QStringLiteral("insert into ivarto_db3.resep (no_resep) values (:r)"),
                             {{"r", {r}}});
    }
    postedDocument("882", day_.addDays(-3), "W0001", "30-00000", 100, 80);
    postedDocument("681", day_.addDays(-2), "W0001", "30-00000", 10, 8, used);
    // Used already went out in a posted 681, Fresh never did, and None leaves the line's recipe
    // empty.
    enum Recipe { Used, Fresh, None };
    struct Case {
        const char* name;
        const char* kind;
        Recipe recipe;
        bool editKg;
        int informations;     // the INFORMASI message naming the document
        const char* refusal;  // "" when saved
    };
    // Under KELUAR PROSES, a used or missing recipe is refused, even with Edit KG. TAMBAHAN
    // accepts either, but its stock check still applies.
    const Case cases[] = {
        {"a recipe already issued", "KELUAR PROSES", Used, false, 1, "NO RESEP harus diisi !"},
        {"Edit KG skips no recipe check", "KELUAR PROSES", Used, true, 1, "NO RESEP harus diisi !"},
        {"no recipe", "KELUAR PROSES", None, false, 0, "NO RESEP harus diisi !"},
        {"a recipe not yet issued", "KELUAR PROSES", Fresh, false, 0, ""},
        {"an added issue takes it again", "TAMBAHAN", Used, false, 0, ""},
        {"an added issue needs none", "TAMBAHAN", None, false, 0, ""},
        {"the stock check stays", "TAMBAHAN", Fresh, false, 0,
         "Tidak boleh lebih dari Stok Gudang !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter_.messages.clear();
        EntryController& e = issue(Issue::Persiapan, "681");
        start(e);
        ASSERT_TRUE(e.setHeaderValue("NO_RESEP", QString::fromLatin1(c.kind)));
        e.remember(warehouse::kEditKg, c.editKg);
        if (c.recipe != None) {
            ASSERT_TRUE(e.setLineValue("NO_BUKTI", c.recipe == Used ? used : fresh));
        }
        // The stock case takes more pieces than the row holds.
        const double pcs =
            QString::fromLatin1(c.refusal).startsWith(QLatin1String("Tidak")) ? 81 : 4;
        // 81 pieces against a row of 72 pieces trigger the stock refusal; the 4 pieces of the
        // other cases pass.
        const bool saved = issueLine(e, "W0001", 90, 72, pcs, 0);
        const QString refusal = QString::fromLatin1(c.refusal);
        EXPECT_EQ(saved, refusal.isEmpty()) << messages().toStdString();
        // The message count is the information message, if any, plus one refusal.
        ASSERT_EQ(prompter_.messages.size(), c.informations + (refusal.isEmpty() ? 0 : 1))
            << messages().toStdString();
        if (c.informations > 0) {
            EXPECT_TRUE(prompter_.messages[0].startsWith(QStringLiteral(">>> I N F O R M A S I")));
            EXPECT_TRUE(textOf(e.lines(), "NO_BUKTI").isEmpty()) << "the recipe is emptied";
        }
        if (!refusal.isEmpty()) {
            EXPECT_EQ(prompter_.messages.last(), refusal);
            e.lines().cancel();
        }
    }
}

TEST_F(WarehouseTest, TypedRecipeIsLookedUpInTheRecipeList) {
    const QString recipe = tag_ + QStringLiteral("T");
    prodenv::admin().run(QStringLiteral("insert into ivarto_db3.resep (no_resep) values (:r)"),
                         {{"r", {recipe}}});
    struct Case {
        Issue kind;
        const char* code;
        QString typed;
        QString stored;  // empty: refused
    };
    // The quoted text is matched as a plain code and found nowhere, like any unknown recipe.
    const Case cases[] = {
        {Issue::Persiapan, "681", recipe, recipe},
        {Issue::Persiapan, "681", tag_ + QStringLiteral("X"), QString()},
        {Issue::Keluar, "682", recipe, recipe},
        {Issue::Keluar, "682", QStringLiteral("' or ''='"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        prompter_.messages.clear();
        EntryController& e = issue(c.kind, QString::fromLatin1(c.code));
        start(e);
        ASSERT_TRUE(e.newLine()) << messages().toStdString();
        const bool taken = e.typePickCode(QStringLiteral("NO_BUKTI"), c.typed);
        EXPECT_EQ(taken, !c.stored.isEmpty());
        if (taken) {
            EXPECT_EQ(textOf(e.lines(), "NO_BUKTI"), c.stored);
            EXPECT_TRUE(prompter_.messages.isEmpty()) << messages().toStdString();
        } else {
            // A refused code is named in kNotInList, and the recipe cell stays empty.
            EXPECT_EQ(messages(), documents::kNotInList.arg(c.typed));
            EXPECT_TRUE(textOf(e.lines(), "NO_BUKTI").isEmpty());
        }
        e.lines().cancel();
    }
}

TEST_F(WarehouseTest, RecipeColumnOf681FollowsTheKind) {
    TDMFrm& dm = session_->dm();
    dm.inputRight = true;
    auto recipeReadOnly = [](documents::DocumentWindow& w) {
        ui::DataGrid* g = w.lineGrid();
        return g->datasetModel()->column(g->columnOf(QStringLiteral("NO_BUKTI"))).readOnly;
    };
    warehouse::TPengeluaranPCSFrm window(dm);
    window.setPrompter(&prompter_);
    window.open(QStringLiteral("Uji"), "681", "681. Ke Persiapan", {"30", "30"});
    EntryController& e = window.entryController();
    // Before any document, the column is locked. A new document, whose kind is KELUAR PROSES,
    // opens it, and it stays open for each kind switched to.
    EXPECT_TRUE(recipeReadOnly(window)) << "read-only before a document";
    ASSERT_TRUE(e.newDocument()) << messages().toStdString();
    EXPECT_EQ(textOf(e.header(), "NO_RESEP"), QStringLiteral("KELUAR PROSES"));
    for (const char* kind : {"KELUAR PROSES", "TAMBAHAN", "KELUAR PROSES"}) {
        ASSERT_TRUE(e.setHeaderValue("NO_RESEP", QString::fromLatin1(kind)));
        EXPECT_FALSE(recipeReadOnly(window)) << kind;
    }
    e.cancel();
    EXPECT_TRUE(recipeReadOnly(window)) << "read-only again without a document";
    // The other issue windows pick the recipe whatever their kind.
    warehouse::TValidasiKeluarBBFrm other(dm);
    other.setPrompter(&prompter_);
    other.open(QStringLiteral("Uji"), "686", "686. Lainnya/ Koreksi", {"30", "30"});
    EXPECT_FALSE(recipeReadOnly(other));
}

TEST_F(WarehouseTest, EndDateBeforeTheStartIsPutBack) {
    struct Case {
        Issue kind;
        const char* code;
        const char* message;  // "" when the date is kept (refused only by "Oke")
    };
    const Case cases[] = {
        {Issue::Keluar, "682", "Tanggal Akhir harus Lebih Besar atau Sama Dengan Tanggal Awal !"},
        {Issue::Persiapan, "681",
         "Tanggal Akhir harus Lebih Besar atau Sama Dengan Tanggal Awal !"},
        {Issue::Mitra, "688", "Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !"},
        {Issue::OrderCelup, "687", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        prompter_.messages.clear();
        const documents::DocumentDefinition def =
            warehouse::issueDefinition(session_->dm(), c.kind);
        documents::BrowseController browse(def, session_->dm(), prompter_);
        browse.setStartDate(day_);
        EXPECT_EQ(browse.endDate(), documents::endOfMonth(day_)) << "a new start moves the end";
        // Equal dates are a period.
        EXPECT_TRUE(browse.pickEndDate(day_));
        EXPECT_EQ(browse.endDate(), day_);
        EXPECT_TRUE(prompter_.messages.isEmpty());
        // A day before the start: the issues and 688 refuse with their own wording and keep the
        // end at the start, while the order keeps the earlier date without a message.
        const bool kept = browse.pickEndDate(day_.addDays(-1));
        const QString message = QString::fromLatin1(c.message);
        EXPECT_EQ(kept, message.isEmpty());
        EXPECT_EQ(browse.endDate(), message.isEmpty() ? day_.addDays(-1) : day_);
        EXPECT_EQ(messages(), message);
    }
}

TEST_F(WarehouseTest, EndPickerBeforeTheStartShowsTheStart) {
    TDMFrm& dm = session_->dm();
    struct Case {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"682", "Tanggal Akhir harus Lebih Besar atau Sama Dengan Tanggal Awal !"},
        {"688", "Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        prompter_.messages.clear();
        std::unique_ptr<documents::DocumentWindow> window;
        if (QLatin1String(c.code) == QLatin1String("688")) {
            window = std::make_unique<warehouse::TValidasiKeluarKeMitraFrm>(dm);
        } else {
            window = std::make_unique<warehouse::TValidasiKeluarBBFrm>(dm);
        }
        window->setPrompter(&prompter_);
        window->open(QStringLiteral("Uji"), QString::fromLatin1(c.code), QStringLiteral("Uji"),
                     {"30", "30"});
        window->show();
        window->showBrowsePage();
        // Mid-month, so that the day before is in the same month.
        const QDate start(day_.year(), day_.month(), 15);
        window->setPeriod(start, start);
        auto* end = window->findChild<QDateEdit*>(QStringLiteral("vTglAkhir"));
        ASSERT_NE(end, nullptr);
        end->setFocus();
        end->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(end, Qt::Key_Down);  // the day before the start
        EXPECT_EQ(messages(), QString::fromLatin1(c.message));
        // After the refusal, the editor and the controller both show the start date again.
        EXPECT_EQ(end->date(), start);
        EXPECT_EQ(window->browseController().endDate(), start);
        window->close();
    }
}

TEST_F(WarehouseTest, StockListFiltersByItemAndColour) {
    postedDocument("882", day_.addDays(-3), "W0001", "30-00000", 100, 80);
    postedDocument("882", day_.addDays(-3), "W0002", "30-00000", 50, 40);
    // W0002's colour name, which is the answer given to the colour filter.
    const QString colour2 =
        prodenv::admin()
            .scalar(QStringLiteral("select warna from ivarto_db3.vi_warna_baru_2017 where "
                                   "kd_warna = 'W0002'"))
            .toString();
    ASSERT_FALSE(colour2.isEmpty());
    struct Step {
        bool colour;
        std::optional<QString> answer;  // none: cancelled
        QString proposed;               // the last value of that filter
        std::set<QString> colours;
        bool reopened;
    };
    const std::set<QString> both{QStringLiteral("W0001"), QStringLiteral("W0002")};
    const std::set<QString> second{QStringLiteral("W0002")};
    // Filters persist from step to step within one kind. "BENANG UJI 30." matches the item named
    // "BENANG UJI 30.<n>". A cancelled colour prompt changes nothing. The group CD20 is entered
    // while the W0002 colour filter still applies, so only W0002 remains. An empty colour answer
    // lifts that filter again.
    const std::vector<Step> steps = {
        {false, QStringLiteral("BENANG UJI 30."), QString(), both, true},
        {true, std::nullopt, QString(), both, false},
        {true, colour2, QString(), second, true},
        // A text, not SQL: it finds nothing.
        {false, QStringLiteral("' or '1'='1"), QStringLiteral("BENANG UJI 30."), {}, true},
        {false, QStringLiteral("CD20"), QStringLiteral("' or '1'='1"), second, true},  // group
        {true, QString(""), colour2, both, true},
        {false, QStringLiteral("TIDAK ADA"), QStringLiteral("CD20"), {}, true},
    };
    // Both 682 and 681 run the same steps, and each starts with empty item and colour filters.
    for (Issue kind : {Issue::Keluar, Issue::Persiapan}) {
        EntryController& e = issue(kind, kind == Issue::Keluar ? "682" : "681");
        start(e);
        int n = 0;
        for (const Step& s : steps) {
            // The trace number is 100 × kind plus the step index, which tells the two passes
            // apart.
            SCOPED_TRACE(int(kind) * 100 + n++);
            prompter_.textPrompts.clear();
            prompter_.texts.clear();
            if (s.answer) {
                prompter_.texts << *s.answer;
            }
            EXPECT_EQ(warehouse::filterStock(e, s.colour), s.reopened) << messages().toStdString();
            // Each step asks exactly once, proposing the last value of that filter after the
            // caption.
            ASSERT_EQ(prompter_.textPrompts.size(), 1);
            EXPECT_EQ(prompter_.textPrompts[0],
                      (s.colour ? QStringLiteral("Filter Warna|Warna : |")
                                : QStringLiteral("Filter Item|Item : |")) +
                          s.proposed);
            ASSERT_TRUE(e.enterPickList("KD_ITEM")) << messages().toStdString();
            const db::Dataset* list = e.pickList("KD_ITEM");
            std::set<QString> colours;
            for (int r = 0; r < list->rowCount(); ++r) {
                if (list->value(r, "KD_ITEM").toString() == yarn_) {
                    colours.insert(list->value(r, "KD_WARNA").toString());
                }
            }
            EXPECT_EQ(colours, s.colours);
        }
    }
}

TEST_F(WarehouseTest, StockListDialogHasItsFilterButtons) {
    postedDocument("882", day_.addDays(-3), "W0001", "30-00000", 100, 80);
    postedDocument("882", day_.addDays(-3), "W0002", "30-00000", 50, 40);
    const QString colour2 =
        prodenv::admin()
            .scalar(QStringLiteral("select warna from ivarto_db3.vi_warna_baru_2017 where "
                                   "kd_warna = 'W0002'"))
            .toString();
    TDMFrm& dm = session_->dm();
    dm.inputRight = true;
    warehouse::TValidasiKeluarBBFrm window(dm);
    showEntry(window, prompter_, "682", "682. Ke Tenun");
    EntryController& e = window.entryController();
    ASSERT_TRUE(e.newDocument()) << messages().toStdString();
    ASSERT_TRUE(e.setHeaderValue("TGL", QDateTime(day_, {8, 0})));
    // The buttons belong to the list, not to the page.
    EXPECT_EQ(buttonNamed(window.pages()->currentWidget(), QStringLiteral("Filter &Item")),
              nullptr);
    ASSERT_TRUE(e.newLine()) << messages().toStdString();
    ui::DataGrid* grid = window.lineGrid();
    grid->reload();
    const QModelIndex cell = grid->model()->index(0, grid->columnOf("KD_ITEM"));
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    const auto editors = grid->findChildren<ui::PickListEdit*>();
    ASSERT_FALSE(editors.isEmpty());
    // Two answers in order: the item filter gets the full item name, the colour filter W0002's
    // colour.
    prompter_.texts = {QStringLiteral("BENANG UJI ") + yarn_, colour2};
    std::set<QString> before, after;
    QStringList shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ui::PickListDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto rows = [dialog] {
            std::set<QString> out;
            const db::Dataset* list = dialog->grid()->dataset();
            for (int r = 0; r < list->rowCount(); ++r) {
                out.insert(list->value(r, "KD_ITEM").toString() + "/" +
                           list->value(r, "KD_WARNA").toString());
            }
            return out;
        };
        QAbstractButton* item = nullptr;
        QAbstractButton* colour = nullptr;
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
            if (b->isVisible()) {
                shown << b->text();
            }
            item = b->text() == QLatin1String("Filter &Item") ? b : item;
            colour = b->text() == QLatin1String("Filter &Warna") ? b : colour;
        }
        // Both buttons are clicked inside the dialog: the item filter leaves the item's two
        // colours, and the colour filter then leaves only W0002.
        if (item && colour) {
            item->click();
            before = rows();
            colour->click();
            after = rows();
            // The grid shows as many rows as the filtered list has distinct item and colour pairs.
            EXPECT_EQ(dialog->grid()->model()->rowCount(), int(after.size()));
        }
        dialog->reject();
    });
    emit editors.last()->dropDownRequested();
    EXPECT_TRUE(shown.contains(QStringLiteral("Filter &Item"))) << shown.join("|").toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Filter &Warna"))) << shown.join("|").toStdString();
    EXPECT_EQ(before, (std::set<QString>{yarn_ + "/W0001", yarn_ + "/W0002"}));
    EXPECT_EQ(after, (std::set<QString>{yarn_ + "/W0002"}));
    e.lines().cancel();
    e.cancel();
}

TEST_F(WarehouseTest, PrintedHeadersTakeTheSizesOfTheirForms) {
    TDMFrm& dm = session_->dm();
    const documents::DocumentDefinition receiptDef = warehouse::receiptDefinition(dm, Receipt::KG);
    const documents::DocumentDefinition issueDef = warehouse::issueDefinition(dm, Issue::Keluar);
    const documents::DocumentDefinition partnerDef = warehouse::issueDefinition(dm, Issue::Mitra);
    const documents::DocumentDefinition orderDef =
        warehouse::issueDefinition(dm, Issue::OrderCelup);
    struct Row {
        const char* caption;
        double pointSize;
        bool bold;
    };
    struct Case {
        const char* code;
        const documents::DocumentDefinition* def;
        double titlePt;  // 0: the body's plus three
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"882", &receiptDef, 18, {{"No. Nota", 14, false}}},
        {"682", &issueDef, 18, {{"No. Nota", 14, false}}},
        {"688", &partnerDef, 16, {{"No.Doc", 12, true}, {"No. Nota", 12, true}}},
        {"687", &orderDef, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EntryController& e = open(*c.def, QString::fromLatin1(c.code));
        start(e);
        report::DocumentReportSpec spec;
        // Two info rows are seeded so that adjustDocument has named rows to style. 688 also styles
        // No.Doc, and the check below requires every styled row to appear among the info rows.
        spec.rightInfo = {{QStringLiteral("No. Nota"), QStringLiteral("X")},
                          {QStringLiteral("Tanggal :"), QStringLiteral("Y")}};
        c.def->adjustDocument(spec, e);
        // 882 and 682 title at 18 with No. Nota at 14 plain; 688 titles at 16 with both rows at 12
        // bold; 687 styles no row.
        EXPECT_DOUBLE_EQ(spec.titlePointSize, c.titlePt);
        ASSERT_EQ(spec.infoStyles.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(spec.infoStyles[i].first, QString::fromLatin1(c.rows[i].caption));
            EXPECT_DOUBLE_EQ(spec.infoStyles[i].second.pointSize, c.rows[i].pointSize);
            EXPECT_EQ(spec.infoStyles[i].second.bold, c.rows[i].bold);
            // The row it names is printed.
            bool printed = false;
            for (const auto& rows : {spec.leftInfo, spec.rightInfo}) {
                for (const auto& [caption, value] : rows) {
                    printed = printed || caption == spec.infoStyles[i].first;
                }
            }
            EXPECT_TRUE(printed) << spec.infoStyles[i].first.toStdString();
        }
        e.cancel();
    }
}

}  // namespace
