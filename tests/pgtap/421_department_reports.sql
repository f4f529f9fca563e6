-- The department reports against the ledger, on the demo's October 2026: each column equals a
-- hand count of the posted documents its title names, a month of the production report equals
-- the sum of its days, and the mutation reports close where the stations' WIP and the warehouse stock close.
begin;
select plan(8);

create temporary table hitung (kode text, kg numeric, pcs numeric) on commit drop;
-- Dyeing department documents: results carry kg and pieces in QTY1/QTY2, the handover to the
-- warehouse (796) in QTY2/QTY7.
insert into hitung
select h.kd_transaksi,
       sum(case when h.kd_transaksi = '796' then d.qty2 else d.qty1 end),
       sum(case when h.kd_transaksi = '796' then d.qty7 else d.qty2 end)
from ivarto_db3.bukti h join ivarto_db3.bukti_detail d using (ibukti)
where h.ispost = '1' and h.tgl >= '2026-10-01' and h.tgl < '2026-11-01'
  and h.kd_transaksi in ('791', '792', '793', '796')
group by h.kd_transaksi;
-- Warehouse issues: kg in QTY3, pieces in QTY8.
insert into hitung
select h.kd_transaksi, sum(d.qty3), sum(d.qty8)
from ivarto_db3.bukti4 h join ivarto_db3.bukti_detail4 d using (ibukti)
where h.ispost = '1' and h.tgl >= '2026-10-01' and h.tgl < '2026-11-01'
  and h.kd_transaksi in ('681', '682', '683', '688')
group by h.kd_transaksi;

create temporary table hari (nama_item text, q numeric[]) on commit drop;
create temporary table wip (stasiun text, akhir numeric) on commit drop;
grant select on hitung to public;
grant select, insert, update on hari, wip to public;

set local role budi;
select ivarto_db3.proc_lap_produksi('2026-10-01', '2026-10-31');
select results_eq(
    $$ select sum(qty1), sum(qty2), sum(qty3), sum(qty4), sum(qty5), sum(qty6), sum(qty7), sum(qty8)
         from ivarto_db3.lap_produksi $$,
    $$ select (select kg from hitung where kode = '791'), (select pcs from hitung where kode = '791'),
              (select kg from hitung where kode = '792'), (select pcs from hitung where kode = '792'),
              (select kg from hitung where kode = '793'), (select pcs from hitung where kode = '793'),
              (select kg from hitung where kode = '796'), (select pcs from hitung where kode = '796') $$,
    'production report: softcone, dyeing, drying results and the handover to the warehouse');
select cmp_ok((select sum(qty1) from ivarto_db3.lap_produksi), '>', 0::numeric,
              'the demo month has production to count');

-- A month equals the sum of its days, item by item.
do $$
declare
    d date;
begin
    for d in select generate_series(date '2026-10-01', date '2026-10-31', interval '1 day')::date
    loop
        perform ivarto_db3.proc_lap_produksi(d, d);
        insert into hari
        select nama_item, array[qty1, qty2, qty3, qty4, qty5, qty6, qty7, qty8, qty9, qty10]
        from ivarto_db3.lap_produksi;
    end loop;
end
$$;
select ivarto_db3.proc_lap_produksi('2026-10-01', '2026-10-31');
select set_eq(
    $$ select nama_item::text, qty1, qty2, qty3, qty4, qty5, qty6, qty7, qty8, qty9, qty10
         from ivarto_db3.lap_produksi
        where qty1 <> 0 or qty2 <> 0 or qty3 <> 0 or qty4 <> 0 or qty5 <> 0 or qty6 <> 0
           or qty7 <> 0 or qty8 <> 0 or qty9 <> 0 or qty10 <> 0 $$,
    $$ select nama_item, sum(q[1]) q1, sum(q[2]) q2, sum(q[3]) q3, sum(q[4]) q4, sum(q[5]) q5,
              sum(q[6]) q6, sum(q[7]) q7, sum(q[8]) q8, sum(q[9]) q9, sum(q[10]) q10
         from hari group by nama_item
       having sum(q[1]) <> 0 or sum(q[2]) <> 0 or sum(q[3]) <> 0 or sum(q[4]) <> 0
           or sum(q[5]) <> 0 or sum(q[6]) <> 0 or sum(q[7]) <> 0 or sum(q[8]) <> 0
           or sum(q[9]) <> 0 or sum(q[10]) <> 0 $$,
    'the production report of a month is the sum of its days');

