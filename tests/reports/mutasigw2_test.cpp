// "Info Mutasi Stok 2" reads the warehouse's monthly and daily sums; here its fill, per item and
// per colour, is held against the same figures added up from the warehouse's ledger rows (from
// 2017 on, as the window counts), for the second month of the history, the last month, periods
// around a fixture's documents (one posted after a later-dated one, one unposted again) and a
// period before 2017.
#include "reports/mutasigw.h"
#include "tests/support/docsupport.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <unistd.h>
#include <map>

namespace {

// The fill as it was written over the ledger rows: the reference.
QString ledgerFill(bool perColour) {
    // Per colour, the colour comes from the colour view when it has the code, otherwise from the
    // ledger's own colour code; per item, every row gets 'ALL'.
    const QString colour = perColour ? "coalesce(c.warna, k.kd_warna)" : "'ALL'";
    // The openings are ledger movements dated before the period start, dari, which is the start
    // truncated to the day. The receipts and issues run from that start to the end of the end day,
    // and every figure is divided by :vrasio. Only ledger rows whose location equals kd_jns_item,
    // whose location type is 'LOKASI' and which date from 2017 on are read. Columns the reference
    // does not compute are written as 0.
    return QStringLiteral(R"(insert into ivarto_db3.vinfomutasigw
 (kd_item, kd_jns_item, nama_item, kd_satuan, satuan, awal1, awal2, masuk1, masuk2, masuk3,
  masuk4, masuk5, keluar1, keluar2, keluar3, keluar4, keluar5, keluar6, keluar7, kd_sub_kel,
  warna, no_batch)
select a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan,
 coalesce(sum(k.qty_in - k.qty_out) filter (where k.tgl < k.dari), 0) / :vrasio,
 coalesce(sum(k.qty_in2 - k.qty_out2) filter (where k.tgl < k.dari), 0) / :vrasio,
 coalesce(sum(k.qty_in) filter (where k.tgl >= k.dari), 0) / :vrasio,
 coalesce(sum(k.qty_in2) filter (where k.tgl >= k.dari), 0) / :vrasio, 0, 0, 0,
 coalesce(sum(k.qty_out) filter (where k.tgl >= k.dari), 0) / :vrasio,
 coalesce(sum(k.qty_out2) filter (where k.tgl >= k.dari), 0) / :vrasio, 0, 0, 0, 0, 0,
 a.kd_sub_kel, %1, 'ALL'
from ivarto_db3.vitemall a
%2 (select s.kd_item, s.kd_warna, s.tgl, s.qty_in, s.qty_out, s.qty_in2, s.qty_out2,
           date_trunc('day', cast(:vsysdate as timestamp)) as dari
      from ivarto_db3.kartu_stok s
     where s.kd_lokasi = :kd_jns_item and s.jns_lokasi = 'LOKASI' and s.tgl >= '2017-01-01'
       and s.tgl < date_trunc('day', cast(:vsysdate2 as timestamp)) + interval '1 day') k
  on k.kd_item = a.kd_item
%3
where a.kd_jns_item = :kd_jns_item
group by a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan, a.kd_sub_kel%4)")
        .arg(
            colour, perColour ? "join" : "left join",
            perColour ? "left join ivarto_db3.vi_warna_baru_2017 c on c.kd_warna = k.kd_warna" : "",
            perColour ? ", " + colour : QString());
}

// Only the six figures the reference actually computes are compared.
struct Figures {
    double awal1 = 0, awal2 = 0, masuk1 = 0, masuk2 = 0, keluar1 = 0, keluar2 = 0;
};

// Each row is keyed as item and colour joined by "|"; per-item rows therefore end in "|ALL".
std::map<QString, Figures> read(db::Connection& c) {
    const db::Result r = c.exec(QStringLiteral(
        "select kd_item || '|' || warna, awal1, awal2, masuk1, masuk2, keluar1, keluar2 "
        "from ivarto_db3.vinfomutasigw"));
    std::map<QString, Figures> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        out[r.text(i, 0)] = {r.value(i, 1).toDouble(), r.value(i, 2).toDouble(),
                             r.value(i, 3).toDouble(), r.value(i, 4).toDouble(),
                             r.value(i, 5).toDouble(), r.value(i, 6).toDouble()};
    }
    return out;
}

