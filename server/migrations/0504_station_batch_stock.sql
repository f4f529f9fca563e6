-- Stock per batch of one place as of an instant, for the handover and correction lists: what
-- the batches of that place hold now less what moved there after the instant. The lists ask
-- for one place; the gd_stok view works out every place before the place is chosen.

create or replace function ivarto_db3.gd_stok_batch(p_lokasi text, p_saat timestamp)
    returns table (kd_item varchar, kd_sub_lokasi varchar, jns_lokasi varchar, kd_warna varchar,
                   no_batch varchar, qty_in numeric, qty_out numeric, qty_in2 numeric,
                   qty_out2 numeric)
    language sql stable
    as $$
    with nanti as (
        select k.kd_item, coalesce(k.kd_sub_lokasi, '') as kd_sub_lokasi, k.jns_lokasi,
               k.kd_warna, k.no_batch, sum(k.qty_in) as qty_in, sum(k.qty_out) as qty_out,
               sum(k.qty_in2) as qty_in2, sum(k.qty_out2) as qty_out2
        from ivarto_db3.kartu_stok k
        where k.kd_lokasi = p_lokasi and k.tgl > p_saat
        group by 1, 2, 3, 4, 5
    ),
    batch as (
        -- batches holding goods now, and those emptied since the instant
        select s.kd_item, s.kd_sub_lokasi, s.jns_lokasi, s.kd_warna, s.no_batch,
               s.qty_in, s.qty_out, s.qty_in2, s.qty_out2
        from ivarto_db3.kartu_stok_saldo s
        where s.kd_lokasi = p_lokasi and s.isi
        union all
        select s.kd_item, s.kd_sub_lokasi, s.jns_lokasi, s.kd_warna, s.no_batch,
               s.qty_in, s.qty_out, s.qty_in2, s.qty_out2
        from nanti n
        join ivarto_db3.kartu_stok_saldo s
          on s.kd_lokasi = p_lokasi and s.kd_item = n.kd_item and s.kd_warna = n.kd_warna
         and s.no_batch = n.no_batch and s.kd_sub_lokasi = n.kd_sub_lokasi
         and s.jns_lokasi = n.jns_lokasi
        where not s.isi
    )
    select b.kd_item, b.kd_sub_lokasi, b.jns_lokasi, b.kd_warna, b.no_batch,
           b.qty_in - coalesce(n.qty_in, 0), b.qty_out - coalesce(n.qty_out, 0),
           b.qty_in2 - coalesce(n.qty_in2, 0), b.qty_out2 - coalesce(n.qty_out2, 0)
    from batch b
    left join nanti n using (kd_item, kd_sub_lokasi, jns_lokasi, kd_warna, no_batch)
$$;

grant execute on function ivarto_db3.gd_stok_batch(text, timestamp) to varto_operator;
