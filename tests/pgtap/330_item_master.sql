-- Items: the next code of a station, duplicates named, used items kept, clerks only read.
begin;
select plan(15);

-- A station of its own, so that the proposals do not depend on the demo items.
insert into ivarto_db3.jns_item (kd_jns_item, jns_brg) values ('T9', 'UJI');
insert into ivarto_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) values ('10', 'BENANG', 'T9');

select is(ivarto_db3.item_kode_baru('T9'), 'T9.00001', 'the first item of a station is 00001');

insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, kd_satuan, kd_kel, kd_sub_kel)
values ('T9.00003', 'T9', 'UJI 3', 'KG', '10', 'CD20'),
       ('T9.00041', 'T9', 'UJI 41', 'KG', '10', 'CD20'),
       ('T9.ABCDE', 'T9', 'UJI LAIN', 'KG', '10', 'CD20'),
       ('T9.9', 'T9', 'UJI PENDEK', 'KG', '10', 'CD20');
select is(ivarto_db3.item_kode_baru('T9'), 'T9.00042',
          'after gaps the proposal follows the highest code');
select is(ivarto_db3.item_kode_baru('22'), (select '22.' || to_char(max(substr(kd_item, 4)::int) + 1, 'FM00000')
                                            from ivarto_db3.item where kd_item ~ '^22\.[0-9]{5}$'),
          'a demo station continues after its highest code');

insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, kd_satuan, kd_kel, kd_sub_kel)
values ('T9.99999', 'T9', 'UJI AKHIR', 'KG', '10', 'CD20');
select throws_ok($$ select ivarto_db3.item_kode_baru('T9') $$, '23514',
                 'Kode barang T9.99999 sudah terpakai, tidak ada nomor lagi !',
                 'a station whose numbers are used up is told so');
delete from ivarto_db3.item where kd_item = 'T9.99999';

-- A loader's duplicates meet the primary key, which "on conflict do nothing" passes over.
insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, kd_satuan, kd_kel, kd_sub_kel)
values ('T9.00041', 'T9', 'KEMBAR', 'KG', '10', 'CD20') on conflict (kd_item) do nothing;
select is((select nama_item from ivarto_db3.item where kd_item = 'T9.00041')::text, 'UJI 41',
          'a loader skips a code that exists');

-- A proposal another save took in the meantime becomes the next free code, once.
select set_config('kalimbo.kode_barang_usulan', 'T9.00041', false);
insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, kd_satuan, kd_kel, kd_sub_kel)
values ('T9.00041', 'T9', 'KEDUA', 'KG', '10', 'CD20');
select is((select kd_item from ivarto_db3.item where nama_item = 'KEDUA')::text, 'T9.00042',
          'the second save of a proposed code takes the next free number');
select throws_ok($$ insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, kd_satuan, kd_kel,
                                                 kd_sub_kel)
                    values ('T9.00042', 'T9', 'KETIGA', 'KG', '10', 'CD20') $$,
                 '23505', 'Kode barang T9.00042 sudah ada !',
                 'the proposal is used once; a taken code is then refused, named');

-- A document line, a stock balance or a recipe keeps an item.
with h as (
    insert into ivarto_db3.bukti (kd_transaksi, tgl) values ('792', localtimestamp(0))
    returning ibukti)
insert into ivarto_db3.bukti_detail (ibukti, kd_item) select ibukti, 'T9.00003' from h
union all select ibukti, 'T9.00003' from h;
select is(ivarto_db3.item_use_count('T9.00003'), 1::bigint, 'one document with two lines counts once');
select throws_ok($$ delete from ivarto_db3.item where kd_item = 'T9.00003' $$, '23503',
                 'Kode barang T9.00003 dipakai oleh 1 dokumen, tidak bisa dihapus/ diubah kodenya !',
                 'a used item stays, with its count of documents');
select throws_ok($$ update ivarto_db3.item set kd_item = 'T9.00077' where kd_item = 'T9.00003' $$,
                 '23503', null, 'a used item keeps its code');
update ivarto_db3.item set nama_item = 'UJI 3 BARU' where kd_item = 'T9.00003';
select is((select nama_item from ivarto_db3.item where kd_item = 'T9.00003')::text, 'UJI 3 BARU',
          'a used item can still be renamed');

insert into ivarto_db3.item_saldo_gw (kd_item, kd_warna, tahun, b00) values ('T9.ABCDE', 'ALL', '2020', 1);
select throws_ok($$ delete from ivarto_db3.item where kd_item = 'T9.ABCDE' $$, '23503',
                 'Kode barang T9.ABCDE dipakai oleh 1 dokumen, tidak bisa dihapus/ diubah kodenya !',
                 'an item with a year-start balance stays');

insert into ivarto_db3.item_detail (kd_item, kd_item2, qty) values ('T9.00003', 'T9.9', 1);
select throws_ok($$ delete from ivarto_db3.item where kd_item = 'T9.9' $$, '23503',
                 'Kode barang T9.9 menjadi komponen 1 barang lain, tidak bisa dihapus !',
                 'a component of a recipe stays');

-- Clerks read items and change none.
set local role budi;
select isnt_empty($$ select * from ivarto_db3.vitemall2 where kd_jns_item = 'T9' $$,
                  'a clerk reads the items');
select throws_ok($$ update ivarto_db3.item set nama_item = 'X' where kd_item = 'T9.00041' $$,
                 '42501', null, 'a clerk changes no item');
reset role;

select * from finish();
rollback;
