-- The small master lists (divisions, transaction types, colours) guard themselves for every
-- client: a code is given once and a duplicate is named, the division tree stays a tree, and a
-- code that documents or balances use is neither deleted nor renamed out from under them.

-- Documents and balances that name a code in a column, counted per kind of reference.
create or replace function ivarto_db3.master_use_count(p_column text, p_code text)
    returns bigint
    language plpgsql stable
    as $$
declare
    v_total bigint := 0;
    v_count bigint;
    v_table text;
begin
    if p_column in ('kd_div', 'kd_transaksi') then
        foreach v_table in array array['bukti', 'bukti4', 'bukti_mkl', 'bukti2'] loop
            execute format('select count(*) from ivarto_db3.%I where %I = $1', v_table, p_column)
                into v_count using p_code;
            v_total := v_total + v_count;
        end loop;
    end if;
    if p_column = 'kd_transaksi' then
        select count(*) into v_count from ivarto_db4.kelos k where k.kd_transaksi = p_code;
        v_total := v_total + v_count;
    end if;
    if p_column = 'kd_warna' then
        foreach v_table in array array['bukti_detail', 'bukti_detail4', 'bukti_detail_mkl',
                                       'bukti_detail2'] loop
            execute format('select count(distinct ibukti) from ivarto_db3.%I where kd_warna = $1',
                           v_table)
                into v_count using p_code;
            v_total := v_total + v_count;
        end loop;
        select count(distinct k.no_reg) into v_count
        from ivarto_db4.kelos_detail k where k.kd_warna = p_code;
        v_total := v_total + v_count;
        select count(*) into v_count from ivarto_db3.item_saldo_gw s where s.kd_warna = p_code;
        v_total := v_total + v_count;
        select count(*) into v_count
        from ivarto_db3.item_saldo_dyeing s where s.kd_warna = p_code;
        v_total := v_total + v_count;
    end if;
    return v_total;
end
$$;

-- One trigger per list: the code is unique with a message naming it (an advisory lock makes two
-- sessions adding the same code meet here rather than at the primary key), and a used code
-- stays as it is.
create or replace function ivarto_db3.trg_master_code() returns trigger
    language plpgsql
    as $$
declare
    v_column text := tg_argv[0];
    v_label  text := tg_argv[1];
    v_old    text;
    v_new    text;
    v_used   bigint;
    v_exists boolean;
begin
    if tg_op in ('UPDATE', 'DELETE') then
        v_old := to_jsonb(old) ->> v_column;
    end if;
    if tg_op in ('INSERT', 'UPDATE') then
        v_new := to_jsonb(new) ->> v_column;
    end if;
    if tg_op = 'DELETE' or v_new is distinct from v_old then
        if v_old is not null then
            v_used := ivarto_db3.master_use_count(v_column, v_old);
            if v_used > 0 then
                raise exception '% % dipakai oleh % dokumen, tidak bisa dihapus/ diubah kodenya !',
                    v_label, v_old, v_used
                    using errcode = 'foreign_key_violation';
            end if;
        end if;
        if v_new is not null then
            perform pg_advisory_xact_lock(hashtext(tg_table_name), hashtext(v_new));
            execute format('select exists (select 1 from %I.%I where %I = $1)',
                           tg_table_schema, tg_table_name, v_column)
                into v_exists using v_new;
            if v_exists then
                raise exception '% % sudah ada !', v_label, v_new using errcode = 'unique_violation';
            end if;
        end if;
    end if;
    if tg_op = 'DELETE' then
        return old;
    end if;
    return new;
end
$$;

create trigger divisi_code before insert or update or delete on ivarto_db3.divisi
    for each row execute function ivarto_db3.trg_master_code('kd_div', 'Kode divisi');
create trigger transaksi_code before insert or update or delete on ivarto_db3.transaksi
    for each row execute function ivarto_db3.trg_master_code('kd_transaksi', 'Kode transaksi');
create trigger warna_baru_code before insert or update or delete on ivarto_db3.warna_baru
    for each row execute function ivarto_db3.trg_master_code('kd_warna', 'Kode warna');

-- The tree: the parent must exist, may not be the division itself or one below it, and LVL is
-- always one below the parent's. A division with sub-divisions is not deleted.
create or replace function ivarto_db3.trg_divisi_tree() returns trigger
    language plpgsql
    as $$
declare
    v_parent_lvl integer;
    v_walk       varchar(5);
begin
    new.kd_parent := nullif(btrim(new.kd_parent), '');
    if new.kd_parent is null then
        new.lvl := 0;
        return new;
    end if;
    if new.kd_parent = new.kd_div then
        raise exception 'Divisi % tidak boleh menjadi parent dirinya sendiri !', new.kd_div;
    end if;
    select d.lvl into v_parent_lvl from ivarto_db3.divisi d where d.kd_div = new.kd_parent;
    if not found then
        raise exception 'Parent % tidak ada di daftar divisi !', new.kd_parent
            using errcode = 'foreign_key_violation';
    end if;
    -- A parent below this division would close a loop.
    if tg_op = 'UPDATE' then
        v_walk := new.kd_parent;
        while v_walk is not null loop
            if v_walk = old.kd_div then
                raise exception 'Parent % membuat lingkaran di pohon divisi !', new.kd_parent;
            end if;
            select d.kd_parent into v_walk from ivarto_db3.divisi d where d.kd_div = v_walk;
        end loop;
    end if;
    new.lvl := v_parent_lvl + 1;
    return new;
end
$$;

create or replace function ivarto_db3.trg_divisi_leaf() returns trigger
    language plpgsql
    as $$
declare
    v_children bigint;
begin
    select count(*) into v_children from ivarto_db3.divisi d where d.kd_parent = old.kd_div;
    if v_children > 0 then
        raise exception 'Divisi % masih punya % sub-divisi, tidak bisa dihapus !',
            old.kd_div, v_children using errcode = 'foreign_key_violation';
    end if;
    return old;
end
$$;

create trigger divisi_leaf before delete on ivarto_db3.divisi
    for each row execute function ivarto_db3.trg_divisi_leaf();

-- Masters are the administrators': clerks read them only, whatever was granted before.
revoke insert, update, delete, truncate on ivarto_db3.divisi, ivarto_db3.transaksi,
    ivarto_db3.jns_item, ivarto_db3.warna_baru from varto_operator, public;
revoke truncate on ivarto_db3.divisi, ivarto_db3.transaksi, ivarto_db3.jns_item,
    ivarto_db3.warna_baru from varto_admin;
revoke all on function ivarto_db3.master_use_count(text, text) from public;
grant execute on function ivarto_db3.master_use_count(text, text) to varto_admin;
