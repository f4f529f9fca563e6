// Opening a dataset of 100,000 rows x 20 columns against a raw libpq PQexec of the same query,
// each side reading the same: nothing beyond the fetch, then every value as a typed QVariant.
// Usage: bench_dataset "<conninfo>" (or KALIMBO_TEST_CONNINFO). Builds its own scratch schema and
// drops it. Prints medians and ratios.
#include "db/connection.h"
#include "db/dataset.h"

#include <libpq-fe.h>

#include <QElapsedTimer>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 7;

const char* kQuery =
    "select l.*, h.no_nota, h.tgl, h.kd_div, h.kd_transaksi, h.keterangan as ket_nota, "
    "h.ispost from %1.lines l join %1.hdr h on h.ibukti = l.ibukti order by l.ibukti_detail";

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("KALIMBO_TEST_CONNINFO");
    const QString conninfo =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString::fromLocal8Bit(env ? env : "");
    if (conninfo.isEmpty()) {
        std::fprintf(stderr, "usage: bench_dataset \"<conninfo>\"\n");
        return 2;
    }
    auto conn = db::Connection::open(conninfo);
    const QString schema = QStringLiteral("kdbbench_%1").arg(getpid());
    conn->run(QStringLiteral(R"(
create schema %1;
create table %1.hdr (ibukti numeric primary key, no_nota varchar(20), tgl timestamp(0),
  kd_div varchar(6), kd_transaksi varchar(3), keterangan varchar(100), ispost char(1));
insert into %1.hdr select i, '792/2612/' || lpad(i::text, 5, '0'),
  timestamp '2026-01-01' + i * interval '7 hours', '220', '792', 'HASIL CELUP ' || i, '1'
  from generate_series(1, 1000) i;
create table %1.lines (ibukti_detail numeric primary key, ibukti numeric, kd_item varchar(12),
  kd_warna varchar(6), no_batch varchar(20), kd_sub_lokasi varchar(12), qty1 numeric(15,3),
  qty2 numeric(15,3), qty3 numeric(15,3), qty6 numeric(15,3), rasio numeric(15,4), no_urut int,
  jml int, tgl_proses timestamp(0));
insert into %1.lines select i, 1 + i % 1000, '21.' || lpad((i % 3000)::text, 5, '0'),
  lpad((i % 700)::text, 6, '0'), 'B' || (i % 5000), '21-1' || lpad((i % 40)::text, 4, '0'),
  (i % 997) * 1.25, i % 40, (i % 13) * 0.5, i % 7, 1.2345, i % 100, i % 12,
  timestamp '2026-01-01' + i * interval '1 minute'
  from generate_series(1, 100000) i;
analyze %1.hdr; analyze %1.lines;
)")
                  .arg(schema));
    const QString query = QString::fromLatin1(kQuery).arg(schema);
    const QByteArray queryBytes = query.toUtf8();

    std::size_t resultBytes = 0;
    // Each dataset figure has a raw side that reads exactly what it reads.
    std::vector<double> rawExec, open, rawTyped, typed;
    long long checksum = 0;
    int rows = 0, columns = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        // Raw libpq: execute and fetch the result, read nothing.
        t.start();
        {
            PGresult* r = PQexec(conn->handle(), queryBytes.constData());
            rows = PQntuples(r);
            resultBytes = PQresultMemorySize(r);
            columns = PQnfields(r);
            PQclear(r);
        }
        rawExec.push_back(double(t.nsecsElapsed()));

        // Dataset open only: the rows stay in the result, nothing is converted.
        {
            db::Dataset ds(conn.get());
            ds.setSql(query);
            t.start();
            ds.open();
            open.push_back(double(t.nsecsElapsed()));
            checksum += ds.rowCount();
        }

        // Raw libpq, every value converted to a typed QVariant (what any grid needs).
        t.start();
        {
            db::Result r(PQexec(conn->handle(), queryBytes.constData()));
            for (int i = 0; i < r.rowCount(); ++i)
                for (int c = 0; c < r.columnCount(); ++c) checksum += r.value(i, c).isValid();
        }
        rawTyped.push_back(double(t.nsecsElapsed()));

        // Dataset open and every value read as a typed QVariant.
        {
            db::Dataset ds(conn.get());
            ds.setSql(query);
            t.start();
            ds.open();
            const int n = ds.rowCount(), f = int(ds.fields().size());
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < f; ++c) checksum += ds.value(i, c).isValid();
            typed.push_back(double(t.nsecsElapsed()));
        }
    }
    conn->run(QStringLiteral("drop schema %1 cascade").arg(schema));

    std::printf("rows %d, columns %d, runs %d (checksum %lld)\n", rows, columns, kRuns, checksum);
    std::printf("%-52s %9s %9s %6s\n", "what is read", "raw ms", "dataset", "ratio");
    const auto pair = [](const char* what, const std::vector<double>& raw,
                         const std::vector<double>& ds) {
        std::printf("%-52s %9.0f %9.0f %6.2f\n", what, median(raw) / 1e6, median(ds) / 1e6,
                    median(ds) / median(raw));
    };
    pair("execute and fetch, no value read", rawExec, open);
    pair("execute, fetch and every value as typed QVariant", rawTyped, typed);
    std::printf("memory: result %.1f MB, dataset row index %.1f MB\n", resultBytes / 1e6,
                rows * 8 / 1e6);
    return 0;
}
