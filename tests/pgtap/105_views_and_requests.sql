-- The stock and browse views deliver the columns the windows read, a clerk can read them, the
-- unpost request road works only through an approver, and posting brings a plan up to date.
begin;

create temporary table kolom (vw text, cols text[]) on commit drop;
insert into kolom values
    ('vkartu_stok_p1', '{kd_item,kd_lokasi,jns_lokasi,kd_transaksi,jns_koreksi,tgl,qty_in,qty_out,qty_in2,qty_out2}'),
    ('vkartu_stok', '{kd_item,kd_lokasi,jns_lokasi,kd_warna,no_batch,kd_transaksi,jns_koreksi,tgl,qty_in,qty_out,qty_in2,qty_out2}'),
    ('vkartu_stok_2017', '{kd_item,kd_lokasi,jns_lokasi,kd_warna,tgl,qty_in,qty_out,qty_in2,qty_out2}'),
    ('vkartu_stok4', '{kd_item,no_nota,tgl,nama_transaksi,diskripsi,qty_in,qty_out,qty_in2,qty_out2,kd_sub_lokasi,kd_lokasi,jns_lokasi,kd_sub_lokasi2}'),
    ('vkartu_stok4_warna', '{kd_item,no_nota,tgl,nama_transaksi,kd_warna,warna,opr_insert,tgl_insert,kd_sub_lokasi,kd_sub_lokasi2}'),
    ('gd_stok', '{kd_item,kd_sub_lokasi,kd_warna,no_batch,tgl,qty_in,qty_out,qty_in2,qty_out2}'),
    ('gd_stok4', '{kd_item,kd_warna,kd_sub_lokasi,tgl,qty_in,qty_out,qty_in2,qty_out2}'),
    ('gd_stok2', '{kd_konstruksi,kd_item1,kd_item2,no_order,satuan,kd_warna,tgl,qty_in2,qty_out2}'),
    ('vsa_co_gw_2023_all', '{kd_item,kd_warna,awal1,awal2}'),
    ('vi_warna_baru_2017', '{kd_warna,warna}'),
    ('vitem_30_kel', '{kd_sub_kel,kd_item,nama_item,rasio,satuan,kd_satuan,kd_jns_item}'),
    ('vitem_warna_2017', '{kd_item,kd_warna}'),
    ('vkonversi_item_pgd', '{kd_item1,kd_item2,kd_item14}'),
    ('vkonversi_item_benang30', '{kd_item,kd_item30,kd_sub_kel30,nama_item30,rasio30,kd_item_benang,kd_sub_kel,nama_item,rasio}'),
    ('vkonversi_item_benang30_kel', '{kd_item_benang,kd_sub_kel,nama_item,rasio}'),
    ('vkonversi_item_nama', '{kd_item1,kd_sub_kel,nama_item1,kd_item2,benang2,nama_item2,kd_item4,benang4,nama_item4}'),
    ('vitem_produksi', '{kode_10,nama_item_10,kd_sub_kel_10,kode_21,kode_22,kode_30,nama_item_30,kd_sub_kel_30}'),
    ('vlook_warna_hp_pengering', '{item,qty,qty2,kd_item,nama_item,kd_warna,warna,no_batch}'),
    ('vlook_koreksi_hsl_celup_kering', '{kd_item,nama_item,kd_satuan,rasio,satuan,kd_jns_item,kd_lokasi,kd_sub_lokasi,kd_warna,warna,no_batch,tgl,qty,qty2}'),
    ('vlook_keluar_jetdyeing', '{kd_konstruksi,sub_kelompok,nama_konstruksi,rasio,satuan,qty,no_order,kd_warna,warna}'),
    ('vlook_koreksi_keluar_jd', '{kd_konstruksi,sub_kelompok,nama_konstruksi,rasio,satuan,qty,no_order}'),
    ('vkonstruksi_jetdyeing', '{kd_konstruksi,sub_kelompok,nama_konstruksi,kelompok,rasio,satuan}'),
    ('vresep681', '{no_resep,versi,kp,tgl,konstruksi,corak,no_desain}'),
    ('vhasilcelupfrm', '{no_nota,tgl,tanggal,kd_transaksi,ibukti,shiftgrup,kd_sub_lokasi,jml,eff,qty3,qty4,eff_mesin,kd_item,keterangan,rasio,warna,no_batch,qty1,qty2,no_lot,jenis,shift,grup}'),
    ('vhasilsoftconesfrm', '{no_nota,tgl,shiftgrup,kd_sub_lokasi,rpm,jml,qty4,eff,qty3,kd_item,keterangan,rasio,rasio2,qty2,qty1,rasio3,qty_std,std_psn,no_lot,opr_insert}'),
    ('vpindahlokasifrm', '{no_nota,tanggal,kd_transaksi,ibukti,kode_brg,nama_brg,satuan,rasio,qty1,qty6,lokasi,lokasi2,qty2,qty7,no_lot}'),
    ('vpindahlokasi217', '{no_nota,tanggal,shift,grup,kd_div,nama_divisi,kode_brg,nama_brg,rasio,warna,no_batch,ispost,lokasi,qty1,qty6,lokasi2,qty2,qty7,no_lot,jenis,satuan}'),
    ('vpermintaankoreksifrm', '{no_nota,tanggal,no_resep,kode_brg,nama_brg,satuan,lokasi,qty1,selisih,qty2,no_lot}'),
    ('vpermintaankoreksicelup2017', '{no_nota,tanggal,warna,kode_brg,selisih}'),
    ('vsjmaklonfrm', '{no_nota,tanggal,shift,grup,kode_brg,nama_brg,rasio,warna,ispost,lokasi,qty1,qty6,lokasi2,qty2,qty7,no_lot}'),
    ('vpenerimaanhasilcelupfrm4', '{ibukti,no_nota,tanggal,shift,grup,kd_div,nama_divisi,kode_brg,nama_brg,satuan,qty1,qty2,lokasi,jns_lainnya,kd_warna,warna,no_batch,ispost,no_bukti,rasio}'),
    ('vvalidasikeluarbbfrm4', '{ibukti,no_nota,tanggal,shift,grup,kd_div,nama_divisi,kode_brg,nama_brg,warna,no_batch,satuan,lokasi,rasio,ispost,no_bukti,jns_lainnya,qty1,qty2,qty6,qty7,qty3,qty8}'),
    ('vvalidasikeluarmitrafrm4', '{ttd4,qty9,qty10}'),
    ('vordercelupfrm', '{ibukti,no_nota,tanggal,no_resep,kode_brg,nama_brg,warna,rasio,qty1,qty2,qty6,qty7,qty3,qty8}'),
    ('vorderjetdyeingfrm', '{no_nota,tanggal,shift,grup,nama_divisi,kode_brg,nama_brg,qty1,qty10,ibukti,no_order,satuan,no_resep,ispost,kd_warna}'),
    ('temp_lookup_gw', '{kd_item,kd_warna,warna,awal_thn,awal_tgl,qty_in,qty_out,tgl_stok}'),
    ('temp_mutasi_gw', '{kd_item,kd_warna,no_benang,warna,awal_thn,awal_tgl,qty_in,qty_in2,qty_out,qty_out2,tgl,no_nota,keterangan}'),
    ('vmutasisoft0', '{kd_item,nama_item,awal,awal2,in_bon_kg,in_bon_ball,out_koreksi_ball}'),
    ('vmutasisoft1', '{kd_item,awal,awal2,in_hasil_kg,in_hasil_pcs,out_st_pcs,out_proses_kg,out_koreksi_pcs}'),
    ('vmutasikering0', '{kd_item,awal_kg,awal_pcs,in_st_kg,in_repro_pcs,out_hp_kg,out_koreksi_pcs}'),
    ('vmutasikering1', '{kd_item,awal_kg,awal_pcs,in_hp_kg,in_koreksi_pcs,out_st_kg,out_repro_pcs,out_koreksi_kg}'),
    ('vinfomutasicelup', '{kd_item,kd_jns_item,nama_item,awal1,awal2,koreksi1,masuk1,repro1,masuk3,keluar1,keluar3,kd_sub_kel,warna,no_batch,keluar5,keluar6}'),
    ('vinfomutasigw', '{kd_item,awal1,awal2,masuk1,masuk2,keluar1,keluar2,kd_sub_kel,warna,no_batch}'),
    ('vinfomutasigw1_detail', '{kd_item,kd_sub_kel,warna,awal1,masuk1,masuk7,keluar1,keluar9}'),
    ('wip_jetdyeing', '{kd_konstruksi,nama_konstruksi,qty_awl,qty_awl2,qty1,qty15,rasio2,satuan}'),
    ('lap_produksi', '{nama_item,qty1,qty10,no_benang}'),
    ('lap_keluargw', '{nama_item,qty1,qty8,no_benang}'),
    ('lap_mut_stok_p1', '{nama_konstruksi,satuan,qtyawal,qty1m,qty7m,qty1k,qty7k,qtyakhir,no_benang}');

