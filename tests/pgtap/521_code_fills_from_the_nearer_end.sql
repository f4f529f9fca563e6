-- "Info Mutasi Stok" and "WIP Jet Dyeing" read their opening from the nearer end of the
-- history: the code totals less the rows since (recent periods) or the rows before the period
-- (periods nearer the start). Either way they give what adding up the ledger gives: the second
-- month of the history, a stretch across the fixture's documents (one dated back, one
-- unposted), the last month and a period after the history. One snapshot, so that other
-- sessions posting meanwhile do not count.
begin isolation level repeatable read;
select plan(6);

create temporary table t (kode text) on commit drop;
insert into t values ('30.K' || to_char(pg_backend_pid(), 'FM0000000'));
update ivarto_db3.sub_lokasi set jns_lokasi = 'LOKASI' where kd_sub_lokasi = '30-00000';

create function pg_temp.dok(p_kode text, p_tgl timestamp, p_kg numeric, p_pcs numeric)
    returns text language plpgsql as $$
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
           case when v_masuk then null else '30-00000' end, 'W0001', 'B1',
           case when v_masuk then p_kg else 0 end, case when v_masuk then p_pcs else 0 end,
           case when v_masuk then 0 else p_kg end, case when v_masuk then 0 else p_pcs end
    from t;
    update ivarto_db3.bukti4 set ispost = '1' where ibukti = v_id;
    return (select no_nota from ivarto_db3.bukti4 where ibukti = v_id);
end
$$;

-- posted and numbered in order; the 682 is posted after later-dated documents
select pg_temp.dok('882', '2042-03-10 08:00', 10, 4);
select pg_temp.dok('689', '2042-03-12 08:00', 2, 1);
select pg_temp.dok('885', '2042-03-20 08:00', 2, 1);
select pg_temp.dok('682', '2042-03-11 08:00', 1, 1);
select ivarto_db3.unpost(pg_temp.dok('683', '2042-03-15 08:00', 3, 1));

select set_eq(
    $$ select kd_lokasi, jns_lokasi, kd_item, kd_transaksi, kd_konstruksi, satuan, kd_item1,
              qty_in, qty_out, qty_in2, qty_out2, jml
       from ivarto_db3.kartu_stok_kode $$,
    $$ select k.kd_lokasi, k.jns_lokasi, k.kd_item, k.kd_transaksi,
              coalesce(k.kd_konstruksi, '') as kd_konstruksi, coalesce(k.satuan, '') as satuan,
              coalesce(k.kd_item1, '') as kd_item1, sum(k.qty_in) as qty_in,
              sum(k.qty_out) as qty_out, sum(k.qty_in2) as qty_in2, sum(k.qty_out2) as qty_out2,
              count(*)::int as jml
       from ivarto_db3.kartu_stok k where k.kd_lokasi in ('30', 'JD')
       group by 1, 2, 3, 4, 5, 6, 7 $$,
    'the totals per code are the sums of the warehouse and jet-dyeing ledger');

-- The fills against the same figures added up from the ledger.
create temporary table periode (awal timestamp, akhir timestamp) on commit drop;
insert into periode
select date_trunc('month', min(tgl)) + interval '1 month',
       date_trunc('month', min(tgl)) + interval '2 months' - interval '1 day'
from ivarto_db3.kartu_stok where kd_lokasi = '30'
union
select date_trunc('month', min(tgl)) + interval '1 month',
       date_trunc('month', min(tgl)) + interval '2 months' - interval '1 day'
from ivarto_db3.kartu_stok where kd_lokasi = 'JD'
union
select date_trunc('month', max(tgl)), date_trunc('month', max(tgl)) + interval '1 month' - interval '1 day'
from ivarto_db3.kartu_stok where tgl < '2040-01-01'
union
values (timestamp '2042-03-11', timestamp '2042-03-14'), ('2042-01-01', '2042-12-31'),
       ('2090-01-01', '2090-12-31');

create temporary table gw_isi on commit drop as
select p.awal, w.* from periode p, ivarto_db3.vinfomutasigw1_detail w limit 0;
create temporary table jd_isi on commit drop as
select p.awal, w.* from periode p, ivarto_db3.wip_jetdyeing w limit 0;
do $$
declare
    p record;
begin
    for p in select * from periode loop
        perform ivarto_db3.proc_mutasigw_benang_info1_23(p.awal, p.akhir, 1, '30');
        insert into gw_isi select p.awal, w.* from ivarto_db3.vinfomutasigw1_detail w;
        perform ivarto_db3.proc_wip_jetdyeing(p.awal, p.akhir);
        insert into jd_isi select p.awal, w.* from ivarto_db3.wip_jetdyeing w;
    end loop;
end
$$;

