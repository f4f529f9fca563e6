-- The warehouse stock lists without adding up the history. A running balance per item, colour
-- and place, kept by the ledger's statement triggers, holds what moved in all and what moved
-- from 1 January 2023 on (the stretch the 682 to 689 lists count; the balance before it is the
-- stored year-start balance of 2023). A balance at the end of a day is then that total less
-- what moved after the day: its month's remaining days and the whole months after it. The cost
-- follows the goods in stock and the distance of the day from today, not the length of the
-- history.

create table ivarto_db3.kartu_stok_saldo_gw (
    kd_item       varchar(50) not null,
    kd_warna      varchar(6)  not null,
    kd_sub_lokasi varchar(12) not null,
    jns_lokasi    varchar(10) not null,
    -- kilograms and pieces in less out, over all history and from 1 January 2023 on
    qty           numeric     not null,
    qty2          numeric     not null,
    qty_2023      numeric     not null,
    qty2_2023     numeric     not null,
    jml           integer     not null,
    -- holds goods (columns, so that the planner knows how few rows do)
    isi           boolean     generated always as (qty <> 0 or qty2 <> 0) stored,
    isi_2023      boolean     generated always as (qty_2023 <> 0 or qty2_2023 <> 0) stored,
    primary key (kd_item, kd_warna, kd_sub_lokasi, jns_lokasi)
);
create index kartu_stok_saldo_gw_isi on ivarto_db3.kartu_stok_saldo_gw (jns_lokasi, kd_item)
    where isi;
create index kartu_stok_saldo_gw_isi_2023 on ivarto_db3.kartu_stok_saldo_gw
    (kd_item, kd_warna, kd_sub_lokasi) where isi_2023;

-- The months after a day are read by date.
create index kartu_stok_bulanan_gw_tgl on ivarto_db3.kartu_stok_bulanan_gw (tgl);

grant select, insert, update, delete on ivarto_db3.kartu_stok_saldo_gw to varto_stok_owner;
grant select on ivarto_db3.kartu_stok_saldo_gw to varto_operator, varto_kerja;

-- Adds (insert) or takes away (delete) the changed warehouse ledger rows; sorted so that
-- concurrent posters take the rows in the same order.
create or replace function ivarto_db3.trg_kartu_stok_saldo_gw() returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_arah integer := case when tg_op = 'INSERT' then 1 else -1 end;
begin
    insert into ivarto_db3.kartu_stok_saldo_gw as t
        (kd_item, kd_warna, kd_sub_lokasi, jns_lokasi, qty, qty2, qty_2023, qty2_2023, jml)
    select k.kd_item, k.kd_warna, coalesce(k.kd_sub_lokasi, ''), k.jns_lokasi,
           v_arah * sum(k.qty_in - k.qty_out), v_arah * sum(k.qty_in2 - k.qty_out2),
           v_arah * coalesce(sum(k.qty_in - k.qty_out)
                             filter (where k.tgl >= timestamp '2023-01-01'), 0),
           v_arah * coalesce(sum(k.qty_in2 - k.qty_out2)
                             filter (where k.tgl >= timestamp '2023-01-01'), 0),
           v_arah * count(*)
    from perubahan k
    where k.kd_lokasi = '30'
    group by 1, 2, 3, 4
    order by 1, 2, 3, 4
    on conflict (kd_item, kd_warna, kd_sub_lokasi, jns_lokasi)
    do update set qty = t.qty + excluded.qty, qty2 = t.qty2 + excluded.qty2,
                  qty_2023 = t.qty_2023 + excluded.qty_2023,
                  qty2_2023 = t.qty2_2023 + excluded.qty2_2023, jml = t.jml + excluded.jml;
    if tg_op = 'DELETE' then
        delete from ivarto_db3.kartu_stok_saldo_gw t
         using (select distinct k.kd_item, k.kd_warna from perubahan k
                 where k.kd_lokasi = '30') p
         where t.kd_item = p.kd_item and t.kd_warna = p.kd_warna and t.jml = 0;
    end if;
    return null;
end
$$;
alter function ivarto_db3.trg_kartu_stok_saldo_gw() owner to varto_stok_owner;
revoke all on function ivarto_db3.trg_kartu_stok_saldo_gw() from public;

create trigger kartu_stok_saldo_gw_tambah after insert on ivarto_db3.kartu_stok
    referencing new table as perubahan
    for each statement execute function ivarto_db3.trg_kartu_stok_saldo_gw();
