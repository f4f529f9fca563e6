// The softcone handover list (794) and the raw-yarn correction list (799 DALAM_PROSES) read
// running totals less what moved after the document day; here each list, as a whole, is held
// against the same figures added up from the ledger rows and the requisitions themselves, on
// several days around documents of every kind, one posted after later-dated ones and one
// unposted again.
#include "testline.h"
#include "transferenv.h"

#include "db/result.h"
#include "transfers/permintaankoreksifrm.h"
#include "transfers/transferkit.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using transferenv::postDocument;

// The 794 list summed straight from the ledger rows, term by term as the window's list.
const char* const kLedger794 = R"(select x.kd_item, x.nama_item, x.kd_sub_lokasi, x.qty, x.qty2,
       i.rasio2, i.satuan, i.kd_satuan
from (select a.kd_item, a.nama_item, '10-00000'::text as kd_sub_lokasi,
             (s.awmasuk1 + (s.awmasuk5 + s.awmasuk5in) + (s.awmasuk3 + s.awmasuk3in)
              + (s.awkoreksi1 + s.awkoreksi1in))
             - (s.awkeluar1 + (s.awkeluar5 + s.awkeluar5out) + (s.awkeluar3 + s.awkeluar3out))
                 as qty,
             (s.awmasuk2 + (s.awmasuk6 + s.awmasuk6in) + (s.awmasuk4 + s.awmasuk4in)
              + (s.awkoreksi2 + s.awkoreksi2in))
             - (s.awkeluar2 + (s.awkeluar6 + s.awkeluar6out) + (s.awkeluar4 + s.awkeluar4out))
                 as qty2
      from ivarto_db3.vitemall a
      cross join lateral (
          select coalesce(round(sum(k.qty_in - k.qty_out)
                     filter (where k.kd_transaksi = '791'), 4), 0) as awmasuk1,
                 coalesce(round(sum(k.qty_in2 - k.qty_out2)
                     filter (where k.kd_transaksi = '791'), 4), 0) as awmasuk2,
                 coalesce(round(sum(k.qty_in - k.qty_out)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'RETUR GD WARNA2'), 4), 0) as awmasuk5,
                 coalesce(round(sum(k.qty_in2 - k.qty_out2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'RETUR GD WARNA2'), 4), 0) as awmasuk6,
                 coalesce(round(sum(k.qty_in)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'RETUR_GD_WARNA2_IN'), 4), 0) as awmasuk5in,
                 coalesce(round(sum(k.qty_in2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'RETUR_GD_WARNA2_IN'), 4), 0) as awmasuk6in,
                 coalesce(round(sum(k.qty_in - k.qty_out)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'PROSES ULANG'), 4), 0) as awmasuk3,
                 coalesce(round(sum(k.qty_in2 - k.qty_out2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'PROSES ULANG'), 4), 0) as awmasuk4,
                 coalesce(round(sum(k.qty_in)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'PROSES_ULANG_IN'), 4), 0) as awmasuk3in,
                 coalesce(round(sum(k.qty_in2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'PROSES_ULANG_IN'), 4), 0) as awmasuk4in,
                 coalesce(round(sum(k.qty_in - k.qty_out)
                     filter (where k.kd_transaksi = '799' and k.jns_koreksi = 'KOREKSI2'
                               and k.qty_in > 0), 4), 0) as awkoreksi1,
                 coalesce(round(sum(k.qty_in2 - k.qty_out2)
                     filter (where k.kd_transaksi = '799' and k.jns_koreksi = 'KOREKSI2'
                               and k.qty_in > 0), 4), 0) as awkoreksi2,
                 coalesce(round(sum(k.qty_in)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'KOREKSI2_IN'), 4), 0) as awkoreksi1in,
                 coalesce(round(sum(k.qty_in2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'KOREKSI2_IN'), 4), 0) as awkoreksi2in,
                 coalesce(round(sum(k.qty_out - k.qty_in)
                     filter (where k.kd_transaksi = '794'), 4), 0) as awkeluar1,
                 coalesce(round(sum(k.qty_out2 - k.qty_in2)
                     filter (where k.kd_transaksi = '794'), 4), 0) as awkeluar2,
                 coalesce(round(sum(k.qty_out - k.qty_in)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'KELUAR PROSES'), 4), 0) as awkeluar5,
                 coalesce(round(sum(k.qty_out2 - k.qty_in2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'KELUAR PROSES'), 4), 0) as awkeluar6,
                 coalesce(round(sum(k.qty_out)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'KELUAR_PROSES_OUT'), 4), 0) as awkeluar5out,
                 coalesce(round(sum(k.qty_out2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'KELUAR_PROSES_OUT'), 4), 0) as awkeluar6out,
                 coalesce(round(sum(k.qty_out - k.qty_in)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi in ('KOREKSI2', 'KEMITRAAN', 'RETUR GD WARNA2')
                               and k.qty_in < 0), 4), 0) as awkeluar3,
                 coalesce(round(sum(k.qty_out2 - k.qty_in2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi in ('KOREKSI2', 'KEMITRAAN', 'RETUR GD WARNA2')
                               and k.qty_in < 0), 4), 0) as awkeluar4,
                 coalesce(round(sum(k.qty_out)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi in ('KOREKSI2_OUT', 'KEMITRAAN_OUT',
                                                     'RETUR_GD_WARNA2_OUT')), 4), 0)
                     as awkeluar3out,
                 coalesce(round(sum(k.qty_out2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi in ('KOREKSI2_OUT', 'KEMITRAAN_OUT',
                                                     'RETUR_GD_WARNA2_OUT')), 4), 0)
                     as awkeluar4out
          from ivarto_db3.kartu_stok k
          where k.kd_lokasi = :pkd_lokasi
            and k.kd_item = a.kd_item
            and k.kd_transaksi in ('791', '794', '799')
            and k.tgl < date_trunc('day', cast(:psysdate as timestamp)) + interval '1 day'
      ) s
      where a.kd_jns_item = :pkd_lokasi) x
