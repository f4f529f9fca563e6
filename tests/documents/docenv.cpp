/*
 * Creates and removes the database rows that the document tests rely on, always through the admin
 * connection. createDyeingFixture builds one process's yarn group, machine, two items and a posted
 * handover of stock. It calls dropDyeingFixture first, so rows left by an interrupted run with the
 * same codes are cleared before anything is inserted. insertDyeingDocument writes an unposted 792
 * document without going through the entry controller. deleteDocuments clears one code's documents
 * in a date range. Both deleting functions switch triggers off only for the document rows and
 * switch them back on before returning, because the connection is shared.
 */
#include "docenv.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace docenv {

DyeingFixture createDyeingFixture(const QDateTime& stockDate, double pieces) {
    // Five-digit suffix built from the process id and a random digit. For pid 12345 and a draw of
    // 7 it is 9000 + 345 * 10 + 7 = 12457, giving group T12457, machine 21-92457 and items
    // 10.12457 and 21.12457. A sum below 10000, such as 9000, is zero-padded to 09000.
    const QString n =
        QStringLiteral("%1").arg(9000 + (getpid() % 1000) * 10 + static_cast<int>(std::rand() % 10),
                                 5, 10, QLatin1Char('0'));
    DyeingFixture f;
    f.group = QStringLiteral("T") + n;
    f.machine = QStringLiteral("21-9") + n.right(4);
    f.softconeItem = QStringLiteral("10.") + n;
    f.dyedItem = QStringLiteral("21.") + n;
    db::Connection& c = admin();
    // Clears leftovers carrying the same codes first, so that the inserts below do not collide
    // with rows from an earlier run.
    dropDyeingFixture(f);
    c.run(QStringLiteral("insert into ivarto_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, "
                         "kd_kel) values (:g, 'UJI ' || :g, '10')"),
          {{"g", {f.group}}});
    c.run(QStringLiteral("insert into ivarto_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, "
                         "kd_benang, spesifikasi, kps, satuan, eff, jml) values ('21', :m, "
                         "'MESIN', :g, 'MESIN UJI', 250, 'KG', 90, 200)"),
          {{"m", {f.machine}}, {"g", {f.group}}});
    // The softcone item gets kind 10 and the dyed item kind 21; both get ratio 1.25 and the new
    // group.
    for (const auto& [code, kind] : {std::pair{f.softconeItem, QStringLiteral("10")},
                                     std::pair{f.dyedItem, QStringLiteral("21")}}) {
        c.run(QStringLiteral("insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, "
                             "kd_satuan, kd_kel, kd_sub_kel, rasio, rasio2) values (:i, :k, "
                             "'BENANG UJI ' || :i, 'KG', '10', :g, 1.25, 1.25)"),
              {{"i", {code}}, {"k", {kind}}, {"g", {f.group}}});
    }
    // The handover header is inserted unposted and its generated ibukti is read back, so the
    // detail line and the posting update below can refer to it.
    f.handover = c.scalar(QStringLiteral("insert into ivarto_db3.bukti (kd_transaksi, tgl, ispost, "
                                         "kd_div, shift, grup, status) values ('794', :t, '0', "
                                         "'312', '1', 'A', 'MUTASI') returning ibukti"),
                          {{"t", {stockDate, db::ParamType::Date}}})
                     .toLongLong();
    // Both kg columns get pieces * 1.25, and qty7 gets the piece count, so 40 pieces give 50 kg.
    // The goods move from sub-location 10-00000 to 21-10000.
    c.run(QStringLiteral("insert into ivarto_db3.bukti_detail (ibukti, kd_item, keterangan, "
                         "kd_sub_lokasi, kd_sub_lokasi2, rasio, qty2, qty7, qty1) values (:b, :i, "
                         "'UJI', '10-00000', '21-10000', 1.25, :kg, :pcs, :kg)"),
          {{"b", {f.handover, db::ParamType::Integer}},
           {"i", {f.softconeItem}},
           {"kg", {pieces * 1.25, db::ParamType::Number}},
           {"pcs", {pieces, db::ParamType::Number}}});
    // Posting and numbering are done as a separate update after the detail line exists, so the
    // header is posted with its line already in place.
    c.run(QStringLiteral("update ivarto_db3.bukti set ispost = '1', no_nota = 'U794-' || ibukti "
                         "where ibukti = :b"),
          {{"b", {f.handover, db::ParamType::Integer}}});
    return f;
}