create trigger kartu_stok_saldo_gw_kurang after delete on ivarto_db3.kartu_stok
    referencing old table as perubahan
    for each statement execute function ivarto_db3.trg_kartu_stok_saldo_gw();

-- What the ledger holds already (its monthly sums carry every row).
insert into ivarto_db3.kartu_stok_saldo_gw
    (kd_item, kd_warna, kd_sub_lokasi, jns_lokasi, qty, qty2, qty_2023, qty2_2023, jml)
select b.kd_item, b.kd_warna, b.kd_sub_lokasi, b.jns_lokasi, sum(b.qty_in - b.qty_out),
       sum(b.qty_in2 - b.qty_out2),
       coalesce(sum(b.qty_in - b.qty_out) filter (where b.tgl >= timestamp '2023-01-01'), 0),
       coalesce(sum(b.qty_in2 - b.qty_out2) filter (where b.tgl >= timestamp '2023-01-01'), 0),
       sum(b.jml)
from ivarto_db3.kartu_stok_bulanan_gw b
group by 1, 2, 3, 4;

-- Warehouse stock per item, colour and place at the end of the day of p_tgl, counting the
-- movements from 1 January 2023 on (what gd_stok4 holds up to that day): the running balance
-- less the days after it in its month and the months after that. Places of every kind; rows
-- that hold nothing are left out. Plain SQL, so that the planner inlines it and a caller's
-- condition on the item, colour or place reaches the sums' keys.
create or replace function ivarto_db3.gd_stok4_hari(p_tgl timestamp)
    returns table (kd_item varchar, kd_warna varchar, kd_sub_lokasi varchar, qty numeric,
                   qty2 numeric)
    language sql stable parallel safe
    as $$
    select x.kd_item, x.kd_warna, x.kd_sub_lokasi, sum(x.qty), sum(x.qty2)
    from (
        select s.kd_item, s.kd_warna, s.kd_sub_lokasi, s.qty_2023 as qty, s.qty2_2023 as qty2
        from ivarto_db3.kartu_stok_saldo_gw s
        where s.isi_2023
        union all
        -- the rest of the day's month (the first day after it up to the next month)
        select h.kd_item, h.kd_warna, h.kd_sub_lokasi, h.qty_out - h.qty_in,
               h.qty_out2 - h.qty_in2
        from ivarto_db3.kartu_stok_harian_gw h
        where h.tgl >= greatest(date_trunc('day', p_tgl) + interval '1 day',
                                timestamp '2023-01-01')
          and h.tgl < date_trunc('month', greatest(date_trunc('day', p_tgl),
                                                   timestamp '2022-12-31'))
                      + interval '1 month'
        union all
        -- the months after it
        select b.kd_item, b.kd_warna, b.kd_sub_lokasi, b.qty_out - b.qty_in,
               b.qty_out2 - b.qty_in2
        from ivarto_db3.kartu_stok_bulanan_gw b
        where b.tgl >= date_trunc('month', greatest(date_trunc('day', p_tgl),
                                                    timestamp '2022-12-31'))
                       + interval '1 month'
    ) x
    group by x.kd_item, x.kd_warna, x.kd_sub_lokasi
    having sum(x.qty) <> 0 or sum(x.qty2) <> 0
$$;
comment on function ivarto_db3.gd_stok4_hari(timestamp) is
    'Warehouse stock per item, colour and place at the end of a day, from 1 January 2023 on.';
grant execute on function ivarto_db3.gd_stok4_hari(timestamp) to varto_operator, varto_kerja;

-- The stock carried over into 2023 is looked up per stock row (item and colour) instead of
-- being summed for every item and colour each time a list opens: with a year-start balance
-- for every item and colour the 682 list spent most of its time there. The index serves the
-- view's key as the lists ask for it; the posting recheck of an issue asks the same way.
create index item_saldo_gw_2023 on ivarto_db3.item_saldo_gw
    (kd_item, (coalesce(kd_warna, '-')::varchar(6))) where tahun = '2023';

-- The posting recheck of a warehouse issue reads the balance the list shows, by the same
-- function, for each item, colour and place the issue takes from: its cost follows the issue's
-- lines, not the number of places that hold goods.
create or replace function ivarto_db3.trg_bukti4_stok_gw() returns trigger
    language plpgsql
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_item text;
    r      record;