class MutasiGw2Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The item code is derived from the process id so that parallel runs do not collide; for
        // example, pid 123456 gives 3456 and the code "30.93456".
        item_ = QStringLiteral("30.9%1").arg(getpid() % 10000, 4, 10, QLatin1Char('0'));
        // drop runs first to clear rows left behind by an interrupted earlier run that had the
        // same code.
        drop();
        testenv::admin().run(
            QStringLiteral("insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, "
                           "kd_satuan, kd_kel, kd_sub_kel, rasio, rasio2) values (:i, '30', "
                           "'BENANG WARNA UJI ' || :i, 'KG', '10', 'CD20', 1, 1)"),
            {{"i", {item_}}});
    }
    void TearDown() override { drop(); }
    void drop() {
        db::Connection& c = testenv::admin();
        const db::Params p{{"i", {item_}}};
        // ledger rows with the triggers on, so that the sums follow them
        c.run(QStringLiteral("delete from ivarto_db3.kartu_stok where kd_item = :i"), p);
        // In PostgreSQL the replica role stops ordinary triggers, so the documents are deleted
        // without their triggers firing.
        c.run(QStringLiteral("set session_replication_role = replica"));
        c.run(QStringLiteral("delete from ivarto_db3.bukti4 where ibukti in (select ibukti from "
                             "ivarto_db3.bukti_detail4 where kd_item = :i)"),
              p);
        c.run(QStringLiteral("delete from ivarto_db3.bukti_detail4 where kd_item = :i"), p);
        // The role is restored before the item is deleted; otherwise every later statement on this
        // admin connection would also skip triggers.
        c.run(QStringLiteral("set session_replication_role = origin"));
        c.run(QStringLiteral("delete from ivarto_db3.item where kd_item = :i"), p);
    }
    // A posted warehouse receipt (88x) or issue (68x) of one line; returns its number.
    QString post(const char* code, const char* when, const char* colour, double kg, double pieces) {
        db::Connection& c = testenv::admin();
        const bool in = QByteArray(code).startsWith("88");
        const qlonglong id =
            c.scalar(
                 QStringLiteral("insert into ivarto_db3.bukti4 (kd_transaksi, tgl, kd_div, "
                                "shift, grup, jenis) values (:k, :t, '220', '1', 'A', :j) "
                                "returning ibukti"),
                 {{"k", {QString::fromLatin1(code)}},
                  {"t",
                   {QDateTime::fromString(QString::fromLatin1(when), "yyyy-MM-dd HH:mm"),
                    db::ParamType::Date}},
                  {"j", {in ? QStringLiteral("DARI PERSIAPAN") : QStringLiteral("KELUAR PROSES")}}})
                .toLongLong();
        c.run(QStringLiteral(
                  "insert into ivarto_db3.bukti_detail4 (ibukti, kd_item, kd_sub_lokasi, "
                  "kd_sub_lokasi2, kd_warna, no_batch, qty1, qty6, qty3, qty8) values (:b, :i, "
                  ":s, :s2, :w, 'B1', :q1, :q6, :q3, :q8)"),
              {{"b", {id, db::ParamType::Integer}},
               {"i", {item_}},
               {"s", {in ? QVariant(QStringLiteral("30-00000")) : QVariant()}},
               {"s2", {in ? QVariant() : QVariant(QStringLiteral("30-00000"))}},
               {"w", {QString::fromLatin1(colour)}},
               {"q1", {in ? kg : 0.0, db::ParamType::Number}},
               {"q6", {in ? pieces : 0.0, db::ParamType::Number}},
               {"q3", {in ? 0.0 : kg, db::ParamType::Number}},
               {"q8", {in ? 0.0 : pieces, db::ParamType::Number}}});
        // Posting is a separate update made only after the detail line exists. The fixtureSeen
        // check below depends on these posted documents reaching the ledger.
        c.run(QStringLiteral("update ivarto_db3.bukti4 set ispost = '1' where ibukti = :b"),
              {{"b", {id, db::ParamType::Integer}}});
        // The document number is read back after posting because the insert does not supply it.
        return c
            .scalar(QStringLiteral("select no_nota from ivarto_db3.bukti4 where ibukti = :b"),
                    {{"b", {id, db::ParamType::Integer}}})
            .toString();
    }

    QString item_;
};

