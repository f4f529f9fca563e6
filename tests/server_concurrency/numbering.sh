#!/bin/bash
# 16 connections post documents of the same code and day at once (pgbench, 16 clients), while
# other connections draw numbers and roll back: every number must be distinct and none lost.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z ${KALIMBO_TEST_CONNINFO:-} ]]; then
    echo "KALIMBO_TEST_CONNINFO is not set: it must name a migrated database with demo data" >&2
    exit 1
fi
pgbench=/usr/lib/postgresql/15/bin/pgbench
clients=16
per_client=25
# A far-away month of its own, so the series starts empty and parallel runs do not meet.
year=$((2040 + RANDOM % 50))
month=$((1 + RANDOM % 12))
tgl=$(printf '%04d-%02d-15' "$year" "$month")
tag="conc-$$-$RANDOM"
prefix=$(printf '792-%02d%02d-' $((year % 100)) "$month")

sql() { psql "$KALIMBO_TEST_CONNINFO" -X -q -v ON_ERROR_STOP=1 -tA "$@"; }

cleanup() {
    sql -v tag="$tag" -v tgl="$tgl" >/dev/null <<'SQL' || true
select ivarto_db3.unpost(no_nota) from ivarto_db3.bukti where keterangan = :'tag' and ispost = '1';
delete from ivarto_db3.bukti where keterangan = :'tag';
delete from ivarto_db3.nomor_urut where seri = 'URUT' and kd_transaksi = '792'
   and periode = to_char(:'tgl'::date, 'YYMM');
SQL
}
trap cleanup EXIT

"$pgbench" "$KALIMBO_TEST_CONNINFO" -n -M extended -c "$clients" -j 4 -t "$per_client" \
    -D kode=792 -D tgl="$tgl" -D tag="$tag" -D sendiri=0 \
    -f "$here/post_document.sql@3" -f "$here/abort_document.sql@1" \
    >"/tmp/kalimbo-conc-$$.log" 2>&1 &
bench1=$!
# Four more clients draw their numbers through Fno_urut, as the windows do.
"$pgbench" "$KALIMBO_TEST_CONNINFO" -n -M extended -c 4 -j 2 -t "$per_client" \
    -D kode=792 -D tgl="$tgl" -D tag="$tag" -D sendiri=1 -f "$here/post_document.sql" \
    >"/tmp/kalimbo-conc2-$$.log" 2>&1 &
bench2=$!
status=0
wait "$bench1" || status=1
wait "$bench2" || status=1
if ((status)); then
    cat "/tmp/kalimbo-conc-$$.log" "/tmp/kalimbo-conc2-$$.log" >&2
    echo "FAIL: a posting client failed" >&2
    exit 1
fi
rm -f "/tmp/kalimbo-conc-$$.log" "/tmp/kalimbo-conc2-$$.log"

read -r posted distinct lowest highest unnumbered wrong < <(sql -F ' ' -v tag="$tag" -v prefix="$prefix" <<'SQL'
select count(*), count(distinct no_nota),
       coalesce(min(right(no_nota, 5)::int), 0), coalesce(max(right(no_nota, 5)::int), 0),
       count(*) filter (where no_nota is null),
       count(*) filter (where no_nota not like :'prefix' || '_____')
from ivarto_db3.bukti where keterangan = :'tag' and ispost = '1';
SQL
)
echo "posted=$posted distinct=$distinct numbers=$lowest..$highest unnumbered=$unnumbered wrong_prefix=$wrong"
fail=0
((posted > 0)) || { echo "FAIL: nothing was posted" >&2; fail=1; }
((distinct == posted)) || { echo "FAIL: a number was given twice" >&2; fail=1; }
((unnumbered == 0)) || { echo "FAIL: a posted document has no number" >&2; fail=1; }
((wrong == 0)) || { echo "FAIL: a number does not begin with the code and month" >&2; fail=1; }
((lowest == 1 && highest == posted)) || { echo "FAIL: numbers were lost (gaps)" >&2; fail=1; }
exit "$fail"
