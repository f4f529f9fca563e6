#!/bin/bash
# The department reports of a month (fill of the work table, the listed rows and the footer
# sums, as the report windows run them) and the year start of a year with every group, on a
# database with a large history (kalimbo-admin demo --scale 1000000). Each report runs once to
# warm up, then three times; the median is printed. The year start runs in a transaction that is
# rolled back, so the database keeps its balances.
# Usage: bench/reports/run.sh "<libpq conninfo>" [first day of the month] [year]
set -euo pipefail
conninfo=${1:?usage: run.sh "<libpq conninfo>" [YYYY-MM-01] [year]}
month=${2:-2026-10-01}
year=${3:-2027}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Milliseconds of one psql script (its statements timed by psql, summed).
run_ms() {
    psql "$conninfo" -X -q -v ON_ERROR_STOP=1 -v awal="$month" -v tahun="$year" \
        -f "$1" 2>&1 | sed -n 's/^Time: \([0-9.]*\) ms.*/\1/p' | paste -sd+ | bc
}

median3() { # name, script
    local name=$1 script=$2 a b c
    run_ms "$script" >/dev/null
    a=$(run_ms "$script"); b=$(run_ms "$script"); c=$(run_ms "$script")
    printf '%-44s %10s ms\n' "$name" "$(printf '%s\n' "$a" "$b" "$c" | sort -n | sed -n 2p)"
}

report() { # name, fill, list, sums
    cat >"$tmp/r.sql" <<SQL
\\o /dev/null
\\timing on
\\set akhir '(date :''awal'' + interval ''1 month'' - interval ''1 day'')'
select $2(:'awal', $3);
$4;
$5;
SQL
    median3 "$1" "$tmp/r.sql"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
psql "$conninfo" -X -q -tA -c "select 'ledger rows: ' || count(*) from ivarto_db3.kartu_stok"
end="(date :'awal' + interval '1 month' - interval '1 day')::timestamp"
any8="qty1 <> 0 or qty2 <> 0 or qty3 <> 0 or qty4 <> 0 or qty5 <> 0 or qty6 <> 0 or qty7 <> 0 or qty8 <> 0"
report "production report, one month" ivarto_db3.proc_lap_produksi "$end" \
    "select * from ivarto_db3.lap_produksi where $any8 order by nama_item" \
    "select sum(qty1) from ivarto_db3.lap_produksi"
report "warehouse issue report, one month" ivarto_db3.proc_lap_keluargw "$end" \
    "select * from ivarto_db3.lap_keluargw where $any8 order by nama_item" \
    "select sum(qty1), sum(qty2) from ivarto_db3.lap_keluargw"
for t in sc cl gw; do
    report "stock mutation report $t, one month" ivarto_db3.proc_lap_mut_stok_p1_$t "$end" \
        "select * from ivarto_db3.lap_mut_stok_p1 where qtyawal <> 0 or qtyakhir <> 0 or qty1m <> 0 or qty1k <> 0 order by nama_konstruksi" \
        "select sum(qtyawal), sum(qtyakhir) from ivarto_db3.lap_mut_stok_p1"
done

cat >"$tmp/y.sql" <<'SQL'
\o /dev/null
\timing on
begin;
select * from ivarto_db3.proses_awal_tahun_jalan(:tahun, array['SOFTCONE0', 'SOFTCONE1', 'CELUP0',
    'CELUP1', 'PENGERING0', 'PENGERING1', 'GW0']);
rollback;
SQL
run_ms "$tmp/y.sql" >/dev/null
printf '%-44s %10s ms\n' "year start $year, every group" "$(run_ms "$tmp/y.sql")"
