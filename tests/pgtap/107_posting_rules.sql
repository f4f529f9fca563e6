-- What a clerk typing SQL cannot do to documents: send or forge numbers, make a number wrap,
-- forge the audit columns, store impossible quantities or write documents of a code without
-- its input right; an unpost request reaches the one document of its number.
begin;
select plan(22);

create temporary table dok (nama text primary key, id bigint) on commit drop;
grant all on dok to public;

-- ---- numbers ---------------------------------------------------------------------------
set local session authorization budi;
select throws_ok($$ insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, no_nota)
                    values ('792', '2032-01-05 08:00', '312', '1', 'A', '792-3201-00014') $$,
                 '42501', 'Maaf, NO NOTA diberikan server saat POSTING, tidak bisa diisi/diubah...',
                 'a draft cannot be given a number');
select throws_ok($$ select ivarto_db3.nomor_berikut('URUT', '792', '-', '2032-01-05') $$, '42501',
                 null, 'a clerk cannot call the counter');

-- A warehouse issue is posted; a clerk's dyeing-station document of the same code gets a
-- number of its own from the same series, never the warehouse one.
reset session authorization;
insert into ivarto_db3.bukti4 (kd_transaksi, tgl, kd_div, shift, grup, keterangan)
values ('681', '2032-02-03 08:00', '220', '0', 'E', 'TAP-107') returning ibukti \gset gudang_
insert into dok values ('gudang', :gudang_ibukti);
set local session authorization budi;
update ivarto_db3.bukti4 set ispost = '1' where ibukti = (select id from dok where nama = 'gudang');
insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, keterangan)
values ('681', '2032-02-03 08:00', '220', '0', 'E', 'TAP-107') returning ibukti \gset palsu_
insert into dok values ('palsu', :palsu_ibukti);
update ivarto_db3.bukti set ispost = '1' where ibukti = (select id from dok where nama = 'palsu');
select isnt((select no_nota from ivarto_db3.bukti where ibukti = (select id from dok where nama = 'palsu')),
            (select no_nota from ivarto_db3.bukti4 where ibukti = (select id from dok where nama = 'gudang')),
            'documents of one code in two tables never share a number');
insert into ivarto_db3.permintaan_unpost (jenis, no_nota, alasan)
select 'GUDANG WARNA', no_nota, 'TAP-107' from ivarto_db3.bukti4
 where ibukti = (select id from dok where nama = 'gudang');
reset session authorization;
set local role admin;
update ivarto_db3.permintaan_unpost set status = 'OK', pesan_admin = 'ok' where alasan = 'TAP-107';
reset role;
select results_eq($$ select (select ispost from ivarto_db3.bukti4 where ibukti = (select id from dok where nama = 'gudang')),
                            (select ispost from ivarto_db3.bukti where ibukti = (select id from dok where nama = 'palsu')),
                            (select status from ivarto_db3.permintaan_unpost where alasan = 'TAP-107') $$,
                  $$ values ('0'::varchar, '1'::varchar, 'SUKSES'::varchar) $$,
                  'the executed request unposts the document of its number and no other');

-- The maintenance account cannot load a number another document carries.
select throws_ok(format($$ update ivarto_db3.bukti4 set no_nota = %L where ibukti = %s $$,
                        (select no_nota from ivarto_db3.bukti where ibukti = (select id from dok where nama = 'palsu')),
                        (select id from dok where nama = 'gudang')),
                 '23505', null, 'a number is unique across the table pairs');

-- Past 99,999 numbers get wider instead of wrapping.
insert into ivarto_db3.nomor_urut (seri, kd_transaksi, periode, nomor) values ('URUT', '794', '3303', 99998);
create temporary table lebar on commit drop as
select ivarto_db3.fno_urut('794', '-', '2033-03-01') as a, ivarto_db3.fno_urut('794', '-', '2033-03-01') as b,
       ivarto_db3.fno_urut('794', '-', '2033-03-01') as c;
select results_eq($$ select a::text, b::text, c::text from lebar $$,
                  $$ values ('794-3303-99999', '794-3303-100000', '794-3303-100001') $$,
                  'the 100,000th number of a month has six digits');

-- ---- audit columns -----------------------------------------------------------------------
set local session authorization budi;
set local role varto_operator;
insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, opr_insert, tgl_insert, keterangan)
values ('794', '2032-02-04 08:00', '311', '1', 'A', 'spv', '2000-01-01', 'TAP-107') returning ibukti \gset serah_
insert into dok values ('serah', :serah_ibukti);
insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, qty2, qty7, opr_insert, tgl_insert)
values (:serah_ibukti, '10.00001', '10-00000', '21-10000', 5, 4, 'spv', '2000-01-01');
reset role;
select results_eq($$ select h.opr_insert::text, d.opr_insert::text, h.tgl_insert > '2001-01-01', d.tgl_insert > '2001-01-01'
                     from ivarto_db3.bukti h join ivarto_db3.bukti_detail d on d.ibukti = h.ibukti
                     where h.ibukti = (select id from dok where nama = 'serah') $$,
                  $$ values ('budi', 'budi', true, true) $$,
                  'header and line are stamped with the login and the server clock, also under SET ROLE');
