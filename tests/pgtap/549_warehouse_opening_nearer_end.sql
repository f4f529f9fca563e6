-- The warehouse mutation and the 681 work table read their opening from whichever end of the
-- history is nearer; both ends must give what the ledger's rows give: far back, across the
-- 2023 cut-over, across a year end and recently, after a back-dated document, with an unposted
-- one about, with and without stored year-start balances. A movement dated far ahead of the
-- history makes every period nearer the start; one dated far before it, nearer the end.
begin;
select plan(12);

create temporary table t (kode text) on commit drop;
insert into t values ('30.N' || to_char(pg_backend_pid(), 'FM0000000'));

-- History before the lock date, loaded straight into the ledger (as a migration loads it).
create function pg_temp.lama(p_tgl timestamp, p_tempat text, p_warna text, p_kg numeric,
                             p_pcs numeric)
    returns void language sql as $$
    insert into ivarto_db3.kartu_stok
        (sumber, ibukti, ibukti_detail, kd_transaksi, tgl, kd_item, kd_lokasi, kd_sub_lokasi,
         jns_lokasi, kd_warna, no_batch, qty_in, qty_out, qty_in2, qty_out2, no_nota)
    select 'bukti4', -pg_backend_pid(), -1, case when p_kg > 0 then '881' else '682' end, p_tgl,
           t.kode, '30', p_tempat, 'LOKASI', p_warna, 'H1', greatest(p_kg, 0),
           greatest(-p_kg, 0), greatest(p_pcs, 0), greatest(-p_pcs, 0), 'LAMA'
    from t
$$;

-- One warehouse document of one line: a receipt (88x) takes QTY1/QTY6 into the place, an issue
-- QTY3/QTY8 out of it. Posted unless asked not to.
create function pg_temp.dok(p_kode text, p_tgl timestamp, p_tempat text, p_warna text,
                            p_kg numeric, p_pcs numeric, p_post boolean default true)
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
    select v_id, t.kode, case when v_masuk then p_tempat end,
           case when v_masuk then null else p_tempat end, p_warna, 'B1',
           case when v_masuk then p_kg else 0 end, case when v_masuk then p_pcs else 0 end,
           case when v_masuk then 0 else p_kg end, case when v_masuk then 0 else p_pcs end
    from t;
    if p_post then
        update ivarto_db3.bukti4 set ispost = '1' where ibukti = v_id;
    end if;
end
$$;

select pg_temp.lama('2022-06-15 10:00', '30-00000', 'W0001', 100, 80);
select pg_temp.lama('2022-07-20 10:00', '30-00000', 'W0003', 4, 2);
select pg_temp.lama('2022-07-25 10:00', '30-00000', 'W0003', -4, -2);
select pg_temp.lama('2022-12-31 20:00', '30-00000', 'W0001', -30, -24);
select pg_temp.lama('2023-01-01 08:00', '30-00000', 'W0001', 7.5, 6);
select pg_temp.lama('2023-06-10 09:00', '30-20000', 'W0002', 12, 10);
select pg_temp.lama('2023-06-20 09:00', '30-20000', 'W0002', -4, -3);
select pg_temp.dok('882', '2030-12-20 08:00', '30-00000', 'W0001', 20, 16);
select pg_temp.dok('682', '2030-12-31 23:00', '30-00000', 'W0001', 5, 4);
select pg_temp.dok('882', '2031-01-03 08:00', '30-20000', 'W0002', 9, 7);
select pg_temp.dok('682', '2031-02-10 10:00', '30-20000', 'W0002', 6.25, 5);
-- back-dated: posted after the February issue, dated before it
select pg_temp.dok('682', '2031-01-02 11:00', '30-00000', 'W0001', 2, 1);
-- never posted: counts nowhere
select pg_temp.dok('882', '2031-01-02 09:00', '30-00000', 'W0001', 1000, 800, false);

