-- The warehouse opening per item and colour (681 list, stock mutation) without a stored
-- year-start balance reads the balance on 1 January from the nearer end of the history: the
-- months before it for a year near the start, what the places hold now less the months since
-- for a recent one. A month far back then costs what a recent month costs; before, it read
-- every month between it and today. Colours whose opening is nil in every column are left out,
-- whichever end is read (before, which of them appeared depended on what moved later).
-- Numbered after 0545, which defined the previous form: a lower number would be replaced by it
-- on a new database.

create or replace function ivarto_db3.saldo_gw(p_saat timestamp)
    returns table (kd_item varchar, kd_warna varchar, awal_thn numeric, awal_tgl numeric,
                   awal_thn2 numeric, awal_tgl2 numeric)
    language plpgsql stable
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    -- each call is planned for its dates: a generic plan would scan every month
    set plan_cache_mode = force_custom_plan
    as $$
declare
    v_jan1      timestamp := date_trunc('year', p_saat);
    v_hari      timestamp := date_trunc('day', p_saat);
    v_bulan     timestamp := date_trunc('month', p_saat);
    v_saldo     boolean;
    v_dari_awal boolean := false;
begin
    select exists (select 1 from ivarto_db3.item_saldo_gw s where s.tahun = to_char(v_jan1, 'YYYY'))
      into v_saldo;
    if not v_saldo then
        -- the months before the day's month are fewer than those from 1 January on (the first
        -- and the last month come from the index)
        select coalesce(v_bulan - min(b.tgl) < max(b.tgl) - v_jan1, false)
          into v_dari_awal
          from ivarto_db3.kartu_stok_bulanan_gw b;
    end if;

    return query
    select x.kd_item, x.kd_warna, sum(x.thn), sum(x.tgl), sum(x.thn2), sum(x.tgl2)
    from (-- the stored balance of 1 January
          select s.kd_item::varchar as kd_item, coalesce(s.kd_warna, '-')::varchar as kd_warna,
                 s.b00 as thn, 0::numeric as tgl,
                 case when i.rasio > 0 then s.b00 / i.rasio else 0 end as thn2,
                 0::numeric as tgl2
            from ivarto_db3.item_saldo_gw s
            left join ivarto_db3.item i on i.kd_item = s.kd_item
           where v_saldo and s.tahun = to_char(v_jan1, 'YYYY')
          union all
          -- and the year's months before the day's month
          select b.kd_item, b.kd_warna, 0, b.qty_in - b.qty_out, 0, b.qty_in2 - b.qty_out2
            from ivarto_db3.kartu_stok_bulanan_gw b
           where v_saldo and b.jns_lokasi = 'LOKASI' and b.tgl >= v_jan1 and b.tgl < v_bulan
          union all
          -- or the months before the day's month: before 1 January the year's opening, from
          -- it on the year so far
          select b.kd_item, b.kd_warna,
                 case when b.tgl < v_jan1 then b.qty_in - b.qty_out else 0 end,
                 case when b.tgl >= v_jan1 then b.qty_in - b.qty_out else 0 end,
                 case when b.tgl < v_jan1 then b.qty_in2 - b.qty_out2 else 0 end,
                 case when b.tgl >= v_jan1 then b.qty_in2 - b.qty_out2 else 0 end
            from ivarto_db3.kartu_stok_bulanan_gw b
           where v_dari_awal and b.jns_lokasi = 'LOKASI' and b.tgl < v_bulan
          union all
          -- or what the places hold now less the months from 1 January on, those before the
          -- day's month being the year so far
          select s.kd_item, s.kd_warna, s.qty, 0, s.qty2, 0
            from ivarto_db3.kartu_stok_saldo_gw s
           where not v_saldo and not v_dari_awal and s.jns_lokasi = 'LOKASI' and s.isi
          union all
          select b.kd_item, b.kd_warna, b.qty_out - b.qty_in,
                 case when b.tgl < v_bulan then b.qty_in - b.qty_out else 0 end,
                 b.qty_out2 - b.qty_in2,
                 case when b.tgl < v_bulan then b.qty_in2 - b.qty_out2 else 0 end
            from ivarto_db3.kartu_stok_bulanan_gw b
           where not v_saldo and not v_dari_awal and b.jns_lokasi = 'LOKASI' and b.tgl >= v_jan1
          union all
          -- the days of the day's month before it
          select k.kd_item, k.kd_warna, 0, k.qty_in - k.qty_out, 0, k.qty_in2 - k.qty_out2
            from ivarto_db3.kartu_stok_harian_gw k
           where k.jns_lokasi = 'LOKASI' and k.tgl >= v_bulan and k.tgl < v_hari) x
    group by x.kd_item, x.kd_warna
    having sum(x.thn) <> 0 or sum(x.tgl) <> 0 or sum(x.thn2) <> 0 or sum(x.tgl2) <> 0;
end
$$;