begin
    if new.ispost is distinct from '1' or old.ispost is not distinct from '1'
       or new.kd_transaksi not between '681' and '689' then
        return null;
    end if;
    if pg_catalog.current_setting('kalimbo.tanpa_cek_stok', true) = 'on'
       and coalesce((select x.rolsuper from pg_catalog.pg_roles x
                      where x.rolname = session_user), false) then
        return null;
    end if;

    for v_item in
        select distinct k.kd_item
          from ivarto_db3.kartu_stok k
         where k.sumber = 'bukti4' and k.ibukti = new.ibukti and k.kd_lokasi = '30'
         order by k.kd_item
    loop
        perform pg_advisory_xact_lock(hashtextextended('kalimbo.stok_gw|' || v_item, 0));
    end loop;

    for r in
        select x.kd_item, x.kd_warna, x.kd_sub_lokasi, x.no_batch, x.kg, x.pcs,
               coalesce(s.qty, 0) + coalesce(c.awal1, 0) as sisa_kg,
               coalesce(s.qty2, 0) + coalesce(c.awal2, 0) as sisa_pcs
          from (select k.kd_item, k.kd_warna, k.kd_sub_lokasi, min(k.no_batch) as no_batch,
                       sum(k.qty_out) as kg, sum(k.qty_out2) as pcs
                  from ivarto_db3.kartu_stok k
                 where k.sumber = 'bukti4' and k.ibukti = new.ibukti and k.kd_lokasi = '30'
                   and k.kd_warna <> 'Z01'
                 group by k.kd_item, k.kd_warna, k.kd_sub_lokasi) x
          left join lateral (
                -- one row per item, colour and place
                select g.qty, g.qty2
                  from ivarto_db3.gd_stok4_hari(new.tgl) g
                 where g.kd_item = x.kd_item and g.kd_warna = x.kd_warna
                   and g.kd_sub_lokasi = x.kd_sub_lokasi
                 limit 1) s on true
          left join lateral (
                -- one row per item and colour
                select v.awal1, v.awal2
                  from ivarto_db3.vsa_co_gw_2023_all v
                 where v.kd_item = x.kd_item and v.kd_warna = x.kd_warna
                 limit 1) c on true
         order by x.kd_item, x.kd_warna, x.kd_sub_lokasi
    loop
        -- Half a unit of the last shown decimal is rounding, not a shortage.
        if r.sisa_kg < -0.005 or r.sisa_pcs < -0.005 then
            raise exception 'Tidak boleh lebih dari Stok Gudang ! Item %, Warna %, Batch %, '
                            'Lokasi %: sisa stok % Kg, % Pcs',
                  r.kd_item, r.kd_warna, coalesce(r.no_batch, '-'), r.kd_sub_lokasi,
                  to_char(r.sisa_kg + r.kg, 'FM999G999G990D00'),
                  trim_scale(round(r.sisa_pcs + r.pcs, 2))
                using errcode = '23514';
        end if;
    end loop;
    return null;
end
$$;

-- The warehouse opening per item and colour (681 list, stock mutation): the running balance
-- per place replaces the batches, and the months since 1 January replace their days.
create or replace function ivarto_db3.saldo_gw(p_saat timestamp)
    returns table (kd_item varchar, kd_warna varchar, awal_thn numeric, awal_tgl numeric,
                   awal_thn2 numeric, awal_tgl2 numeric)
    language plpgsql stable
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_jan1  timestamp := date_trunc('year', p_saat);
    v_hari  timestamp := date_trunc('day', p_saat);
    v_bulan timestamp := date_trunc('month', p_saat);
    v_saldo boolean;
