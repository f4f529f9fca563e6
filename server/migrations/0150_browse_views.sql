-- Browse views of the document windows ("v" + window name): one row per line with its header.
-- Every view carries IBUKTI, NO_NOTA, KD_TRANSAKSI, TGL and TANGGAL (the same date) so the
-- browse pages can filter by either name.

-- Line rows joined with header, item, division and colour, once per table pair.
do $$
declare
    pair record;
begin
    for pair in
        select * from (values ('bukti', 'bukti_detail'), ('bukti4', 'bukti_detail4'),
                              ('bukti_mkl', 'bukti_detail_mkl'), ('bukti2', 'bukti_detail2'))
                      as t (head, line)
    loop
        execute format($v$
            create or replace view ivarto_db3.%3$I as
            select h.ibukti, h.no_nota, h.kd_transaksi, h.tgl, h.tgl as tanggal, h.ispost,
                   h.shift, h.grup, coalesce(h.shift, '') || '/' || coalesce(h.grup, '') as shiftgrup,
                   h.kd_div, dv.nama_divisi, h.status as status_h, h.jenis, h.no_resep,
                   h.no_bukti as no_bukti_h, h.keterangan as keterangan_h, h.ttd4,
                   h.qty_resep, h.tgl_insert as tgl_insert_h, h.opr_insert as opr_insert_h,
                   d.ibukti_detail, d.kd_item, d.keterangan, d.kd_sub_lokasi, d.kd_sub_lokasi2,
                   d.kd_satuan, d.rasio, d.rasio2, d.kd_warna, d.no_batch, d.no_mesin, d.mesin,
                   d.kd_item2, d.qty1, d.qty2, d.qty3, d.qty4, d.qty5, d.qty6, d.qty7, d.qty8,
                   d.qty9, d.qty10, d.no_bukti, d.status, d.jam1, d.kd_konstruksi,
                   d.nama_konstruksi, d.sub_kelompok, d.satuan as satuan_d, d.no_order,
                   d.opr_insert, d.tgl_insert,
                   i.nama_item, i.rasio2 as rasio2_item, s.satuan, w.warna
            from ivarto_db3.%1$I h
            join ivarto_db3.%2$I d on d.ibukti = h.ibukti
            left join ivarto_db3.divisi dv on dv.kd_div = h.kd_div
            left join ivarto_db3.item i on i.kd_item = d.kd_item
            left join ivarto_db3.satuan s on s.kd_satuan = coalesce(d.kd_satuan, i.kd_satuan)
            left join ivarto_db3.vi_warna_baru_2017 w on w.kd_warna = d.kd_warna
            $v$, pair.head, pair.line, 'vdok_' || pair.head);
    end loop;
end
$$;

-- 792 and 793: dyeing and drying results.
create or replace view ivarto_db3.vhasilcelupfrm as
select v.ibukti, v.no_nota, v.kd_transaksi, v.tgl, v.tanggal, v.shift, v.grup, v.shiftgrup,
       v.kd_div, v.nama_divisi, v.ispost, v.no_bukti_h as no_bukti, v.jenis,
       coalesce(v.no_mesin, v.kd_sub_lokasi) as kd_sub_lokasi, v.no_mesin, m.jml, m.eff,
       v.qty3, v.qty4,
       case when v.qty4 > 0 then round(v.qty1 * 100 / v.qty4, 2) end as eff_mesin,
       v.kd_item, v.keterangan, v.rasio, v.kd_warna, v.warna, v.no_batch, v.qty1, v.qty2,
       v.kd_item2 as no_lot
from ivarto_db3.vdok_bukti v
left join ivarto_db3.sub_lokasi m on m.kd_sub_lokasi = v.no_mesin;

create or replace view ivarto_db3.vhasilpengeringfrm as
select * from ivarto_db3.vhasilcelupfrm;

-- 791: softcone machine results.
create or replace view ivarto_db3.vhasilsoftconesfrm as
select v.ibukti, v.no_nota, v.kd_transaksi, v.tgl, v.tanggal, v.shift, v.grup, v.shiftgrup,
       v.kd_div, v.nama_divisi, v.ispost, v.no_bukti_h as no_bukti,
       coalesce(v.no_mesin, v.kd_sub_lokasi) as kd_sub_lokasi, v.no_mesin,
       coalesce(v.mesin, m.spesifikasi) as rpm, m.jml, v.qty3, v.qty4,
       case when v.qty3 > 0 and v.qty4 > 0 then round(v.qty1 * 100 / (v.qty4 * v.qty3), 2) end
           as eff,
       v.kd_item, v.keterangan, v.rasio, coalesce(v.rasio2, v.rasio2_item) as rasio2,
       v.qty2, v.qty1,
       case when v.qty2 <> 0 then round(v.qty1 / v.qty2, 4) end as rasio3,
       v.qty2 * coalesce(v.rasio2, v.rasio2_item) as qty_std,
       case when v.qty2 * coalesce(v.rasio2, v.rasio2_item) > 0
            then round((v.qty1 - v.qty2 * coalesce(v.rasio2, v.rasio2_item)) * 100
                       / (v.qty2 * coalesce(v.rasio2, v.rasio2_item)), 2) end as std_psn,
       v.kd_item2 as no_lot, v.opr_insert, v.qty5, v.qty6
