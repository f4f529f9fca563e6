#!/bin/bash
# kalimbo-admin backup of a migrated demo database (a scratch database of the test cluster,
# with one more document posted by a clerk) and restore into a fresh cluster that has none of
# the application's roles: the same documents and numbers, the same ledger and stock views, the
# functions owned by the same roles, and the clerks log on with their own passwords.
set -euo pipefail
admin=$1
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/scripts/lib/common.sh"
if [[ -z ${KALIMBO_TEST_CONNINFO:-} || -z ${KALIMBO_TEST_SOCKET:-} ]]; then
    echo "KALIMBO_TEST_CONNINFO and KALIMBO_TEST_SOCKET must name the test cluster" >&2
    exit 1
fi
scratch="kalimbo_backup_$$"
source_conn="host=$KALIMBO_TEST_SOCKET dbname=$scratch user=postgres"
work=$(mktemp -d /tmp/kalimbo-backup-XXXXXX)
cluster=$work/pg
cleanup() {
    pg_cluster_stop "$cluster"
    dropdb -h "$KALIMBO_TEST_SOCKET" -U postgres --if-exists "$scratch" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

createdb -h "$KALIMBO_TEST_SOCKET" -U postgres "$scratch"
"$admin" migrate "$source_conn" >/dev/null
"$admin" demo "$source_conn" >/dev/null
PGPASSWORD=budi psql "host=$KALIMBO_TEST_SOCKET dbname=$scratch user=budi" -X -q -v ON_ERROR_STOP=1 <<'SQL'
insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, keterangan)
values ('794', localtimestamp(0), '311', '1', 'A', 'TAP-BACKUP');
insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, qty2, qty7)
select max(ibukti), '10.00001', '10-00000', '21-10000', 2.5, 2
from ivarto_db3.bukti where keterangan = 'TAP-BACKUP';
update ivarto_db3.bukti set ispost = '1' where keterangan = 'TAP-BACKUP';
SQL

"$admin" backup "$source_conn" "$work/kalimbo.backup"
pg_cluster_start "$cluster" throwaway
pg_create_db "$cluster" kalimbo
target_conn="host=$cluster/sock dbname=kalimbo user=postgres"
"$admin" restore "$target_conn" "$work/kalimbo.backup"

# One fingerprint per object: the md5 of its rows in a fixed order.
fingerprints() {
    psql "$1" -X -q -v ON_ERROR_STOP=1 -tA <<'SQL'
select 'headers', md5(string_agg(format('%s|%s|%s|%s|%s', t, ibukti, no_nota, ispost, opr_insert), ',' order by t, ibukti))
from (select 'bukti' t, * from ivarto_db3.bukti union all select 'bukti4', * from ivarto_db3.bukti4
      union all select 'bukti_mkl', * from ivarto_db3.bukti_mkl union all select 'bukti2', * from ivarto_db3.bukti2) h;
select 'lines', md5(string_agg(format('%s|%s|%s|%s', ibukti_detail, kd_item, qty1, qty2), ',' order by ibukti_detail))
from ivarto_db3.bukti_detail;
select 'numbers', md5(string_agg(format('%s|%s|%s', no_nota, sumber, ibukti), ',' order by no_nota)) from ivarto_db3.nomor_dokumen;
select 'counters', md5(string_agg(format('%s|%s|%s|%s', seri, kd_transaksi, periode, nomor), ',' order by seri, kd_transaksi, periode))
from ivarto_db3.nomor_urut;
select 'ledger', md5(string_agg(format('%s', k), ',' order by k::text)) from ivarto_db3.kartu_stok k;
select 'gd_stok', md5(string_agg(format('%s', s), ',' order by s::text)) from ivarto_db3.gd_stok s;
select 'vkartu_stok_p1', md5(string_agg(format('%s', s), ',' order by s::text)) from ivarto_db3.vkartu_stok_p1 s;
select 'vkartu_stok4', md5(string_agg(format('%s', s), ',' order by s::text)) from ivarto_db3.vkartu_stok4 s;
select 'plans', md5(string_agg(format('%s', r), ',' order by r::text)) from ivarto_db3.realisasi_po r;
select 'owners', md5(string_agg(format('%s|%s', p.oid::regprocedure, pg_get_userbyid(p.proowner)), ','
                                order by p.oid::regprocedure::text))
from pg_proc p where p.prosecdef;
SQL
}
fingerprints "$source_conn" >"$work/source"
fingerprints "$target_conn" >"$work/target"
fail=0
if ! diff "$work/source" "$work/target"; then
    echo "FAIL: the restored database differs from the one backed up" >&2
    fail=1
fi
for user in budi spv admin; do
    if ! PGPASSWORD=$user psql "host=$cluster/sock dbname=kalimbo user=$user" -X -tA \
        -c "select count(*) from ivarto_db3.vhasilcelupfrm" >/dev/null; then
        echo "FAIL: $user cannot log on to the restored cluster with his password" >&2
        fail=1
    fi
done
if PGPASSWORD=wrong psql "host=$cluster/sock dbname=kalimbo user=budi" -X -tA -c "select 1" \
    >/dev/null 2>&1; then
    echo "FAIL: a wrong password was accepted" >&2
    fail=1
fi
# The restored server numbers on: a clerk posts the next document.
next=$(PGPASSWORD=budi psql "host=$cluster/sock dbname=kalimbo user=budi" -X -q -tA -v ON_ERROR_STOP=1 <<'SQL'
insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, keterangan)
values ('794', localtimestamp(0), '311', '1', 'A', 'TAP-RESTORED');
update ivarto_db3.bukti set ispost = '1' where keterangan = 'TAP-RESTORED';
select no_nota from ivarto_db3.bukti where keterangan = 'TAP-RESTORED';
SQL
)
[[ $next == 794-* ]] || { echo "FAIL: posting after the restore gave \"$next\"" >&2; fail=1; }
grep -c . "$work/source" | xargs echo "objects compared:"
exit "$fail"
