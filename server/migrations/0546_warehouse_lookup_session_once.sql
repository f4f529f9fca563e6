-- The 681 fill names its session once: the work table's default stamps each row through a
-- definer function with a query of its own, which cost more than the fill's sums on a
-- warehouse of a few hundred colours.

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