-- The periods of the mutation and the days of the 681 list.
create temporary table periode (awal timestamp, akhir timestamp) on commit drop;
insert into periode values
    ('2022-07-01', '2022-07-31'),   -- far back, a colour that came and went inside it
    ('2022-08-01', '2022-08-31'),   -- far back, an emptied colour and no movement
    ('2022-12-15', '2023-01-15'),   -- across the 2023 cut-over
    ('2023-06-15', '2023-06-30'),   -- inside the locked stretch, mid-month
    ('2030-12-01', '2030-12-31'),   -- the month before a year end
    ('2031-01-01', '2031-01-31'),   -- January: the back-dated issue and the unposted receipt
    ('2031-02-11', '2031-02-28'),   -- recent, mid-month, after the last movement
    ('2030-01-01', '2030-12-31');   -- a whole year
create temporary table hari (t timestamp) on commit drop;
insert into hari values ('2022-07-22 12:00'), ('2023-01-01 00:00'), ('2023-06-20 23:59:59'),
    ('2030-12-31 00:00'), ('2031-01-02 17:00'), ('2031-02-10 00:00'), ('2031-03-01 00:00');

-- The mutation as the window fills it, for this test's item.
create function pg_temp.isi(p_awal timestamp, p_akhir timestamp)
    returns table (kd_warna varchar, awal_thn numeric, awal_tgl numeric, qty_in numeric,
                   qty_in2 numeric, qty_out numeric, qty_out2 numeric, tgl timestamp,
                   no_nota varchar, keterangan varchar)
    language plpgsql as $$
begin
    perform ivarto_db3.proc_temp_mutasi_gw(p_awal, p_akhir);
    return query select x.kd_warna, x.awal_thn, x.awal_tgl, x.qty_in, x.qty_in2, x.qty_out,
                        x.qty_out2, x.tgl::timestamp, x.no_nota, x.keterangan
                 from ivarto_db3.temp_mutasi_gw x join t on x.kd_item = t.kode;
end
$$;

-- The same from the ledger's rows: an opening row per colour whose opening is not nil (the
-- stored balance of 1 January or everything before it, and the year before the period), then
-- each ledger row of the period.
create function pg_temp.buku(p_awal timestamp, p_akhir timestamp)
    returns table (kd_warna varchar, awal_thn numeric, awal_tgl numeric, qty_in numeric,
                   qty_in2 numeric, qty_out numeric, qty_out2 numeric, tgl timestamp,
                   no_nota varchar, keterangan varchar)
    language sql as $$
    with b as (
        select date_trunc('year', p_awal) as jan1, date_trunc('day', p_awal) as dari,
               date_trunc('day', p_akhir) + interval '1 day' as sampai,
               exists (select 1 from ivarto_db3.item_saldo_gw s
                        where s.tahun = to_char(p_awal, 'YYYY')) as tersimpan
    ),
    x as (
        select k.kd_warna,
               case when b.tersimpan then 0 else k.qty_in - k.qty_out end as thn, 0 as tgl,
               case when b.tersimpan then 0 else k.qty_in2 - k.qty_out2 end as thn2, 0 as tgl2
        from ivarto_db3.kartu_stok k, b, t
        where k.kd_item = t.kode and k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI'
          and k.tgl < b.jan1
        union all
        select k.kd_warna, 0, k.qty_in - k.qty_out, 0, k.qty_in2 - k.qty_out2
        from ivarto_db3.kartu_stok k, b, t
        where k.kd_item = t.kode and k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI'
          and k.tgl >= b.jan1 and k.tgl < b.dari
        union all
        select s.kd_warna, s.b00, 0, 0, 0   -- the test's item has no ratio
        from ivarto_db3.item_saldo_gw s, t
        where s.kd_item = t.kode and s.tahun = to_char(p_awal, 'YYYY')
    )
    select x.kd_warna, sum(x.thn), sum(x.tgl), 0::numeric, 0::numeric, 0::numeric, 0::numeric,
           (select dari from b), null::varchar, 'SALDO AWAL'::varchar
    from x
    group by x.kd_warna
    having sum(x.thn) <> 0 or sum(x.tgl) <> 0 or sum(x.thn2) <> 0 or sum(x.tgl2) <> 0
    union all
    select k.kd_warna, 0, 0, k.qty_in, k.qty_in2, k.qty_out, k.qty_out2, k.tgl, k.no_nota,
           coalesce(n.nama_transaksi, k.kd_transaksi)
    from ivarto_db3.kartu_stok k
    join t on k.kd_item = t.kode
    cross join b
    left join ivarto_db3.transaksi n on n.kd_transaksi = k.kd_transaksi
    where k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI' and k.tgl >= b.dari and k.tgl < b.sampai
