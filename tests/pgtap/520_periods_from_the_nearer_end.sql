-- The station work tables read the balance before a period either as the running totals less
-- the months since or as the months before it, whichever end of the history is nearer. Both
-- ways must give what the ledger and the requisitions themselves give: per place, item, code,
-- kind and signs, the balance before the first month, the stretch up to the period and the
-- period, for periods near the start and near the end of the history, with documents posted
-- after later-dated ones and one unposted again. One snapshot, so that sessions posting
-- meanwhile do not count.
begin isolation level repeatable read;
select plan(10);

create temporary table t (kode text) on commit drop;
insert into t values ('T' || to_char(pg_backend_pid(), 'FM0000000'));

update ivarto_db3.sub_lokasi set jns_lokasi = 'PROSES' where kd_sub_lokasi in ('21-10000', '22-10000');
update ivarto_db3.sub_lokasi set jns_lokasi = 'LOKASI'
 where kd_sub_lokasi in ('10-00000', '21-00000', '22-00000');
insert into ivarto_db3.konversi_item (kd_item1, kd_item2) select '10.' || kode, 'GR.' || kode from t;

create function pg_temp.dok(p_kode text, p_tgl timestamp, p_resep text, p_stasiun text,
                            p_sub text, p_sub2 text, p_q1 numeric, p_q2 numeric, p_q4 numeric,
                            p_q5 numeric, p_q6 numeric, p_q7 numeric)
    returns text language plpgsql as $$
declare
    v_id bigint;
begin
    insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, no_resep, jenis)
    values (p_kode, p_tgl, '220', '1', 'A', p_resep, '-')
    returning ibukti into v_id;
    insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna,
                                         no_batch, qty1, qty2, qty4, qty5, qty6, qty7)
    select v_id, p_stasiun || '.' || t.kode, p_sub, p_sub2, 'W0001', 'B1', p_q1, p_q2, p_q4,
           p_q5, p_q6, p_q7
    from t;
    update ivarto_db3.bukti set ispost = '1' where ibukti = v_id;
    return (select no_nota from ivarto_db3.bukti where ibukti = v_id);
end
$$;

create temporary table nota (nama text, no_nota text) on commit drop;
insert into nota select 'tetap', pg_temp.dok('791', '2043-01-10 08:00', null, '10', '10-00000', null, 10, 8, 0, 0, 0, 0);
insert into nota select 'tetap', pg_temp.dok('794', '2043-02-01 00:00', null, '10', '10-00000', '21-10000', 0, 0, 0, 0, 4, 3);
insert into nota select 'tetap', pg_temp.dok('799', '2043-02-14 09:00', 'KOREKSI2', '10', '10-00000', null, 0, 0, -1.5, -1, 0, 0);
insert into nota select 'tetap', pg_temp.dok('799', '2043-03-31 23:59', 'KOREKSI1_IN', '10', '10-00000', null, 0, 0, 181.44, 1, 0, 0);
insert into nota select 'tetap', pg_temp.dok('792', '2043-02-20 10:00', null, '21', '21-00000', null, 3, 2, 0, 0, 0, 0);
insert into nota select 'tetap', pg_temp.dok('795', '2043-04-02 10:00', null, '21', '21-00000', '22-10000', 0, 0, 0, 0, 2, 1);
-- posted after later-dated documents
insert into nota select 'tetap', pg_temp.dok('791', '2042-12-31 23:00', null, '10', '10-00000', null, 5, 4, 0, 0, 0, 0);
insert into nota select 'tetap', pg_temp.dok('804', '2043-01-05 09:00', 'KOREKSI1', '21', '21-10000', null, 0, 0, -0.5, -1, 0, 0);
-- posted and unposted again
insert into nota select 'batal', pg_temp.dok('794', '2043-02-10 10:00', null, '10', '10-00000', '21-10000', 0, 0, 0, 0, 2, 2);
select count(ivarto_db3.unpost(no_nota)) as unposted from nota where nama = 'batal';

insert into qrnt02.vvbon_barang_nbb (no_bon, tanggal, id_bag, id_sub_bag, kd_item, qty)
select 'TAP-520-' || n, d, 'H', 'A', 'GR.' || t.kode, q
from t, (values (1, date '2042-12-10', 20), (2, '2043-01-31', 5), (3, '2043-02-01', 3),
                (4, '2043-03-11', 4)) v (n, d, q);
update qrnt02.vvbon_barang_nbb set qty = 6 where no_bon = 'TAP-520-2';
delete from qrnt02.vvbon_barang_nbb where no_bon = 'TAP-520-4';

-- Periods: the second and third month of each place's history, a month and a year around the
-- documents above, a stretch over the last month, and periods before and after all history.
create temporary table kasus (nama text, lokasi text, batas timestamp, dari timestamp,
                             sampai timestamp) on commit drop;
