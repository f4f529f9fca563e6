-- The unpost road and the year-end duties as the server keeps them, whoever connects:
-- * an executed request that cannot be carried out (locked period, not posted, unknown number)
--   stays 'OK' and keeps the server's reason; the approver's update itself succeeds;
-- * the direct unpost writes its log row and unposts in one transaction, so the log never
--   says 'SUKSES' for a document that is still posted, and it keeps the typed reason;
-- * only an administrator moves the lock dates; others get a reason in Indonesian;
-- * the year start replaces a group's balances of a year in one transaction per group: a
--   failing group keeps its old balances, and the log row says the run failed.

alter table ivarto_db3.permintaan_unpost add column pesan_server varchar(255);

create or replace function ivarto_db3.trg_permintaan_unpost() returns trigger
    language plpgsql
    as $$
begin
    if tg_op = 'INSERT' then
        new.no_nota := btrim(new.no_nota);
        new.kd_transaksi := left(new.no_nota, 3);
        new.tgl_insert := localtimestamp(0);
        new.opr_insert := ivarto_db3.pengguna_sesi();
        new.status := 'BARU';
        new.tgl_update := null;
        new.opr_update := null;
        new.pesan_admin := null;
        new.pesan_server := null;
        return new;
    end if;
    if tg_op = 'DELETE' then
        if not ivarto_db3.is_admin() then
            raise exception 'Maaf, permintaan UNPOST tidak bisa dihapus !' using errcode = '42501';
        end if;
        return old;
    end if;
    if old.status = 'SUKSES' then
        raise exception 'Status SUKSES tidak bisa dieksekusi lagi !' using errcode = 'P0001';
    end if;
    if not pg_has_role(current_user, 'varto_approver', 'MEMBER') then
        raise exception 'Maaf, hanya approver yang boleh mengeksekusi UNPOST !' using errcode = '42501';
    end if;
    if (new.no_tiket, new.jenis, new.no_nota, new.kd_transaksi, new.alasan, new.tgl_insert,
        new.opr_insert)
       is distinct from (old.no_tiket, old.jenis, old.no_nota, old.kd_transaksi, old.alasan,
                         old.tgl_insert, old.opr_insert) then
        raise exception 'Maaf, tidak bisa di-EDIT, buat NO TIKET baru saja !' using errcode = 'P0001';
    end if;
    new.opr_update := ivarto_db3.pengguna_sesi();
    new.tgl_update := localtimestamp(0);
    new.pesan_server := null;
    if new.status in ('OK', 'SUKSES') then
        new.status := 'OK';
        begin
            perform ivarto_db3.unpost(old.no_nota);
            new.status := 'SUKSES';
        exception when sqlstate 'P0001' then
            -- The document's own refusal (lock date, not posted, unknown number): the request
            -- stays executed and says why, so it can be executed again once that is mended.
            new.pesan_server := left(sqlerrm, 255);
        end;
    end if;
    return new;
end
$$;

-- The direct unpost: log row and unpost commit together; the typed reason is kept.
create or replace function ivarto_db3.unpost_langsung(p_no_nota text, p_alasan text)
    returns bigint
    language plpgsql
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_nota   text := btrim(coalesce(p_no_nota, ''));
    v_tiket  bigint;
begin
    if not pg_has_role(current_user, 'varto_approver', 'MEMBER') then
        raise exception 'Maaf, Anda tidak berhak melakukan UNPOST !' using errcode = '42501';
    end if;
    if v_nota = '' then
        raise exception 'Silahkan Masukkan No.Nota Unpostnya...' using errcode = 'P0001';
    end if;
    if length(v_nota) > 15 then
        raise exception 'NO.NOTA : % lebih dari 15 karakter !', v_nota using errcode = 'P0001';
    end if;
    perform ivarto_db3.unpost(v_nota);
    insert into ivarto_db3.daftar_unpost (no_nota, kd_transaksi, alasan, status)
    values (v_nota, left(v_nota, 3),
            left(coalesce(nullif(btrim(coalesce(p_alasan, '')), ''), '-'), 255), 'SUKSES')
    returning no_tiket into v_tiket;
    return v_tiket;
end
$$;

