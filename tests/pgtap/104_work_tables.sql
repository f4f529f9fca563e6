-- Work tables: each fill replaces the session's previous one, the fills balance with the ledger,
-- and another session's fill is invisible and left alone.
begin;
select plan(27);

create extension if not exists dblink;

-- A few posted documents in a period of their own.
set local role budi;
do $$
declare
    v_id bigint;
    d record;
begin
    for d in select * from (values
        ('bukti', 'bukti_detail', '791', '10.00001', '10-00000', null::text, null::text),
        ('bukti', 'bukti_detail', '794', '10.00001', '10-00000', '21-10000', null),
        ('bukti', 'bukti_detail', '792', '21.00001', '21-00000', null, null),
        ('bukti', 'bukti_detail', '795', '21.00001', '21-00000', '22-10000', null),
        ('bukti', 'bukti_detail', '793', '22.00001', '22-00000', null, null),
        ('bukti', 'bukti_detail', '796', '22.00001', '22-00000', '22-10000', null),
        ('bukti4', 'bukti_detail4', '881', '30.00101', '30-00000', null, null),
        ('bukti4', 'bukti_detail4', '681', '30.00101', '30-10000', '30-00000', 'KELUAR PROSES'),
        ('bukti4', 'bukti_detail4', '688', '30.00101', '30-10000', '30-00000', null),
        ('bukti2', 'bukti_detail2', '810', null, null, null, null))
        as t (tabel, baris, kode, kd_item, sub, sub2, kind)
    loop
        execute format('insert into ivarto_db3.%I (kd_transaksi, tgl, kd_div, shift, grup, no_resep)'
                       ' values ($1, ''2031-09-15 10:00'', ''220'', ''1'', ''A'', $2) returning ibukti',
                       d.tabel) into v_id using d.kode, d.kind;
        execute format('insert into ivarto_db3.%I (ibukti, kd_item, kd_konstruksi, kd_sub_lokasi,'
                       ' kd_sub_lokasi2, kd_warna, no_batch, satuan, no_order, status, qty1, qty2,'
                       ' qty3, qty4, qty5, qty6, qty7, qty8, qty9, qty10)'
                       ' values ($1, $2, $3, $4, $5, ''W0002'', ''TAP-104'', ''METER'', ''ORD-104'','
                       ' ''LUSI'', 10, 8, 3, 2, 1, 6, 5, 2, 4, 3)', d.baris)
            using v_id, d.kd_item, case when d.tabel = 'bukti2' then 'K1102' end, d.sub, d.sub2;
        execute format('update ivarto_db3.%I set ispost = ''1'' where ibukti = $1', d.tabel) using v_id;
    end loop;
end
$$;

