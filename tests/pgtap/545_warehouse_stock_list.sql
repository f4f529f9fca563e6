-- The warehouse stock lists read running balances: the 682 to 689 list (gd_stok4_hari plus the
-- stock carried over) and the 681 work table must equal what the ledger's rows give, at
-- instants before and across the start of 2023, inside a locked month, across a year end,
-- after a back-dated document, with an unposted document about, with and without stored
-- year-start balances; the posting recheck of an issue must agree with the list.
begin;
select plan(26);

create temporary table t (kode text) on commit drop;
insert into t values ('30.L' || to_char(pg_backend_pid(), 'FM0000000'));

-- History before the lock date, loaded straight into the ledger (as a migration loads it).
create function pg_temp.lama(p_tgl timestamp, p_tempat text, p_warna text, p_kg numeric,
                             p_pcs numeric)
    returns void language sql as $$
    insert into ivarto_db3.kartu_stok
        (sumber, ibukti, ibukti_detail, kd_transaksi, tgl, kd_item, kd_lokasi, kd_sub_lokasi,
         jns_lokasi, kd_warna, no_batch, qty_in, qty_out, qty_in2, qty_out2)
    select 'bukti4', -pg_backend_pid(), -1, case when p_kg > 0 then '881' else '682' end, p_tgl,
           t.kode, '30', p_tempat, 'LOKASI', p_warna, 'H1', greatest(p_kg, 0),
           greatest(-p_kg, 0), greatest(p_pcs, 0), greatest(-p_pcs, 0)
    from t
$$;

-- One warehouse document of one line: a receipt (88x) takes QTY1/QTY6 into the place, an issue
-- QTY3/QTY8 out of it. Posted unless asked not to; returns the identity.
create function pg_temp.dok(p_kode text, p_tgl timestamp, p_tempat text, p_warna text,
                            p_kg numeric, p_pcs numeric, p_post boolean default true)
    returns bigint language plpgsql as $$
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
    return v_id;
end
$$;

select pg_temp.lama('2022-06-15 10:00', '30-00000', 'W0001', 100, 80);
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

-- The list as the window builds it from the server: the balance of each storage place plus
-- the stock carried over into 2023, for this test's item.
create function pg_temp.daftar(p_hari timestamp)
    returns table (kd_warna varchar, kd_sub_lokasi varchar, qty numeric, qty2 numeric)
    language sql as $$
    select s.kd_warna, s.kd_sub_lokasi, s.qty + coalesce(r.awal1, 0), s.qty2 + coalesce(r.awal2, 0)
    from ivarto_db3.gd_stok4_hari(p_hari) s
    join ivarto_db3.sub_lokasi c on c.kd_sub_lokasi = s.kd_sub_lokasi
    left join lateral (select v.awal1, v.awal2 from ivarto_db3.vsa_co_gw_2023_all v
                        where v.kd_item = s.kd_item and v.kd_warna = s.kd_warna limit 1) r on true
    join t on s.kd_item = t.kode
    where c.jns_lokasi = 'LOKASI'
$$;

-- The same from the ledger's rows: everything from 1 January 2023 up to the end of the day,
-- per place, plus the stored 2023 year-start balance of the colour.
create function pg_temp.buku682(p_hari timestamp)
    returns table (kd_warna varchar, kd_sub_lokasi varchar, qty numeric, qty2 numeric)
    language sql as $$
    select k.kd_warna, k.kd_sub_lokasi,
           sum(k.qty_in - k.qty_out) + coalesce(max(a.kg), 0),
           sum(k.qty_in2 - k.qty_out2) + coalesce(max(a.pcs), 0)
    from ivarto_db3.kartu_stok k
    join t on k.kd_item = t.kode
    join ivarto_db3.sub_lokasi c on c.kd_sub_lokasi = k.kd_sub_lokasi and c.jns_lokasi = 'LOKASI'
    left join (select s.kd_warna, sum(s.b00) as kg, 0 as pcs  -- the item has no ratio
                 from ivarto_db3.item_saldo_gw s join t on s.kd_item = t.kode
                where s.tahun = '2023' group by s.kd_warna) a on a.kd_warna = k.kd_warna
    where k.kd_lokasi = '30' and k.tgl >= timestamp '2023-01-01' and k.tgl::date <= p_hari::date
    group by k.kd_warna, k.kd_sub_lokasi
    having sum(k.qty_in - k.qty_out) <> 0 or sum(k.qty_in2 - k.qty_out2) <> 0
$$;

create temporary table hari (t timestamp) on commit drop;
insert into hari values ('2022-12-31 12:00'), ('2023-01-01 00:00'), ('2023-06-15 00:00'),
    ('2023-06-20 23:59:59'), ('2030-12-31 00:00'), ('2031-01-01 00:00'), ('2031-01-02 17:00'),
    ('2031-02-10 00:00'), ('2031-02-28 00:00'), ('2040-01-01 00:00');

