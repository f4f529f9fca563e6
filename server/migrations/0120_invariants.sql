-- Rules the server keeps whatever client writes the documents: server-filled audit columns,
-- posted documents frozen (the way back is ivarto_db3.unpost), nothing changes on or before
-- the transaction lock date, and a posted header always carries a number.

create or replace function ivarto_db3.pesan_sudah_post() returns text
    language sql immutable
    as $$ select 'Maaf, sudah di-POST !, tidak bisa diubah...'::text $$;

-- Refuses a document date on or before the transaction lock date.
create or replace function ivarto_db3.cek_tutup_buku(p_tgl timestamp) returns void
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
declare
    v_kunci timestamp;
begin
    select t.transaksi into v_kunci from ivarto_db3.tutup_buku t;
    if v_kunci is not null and p_tgl is not null and p_tgl::date <= v_kunci::date then
        raise exception 'Maaf, transaksi s/d tanggal % sudah dikunci (tutup buku), tidak bisa diubah...',
            to_char(v_kunci, 'DD/MM/YYYY')
            using errcode = 'P0001';
    end if;
end
$$;

-- True only inside ivarto_db3.unpost for the header it is unposting.
create or replace function ivarto_db3.sedang_unpost(p_tabel text, p_ibukti bigint) returns boolean
    language sql stable
    as $$
        select coalesce(current_setting('kalimbo.unpost', true), '') = p_tabel || ':' || p_ibukti
               and pg_has_role(current_user, 'varto_approver', 'MEMBER')
    $$;

create or replace function ivarto_db3.trg_bukti_jaga() returns trigger
    language plpgsql
    as $$
declare
    v_beda jsonb;
begin
    if tg_op = 'INSERT' then
        new.tgl_insert := localtimestamp(0);
        new.opr_insert := current_user;
        new.tgl_post := null;
        new.opr_post := null;
        perform ivarto_db3.cek_tutup_buku(new.tgl);
    elsif tg_op = 'DELETE' then
        if old.ispost = '1' then
            raise exception '%', ivarto_db3.pesan_sudah_post() using errcode = 'P0001';
        end if;
        perform ivarto_db3.cek_tutup_buku(old.tgl);
        return old;
    else
        new.tgl_insert := old.tgl_insert;
        new.opr_insert := old.opr_insert;
        if old.ispost = '1' then
            v_beda := to_jsonb(new) - 'ispost' - 'tgl_post' - 'opr_post';
            if new.ispost = '0'
               and v_beda = to_jsonb(old) - 'ispost' - 'tgl_post' - 'opr_post'
               and ivarto_db3.sedang_unpost(tg_table_name, old.ibukti) then
                perform ivarto_db3.cek_tutup_buku(old.tgl);
                new.tgl_post := null;
                new.opr_post := null;
                return new;
            end if;
            -- Re-sending the row unchanged is harmless; numbering an unnumbered posted header
            -- is the only change allowed.
            if to_jsonb(new) = to_jsonb(old) then
                return new;
            end if;
            if old.no_nota is null and new.no_nota is not null
               and to_jsonb(new) - 'no_nota' = to_jsonb(old) - 'no_nota' then
                return new;
            end if;
            raise exception '%', ivarto_db3.pesan_sudah_post() using errcode = 'P0001';
        end if;
        perform ivarto_db3.cek_tutup_buku(old.tgl);
        if new.tgl is distinct from old.tgl then
            perform ivarto_db3.cek_tutup_buku(new.tgl);
        end if;
    end if;
    if new.ispost = '1' then
        if nullif(btrim(new.no_nota), '') is null then
            if tg_table_name = 'bukti2' then
                new.no_nota := ivarto_db3.fno_urut2(new.kd_transaksi, '-', date_trunc('day', new.tgl));
            else
                new.no_nota := ivarto_db3.fno_urut(new.kd_transaksi, '-', date_trunc('day', new.tgl));
            end if;
        end if;
        new.tgl_post := localtimestamp(0);
        new.opr_post := current_user;
    end if;
    return new;
end
$$;

-- Lines follow their header: none may be added, changed or removed once it is posted or dated
-- in a locked period. TG_ARGV[0] names the header table of the pair.
create or replace function ivarto_db3.trg_bukti_detail_jaga() returns trigger
    language plpgsql
    as $$
declare
    v_id     bigint;
    v_ispost varchar(1);
    v_tgl    timestamp;
begin
    foreach v_id in array array[case when tg_op <> 'INSERT' then old.ibukti end,
                                 case when tg_op <> 'DELETE' then new.ibukti end]
    loop
        continue when v_id is null;
        -- static statements keep their plans; this runs for every line written
        case tg_argv[0]
            when 'bukti' then
                select h.ispost, h.tgl into v_ispost, v_tgl from ivarto_db3.bukti h where h.ibukti = v_id;
            when 'bukti4' then
                select h.ispost, h.tgl into v_ispost, v_tgl from ivarto_db3.bukti4 h where h.ibukti = v_id;
            when 'bukti_mkl' then
                select h.ispost, h.tgl into v_ispost, v_tgl from ivarto_db3.bukti_mkl h where h.ibukti = v_id;
            else
                select h.ispost, h.tgl into v_ispost, v_tgl from ivarto_db3.bukti2 h where h.ibukti = v_id;
        end case;
        if v_ispost is null then
            -- A header being deleted takes its lines with it.
            continue when tg_op = 'DELETE';
            raise exception 'Data MASTER (IBUKTI %) belum disimpan, baris tidak bisa disimpan !', v_id
                using errcode = 'P0001';
        end if;
        if v_ispost = '1' then
            raise exception '%', ivarto_db3.pesan_sudah_post() using errcode = 'P0001';
        end if;
        perform ivarto_db3.cek_tutup_buku(v_tgl);
    end loop;
    if tg_op = 'INSERT' then
        new.tgl_insert := localtimestamp(0);
        new.opr_insert := coalesce(nullif(btrim(new.opr_insert), ''), current_user);
    elsif tg_op = 'UPDATE' then
        new.tgl_insert := old.tgl_insert;
    end if;
    if tg_op = 'DELETE' then
        return old;
    end if;
    return new;
end
$$;

do $$
declare
    pair record;
begin
    for pair in
        select * from (values ('bukti', 'bukti_detail'), ('bukti4', 'bukti_detail4'),
                              ('bukti_mkl', 'bukti_detail_mkl'), ('bukti2', 'bukti_detail2'))
                      as t (head, line)
    loop
        execute format('create trigger %1$s_jaga before insert or update or delete'
                       ' on ivarto_db3.%1$I for each row'
                       ' execute function ivarto_db3.trg_bukti_jaga()', pair.head);
        execute format('create trigger %1$s_jaga before insert or update or delete'
                       ' on ivarto_db3.%1$I for each row'
                       ' execute function ivarto_db3.trg_bukti_detail_jaga(%2$L)',
                       pair.line, pair.head);
    end loop;
end
$$;

-- The lock table is stamped by the server.
create or replace function ivarto_db3.trg_tutup_buku_stamp() returns trigger
    language plpgsql
    as $$
begin
    new.opr_update := current_user;
    new.tgl_update := localtimestamp(0);
    return new;
end
$$;

create trigger tutup_buku_stamp before insert or update on ivarto_db3.tutup_buku
    for each row execute function ivarto_db3.trg_tutup_buku_stamp();