-- Fill name, statement, and the view it fills.
create temporary table isi (nama text, stmt text, tabel text, n1 int, n2 int) on commit drop;
insert into isi (nama, stmt, tabel) values
    ('softcone0', $$select ivarto_db3.proc_temp_mutasi_softcone0('2031-09-01', '2031-09-30')$$, 'temp_mutasi_softcone0'),
    ('softcone1', $$select ivarto_db3.proc_temp_mutasi_softcone1('2031-09-01', '2031-09-30')$$, 'temp_mutasi_softcone1'),
    ('pengering0', $$select ivarto_db3.proc_temp_mutasi_pengering0('2031-09-01', '2031-09-30')$$, 'temp_mutasi_pengeringan0'),
    ('pengering1', $$select ivarto_db3.proc_temp_mutasi_pengering1('2031-09-01', '2031-09-30')$$, 'temp_mutasi_pengeringan1'),
    ('celup', $$select ivarto_db3.proc_celup('2031-09-01', '2031-09-30', '21', 1)$$, 'vinfomutasicelup'),
    ('celup2', $$select ivarto_db3.proc_celup2('2031-09-01', '2031-09-30', '21', '10', 1)$$, 'vinfomutasicelup'),
    ('lookup_gw', $$select ivarto_db3.proc_temp_lookup_gw('2031-09-15', '2031-09-15')$$, 'temp_lookup_gw'),
    ('mutasi_gw', $$select ivarto_db3.proc_temp_mutasi_gw('2031-09-01', '2031-09-30')$$, 'temp_mutasi_gw'),
    ('info1_23', $$select ivarto_db3.proc_mutasigw_benang_info1_23('2031-09-01', '2031-09-30', 1, '30')$$, 'vinfomutasigw1_detail'),
    ('jetdyeing', $$select ivarto_db3.proc_wip_jetdyeing('2031-09-01', '2031-09-30')$$, 'wip_jetdyeing'),
    ('produksi', $$select ivarto_db3.proc_lap_produksi('2031-09-01', '2031-09-30')$$, 'lap_produksi'),
    ('keluargw', $$select ivarto_db3.proc_lap_keluargw('2031-09-01', '2031-09-30')$$, 'lap_keluargw'),
    ('mut_sc', $$select ivarto_db3.proc_lap_mut_stok_p1_sc('2031-09-01', '2031-09-30')$$, 'lap_mut_stok_p1'),
    ('mut_cl', $$select ivarto_db3.proc_lap_mut_stok_p1_cl('2031-09-01', '2031-09-30')$$, 'lap_mut_stok_p1'),
    ('mut_gw', $$select ivarto_db3.proc_lap_mut_stok_p1_gw('2031-09-01', '2031-09-30')$$, 'lap_mut_stok_p1');

-- Fill twice in a row: the second fill replaces the first.
do $$
declare
    f record;
    a int;
    b int;
begin
    for f in select * from isi order by nama loop
        execute f.stmt;
        execute format('select count(*) from ivarto_db3.%I', f.tabel) into a;
        execute f.stmt;
        execute format('select count(*) from ivarto_db3.%I', f.tabel) into b;
        update isi set n1 = a, n2 = b where nama = f.nama;
    end loop;
end
$$;

select ok(n1 > 0 and n1 = n2, nama || ': a second fill replaces the first (' || n1 || ' rows)')
from isi order by nama;

-- The station fills balance with the ledger at the end of the period.
select ivarto_db3.proc_temp_mutasi_pengering1('2031-09-01', '2031-09-30');
select is((select sum(awal_kg + in_hp_kg + in_koreksi_kg - out_st_kg - out_repro_kg - out_koreksi_kg)
             from ivarto_db3.vmutasikering1),
          (select sum(qty_in - qty_out) from ivarto_db3.kartu_stok
            where kd_lokasi = '22' and jns_lokasi = 'LOKASI' and tgl < '2031-10-01'),
          'drying results: opening + in - out = the ledger balance');
select ivarto_db3.proc_celup('2031-09-01', '2031-09-30', '21', 1);
select is((select sum(awal1 + masuk1 + repro1 + koreksi1 - keluar1 + keluar5) from ivarto_db3.vinfomutasicelup),
          (select sum(qty_in - qty_out) from ivarto_db3.kartu_stok
            where kd_lokasi = '21' and jns_lokasi = 'LOKASI' and tgl < '2031-10-01'),
          'dyeing results: the window''s closing formula gives the ledger balance');
select ivarto_db3.proc_temp_lookup_gw('2031-09-15', '2031-09-15');
select is((select sum(awal_thn + awal_tgl + qty_in - qty_out) from ivarto_db3.temp_lookup_gw
            where kd_item = '30.00101' and kd_warna = 'W0002'),
          (select sum(qty_in - qty_out) from ivarto_db3.kartu_stok
            where kd_item = '30.00101' and kd_warna = 'W0002' and kd_lokasi = '30' and tgl < '2031-09-16'),
          '681 list: warehouse stock of the day');

