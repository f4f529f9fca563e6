#!/bin/bash
# 16 clerks post dyeing results of the same code and month at once through the window's entry
# controller (each post one transaction: the posting, the after-posting procedure and the number
# given at its commit), while other connections post and roll back. Every post a clerk was told
# succeeded is on the server with its number and its after-posting row; numbers are distinct and
# without gaps.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
client=$1
if [[ -z ${KALIMBO_TEST_CONNINFO:-} ]]; then
    echo "KALIMBO_TEST_CONNINFO is not set: it must name a migrated database with demo data" >&2
    exit 1
fi
pgbench=/usr/lib/postgresql/15/bin/pgbench
clients=16
per_client=6
# A far-away month of its own, so the series starts empty and parallel runs do not meet.
year=$((2040 + RANDOM % 50))
month=$((1 + RANDOM % 12))
tgl=$(printf '%04d-%02d-15' "$year" "$month")
tag="conc$$r$RANDOM"
work=$(mktemp -d)

sql() { psql "$KALIMBO_TEST_CONNINFO" -X -q -v ON_ERROR_STOP=1 -tA "$@"; }

cleanup() {
    sql -v tag="$tag" >/dev/null <<'SQL' || true
-- The ledger rows go with the triggers on, so that the sums and totals follow them.
delete from ivarto_db3.kartu_stok k using ivarto_db3.bukti h
 where k.sumber = 'bukti' and k.ibukti = h.ibukti and (h.no_bukti like :'tag' || '-%' or h.keterangan = :'tag');
set session_replication_role = replica;
delete from ivarto_db3.bukti where no_bukti like :'tag' || '-%' or keterangan = :'tag';
delete from ivarto_db3.realisasi_po where no_po like :'tag' || '-%';
set session_replication_role = origin;
SQL
    rm -rf "$work"
}
trap cleanup EXIT

pids=()
for c in $(seq "$clients"); do
    "$client" "$KALIMBO_TEST_CONNINFO" budi budi "$tgl" "$tag" 120 "$per_client" 3 \
        >"$work/ack.$c" 2>"$work/err.$c" &
    pids+=($!)
done
"$pgbench" "$KALIMBO_TEST_CONNINFO" -n -M extended -c 4 -j 2 -t 10 \
    -D kode=792 -D tgl="$tgl" -D tag="$tag" -f "$here/abort_document.sql" >"$work/bench.log" 2>&1 &
bench=$!
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
wait "$bench" || status=1
if ((status)); then
    cat "$work"/err.* "$work/bench.log" >&2
    echo "FAIL: a posting client failed" >&2
    exit 1
fi

cat "$work"/ack.* >"$work/ack"
acknowledged=$(wc -l <"$work/ack")
{
    echo "create temporary table ack (ibukti bigint, no_nota text, no_bukti text);"
    awk '{printf "insert into ack values (%s, \x27%s\x27, \x27%s\x27);\n", $1, $2, $3}' "$work/ack"
} >"$work/ack.sql"
prefix=$(printf '792-%02d%02d-' $((year % 100)) "$month")
cat >"$work/check.sql" <<'SQL'
select count(*), count(distinct h.no_nota),
       coalesce(min(right(h.no_nota, 5)::int), 0), coalesce(max(right(h.no_nota, 5)::int), 0),
       (select count(*) from ack a
         where not exists (select 1 from ivarto_db3.bukti x
                            where x.ibukti = a.ibukti and x.no_nota = a.no_nota and x.ispost = '1')
            or not exists (select 1 from ivarto_db3.kartu_stok k
                            where k.sumber = 'bukti' and k.ibukti = a.ibukti and k.no_nota = a.no_nota)
            or not exists (select 1 from ivarto_db3.realisasi_po r
                            where r.no_po = a.no_bukti and r.jml_nota = 1)),
       count(*) filter (where h.no_nota not like :'prefix' || '_____'),
       (select count(*) from ivarto_db3.bukti x where x.keterangan = :'tag')
from ivarto_db3.bukti h where h.no_bukti like :'tag' || '-%' and h.ispost = '1';
SQL
read -r posted distinct lowest highest missing wrong orphans < <(
    sql -F ' ' -v tag="$tag" -v prefix="$prefix" -f "$work/ack.sql" -f "$work/check.sql")
echo "acknowledged=$acknowledged posted=$posted distinct=$distinct numbers=$lowest..$highest missing=$missing wrong_prefix=$wrong rolled_back_left=$orphans"
fail=0
((acknowledged == clients * per_client)) || { echo "FAIL: a clerk was not told every post succeeded" >&2; fail=1; }
((posted == acknowledged)) || { echo "FAIL: posted documents differ from acknowledged posts" >&2; fail=1; }
((missing == 0)) || { echo "FAIL: an acknowledged post lacks its number, ledger or after-posting row" >&2; fail=1; }
((distinct == posted)) || { echo "FAIL: a number was given twice" >&2; fail=1; }
((wrong == 0)) || { echo "FAIL: a number does not begin with the code and month" >&2; fail=1; }
((lowest == 1 && highest == posted)) || { echo "FAIL: numbers were lost (gaps)" >&2; fail=1; }
((orphans == 0)) || { echo "FAIL: a rolled-back posting left a document" >&2; fail=1; }
exit "$fail"
