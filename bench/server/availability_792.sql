-- Item availability of the dyeing result window (792) as the window sends it: per item of the
-- machine's yarn group, eight sums over the department stock card up to the document day,
-- less what the open document already takes.
select a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan, a.rasio, a.kd_sub_kel,
       a.kd_sub_lokasi, coalesce(a.qty, 0) - coalesce(b.qty1, 0) as qty,
       coalesce(a.qty2, 0) - coalesce(b.qty2, 0) as qty2
from (
    select x.*, (x.awmasuk1 + x.awmasuk3) - (x.awkeluar1 + x.awkoreksi1) as qty,
           (x.awmasuk2 + x.awmasuk4) - (x.awkeluar2 + x.awkoreksi2) as qty2
    from (
        select a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan, a.rasio, a.kd_sub_kel,
               '21-10000' as kd_sub_lokasi,
               coalesce((select round(sum(qty_in - qty_out), 2) from ivarto_db3.vkartu_stok_p1
                          where tgl::date <= (:psysdate)::date and kd_lokasi = '21'
                            and kd_transaksi = '794' and jns_lokasi = 'PROSES'
                            and kd_item = '10.' || substr(a.kd_item, 4, 20)), 0) / 1 as awmasuk1,
               coalesce((select round(sum(qty_in2 - qty_out2), 2) from ivarto_db3.vkartu_stok_p1
                          where tgl::date <= (:psysdate)::date and kd_lokasi = '21'
                            and kd_transaksi = '794' and jns_lokasi = 'PROSES'
                            and kd_item = '10.' || substr(a.kd_item, 4, 20)), 0) / 1 as awmasuk2,
               coalesce((select round(sum(qty_in - qty_out), 2) from ivarto_db3.vkartu_stok_p1
                          where tgl::date <= (:psysdate)::date and kd_lokasi = '21'
                            and jns_koreksi = 'KOREKSI1' and kd_transaksi = '804' and qty_in > 0
                            and kd_item = a.kd_item), 0) / 1 as awmasuk3,
               coalesce((select round(sum(qty_in2 - qty_out2), 2) from ivarto_db3.vkartu_stok_p1
                          where tgl::date <= (:psysdate)::date and kd_lokasi = '21'
                            and jns_koreksi = 'KOREKSI1' and kd_transaksi = '804' and qty_in2 > 0
                            and kd_item = a.kd_item), 0) / 1 as awmasuk4,
               coalesce((select round(sum(qty_in - qty_out), 2) from ivarto_db3.vkartu_stok_p1
                          where tgl::date <= (:psysdate)::date and kd_lokasi = '21'
                            and kd_transaksi = '792' and jns_lokasi = 'LOKASI'
                            and kd_item = a.kd_item), 0) / 1 as awkeluar1,
               coalesce((select round(sum(qty_in2 - qty_out2), 2) from ivarto_db3.vkartu_stok_p1
                          where tgl::date <= (:psysdate)::date and kd_lokasi = '21'
                            and kd_transaksi = '792' and jns_lokasi = 'LOKASI'
                            and kd_item = a.kd_item), 0) / 1 as awkeluar2,
               coalesce((select round(sum(qty_out - qty_in), 2) from ivarto_db3.vkartu_stok_p1
                          where tgl::date <= (:psysdate)::date and kd_lokasi = '21'
                            and kd_transaksi = '804' and jns_koreksi = 'KOREKSI1' and qty_in < 0
                            and kd_item = a.kd_item), 0) / 1 as awkoreksi1,
               coalesce((select round(sum(qty_out2 - qty_in2), 2) from ivarto_db3.vkartu_stok_p1
                          where tgl::date <= (:psysdate)::date and kd_lokasi = '21'
                            and kd_transaksi = '804' and jns_koreksi = 'KOREKSI1' and qty_in2 < 0
                            and kd_item = a.kd_item), 0) / 1 as awkoreksi2
        from ivarto_db3.vitemall a
        where a.kd_jns_item = '21' and a.kd_sub_kel = 'CD20'
          and ((a.kd_item like '%' || '' || '%') or (a.nama_item like '%' || '' || '%'))
    ) x
    where (x.awmasuk2 + x.awmasuk4) - (x.awkeluar2 + x.awkoreksi2) > 0
) a
left join (select ibukti, kd_item, sum(qty1) as qty1, sum(qty2) as qty2
             from ivarto_db3.bukti_detail where ibukti = 0 group by ibukti, kd_item) b
  on a.kd_item = b.kd_item;