from ivarto_db3.vdok_bukti v
left join ivarto_db3.sub_lokasi m on m.kd_sub_lokasi = v.no_mesin;

-- 794 to 796: handovers; 797 and 798: toll processing (same columns).
create or replace view ivarto_db3.vpindahlokasifrm as
select v.ibukti, v.no_nota, v.kd_transaksi, v.tgl, v.tanggal, v.shift, v.grup, v.kd_div,
       v.nama_divisi, v.ispost, v.jenis, v.no_bukti_h as no_bukti,
       v.kd_item as kode_brg, v.keterangan as nama_brg, v.satuan, v.rasio, v.kd_warna, v.warna,
       v.no_batch, v.kd_sub_lokasi as lokasi, v.kd_sub_lokasi2 as lokasi2,
       v.qty1, v.qty6, v.qty2, v.qty7, v.kd_item2 as no_lot
from ivarto_db3.vdok_bukti v;

create or replace view ivarto_db3.vpindahlokasi2frm as
select * from ivarto_db3.vpindahlokasifrm;

create or replace view ivarto_db3.vpindahlokasi217 as
select * from ivarto_db3.vpindahlokasifrm where tgl >= timestamp '2017-01-01';

create or replace view ivarto_db3.vsjmaklonfrm as
select v.ibukti, v.no_nota, v.kd_transaksi, v.tgl, v.tanggal, v.shift, v.grup, v.kd_div,
       v.nama_divisi, v.ispost, v.jenis, v.no_bukti_h as no_bukti,
       v.kd_item as kode_brg, v.keterangan as nama_brg, v.satuan, v.rasio, v.kd_warna, v.warna,
       v.no_batch, v.kd_sub_lokasi as lokasi, v.kd_sub_lokasi2 as lokasi2,
       v.qty1, v.qty6, v.qty2, v.qty7, v.kd_item2 as no_lot
from ivarto_db3.vdok_bukti_mkl v;

create or replace view ivarto_db3.vterimamaklonfrm as
select * from ivarto_db3.vsjmaklonfrm;

-- 799, 804, 807: corrections. SELISIH is the signed kg correction of the line.
create or replace view ivarto_db3.vpermintaankoreksifrm as
select v.ibukti, v.no_nota, v.kd_transaksi, v.tgl, v.tanggal, v.shift, v.grup, v.kd_div,
       v.nama_divisi, v.ispost, v.no_resep, v.no_resep as jenis, v.no_bukti_h as no_bukti,
       v.kd_item as kode_brg, v.keterangan as nama_brg, v.satuan, v.rasio, v.kd_warna, v.warna,
       v.no_batch, v.kd_sub_lokasi as lokasi, v.qty1, v.qty6, v.qty4, v.qty5, v.qty2, v.qty7,
       case when v.no_resep like '%\_OUT' then -v.qty4 else v.qty4 end as selisih,
       v.kd_item2 as no_lot
from ivarto_db3.vdok_bukti v;

create or replace view ivarto_db3.vpermintaankoreksicelupfrm as
select * from ivarto_db3.vpermintaankoreksifrm;

create or replace view ivarto_db3.vpermintaankoreksicelup2017 as
select * from ivarto_db3.vpermintaankoreksifrm where tgl >= timestamp '2017-01-01';

-- 881 to 886: warehouse receipts. QTY1 kg, QTY2 pieces received.
create or replace view ivarto_db3.vpenerimaankgfrm4 as
select v.ibukti, v.no_nota, v.kd_transaksi, v.tgl, v.tanggal, v.shift, v.grup, v.kd_div,
       v.nama_divisi, v.ispost, v.no_bukti_h as no_bukti_h, v.no_bukti as no_bukti_d,
       coalesce(v.no_bukti_h, v.no_bukti) as no_bukti,
       v.kd_item as kode_brg, v.keterangan as nama_brg, v.satuan, v.rasio,
       v.qty1, v.qty6 as qty2, v.kd_sub_lokasi as lokasi, v.no_resep as jns_lainnya,
       v.kd_warna, v.warna, v.no_batch
from ivarto_db3.vdok_bukti4 v;

