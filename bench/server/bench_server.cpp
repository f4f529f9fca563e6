// What the user waits for on a short and a long history: the pick lists (run through the same
// dataset path and with the same statement text as the windows), the station stock, the
// warehouse issue lists (682 and the 681 fill at the document day), and the WIP fills of a
// month and of a year. Each database gets one warm-up run per statement, then
// the runs alternate between the databases so that a busy moment of the machine falls on both.
//
// Usage: bench_server [--runs N] [--only TEXT] "<label>=<conninfo>" "<label>=<conninfo>" ...
//   --only keeps the statements whose name contains TEXT (repeatable).
//   e.g. bench_server 100k="host=... dbname=demo100k" 1M="host=... dbname=demo1m"
// Prints, per statement and database, the median and the range of the runs, and the ratio of
// the last database's median to the first's. Exits with 1 when a list's ratio exceeds 1.5.
#include "db/connection.h"
#include "db/dataset.h"
#include "production/hasilcelupfrm.h"
#include "production/hasilpengeringfrm.h"
#include "production/hasilsoftconesfrm.h"
#include "transfers/maklonfrm.h"
#include "transfers/permintaankoreksicelupfrm.h"
#include "transfers/permintaankoreksifrm.h"
#include "transfers/pindahlokasi2frm.h"
#include "transfers/transferkit.h"
#include "warehouse/issues.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#ifndef KALIMBO_BUILD_TYPE
// Printed in the header so figures can be matched to the build; "unknown" when the build defines
// none.
#define KALIMBO_BUILD_TYPE "unknown"
#endif

