#!/bin/bash
# 16 clerks post dyeing results on a cluster with the working cluster's (durable) settings; once
# they have posted a while, every server process is killed with SIGKILL and the server is
# started again. Every post a clerk was told succeeded is there with its number, its ledger rows
# and its after-posting row; the numbers have no gap; no document is half posted (a number or
# ledger rows without the posting, or the reverse); posting works afterwards.
set -euo pipefail
admin=$1
client=$2
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/scripts/lib/common.sh"
clients=16
# Posts acknowledged before the kill; the load runs until then.
before_kill=120
work=$(mktemp -d /tmp/kalimbo-crash-XXXXXX)
cluster=$work/pg
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    pg_cluster_stop "$cluster"
    rm -rf "$work"
}
trap cleanup EXIT

pg_cluster_start "$cluster"
pg_create_db "$cluster" kalimbo
conn="host=$cluster/sock dbname=kalimbo user=postgres"
"$admin" migrate "$conn" >/dev/null
"$admin" demo "$conn" >/dev/null
sql() { psql "$conn" -X -q -v ON_ERROR_STOP=1 -tA "$@"; }
sql -c "show fsync; show synchronous_commit; show full_page_writes" | tr '\n' ' ' | grep -q '^on on on' ||
    { echo "FAIL: the cluster is not durable" >&2; exit 1; }

tgl=2046-05-15
for c in $(seq "$clients"); do
    "$client" "$conn" budi budi "$tgl" "crash$c" 120 100000 3 >"$work/posts.$c" 2>"$work/err.$c" &
    pids+=($!)
done
acked() { cat "$work"/posts.* | wc -l; }
for _ in $(seq 600); do
    (($(acked) >= before_kill)) && break
    sleep 0.1
done
(($(acked) >= before_kill)) || { cat "$work"/err.* >&2; echo "FAIL: the load did not start" >&2; exit 1; }

# The postmaster and every one of its children at once, by their ids.
postmaster=$(head -1 "$cluster/data/postmaster.pid")
server=("$postmaster" $(ps -o pid= --ppid "$postmaster"))
kill -9 "${server[@]}" 2>/dev/null || true
for p in "${pids[@]}"; do wait "$p" || true; done
pids=()
acknowledged=$(acked)
# Dead (at most not yet reaped) before the server starts again over their lock files.
for _ in $(seq 100); do
    alive=$(ps -o stat= -p "$(IFS=,; echo "${server[*]}")" | grep -vc '^Z' || true)
    ((alive == 0)) && break
    sleep 0.1
done
rm -f "$cluster/data/postmaster.pid" "$cluster"/sock/.s.PGSQL.*.lock
runuser -u postgres -- "$PG_BIN/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w start >/dev/null ||
    { tail -20 "$cluster/server.log" >&2; echo "FAIL: the server did not start again" >&2; exit 1; }

{
    echo "create temporary table ack (ibukti bigint, no_nota text, no_bukti text);"
    cat "$work"/posts.* | awk '{printf "insert into ack values (%s, \x27%s\x27, \x27%s\x27);\n", $1, $2, $3}'
} >"$work/ack.sql"
cat >"$work/check.sql" <<'SQL'
with dok as (
    select h.ibukti, h.no_nota, h.ispost, h.no_bukti,
           (select count(*) from ivarto_db3.bukti_detail d where d.ibukti = h.ibukti) as lines,
           (select count(*) from ivarto_db3.kartu_stok k where k.sumber = 'bukti' and k.ibukti = h.ibukti) as ledger,
           (select count(*) from ivarto_db3.kartu_stok k where k.sumber = 'bukti' and k.ibukti = h.ibukti
               and k.no_nota is not distinct from h.no_nota) as ledger_numbered,
           exists (select 1 from ivarto_db3.realisasi_po r where r.no_po = h.no_bukti) as plan
    from ivarto_db3.bukti h where h.kd_transaksi = '792' and h.no_bukti like 'crash%'
)
select (select count(*) from ack a
         where not exists (select 1 from dok d where d.ibukti = a.ibukti and d.no_nota = a.no_nota
                              and d.ispost = '1' and d.ledger = 2 * d.lines and d.lines = 3
                              and d.ledger_numbered = d.ledger and d.plan)),
       (select count(*) from dok where ispost = '1'),
       (select count(distinct no_nota) from dok where ispost = '1'),
       (select coalesce(max(right(no_nota, 5)::int), 0) from dok where ispost = '1'),
       (select count(*) from dok where ispost = '1' and (no_nota is null or ledger <> 2 * lines
                                                        or ledger_numbered <> ledger or not plan)),
       (select count(*) from dok where ispost = '0' and (no_nota is not null or ledger > 0 or plan)),
       (select count(*) from dok where ispost = '0');
SQL
read -r missing posted distinct highest half_posted half_draft drafts < <(
    sql -F ' ' -f "$work/ack.sql" -f "$work/check.sql")
echo "acknowledged=$acknowledged missing=$missing posted=$posted distinct=$distinct highest=$highest" \
     "half_posted=$half_posted half_draft=$half_draft drafts_in_hand=$drafts"
fail=0
((missing == 0)) || { echo "FAIL: acknowledged posts were lost or are incomplete" >&2; fail=1; }
((distinct == posted && highest == posted)) || { echo "FAIL: numbers have gaps or repeats" >&2; fail=1; }
((half_posted == 0 && half_draft == 0)) || { echo "FAIL: a document is half posted" >&2; fail=1; }
((drafts <= clients)) || { echo "FAIL: more drafts than clerks had in hand" >&2; fail=1; }
after=$("$client" "$conn" budi budi "$tgl" crashafter 60 2 3 | wc -l)
((after == 2)) || { echo "FAIL: posting after the restart failed" >&2; fail=1; }
exit "$fail"