join ivarto_db3.vitemall i on i.kd_item = x.kd_item
order by x.qty desc, x.qty2 desc, x.nama_item)";

// The 799 raw-yarn list from the ledger rows and the requisitions up to the document day.
const char* const kLedger799 = R"(select x.kd_item, i.nama_item, '10-00000'::text as kd_sub_lokasi,
       x.qty, round(x.qty / 181.44, 4) as qty2, 181.44 as rasio2
from (select a.kd_item,
             (coalesce(g.awmasuk1, 0) + (s.awmasuk3 + s.awmasuk3in)
              + (s.awkoreksi1 + s.awkoreksi1in))
             - (s.awkeluar1 + (s.awkeluar5 + s.awkeluar5out)) as qty
      from ivarto_db3.vitemall a
      join ivarto_db3.vkonversi_item_pgd b on a.kd_item = b.kd_item1
      left join lateral (
          select sum(round(r.qty, 4)) as awmasuk1
          from ivarto_db3.vkonversi_item_grey c
          join (select v.kd_item, sum(coalesce(v.qty, 0)) as qty
                from qrnt02.vvbon_barang_nbb v
                where v.id_bag = 'H' and v.id_sub_bag = 'A'
                  and v.tanggal <= cast(:psysdate as date)
                group by v.kd_item) r on r.kd_item = c.kd_item
          where c.kd_item1 = b.kd_item1
      ) g on true
      cross join lateral (
          select coalesce(round(sum(k.qty_out - k.qty_in) filter (
                     where k.jns_koreksi = 'RETUR GD WARNA'), 4), 0) as awmasuk3,
                 coalesce(round(sum(k.qty_in) filter (
                     where k.jns_koreksi = 'RETUR_GD_WARNA_IN'), 4), 0) as awmasuk3in,
                 coalesce(round(sum(k.qty_out - k.qty_in) filter (
                     where k.jns_koreksi = 'KOREKSI1' and k.qty_in < 0), 4), 0) as awkoreksi1,
                 coalesce(round(sum(k.qty_in) filter (
                     where k.jns_koreksi = 'KOREKSI1_IN'), 4), 0) as awkoreksi1in,
                 coalesce(round(sum(k.qty_in - k.qty_out) filter (
                     where k.kd_transaksi = '791' and k.jns_lokasi = 'LOKASI'), 4), 0)
                     as awkeluar1,
                 coalesce(round(sum(k.qty_in - k.qty_out) filter (
                     where k.jns_koreksi = 'KOREKSI1' and k.qty_in > 0), 4), 0) as awkeluar5,
                 coalesce(round(sum(k.qty_out) filter (
                     where k.jns_koreksi = 'KOREKSI1_OUT'), 4), 0) as awkeluar5out
          from ivarto_db3.kartu_stok k
          where k.kd_lokasi = :pkd_lokasi
            and k.kd_item = a.kd_item
            and (k.kd_transaksi = '791'
                 or (k.kd_transaksi = '799'
                     and k.jns_koreksi in ('RETUR GD WARNA', 'RETUR_GD_WARNA_IN', 'KOREKSI1',
                                           'KOREKSI1_IN', 'KOREKSI1_OUT')))
            and k.tgl < date_trunc('day', cast(:psysdate as timestamp))
      ) s
      where a.kd_jns_item = :pkd_lokasi) x