namespace {

// Applied only to measures with list set and only when more than one database is given.
constexpr double kListRatioLimit = 1.5;

// The demo's open document month, after the history (which its lock date closes).
const QDate kDocDate(2026, 12, 10);

// The label before '=' and the connection this struct owns; argument order is kept, and the ratio
// compares the last entry with the first.
struct Database {
    QString label;
    std::unique_ptr<db::Connection> conn;
};

// name is printed and is also what --only matches against.
struct Measure {
    QString name;
    bool list = false;  // held to the ratio limit
    std::function<void(db::Connection&)> run;
};

// A pick list as the window opens it: a read-only, prepared dataset with its binds.
std::function<void(db::Connection&)> pickList(const QString& sql,
                                              std::vector<std::pair<QString, db::Param>> binds,
                                              bool prepared = true) {
    // sql, binds and prepared are copied into the closure, so each call opens a fresh dataset with
    // the same text and binds; prepared is false only for the measure that shows planning at every
    // open.
    return [sql, binds, prepared](db::Connection& c) {
        db::Dataset ds(&c);
        ds.setSql(sql);
        ds.setReadOnly(true);
        ds.setPrepared(prepared);
        for (const auto& [name, p] : binds) ds.setParam(name, p.value, p.type);
        ds.open();
        // the grid reads what it shows
        for (int r = 0; r < ds.rowCount(); ++r) ds.value(r, 0);
    };
}

std::function<void(db::Connection&)> fill(const QString& call, const QString& view, QDate from,
                                          QDate to) {
    // Binds the period as pawal and pakhir Date values and runs the procedure call, then selects
    // the whole view it filled; the read's result is discarded.
    return [call, view, from, to](db::Connection& c) {
        const db::Params p{{"pawal", {QVariant(from), db::ParamType::Date}},
                           {"pakhir", {QVariant(to), db::ParamType::Date}}};
        c.exec(call, p);
        c.exec(QStringLiteral("select * from ") + view);
    };
}

// The same fill for the second month of each database's own history: far back on a long
// history, so its cost shows whether the opening is read from the nearer end.
std::function<void(db::Connection&)> secondMonthFill(const QString& call, const QString& view) {
    // Shared through a pointer so every copy of the closure sees one cache; keyed by connection,
    // so the first-date query runs once per database, during its warm-up, and stays out of the
    // timed runs.
    auto months = std::make_shared<std::map<db::Connection*, QDate>>();
    return [call, view, months](db::Connection& c) {
        auto it = months->find(&c);
        if (it == months->end()) {
            const QDate first =
                c.scalar(QStringLiteral("select min(tgl)::date from ivarto_db3.kartu_stok"))
                    .toDate();
            it = months->emplace(&c, QDate(first.year(), first.month(), 1).addMonths(1)).first;
        }
        // A history whose first row is on day 17 of month 3 is filled from day 1 to day 30 of
        // month 4; addMonths(1).addDays(-1) gives the last day of that month.
        fill(call, view, it->second, it->second.addMonths(1).addDays(-1))(c);
    };
}

std::vector<Measure> measures() {
    // The document day as a Date and an integer 0 for the ibukti binds; both are shared by several
    // lists below.
    const db::Param date{QVariant(kDocDate), db::ParamType::Date};
    const db::Param noDoc{QVariant(0), db::ParamType::Integer};
    std::vector<Measure> m;
    // Used twice, prepared and not, so the difference between the two 792 figures is the cost of
    // planning at each open; the unprepared one is not held to the ratio limit.
    const std::vector<std::pair<QString, db::Param>> dyeing{{"vjns_brg", {QVariant("21")}},
                                                            {"vjns_item", {QVariant("21")}},
                                                            {"vkd_benang", {QVariant("CD20")}},
                                                            {"pfilter", {QVariant("")}},
                                                            {"psysdate", date},
                                                            {"ibukti", noDoc}};
    m.push_back({"792 item list (dyeing result)", true,
                 pickList(production::dyeingAvailabilitySql(), dyeing)});
    m.push_back({"792 item list, planned at every open", false,
                 pickList(production::dyeingAvailabilitySql(), dyeing, false)});
    m.push_back(
        {"791 item list (softcone result)", true,
         pickList(production::softconeAvailabilitySql(), {{"vjns_brg", {QVariant("10")}},
                                                          {"vkd_benang", {QVariant("CD20")}},
                                                          {"pfilter", {QVariant("")}},
                                                          {"psysdate", date},
                                                          {"ibukti", noDoc}})});
    // The statement comes as lines and is joined with newlines into one text.
    m.push_back({"793 colour/batch list (drying result)", true,
                 pickList(production::dryingColourBatchSql().join(QLatin1Char('\n')),
                          {{"vkd_benang", {QVariant("22.00001")}}})});
    // The end of the document day, for the binds named tgl, where date is the day itself.
    const db::Param dayEnd{QVariant(kDocDate.endOfDay()), db::ParamType::Date};
    const std::vector<std::pair<QString, db::Param>> softcone{{"pkd_lokasi", {QVariant("10")}},
                                                              {"psysdate", date}};
    m.push_back(
        {"794 list (softcone results)", true, pickList(transfers::softconeResultSql(), softcone)});
    for (const char* code : {"795", "796"}) {
        // 795 binds "21" and 796 binds "22" to both station parameters.
        const QString station = QLatin1String(code) == QLatin1String("795") ? "21" : "22";
        m.push_back({QStringLiteral("%1 list (batches of the location)").arg(code), true,
                     pickList(transfers::stationStockSql(QString::fromLatin1(code)),
                              {{"vjns_brg", {QVariant(station)}},
                               {"vjns_lokasi", {QVariant(station)}},
                               {"tgl", dayEnd},
                               {"ibukti", noDoc}})});
    }
    // Uses the same location and date binds as the 794 list.
    m.push_back(
        {"799 raw-yarn list (DALAM_PROSES)", true, pickList(transfers::rawYarnSql(), softcone)});
    for (const char* code : {"804", "807"}) {
        // 804 binds "21" and 807 binds "22"; dyeingStockSql also takes the document date itself.
        const QString station = QLatin1String(code) == QLatin1String("804") ? "21" : "22";
        m.push_back(
            {QStringLiteral("%1 list (correction stock)").arg(code), true,
             pickList(transfers::dyeingStockSql(kDocDate), {{"vjns_brg", {QVariant(station)}},
                                                            {"vjns_lokasi", {QVariant(station)}},
                                                            {"tgl", dayEnd},
                                                            {"pfilter", {QVariant("")}}})});
    }
    // Both toll item lists open with no binds.
    m.push_back({"797 item list (PENGERING)", true,
                 pickList(transfers::tollItemSql("797", "PENGERING"), {})});
    m.push_back(
        {"798 item list (CELUP)", true, pickList(transfers::tollItemSql("798", "CELUP"), {})});
    // tgl before the day after the document day keeps every ledger row of the document day,
    // whatever its time, and nothing later.
    m.push_back({"station stock as of a date (vkartu_stok_p1)", true,
                 pickList(QStringLiteral("select kd_item, sum(qty_in - qty_out) as qty,"
                                         " sum(qty_in2 - qty_out2) as qty2"
                                         " from ivarto_db3.vkartu_stok_p1"
                                         " where kd_lokasi = :lokasi and tgl < :tgl"
                                         " group by kd_item order by kd_item"),
                          {{"lokasi", {QVariant("21")}},
                           {"tgl", {QVariant(kDocDate.addDays(1)), db::ParamType::Date}}})});
    m.push_back({"682 stock list (warehouse issues)", true,
                 pickList(warehouse::stockListSql(warehouse::Issue::Keluar),
                          {{"vjns_brg", {QVariant("30")}},
                           {"tgl", date},
                           {"fitem", {QVariant("")}},
                           {"fwarna", {QVariant("")}}})});
    // 681 as the window does it when the header date is set: the fill for the document day,
    // then the list over the work table.
    m.push_back(
        {"681 work-table fill (document day)", true, [](db::Connection& c) {
             const db::Param day{QVariant(kDocDate), db::ParamType::Date};
             // One name bound once fills both arguments with the same day.
             c.exec(QStringLiteral("select ivarto_db3.proc_temp_lookup_gw(:a, :a)"), {{"a", day}});
         }});
    m.push_back(
        {"681 fill and stock list", true, [](db::Connection& c) {
             const db::Param day{QVariant(kDocDate), db::ParamType::Date};
             c.exec(QStringLiteral("select ivarto_db3.proc_temp_lookup_gw(:a, :a)"), {{"a", day}});
             // Runs after the fill on the same connection, in the order the window uses; only the
             // two filters are bound.
             pickList(warehouse::stockListSql(warehouse::Issue::Persiapan),
                      {{"fitem", {QVariant("")}}, {"fwarna", {QVariant("")}}})(c);
         }});
    // Fixed periods, the same for every database, unlike the second-month fill.
    const QDate monthFrom(2026, 11, 1), monthTo(2026, 11, 30);
    const QDate yearFrom(2026, 1, 1), yearTo(2026, 12, 31);
    // proc only names the measure; call and view are what run. proc_temp_lookup_gw's call uses
    // only :pakhir, so its month and year figures differ only in the end date.
    const struct {
        const char* proc;
        const char* call;
        const char* view;
    } fills[] = {
        {"proc_temp_mutasi_softcone0",
         "select ivarto_db3.proc_temp_mutasi_softcone0(:pawal, :pakhir)",
         "ivarto_db3.vmutasisoft0"},
        {"proc_temp_mutasi_softcone1",
         "select ivarto_db3.proc_temp_mutasi_softcone1(:pawal, :pakhir)",
         "ivarto_db3.vmutasisoft1"},
        {"proc_temp_mutasi_pengering0",
         "select ivarto_db3.proc_temp_mutasi_pengering0(:pawal, :pakhir)",
         "ivarto_db3.vmutasikering0"},
        {"proc_temp_mutasi_pengering1",
         "select ivarto_db3.proc_temp_mutasi_pengering1(:pawal, :pakhir)",
         "ivarto_db3.vmutasikering1"},
        {"proc_celup", "select ivarto_db3.proc_celup(:pawal, :pakhir, '21', 1)",
         "ivarto_db3.vinfomutasicelup"},
        {"proc_celup2", "select ivarto_db3.proc_celup2(:pawal, :pakhir, '21', '10', 1)",
         "ivarto_db3.vinfomutasicelup"},
        {"proc_temp_lookup_gw", "select ivarto_db3.proc_temp_lookup_gw(:pakhir, :pakhir)",
         "ivarto_db3.temp_lookup_gw"},
        {"proc_temp_mutasi_gw", "select ivarto_db3.proc_temp_mutasi_gw(:pawal, :pakhir)",
         "ivarto_db3.temp_mutasi_gw"},
        {"proc_mutasigw_benang_info1_23",
         "select ivarto_db3.proc_mutasigw_benang_info1_23(:pawal, :pakhir, 1, '30')",
         "ivarto_db3.vinfomutasigw1_detail"},
        {"proc_wip_jetdyeing", "select ivarto_db3.proc_wip_jetdyeing(:pawal, :pakhir)",
         "ivarto_db3.wip_jetdyeing"},
    };
    // Three measures per procedure; the second-month one is kept out of the ratio limit since each
    // database fills its own month there.
    for (const auto& f : fills) {
        m.push_back({QStringLiteral("WIP month: ") + f.proc, true,
                     fill(f.call, f.view, monthFrom, monthTo)});
        m.push_back(
            {QStringLiteral("WIP year: ") + f.proc, true, fill(f.call, f.view, yearFrom, yearTo)});
        m.push_back({QStringLiteral("WIP 2nd month of history: ") + f.proc, false,
                     secondMonthFill(f.call, f.view)});
    }
    return m;
}

// Takes the vector by value, so sorting leaves the caller's times in run order; an even count
// averages the middle pair: 4, 1, 3, 2 gives 2.5. runs is at least 5, so v is never empty.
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
    QStringList only;
    // Options come in pairs before the first database argument; an unrecognised option ends the
    // loop and stays in args.
    while (args.size() >= 2 && args[0].startsWith(QLatin1String("--"))) {
        if (args[0] == QLatin1String("--runs")) {
            // Clamped to at least 5: "--runs 2" and a non-numeric value, which converts to 0, both
            // give 5.
            runs = std::max(5, args[1].toInt());
        } else if (args[0] == QLatin1String("--only")) {
            // Repeatable: each --only adds a text.
            only << args[1];
        } else {
            break;
        }
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr,
                     "usage: bench_server [--runs N] [--only TEXT] \"<label>=<conninfo>\" ...\n");
        return 2;
    }
    std::vector<Database> dbs;
    for (const QString& a : args) {
        // The label ends at the first '=', so the conninfo may hold more '=' signs; with none, the
        // label and the conninfo both become the whole argument.
        const int eq = a.indexOf(QLatin1Char('='));
        dbs.push_back({a.left(eq), db::Connection::open(a.mid(eq + 1))});
    }
    std::printf("build type: %s; %d runs per figure after one warm-up; load average at start: ",
                KALIMBO_BUILD_TYPE, runs);
    // Flushed first so the header comes before the child's output on the same line.
    std::fflush(stdout);
    std::system("cut -d' ' -f1-3 /proc/loadavg");
    for (Database& d : dbs) {
        // Document lines summed over four tables, the ledger size and its date span, so the ratios
        // can be read against each database's history.
        const db::Result r = d.conn->exec(
            "select (select count(*) from ivarto_db3.bukti_detail)"
            " + (select count(*) from ivarto_db3.bukti_detail4)"
            " + (select count(*) from ivarto_db3.bukti_detail2)"
            " + (select count(*) from ivarto_db3.bukti_detail_mkl),"
            " (select count(*) from ivarto_db3.kartu_stok),"
            " (select min(tgl)::date || ' .. ' || max(tgl)::date from ivarto_db3.kartu_stok)");
        std::printf("%s: %s document lines, %s ledger rows, %s\n", qPrintable(d.label),
                    qPrintable(r.text(0, 0)), qPrintable(r.text(0, 1)), qPrintable(r.text(0, 2)));
    }
    std::printf("\n%-46s", "statement");
    for (const Database& d : dbs)
        std::printf(" %24s", qPrintable(d.label + " median (min-max) ms"));
    std::printf(" %7s\n", "ratio");

    bool failed = false;
    for (const Measure& m : measures()) {
        // A measure runs when no --only was given or when its name contains any of the texts;
        // contains is case-sensitive here.
        if (!only.isEmpty() && std::none_of(only.begin(), only.end(),
                                            [&m](const QString& o) { return m.name.contains(o); }))
            continue;
        std::vector<std::vector<double>> times(dbs.size());
        // Untimed warm-up per database; for the second-month fills it also fills the first-date
        // cache.
        for (Database& d : dbs) m.run(*d.conn);
        for (int r = 0; r < runs; ++r) {
            // times[i] gets run r of database i, so every vector ends with runs entries.
            for (std::size_t i = 0; i < dbs.size(); ++i) {
                QElapsedTimer t;
                t.start();
                m.run(*dbs[i].conn);
                times[i].push_back(double(t.nsecsElapsed()) / 1e6);
            }
        }
        std::printf("%-46s", qPrintable(m.name));
        for (const auto& v : times) {
            std::printf(" %10.1f (%5.1f-%6.1f)", median(v), *std::min_element(v.begin(), v.end()),
                        *std::max_element(v.begin(), v.end()));
        }
        // Medians of 10 ms on the first database and 16 ms on the last give 1.60.
        const double ratio = median(times.back()) / median(times.front());
        // Strictly above the limit: 1.60 is over, 1.50 is not. A single database never fails.
        const bool over = m.list && dbs.size() > 1 && ratio > kListRatioLimit;
        // Once set it stays set; the remaining statements still run and print.
        failed = failed || over;
        std::printf(" %7.2f%s\n", ratio, over ? "  OVER" : "");
        std::fflush(stdout);
    }
    if (failed)
        std::printf("\nFAILED: a ratio exceeds %.1f\n", kListRatioLimit);
    // Exit 1 lets a script treat any list over the limit as a failure.
    return failed ? 1 : 0;
}
