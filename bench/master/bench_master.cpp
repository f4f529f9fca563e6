// The item master with 20,000 items of one station: opening its browse list in the window, and
// laying out and writing 1,000 barcode labels to PDF.
// Usage: bench_master "<maintenance conninfo>" (or KALIMBO_TEST_CONNINFO) on a migrated demo
// database. The items belong to a station of their own and are removed at the end. Prints
// medians.
#include "db/connection.h"
#include "db/dataset.h"
#include "master/itemmaster.h"
#include "master/masterwindows.h"
#include "report/output.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// An odd count, so median's v[size / 2] is the true middle value.
constexpr int kRuns = 5;
constexpr int kItems = 20000;
constexpr int kLabels = 1000;
const QString kStation = QStringLiteral("B9");

// Even counts take the upper of the two middle values; an empty vector would be read out of range.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Removes rows in the reverse of main's insert order: items, then groups, then the item type.
void removeStation(db::Connection& c) {
    const db::Params p{{"s", {kStation}}};
    c.run(QStringLiteral("delete from ivarto_db3.item where kd_jns_item = :s"), p);
    c.run(QStringLiteral("delete from ivarto_db3.kelompok where kd_jns_item = :s"), p);
    c.run(QStringLiteral("delete from ivarto_db3.jns_item where kd_jns_item = :s"), p);
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built so the window can be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* conninfo = argc > 1 ? argv[1] : std::getenv("KALIMBO_TEST_CONNINFO");
    if (!conninfo) {
        std::fprintf(stderr, "usage: bench_master <conninfo>\n");
        return 2;
    }
    auto owned = db::Connection::open(QString::fromUtf8(conninfo));
    db::Connection& conn = *owned;
    // Clears rows left by a run that ended before its own cleanup, so the inserts below start from
    // nothing.
    removeStation(conn);
    const db::Params p{{"s", {kStation}}, {"n", {QString::number(kItems)}}};
    conn.run(QStringLiteral("insert into ivarto_db3.jns_item (kd_jns_item, jns_brg) "
                            "values (:s, 'BENCH')"),
             p);
    conn.run(QStringLiteral("insert into ivarto_db3.kelompok (kd_kel, nama_kelompok, "
                            "kd_jns_item) values ('10', 'BENANG', :s)"),
             p);
    // One row per number from 1 to kItems; 'FM00000' pads to five digits, so n = 7 gives kd_item
    // B9.00007.
    conn.run(QStringLiteral(
                 "insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, kd_satuan, kd_kel, "
                 "kd_sub_kel, kd_merk, lead_time, rasio, rasio2) "
                 "select :s || '.' || to_char(n, 'FM00000'), :s, 'BENANG BENCH NO ' || n, 'KG', "
                 "'10', 'CD20', 'SENDIRI', 1, 1.25, 1.25 "
                 "from generate_series(1, cast(:n as integer)) n"),
             p);
    // Refreshes planner statistics after the bulk insert.
    conn.run(QStringLiteral("analyze ivarto_db3.item"));

    std::vector<double> browse;
    std::vector<double> labels;
    {
        master::TOrganisasiItemFrm window(&conn, kStation + QStringLiteral(". Bench"));
        window.resize(1200, 800);
        window.show();
        // Lets the first show and layout finish before any timing.
        app.processEvents();
        for (int r = 0; r < kRuns; ++r) {
            QElapsedTimer t;
            t.start();
            window.BtnRefreshClick();
            // Processing events inside the timing counts the repaint after the refresh.
            app.processEvents();
            browse.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("browse rows: %d\n", window.data()->QBrowse->rowCount());
    }
    master::ItemData data(&conn, kStation);
    // Codes compare as text, so with the station bound as kd_jns_item the limit B9.01000 keeps
    // items 1 to 1,000, matching kLabels.
    data.QBrowse->setSql(
        QStringLiteral("select * from ivarto_db3.vitemall2 where kd_jns_item=:kd_jns_item and "
                       "kd_item <= :kd_jns_item || '.01000' :porder"));
    data.refresh();
    QTemporaryDir dir;
    for (int r = 0; r < kRuns; ++r) {
        QElapsedTimer t;
        t.start();
        const auto rendered = data.renderLabels(QStringLiteral("MASTER BENCH"), QString());
        if (!rendered || !report::writePdf(*rendered, dir.filePath(QStringLiteral("l.pdf")))) {
            std::fprintf(stderr, "labels failed\n");
            return 1;
        }
        labels.push_back(double(t.nsecsElapsed()) / 1e6);
        if (r == 0)
            std::printf("labels: %d on %d pages\n", data.QBrowse->rowCount(),
                        rendered->pageCount());
    }
    // Not reached when the labels fail; the removeStation at the start of the next run clears
    // those rows.
    removeStation(conn);
    std::printf("item browse of %d items, median ms: %.1f (goal 300)\n", kItems, median(browse));
    std::printf("%d labels to PDF, median ms: %.1f (goal 2000)\n", kLabels, median(labels));
    return 0;
}
