// Browsing a period of 100,000 dyeing-result lines with their footers against a raw libpq fetch
// of the same rows, then scrolling that grid and refreshing its footers.
//   raw      PQexecParams of the browse statement, then the length of every value (the bytes a
//            client must at least touch);
//   browse   the browse controller: the same statement through the session's dataset (rows kept
//            in the result, values converted when read), the footer sums (every value of the
//            summed columns read and converted) and the banner;
//   window   the browse as the window shows it: the same with the busy indicator watching the
//            statement, and the grid over the list reset and painted.
// Usage: bench_documents "<maintenance conninfo>" (or KALIMBO_TEST_CONNINFO) on a migrated demo
// database. The lines are dated in a month of their own and removed at the end. Prints medians
// and ratios.
#include "core/dmfrm.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/result.h"
#include "documents/browsecontroller.h"
#include "documents/prompter.h"
#include "format/number.h"
#include "production/hasilcelupfrm.h"
#include "ui/busyindicator.h"
#include "ui/datagrid.h"

#include <libpq-fe.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QScrollBar>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kLines = 100000;
const QDate kMonth(2046, 7, 1);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Bytes the heap holds now (PGresult blocks are malloc'ed, large ones mmapped).
double heapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

class SilentPrompter : public documents::Prompter {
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
    bool openFile(const QString&) override { return true; }
};

void removeLines(db::Connection& c) {
    const db::Params p{{"a", {QDateTime(kMonth, {0, 0}), db::ParamType::Date}},
                       {"b", {QDateTime(kMonth.addMonths(1), {0, 0}), db::ParamType::Date}}};
    c.run(QStringLiteral("set session_replication_role = replica"));
    c.run(QStringLiteral("delete from ivarto_db3.bukti_detail where ibukti in (select ibukti from "
                         "ivarto_db3.bukti where kd_transaksi = '792' and tgl >= :a and tgl < :b)"),
          p);
    c.run(QStringLiteral("delete from ivarto_db3.bukti where kd_transaksi = '792' and tgl >= :a "
                         "and tgl < :b"),
          p);
    c.run(QStringLiteral("set session_replication_role = origin"));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    const char* env = std::getenv("KALIMBO_TEST_CONNINFO");
    const QString conninfo =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString::fromLocal8Bit(env ? env : "");
    if (conninfo.isEmpty()) {
        std::fprintf(stderr, "usage: bench_documents \"<conninfo>\"\n");
        return 2;
    }
    auto admin = db::Connection::open(conninfo);
    removeLines(*admin);
    // 1,000 posted documents of 100 lines each over the month; the guards are off for the load.
    admin->run(QStringLiteral("set session_replication_role = replica"));
    admin->run(QStringLiteral(R"(
with h as (
  insert into ivarto_db3.bukti (kd_transaksi, tgl, ispost, no_nota, shift, grup, kd_div, status,
                                jenis, no_bukti)
  select '792', cast(:m as timestamp) + g * interval '40 minutes', '1',
         'B792-' || lpad(g::text, 6, '0'), '1', 'A', '312', 'IN', '-', 'WO-' || (g % 50)
  from generate_series(1, 1000) g
  returning ibukti)
insert into ivarto_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, no_mesin,
                                     rasio, kd_warna, no_batch, qty1, qty2, qty3, qty4, kd_item2)
select h.ibukti, '21.' || lpad((l % 300)::text, 5, '0'), 'BENANG CELUP ' || (l % 300),
       '21-00000', '21-9000' || (l % 10), 1.25, 'W000' || (1 + l % 4), 'B' || l, (l % 40) * 1.25,
       l % 40, 200, 250, 'LOT' || (l % 77)
from h cross join generate_series(1, 100) l)"),
               {{"m", {QDateTime(kMonth, {6, 0}), db::ParamType::Date}}});
    admin->run(QStringLiteral("set session_replication_role = origin"));
    admin->run(QStringLiteral("analyze ivarto_db3.bukti"));
    admin->run(QStringLiteral("analyze ivarto_db3.bukti_detail"));

    QTemporaryDir dir;
    TDMFrm::Options options;
    options.programDirectory = dir.path();
    options.title = QStringLiteral("KALIMBO");
    options.fallbackDirectory = dir.path();
    TDMFrm dm(options);
    dm.logonWith(conninfo, QStringLiteral("admin"), QStringLiteral("admin"));
    SilentPrompter prompter;
    const documents::DocumentDefinition def = production::hasilCelupDefinition(dm);
    documents::BrowseController browse(def, dm, prompter);
    browse.setTransactionCode(QStringLiteral("792"));
    browse.setAccessReader([] {
        return documents::AccessReading{QStringLiteral("2300"), QStringLiteral("0800"),
                                        QStringLiteral("1200")};
    });
    browse.setStartDate(kMonth);

    // The same statement the browse sends, run raw through libpq as the same user.
    const QByteArray sql =
        "select * from ivarto_db3.vhasilcelupfrm where tgl>=$1 and tgl<=$2 and kd_transaksi=$3";
    const QByteArray from = QDateTime(kMonth, {0, 0}).toString("yyyy-MM-dd HH:mm:ss").toUtf8();
    const QByteArray to = QDateTime(kMonth.addMonths(1).addDays(-1), {23, 59, 59})
                              .toString("yyyy-MM-dd HH:mm:ss")
                              .toUtf8();
    const char* values[3] = {from.constData(), to.constData(), "792"};
    PGconn* pg = dm.OS->connection().handle();

    // The grid the window shows over the list; hidden until the window measurement.
    ui::DataGrid grid;
    grid.setColumns(def.browseColumns);
    grid.resize(1280, 800);
    ui::BusyIndicator busy;

    std::vector<double> raw, browsed, windowed;
    double rawMemory = 0, browseMemory = 0, checksum = 0;
    int rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        const double before = heapBytes();
        t.start();
        PGresult* r = PQexecParams(pg, sql.constData(), 3, nullptr, values, nullptr, nullptr, 0);
        rows = PQntuples(r);
        for (int i = 0; i < rows; ++i) {
            for (int c = 0; c < PQnfields(r); ++c) {
                checksum += PQgetlength(r, i, c);
            }
        }
        raw.push_back(double(t.nsecsElapsed()));
        rawMemory = heapBytes() - before;
        PQclear(r);

        browse.browse().close();
        const double before2 = heapBytes();
        t.start();
        if (!browse.run()) {
            return 1;
        }
        browsed.push_back(double(t.nsecsElapsed()));
        browseMemory = heapBytes() - before2;
        checksum += browse.sum(QStringLiteral("QTY1"));

        // As the window: the statement under the busy indicator, the grid reset and painted.
        browse.browse().close();
        dm.OS->setWaitObserver(&busy);
        grid.setDataset(&browse.browse());
        grid.show();
        t.start();
        if (!browse.run()) {
            return 1;
        }
        QApplication::processEvents();
        grid.viewport()->repaint();
        windowed.push_back(double(t.nsecsElapsed()));
        dm.OS->setWaitObserver(nullptr);
        grid.hide();
    }
    if (rows != kLines || browse.browse().rowCount() != kLines) {
        std::fprintf(stderr, "expected %d rows, raw %d, browse %d\n", kLines, rows,
                     browse.browse().rowCount());
    }

    // The grid over the open list: page through it and refresh its footers.
    grid.show();
    QApplication::processEvents();
    QScrollBar* bar = grid.verticalScrollBar();
    constexpr int kPages = 200;
    QElapsedTimer t;
    t.start();
    for (int p = 0; p < kPages; ++p) {
        bar->setValue(bar->maximum() * p / (kPages - 1));
        grid.viewport()->repaint();
    }
    const double pageNs = double(t.nsecsElapsed()) / kPages;
    t.start();
    for (int p = 0; p < kPages; ++p) {
        browse.browse().setCurrentRow(rows - 1 - p * (rows / kPages));
        QApplication::processEvents();
    }
    const double moveNs = double(t.nsecsElapsed()) / kPages;

    std::vector<double> footer;
    for (int run = 0; run < kRuns; ++run) {
        t.start();
        for (const documents::FooterDef& f : def.browseFooters) {
            const int column = browse.browse().fieldIndex(f.field);
            double total = 0;
            for (int r = 0; r < rows; ++r) {
                total += browse.browse().value(r, column).toDouble();
            }
            grid.setFooter(f.field, format::formatNumber(total, f.pattern));
        }
        grid.viewport()->repaint();
        footer.push_back(double(t.nsecsElapsed()));
    }

    browse.browse().close();
    dm.logoff();
    removeLines(*admin);

    const double base = median(raw);
    std::printf("rows %d, runs %d (checksum %.0f)\n", rows, kRuns, checksum);
    std::printf("raw PQexecParams, every value's length      1.00  (%.0f ms)\n", base / 1e6);
    std::printf("browse with footers (open, sums, banner)    %.2f  (%.0f ms)\n",
                median(browsed) / base, median(browsed) / 1e6);
    std::printf("as the window: busy indicator, grid painted %.2f  (%.0f ms)\n",
                median(windowed) / base, median(windowed) / 1e6);
    std::printf("memory: raw result %.1f MB, browse %.1f MB, ratio %.2f\n", rawMemory / 1e6,
                browseMemory / 1e6, browseMemory / rawMemory);
    std::printf("grid page repaint after a scroll jump       %.2f ms  (%.4f of the fetch)\n",
                pageNs / 1e6, pageNs / base);
    std::printf("current row move with banner                %.3f ms\n", moveNs / 1e6);
    std::printf("footer refresh (walk 2 columns, paint)      %.0f ms  (%.2f of the fetch)\n",
                median(footer) / 1e6, median(footer) / base);
    return 0;
}
