-- Sub-locations and machines guard their codes for every client: a duplicate is named, a code
-- that document lines or stock sums name stays, and clerks only read.
begin;
select plan(12);

insert into ivarto_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, jml, kps)
values ('21', '21-T0001', 'MESIN', 12, 600), ('21', '21-T0002', 'MESIN', 8, 400),
       ('21', '21-T0003', 'LOKASI', null, null), ('22', '22-T0004', 'PROSES', null, null),
       ('30', '30-T0005', 'LOKASI', null, null);

-- Duplicates are named, whether inserted or renamed onto.
select throws_ok($$ insert into ivarto_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi)
                    values ('21', '21-T0001', 'LOKASI') $$,
                 '23505', 'Kode lokasi/ mesin 21-T0001 sudah ada !', 'a duplicate code is named');
select throws_ok($$ update ivarto_db3.sub_lokasi set kd_sub_lokasi = '21-T0001'
                    where kd_sub_lokasi = '21-T0003' $$,
                 '23505', 'Kode lokasi/ mesin 21-T0001 sudah ada !',
                 'renaming onto an existing code is named');

-- Document lines name a code as place, second place or machine: each use holds it.
with h as (
    insert into ivarto_db3.bukti (kd_transaksi, tgl) values ('792', localtimestamp(0))
    returning ibukti)
insert into ivarto_db3.bukti_detail (ibukti, no_mesin, kd_sub_lokasi)
select ibukti, '21-T0001', '21-T0003' from h
union all select ibukti, '21-T0001', null from h;
with h as (
    insert into ivarto_db3.bukti2 (kd_transaksi, tgl) values ('881', localtimestamp(0))
    returning ibukti)
insert into ivarto_db3.bukti_detail2 (ibukti, kd_sub_lokasi2) select ibukti, '21-T0001' from h;

select is(ivarto_db3.sub_lokasi_use_count('21-T0001'), 2::bigint,
          'two documents name the machine, each counted once');
select throws_ok($$ delete from ivarto_db3.sub_lokasi where kd_sub_lokasi = '21-T0001' $$,
                 '23503',
                 'Kode lokasi/ mesin 21-T0001 dipakai oleh 2 dokumen, tidak bisa dihapus/ diubah kodenya !',
                 'a used machine stays, with its count of documents');
select throws_ok($$ update ivarto_db3.sub_lokasi set kd_sub_lokasi = '21-T0009'
                    where kd_sub_lokasi = '21-T0003' $$,
                 '23503', null, 'a used place keeps its code');
update ivarto_db3.sub_lokasi set jml = 24, kps = 700, kd_benang = null
where kd_sub_lokasi = '21-T0001';
select is((select jml from ivarto_db3.sub_lokasi where kd_sub_lokasi = '21-T0001'), 24::numeric,
          'a used machine can still have its count and capacity changed');

-- The stock sums hold a code no document line names any more.
insert into ivarto_db3.kartu_stok_bulanan_gw
    (kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, tgl, qty_in, qty_out, qty_in2, qty_out2, jml)
values ('30-T0005', 'LOKASI', '30.00001', 'ALL', date '2020-01-01', 1, 0, 0, 0, 1);
select throws_ok($$ delete from ivarto_db3.sub_lokasi where kd_sub_lokasi = '30-T0005' $$,
                 '23503',
                 'Kode lokasi/ mesin 30-T0005 dipakai oleh 1 dokumen, tidak bisa dihapus/ diubah kodenya !',
                 'a place the stock sums hold stays');

-- Unused codes are renamed and deleted.
update ivarto_db3.sub_lokasi set kd_sub_lokasi = '21-T0008' where kd_sub_lokasi = '21-T0002';
delete from ivarto_db3.sub_lokasi where kd_sub_lokasi = '21-T0008';
select is((select count(*)::int from ivarto_db3.sub_lokasi where kd_sub_lokasi like '21-T000_'),
          2, 'an unused machine is renamed and deleted');

-- Clerks read the machines and change none of them.
set local role budi;
select isnt_empty($$ select * from ivarto_db3.vlokasiall where kd_sub_lokasi = '21-T0001' $$,
                  'a clerk reads the machines');
select throws_ok($$ insert into ivarto_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi)
                    values ('21', '21-T0007', 'MESIN') $$, '42501', null, 'a clerk adds no machine');
select throws_ok($$ update ivarto_db3.sub_lokasi set jml = 0 where kd_sub_lokasi = '21-T0001' $$,
                 '42501', null, 'a clerk changes no machine count');
select throws_ok($$ delete from ivarto_db3.sub_lokasi where kd_sub_lokasi = '22-T0004' $$, '42501',
                 null, 'a clerk deletes no process');
reset role;

select * from finish();
rollback;