join ivarto_db3.vitemall i on i.kd_item = x.kd_item
order by x.qty desc, qty2 desc, i.nama_item)";

// Per-item figures taken from one result row, qty and qty2, both zero until filled.
struct Row {
    double qty = 0, qty2 = 0;
};

// Keys each row by its first column, the item code, with the quantities at positions 3 and 4. Both
// the window's lists and the two ledger queries put qty and qty2 there. If an item came back on
// two rows, only the later one would survive in the map.
std::map<QString, Row> rows(const db::Result& r) {
    std::map<QString, Row> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        out[r.text(i, 0)] = {r.value(i, 3).toDouble(), r.value(i, 4).toDouble()};
    }
    return out;
}

// Each test gets its own items and test day. The fixture posts documents for the softcone item and
// files requisitions under grey_, and compare() then holds a list query against a ledger query on
// a chosen day.
class ListLedgerTest : public ::testing::Test {
protected:
    // The ratio 0.25 is stored as both rasio and rasio2 of the created items. The deletes clear
    // rows left by an earlier run that stopped before TearDown, so the softcone item is not paired
    // twice and stale requisitions do not enter the sums.
    void SetUp() override {
        items_ = transferenv::createItems(0.25);
        day_ = transferenv::testDay();
        grey_ = QStringLiteral("GR.") + items_.n;
        db::Connection& c = transferenv::admin();
        const db::Params ids{{"i", {items_.softcone}}, {"r", {grey_}}};
        c.run(QStringLiteral("delete from qrnt02.vvbon_barang_nbb where kd_item = :r"), ids);
        c.run(QStringLiteral("delete from ivarto_db3.konversi_item where kd_item1 = :i"), ids);
        // Pairs the softcone item, as kd_item1, with grey_. kLedger799 reaches the requisitions
        // only through the conversion views joined on kd_item1, and its inner join on
        // vkonversi_item_pgd drops any item without such a pairing.
        c.run(QStringLiteral("insert into ivarto_db3.konversi_item (kd_item1, kd_item2) "
                             "values (:i, :r)"),
              ids);
    }
    // Removes the requisitions and the conversion row, then drops the items together with their
    // documents and ledger rows.
    void TearDown() override {
        db::Connection& c = transferenv::admin();
        const db::Params ids{{"i", {items_.softcone}}, {"r", {grey_}}};
        c.run(QStringLiteral("delete from qrnt02.vvbon_barang_nbb where kd_item = :r"), ids);
        c.run(QStringLiteral("delete from ivarto_db3.konversi_item where kd_item1 = :i"), ids);
        transferenv::dropItems(items_);
    }
    // Time `days` days from the test day at the given hour. Every posting uses 09:00, so a
    // document falls inside its day under both the next-day bound of kLedger794 and the day-start
    // bound of kLedger799.
    QDateTime at(int days, int hour) const { return QDateTime(day_.addDays(days), QTime(hour, 0)); }
    // Posts one line for the softcone item in sub-location 10-00000, dated `days` from the test
    // day, and returns the header's ibukti. The line map is taken by value, so the caller's map is
    // left as it was.
    qlonglong post(const QString& code, int days, const QVariantMap& header, QVariantMap l) {
        l.insert(QStringLiteral("kd_item"), items_.softcone);
        l.insert(QStringLiteral("kd_sub_lokasi"), QStringLiteral("10-00000"));
        return postDocument(code, at(days, 9), header, {l});
    }
    // A 799 document whose kind goes in the header's no_resep, with status KOREKSI_IO; kg goes in
    // qty4 and pieces in qty5.
    void correction(const char* kind, int days, double kg, double pieces) {
        post(QStringLiteral("799"), days, {{"no_resep", kind}, {"status", "KOREKSI_IO"}},
             line({{"qty4", kg}, {"qty5", pieces}}));
    }
    // Files a requisition for grey_ directly in the requisition table, with the id_bag H and
    // id_sub_bag A that kLedger799 filters on. The date carries no time, and kLedger799 counts it
    // up to and including the document day through tanggal <= psysdate.
    void requisition(const char* bon, int days, double kg) {
        transferenv::admin().run(
            QStringLiteral("insert into qrnt02.vvbon_barang_nbb (no_bon, tanggal, id_bag, "
                           "id_sub_bag, kd_item, qty) values (:b, :t, 'H', 'A', :r, :q)"),
            {{"b", {QString::fromLatin1(bon)}},
             {"t", {day_.addDays(days), db::ParamType::Date}},
             {"r", {grey_}},
             {"q", {kg, db::ParamType::Number}}});
    }
    // The list and its ledger sums on one snapshot.
    void compare(const QString& list, const char* ledger, int days) {
        // Both queries get location 10, which each query matches against kd_jns_item. So every
        // item of that kind in the database is compared, not only this test's softcone item.
        db::Connection& c = transferenv::admin();
        const db::Params p{{"pkd_lokasi", {QStringLiteral("10")}},
                           {"psysdate", {day_.addDays(days), db::ParamType::Date}}};
        // Repeatable read gives both queries one snapshot, so a document another connection
        // commits between them cannot make the two sides differ.
        c.run(QStringLiteral("begin isolation level repeatable read"));
        const db::Result mine = c.exec(list, p);
        const db::Result book = c.exec(QString::fromUtf8(ledger), p);
        c.run(QStringLiteral("commit"));
        const auto a = rows(mine), b = rows(book);
        // Equal sizes, together with every ledger item being found in the list, mean both sides
        // hold exactly the same items.
        ASSERT_EQ(a.size(), b.size()) << "day " << days;
        // Without this check, an empty list and an empty ledger result would pass on every day.
        ASSERT_TRUE(a.count(items_.softcone));
        for (const auto& [item, row] : b) {
            ASSERT_TRUE(a.count(item)) << item.toStdString();
            // The tolerance of 1e-9 lies far below the four-place rounding the ledger queries
            // apply to each sum.
            EXPECT_NEAR(a.at(item).qty, row.qty, 1e-9) << item.toStdString() << " day " << days;
            EXPECT_NEAR(a.at(item).qty2, row.qty2, 1e-9) << item.toStdString() << " day " << days;
        }
    }
    // Documents of every kind the two lists count, on both sides of the document days asked
    // about and of the month ends after them.
    void fixture() {
        // Three 791 documents, on days -3, 0 and 40. With psysdate on day 0, kLedger794 counts the
        // day-0 document, while kLedger799 counts it only from day 1, since its bound stops at the
        // start of the document day.
        post("791", -3, {}, line({{"qty1", 10}, {"qty2", 40}}));
        post("791", 0, {}, line({{"qty1", 5}, {"qty2", 20}}));
        post("791", 40, {}, line({{"qty1", 7}, {"qty2", 28}}));
        // Every suffixed kind is posted once on day -2 with 1.25 kg and 3 pieces. The ledger
        // queries sum these from qty_in or qty_out alone. KOREKSI1_IN appears only in kLedger799,
        // and RETUR_GD_WARNA_OUT is in neither query's terms, so the lists must leave it out too.
        for (const char* kind :
             {"KOREKSI2_IN", "PROSES_ULANG_IN", "RETUR_GD_WARNA2_IN", "KEMITRAAN_OUT",
              "KELUAR_PROSES_OUT", "KOREKSI2_OUT", "RETUR_GD_WARNA2_OUT", "KOREKSI1_IN",
              "KOREKSI1_OUT", "RETUR_GD_WARNA_IN", "RETUR_GD_WARNA_OUT"}) {
            correction(kind, -2, 1.25, 3);
        }
        // kinds without a suffix carry their sign
        for (const char* kind : {"KOREKSI2", "RETUR GD WARNA2", "PROSES ULANG", "KELUAR PROSES",
                                 "KOREKSI1", "RETUR GD WARNA"}) {
            // Each kind is posted once with positive amounts on day -1 and once with negative
            // amounts on day 1. This gives the terms split on the sign of qty_in documents of both
            // signs. Day 1 is the first asked day on which kLedger794 counts the negative ones,
            // while kLedger799 counts them from day 35.
            correction(kind, -1, 2.5, 2);
            correction(kind, 1, -0.75, -1);
        }
        // 794 handovers on day -1 and day 35, so days 35 and 60 see both, days -1 to 1 see one and
        // earlier days none.
        post("794", -1, {}, line({{"kd_sub_lokasi2", "21-10000"}, {"qty2", 3}, {"qty7", 12}}));
        post("794", 35, {}, line({{"kd_sub_lokasi2", "21-10000"}, {"qty2", 2}, {"qty7", 8}}));
        // posted last, dated first
        correction("KOREKSI2_IN", -20, 4, 4);
        correction("KOREKSI1_IN", -20, 181.44, 1);
        // posted and unposted again
        const qlonglong id =
            post("794", -1, {}, line({{"kd_sub_lokasi2", "21-10000"}, {"qty2", 1}, {"qty7", 4}}));
        transferenv::admin().run(
            QStringLiteral("select ivarto_db3.unpost(no_nota) from ivarto_db3.bukti "
                           "where ibukti = :b"),
            {{"b", {id, db::ParamType::Integer}}});
        // Requisitions of 500, 90, 70 and 30 kg on days -5, 0, 1 and 45. With U3 changed to 60
        // below, kLedger799 adds 0 on day -30, 500 on days -3 and -1, 590 on day 0, 650 on days 1
        // and 35, and 680 on day 60.
        requisition("U1", -5, 500);
        requisition("U2", 0, 90);
        requisition("U3", 1, 70);
        requisition("U4", 45, 30);
        // Changes U3 after it was filed, so the lists must read the requisition's current quantity
        // rather than the one first entered.
        transferenv::admin().run(
            QStringLiteral("update qrnt02.vvbon_barang_nbb set qty = 60 where no_bon = 'U3' "
                           "and kd_item = :r"),
            {{"r", {grey_}}});
    }

    // Item codes created in SetUp for this test and dropped in TearDown.
    transferenv::Items items_;
    // Anchor day for every document, requisition and snapshot. Tests of one suite get days two
    // apart.
    QDate day_;
    // The code the requisitions are filed under: GR. followed by the items' shared number.
    QString grey_;
};

// Days before the first document, on the documents, the day after, and past the month ends.
const int kDays[] = {-30, -3, -1, 0, 1, 35, 60};

// Holds the 794 list against kLedger794 on each day in kDays, which lie before, on and after the
// fixture's documents.
TEST_F(ListLedgerTest, HandoverListEqualsTheLedger) {
    fixture();
    for (int days : kDays) {
        compare(transfers::softconeResultSql(), kLedger794, days);
    }
}

// The same days for the 799 list, whose totals also take in the requisitions filed under grey_.
TEST_F(ListLedgerTest, RawYarnListEqualsTheLedgerAndTheRequisitions) {
    fixture();
    for (int days : kDays) {
        compare(transfers::rawYarnSql(), kLedger799, days);
    }
}

}  // namespace
