-- Stock list of the warehouse issue windows 682 to 689 and 688, shared with the benchmarks
-- (bench/server/run.sh runs this file with pgbench). Per item, colour and storage place the
-- stock at the end of the document day, counted from 1 January 2023, plus the stock carried
-- over into 2023 for the item and colour.
select a.kd_sub_kel, a.kd_item, a.nama_item, d.warna, s.kd_warna, a.kd_satuan,
       s.kd_sub_lokasi::varchar(12) as kd_sub_lokasi, a.rasio,
       s.qty + coalesce(r.awal1, 0) as qty, s.qty2 + coalesce(r.awal2, 0) as qty2
from ivarto_db3.gd_stok4_hari(cast(:tgl as timestamp)) s
join ivarto_db3.sub_lokasi c on c.kd_sub_lokasi = s.kd_sub_lokasi
join ivarto_db3.vitem_30_kel a on a.kd_item = s.kd_item
join ivarto_db3.vi_warna_baru_2017 d on d.kd_warna = s.kd_warna
left join lateral (
    -- one row per item and colour, looked up rather than summed for every item
    select v.awal1, v.awal2 from ivarto_db3.vsa_co_gw_2023_all v
    where v.kd_item = s.kd_item and v.kd_warna = s.kd_warna
    limit 1) r on true
where c.jns_lokasi = 'LOKASI' and a.kd_jns_item = :vjns_brg
  and (coalesce(a.kd_sub_kel, '') like '%' || :fitem || '%'
       or coalesce(a.nama_item, '') like '%' || :fitem || '%')
  and coalesce(d.warna, '') like '%' || :fwarna || '%'
order by a.kd_sub_kel, a.nama_item, d.warna
