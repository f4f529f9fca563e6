-- The stock views read the running totals: a balance before the first day after the lock date
-- (no document can be dated before it) is the total less the days since, so the views cost what
-- the days since the lock and the goods in stock cost, not what the history costs.
--
-- The lock date is read when the statement runs, so the planner cannot know how many rows lie
-- after it; the views bound those rows from both sides, which it takes for a narrow range.

-- Movements of the department stations, one row per key of the sums: the balance before the
-- first unlocked day, dated the instant before it, then one row per day. A movement that is no
-- correction has the kind '-', so "jns_koreksi<>'KOREKSI1'" keeps it.
create or replace view ivarto_db3.vkartu_stok_p1 as
with kunci as (
    select coalesce(date_trunc('month', max(t.transaksi) + interval '1 day'),
                    timestamp '-infinity') as mulai_harian
    from ivarto_db3.tutup_buku t
)
select t.kd_item, t.kd_lokasi, t.jns_lokasi, nullif(t.kd_sub_lokasi, '')::varchar(12) as kd_sub_lokasi,
       t.kd_transaksi, t.jns_koreksi, t.jenis,
       (kunci.mulai_harian - interval '1 second')::timestamp(0) as tgl,
       t.qty_in - coalesce(s.qty_in, 0) as qty_in, t.qty_out - coalesce(s.qty_out, 0) as qty_out,
       t.qty_in2 - coalesce(s.qty_in2, 0) as qty_in2,
       t.qty_out2 - coalesce(s.qty_out2, 0) as qty_out2
from ivarto_db3.kartu_stok_total t
cross join kunci
left join (
    select h.kd_lokasi, h.kd_item, h.kd_transaksi, h.kd_sub_lokasi, h.jns_lokasi, h.jns_koreksi,
           h.jenis, h.tanda, sum(h.qty_in) as qty_in, sum(h.qty_out) as qty_out,
           sum(h.qty_in2) as qty_in2, sum(h.qty_out2) as qty_out2, sum(h.jml) as jml
    from ivarto_db3.kartu_stok_harian h, kunci
    where h.tgl >= kunci.mulai_harian and h.tgl < kunci.mulai_harian + interval '1000 years'
    group by 1, 2, 3, 4, 5, 6, 7, 8
) s using (kd_lokasi, kd_item, kd_transaksi, kd_sub_lokasi, jns_lokasi, jns_koreksi, jenis, tanda)
where t.kd_lokasi in ('10', '21', '22', '40') and t.jml <> coalesce(s.jml, 0)
union all
select h.kd_item, h.kd_lokasi, h.jns_lokasi, nullif(h.kd_sub_lokasi, '')::varchar(12),
       h.kd_transaksi, h.jns_koreksi, h.jenis, h.tgl, h.qty_in, h.qty_out, h.qty_in2, h.qty_out2
from ivarto_db3.kartu_stok_harian h, kunci
where h.kd_lokasi in ('10', '21', '22', '40') and h.tgl >= kunci.mulai_harian
  and h.tgl < kunci.mulai_harian + interval '1000 years';