-- A year-start balance replaces the history before 1 January.
reset role;
insert into ivarto_db3.item_saldo_dyeing (kd_item, kd_warna, tahun, b00, b01, pengelompokan)
values ('22.00004', 'ALL', '2031', 100, 80, 'PENGERING1');
insert into ivarto_db3.item_saldo_gw (kd_item, kd_warna, tahun, b00) values ('30.00004', 'W0009', '2031', 55);
set local role budi;
select ivarto_db3.proc_temp_mutasi_pengering1('2031-09-01', '2031-09-30');
select results_eq($$ select awal_thn, awal_thn2 from ivarto_db3.temp_mutasi_pengeringan1 where kd_item = '22.00004' $$,
                  $$ values (100::numeric, 80::numeric) $$,
                  'the year''s opening comes from the year-start balance when the year has one');
select ivarto_db3.proc_temp_lookup_gw('2031-09-15', '2031-09-15');
select is((select awal_thn from ivarto_db3.temp_lookup_gw where kd_item = '30.00004' and kd_warna = 'W0009'),
          55::numeric, 'the warehouse opening comes from its year-start balance');

-- The window's own INSERT into the dyeing work table replaces too.
insert into ivarto_db3.vinfomutasicelup (kd_item, kd_jns_item, nama_item, kd_satuan, satuan, awal1,
    awal2, koreksi1, koreksi2, masuk1, masuk2, repro1, repro2, masuk3, masuk4, keluar1, keluar2,
    keluar3, keluar4, kd_sub_kel, warna, no_batch, keluar5, keluar6)
select '21.00001', '21', 'X', 'KG', 'KILOGRAM', 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'CD20',
       'PUTIH', 'ALL', 0, 0;
select is((select count(*)::int from ivarto_db3.vinfomutasicelup), 1,
          'an INSERT by the window replaces the previous fill');

-- A second session.
reset role;
do $$
begin
    perform dblink_connect('lain', format('dbname=%s host=%s user=postgres', current_database(),
                                          split_part(current_setting('unix_socket_directories'), ',', 1)));
    perform dblink_exec('lain', 'insert into ivarto_db3.lap_keluargw (nama_item, qty1) values (''SESI-LAIN'', 1)');
end
$$;
create temporary table kunci_lain on commit drop as
select k as sid from dblink('lain', 'select ivarto_db3.sesi_kunci()') as t (k text);

select is((select count(*)::int from ivarto_db3.lap_keluargw where nama_item = 'SESI-LAIN'), 0,
          'another session''s fill is invisible');
select is((select n from dblink('lain', 'select count(*)::int from ivarto_db3.lap_keluargw') as t (n int)), 1,
          'the other session reads its own fill');
select ivarto_db3.proc_lap_keluargw('2031-09-01', '2031-09-30');
select is((select count(*)::int from ivarto_work.lap_keluargw where sid = (select sid from kunci_lain)), 1,
          'a fill leaves another live session''s rows alone');
-- A client clears its rows when its session ends (and when one starts), leaving live sessions'.
insert into ivarto_db3.lap_keluargw (nama_item, qty1) values ('SESI-INI', 1);
select * from dblink('lain', 'select ivarto_db3.kerja_bersihkan()::text') as t (x text);
select is((select n from dblink('lain', 'select count(*)::int from ivarto_db3.lap_keluargw') as t (n int)), 0,
          'clearing at logoff removes the session''s own rows');
select is((select count(*)::int from ivarto_db3.lap_keluargw where nama_item = 'SESI-INI'), 1,
          'and leaves another live session''s rows alone');
-- The other backend exits after the disconnect, in its own time: wait until the server's
-- activity list no longer holds it (a minute at most, then the test below fails).
do $$
declare
    v_pid int := split_part((select sid from kunci_lain), '.', 1)::int;
begin
    perform dblink_disconnect('lain');
    for i in 1 .. 1200 loop
        perform pg_stat_clear_snapshot();
        exit when not exists (select 1 from pg_stat_activity a where a.pid = v_pid);
        perform pg_sleep(0.05);
    end loop;
end
$$;
select ivarto_db3.proc_lap_keluargw('2031-09-01', '2031-09-30');
select is((select count(*)::int from ivarto_work.lap_keluargw where sid = (select sid from kunci_lain)), 0,
          'the rows of an ended session are cleared by the next fill');

select * from finish();
rollback;
