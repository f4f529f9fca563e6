-- Warehouse opening per item and colour without adding up the history: when no year-start
-- balance is stored for the year, the balance on 1 January is what the batches hold now less
-- what moved since 1 January, so the cost is a year of daily sums at most, however long the
-- history. With a stored year-start balance it reads that balance and the days since, as before.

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
              select k.kd_item, k.kd_warna, 0, k.qty_in - k.qty_out, 0, k.qty_in2 - k.qty_out2
                from ivarto_db3.kartu_stok_harian_gw k
               where k.jns_lokasi = 'LOKASI' and k.tgl >= v_jan1 and k.tgl < v_hari) x
        group by x.kd_item, x.kd_warna;
        return;
    end if;
    return query
    with sejak as (
        -- the year so far: before the day asked for, and in all
        select k.kd_item, k.kd_warna,
               sum(k.qty_in - k.qty_out) filter (where k.tgl < v_hari) as tgl,
               sum(k.qty_in2 - k.qty_out2) filter (where k.tgl < v_hari) as tgl2,
               sum(k.qty_in - k.qty_out) as semua, sum(k.qty_in2 - k.qty_out2) as semua2
        from ivarto_db3.kartu_stok_harian_gw k
        where k.jns_lokasi = 'LOKASI' and k.tgl >= v_jan1
        group by k.kd_item, k.kd_warna
    ),
    kini as (
        -- what the batches hold now (emptied batches hold nothing)
        select s.kd_item, s.kd_warna, sum(s.qty_in - s.qty_out) as qty,
               sum(s.qty_in2 - s.qty_out2) as qty2
        from ivarto_db3.kartu_stok_saldo s
        where s.kd_lokasi = '30' and s.jns_lokasi = 'LOKASI' and s.isi
        group by s.kd_item, s.kd_warna
    )
    select coalesce(n.kd_item, d.kd_item)::varchar, coalesce(n.kd_warna, d.kd_warna)::varchar,
           coalesce(n.qty, 0) - coalesce(d.semua, 0), coalesce(d.tgl, 0),
           coalesce(n.qty2, 0) - coalesce(d.semua2, 0), coalesce(d.tgl2, 0)
    from kini n
    full join sejak d on d.kd_item = n.kd_item and d.kd_warna = n.kd_warna;
end
$$;

revoke all on function ivarto_db3.saldo_gw(timestamp) from public;

grant select on ivarto_db3.kartu_stok_saldo, ivarto_db3.kartu_stok_harian_gw to varto_kerja;