select ivarto_db3.proc_lap_keluargw('2026-10-01', '2026-10-31');
select results_eq(
    $$ select sum(qty1), sum(qty2), sum(qty3), sum(qty4), sum(qty5), sum(qty6), sum(qty7), sum(qty8)
         from ivarto_db3.lap_keluargw $$,
    $$ select (select kg from hitung where kode = '681'), (select pcs from hitung where kode = '681'),
              (select kg from hitung where kode = '682'), (select pcs from hitung where kode = '682'),
              (select kg from hitung where kode = '688'), (select pcs from hitung where kode = '688'),
              (select kg from hitung where kode = '683'), (select pcs from hitung where kode = '683') $$,
    'issue report: to preparation, weaving, partner mills and finishing');

-- The mutation reports close where the WIP windows of the stations close (both views of a
-- station together) and where the warehouse stock stands the next morning.
insert into wip values ('sc', 0), ('cl', 0);
select ivarto_db3.proc_temp_mutasi_softcone0('2026-10-01', '2026-10-31');
update wip set akhir = akhir + (select sum(awal_thn + awal_tgl + qty_in - qty_out)
                                  from ivarto_db3.temp_mutasi_softcone0) where stasiun = 'sc';
select ivarto_db3.proc_temp_mutasi_softcone1('2026-10-01', '2026-10-31');
update wip set akhir = akhir + (select sum(awal_thn + awal_tgl + qty_in - qty_out)
                                  from ivarto_db3.temp_mutasi_softcone1) where stasiun = 'sc';
select ivarto_db3.proc_celup2('2026-10-01', '2026-10-31', '21', '10', 1);
update wip set akhir = akhir + (select sum(awal1 + masuk1 + repro1 + koreksi1 - keluar1 + keluar5)
                                  from ivarto_db3.vinfomutasicelup) where stasiun = 'cl';
select ivarto_db3.proc_celup('2026-10-01', '2026-10-31', '21', 1);
update wip set akhir = akhir + (select sum(awal1 + masuk1 + repro1 + koreksi1 - keluar1 + keluar5)
                                  from ivarto_db3.vinfomutasicelup) where stasiun = 'cl';

select ivarto_db3.proc_lap_mut_stok_p1_sc('2026-10-01', '2026-10-31');
select is((select round(sum(qtyakhir), 6) from ivarto_db3.lap_mut_stok_p1),
          (select round(akhir, 6) from wip where stasiun = 'sc'),
          'softcone mutation report closes at the softcone WIP closing');
select ivarto_db3.proc_lap_mut_stok_p1_cl('2026-10-01', '2026-10-31');
select is((select round(sum(qtyakhir), 6) from ivarto_db3.lap_mut_stok_p1),
          (select round(akhir, 6) from wip where stasiun = 'cl'),
          'dyeing mutation report closes at the dyeing WIP closing');
select ivarto_db3.proc_temp_lookup_gw('2026-10-31', '2026-10-31');
select ivarto_db3.proc_lap_mut_stok_p1_gw('2026-10-01', '2026-10-31');
select is((select round(sum(qtyakhir), 6) from ivarto_db3.lap_mut_stok_p1),
          (select round(sum(awal_thn + awal_tgl + qty_in - qty_out), 6)
             from ivarto_db3.temp_lookup_gw),
          'warehouse mutation report closes at the warehouse stock of the last day');
select is((select round(sum(qtyawal + qty1m + qty2m + qty3m + qty4m + qty5m + qty6m + qty7m
                             - qty1k - qty2k - qty3k - qty4k - qty5k - qty6k - qty7k - qtyakhir), 6)
             from ivarto_db3.lap_mut_stok_p1), 0::numeric,
          'every row: opening plus receipts less issues is the closing');

reset role;
select * from finish();
rollback;