revoke all on function ivarto_db3.unpost_langsung(text, text) from public;
-- Anyone may call it and hear the server's answer; it runs with the caller's rights.
grant execute on function ivarto_db3.unpost_langsung(text, text) to varto_operator;

-- Lock dates: clerks may try, the trigger answers them.
grant update on ivarto_db3.tutup_buku to varto_operator;

create or replace function ivarto_db3.trg_tutup_buku_jaga() returns trigger
    language plpgsql
    as $$
begin
    if not ivarto_db3.is_admin() and not ivarto_db3.sesi_pemeliharaan() then
        raise exception 'Maaf, hanya administrator yang boleh mengubah kunci transaksi !'
            using errcode = '42501';
    end if;
    return new;
end
$$;

create trigger tutup_buku_jaga before update on ivarto_db3.tutup_buku
    for each row execute function ivarto_db3.trg_tutup_buku_jaga();

-- One group's opening balances of a year from the closing of the year before. The work table
-- is filled by the procedure the group's information window uses, so the January opening of
-- the window equals the December closing. Runs in the caller's transaction: a failure leaves
-- the old balances.
create or replace function ivarto_db3.awal_tahun_grup(p_tahun integer, p_grup text)
    returns integer
    language plpgsql
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_awal  timestamp := make_timestamp(p_tahun - 1, 1, 1, 0, 0, 0);
    v_akhir timestamp := make_timestamp(p_tahun - 1, 12, 31, 0, 0, 0);
    v_tahun text := p_tahun::text;
    v_baris integer;
begin
    if p_grup = 'GW0' then
        perform ivarto_db3.proc_temp_mutasi_gw(v_awal, v_akhir);
        delete from ivarto_db3.item_saldo_gw s where s.tahun = v_tahun;
        insert into ivarto_db3.item_saldo_gw (kd_item, kd_warna, tahun, b00)
        select t.kd_item, t.kd_warna, v_tahun,
               sum(coalesce(t.awal_thn, 0) + coalesce(t.awal_tgl, 0) + coalesce(t.qty_in, 0)
                   - coalesce(t.qty_out, 0))
        from ivarto_db3.temp_mutasi_gw t
        group by t.kd_item, t.kd_warna;
        get diagnostics v_baris = row_count;
        return v_baris;
    end if;

    delete from ivarto_db3.item_saldo_dyeing s where s.tahun = v_tahun and s.pengelompokan = p_grup;
    if p_grup in ('CELUP0', 'CELUP1') then
        if p_grup = 'CELUP0' then
            perform ivarto_db3.proc_celup2(v_awal, v_akhir, '21', '10', 1);
        else
            perform ivarto_db3.proc_celup(v_awal, v_akhir, '21', 1);
        end if;
        insert into ivarto_db3.item_saldo_dyeing (kd_item, kd_warna, tahun, b00, b01, pengelompokan)
        select c.kd_item, 'ALL', v_tahun,
               sum(c.awal1 + c.masuk1 + c.repro1 + c.koreksi1 - c.keluar1 + c.keluar5),
               sum(c.awal2 + c.masuk2 + c.repro2 + c.koreksi2 - c.keluar2 + c.keluar6),
               p_grup
        from ivarto_db3.vinfomutasicelup c
        group by c.kd_item;
        get diagnostics v_baris = row_count;
        return v_baris;
    end if;

    case p_grup
        when 'SOFTCONE0' then perform ivarto_db3.proc_temp_mutasi_softcone0(v_awal, v_akhir);
        when 'SOFTCONE1' then perform ivarto_db3.proc_temp_mutasi_softcone1(v_awal, v_akhir);
        when 'PENGERING0' then perform ivarto_db3.proc_temp_mutasi_pengering0(v_awal, v_akhir);
        when 'PENGERING1' then perform ivarto_db3.proc_temp_mutasi_pengering1(v_awal, v_akhir);
        else raise exception 'Kelompok saldo awal % tidak dikenal !', p_grup using errcode = 'P0001';
    end case;
    execute format($q$
        insert into ivarto_db3.item_saldo_dyeing (kd_item, kd_warna, tahun, b00, b01, pengelompokan)
        select a.kd_item, 'ALL', $1, (a.awal_thn + a.awal_tgl + a.qty_in) - a.qty_out,
               (a.awal_thn2 + a.awal_tgl2 + a.qty_in2) - a.qty_out2, $2
        from (select t.kd_item, sum(t.awal_thn) as awal_thn, sum(t.awal_thn2) as awal_thn2,
                     sum(t.awal_tgl) as awal_tgl, sum(t.awal_tgl2) as awal_tgl2,
                     sum(t.qty_in) as qty_in, sum(t.qty_in2) as qty_in2,
                     sum(t.qty_out) as qty_out, sum(t.qty_out2) as qty_out2
                from ivarto_db3.%I t
               group by t.kd_item) a
        $q$,
        case p_grup when 'SOFTCONE0' then 'temp_mutasi_softcone0'
                    when 'SOFTCONE1' then 'temp_mutasi_softcone1'
                    when 'PENGERING0' then 'temp_mutasi_pengeringan0'
                    else 'temp_mutasi_pengeringan1' end)
        using v_tahun, p_grup;
    get diagnostics v_baris = row_count;
    return v_baris;