grant select on kolom to public;
select plan((select sum(cardinality(cols))::int from kolom) + (select count(*)::int from kolom) + 11);

select has_column('ivarto_db3', k.vw, c, k.vw || '.' || c)
from kolom k cross join unnest(k.cols) c;

-- The clerk reads every one of them.
set local role budi;
select lives_ok(format('select * from ivarto_db3.%I limit 1', vw), 'a clerk reads ' || vw)
from kolom order by vw;

-- The computed columns of the result browses, read from posted documents of their own.
create temporary table hasil (kode text, id bigint) on commit drop;
with h as (
    insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, keterangan)
    values ('792', '2031-11-06 09:00', '312', '2', 'B', 'TAP-105-HASIL'),
           ('791', '2031-11-06 09:00', '311', '3', null, 'TAP-105-HASIL')
    returning kd_transaksi, ibukti)
insert into hasil select kd_transaksi, ibukti from h;
-- 792: machine efficiency is Kg x 100 / capacity; none without a capacity.
insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, no_mesin, rasio, qty1, qty2,
                                     qty3, qty4, kd_item2)
select id, '21.00001', '21-00000', '21-90001', 1.25, v.kg, v.pcs, 200, v.kps, v.lot
from hasil, (values (12.5, 10, 250, 'L1'), (37.5, 30, 0, 'L2')) as v (kg, pcs, kps, lot)
where kode = '792';
-- 791: the standard is pieces x the line's ratio, else the item's (1.10 for 10.00001), and
-- the deviation is (Kg - standard) x 100 / standard; none without a standard.
insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, no_mesin, rasio, rasio2,
                                     qty1, qty2, qty3, qty4, kd_item2)
