-- A clerk (and a supervisor) cannot change menu types, rights, users or transaction types even
-- with plain SQL, but reads everything the client needs at logon and in its lists.
begin;

create temporary table denied (stmt text) on commit drop;
grant select on denied to public;
insert into denied values
    ($$ insert into ivarto_db3.menu_tipe (tipe, keterangan) values ('HACK', 'x') $$),
    ($$ update ivarto_db3.menu_tipe set keterangan = 'x' $$),
    ($$ delete from ivarto_db3.menu_tipe $$),
    ($$ insert into ivarto_db3.menu_tipe_detail (tipe, nama_component) values ('OPERATOR', 'x') $$),
    ($$ update ivarto_db3.menu_tipe_detail set hak_input = '1' $$),
    ($$ delete from ivarto_db3.menu_tipe_detail $$),
    ($$ insert into ivarto_db3.vuser_menu (vuser, imenu) select current_user, imenu from ivarto_db3.menu_tipe_detail limit 1 $$),
    ($$ update ivarto_db3.vuser_menu set hak_input = '1' $$),
    ($$ delete from ivarto_db3.vuser_menu $$),
    ($$ insert into ivarto_db3.vuser (vuser, iupdate) values ('hack', '0') $$),
    ($$ update ivarto_db3.vuser set tipe = 'ADMIN' $$),
    ($$ delete from ivarto_db3.vuser $$),
    ($$ insert into ivarto_db3.transaksi (kd_transaksi, nama_transaksi) values ('999', 'x') $$),
    ($$ update ivarto_db3.transaksi set ttd1 = 'x' $$),
    ($$ delete from ivarto_db3.transaksi $$),
    ($$ update ivarto_db1.hak_jam set jam1 = '0000' $$),
    ($$ update ivarto_db3.myinfo set myinfo = 'x' $$),
    ($$ update ivarto_db3.item set nama_item = 'x' $$),
    ($$ update ivarto_db3.divisi set nama_divisi = 'x' $$),
    ($$ update ivarto_db3.sub_lokasi set jml = 0 $$),
    ($$ select ivarto_db3.create_app_user('hack', 'x') $$),
    ($$ select ivarto_db3.buat_menu_user(current_user) $$),
    ($$ grant varto_admin to current_user $$),
    ($$ select setval('ivarto_db3.no_register', 1) $$);

create temporary table allowed (stmt text, rows_expected int) on commit drop;
grant select on allowed to public;
-- rows_expected null: the statement must run and return at least one row.
insert into allowed values
    ($$ select user as vuser, localtimestamp(0) as jam, user || ', ' || to_char(localtimestamp(0), 'dd Mon yyyy hh24:mi') as vuser_cetak, b.kd_div from dual a, ivarto_db3.vuser b where user = b.vuser $$, 1),
    ($$ select user || ', ' || to_char(localtimestamp(0), 'dd Mon yyyy hh24:mi') as vuser, to_char(localtimestamp(0), 'dd Mon yyyy hh:mm') as vtgl, to_char(localtimestamp(0), 'hh24mi') as vjam from dual $$, 1),
    ($$ select jam1, jam2, tgl_aplikasi from ivarto_db1.hak_jam $$, 1),
    ($$ select a.*, b.nama_divisi from ivarto_db3.vuser a, ivarto_db3.divisi b where a.kd_div = b.kd_div and a.vuser = current_user $$, 1),
    ($$ select * from ivarto_db3.vuser $$, 1),
    ($$ select * from ivarto_db3.vuser_menu where vuser <> current_user $$, 0),
    ($$ select a.nama_component, b.hak_browse, b.hak_input, b. hak_export, b.hak_design from ivarto_db3.menu_tipe_detail a, ivarto_db3.vuser_menu b where a.imenu = b.imenu and b.vuser = current_user $$, null),
    ($$ select a.*, a.rowid from ivarto_db3.myinfo a $$, 1),
    ($$ select a.* from ivarto_db3.vdivisi a $$, null),
    ($$ select a.* from ivarto_db3.vitemall a $$, null),
    ($$ select * from ivarto_db3.vitemall2 where kd_jns_item = '21' $$, null),
    ($$ select a.*, a.rowid from ivarto_db3.satuan a order by a.satuan $$, null),
    ($$ select a.* from ivarto_db3.mu a $$, null),
    ($$ select * from ivarto_db3.jns_item order by kd_jns_item $$, null),
    ($$ select a.*, a.rowid from ivarto_db3.warna_baru a order by warna $$, null),
    ($$ select * from ivarto_db3.sub_lokasi where jns_lokasi = 'MESIN' $$, null),
    ($$ select * from ivarto_db3.vlokasiall where kd_lokasi = '21' and jns_lokasi = 'MESIN' $$, null),
    ($$ select * from ivarto_db3.sub_kelompok where kd_kel = '10' $$, null),
    ($$ select * from ivarto_db3.vresep where no_resep like 'RSP%' $$, null),
    ($$ select * from ivarto_db3.pabrik_mitra $$, null),
    ($$ select * from ivarto_db2.konstruksi order by nama_konstruksi $$, null),
    ($$ select a.* from ivarto_db3.vtransaksi a where a.kd_transaksi = '792' $$, 1),
    ($$ select sinopsis from ivarto_db3.vsop where kd_transaksi = '792' $$, 1),
    ($$ select a.*, a.rowid from ivarto_db3.kelompok a where a.kd_jns_item = '10' $$, null),
    ($$ select a.*, a.rowid from ivarto_db3.merk a order by a.nama_merk $$, null),
    ($$ select nextval('ivarto_db3.no_register') $$, 1);

select plan(2 * ((select count(*)::int from denied) + (select count(*)::int from allowed)));

set local role budi;
select throws_ok(stmt, '42501', null, 'clerk refused: ' || btrim(stmt)) from denied;
reset role;

-- Row counts are taken through a helper so that each statement runs as the role under test.
create function pg_temp.rows_of(p_stmt text) returns int language plpgsql as $$
declare
    n int;
begin
    execute 'select count(*)::int from (' || p_stmt || ') x' into n;
    return n;
end
$$;

set local role budi;
select case when rows_expected is null
            then ok(pg_temp.rows_of(stmt) > 0, 'clerk reads: ' || btrim(stmt))
            else is(pg_temp.rows_of(stmt), rows_expected, 'clerk reads: ' || btrim(stmt)) end
from allowed;
reset role;

set local role spv;
select throws_ok(stmt, '42501', null, 'supervisor refused: ' || btrim(stmt)) from denied;
select case when rows_expected is null
            then ok(pg_temp.rows_of(stmt) > 0, 'supervisor reads: ' || btrim(stmt))
            else is(pg_temp.rows_of(stmt), rows_expected, 'supervisor reads: ' || btrim(stmt)) end
from allowed;
reset role;

select * from finish();
rollback;
