-- The first day after the lock date comes from a stable function instead of a CTE. The
-- planner evaluates a stable function when it estimates a condition, so "tgl >= first unlocked
-- day" is estimated from the real date: a few thousand ledger rows, not a share of the whole
-- ledger. With the CTE it guessed a share of the table, which grows with history; on ten years
-- that pushed the stock lists into nested loops over every item and over the cost at which
-- PostgreSQL compiles a statement before running it, which costs more than the list itself.

create or replace function ivarto_db3.awal_harian() returns timestamp
language sql stable parallel safe as $$
    select coalesce(date_trunc('month', max(t.transaksi) + interval '1 day'),
                    timestamp '-infinity')
    from ivarto_db3.tutup_buku t
$$;
comment on function ivarto_db3.awal_harian() is
    'First day on which documents may still be dated: the month after the lock date.';

create or replace view ivarto_db3.vkartu_stok_p1 as
select t.kd_item, t.kd_lokasi, t.jns_lokasi, nullif(t.kd_sub_lokasi, '')::varchar(12) as kd_sub_lokasi,
       t.kd_transaksi, t.jns_koreksi, t.jenis,
       (ivarto_db3.awal_harian() - interval '1 second')::timestamp(0) as tgl,
       t.qty_in - coalesce(s.qty_in, 0) as qty_in, t.qty_out - coalesce(s.qty_out, 0) as qty_out,
       t.qty_in2 - coalesce(s.qty_in2, 0) as qty_in2,
       t.qty_out2 - coalesce(s.qty_out2, 0) as qty_out2
from ivarto_db3.kartu_stok_total t
left join (
    select h.kd_lokasi, h.kd_item, h.kd_transaksi, h.kd_sub_lokasi, h.jns_lokasi, h.jns_koreksi,
           h.jenis, h.tanda, sum(h.qty_in) as qty_in, sum(h.qty_out) as qty_out,
           sum(h.qty_in2) as qty_in2, sum(h.qty_out2) as qty_out2, sum(h.jml) as jml
    from ivarto_db3.kartu_stok_harian h
    where h.tgl >= ivarto_db3.awal_harian()
    group by 1, 2, 3, 4, 5, 6, 7, 8
) s using (kd_lokasi, kd_item, kd_transaksi, kd_sub_lokasi, jns_lokasi, jns_koreksi, jenis, tanda)
where t.kd_lokasi in ('10', '21', '22', '40') and t.jml <> coalesce(s.jml, 0)
union all
select h.kd_item, h.kd_lokasi, h.jns_lokasi, nullif(h.kd_sub_lokasi, '')::varchar(12),
       h.kd_transaksi, h.jns_koreksi, h.jenis, h.tgl, h.qty_in, h.qty_out, h.qty_in2, h.qty_out2
from ivarto_db3.kartu_stok_harian h
where h.kd_lokasi in ('10', '21', '22', '40') and h.tgl >= ivarto_db3.awal_harian();

-- Stock per sub-location, item, colour and batch: one row per batch that held goods before the
-- first unlocked day (dated the instant before it, without document), then the ledger rows
-- since.
create or replace view ivarto_db3.gd_stok as
with baru as materialized (
    select k.kd_item, k.kd_sub_lokasi, k.kd_sub_lokasi2, k.kd_lokasi, k.jns_lokasi, k.kd_warna,
           k.no_batch, k.tgl, k.kd_transaksi, k.no_nota, k.qty_in, k.qty_out, k.qty_in2, k.qty_out2
    from ivarto_db3.kartu_stok k
    where k.tgl >= ivarto_db3.awal_harian() and k.kd_lokasi <> 'JD'
),
sejak as (
    select b.kd_lokasi, coalesce(b.kd_sub_lokasi, '') as kd_sub_lokasi, b.jns_lokasi, b.kd_item,
           b.kd_warna, b.no_batch, sum(b.qty_in) as qty_in, sum(b.qty_out) as qty_out,
           sum(b.qty_in2) as qty_in2, sum(b.qty_out2) as qty_out2
    from baru b
    group by 1, 2, 3, 4, 5, 6
),
batch as (
    -- batches holding goods now, and those emptied by what moved since
    select s.kd_lokasi, s.kd_sub_lokasi, s.jns_lokasi, s.kd_item, s.kd_warna, s.no_batch,
           s.qty_in, s.qty_out, s.qty_in2, s.qty_out2
    from ivarto_db3.kartu_stok_saldo s
    where s.isi
    union all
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
    where not s.isi
)
-- (every station and warehouse ledger row has a sub-location)
select s.kd_item, s.kd_sub_lokasi,
       null::varchar(12) as kd_sub_lokasi2, s.kd_lokasi, s.jns_lokasi, s.kd_warna, s.no_batch,
       (ivarto_db3.awal_harian() - interval '1 second')::timestamp(0) as tgl,
       null::varchar(3) as kd_transaksi, null::varchar(22) as no_nota,
       s.qty_in - coalesce(d.qty_in, 0) as qty_in, s.qty_out - coalesce(d.qty_out, 0) as qty_out,
       s.qty_in2 - coalesce(d.qty_in2, 0) as qty_in2,
       s.qty_out2 - coalesce(d.qty_out2, 0) as qty_out2
from batch s
left join sejak d using (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, no_batch)
where s.qty_in - coalesce(d.qty_in, 0) <> s.qty_out - coalesce(d.qty_out, 0)
   or s.qty_in2 - coalesce(d.qty_in2, 0) <> s.qty_out2 - coalesce(d.qty_out2, 0)
union all
select b.kd_item, b.kd_sub_lokasi, b.kd_sub_lokasi2, b.kd_lokasi, b.jns_lokasi, b.kd_warna,
       b.no_batch, b.tgl, b.kd_transaksi, b.no_nota, b.qty_in, b.qty_out, b.qty_in2, b.qty_out2
from baru b;