select set_eq($$ select h.t, d.* from hari h, pg_temp.daftar(h.t) d $$,
              $$ select h.t, b.* from hari h, pg_temp.buku682(h.t) b $$,
              '682 list: the ledger''s figures at every instant, without a stored 2023 balance');
select is_empty($$ select * from pg_temp.daftar('2022-12-31 12:00') $$,
                '682 list: nothing before 2023 counts');
select set_eq($$ select * from pg_temp.daftar('2023-06-15') $$,
              $$ values ('W0001'::varchar, '30-00000'::varchar, 7.5, 6::numeric),
                        ('W0002', '30-20000', 12, 10) $$,
              '682 list: a day inside a locked month has that day''s figure');
select set_eq($$ select * from pg_temp.daftar('2031-01-02') $$,
              $$ values ('W0001'::varchar, '30-00000'::varchar, 20.5, 17::numeric),
                        ('W0002', '30-20000', 8, 7) $$,
              '682 list: the back-dated issue counts from its day, the unposted receipt nowhere');

-- The list of the old view, for the instants after the lock date where it was exact.
select set_eq(
    $$ select h.t, d.* from hari h, pg_temp.daftar(h.t) d where h.t >= ivarto_db3.awal_harian() $$,
    $$ select h.t, b.kd_warna, b.kd_sub_lokasi,
              sum(b.qty_in - b.qty_out) + coalesce(max(r.awal1), 0) as qty,
              sum(b.qty_in2 - b.qty_out2) + coalesce(max(r.awal2), 0) as qty2
       from hari h
       join ivarto_db3.gd_stok4 b on b.tgl < date_trunc('day', h.t) + interval '1 day'
       join t on b.kd_item = t.kode
       join ivarto_db3.sub_lokasi c on c.kd_sub_lokasi = b.kd_sub_lokasi and c.jns_lokasi = 'LOKASI'
       left join ivarto_db3.vsa_co_gw_2023_all r on r.kd_item = b.kd_item and r.kd_warna = b.kd_warna
       where h.t >= ivarto_db3.awal_harian()
       group by h.t, b.kd_warna, b.kd_sub_lokasi
       having sum(b.qty_in - b.qty_out) <> 0 or sum(b.qty_in2 - b.qty_out2) <> 0 $$,
    '682 list: what the movement view gives after the lock date');

-- A stored 2023 year-start balance is carried into every place of its colour; a colour with
-- a balance but no movement stays off the list.
insert into ivarto_db3.item_saldo_gw (kd_item, kd_warna, tahun, b00)
select t.kode, w, '2023', b from t, (values ('W0001', 70), ('W0003', 5)) v(w, b);
select set_eq($$ select h.t, d.* from hari h, pg_temp.daftar(h.t) d $$,
              $$ select h.t, b.* from hari h, pg_temp.buku682(h.t) b $$,
              '682 list: the ledger''s figures at every instant, with a stored 2023 balance');
select set_eq($$ select * from pg_temp.daftar('2031-02-28') $$,
              $$ values ('W0001'::varchar, '30-00000'::varchar, 90.5, 17::numeric),
                        ('W0002', '30-20000', 10.75, 9) $$,
              '682 list: the carried-over stock is added to the place''s balance');