-- Stock per sub-location, item, colour and batch: one row per batch that held goods before the
-- first unlocked day (dated the instant before it, without document), then the ledger rows
-- since.
create or replace view ivarto_db3.gd_stok as
with kunci as (
    select coalesce(date_trunc('month', max(t.transaksi) + interval '1 day'),
                    timestamp '-infinity') as mulai_harian
    from ivarto_db3.tutup_buku t
),
baru as materialized (
    select k.kd_item, k.kd_sub_lokasi, k.kd_sub_lokasi2, k.kd_lokasi, k.jns_lokasi, k.kd_warna,
           k.no_batch, k.tgl, k.kd_transaksi, k.no_nota, k.qty_in, k.qty_out, k.qty_in2, k.qty_out2
    from ivarto_db3.kartu_stok k, kunci
    where k.tgl >= kunci.mulai_harian and k.tgl < kunci.mulai_harian + interval '1000 years'
      and k.kd_lokasi <> 'JD'
),
sejak as (
    select b.kd_lokasi, coalesce(b.kd_sub_lokasi, '') as kd_sub_lokasi, b.jns_lokasi, b.kd_item,
           b.kd_warna, b.no_batch, sum(b.qty_in) as qty_in, sum(b.qty_out) as qty_out,
           sum(b.qty_in2) as qty_in2, sum(b.qty_out2) as qty_out2
    from baru b
    group by 1, 2, 3, 4, 5, 6
),
batch as (
    -- batches holding goods now, and those that moved since
    select s.kd_lokasi, s.kd_sub_lokasi, s.jns_lokasi, s.kd_item, s.kd_warna, s.no_batch,
           s.qty_in, s.qty_out, s.qty_in2, s.qty_out2
    from ivarto_db3.kartu_stok_saldo s
    where s.isi
    union
    select s.kd_lokasi, s.kd_sub_lokasi, s.jns_lokasi, s.kd_item, s.kd_warna, s.no_batch,
           s.qty_in, s.qty_out, s.qty_in2, s.qty_out2
    from sejak d
    cross join lateral (
        -- one row by the key; kept a subquery so that it is looked up, not scanned
        select x.* from ivarto_db3.kartu_stok_saldo x
        where x.kd_lokasi = d.kd_lokasi and x.kd_item = d.kd_item and x.kd_warna = d.kd_warna
          and x.no_batch = d.no_batch and x.kd_sub_lokasi = d.kd_sub_lokasi
          and x.jns_lokasi = d.jns_lokasi
        limit 1
    ) s
)
-- (every station and warehouse ledger row has a sub-location)
select s.kd_item, s.kd_sub_lokasi,
       null::varchar(12) as kd_sub_lokasi2, s.kd_lokasi, s.jns_lokasi, s.kd_warna, s.no_batch,
       (kunci.mulai_harian - interval '1 second')::timestamp(0) as tgl,
       null::varchar(3) as kd_transaksi, null::varchar(22) as no_nota,
       s.qty_in - coalesce(d.qty_in, 0) as qty_in, s.qty_out - coalesce(d.qty_out, 0) as qty_out,
       s.qty_in2 - coalesce(d.qty_in2, 0) as qty_in2,
       s.qty_out2 - coalesce(d.qty_out2, 0) as qty_out2
from batch s
cross join kunci
left join sejak d using (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, no_batch)
where s.qty_in - coalesce(d.qty_in, 0) <> s.qty_out - coalesce(d.qty_out, 0)
   or s.qty_in2 - coalesce(d.qty_in2, 0) <> s.qty_out2 - coalesce(d.qty_out2, 0)
union all
select b.kd_item, b.kd_sub_lokasi, b.kd_sub_lokasi2, b.kd_lokasi, b.jns_lokasi, b.kd_warna,
       b.no_batch, b.tgl, b.kd_transaksi, b.no_nota, b.qty_in, b.qty_out, b.qty_in2, b.qty_out2
from baru b;

-- Dyed goods waiting at the drying station, per drying item, colour and batch: the batches that
-- still hold goods there.
create or replace view ivarto_db3.vlook_warna_hp_pengering as
select left(coalesce(i.nama_item, '') || ' ' || coalesce(w.warna, ''), 63)::varchar(63) as item,
       round(sum(k.qty_in - k.qty_out), 4) as qty,
       round(sum(k.qty_in2 - k.qty_out2), 4) as qty2,
       ('22.' || substr(k.kd_item, 4))::varchar(50) as kd_item,
       i.nama_item, k.kd_warna, w.warna, k.no_batch
from ivarto_db3.kartu_stok_saldo k
left join ivarto_db3.item i on i.kd_item = ('22.' || substr(k.kd_item, 4))::varchar(50)
left join ivarto_db3.vi_warna_baru_2017 w on w.kd_warna = k.kd_warna
where k.kd_lokasi = '22' and k.jns_lokasi = 'PROSES' and k.isi
group by k.kd_item, i.nama_item, k.kd_warna, w.warna, k.no_batch;