update ivarto_db3.bukti_detail set opr_insert = 'spv', tgl_insert = '2000-01-01'
 where ibukti = (select id from dok where nama = 'serah');
select is((select opr_insert::text from ivarto_db3.bukti_detail where ibukti = (select id from dok where nama = 'serah')),
          'budi', 'a changed line keeps its stamp');
update ivarto_db3.bukti set ispost = '1' where ibukti = (select id from dok where nama = 'serah');
select is((select opr_post::text from ivarto_db3.bukti where ibukti = (select id from dok where nama = 'serah')),
          'budi', 'the posting is stamped with the login');

-- ---- quantities --------------------------------------------------------------------------
insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, keterangan)
values ('792', '2032-02-04 08:00', '312', '1', 'A', 'TAP-107') returning ibukti \gset celup_
insert into dok values ('celup', :celup_ibukti);
insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, no_resep, keterangan)
values ('804', '2032-02-04 08:00', '312', '1', 'A', 'PROSES ULANG', 'TAP-107') returning ibukti \gset koreksi_
insert into dok values ('koreksi', :koreksi_ibukti);

select throws_ok(format($$ insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, %s)
                           values (%s, '21.00001', '21-00000', %L) $$, t.kolom, :celup_ibukti, t.nilai),
                 '22023', t.pesan, t.kasus)
from (values ('qty1', 'NaN', 'Maaf, QTY1 tidak valid !', 'NaN kilograms are refused'),
             ('qty2', 'Infinity', 'Maaf, QTY2 tidak valid !', 'infinite pieces are refused'),
             ('rasio', '-Infinity', 'Maaf, RASIO tidak valid !', 'an infinite ratio is refused'),
             ('qty1', '-5000', 'Maaf, QTY1 tidak boleh minus !', 'a negative dyeing result is refused'),
             ('qty2', '-1', 'Maaf, QTY2 tidak boleh minus !', 'negative result pieces are refused'))
     as t (kolom, nilai, pesan, kasus);
select throws_ok(format($$ update ivarto_db3.bukti set qty_resep = 'NaN' where ibukti = %s $$, :celup_ibukti),
                 '22023', 'Maaf, QTY_RESEP tidak valid !', 'a NaN header quantity is refused');
select lives_ok(format($$ insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, qty4, qty5)
                          values (%s, '21.00001', '21-10000', -2.5, -2) $$, :koreksi_ibukti),
                'a correction reduces stock with a negative quantity');

-- ---- input right ---------------------------------------------------------------------------
reset session authorization;
update ivarto_db3.vuser_menu m set hak_input = '0'
  from ivarto_db3.menu_tipe_detail d
 where d.imenu = m.imenu and m.vuser = 'budi' and d.nama_menu like '792.%';
set local session authorization budi;
select throws_ok($$ insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup)
                    values ('792', '2032-02-04 08:00', '312', '1', 'A') $$,
                 '42501', 'Maaf, Anda tidak punya hak INPUT transaksi 792 !',
                 'without the input right no document of the code is inserted');
select throws_ok(format($$ insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, qty1, qty2)
                           values (%s, '21.00001', '21-00000', 1.25, 1) $$, :celup_ibukti),
                 '42501', 'Maaf, Anda tidak punya hak INPUT transaksi 792 !', '... nor a line added');
select throws_ok(format($$ update ivarto_db3.bukti set ispost = '1' where ibukti = %s $$, :celup_ibukti),
                 '42501', 'Maaf, Anda tidak punya hak INPUT transaksi 792 !', '... nor a document posted');
select throws_ok(format($$ delete from ivarto_db3.bukti where ibukti = %s $$, :celup_ibukti),
                 '42501', 'Maaf, Anda tidak punya hak INPUT transaksi 792 !', '... nor a draft deleted');
select throws_ok(format($$ update ivarto_db3.bukti set kd_transaksi = '792' where ibukti = %s $$, :koreksi_ibukti),
                 '42501', 'Maaf, Anda tidak punya hak INPUT transaksi 792 !', '... nor a document moved to the code');
select lives_ok(format($$ update ivarto_db3.bukti set keterangan = 'boleh' where ibukti = %s $$, :koreksi_ibukti),
                'documents of codes with the right are still written');

select * from finish();
rollback;
