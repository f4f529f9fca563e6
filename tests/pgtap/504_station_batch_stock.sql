-- The stock per batch of one place as of an instant equals what the gd_stok view (the ledger's
-- rows since the lock date on the balances before it) gives, for every place and at instants
-- before, at and after the lock date and the last movement. One snapshot, so that sessions
-- posting meanwhile do not count.
begin isolation level repeatable read;
select plan(2);

create temporary table saat (lokasi text, t timestamp) on commit drop;
insert into saat
select l, t
from unnest(array['10', '21', '22', '30', '40']) l,
     (select ivarto_db3.awal_harian() - interval '1 second' as t
      union all select ivarto_db3.awal_harian() + interval '3 days'
      union all select max(tgl) - interval '1 hour' from ivarto_db3.kartu_stok
      union all select max(tgl) + interval '1 day' from ivarto_db3.kartu_stok) x
where x.t is not null and x.t > timestamp '2000-01-01';

select set_eq(
    $$ select s.lokasi, s.t, b.kd_item, b.kd_sub_lokasi, b.kd_warna, b.no_batch,
              sum(b.qty_in - b.qty_out) as qty, sum(b.qty_in2 - b.qty_out2) as qty2
       from saat s, ivarto_db3.gd_stok_batch(s.lokasi, s.t) b
       group by 1, 2, 3, 4, 5, 6
       having sum(b.qty_in - b.qty_out) <> 0 or sum(b.qty_in2 - b.qty_out2) <> 0 $$,
    $$ select s.lokasi, s.t, g.kd_item, coalesce(g.kd_sub_lokasi, ''), g.kd_warna, g.no_batch,
              sum(g.qty_in - g.qty_out) as qty, sum(g.qty_in2 - g.qty_out2) as qty2
       from saat s
       join ivarto_db3.gd_stok g on g.kd_lokasi = s.lokasi and g.tgl <= s.t
       group by 1, 2, 3, 4, 5, 6
       having sum(g.qty_in - g.qty_out) <> 0 or sum(g.qty_in2 - g.qty_out2) <> 0 $$,
    'each place''s batches as of each instant, as the ledger gives them');

select ok((select count(distinct s.lokasi) from saat s, ivarto_db3.gd_stok_batch(s.lokasi, s.t) b
           where b.qty_in <> b.qty_out) >= 3,
          'the demo data holds stock in several places to compare');

select * from finish();
rollback;