select id, '10.00001', '10-00000', '10-90001', 1.25, v.isi, v.kg, v.pcs, 48, 60, v.lot
from hasil, (values (23.1, 20, null::numeric, 'S1'), (24, 20, 1.25, 'S2'), (5, 0, 1.25, 'S3'))
                as v (kg, pcs, isi, lot)
where kode = '791';
update ivarto_db3.bukti set ispost = '1' where ibukti in (select id from hasil);
select results_eq($$ select shiftgrup, kd_sub_lokasi, jml, eff, eff_mesin, no_lot
                       from ivarto_db3.vhasilcelupfrm
                      where ibukti = (select id from hasil where kode = '792') order by no_lot $$,
                  $$ values ('2/B'::text, '21-90001'::varchar, 200::numeric, 90::numeric, 5.00::numeric, 'L1'::varchar),
                            ('2/B', '21-90001', 200, 90, null, 'L2') $$,
                  '792 browse: shift/group, the machine''s figures and the machine efficiency');
select results_eq($$ select shiftgrup, rasio2, qty_std, std_psn, no_lot
                       from ivarto_db3.vhasilsoftconesfrm
                      where ibukti = (select id from hasil where kode = '791') order by no_lot $$,
                  $$ values ('3/'::text, 1.10::numeric, 22.00::numeric, 5.00::numeric, 'S1'::varchar),
                            ('3/', 1.25, 25.00, -4.00, 'S2'),
                            ('3/', 1.25, 0, null, 'S3') $$,
                  '791 browse: shift/group, standard Kg and its deviation in percent');