-- 681: the work table per colour (opening of the year, days of the year before the day, the
-- day's receipts and issues), from the ledger's rows at storage places of kind LOKASI.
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

select set_eq($$ select * from pg_temp.isi681('2030-12-31 10:00') $$,
              $$ select * from pg_temp.buku681('2030-12-31 10:00') $$,
              '681: the last day of a year without a stored balance');
select set_eq($$ select * from pg_temp.isi681('2031-01-01') $$,
              $$ select * from pg_temp.buku681('2031-01-01') $$,
              '681: 1 January, last year is the opening');
select set_eq($$ select * from pg_temp.isi681('2031-01-02') $$,
              $$ select * from pg_temp.buku681('2031-01-02') $$,
              '681: the back-dated day with its issue and the unposted receipt');
select set_eq($$ select * from pg_temp.isi681('2031-02-10') $$,
              $$ select * from pg_temp.buku681('2031-02-10') $$,
              '681: a later month of the year (whole months and days)');
select set_eq($$ select * from pg_temp.isi681('2023-06-20') $$,
              $$ select * from pg_temp.buku681('2023-06-20') $$,
              '681: a day inside the locked stretch');
select set_eq($$ select kd_warna, awal_thn + awal_tgl + qty_in - qty_out from pg_temp.isi681('2031-01-02') $$,
              $$ values ('W0001'::varchar, 90.5), ('W0002', 8) $$,
              '681: the stock of each colour over all its places');

-- A stored year-start balance of 2031 replaces the history before it.
insert into ivarto_db3.item_saldo_gw (kd_item, kd_warna, tahun, b00)
select t.kode, 'W0001', '2031', 50 from t;
select set_eq($$ select * from pg_temp.isi681('2031-02-10') $$,
              $$ select * from pg_temp.buku681('2031-02-10') $$,
              '681: a later month with a stored year-start balance');
select set_eq($$ select * from pg_temp.isi681('2031-01-02') $$,
              $$ select * from pg_temp.buku681('2031-01-02') $$,
              '681: early January with a stored year-start balance');
select set_eq($$ select * from pg_temp.isi681('2030-12-31') $$,
              $$ select * from pg_temp.buku681('2030-12-31') $$,
              '681: the year before keeps its own opening');

-- The recheck at posting reads the same figure the list shows: all of it may go, no more.
select throws_ok($$ select pg_temp.dok('682', '2031-01-02 15:00', '30-20000', 'W0002', 8.5, 1) $$,
                 '23514', null,
                 'a back-dated issue is held to the stock listed for its day, not today''s');
select throws_ok($$ select pg_temp.dok('682', '2031-02-10 15:00', '30-20000', 'W0002', 10.76, 1) $$,
                 '23514', null, 'an issue above the listed stock of the place is refused');
select lives_ok($$ select pg_temp.dok('682', '2031-02-10 15:00', '30-20000', 'W0002', 10.75, 9) $$,
                'an issue of exactly the listed stock posts');
select is_empty($$ select * from pg_temp.daftar('2031-02-10') where kd_warna = 'W0002' $$,
                'the place issued empty leaves the list');
select lives_ok($$ select pg_temp.dok('682', '2031-03-01 08:00', '30-00000', 'W0001', 90.5, 17) $$,
                'the carried-over stock may be issued');

-- Unposting takes the rows away again; the balance rows equal the ledger's sums everywhere
-- (one statement, one snapshot).
select lives_ok($$ select ivarto_db3.unpost(b.no_nota) from ivarto_db3.bukti4 b
                   join ivarto_db3.bukti_detail4 d on d.ibukti = b.ibukti join t on d.kd_item = t.kode
                   where b.ispost = '1' and b.tgl >= '2031-02-10' $$,
                'the February and March issues unpost');
select set_eq($$ select * from pg_temp.daftar('2031-02-28') $$,
              $$ values ('W0001'::varchar, '30-00000'::varchar, 90.5, 17::numeric),
                        ('W0002', '30-20000', 17, 14) $$,
              '682 list: unposted issues count no more');
select is((select count(*)::int
           from ivarto_db3.kartu_stok_saldo_gw s
           full join (select k.kd_item, k.kd_warna, coalesce(k.kd_sub_lokasi, '') as kd_sub_lokasi,
                             k.jns_lokasi, sum(k.qty_in - k.qty_out) as qty,
                             sum(k.qty_in2 - k.qty_out2) as qty2,
                             coalesce(sum(k.qty_in - k.qty_out)
                                      filter (where k.tgl >= timestamp '2023-01-01'), 0) as qty_2023,
                             coalesce(sum(k.qty_in2 - k.qty_out2)
                                      filter (where k.tgl >= timestamp '2023-01-01'), 0) as qty2_2023,
                             count(*)::int as jml
                      from ivarto_db3.kartu_stok k
                      where k.kd_lokasi = '30'
                      group by 1, 2, 3, 4) k
             using (kd_item, kd_warna, kd_sub_lokasi, jns_lokasi)
           where (s.qty, s.qty2, s.qty_2023, s.qty2_2023, s.jml)
                 is distinct from (k.qty, k.qty2, k.qty_2023, k.qty2_2023, k.jml)),
          0, 'the balance per item, colour and place equals the ledger''s sums');

delete from ivarto_db3.kartu_stok k using t where k.kd_item = t.kode and k.ibukti < 0;
select is((select count(*)::int from ivarto_db3.kartu_stok_saldo_gw s, t
           where s.kd_item = t.kode and s.kd_warna = 'W0002' and s.kd_sub_lokasi = '30-20000'),
          1, 'a place keeps its row while ledger rows remain');
select pg_temp.dok('682', '2031-03-02 08:00', '30-20000', 'W0002', 9, 7);
select ok(exists (select 1 from ivarto_db3.kartu_stok_saldo_gw s, t
                  where s.kd_item = t.kode and s.kd_warna = 'W0002' and not s.isi),
          'an emptied place is no longer marked as holding goods');

select * from finish();
rollback;
