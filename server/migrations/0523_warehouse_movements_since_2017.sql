-- "Info Mutasi Stok 2" counts the warehouse's movements from 2017 on: the opening before the
-- period and the ins and outs of the period per item and colour. Near the start of that
-- stretch it adds up the warehouse's monthly and daily sums; nearer the end it takes what the
-- batches hold now less what moved before 2017 and from the period's first day on, so a recent
-- month reads the days since it, not the months since 2017.
--
-- Rows: item, colour, instant ('-infinity' for the opening), the four quantities, and `ada`,
-- true on the rows that prove the colour moved from 2017 to the period's end (the window lists
-- a colour only then; the opening rows of the later way prove nothing).
create or replace function ivarto_db3.gerak_gw_2017(p_dari timestamp, p_sampai timestamp)
    returns table (kd_item varchar, kd_warna varchar, tgl timestamp, qty_in numeric,
                   qty_out numeric, qty_in2 numeric, qty_out2 numeric, ada boolean)
    language plpgsql
    stable
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_awal     constant timestamp := timestamp '2017-01-01';
    v_akhir    timestamp;
begin
    select max(h.tgl) into v_akhir from ivarto_db3.kartu_stok_harian_gw h;
    if p_dari < v_awal or v_akhir is null or p_dari - v_awal <= v_akhir - p_dari then
        return query
        select b.kd_item, b.kd_warna, b.tgl, b.qty_in, b.qty_out, b.qty_in2, b.qty_out2, true
        from ivarto_db3.kartu_stok_bulanan_gw b
        where b.jns_lokasi = 'LOKASI' and b.tgl >= v_awal and b.tgl < date_trunc('month', p_dari)
        union all
        select h.kd_item, h.kd_warna, h.tgl, h.qty_in, h.qty_out, h.qty_in2, h.qty_out2, true
        from ivarto_db3.kartu_stok_harian_gw h
        where h.jns_lokasi = 'LOKASI'
          and h.tgl >= greatest(v_awal, date_trunc('month', p_dari)) and h.tgl < p_sampai;
        return;
    end if;
    return query
    with recursive pasangan (kd_item, kd_warna) as (
        -- every item and colour the warehouse has sums of, one index probe each
        (select b.kd_item, b.kd_warna from ivarto_db3.kartu_stok_bulanan_gw b
         order by b.kd_item, b.kd_warna limit 1)
        union all
        select n.kd_item, n.kd_warna
        from pasangan p
        cross join lateral (
            select b.kd_item, b.kd_warna from ivarto_db3.kartu_stok_bulanan_gw b
            where (b.kd_item, b.kd_warna) > (p.kd_item, p.kd_warna)
            order by b.kd_item, b.kd_warna limit 1) n
    )
    -- what the batches hold now (a batch without goods adds nothing)
    select s.kd_item, s.kd_warna, timestamp '-infinity', s.qty_in, s.qty_out, s.qty_in2,
           s.qty_out2, false
    from ivarto_db3.kartu_stok_saldo s
    where s.kd_lokasi = '30' and s.jns_lokasi = 'LOKASI' and s.isi
    union all
    -- less what moved before 2017 and from the period's first day on
    select h.kd_item, h.kd_warna, timestamp '-infinity', -h.qty_in, -h.qty_out, -h.qty_in2,
           -h.qty_out2, false
    from ivarto_db3.kartu_stok_harian_gw h
    where h.jns_lokasi = 'LOKASI' and (h.tgl < v_awal or h.tgl >= p_dari)
    union all
    -- the period's days
    select h.kd_item, h.kd_warna, h.tgl, h.qty_in, h.qty_out, h.qty_in2, h.qty_out2, true
    from ivarto_db3.kartu_stok_harian_gw h
    where h.jns_lokasi = 'LOKASI' and h.tgl >= p_dari and h.tgl < p_sampai
    union all
    -- the colours that moved from 2017 to the period's end
    select p.kd_item, p.kd_warna, timestamp '-infinity', 0::numeric, 0::numeric, 0::numeric,
           0::numeric, true
    from pasangan p
    where exists (select 1 from ivarto_db3.kartu_stok_bulanan_gw b
                  where b.kd_item = p.kd_item and b.kd_warna = p.kd_warna
                    and b.jns_lokasi = 'LOKASI' and b.tgl >= v_awal
                    and b.tgl < date_trunc('month', p_sampai))
       or exists (select 1 from ivarto_db3.kartu_stok_harian_gw h
                  where h.kd_item = p.kd_item and h.kd_warna = p.kd_warna
                    and h.jns_lokasi = 'LOKASI'
                    and h.tgl >= greatest(v_awal, date_trunc('month', p_sampai))
                    and h.tgl < p_sampai);
end
$$;
comment on function ivarto_db3.gerak_gw_2017(timestamp, timestamp) is
    'Warehouse movements from 2017 for Info Mutasi Stok 2: opening rows dated -infinity, the period''s days, ada = moved from 2017 to the period''s end.';
