// What a supervisor waits for in the stock information windows: every WIP view (and grouping)
// refreshed for a month at the end of the history, at its start, in its middle and a year; the
// stock card of the busiest item for a year; the warehouse mutation windows for a year. Each
// refresh is the window's own: fill, read with the row hiding off, closing balances, footers.
//
// Usage: bench_reports "<base conninfo>" [runs]   (logs on as the demo user budi)
// Prints the median and the range of the runs in milliseconds.
#include "core/dmfrm.h"
#include "db/session.h"
#include "reports/kartustok.h"
#include "reports/mutasigw.h"
#include "reports/wipwindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Answers no to every question and cancels every text and file prompt, so an unattended refresh
// never waits for a person; messages go to stderr and leave stdout to the table.
class Quiet : public documents::Prompter {
public:
    void inform(const QString& m) override { std::fprintf(stderr, "%s\n", qPrintable(m)); }
    bool askYesNo(const QString&) override { return false; }
    bool askOkCancel(const QString&) override { return false; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString askSaveFileName(const QString&, const QStringList&, const QString&,
                            const QString&) override {
        return {};
    }
    bool openFile(const QString&) override { return false; }
};

// The warm-up is untimed; after sorting, the middle element is the median (the upper middle for an
// even count), and front and back give the range.
void measure(const QString& name, int runs, const std::function<void()>& run) {
    run();  // warm-up
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s %9.1f ms  (%.1f .. %.1f)\n", qPrintable(name), ms[ms.size() / 2], ms.front(),
                ms.back());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_reports \"<conninfo>\" [runs]\n");
        return 2;
    }
    const QString conninfo = QString::fromLocal8Bit(argv[1]);
    // Default 5; atoi gives 0 for non-numeric text, which the clamp raises to 1, so ms is never
    // empty.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir dir;
    TDMFrm::Options options;
    // The program and fallback directories point into the temporary directory, which is removed
    // when dir goes out of scope at the end of main.
    options.programDirectory = dir.path();
    options.title = QStringLiteral("KALIMBO");
    options.fallbackDirectory = dir.path();
    TDMFrm dm(options);
    dm.logonWith(conninfo, QStringLiteral("budi"), QStringLiteral("budi"));
    Quiet quiet;
    // Used for the two ledger queries outside the windows.
    db::Connection& c = dm.OS->connection();
    // The first and last ledger dates of four locations set every period below.
    const db::Result span =
        c.exec(QStringLiteral("select min(tgl)::date, max(tgl)::date, count(*) from "
                              "ivarto_db3.vkartu_stok where kd_lokasi in ('10','21','22','30')"));
    const QDate first = span.value(0, 0).toDate();
    const QDate last = span.value(0, 1).toDate();
    std::printf("ledger rows %s, %s .. %s\n", qPrintable(span.value(0, 2).toString()),
                qPrintable(first.toString(Qt::ISODate)), qPrintable(last.toString(Qt::ISODate)));
    const QDate endMonth(last.year(), last.month(), 1);
    // One month after the first ledger month: a history starting on day 17 of month 3 gives a
    // start month of month 4.
    const QDate startMonth = QDate(first.year(), first.month(), 1).addMonths(1);
    // Runs from day 1 of the last month a year earlier up to last itself.
    const QDate yearStart(last.year() - 1, last.month(), 1);
    // Halfway, in days, between the start and end months, then moved back to day 1 of its month.
    const QDate middle = startMonth.addDays(startMonth.daysTo(endMonth) / 2);
    const QDate midMonth(middle.year(), middle.month(), 1);

    struct Period {
        const char* name;
        QDate from, to;
    };
    const Period periods[] = {{"month (end)", endMonth, documents::endOfMonth(endMonth)},
                              {"month (start)", startMonth, documents::endOfMonth(startMonth)},
                              {"month (middle)", midMonth, documents::endOfMonth(midMonth)},
                              {"year", yearStart, last}};
    // Each definition gets a fresh controller; def is a copy.
    for (auto def : {reports::softconeWipDefinition(), reports::dyeingWipDefinition(),
                     reports::dryingWipDefinition(), reports::mutasiGwDetailDefinition(),
                     reports::mutasiGwColourDefinition(), reports::mutasiGw2Definition()}) {
        reports::WipController w(def, dm, &quiet);
        w.setAccessReader([] { return documents::AccessReading{"0000", "2300", "2301"}; });
        w.setHideEmpty(false);
        // Every view of the window, each with each grouping and each period.
        for (int v = 0; v < w.viewCount(); ++v) {
            w.setView(v);
            // A view with no groupings still runs once, with grouping 0.
            const int groupings = std::max<int>(1, int(w.view().groupings.size()));
            for (int g = 0; g < groupings; ++g) {
                w.setGrouping(g);
                for (const Period& p : periods) {
                    const QString name =
                        def.windowClass + " " + w.view().name +
                        (w.view().groupings.isEmpty() ? QString() : " " + w.view().groupings[g]) +
                        ", " + p.name;
                    // Captured by reference; the dates are set inside run, so the warm-up and
                    // every timed run do the same work.
                    measure(name, runs, [&] {
                        w.setStartDate(p.from);
                        w.setEndDate(p.to);
                        w.refresh();
                    });
                }
            }
        }
    }
    // The item with the most ledger rows at location '21'.
    const db::Result busiest = c.exec(QStringLiteral(
        "select kd_item from ivarto_db3.vkartu_stok where kd_lokasi = '21' group by kd_item "
        "order by count(*) desc limit 1"));
    reports::KartuStokController card(dm, &quiet, false);
    // The request covers the same yearStart to last span as the WIP year figures.
    card.setRequest({QStringLiteral("bench"),
                     busiest.value(0, 0).toString(),
                     QStringLiteral("21"),
                     {},
                     0,
                     0,
                     yearStart,
                     last,
                     false,
                     QStringLiteral("LOKASI")});
    measure(QStringLiteral("stock card, busiest item of 21, year"), runs, [&] { card.refresh(); });
    return 0;
}