begin
    select exists (select 1 from ivarto_db3.item_saldo_gw s where s.tahun = to_char(v_jan1, 'YYYY'))
      into v_saldo;
    if v_saldo then
        return query
        select x.kd_item, x.kd_warna, sum(x.thn), sum(x.tgl), sum(x.thn2), sum(x.tgl2)
        from (select s.kd_item::varchar, coalesce(s.kd_warna, '-')::varchar as kd_warna,
                     s.b00 as thn, 0::numeric as tgl,
                     case when i.rasio > 0 then s.b00 / i.rasio else 0 end as thn2,
                     0::numeric as tgl2
                from ivarto_db3.item_saldo_gw s
                left join ivarto_db3.item i on i.kd_item = s.kd_item
               where s.tahun = to_char(v_jan1, 'YYYY')
              union all
              -- the months before the day's month, then the days of that month before it
              select b.kd_item, b.kd_warna, 0, b.qty_in - b.qty_out, 0, b.qty_in2 - b.qty_out2
                from ivarto_db3.kartu_stok_bulanan_gw b
               where b.jns_lokasi = 'LOKASI' and b.tgl >= v_jan1 and b.tgl < v_bulan
              union all
              select k.kd_item, k.kd_warna, 0, k.qty_in - k.qty_out, 0, k.qty_in2 - k.qty_out2
                from ivarto_db3.kartu_stok_harian_gw k
               where k.jns_lokasi = 'LOKASI' and k.tgl >= v_bulan and k.tgl < v_hari) x
        group by x.kd_item, x.kd_warna;
        return;
    end if;
    return query
    with sejak as (
        -- the year so far: before the day asked for, and in all
        select x.kd_item, x.kd_warna,
               sum(x.qty) filter (where x.sebelum) as tgl,
               sum(x.qty2) filter (where x.sebelum) as tgl2,
               sum(x.qty) filter (where x.semua) as semua,
               sum(x.qty2) filter (where x.semua) as semua2
        from (select b.kd_item, b.kd_warna, b.tgl < v_bulan as sebelum, true as semua,
                     b.qty_in - b.qty_out as qty, b.qty_in2 - b.qty_out2 as qty2
                from ivarto_db3.kartu_stok_bulanan_gw b
               where b.jns_lokasi = 'LOKASI' and b.tgl >= v_jan1
              union all
              select k.kd_item, k.kd_warna, true, false, k.qty_in - k.qty_out,
                     k.qty_in2 - k.qty_out2
                from ivarto_db3.kartu_stok_harian_gw k
               where k.jns_lokasi = 'LOKASI' and k.tgl >= v_bulan and k.tgl < v_hari) x
        group by x.kd_item, x.kd_warna
    ),
    kini as (
        -- what the places hold now
        select s.kd_item, s.kd_warna, sum(s.qty) as qty, sum(s.qty2) as qty2
        from ivarto_db3.kartu_stok_saldo_gw s
        where s.jns_lokasi = 'LOKASI' and s.isi
        group by s.kd_item, s.kd_warna
    )
    select coalesce(n.kd_item, d.kd_item)::varchar, coalesce(n.kd_warna, d.kd_warna)::varchar,
           coalesce(n.qty, 0) - coalesce(d.semua, 0), coalesce(d.tgl, 0),
           coalesce(n.qty2, 0) - coalesce(d.semua2, 0), coalesce(d.tgl2, 0)
    from kini n
    full join sejak d on d.kd_item = n.kd_item and d.kd_warna = n.kd_warna;
end
$$;

-- 681 stock list: the opening of the day and the day's movements, the latter from the daily
-- sums (one row per item, colour and place instead of one per line). The session is named once:
-- the work table's default stamps each row through a definer function with a query of its own,
-- which cost more than the fill's sums on a warehouse of a few hundred colours.
create or replace function ivarto_db3.proc_temp_lookup_gw(p_tgl timestamp, p_tgl2 timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_tgl);
    v_sampai timestamp := date_trunc('day', p_tgl2) + interval '1 day';
    v_sid    text := ivarto_db3.sesi_kunci();
begin
    insert into ivarto_work.temp_lookup_gw
        (kd_item, kd_warna, warna, awal_thn, awal_tgl, qty_in, qty_out, tgl_stok, sid)
    select x.kd_item, x.kd_warna, max(w.warna), sum(x.thn), sum(x.tgl), sum(x.qin), sum(x.qout),
           v_sampai - interval '1 second', v_sid
    from (select s.kd_item, s.kd_warna, s.awal_thn as thn, s.awal_tgl as tgl, 0::numeric as qin,
                 0::numeric as qout
            from ivarto_db3.saldo_gw(v_dari) s
          union all
          select k.kd_item, k.kd_warna, 0, 0, k.qty_in, k.qty_out
            from ivarto_db3.kartu_stok_harian_gw k
           where k.jns_lokasi = 'LOKASI' and k.tgl >= v_dari and k.tgl < v_sampai) x
    left join ivarto_db3.vi_warna_baru_2017 w on w.kd_warna = x.kd_warna
    group by x.kd_item, x.kd_warna
    having sum(x.thn) <> 0 or sum(x.tgl) <> 0 or sum(x.qin) <> 0 or sum(x.qout) <> 0;
end
$$;
