-- Stock list of the warehouse issue windows (682 to 689): movements per item, colour and
-- storage sub-location up to the end of the document day, plus the stock carried over.
select t.kd_sub_kel, t.kd_item, t.nama_item, t.warna, t.kd_warna, t.kd_satuan, t.kd_sub_lokasi,
       t.rasio, coalesce(t.qty, 0) + coalesce(r.awal1, 0) as qty,
       coalesce(t.qty2, 0) + coalesce(r.awal2, 0) as qty2
from (select * from (
        select a.kd_sub_kel, a.kd_item, a.nama_item, d.warna, b.kd_warna, a.kd_satuan,
               b.kd_sub_lokasi, a.rasio, sum(b.qty_in - b.qty_out) as qty,
               sum(b.qty_in2 - b.qty_out2) as qty2
        from ivarto_db3.vitem_30_kel a, ivarto_db3.gd_stok4 b, ivarto_db3.sub_lokasi c,
             ivarto_db3.vi_warna_baru_2017 d
        where a.kd_item = b.kd_item and b.kd_warna = d.kd_warna
          and b.kd_sub_lokasi = c.kd_sub_lokasi and c.jns_lokasi = 'LOKASI'
          and a.kd_jns_item = '30' and date_trunc('day', b.tgl) <= (:tgl)::timestamp
        group by a.kd_sub_kel, a.kd_item, a.nama_item, d.warna, b.kd_warna, a.kd_satuan,
                 b.kd_sub_lokasi, a.rasio
        having sum(b.qty_in - b.qty_out) <> 0 or sum(b.qty_in2 - b.qty_out2) <> 0) s) t
left join ivarto_db3.vsa_co_gw_2023_all r on (r.kd_item = t.kd_item and r.kd_warna = t.kd_warna)
order by t.kd_sub_kel, t.nama_item, t.warna;