create function pg_temp.gw_buku(p_dari timestamp, p_sampai timestamp)
    returns table (kd_item varchar, awal1 numeric, awal2 numeric, masuk numeric, keluar numeric)
    language sql as $$
    select k.kd_item,
           coalesce(sum(k.qty_in - k.qty_out) filter (where k.tgl < p_dari and k.kd_transaksi not in ('689', '885')), 0),
           coalesce(sum(k.qty_in2 - k.qty_out2) filter (where k.tgl < p_dari and k.kd_transaksi not in ('689', '885')), 0),
           coalesce(sum(k.qty_in) filter (where k.tgl >= p_dari and k.kd_transaksi like '88%'), 0),
           coalesce(sum(k.qty_out) filter (where k.tgl >= p_dari and k.kd_transaksi like '68%'), 0)
    from ivarto_db3.kartu_stok k
    join ivarto_db3.vitemall a on a.kd_item = k.kd_item and a.kd_jns_item = '30'
    where k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI' and k.tgl < p_sampai
    group by k.kd_item
$$;

select set_eq(
    $$ select awal, kd_item, awal1, awal2,
              masuk1 + masuk2 + masuk3 + masuk4 + masuk5 + masuk6 + masuk7 as masuk,
              keluar1 + keluar2 + keluar3 + keluar4 + keluar5 + keluar6 + keluar7 + keluar8
                  + keluar9 as keluar
       from gw_isi $$,
    $$ select p.awal, b.* from periode p,
              pg_temp.gw_buku(p.awal, p.akhir + interval '1 day') b $$,
    'Info Mutasi Stok: openings without doubling and the period''s receipts and issues');

-- The fixture's item is not in the item list; its figures are checked on its own.
select results_eq(
    $$ select coalesce(sum(k.qty_in - k.qty_out) filter (where k.kd_transaksi not in ('689', '885')), 0)
                  as awal
       from ivarto_db3.kartu_stok k, t
       where k.kd_item = t.kode and k.tgl < '2042-03-12' $$,
    $$ select sum(s.qty_in - s.qty_out) filter (where s.kd_transaksi not in ('689', '885'))
           - (select coalesce(sum(k.qty_in - k.qty_out) filter (where k.kd_transaksi not in ('689', '885')), 0)
              from ivarto_db3.kartu_stok k, t where k.kd_item = t.kode and k.tgl >= '2042-03-12')
       from ivarto_db3.kartu_stok_kode s, t where s.kd_item = t.kode $$,
    'the total less what moved since is the opening, the unposted document left out');

select set_eq(
    $$ select awal, kd_konstruksi, satuan, qty_awl, qty_awl2, qty1, qty2, qty3, qty4, qty5, qty6,
              qty7, qty8, qty9, qty10
       from jd_isi $$,
    $$ select p.awal, k.kd_konstruksi, k.satuan,
              coalesce(sum(k.qty_in - k.qty_out) filter (where k.tgl < p.awal and k.kd_transaksi <> '811'), 0) as q1,
              coalesce(sum(k.qty_in2 - k.qty_out2) filter (where k.tgl < p.awal and k.kd_transaksi <> '811'), 0) as q2,
              coalesce(sum(k.qty_in) filter (where k.tgl >= p.awal and k.kd_transaksi = '810'), 0) as q3,
              coalesce(sum(k.qty_in2) filter (where k.tgl >= p.awal and k.kd_transaksi = '810'), 0) as q4,
              coalesce(sum(k.qty_in) filter (where k.tgl >= p.awal and k.kd_transaksi = '811'), 0) as q5,
              coalesce(sum(k.qty_in2) filter (where k.tgl >= p.awal and k.kd_transaksi = '811'), 0) as q6,
              coalesce(sum(k.qty_out) filter (where k.tgl >= p.awal and k.kd_transaksi = '812'), 0) as q7,
              coalesce(sum(k.qty_out2) filter (where k.tgl >= p.awal and k.kd_transaksi = '812'), 0) as q8,
              coalesce(sum(k.qty_in) filter (where k.tgl >= p.awal and k.kd_transaksi = '813'), 0) as q9,
              coalesce(sum(k.qty_in2) filter (where k.tgl >= p.awal and k.kd_transaksi = '813'), 0) as q10,
              coalesce(sum(k.qty_out) filter (where k.tgl >= p.awal and k.kd_transaksi = '814'), 0) as q11,
              coalesce(sum(k.qty_out2) filter (where k.tgl >= p.awal and k.kd_transaksi = '814'), 0) as q12
       from periode p
       join ivarto_db3.kartu_stok k on k.kd_lokasi = 'JD' and k.tgl < p.akhir + interval '1 day'
                                   and (k.kd_transaksi <> '811' or k.kd_item1 = '811')
       group by p.awal, k.kd_konstruksi, k.satuan $$,
    'WIP Jet Dyeing: openings and the period''s orders, results, issues and corrections');

select ok((select count(*) from jd_isi) > 0 and (select count(*) from gw_isi) > 0,
          'the demo data gives both fills rows to compare');

-- The periods take both ways: the second month from the start, the fixture's from the end.
select ok((select min(k.tgl) from ivarto_db3.kartu_stok k) + interval '2 months'
              < (select max(k.tgl) from ivarto_db3.kartu_stok k) - interval '2 months',
          'the history is long enough for the second month to be read from its start');

select * from finish();
rollback;