insert into kasus
select v.nama, l, b, d, s
from unnest(array['10', '21', '22']) l
cross join lateral (
    select min(tgl) as awal, max(tgl) as akhir from ivarto_db3.kartu_stok_bulanan
    where kd_lokasi = l) h
cross join lateral (values
    ('kedua', h.awal + interval '1 month', h.awal + interval '1 month', h.awal + interval '2 months'),
    ('kedua_potong', h.awal, h.awal + interval '1 month 9 days', h.awal + interval '2 months 20 days'),
    ('bulan', timestamp '2043-01-01', timestamp '2043-02-01', timestamp '2043-03-01'),
    ('potong', timestamp '2043-01-01', timestamp '2043-02-14', timestamp '2043-04-01'),
    ('tahun', timestamp '2042-01-01', timestamp '2043-01-01', timestamp '2044-01-01'),
    ('akhir', h.akhir - interval '1 month', h.akhir - interval '1 month' + interval '3 days',
     h.akhir + interval '1 month'),
    ('sebelum', timestamp '2000-01-01', timestamp '2000-01-01', timestamp '2000-02-01'),
    ('sesudah', timestamp '2090-01-01', timestamp '2090-01-01', timestamp '2090-02-01'))
    v (nama, b, d, s);

select ok(bool_or(ivarto_db3.kartu_stok_dari_awal(k.lokasi, k.batas))
          and bool_or(not ivarto_db3.kartu_stok_dari_awal(k.lokasi, k.batas)),
          'the periods read some openings from the start and some from the end of the history')
from kasus k where k.batas > timestamp '2000-01-01' and k.batas < timestamp '2090-01-01';
select ok(ivarto_db3.bon_nbb_dari_awal(min(tgl) + interval '1 month')
          and not ivarto_db3.bon_nbb_dari_awal(max(tgl)),
          'requisitions too, from either end')
from ivarto_db3.bon_nbb_bulanan;

-- Per place, item, code, kind and signs: balance before the first month, the stretch up to the
-- period and the period.
create function pg_temp.bagian(p_tgl timestamp, p kasus) returns text language sql as $$
    select case when p_tgl < p.batas then 'awal' when p_tgl < p.dari then 'antara' else 'periode' end
$$;

select set_eq(
    format($$ select kd_item, kd_transaksi, kd_sub_lokasi, jns_lokasi, jns_koreksi, jenis,
                     sign(qty_in) as s1, sign(qty_out) as s2, sign(qty_in2) as s3,
                     sign(qty_out2) as s4, pg_temp.bagian(tgl, %1$L::kasus) as bagian,
                     sum(faktor * qty_in) as i, sum(faktor * qty_out) as o,
                     sum(faktor * qty_in2) as i2, sum(faktor * qty_out2) as o2
              from ivarto_db3.kartu_stok_periode(%2$L, %3$L, %4$L, %5$L)
              group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11
              having sum(faktor * qty_in) <> 0 or sum(faktor * qty_out) <> 0
                  or sum(faktor * qty_in2) <> 0 or sum(faktor * qty_out2) <> 0 $$,
           k, k.lokasi, k.batas, k.dari, k.sampai),
    format($$ select kd_item, kd_transaksi, coalesce(kd_sub_lokasi, '') as sub, jns_lokasi,
                     coalesce(jns_koreksi, '-') as koreksi, coalesce(jenis, '-') as jenis,
                     sign(qty_in) as s1, sign(qty_out) as s2, sign(qty_in2) as s3,
                     sign(qty_out2) as s4, pg_temp.bagian(tgl, %1$L::kasus) as bagian,
                     sum(qty_in) as i, sum(qty_out) as o, sum(qty_in2) as i2, sum(qty_out2) as o2
              from ivarto_db3.kartu_stok
              where kd_lokasi = %2$L and tgl < %3$L
              group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11
              having sum(qty_in) <> 0 or sum(qty_out) <> 0 or sum(qty_in2) <> 0
                  or sum(qty_out2) <> 0 $$,
           k, k.lokasi, k.sampai),
    format('place %s, months from %s, period %s to %s (%s)', k.lokasi, k.batas, k.dari, k.sampai,
           case when ivarto_db3.kartu_stok_dari_awal(k.lokasi, k.batas) then 'from the start'
                else 'from the end' end))
from kasus k
where k.lokasi = '10' and k.nama in ('kedua', 'potong', 'akhir', 'sesudah')
order by k.batas, k.dari;

