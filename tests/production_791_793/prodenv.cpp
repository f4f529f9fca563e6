/*
 * Shared helpers for the 791 and 793 tests: numbers unique to the process, statements run on the
 * admin connection with triggers off, deletion of one day's documents of a transaction with their
 * ledger rows, a row lookup in a dataset, and the group and machine rows each test adds and
 * removes.
 */
#include "prodenv.h"

#include "db/dataset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace prodenv {

// pid % 1900 is 0 to 1899; times 10 plus a salt digit, this keeps every value between 70000 and
// 88999, always five digits. Example: pid 4000 with salt 7 gives 70000 + 200 x 10 + 7 = 72007.
QString uniqueNumber(int salt) {
    // Stays below 90000: the demo's machines are numbered 90001 and up.
    return QStringLiteral("%1").arg(70000 + (getpid() % 1900) * 10 + salt % 10, 5, 10,
                                    QLatin1Char('0'));
}

// session_replication_role = replica stops ordinary PostgreSQL triggers from firing on this
// connection. origin is restored on return and also before an exception from fn is rethrown, so
// later statements on the shared admin connection fire triggers again.
void unguarded(const std::function<void(db::Connection&)>& fn) {
    db::Connection& c = admin();
    c.run(QStringLiteral("set session_replication_role = replica"));
    try {
        fn(c);
    } catch (...) {
        c.run(QStringLiteral("set session_replication_role = origin"));
        throw;
    }
    c.run(QStringLiteral("set session_replication_role = origin"));
}

void deleteDocuments(const QString& code, const QDate& day) {
    const db::Params p{{"k", {code}},
                       {"a", {QDateTime(day, {0, 0}), db::ParamType::Date}},
                       {"b", {QDateTime(day, {23, 59, 59}), db::ParamType::Date}}};
    // The ledger rows go with the triggers on, so that the sums and totals follow them.
    admin().run(QStringLiteral("delete from ivarto_db3.kartu_stok where kd_transaksi = :k and "
                               "tgl between :a and :b"),
                p);
    // Lines go before headers, because the line delete finds its rows through the headers'
    // transaction code and date, which run from 00:00 to 23:59:59 inclusive.
    unguarded([&](db::Connection& c) {
        c.run(QStringLiteral("delete from ivarto_db3.bukti_detail where ibukti in (select ibukti "
                             "from ivarto_db3.bukti where kd_transaksi = :k and tgl between :a "
                             "and :b)"),
              p);
        c.run(QStringLiteral("delete from ivarto_db3.bukti where kd_transaksi = :k and tgl "
                             "between :a and :b"),
              p);
    });
}

// Returns -1 for a null or inactive dataset as well as when no row matches; values are compared as
// strings.
int rowOf(const db::Dataset* ds, const QString& field, const QString& value) {
    for (int r = 0; ds && ds->isActive() && r < ds->rowCount(); ++r) {
        if (ds->value(r, field).toString() == value) {
            return r;
        }
    }
    return -1;
}

// The group is placed under kel '10'; the machine row gets type MESIN, unit KG and eff 90, with
// kps bound as a number and jml as an integer.
void addGroupAndMachine(const Machine& m) {
    db::Connection& c = admin();
    c.run(QStringLiteral("insert into ivarto_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, "
                         "kd_kel) values (:g, 'UJI ' || :g, '10')"),
          {{"g", {m.group}}});
    c.run(QStringLiteral("insert into ivarto_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, "
                         "jns_lokasi, kd_benang, spesifikasi, kps, satuan, eff, jml) values "
                         "(:l, :m, 'MESIN', :g, :s, :k, 'KG', 90, :j)"),
          {{"l", {m.location}},
           {"m", {m.code}},
           {"g", {m.group}},
           {"s", {m.spec}},
           {"k", {m.kps, db::ParamType::Number}},
           {"j", {m.jml, db::ParamType::Integer}}});
}

// Removes the machine row first, then the group it names in kd_benang, in the reverse order of
// addGroupAndMachine.
void dropGroupAndMachine(const QString& machine, const QString& group) {
    db::Connection& c = admin();
    c.run(QStringLiteral("delete from ivarto_db3.sub_lokasi where kd_sub_lokasi = :m"),
          {{"m", {machine}}});
    c.run(QStringLiteral("delete from ivarto_db3.sub_kelompok where kd_sub_kel = :g"),
          {{"g", {group}}});
}

}  // namespace prodenv
