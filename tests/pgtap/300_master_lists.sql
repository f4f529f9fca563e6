-- The small master lists guard their codes for every client: duplicates are named, used codes
-- stay, the division tree stays a tree and clerks only read.
begin;
select plan(17);

insert into ivarto_db3.divisi (kd_div, kd_parent, nama_divisi) values ('TQ1', null, 'TAP ROOT');
insert into ivarto_db3.divisi (kd_div, kd_parent, nama_divisi) values ('TQ2', 'TQ1', 'TAP CHILD');
insert into ivarto_db3.transaksi (kd_transaksi, nama_transaksi) values ('T9Q', 'TAP TYPE');
insert into ivarto_db3.warna_baru (kd_warna, warna) values ('TQW1', 'TAP MERAH');

-- Duplicates are refused with the code named, for each list.
select throws_ok($$ insert into ivarto_db3.divisi (kd_div, nama_divisi) values ('TQ1', 'X') $$,
                 '23505', 'Kode divisi TQ1 sudah ada !', 'a duplicate division code is named');
select throws_ok($$ insert into ivarto_db3.transaksi (kd_transaksi, nama_transaksi) values ('T9Q', 'X') $$,
                 '23505', 'Kode transaksi T9Q sudah ada !', 'a duplicate transaction code is named');
insert into ivarto_db3.warna_baru (kd_warna, warna) values ('TQW5', 'TAP HIJAU');
select throws_ok($$ update ivarto_db3.warna_baru set kd_warna = 'TQW1' where kd_warna = 'TQW5' $$,
                 '23505', 'Kode warna TQW1 sudah ada !', 'renaming onto an existing colour is named');

-- The tree: the parent must exist, no loops, LVL from the parent, parents with children stay.
select throws_ok($$ insert into ivarto_db3.divisi (kd_div, kd_parent) values ('TQ9', 'NONE') $$,
                 '23503', 'Parent NONE tidak ada di daftar divisi !', 'a missing parent is named');
select throws_ok($$ update ivarto_db3.divisi set kd_parent = 'TQ2' where kd_div = 'TQ1' $$,
                 'P0001', 'Parent TQ2 membuat lingkaran di pohon divisi !', 'a loop is refused');
update ivarto_db3.divisi set lvl = 9 where kd_div = 'TQ2';
select is((select lvl from ivarto_db3.divisi where kd_div = 'TQ2'), 1, 'LVL follows the parent');
select throws_ok($$ delete from ivarto_db3.divisi where kd_div = 'TQ1' $$,
                 '23503', 'Divisi TQ1 masih punya 1 sub-divisi, tidak bisa dihapus !',
                 'a division with sub-divisions stays');

-- Codes that documents use are neither deleted nor renamed.
with h as (
    insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div)
    values ('T9Q', localtimestamp(0), 'TQ2') returning ibukti)
insert into ivarto_db3.bukti_detail (ibukti, kd_warna) select ibukti, 'TQW1' from h;
insert into ivarto_db3.bukti2 (kd_transaksi, tgl, kd_div) values ('T9Q', localtimestamp(0), 'TQ2');
select throws_ok($$ delete from ivarto_db3.transaksi where kd_transaksi = 'T9Q' $$,
                 '23503', 'Kode transaksi T9Q dipakai oleh 2 dokumen, tidak bisa dihapus/ diubah kodenya !',
                 'a used transaction type stays, with its count of documents');
select throws_ok($$ delete from ivarto_db3.divisi where kd_div = 'TQ2' $$,
                 '23503', 'Kode divisi TQ2 dipakai oleh 2 dokumen, tidak bisa dihapus/ diubah kodenya !',
                 'a used division stays');
select throws_ok($$ delete from ivarto_db3.warna_baru where kd_warna = 'TQW1' $$,
                 '23503', 'Kode warna TQW1 dipakai oleh 1 dokumen, tidak bisa dihapus/ diubah kodenya !',
                 'a used colour stays');
select throws_ok($$ update ivarto_db3.warna_baru set kd_warna = 'TQW2' where kd_warna = 'TQW1' $$,
                 '23503', null, 'a used colour keeps its code');
update ivarto_db3.warna_baru set warna = 'TAP MERAH TUA' where kd_warna = 'TQW1';
select is((select warna::text from ivarto_db3.warna_baru where kd_warna = 'TQW1'), 'TAP MERAH TUA',
          'a used colour can still be renamed in words');
insert into ivarto_db3.warna_baru (kd_warna, warna) values ('TQW3', 'TAP BIRU');
delete from ivarto_db3.warna_baru where kd_warna = 'TQW3';
select is((select count(*)::int from ivarto_db3.warna_baru where kd_warna = 'TQW3'), 0,
          'an unused colour is deleted');

-- Clerks read the lists and change none of them.
set local role budi;
select throws_ok($$ insert into ivarto_db3.warna_baru (kd_warna) values ('TQW4') $$, '42501', null,
                 'a clerk adds no colour');
select throws_ok($$ update ivarto_db3.transaksi set ttd1 = 'X' where kd_transaksi = 'T9Q' $$, '42501',
                 null, 'a clerk changes no signatory');
select throws_ok($$ delete from ivarto_db3.divisi where kd_div = 'TQ2' $$, '42501', null,
                 'a clerk deletes no division');
select isnt_empty($$ select * from ivarto_db3.jns_item $$, 'a clerk reads the item kinds');
reset role;

select * from finish();
rollback;