-- The request road: filed by a clerk, stamped by the server, executed only by an approver.
insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, keterangan)
values ('794', '2031-11-05 09:00', '311', '1', 'A', 'TAP-105');
insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, qty2, qty7)
select max(ibukti), '10.00001', '10-00000', '21-10000', 2.2, 2 from ivarto_db3.bukti where keterangan = 'TAP-105';
update ivarto_db3.bukti set ispost = '1' where keterangan = 'TAP-105';
insert into ivarto_db3.permintaan_unpost (jenis, no_nota, alasan, status, opr_insert)
select 'SOFTCONE', ' ' || no_nota || ' ', 'salah qty', 'SUKSES', 'admin'
from ivarto_db3.bukti where keterangan = 'TAP-105';
select results_eq($$ select status::text, opr_insert::text, no_nota = (select no_nota from ivarto_db3.bukti where keterangan = 'TAP-105')
                     from ivarto_db3.permintaan_unpost where alasan = 'salah qty' $$,
                  $$ values ('BARU', 'budi', true) $$,
                  'a new request is BARU, stamped with the clerk, its number trimmed');
select throws_ok($$ update ivarto_db3.permintaan_unpost set status = 'OK', pesan_admin = 'x' where alasan = 'salah qty' $$,
                 '42501', null, 'a clerk cannot execute a request');
reset role;
set local role spv;
select throws_ok($$ update ivarto_db3.permintaan_unpost set alasan = 'lain' where alasan = 'salah qty' $$,
                 'P0001', 'Maaf, tidak bisa di-EDIT, buat NO TIKET baru saja !', 'the request itself cannot be edited');
update ivarto_db3.permintaan_unpost set status = 'OK', pesan_admin = 'boleh' where alasan = 'salah qty';
select results_eq($$ select status::text, opr_update::text from ivarto_db3.permintaan_unpost where alasan = 'salah qty' $$,
                  $$ values ('SUKSES', 'spv') $$, 'executing a request carries it out: SUKSES');
select is((select ispost from ivarto_db3.bukti where keterangan = 'TAP-105'), '0',
          'the document of an executed request is unposted');
select throws_ok($$ update ivarto_db3.permintaan_unpost set status = 'OK' where alasan = 'salah qty' $$,
                 'P0001', 'Status SUKSES tidak bisa dieksekusi lagi !', 'a SUKSES request is not executed again');

-- proc_update_po brings the plan of a posted result up to date.
reset role;
set local role budi;
update ivarto_db3.bukti_detail set qty1 = 5, qty2 = 4
 where ibukti = (select ibukti from ivarto_db3.bukti where keterangan = 'TAP-105');
update ivarto_db3.bukti set ispost = '1', no_bukti = 'WO-TAP-105', kd_transaksi = '791'
 where keterangan = 'TAP-105';
do $$ begin perform ivarto_db3.proc_update_po('WO-TAP-105'); end $$;
select results_eq($$ select qty_kg, qty_pcs, jml_nota from ivarto_db3.realisasi_po where no_po = 'WO-TAP-105' $$,
                  $$ values (5::numeric, 4::numeric, 1) $$,
                  'a plan counts its posted documents');
select lives_ok($$ select ivarto_db3.proc_update_po(null) $$, 'an empty plan number is ignored');
select throws_ok($$ select * from ivarto_work.lap_produksi $$, '42501', null,
                 'the work tables themselves are closed to clerks');

reset role;
select * from finish();
rollback;
