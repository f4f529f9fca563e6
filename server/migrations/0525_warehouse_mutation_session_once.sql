-- The warehouse mutation names its session once: the work table's default stamps each row
-- through a definer function with a query of its own, which over a year's movements (20,000
-- rows and more) cost far more than reading them.

create or replace function ivarto_db3.proc_temp_mutasi_gw(p_awal timestamp, p_akhir timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_awal);
    v_sampai timestamp := date_trunc('day', p_akhir) + interval '1 day';
    v_sid    text := ivarto_db3.sesi_kunci();
begin
    insert into ivarto_work.temp_mutasi_gw
        (kd_item, kd_warna, no_benang, warna, awal_thn, awal_tgl, qty_in, qty_in2, qty_out,
         qty_out2, tgl, no_nota, keterangan, sid)
    select x.kd_item, x.kd_warna, i.nama_item, w.warna, x.thn, x.tgl_awal, x.qin, x.qin2, x.qout,
           x.qout2, x.tgl, x.no_nota, x.ket, v_sid
    from (select s.kd_item, s.kd_warna, s.awal_thn as thn, s.awal_tgl as tgl_awal,
                 0::numeric as qin, 0::numeric as qin2, 0::numeric as qout, 0::numeric as qout2,
                 v_dari as tgl, null::varchar as no_nota, 'SALDO AWAL'::varchar as ket
            from ivarto_db3.saldo_gw(v_dari) s
          union all
          select k.kd_item, k.kd_warna, 0, 0, k.qty_in, k.qty_in2, k.qty_out, k.qty_out2, k.tgl,
                 k.no_nota, left(coalesce(t.nama_transaksi, k.kd_transaksi), 255)
            from ivarto_db3.kartu_stok k
            left join ivarto_db3.transaksi t on t.kd_transaksi = k.kd_transaksi
           where k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI'
             and k.tgl >= v_dari and k.tgl < v_sampai) x
    left join ivarto_db3.item i on i.kd_item = x.kd_item
    left join ivarto_db3.vi_warna_baru_2017 w on w.kd_warna = x.kd_warna;
end
$$;
