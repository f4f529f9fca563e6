#!/bin/bash
# Posting under load: 16 clerks posting dyeing results of three lines, one code and month, on a
# cluster with the working cluster's durable settings. Three measurements in one run:
#   immediate  one transaction per document, the number given in the posting statement (the
#              counter row locked through the after-posting procedure and the commit);
#   deferred   the same with the number given at the commit (as the entry window posts);
#   client     16 entry controllers (tests' posting_client): header, lines, then the posting
#              save, timed per posting save.
# Each first with an item of its own per clerk, then with one item for all (the clerks then
# also meet on the ledger's daily and monthly sums of that item).
# Usage: bench/posting/run.sh BUILD_DIR [seconds per measurement, default 60]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$here/../.." && pwd)
source "$ROOT/scripts/lib/common.sh"
build=$(cd "${1:?usage: run.sh BUILD_DIR [seconds]}" && pwd)
secs=${2:-60}
clients=16
pgbench=/usr/lib/postgresql/15/bin/pgbench
work=$(mktemp -d /tmp/kalimbo-bench-posting-XXXXXX)
sampler=
# (a sampler already stopped must not end the clean-up early under set -e)
trap 'kill $sampler 2>/dev/null || true; pg_cluster_stop "$work/pg"; rm -rf "$work"' EXIT

pg_cluster_start "$work/pg"
pg_create_db "$work/pg" kalimbo
conn="host=$work/pg/sock dbname=kalimbo user=postgres"
"$build/bin/kalimbo-admin" migrate "$conn" >/dev/null
"$build/bin/kalimbo-admin" demo "$conn" >/dev/null
export XDG_RUNTIME_DIR=$work/xdg
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"

# p50 and p99 in ms of a file of microsecond latencies, one per line.
percentiles() {
    sort -n "$1" | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "- -"; exit }
        i50 = int(NR * 0.50); if (i50 < 1) i50 = 1
        i99 = int(NR * 0.99); if (i99 < 1) i99 = 1
        printf "%.1f %.1f\n", v[i50] / 1000, v[i99] / 1000 }'
}
# Samples the clerks' sessions four times a second while a measurement runs: how many are
# active and how many of those wait for a row lock (the counter row, with an item per clerk).
sample_waits() { # output file
    while :; do
        psql "$conn" -X -tA -F ' ' -c "select count(*) filter (where wait_event_type = 'Lock'),
            count(*) from pg_stat_activity where datname = current_database()
            and backend_type = 'client backend' and state = 'active' and pid <> pg_backend_pid()" \
            >>"$1" 2>/dev/null || true
        sleep 0.25
    done
}
waiting() { # samples file: share of active client time spent waiting for a lock
    awk '{ w += $1; a += $2 } END { printf "%.0f%%", a ? 100 * w / a : 0 }' "$1"
}
report() { # name, count, latencies file [samples file]
    read -r p50 p99 < <(percentiles "$3")
    awk -v n="$1" -v c="$2" -v s="$secs" -v a="$p50" -v b="$p99" -v w="$(waiting "$4")" \
        'BEGIN { printf "%-10s %8.1f posts/s   p50 %7s ms   p99 %7s ms   lock waits %s\n", n, c / s, a, b, w }'
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
month=1
for own_item in 1 0; do
    items=$([[ $own_item == 1 ]] && echo "an item per clerk" || echo "one item for all")
    echo "-- $items"
    for mode in immediate deferred; do
        deferred=$([[ $mode == deferred ]] && echo 1 || echo 0)
        tgl=$(printf '2049-%02d-15' "$month")
        month=$((month + 1))
        run="$mode$own_item"
        : >"$work/$run.waits"
        sample_waits "$work/$run.waits" &
        sampler=$!
        (cd "$work" && "$pgbench" "$conn" -n -M extended -c "$clients" -j 2 -T "$secs" \
            -D tgl="$tgl" -D tag="b${mode:0:1}$own_item" -D deferred="$deferred" -D own_item="$own_item" \
            -l --log-prefix="$run" -f "$here/post_document.sql" >"$work/$run.out" 2>&1) ||
            { cat "$work/$run.out" >&2; exit 1; }
        kill "$sampler"
        cat "$work/$run".[0-9]* | awk '{ print $3 }' >"$work/$run.lat"
        report "$mode" "$(wc -l <"$work/$run.lat")" "$work/$run.lat" "$work/$run.waits"
    done
    tgl=$(printf '2049-%02d-15' "$month")
    month=$((month + 1))
    : >"$work/client$own_item.waits"
    sample_waits "$work/client$own_item.waits" &
    sampler=$!
    pids=()
    for c in $(seq "$clients"); do
        item=$([[ $own_item == 1 ]] && echo "21.$((90000 + c))" || echo 21.00001)
        "$build/bin/posting_client" "$conn" budi budi "$tgl" "bc$own_item-$c" "$secs" \
            1000000 3 "$item" >"$work/client$own_item.$c" 2>"$work/client$own_item.err.$c" &
        pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p" || { cat "$work"/client*.err.* >&2; exit 1; }; done
    kill "$sampler"
    cat "$work/client$own_item".[0-9]* | awk '{ print $4 }' >"$work/client$own_item.lat"
    report client "$(wc -l <"$work/client$own_item.lat")" "$work/client$own_item.lat" \
        "$work/client$own_item.waits"
done
gaps=$(psql "$conn" -X -tA -c "select sum(n) from (select max(right(no_nota, 5)::int) - count(*) as n
                                from ivarto_db3.bukti where kd_transaksi = '792' and ispost = '1'
                                  and tgl >= '2049-01-01' group by left(no_nota, 8)) s")
echo "numbers missing from the series: $gaps"