$$;

-- The 681 work table for this test's item, and the same from the ledger's rows.
create function pg_temp.isi681(p_hari timestamp)
    returns table (kd_warna varchar, awal_thn numeric, awal_tgl numeric, qty_in numeric,
                   qty_out numeric, tgl_stok timestamp)
    language plpgsql as $$
begin
    perform ivarto_db3.proc_temp_lookup_gw(p_hari, p_hari);
    return query select x.kd_warna, x.awal_thn, x.awal_tgl, x.qty_in, x.qty_out, x.tgl_stok::timestamp
                 from ivarto_db3.temp_lookup_gw x join t on x.kd_item = t.kode;
end
$$;

create function pg_temp.buku681(p_hari timestamp)
    returns table (kd_warna varchar, awal_thn numeric, awal_tgl numeric, qty_in numeric,
                   qty_out numeric, tgl_stok timestamp)
    language sql as $$
    with b as (
        select date_trunc('year', p_hari) as jan1, date_trunc('day', p_hari) as dari,
               date_trunc('day', p_hari) + interval '1 day' as sampai,
               exists (select 1 from ivarto_db3.item_saldo_gw s
                        where s.tahun = to_char(p_hari, 'YYYY')) as tersimpan
    ),
    x as (
        select k.kd_warna,
               case when b.tersimpan then 0
                    else coalesce(sum(k.qty_in - k.qty_out) filter (where k.tgl < b.jan1), 0) end
                   as thn,
               coalesce(sum(k.qty_in - k.qty_out)
                        filter (where k.tgl >= b.jan1 and k.tgl < b.dari), 0) as tgl,
               coalesce(sum(k.qty_in) filter (where k.tgl >= b.dari), 0) as qin,
               coalesce(sum(k.qty_out) filter (where k.tgl >= b.dari), 0) as qout
        from ivarto_db3.kartu_stok k, b, t
        where k.kd_item = t.kode and k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI'
          and k.tgl < b.sampai
        group by k.kd_warna, b.tersimpan
        union all
        select s.kd_warna, s.b00, 0, 0, 0
        from ivarto_db3.item_saldo_gw s, t
        where s.kd_item = t.kode and s.tahun = to_char(p_hari, 'YYYY')
    )
    select x.kd_warna, sum(x.thn), sum(x.tgl), sum(x.qin), sum(x.qout),
           (select sampai from b) - interval '1 second'
    from x
    group by x.kd_warna
    having sum(x.thn) <> 0 or sum(x.tgl) <> 0 or sum(x.qin) <> 0 or sum(x.qout) <> 0
$$;

-- Every period and day, read from the start of the history.
select pg_temp.lama('2200-01-15 10:00', '30-00000', 'W0009', 1, 1);
select bag_eq($$ select p.awal, f.* from periode p, pg_temp.isi(p.awal, p.akhir) f $$,
              $$ select p.awal, f.* from periode p, pg_temp.buku(p.awal, p.akhir) f $$,
              'mutation read from the start: every period as the ledger gives it');
select set_eq($$ select h.t, f.* from hari h, pg_temp.isi681(h.t) f $$,
              $$ select h.t, f.* from hari h, pg_temp.buku681(h.t) f $$,
              '681 read from the start: every day as the ledger gives it');

