-- The warehouse opening per item and colour (which the 681 stock list and the stock mutation
-- read) equals the ledger's sums: the balance on 1 January and the movements from 1 January to
-- the day asked for, on both sides of a year end, with and without a stored year-start balance.
begin;
select plan(6);

create temporary table t (kode text) on commit drop;
insert into t values ('30.W' || to_char(pg_backend_pid(), 'FM0000000'));
update ivarto_db3.sub_lokasi set jns_lokasi = 'LOKASI' where kd_sub_lokasi = '30-00000';

-- Posts one warehouse document of one line (a receipt takes QTY1/QTY6 into 30-00000, an issue
-- QTY3/QTY8 out of it).
create function pg_temp.dok(p_kode text, p_tgl timestamp, p_warna text, p_batch text,
                            p_kg numeric, p_pcs numeric)
    returns void language plpgsql as $$
declare
    v_id bigint;
    v_masuk boolean := p_kode like '88%';
begin
    insert into ivarto_db3.bukti4 (kd_transaksi, tgl, kd_div, shift, grup, jenis)
    values (p_kode, p_tgl, '220', '1', 'A', case when v_masuk then 'DARI PERSIAPAN' else 'KELUAR PROSES' end)
    returning ibukti into v_id;
    insert into ivarto_db3.bukti_detail4 (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna,
                                          no_batch, qty1, qty6, qty3, qty8)
    select v_id, t.kode, case when v_masuk then '30-00000' end,
           case when v_masuk then null else '30-00000' end, p_warna, p_batch,
           case when v_masuk then p_kg else 0 end, case when v_masuk then p_pcs else 0 end,
           case when v_masuk then 0 else p_kg end, case when v_masuk then 0 else p_pcs end
    from t;
    update ivarto_db3.bukti4 set ispost = '1' where ibukti = v_id;
end
$$;

select pg_temp.dok('882', '2040-11-10 08:00', 'W0001', 'B1', 10, 4);
select pg_temp.dok('882', '2040-12-31 23:00', 'W0002', 'B9', 6, 3);
select pg_temp.dok('682', '2040-12-20 09:00', 'W0001', 'B1', 3, 1);
select pg_temp.dok('882', '2041-01-03 08:00', 'W0001', 'B2', 5, 2);
select pg_temp.dok('682', '2041-02-01 10:00', 'W0001', 'B2', 2, 1);
select pg_temp.dok('682', '2041-02-02 10:00', 'W0002', 'B9', 6, 3);

-- The same figures from the ledger: opening of the year and movements since, per colour.
create function pg_temp.buku(p_saat timestamp)
    returns table (kd_warna varchar, awal_thn numeric, awal_tgl numeric, awal_thn2 numeric,
                   awal_tgl2 numeric)
    language sql as $$
    select k.kd_warna,
           coalesce(sum(k.qty_in - k.qty_out) filter (where k.tgl < date_trunc('year', p_saat)), 0),
           coalesce(sum(k.qty_in - k.qty_out) filter (where k.tgl >= date_trunc('year', p_saat)), 0),
           coalesce(sum(k.qty_in2 - k.qty_out2) filter (where k.tgl < date_trunc('year', p_saat)), 0),
           coalesce(sum(k.qty_in2 - k.qty_out2) filter (where k.tgl >= date_trunc('year', p_saat)), 0)
    from ivarto_db3.kartu_stok k, t
    where k.kd_item = t.kode and k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI'
      and k.tgl < date_trunc('day', p_saat)
    group by k.kd_warna
$$;

create function pg_temp.saldo(p_saat timestamp)
    returns table (kd_warna varchar, awal_thn numeric, awal_tgl numeric, awal_thn2 numeric,
                   awal_tgl2 numeric)
    language sql as $$
    select s.kd_warna, s.awal_thn, s.awal_tgl, s.awal_thn2, s.awal_tgl2
    from ivarto_db3.saldo_gw(p_saat) s, t
    where s.kd_item = t.kode
      and (s.awal_thn <> 0 or s.awal_tgl <> 0 or s.awal_thn2 <> 0 or s.awal_tgl2 <> 0)
$$;

select set_eq($$ select * from pg_temp.saldo(timestamp '2040-12-31 15:00') $$,
              $$ select * from pg_temp.buku(timestamp '2040-12-31 15:00') $$,
              'in the first year: everything from the start of the year up to the day');
select set_eq($$ select * from pg_temp.saldo(timestamp '2041-01-01 00:00') $$,
              $$ select * from pg_temp.buku(timestamp '2041-01-01 00:00') $$,
              'on 1 January: the whole of last year is the opening of the year');
select set_eq($$ select * from pg_temp.saldo(timestamp '2041-02-02 12:00') $$,
              $$ select * from pg_temp.buku(timestamp '2041-02-02 12:00') $$,
              'in the new year: last year as opening, the days before the one asked for as movements');
select set_eq($$ select * from pg_temp.saldo(timestamp '2041-06-01') $$,
              $$ select * from pg_temp.buku(timestamp '2041-06-01') $$,
              'after the last movement: emptied colours drop out');

-- A stored year-start balance replaces last year's movements (the office may have counted).
insert into ivarto_db3.item_saldo_gw (kd_item, kd_warna, tahun, b00)
select t.kode, 'W0001', '2041', 7.5 from t;
select set_eq($$ select kd_warna, awal_thn, awal_tgl from pg_temp.saldo(timestamp '2041-02-02 12:00') $$,
              $$ values ('W0001'::varchar, 7.5, 3::numeric) $$,
              'a stored year-start balance is the opening of the year');
select is((select count(*)::int from pg_temp.saldo(timestamp '2041-02-02 12:00')), 1,
          'a colour without a stored balance starts that year empty');

select * from finish();
rollback;
