#!/bin/bash
# Server benchmarks on a database with a large history (kalimbo-admin demo --scale 1000000):
# the 682..689 warehouse stock list and posting throughput with 16 clients. Prints average
# latencies and throughput. The pick lists, the station stock and the WIP fills, run with the
# windows' own statements on two databases side by side, are bench_server's.
# Usage: bench/server/run.sh "<libpq conninfo>" [seconds per measurement]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
conninfo=${1:?usage: run.sh "<libpq conninfo>" [seconds]}
secs=${2:-10}
pgbench=/usr/lib/postgresql/15/bin/pgbench
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

latency() { # name, pgbench args...
    local name=$1
    shift
    "$pgbench" "$conninfo" -n -M prepared -c 1 -T "$secs" "$@" >"$tmp/out" 2>&1 ||
        { cat "$tmp/out" >&2; exit 1; }
    printf '%-44s %10s ms\n' "$name" "$(sed -n 's/^latency average = \([0-9.]*\) ms$/\1/p' "$tmp/out")"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
psql "$conninfo" -X -q -tA -c "select 'ledger rows: ' || count(*) from ivarto_db3.kartu_stok" \
    -c "select 'document lines: ' || ((select count(*) from ivarto_db3.bukti_detail)
        + (select count(*) from ivarto_db3.bukti_detail4) + (select count(*) from ivarto_db3.bukti_detail2)
        + (select count(*) from ivarto_db3.bukti_detail_mkl))"

# A fixed amount of server work, to tell a slow query from a busy machine.
echo "select count(*) from generate_series(1, 200000);" >"$tmp/ref.sql"
latency "reference: count 200,000 generated rows" -f "$tmp/ref.sql"
# The window's own statement (the warehouse library carries the same file); pgbench takes no
# empty value, and a filter of "%" lets every row through as an empty one does.
latency "warehouse stock list 682" -D tgl='2026-12-10' -D vjns_brg=30 -D fitem=% -D fwarna=% \
    -f "$here/../../warehouse/stock_682.sql"

# Posting throughput: 16 clients, each transaction one document of three lines, posted as the
# entry window posts (bench/posting/run.sh measures posting in detail).
tag="bs$$"
"$pgbench" "$conninfo" -n -M extended -c 16 -j 2 -T "$secs" -D tgl=2099-01-15 -D tag="$tag" \
    -D deferred=1 -D own_item=0 -f "$here/../posting/post_document.sql" \
    >"$tmp/out" 2>&1 || { cat "$tmp/out" >&2; exit 1; }
printf '%-44s %10s tps\n' "posting, 16 clients (documents/s)" \
    "$(sed -n 's/^tps = \([0-9.]*\) .*/\1/p' "$tmp/out")"
psql "$conninfo" -X -q -v tag="$tag" >/dev/null <<'SQL'
select ivarto_db3.unpost(no_nota) from ivarto_db3.bukti where keterangan = :'tag' and ispost = '1';
delete from ivarto_db3.bukti where keterangan = :'tag';
SQL