create or replace view ivarto_db3.vpenerimaanhasilcelupfrm4 as
select * from ivarto_db3.vpenerimaankgfrm4;
create or replace view ivarto_db3.vpenerimaan_jasakelosfrm4 as
select * from ivarto_db3.vpenerimaankgfrm4;
create or replace view ivarto_db3.vvalidasipenyerahanbbfrm4 as
select * from ivarto_db3.vpenerimaankgfrm4;

-- 681 to 689: warehouse issues. The kg/pieces taken appear under the line's use (ARAH):
-- LUSI in QTY1/QTY2, PAKAN in QTY6/QTY7, anything else in QTY3/QTY8.
create or replace view ivarto_db3.vvalidasikeluarbbfrm4 as
select v.ibukti, v.no_nota, v.kd_transaksi, v.tgl, v.tanggal, v.shift, v.grup, v.kd_div,
       v.nama_divisi, v.ispost, v.no_resep as jns_lainnya, v.no_bukti, v.status as arah,
       v.kd_item as kode_brg, v.keterangan as nama_brg, v.satuan, v.rasio, v.kd_warna, v.warna,
       v.no_batch, v.kd_sub_lokasi2 as lokasi, v.ttd4,
       case when v.status = 'LUSI' then v.qty3 else 0 end as qty1,
       case when v.status = 'LUSI' then v.qty8 else 0 end as qty2,
       case when v.status = 'PAKAN' then v.qty3 else 0 end as qty6,
       case when v.status = 'PAKAN' then v.qty8 else 0 end as qty7,
       case when v.status in ('LUSI', 'PAKAN') then 0 else v.qty3 end as qty3,
       case when v.status in ('LUSI', 'PAKAN') then 0 else v.qty8 end as qty8,
       v.qty9, v.qty10
from ivarto_db3.vdok_bukti4 v;

create or replace view ivarto_db3.vpengeluaranpcsfrm4 as
select * from ivarto_db3.vvalidasikeluarbbfrm4;
create or replace view ivarto_db3.vvalidasikeluarmitrafrm4 as
select * from ivarto_db3.vvalidasikeluarbbfrm4;

-- Dyeing orders (code 687 in the order window).
create or replace view ivarto_db3.vordercelupfrm as
select v.ibukti, v.ibukti as no_reg, v.no_nota, v.kd_transaksi, v.tgl, v.tanggal, v.shift,
       v.grup, v.kd_div, v.nama_divisi, v.ispost, v.no_bukti as no_resep, v.status as arah,
       v.kd_item as kode_brg, v.keterangan as nama_brg, v.warna, v.kd_warna, v.rasio,
       v.kd_sub_lokasi2 as lokasi,
       case when v.status = 'LUSI' then v.qty3 else 0 end as qty1,
       case when v.status = 'LUSI' then v.qty8 else 0 end as qty2,
       case when v.status = 'PAKAN' then v.qty3 else 0 end as qty6,
       case when v.status = 'PAKAN' then v.qty8 else 0 end as qty7,
       case when v.status in ('LUSI', 'PAKAN') then 0 else v.qty3 end as qty3,
       case when v.status in ('LUSI', 'PAKAN') then 0 else v.qty8 end as qty8
from ivarto_db3.vdok_bukti4 v
where v.kd_transaksi = '687';

-- 810 to 814: jet dyeing.
create or replace view ivarto_db3.vorderjetdyeingfrm as
select v.ibukti, v.no_nota, v.kd_transaksi, v.tgl, v.tanggal, v.shift, v.grup, v.kd_div,
       v.nama_divisi, v.ispost, v.no_resep, v.status_h as status, v.no_bukti_h as no_bukti,
       v.kd_konstruksi as kode_brg, coalesce(v.nama_konstruksi, v.sub_kelompok) as nama_brg,
       v.qty1, v.qty2, v.qty3, v.qty4, v.qty5, v.qty6, v.qty7, v.qty8, v.qty9, v.qty10,
       v.no_order, v.satuan_d as satuan, v.kd_warna, v.warna
from ivarto_db3.vdok_bukti2 v;

-- The other jet-dyeing windows read the same view; their own names resolve to it too.
create or replace view ivarto_db3.vhasiljetdyeingfrm as select * from ivarto_db3.vorderjetdyeingfrm;
create or replace view ivarto_db3.vkeluarjetdyeingfrm as select * from ivarto_db3.vorderjetdyeingfrm;
create or replace view ivarto_db3.vkoreksimasukjdfrm as select * from ivarto_db3.vorderjetdyeingfrm;
create or replace view ivarto_db3.vkoreksikeluarjdfrm as select * from ivarto_db3.vorderjetdyeingfrm;