void dropDyeingFixture(const DyeingFixture& f) {
    db::Connection& c = admin();
    // Posted documents are protected; the maintenance account removes its own test data.
    // The ledger rows go with the triggers on, so that the sums and totals follow them.
    c.run(QStringLiteral("delete from ivarto_db3.kartu_stok where kd_item in (:a, :b)"),
          {{"a", {f.softconeItem}}, {"b", {f.dyedItem}}});
    // In PostgreSQL the replica role stops ordinary triggers from firing, so the protection of
    // posted documents does not block the two deletes below.
    c.run(QStringLiteral("set session_replication_role = replica"));
    // Headers must go before their detail lines, because this subquery finds them through the
    // detail rows carrying the fixture's items.
    c.run(QStringLiteral("delete from ivarto_db3.bukti where ibukti in (select ibukti from "
                         "ivarto_db3.bukti_detail where kd_item in (:a, :b))"),
          {{"a", {f.softconeItem}}, {"b", {f.dyedItem}}});
    c.run(QStringLiteral("delete from ivarto_db3.bukti_detail where kd_item in (:a, :b)"),
          {{"a", {f.softconeItem}}, {"b", {f.dyedItem}}});
    // The role lasts for the session, so it is restored before the master rows are deleted and
    // before any later statement on the shared admin connection.
    c.run(QStringLiteral("set session_replication_role = origin"));
    c.run(QStringLiteral("delete from ivarto_db3.item where kd_item in (:a, :b)"),
          {{"a", {f.softconeItem}}, {"b", {f.dyedItem}}});
    c.run(QStringLiteral("delete from ivarto_db3.sub_lokasi where kd_sub_lokasi = :m"),
          {{"m", {f.machine}}});
    c.run(QStringLiteral("delete from ivarto_db3.sub_kelompok where kd_sub_kel = :g"),
          {{"g", {f.group}}});
}

// The header is inserted unposted with code 792. Each Line adds one detail row with a fixed item,
// machine and colour, pieces * 1.25 as kg in qty1 and the lot in kd_item2. An empty vector leaves
// a header with no lines. Returns the new ibukti.
qlonglong insertDyeingDocument(const QDateTime& tgl, const QString& noNota,
                               const std::vector<Line>& lines, const QString& shift,
                               const QString& group) {
    db::Connection& c = admin();
    const qlonglong id =
        c.scalar(
             QStringLiteral("insert into ivarto_db3.bukti (kd_transaksi, tgl, ispost, no_nota, "
                            "shift, grup, kd_div, status, jenis) values ('792', :t, '0', :n, "
                            ":s, :g, '312', 'IN', '-') returning ibukti"),
             {{"t", {tgl, db::ParamType::Date}}, {"n", {noNota}}, {"s", {shift}}, {"g", {group}}})
            .toLongLong();
    for (const Line& l : lines) {
        c.run(QStringLiteral(
                  "insert into ivarto_db3.bukti_detail (ibukti, kd_item, keterangan, "
                  "kd_sub_lokasi, no_mesin, rasio, qty1, qty2, qty3, qty4, kd_warna, "
                  "no_batch, kd_item2) values (:b, '21.00001', 'BENANG CD 20S CELUP', "
                  "'21-00000', '21-90001', 1.25, :kg, :pcs, 200, 250, 'W0001', 'B1', :lot)"),
              {{"b", {id, db::ParamType::Integer}},
               {"kg", {l.pieces * 1.25, db::ParamType::Number}},
               {"pcs", {l.pieces, db::ParamType::Number}},
               {"lot", {l.lot}}});
    }
    return id;
}

// Searches the current suite linearly for the running test. It returns 0 when no suite is active
// or the test is not found.
int testIndex() {
    const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    const ::testing::TestInfo* current = ::testing::UnitTest::GetInstance()->current_test_info();
    for (int i = 0; suite && i < suite->total_test_count(); ++i) {
        if (suite->GetTestInfo(i) == current) {
            return i;
        }
    }
    return 0;
}

void deleteDocuments(const QString& code, const QDateTime& from, const QDateTime& to) {
    db::Connection& c = admin();
    // Ledger rows go first, with triggers still on.
    c.run(QStringLiteral("delete from ivarto_db3.kartu_stok where kd_transaksi = :k and tgl "
                         "between :a and :b"),
          {{"k", {code}}, {"a", {from, db::ParamType::Date}}, {"b", {to, db::ParamType::Date}}});
    c.run(QStringLiteral("set session_replication_role = replica"));
    // With triggers off, detail rows are deleted before their headers, because this subquery finds
    // the headers' ids through bukti.
    c.run(QStringLiteral("delete from ivarto_db3.bukti_detail where ibukti in (select ibukti from "
                         "ivarto_db3.bukti where kd_transaksi = :k and tgl between :a and :b)"),
          {{"k", {code}}, {"a", {from, db::ParamType::Date}}, {"b", {to, db::ParamType::Date}}});
    c.run(QStringLiteral("delete from ivarto_db3.bukti where kd_transaksi = :k and tgl between :a "
                         "and :b"),
          {{"k", {code}}, {"a", {from, db::ParamType::Date}}, {"b", {to, db::ParamType::Date}}});
    c.run(QStringLiteral("set session_replication_role = origin"));
}

}  // namespace docenv
