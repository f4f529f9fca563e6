-- The realisation of the orders in the generated history.
--
-- The result windows (791 to 793) and the warehouse issue windows (681 to 689) call
-- ivarto_db3.proc_update_po(<the header's NO_BUKTI>) after each posting, in the posting
-- transaction. Each call recomputes the order from all its posted documents, so the figures
-- the last posting of an order leaves are those of one call after the last posting: the
-- generator makes that call once per order when its months are written.

-- Brings the realisation of every order of posted results and issues up to date; returns the
-- number of orders.
create or replace function public.kalimbo_demo_realisasi_po() returns integer
    language sql
    set search_path = pg_catalog, public, pg_temp
    as $$
    select count(ivarto_db3.proc_update_po(o.no_bukti))::integer
    from (select h.no_bukti from ivarto_db3.bukti h
          where h.ispost = '1' and h.kd_transaksi in ('791', '792', '793')
            and nullif(btrim(h.no_bukti), '') is not null
          union
          select h.no_bukti from ivarto_db3.bukti4 h
          where h.ispost = '1' and h.kd_transaksi between '681' and '689'
            and nullif(btrim(h.no_bukti), '') is not null
          order by 1) o
$$;

revoke all on function public.kalimbo_demo_realisasi_po() from public;

-- The generator of demo file 0130, now with the orders' realisation at the end.
create or replace procedure public.kalimbo_demo_generate_history(n integer)
    language plpgsql
    as $$
declare
    v_baris   constant integer := 12;
    v_item    constant integer := 300;
    v_sebulan constant integer := 8500;
    v_sampai  constant date := date '2026-08-31';
    v_bulan   integer := greatest(ceil(n::numeric / v_sebulan)::integer, 3);
    v_mulai   date := (v_sampai + 1) - make_interval(months => v_bulan);
    -- lines per chain: 8 main documents, 5 every tenth chain, 11 every fifth chain
    v_rantai  integer := greatest(ceil(n / (v_baris * (8 + 0.5 + 2.2) * v_bulan))::integer, 1);
    v_dari    date;
    v_akhir   date;
begin
    if n is null or n < 1 then
        raise exception 'Jumlah baris harus lebih dari 0 !';
    end if;
    if not coalesce((select r.rolsuper from pg_catalog.pg_roles r
                      where r.rolname = current_user), false) then
        raise exception 'Maaf, riwayat demo hanya bisa dibuat oleh akun pemeliharaan !'
            using errcode = '42501';
    end if;
    perform public.kalimbo_demo_barang(v_item);
    -- History older than the demo's lock date is written first and locked again at the end.
    update ivarto_db3.tutup_buku set transaksi = least(transaksi, (v_mulai - 1)::timestamp);
    commit;
    for i in 0 .. v_bulan - 1 loop
        v_dari := v_mulai + make_interval(months => i);
        v_akhir := (v_dari + interval '1 month')::date - 1;
        -- The warehouse lists and the issue check read the warehouse's movements from 1 January
        -- 2023 on (older stock only through a stored year-start balance): no chain may carry
        -- goods into the warehouse in 2022 and out of it in 2023. A chain runs eight days.
        if v_akhir = date '2022-12-31' then
            v_akhir := v_akhir - 8;
        end if;
        -- only the chains of the last month leave stock behind
        perform public.kalimbo_demo_riwayat_bulan(v_dari, v_akhir,
                                                  v_rantai, v_baris, v_item,
                                                  case when i = v_bulan - 1 then null else 0 end,
                                                  v_sampai);
        commit;
    end loop;
    -- What the windows run after posting a result or an issue: each order's realisation.
    perform public.kalimbo_demo_realisasi_po();
    -- The generated history is closed: the books are locked up to its last day.
    update ivarto_db3.tutup_buku set transaksi = greatest(transaksi, v_sampai::timestamp);
    commit;
    -- Every month updated the running totals and the counters once more; vacuum only marks the
    -- old versions free, so these small, hot tables are rewritten compactly in key order.
    cluster ivarto_db3.kartu_stok_total using kartu_stok_total_pkey;
    cluster ivarto_db3.kartu_stok_kode using kartu_stok_kode_pkey;
    cluster ivarto_db3.kartu_stok_saldo using kartu_stok_saldo_pkey;
    cluster ivarto_db3.bon_nbb_total using bon_nbb_total_pkey;
    cluster ivarto_db3.nomor_urut using nomor_urut_pkey;
    commit;
end
$$;

revoke all on procedure public.kalimbo_demo_generate_history(integer) from public;