-- The same from the end of the history (the movement far ahead taken back, one far before it).
delete from ivarto_db3.kartu_stok k using t
 where k.kd_item = t.kode and k.tgl = timestamp '2200-01-15 10:00';
select pg_temp.lama('1900-01-15 10:00', '30-00000', 'W0009', 1, 1);
select bag_eq($$ select p.awal, f.* from periode p, pg_temp.isi(p.awal, p.akhir) f $$,
              $$ select p.awal, f.* from periode p, pg_temp.buku(p.awal, p.akhir) f $$,
              'mutation read from the end: every period as the ledger gives it');
select set_eq($$ select h.t, f.* from hari h, pg_temp.isi681(h.t) f $$,
              $$ select h.t, f.* from hari h, pg_temp.buku681(h.t) f $$,
              '681 read from the end: every day as the ledger gives it');

-- Figures worked out by hand, so that a fault shared by the fill and the recomputation shows.
select set_eq($$ select kd_warna, awal_thn, awal_tgl from pg_temp.isi('2031-01-01', '2031-01-31')
                  where keterangan = 'SALDO AWAL' $$,
              $$ values ('W0001'::varchar, 92.5, 0::numeric), ('W0002', 8, 0), ('W0009', 1, 0) $$,
              'the opening of 2031: what was left at the end of 2030, per colour');
select set_eq($$ select kd_warna, awal_thn, awal_tgl from pg_temp.isi('2023-06-15', '2023-06-30')
                  where keterangan = 'SALDO AWAL' $$,
              $$ values ('W0001'::varchar, 70, 7.5), ('W0002', 0::numeric, 12), ('W0009', 1, 0) $$,
              'mid-June 2023: the year so far apart from the opening of the year');
select is_empty($$ select * from pg_temp.isi('2022-08-01', '2022-08-31')
                    where keterangan = 'SALDO AWAL' and kd_warna = 'W0003' $$,
                'a colour that came and went has no opening row afterwards');

-- Stored year-start balances of 2023 and 2031 replace the history before them.
insert into ivarto_db3.item_saldo_gw (kd_item, kd_warna, tahun, b00)
select t.kode, w, y, b from t, (values ('W0001', '2031', 50), ('W0002', '2023', 3)) v (w, y, b);
select bag_eq($$ select p.awal, f.* from periode p, pg_temp.isi(p.awal, p.akhir) f $$,
              $$ select p.awal, f.* from periode p, pg_temp.buku(p.awal, p.akhir) f $$,
              'mutation with stored year-start balances, read from the end');
select set_eq($$ select h.t, f.* from hari h, pg_temp.isi681(h.t) f $$,
              $$ select h.t, f.* from hari h, pg_temp.buku681(h.t) f $$,
              '681 with stored year-start balances, read from the end');
select set_eq($$ select kd_warna, awal_thn, awal_tgl from pg_temp.isi('2031-02-11', '2031-02-28')
                  where keterangan = 'SALDO AWAL' $$,
              $$ values ('W0001'::varchar, 50, -2::numeric), ('W0002', 0::numeric, 2.75) $$,
              'a stored balance is the opening of its year; colours without one start empty');

delete from ivarto_db3.kartu_stok k using t
 where k.kd_item = t.kode and k.tgl = timestamp '1900-01-15 10:00';
select pg_temp.lama('2200-01-15 10:00', '30-00000', 'W0009', 1, 1);
select bag_eq($$ select p.awal, f.* from periode p, pg_temp.isi(p.awal, p.akhir) f $$,
              $$ select p.awal, f.* from periode p, pg_temp.buku(p.awal, p.akhir) f $$,
              'mutation with stored year-start balances, read from the start');
select set_eq($$ select h.t, f.* from hari h, pg_temp.isi681(h.t) f $$,
              $$ select h.t, f.* from hari h, pg_temp.buku681(h.t) f $$,
              '681 with stored year-start balances, read from the start');

select * from finish();
rollback;
