-- Unposting: the only way back from a posted document, for approvers only, and the request road
-- (a clerk files, an approver executes, the server carries it out and marks it 'SUKSES').

create or replace function ivarto_db3.unpost(p_no_nota text) returns void
    language plpgsql
    set search_path = pg_catalog, ivarto_db3
    as $$
declare
    v_nota   text := btrim(coalesce(p_no_nota, ''));
    v_tabel  text;
    v_ibukti bigint;
    v_ispost varchar(1);
begin
    if not pg_has_role(current_user, 'varto_approver', 'MEMBER') then
        raise exception 'Maaf, Anda tidak berhak melakukan UNPOST !' using errcode = '42501';
    end if;
    if v_nota = '' then
        raise exception 'Silahkan Masukkan No.Nota Unpostnya...' using errcode = 'P0001';
    end if;
    foreach v_tabel in array array['bukti', 'bukti4', 'bukti_mkl', 'bukti2']
    loop
        execute format('select h.ibukti, h.ispost from ivarto_db3.%I h where h.no_nota = $1'
                       ' for update', v_tabel)
            into v_ibukti, v_ispost
            using v_nota;
        if v_ibukti is not null then
            if v_ispost <> '1' then
                raise exception 'NO.NOTA : % belum di-POST, tidak perlu di-UNPOST !', v_nota
                    using errcode = 'P0001';
            end if;
            perform set_config('kalimbo.unpost', v_tabel || ':' || v_ibukti, true);
            execute format('update ivarto_db3.%I set ispost = ''0'' where ibukti = $1', v_tabel)
                using v_ibukti;
            perform set_config('kalimbo.unpost', '', true);
            return;
        end if;
    end loop;
    raise exception 'NO.NOTA : % tidak ditemukan !', v_nota using errcode = 'P0001';
end
$$;

revoke all on function ivarto_db3.unpost(text) from public;
grant execute on function ivarto_db3.unpost(text) to varto_approver;

-- Requests: the server stamps them; only an approver executes one, and executing it unposts
-- the document at once.
create or replace function ivarto_db3.trg_permintaan_unpost() returns trigger
    language plpgsql
    as $$
begin
    if tg_op = 'INSERT' then
        new.no_nota := btrim(new.no_nota);
        new.tgl_insert := localtimestamp(0);
        new.opr_insert := current_user;
        new.status := 'BARU';
        new.tgl_update := null;
        new.opr_update := null;
        new.pesan_admin := null;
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
        raise exception 'Maaf, tidak bisa di-EDIT, buat NO TIKET baru saja !' using errcode = '42501';
    end if;
    if (new.no_tiket, new.jenis, new.no_nota, new.alasan, new.tgl_insert, new.opr_insert)
       is distinct from (old.no_tiket, old.jenis, old.no_nota, old.alasan, old.tgl_insert,
                         old.opr_insert) then
        raise exception 'Maaf, tidak bisa di-EDIT, buat NO TIKET baru saja !' using errcode = 'P0001';
    end if;
    new.opr_update := current_user;
    new.tgl_update := localtimestamp(0);
    if new.status in ('OK', 'SUKSES') then
        perform ivarto_db3.unpost(old.no_nota);
        new.status := 'SUKSES';
    end if;
    return new;
end
$$;

create trigger permintaan_unpost_jaga before insert or update or delete
    on ivarto_db3.permintaan_unpost
    for each row execute function ivarto_db3.trg_permintaan_unpost();

create or replace function ivarto_db3.trg_daftar_unpost() returns trigger
    language plpgsql
    as $$
begin
    new.no_nota := btrim(new.no_nota);
    new.kd_transaksi := coalesce(new.kd_transaksi, left(new.no_nota, 3));
    new.opr_insert := upper(current_user);
    new.tgl_insert := localtimestamp(0);
    return new;
end
$$;

create trigger daftar_unpost_stamp before insert on ivarto_db3.daftar_unpost
    for each row execute function ivarto_db3.trg_daftar_unpost();