TEST_F(MutasiGw2Test, FillEqualsTheLedgerPerItemAndPerColour) {
    db::Connection& c = testenv::admin();
    // This runs before anything is posted, because both fills count only ledger rows of location
    // type 'LOKASI'.
    c.run(
        QStringLiteral("update ivarto_db3.sub_lokasi set jns_lokasi = 'LOKASI' "
                       "where kd_sub_lokasi = '30-00000'"));
    post("882", "2047-03-10 08:00", "W0001", 10, 4);
    // The 23:00 receipt on the last day of the month falls inside a month period; the 00:00 issue
    // on the next day falls outside it.
    post("882", "2047-03-31 23:00", "W0002", 5, 2);
    post("682", "2047-03-11 08:00", "W0001", 1.5, 1);
    post("682", "2047-04-01 00:00", "W0002", 2, 1);
    post("881", "2047-02-20 08:00", "W0001", 3, 1);  // posted last, dated first
    // This issue is posted and then immediately unposted, so whatever remains of it in the period
    // must agree between both fills.
    c.run(QStringLiteral("select ivarto_db3.unpost(:n)"),
          {{"n", {post("683", "2047-03-15 08:00", "W0001", 3, 1)}}});

    const QDate first = c.scalar(QStringLiteral("select min(tgl)::date from ivarto_db3.kartu_stok "
                                                "where kd_lokasi = '30' and tgl >= '2017-01-01'"))
                            .toDate();
    // Ledger rows from 2040 on are excluded so that the fixture's far-future documents do not
    // count as the end of the history.
    const QDate last = c.scalar(QStringLiteral("select max(tgl)::date from ivarto_db3.kartu_stok "
                                               "where kd_lokasi = '30' and tgl < '2040-01-01'"))
                           .toDate();
    // If the history starts somewhere in a January, for example, this gives the first of February,
    // and its period ends on February's last day.
    const QDate second = QDate(first.year(), first.month(), 1).addMonths(1);
    const QDate lastMonth(last.year(), last.month(), 1);
    // The last period starts before the 2017 cut-off, so only part of it has ledger rows.
    const std::pair<QDate, QDate> periods[] = {
        {second, second.addMonths(1).addDays(-1)}, {lastMonth, lastMonth.addMonths(1).addDays(-1)},
        {QDate(2047, 3, 1), QDate(2047, 3, 31)},   {QDate(2047, 3, 11), QDate(2047, 3, 14)},
        {QDate(2047, 1, 1), QDate(2047, 12, 31)},  {QDate(2016, 6, 1), QDate(2017, 1, 31)},
    };
    const reports::WipDefinition d = reports::mutasiGw2Definition();
    // The first view's two fills are, in order, per item and per colour, matching ledgerFill(g ==
    // 1).
    const auto& fills = d.views.at(0).fills;
    ASSERT_EQ(fills.size(), 2u);
    bool fixtureSeen = false;
    for (const auto& [from, to] : periods) {
        for (int g = 0; g < 2; ++g) {
            SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " grouping " +
                         std::to_string(g));
            // vsysdate and vsysdate2 are the period bounds. The fill's own parameters are added
            // afterwards, and the reference fill is given the same parameter set.
            db::Params p{{"vsysdate", {QVariant(from), db::ParamType::Date}},
                         {"vsysdate2", {QVariant(to), db::ParamType::Date}}};
            for (const auto& [name, value] : fills[std::size_t(g)].params)
                p.set(name, value.value, value.type);
            // A repeatable-read transaction lets both fills and both reads see the same snapshot
            // of the ledger.
            c.run(QStringLiteral("begin isolation level repeatable read"));
            c.run(fills[std::size_t(g)].sql, p);
            const auto mine = read(c);
            c.run(ledgerFill(g == 1), p);
            const auto book = read(c);
            c.run(QStringLiteral("commit"));
            // Equal sizes, together with every reference key being present in mine, mean the two
            // key sets match.
            ASSERT_EQ(mine.size(), book.size());
            for (const auto& [key, b] : book) {
                ASSERT_TRUE(mine.count(key)) << key.toStdString();
                const Figures& m = mine.at(key);
                EXPECT_NEAR(m.awal1, b.awal1, 1e-9) << key.toStdString();
                EXPECT_NEAR(m.awal2, b.awal2, 1e-9) << key.toStdString();
                EXPECT_NEAR(m.masuk1, b.masuk1, 1e-9) << key.toStdString();
                EXPECT_NEAR(m.masuk2, b.masuk2, 1e-9) << key.toStdString();
                EXPECT_NEAR(m.keluar1, b.keluar1, 1e-9) << key.toStdString();
                EXPECT_NEAR(m.keluar2, b.keluar2, 1e-9) << key.toStdString();
                // This records whether any period gave the fixture item nonzero receipts, so the
                // test cannot pass with the fixture missing from every period.
                fixtureSeen = fixtureSeen || (key.startsWith(item_) && b.masuk1 != 0);
            }
        }
    }
    EXPECT_TRUE(fixtureSeen);
}

}  // namespace
