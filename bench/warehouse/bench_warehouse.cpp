// What the warehouse clerk waits for on a short and a long history: the 682 stock list and the
// 681 work-table fill with its list (the windows' own statements), and the fetch of a 200-line
// drying handover into a receipt. Each database gets one warm-up run per measure, then the runs
// alternate between the databases so that a busy moment of the machine falls on both.
//
// Usage: bench_warehouse [--runs N] "<label>=<conninfo>" "<label>=<conninfo>" ...
//   e.g. bench_warehouse 100k="host=... dbname=demo100k" 1M="host=... dbname=demo1m"
// The connections are maintenance accounts: the fetch's source and receipt are made and removed
// by the program. Prints the median and range per measure and database, and the ratio of the
// last database's median to the first's; exits with 1 when a list's ratio exceeds 1.5.
#include "db/connection.h"
#include "db/dataset.h"
#include "warehouse/issues.h"
#include "warehouse/receipts.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#ifndef KALIMBO_BUILD_TYPE
#define KALIMBO_BUILD_TYPE "unknown"
#endif

namespace {

constexpr double kListRatioLimit = 1.5;
// The demo's open document month, after the history (which its lock date closes).
const QDate kDocDate(2026, 12, 10);
const QString kTag = QStringLiteral("BENCH-GW");

struct Database {
    QString label;
    std::unique_ptr<db::Connection> conn;
    QVariant receipt;  // the 881 the fetch fills
    QString source;    // the 796 it fetches
};

struct Measure {
    QString name;
    bool list = false;  // held to the ratio limit
    std::function<void(Database&)> run;
};

void readAll(db::Dataset& ds) {
    for (int r = 0; r < ds.rowCount(); ++r) ds.value(r, 0);
}

void stockList(Database& d) {
    db::Dataset ds(d.conn.get());
    ds.setSql(warehouse::stockListSql(warehouse::Issue::Keluar));
    ds.setReadOnly(true);
    ds.setPrepared(true);
    ds.setParam(QStringLiteral("vjns_brg"), QStringLiteral("30"));
    ds.setParam(QStringLiteral("tgl"), kDocDate, db::ParamType::Date);
    ds.setParam(QStringLiteral("fitem"), QString());
    ds.setParam(QStringLiteral("fwarna"), QString());
    ds.open();
    readAll(ds);
}

void workTable(Database& d) {
    d.conn->run(QStringLiteral("select ivarto_db3.proc_temp_lookup_gw(:a, :b)"),
                {{"a", {kDocDate, db::ParamType::Date}}, {"b", {kDocDate, db::ParamType::Date}}});
    db::Dataset ds(d.conn.get());
    ds.setSql(warehouse::stockListSql(warehouse::Issue::Persiapan));
    ds.setReadOnly(true);
    ds.setParam(QStringLiteral("fitem"), QString());
    ds.setParam(QStringLiteral("fwarna"), QString());
    ds.open();
    readAll(ds);
}

void fetch(Database& d) {
    warehouse::replaceReceiptLines(*d.conn, warehouse::Receipt::HasilCelup, d.receipt, d.source);
}

void dropFixture(db::Connection& c) {
    c.run(QStringLiteral("set session_replication_role = replica"));
    c.run(QStringLiteral("delete from ivarto_db3.kartu_stok where ibukti in (select ibukti from "
                         "ivarto_db3.bukti where keterangan = :t)"),
          {{"t", {kTag}}});
    c.run(QStringLiteral("delete from ivarto_db3.nomor_dokumen where no_nota like :t || '%'"),
          {{"t", {kTag}}});
    c.run(QStringLiteral("delete from ivarto_db3.bukti_detail where ibukti in (select ibukti "
                         "from ivarto_db3.bukti where keterangan = :t)"),
          {{"t", {kTag}}});
    c.run(QStringLiteral("delete from ivarto_db3.bukti where keterangan = :t"), {{"t", {kTag}}});
    c.run(QStringLiteral("delete from ivarto_db3.bukti_detail4 where ibukti in (select ibukti "
                         "from ivarto_db3.bukti4 where no_bukti like :t || '%')"),
          {{"t", {kTag}}});
    c.run(QStringLiteral("delete from ivarto_db3.bukti4 where no_bukti like :t || '%'"),
          {{"t", {kTag}}});
    c.run(QStringLiteral("set session_replication_role = origin"));
}

// A posted 796 of 200 lines over the demo's translated drying items, and an empty 881.
void makeFixture(Database& d) {
    db::Connection& c = *d.conn;
    dropFixture(c);
    const qlonglong id =
        c.scalar(QStringLiteral("insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, "
                                "grup, status, keterangan) values ('796', :t, '312', '1', 'A', "
                                "'MUTASI', :k) returning ibukti"),
                 {{"t", {kDocDate, db::ParamType::Date}}, {"k", {kTag}}})
            .toLongLong();
    c.run(QStringLiteral(
              "insert into ivarto_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, "
              "kd_sub_lokasi2, rasio, kd_satuan, kd_warna, no_batch, qty2, qty7) "
              "select :b, '22.' || substr(k.kd_item30, 4), 'BENCH', '22-00000', '22-10000', 1.2, "
              "'KG', 'W0001', 'B' || g, 12, 10 "
              "from generate_series(1, 200) g "
              "cross join lateral (select kd_item30 from ivarto_db3.konversi_kel_benang "
              "order by kd_item30 offset (g % 5) limit 1) k"),
          {{"b", {id, db::ParamType::Integer}}});
    d.source = kTag + QStringLiteral("-796");
    c.run(QStringLiteral("update ivarto_db3.bukti set ispost = '1', no_nota = :n where ibukti = "
                         ":b"),
          {{"n", {d.source}}, {"b", {id, db::ParamType::Integer}}});
    d.receipt =
        c.scalar(QStringLiteral("insert into ivarto_db3.bukti4 (kd_transaksi, tgl, no_bukti, "
                                "kd_div, shift, grup, status) values ('881', :t, :n, '220', '0', "
                                "'E', 'IN') returning ibukti"),
                 {{"t", {kDocDate, db::ParamType::Date}}, {"n", {d.source}}});
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 7;
    if (args.size() >= 2 && args[0] == QLatin1String("--runs")) {
        runs = std::max(5, args[1].toInt());
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: bench_warehouse [--runs N] \"<label>=<conninfo>\" ...\n");
        return 2;
    }
    std::vector<Database> dbs;
    for (const QString& a : args) {
        const int eq = a.indexOf(QLatin1Char('='));
        dbs.push_back({a.left(eq), db::Connection::open(a.mid(eq + 1)), {}, {}});
    }
    std::printf("build type: %s; %d runs per figure after one warm-up; load average at start: ",
                KALIMBO_BUILD_TYPE, runs);
    std::fflush(stdout);
    std::system("cut -d' ' -f1-3 /proc/loadavg");
    for (Database& d : dbs) {
        const db::Result r = d.conn->exec(
            "select (select count(*) from ivarto_db3.bukti_detail)"
            " + (select count(*) from ivarto_db3.bukti_detail4)"
            " + (select count(*) from ivarto_db3.bukti_detail2)"
            " + (select count(*) from ivarto_db3.bukti_detail_mkl),"
            " (select count(*) from ivarto_db3.kartu_stok)");
        std::printf("%s: %s document lines, %s ledger rows\n", qPrintable(d.label),
                    qPrintable(r.text(0, 0)), qPrintable(r.text(0, 1)));
        makeFixture(d);
    }
    const std::vector<Measure> measures{
        {"682 stock list (gd_stok4_hari + carried over)", true, stockList},
        {"681 work-table fill and list", true, workTable},
        {"881 fetch of a 200-line handover", false, fetch}};
    std::printf("\n%-44s", "measure");
    for (const Database& d : dbs)
        std::printf(" %24s", qPrintable(d.label + " median (min-max) ms"));
    std::printf(" %7s\n", "ratio");
    bool failed = false;
    for (const Measure& m : measures) {
        std::vector<std::vector<double>> times(dbs.size());
        for (Database& d : dbs) m.run(d);
        for (int r = 0; r < runs; ++r) {
            for (std::size_t i = 0; i < dbs.size(); ++i) {
                QElapsedTimer t;
                t.start();
                m.run(dbs[i]);
                times[i].push_back(double(t.nsecsElapsed()) / 1e6);
            }
        }
        std::printf("%-44s", qPrintable(m.name));
        for (const auto& v : times) {
            std::printf(" %10.1f (%5.1f-%6.1f)", median(v), *std::min_element(v.begin(), v.end()),
                        *std::max_element(v.begin(), v.end()));
        }
        const double ratio = median(times.back()) / median(times.front());
        const bool over = m.list && dbs.size() > 1 && ratio > kListRatioLimit;
        failed = failed || over;
        std::printf(" %7.2f%s\n", ratio, over ? "  OVER" : "");
        std::fflush(stdout);
    }
    for (Database& d : dbs) dropFixture(*d.conn);
    if (failed)
        std::printf("\nFAILED: a ratio exceeds %.1f\n", kListRatioLimit);
    return failed ? 1 : 0;
}