-- Every period of every place at once.
select is_empty(
    $$ with periode as (
           select k.lokasi, k.batas, k.dari, k.sampai, p.kd_item, p.kd_transaksi,
                  p.kd_sub_lokasi::text as sub, p.jns_lokasi, p.jns_koreksi::text as koreksi,
                  p.jenis::text as jenis, sign(p.qty_in) as s1, sign(p.qty_out) as s2,
                  sign(p.qty_in2) as s3, sign(p.qty_out2) as s4, pg_temp.bagian(p.tgl, k) as bagian,
                  sum(p.faktor * p.qty_in) as i, sum(p.faktor * p.qty_out) as o,
                  sum(p.faktor * p.qty_in2) as i2, sum(p.faktor * p.qty_out2) as o2
           from kasus k, ivarto_db3.kartu_stok_periode(k.lokasi, k.batas, k.dari, k.sampai) p
           group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
       ),
       buku as (
           select k.lokasi, k.batas, k.dari, k.sampai, b.kd_item, b.kd_transaksi,
                  coalesce(b.kd_sub_lokasi, '') as sub, b.jns_lokasi,
                  coalesce(b.jns_koreksi, '-') as koreksi, coalesce(b.jenis, '-') as jenis,
                  sign(b.qty_in) as s1, sign(b.qty_out) as s2, sign(b.qty_in2) as s3,
                  sign(b.qty_out2) as s4, pg_temp.bagian(b.tgl, k) as bagian,
                  sum(b.qty_in) as i, sum(b.qty_out) as o, sum(b.qty_in2) as i2,
                  sum(b.qty_out2) as o2
           from kasus k
           join ivarto_db3.kartu_stok b on b.kd_lokasi = k.lokasi and b.tgl < k.sampai
           group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
       )
       select * from periode p
       full join buku b using (lokasi, batas, dari, sampai, kd_item, kd_transaksi, sub,
                               jns_lokasi, koreksi, jenis, s1, s2, s3, s4, bagian)
       where coalesce(p.i, 0) <> coalesce(b.i, 0) or coalesce(p.o, 0) <> coalesce(b.o, 0)
          or coalesce(p.i2, 0) <> coalesce(b.i2, 0) or coalesce(p.o2, 0) <> coalesce(b.o2, 0) $$,
    'every period of places 10, 21 and 22 equals the ledger, whichever end it is read from');

select is_empty(
    $$ with periode as (
           select k.batas, k.dari, k.sampai, p.kd_item, pg_temp.bagian(p.tgl, k) as bagian,
                  sum(p.faktor * p.qty) as qty
           from kasus k, ivarto_db3.bon_nbb_periode(k.batas, k.dari, k.sampai) p
           where k.lokasi = '10'
           group by 1, 2, 3, 4, 5
       ),
       bon as (
           select k.batas, k.dari, k.sampai, v.kd_item,
                  pg_temp.bagian(v.tanggal::timestamp, k) as bagian, sum(coalesce(v.qty, 0)) as qty
           from kasus k
           join qrnt02.vvbon_barang_nbb v on v.tanggal < k.sampai
           where k.lokasi = '10' and v.id_bag = 'H' and v.id_sub_bag = 'A'
           group by 1, 2, 3, 4, 5
       )
       select * from periode p full join bon b using (batas, dari, sampai, kd_item, bagian)
       where coalesce(p.qty, 0) <> coalesce(b.qty, 0) $$,
    'the requisitions of every period equal the requisitions themselves');

-- The fixture's own figures are there to compare (its item and requisitions count).
select ok((select count(*) from ivarto_db3.kartu_stok_periode('10', '2043-01-01', '2043-02-01', '2043-03-01') p, t
           where p.kd_item = '10.' || t.kode) > 0
          and (select count(*) from ivarto_db3.bon_nbb_periode('2043-01-01', '2043-02-01', '2043-03-01') p, t
               where p.kd_item = 'GR.' || t.kode) > 0,
          'the fixture''s documents and requisitions are in the periods compared');

-- A fill over the far-back month gives the same figures either way: the softcone result fill
-- for the second month of the history against the ledger's closing balance of that month.
select ivarto_db3.proc_temp_mutasi_softcone1(min(tgl) + interval '1 month',
                                             min(tgl) + interval '2 months' - interval '1 day')
from ivarto_db3.kartu_stok_bulanan where kd_lokasi = '10';
select is_empty(
    $$ select f.kd_item from ivarto_db3.temp_mutasi_softcone1 f
       full join (select k.kd_item, sum(k.qty_in - k.qty_out) as kg
                  from ivarto_db3.kartu_stok k
                  where k.kd_lokasi = '10' and k.jns_lokasi = 'LOKASI'
                    and k.tgl < (select min(tgl) + interval '2 months' from ivarto_db3.kartu_stok_bulanan
                                 where kd_lokasi = '10')
                  group by 1) b using (kd_item)
       where coalesce(f.awal_thn + f.awal_tgl + f.qty_in - f.qty_out, 0) <> coalesce(b.kg, 0) $$,
    'the softcone result fill of the second month closes on the ledger''s balance');

select * from finish();
rollback;
