-- Consistency of the documents, ledger and sums of a database: one row per check, "name faults".
-- Each sums table is compared with a recomputation from the ledger (or the requisitions) in
-- both directions, each order's realisation with its posted documents; numbers must run 1..n
-- without gaps per code and month; warehouse stock may not fall below zero on any day (from the
-- first day, and as the issue check sees it from 2023 on), jet-dyeing balances not at all. Read
-- by the server admin test after a scaled demo run; one statement, so psql can run it on any
-- database too.
with
harian as (
    select k.kd_lokasi, coalesce(k.kd_sub_lokasi, '') as kd_sub_lokasi, k.jns_lokasi, k.kd_item,
           k.kd_transaksi, coalesce(k.jns_koreksi, '-') as jns_koreksi,
           coalesce(k.jenis, '-') as jenis,
           sign(k.qty_in)::int || ',' || sign(k.qty_out)::int || ',' || sign(k.qty_in2)::int || ','
               || sign(k.qty_out2)::int as tanda,
           date_trunc('day', k.tgl) as hari, date_trunc('month', k.tgl) as bulan,
           k.qty_in, k.qty_out, k.qty_in2, k.qty_out2
    from ivarto_db3.kartu_stok k
    where k.kd_lokasi <> '30'
),
gw as (
    select coalesce(k.kd_sub_lokasi, '') as kd_sub_lokasi, k.jns_lokasi, k.kd_item, k.kd_warna,
           date_trunc('day', k.tgl) as hari, date_trunc('month', k.tgl) as bulan,
           k.qty_in, k.qty_out, k.qty_in2, k.qty_out2
    from ivarto_db3.kartu_stok k
    where k.kd_lokasi = '30'
),
hitung_harian as (
    select kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_transaksi, jns_koreksi, jenis, tanda,
           hari as tgl, sum(qty_in) as qty_in, sum(qty_out) as qty_out, sum(qty_in2) as qty_in2,
           sum(qty_out2) as qty_out2, count(*)::int as jml
    from harian group by 1, 2, 3, 4, 5, 6, 7, 8, 9
),
simpan_harian as (
    select kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_transaksi, jns_koreksi, jenis, tanda,
           tgl, qty_in, qty_out, qty_in2, qty_out2, jml
    from ivarto_db3.kartu_stok_harian
),
hitung_bulanan as (
    select kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_transaksi, jns_koreksi, jenis, tanda,
           bulan as tgl, sum(qty_in) as qty_in, sum(qty_out) as qty_out, sum(qty_in2) as qty_in2,
           sum(qty_out2) as qty_out2, count(*)::int as jml
    from harian group by 1, 2, 3, 4, 5, 6, 7, 8, 9
),
simpan_bulanan as (
    select kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_transaksi, jns_koreksi, jenis, tanda,
           tgl, qty_in, qty_out, qty_in2, qty_out2, jml
    from ivarto_db3.kartu_stok_bulanan
),
hitung_total as (
    select kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_transaksi, jns_koreksi, jenis, tanda,
           sum(qty_in) as qty_in, sum(qty_out) as qty_out, sum(qty_in2) as qty_in2,
           sum(qty_out2) as qty_out2, count(*)::int as jml
    from harian group by 1, 2, 3, 4, 5, 6, 7, 8
),
simpan_total as (
    select kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_transaksi, jns_koreksi, jenis, tanda,
           qty_in, qty_out, qty_in2, qty_out2, jml
    from ivarto_db3.kartu_stok_total
),
hitung_harian_gw as (
    select kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, hari as tgl, sum(qty_in) as qty_in,
           sum(qty_out) as qty_out, sum(qty_in2) as qty_in2, sum(qty_out2) as qty_out2,
           count(*)::int as jml
    from gw group by 1, 2, 3, 4, 5
),
simpan_harian_gw as (
    select kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, tgl, qty_in, qty_out, qty_in2, qty_out2,
           jml
    from ivarto_db3.kartu_stok_harian_gw
),
hitung_bulanan_gw as (
    select kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, bulan as tgl, sum(qty_in) as qty_in,
           sum(qty_out) as qty_out, sum(qty_in2) as qty_in2, sum(qty_out2) as qty_out2,
           count(*)::int as jml
    from gw group by 1, 2, 3, 4, 5
),
simpan_bulanan_gw as (
    select kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, tgl, qty_in, qty_out, qty_in2, qty_out2,
           jml
    from ivarto_db3.kartu_stok_bulanan_gw
),
hitung_saldo as (
    select k.kd_lokasi, coalesce(k.kd_sub_lokasi, '') as kd_sub_lokasi, k.jns_lokasi, k.kd_item,
           k.kd_warna, k.no_batch, sum(k.qty_in) as qty_in, sum(k.qty_out) as qty_out,
           sum(k.qty_in2) as qty_in2, sum(k.qty_out2) as qty_out2, count(*)::int as jml
    from ivarto_db3.kartu_stok k
    where k.kd_lokasi <> 'JD'
    group by 1, 2, 3, 4, 5, 6
),
simpan_saldo as (
    select kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, no_batch, qty_in, qty_out,
           qty_in2, qty_out2, jml
    from ivarto_db3.kartu_stok_saldo
),
hitung_kode as (
    select k.kd_lokasi, k.jns_lokasi, k.kd_item, k.kd_transaksi, coalesce(k.kd_konstruksi, ''),
           coalesce(k.satuan, ''), coalesce(k.kd_item1, ''), sum(k.qty_in), sum(k.qty_out),
           sum(k.qty_in2), sum(k.qty_out2), count(*)::int
    from ivarto_db3.kartu_stok k
    where k.kd_lokasi in ('30', 'JD')
    group by 1, 2, 3, 4, 5, 6, 7
),
simpan_kode as (
    select kd_lokasi, jns_lokasi, kd_item, kd_transaksi, kd_konstruksi, satuan, kd_item1, qty_in,
           qty_out, qty_in2, qty_out2, jml
    from ivarto_db3.kartu_stok_kode
),
bon as (
    select b.kd_item, coalesce(b.id_bag, '') as id_bag, coalesce(b.id_sub_bag, '') as id_sub_bag,
           b.tanggal::timestamp as tgl, coalesce(b.qty, 0) as qty
    from qrnt02.vvbon_barang_nbb b
),
hitung_bon_harian as (
    select kd_item, id_bag, id_sub_bag, tgl, sum(qty) as qty, count(*)::int as jml
    from bon group by 1, 2, 3, 4
),
hitung_bon_bulanan as (
    select kd_item, id_bag, id_sub_bag, date_trunc('month', tgl) as tgl, sum(qty) as qty,
           count(*)::int as jml
    from bon group by 1, 2, 3, 4
),
hitung_bon_total as (
    select kd_item, id_bag, id_sub_bag, sum(qty) as qty, count(*)::int as jml
    from bon group by 1, 2, 3
),
kepala as (
    select 'bukti' as sumber, h.ibukti, h.kd_transaksi, h.tgl, h.ispost, h.no_nota, h.tgl_post,
           h.opr_post
    from ivarto_db3.bukti h
    union all
    select 'bukti4', h.ibukti, h.kd_transaksi, h.tgl, h.ispost, h.no_nota, h.tgl_post, h.opr_post
    from ivarto_db3.bukti4 h
    union all
    select 'bukti_mkl', h.ibukti, h.kd_transaksi, h.tgl, h.ispost, h.no_nota, h.tgl_post,
           h.opr_post
    from ivarto_db3.bukti_mkl h
    union all
    select 'bukti2', h.ibukti, h.kd_transaksi, h.tgl, h.ispost, h.no_nota, h.tgl_post, h.opr_post
    from ivarto_db3.bukti2 h
),
nomor as (
    select k.*, substring(k.no_nota from '^[0-9]{3}-[0-9]{4}-([0-9]{5,})$')::bigint as urut
    from kepala k
    where k.ispost = '1'
),
seri as (
    select n.kd_transaksi, to_char(n.tgl, 'YYMM') as periode, count(*) as jml,
           count(distinct n.urut) as beda, min(n.urut) as pertama, max(n.urut) as terakhir
    from nomor n
    group by 1, 2
),
gudang as (
    -- stock of every item, colour and place at the end of each day it moved
    select g.kd_item, g.kd_warna, g.kd_sub_lokasi,
           sum(g.qty_in - g.qty_out) over w as kg, sum(g.qty_in2 - g.qty_out2) over w as pcs
    from ivarto_db3.kartu_stok_harian_gw g
    where g.kd_warna <> 'Z01'
    window w as (partition by g.kd_item, g.kd_warna, g.kd_sub_lokasi order by g.tgl)
),
gudang_2023 as (
    -- the same as the issue check sees it: the days from 2023 on and the stored opening of 2023
    select g.kd_item, g.kd_warna, g.kd_sub_lokasi,
           sum(g.qty_in - g.qty_out) over w + coalesce(c.awal1, 0) as kg,
           sum(g.qty_in2 - g.qty_out2) over w + coalesce(c.awal2, 0) as pcs
    from ivarto_db3.kartu_stok_harian_gw g
    left join ivarto_db3.vsa_co_gw_2023_all c on c.kd_item = g.kd_item and c.kd_warna = g.kd_warna
    where g.kd_warna <> 'Z01' and g.tgl >= timestamp '2023-01-01'
    window w as (partition by g.kd_item, g.kd_warna, g.kd_sub_lokasi order by g.tgl)
),
jet as (
    select k.kd_item1, k.kd_item, k.satuan, k.no_order,
           case when k.kd_item1 = '811' then k.kd_warna end as kd_warna,
           sum(k.qty_in2 - k.qty_out2) as saldo
    from ivarto_db3.kartu_stok k
    where k.kd_lokasi = 'JD'
    group by 1, 2, 3, 4, 5
),
realisasi as (
    -- each order as the after-posting procedure computes it from its posted documents
    select d.no_bukti as no_po,
           coalesce(sum(case when k.kd_transaksi between '681' and '689' then k.qty_out
                             when k.jns_lokasi = 'LOKASI' then k.qty_in else 0 end), 0) as qty_kg,
           coalesce(sum(case when k.kd_transaksi between '681' and '689' then k.qty_out2
                             when k.jns_lokasi = 'LOKASI' then k.qty_in2 else 0 end), 0) as qty_pcs,
           count(distinct (k.sumber, k.ibukti))::int as jml_nota
    from (select 'bukti' as sumber, h.ibukti, h.no_bukti from ivarto_db3.bukti h
          where h.ispost = '1' and h.kd_transaksi in ('791', '792', '793')
          union all
          select 'bukti4', h.ibukti, h.no_bukti from ivarto_db3.bukti4 h
          where h.ispost = '1' and h.kd_transaksi between '681' and '689') d
    join ivarto_db3.kartu_stok k on k.sumber = d.sumber and k.ibukti = d.ibukti
    where nullif(btrim(d.no_bukti), '') is not null
    group by d.no_bukti
),
cek (nama, salah) as (
    select 'kartu_stok_harian', (select count(*) from ((select * from hitung_harian except all
                                                        select * from simpan_harian)
                                                       union all
                                                       (select * from simpan_harian except all
                                                        select * from hitung_harian)) x)
    union all
    select 'kartu_stok_bulanan', (select count(*) from ((select * from hitung_bulanan except all
                                                         select * from simpan_bulanan)
                                                        union all
                                                        (select * from simpan_bulanan except all
                                                         select * from hitung_bulanan)) x)
    union all
    select 'kartu_stok_total', (select count(*) from ((select * from hitung_total except all
                                                       select * from simpan_total)
                                                      union all
                                                      (select * from simpan_total except all
                                                       select * from hitung_total)) x)
    union all
    select 'kartu_stok_harian_gw', (select count(*) from ((select * from hitung_harian_gw
                                                           except all
                                                           select * from simpan_harian_gw)
                                                          union all
                                                          (select * from simpan_harian_gw
                                                           except all
                                                           select * from hitung_harian_gw)) x)
    union all
    select 'kartu_stok_bulanan_gw', (select count(*) from ((select * from hitung_bulanan_gw
                                                            except all
                                                            select * from simpan_bulanan_gw)
                                                           union all
                                                           (select * from simpan_bulanan_gw
                                                            except all
                                                            select * from hitung_bulanan_gw)) x)
    union all
    select 'kartu_stok_saldo', (select count(*) from ((select * from hitung_saldo except all
                                                       select * from simpan_saldo)
                                                      union all
                                                      (select * from simpan_saldo except all
                                                       select * from hitung_saldo)) x)
    union all
    select 'kartu_stok_kode', (select count(*) from ((select * from hitung_kode except all
                                                      select * from simpan_kode)
                                                     union all
                                                     (select * from simpan_kode except all
                                                      select * from hitung_kode)) x)
    union all
    select 'bon_nbb_harian', (select count(*) from ((select * from hitung_bon_harian except all
                                                     select * from ivarto_db3.bon_nbb_harian)
                                                    union all
                                                    (select * from ivarto_db3.bon_nbb_harian
                                                     except all
                                                     select * from hitung_bon_harian)) x)
    union all
    select 'bon_nbb_bulanan', (select count(*) from ((select * from hitung_bon_bulanan except all
                                                      select * from ivarto_db3.bon_nbb_bulanan)
                                                     union all
                                                     (select * from ivarto_db3.bon_nbb_bulanan
                                                      except all
                                                      select * from hitung_bon_bulanan)) x)
    union all
    select 'bon_nbb_total', (select count(*) from ((select * from hitung_bon_total except all
                                                    select * from ivarto_db3.bon_nbb_total)
                                                   union all
                                                   (select * from ivarto_db3.bon_nbb_total
                                                    except all
                                                    select * from hitung_bon_total)) x)
    union all
    -- a posted document carries a number of its code and month, is stamped and registered
    select 'nomor_dokumen', (select count(*) from nomor n
                             where n.urut is null or n.tgl_post is null or n.opr_post is null
                                or left(n.no_nota, 8) <> n.kd_transaksi || '-'
                                                         || to_char(n.tgl, 'YYMM')
                                or not exists (select 1 from ivarto_db3.nomor_dokumen d
                                               where d.no_nota = n.no_nota
                                                 and d.sumber = n.sumber
                                                 and d.ibukti = n.ibukti))
    union all
    select 'nomor_tanpa_celah', (select count(*) from seri s
                                 where s.beda <> s.jml or s.pertama <> 1 or s.terakhir <> s.jml)
    union all
    select 'nomor_urut', (select count(*) from seri s
                          left join ivarto_db3.nomor_urut u
                                 on u.seri = ivarto_db3.seri_nomor(s.kd_transaksi)
                                and u.kd_transaksi = s.kd_transaksi and u.periode = s.periode
                          where u.nomor is distinct from s.terakhir)
    union all
    -- an unposted document has neither number nor ledger rows
    select 'belum_post', (select count(*) from kepala k
                          where k.ispost <> '1'
                            and (k.no_nota is not null
                                 or exists (select 1 from ivarto_db3.kartu_stok s
                                            where s.sumber = k.sumber and s.ibukti = k.ibukti)))
    union all
    select 'realisasi_po', (select count(*) from (select * from realisasi except all
                                                 select r.no_po, r.qty_kg, r.qty_pcs, r.jml_nota
                                                 from ivarto_db3.realisasi_po r) x)
    union all
    select 'stok_gudang_minus', (select count(*) from gudang g
                                 where g.kg < -0.005 or g.pcs < -0.005)
    union all
    select 'stok_gudang_minus_2023', (select count(*) from gudang_2023 g
                                      where g.kg < -0.005 or g.pcs < -0.005)
    union all
    select 'saldo_jet_dyeing_minus', (select count(*) from jet j where j.saldo < -0.000001)
)
select nama || ' ' || salah from cek;
