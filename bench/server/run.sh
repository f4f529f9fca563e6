#!/bin/bash
# Server benchmarks on a database with a large history (kalimbo-admin demo --scale 1000000):
# the 792 item availability, the 682..689 warehouse stock list, a month of each WIP procedure,
# and posting throughput with 16 clients. Prints average latencies and throughput.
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
latency "availability list 792 (Part 3.1)" -D psysdate='2026-08-31 10:00' -f "$here/availability_792.sql"
latency "warehouse stock list 682 (Part 6.2)" -D tgl='2026-08-31 23:59:59' -f "$here/stock_682.sql"
for proc in proc_temp_mutasi_softcone0 proc_temp_mutasi_softcone1 proc_temp_mutasi_pengering0 \
            proc_temp_mutasi_pengering1; do
    echo "select ivarto_db3.$proc('2026-08-01', '2026-08-31');" >"$tmp/$proc.sql"
    latency "WIP month: $proc" -f "$tmp/$proc.sql"
done
echo "select ivarto_db3.proc_celup('2026-08-01', '2026-08-31', '21', 1);" >"$tmp/celup.sql"
latency "WIP month: proc_celup" -f "$tmp/celup.sql"
echo "select ivarto_db3.proc_celup2('2026-08-01', '2026-08-31', '21', '10', 1);" >"$tmp/celup2.sql"
latency "WIP month: proc_celup2" -f "$tmp/celup2.sql"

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