end
$$;

revoke all on function ivarto_db3.awal_tahun_grup(integer, text) from public;

-- A whole run: each chosen group in its own sub-transaction, then the log row. Returns one row
-- per chosen group with its outcome; the log's flags are '1' for the groups that succeeded and
-- its status 'CLOSED', or 'GAGAL' when a chosen group failed.
create or replace function ivarto_db3.proses_awal_tahun_jalan(p_tahun integer, p_grup text[])
    returns table (grup text, sukses boolean, pesan text, baris integer)
    language plpgsql
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_urut   text[] := array['SOFTCONE0', 'SOFTCONE1', 'CELUP0', 'CELUP1', 'PENGERING0',
                             'PENGERING1', 'GW0'];
    v_g      text;
    v_ok     text[] := '{}';
    v_gagal  boolean := false;
    v_baris  integer;
begin
    if not ivarto_db3.is_admin() then
        raise exception 'Maaf, hanya administrator yang boleh menjalankan proses awal tahun !'
            using errcode = '42501';
    end if;
    if p_tahun is null or p_tahun < 1900 or p_tahun > 9999 then
        raise exception 'Tahun harus diisi!' using errcode = 'P0001';
    end if;
    foreach v_g in array v_urut
    loop
        continue when not v_g = any (coalesce(p_grup, '{}'));
        begin
            v_baris := ivarto_db3.awal_tahun_grup(p_tahun, v_g);
            v_ok := v_ok || v_g;
            grup := v_g; sukses := true; pesan := null; baris := v_baris;
        exception when others then
            v_gagal := true;
            grup := v_g; sukses := false; pesan := sqlerrm; baris := 0;
        end;
        return next;
    end loop;
    insert into ivarto_db3.proses_awal_tahun (tahun, softcone0, softcone1, celup0, celup1,
                                              pengering0, pengering1, gw0, user_proses,
                                              tgl_proses, no_reg, status)
    values (p_tahun,
            case when 'SOFTCONE0' = any (v_ok) then '1' else '0' end,
            case when 'SOFTCONE1' = any (v_ok) then '1' else '0' end,
            case when 'CELUP0' = any (v_ok) then '1' else '0' end,
            case when 'CELUP1' = any (v_ok) then '1' else '0' end,
            case when 'PENGERING0' = any (v_ok) then '1' else '0' end,
            case when 'PENGERING1' = any (v_ok) then '1' else '0' end,
            case when 'GW0' = any (v_ok) then '1' else '0' end,
            ivarto_db3.pengguna_sesi(), localtimestamp(0), 1,
            case when v_gagal then 'GAGAL' else 'CLOSED' end);
end
$$;

revoke all on function ivarto_db3.proses_awal_tahun_jalan(integer, text[]) from public;
-- Anyone may call it and hear the server's answer; it runs with the caller's rights.
grant execute on function ivarto_db3.proses_awal_tahun_jalan(integer, text[]) to varto_operator;
grant execute on function ivarto_db3.awal_tahun_grup(integer, text) to varto_admin;
