// What the jet-dyeing clerk waits for on a short and a long history: the construction lists of
// 811, 812, 813 and 814 (the windows' own statements, opened as prepared read-only datasets) and
// the WIP window's fill and read for a month and a year. One warm-up per database, then the runs
// alternate between the databases so that a busy moment of the machine falls on both.
//
// Usage: bench_jetdyeing [--runs N] "<label>=<conninfo>" "<label>=<conninfo>" ...
// Prints per statement and database the median and range, the ratio of the last database's
// median to the first's, and whether the median stays within its goal (lists 20 ms, WIP 300 ms).
#include "db/connection.h"
#include "db/dataset.h"
#include "jetdyeing/jetdyeingdefinition.h"
#include "jetdyeing/wipjetdyeingfrm.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#ifndef KALIMBO_BUILD_TYPE
// Printed in the header so figures can be matched to the build; "unknown" when the build defines
// none.
#define KALIMBO_BUILD_TYPE "unknown"
#endif

namespace {

// The label before '=' and the connection this struct owns; dbs keeps argument order, and the
// ratio compares the last entry with the first.
struct Database {
    QString label;
    std::unique_ptr<db::Connection> conn;
};

// run does all the work on whatever connection it is given, so one closure serves every database;
// goalMs is checked only against the last database's median.
struct Measure {
    QString name;
    double goalMs;
    std::function<void(db::Connection&)> run;
};

std::function<void(db::Connection&)> pickList(const QString& sql) {
    // A fresh dataset per call keeps state from carrying over between runs; reading each row's
    // first value puts the reading of the rows, not only the open, inside the timed work.
    return [sql](db::Connection& c) {
        db::Dataset ds(&c);
        ds.setSql(sql);
        ds.setReadOnly(true);
        ds.setPrepared(true);
        ds.open();
        for (int r = 0; r < ds.rowCount(); ++r) ds.value(r, 0);
    };
}

std::function<void(db::Connection&)> wip(QDate from, QDate to) {
    // Taken once when the measure is built; front() needs at least one view, and the exec below
    // needs that view to have at least one fill.
    const reports::WipView view = jetdyeing::wipJetDyeingDefinition().views.front();
    return [view, from, to](db::Connection& c) {
        c.exec(view.fills.front().sql,
               {{"vsysdate", {QDateTime(from, QTime(0, 0)), db::ParamType::Date}},
                {"vsysdate2", {QDateTime(to, QTime(0, 0)), db::ParamType::Date}}});
        db::Dataset ds(&c);
        ds.setSql(QStringLiteral("select * from (\n") + view.read + QStringLiteral("\n) w"));
        ds.setReadOnly(true);
        ds.open();
        for (int r = 0; r < ds.rowCount(); ++r) ds.value(r, 0);
    };
}

std::vector<Measure> measures() {
    return {
        {"811 list (open orders)", 20, pickList(jetdyeing::openOrdersSql())},
        {"812 list (vlook_keluar_jetdyeing)", 20, pickList(jetdyeing::kIssueListSql)},
        {"814 list (vlook_koreksi_keluar_jd)", 20, pickList(jetdyeing::kOutCorrectionListSql)},
        {"813 order numbers", 20,
         pickList(QStringLiteral("select distinct no_order from ivarto_db3.gd_stok2 "
                                 "where no_order is not null order by no_order"))},
        {"WIP Jet Dyeing, month (fill + read)", 300, wip(QDate(2026, 11, 1), QDate(2026, 11, 30))},
        {"WIP Jet Dyeing, year (fill + read)", 300, wip(QDate(2026, 1, 1), QDate(2026, 12, 31))},
    };
}

// Takes the vector by value, so sorting leaves the caller's times untouched. An even count
// averages the middle pair: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 2.5.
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
    // Recognised only as the first argument and clamped to at least 3: "--runs 1" gives 3, and a
    // non-numeric value converts to 0 and also gives 3.
    if (args.size() >= 2 && args[0] == QLatin1String("--runs")) {
        runs = std::max(3, args[1].toInt());
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: bench_jetdyeing [--runs N] \"<label>=<conninfo>\" ...\n");
        return 2;
    }
    std::vector<Database> dbs;
    for (const QString& a : args) {
        // The label ends at the first '=', so the conninfo may hold more '=' signs; with none,
        // indexOf gives -1 and the label and the conninfo both become the whole argument.
        const int eq = a.indexOf(QLatin1Char('='));
        dbs.push_back({a.left(eq), db::Connection::open(a.mid(eq + 1))});
    }
    std::printf("build type: %s; %d runs per figure after one warm-up; load average at start: ",
                KALIMBO_BUILD_TYPE, runs);
    // Flushed first so the header text comes before the child's output on the same line.
    std::fflush(stdout);
    std::system("cut -d' ' -f1-3 /proc/loadavg");
    for (Database& d : dbs) {
        const db::Result r = d.conn->exec(
            "select (select count(*) from ivarto_db3.bukti_detail2),"
            " (select count(*) from ivarto_db3.kartu_stok where kd_lokasi = 'JD'),"
            " (select count(*) from ivarto_db3.kartu_stok),"
            " (select min(tgl)::date || ' .. ' || max(tgl)::date from ivarto_db3.kartu_stok)");
        std::printf("%s: %s jet-dyeing lines, %s jet-dyeing ledger rows of %s, %s\n",
                    qPrintable(d.label), qPrintable(r.text(0, 0)), qPrintable(r.text(0, 1)),
                    qPrintable(r.text(0, 2)), qPrintable(r.text(0, 3)));
    }
    std::printf("\n%-40s", "statement");
    for (const Database& d : dbs)
        std::printf(" %24s", qPrintable(d.label + " median (min-max) ms"));
    std::printf(" %7s %s\n", "ratio", "goal");
    for (const Measure& m : measures()) {
        std::vector<std::vector<double>> times(dbs.size());
        // The warm-up runs are not recorded.
        for (Database& d : dbs) m.run(*d.conn);
        for (int r = 0; r < runs; ++r) {
            // times[i] gets run r of database i, so every vector ends with exactly runs entries in
            // run order.
            for (std::size_t i = 0; i < dbs.size(); ++i) {
                QElapsedTimer t;
                t.start();
                m.run(*dbs[i].conn);
                times[i].push_back(double(t.nsecsElapsed()) / 1e6);
            }
        }
        std::printf("%-40s", qPrintable(m.name));
        for (const auto& v : times) {
            std::printf(" %10.1f (%5.1f-%6.1f)", median(v), *std::min_element(v.begin(), v.end()),
                        *std::max_element(v.begin(), v.end()));
        }
        // Medians of 12 ms on the first database and 18 ms on the last give 1.50; one database
        // gives 1.00. A median equal to the goal counts as within.
        const double last = median(times.back());
        std::printf(" %7.2f %s %.0f ms\n", last / median(times.front()),
                    last <= m.goalMs ? "within" : "OVER", m.goalMs);
        std::fflush(stdout);
    }
    return 0;
}
