-- Functions that run with their owner's rights are owned by roles that cannot log on, are not
-- superusers and hold only what their functions need; each searches pg_catalog, its own schema
-- and the session's temporary schema last, so nothing a caller creates can stand in for what
-- the function reads.
--   varto_nomor  numbering: the counters, the number register, the number column of headers
--                and ledger;
--   varto_buku   the ledger: reads the documents, writes the ledger, its sums and the plans;
--   varto_kerja  the work tables of the information and report windows: reads the ledger,
--                masters and views, fills and empties the work tables, reads session start
--                times to tell its own rows;
--   varto_account_owner (already) creates and drops application logins.

do $$
declare
    r text;
begin
    foreach r in array array['varto_nomor', 'varto_buku', 'varto_kerja']
    loop
        if not exists (select 1 from pg_roles where rolname = r) then
            execute format('create role %I nologin', r);
        end if;
    end loop;
end
$$;

-- The work tables' fill trigger reads the activity list with every name qualified.
create or replace function ivarto_db3.trg_kerja_ganti() returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
begin
    -- The activity list is otherwise frozen for the transaction; a session may have ended since.
    perform pg_catalog.pg_stat_clear_snapshot();
    execute pg_catalog.format('delete from ivarto_work.%I w where w.sid = $1', tg_table_name)
        using ivarto_db3.sesi_kunci();
    -- Rows of ended sessions go too, unless another fill is already removing them.
    execute pg_catalog.format(
        'delete from ivarto_work.%1$I w where w.ctid in (select x.ctid from ivarto_work.%1$I x'
        ' where x.sid not in (select a.pid::text || ''.'' || (extract(epoch from a.backend_start)'
        ' * 1000000)::bigint::text from pg_catalog.pg_stat_activity a'
        ' where a.backend_start is not null)'
        ' for update skip locked)', tg_table_name);
    return null;
end
$$;

create or replace function ivarto_db3.sesi_kunci() returns text
    language sql stable parallel restricted
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
        select pg_catalog.pg_backend_pid()::text || '.'
               || (extract(epoch from a.backend_start) * 1000000)::bigint::text
        from pg_catalog.pg_stat_get_activity(pg_catalog.pg_backend_pid()) a
    $$;

-- Numbering.
grant usage on schema ivarto_db3 to varto_nomor;
grant select, insert, update on ivarto_db3.nomor_urut to varto_nomor;
grant select, insert on ivarto_db3.nomor_dokumen to varto_nomor;
grant select, update (no_nota) on ivarto_db3.bukti, ivarto_db3.bukti4, ivarto_db3.bukti_mkl,
    ivarto_db3.bukti2, ivarto_db3.kartu_stok to varto_nomor;

-- Ledger.
grant usage on schema ivarto_db3 to varto_buku;
grant select on ivarto_db3.bukti, ivarto_db3.bukti_detail, ivarto_db3.bukti4,
    ivarto_db3.bukti_detail4, ivarto_db3.bukti_mkl, ivarto_db3.bukti_detail_mkl,
    ivarto_db3.bukti2, ivarto_db3.bukti_detail2, ivarto_db3.sub_lokasi, ivarto_db3.tutup_buku
    to varto_buku;
grant select, insert, delete on ivarto_db3.kartu_stok to varto_buku;
grant select, insert, update, delete on ivarto_db3.kartu_stok_harian,
    ivarto_db3.kartu_stok_bulanan, ivarto_db3.kartu_stok_harian_gw,
    ivarto_db3.kartu_stok_bulanan_gw to varto_buku;
grant select, insert, update on ivarto_db3.realisasi_po to varto_buku;

-- Work tables and reports.
grant pg_read_all_stats to varto_kerja;
grant usage on schema ivarto_db1, ivarto_db2, ivarto_db3, ivarto_db4, qrnt02, ivarto_work to varto_kerja;
grant select on all tables in schema ivarto_db1, ivarto_db2, ivarto_db3, ivarto_db4, qrnt02
    to varto_kerja;
grant select, insert, update, delete on all tables in schema ivarto_work to varto_kerja;
alter default privileges in schema ivarto_db1, ivarto_db2, ivarto_db3, ivarto_db4, qrnt02
    grant select on tables to varto_kerja;
alter default privileges in schema ivarto_work
    grant select, insert, update, delete on tables to varto_kerja;

-- Every definer function of the application gets its owner and search path; one left out
-- stops the migration with its name.
do $$
declare
    f      record;
    v_role text;
begin
    for f in
        select p.oid::regprocedure as sig, p.proname, n.nspname
        from pg_proc p
        join pg_namespace n on n.oid = p.pronamespace
        where p.prosecdef
          and n.nspname in ('public', 'ivarto_db1', 'ivarto_db2', 'ivarto_db3', 'ivarto_db4',
                            'ivarto_work', 'qrnt02')
    loop
        v_role := case
            when f.proname in ('nomor_berikut', 'fno_urut', 'fno_urut2', 'trg_bukti_nomor')
                then 'varto_nomor'
            when f.proname in ('cek_tutup_buku', 'kartu_stok_tulis', 'trg_bukti_kartu_stok',
                               'trg_kartu_stok_harian', 'proc_update_po')
                then 'varto_buku'
            when f.proname in ('create_app_user', 'drop_app_user')
                then 'varto_account_owner'
            when f.proname in ('sesi_kunci', 'trg_kerja_ganti', 'saldo_gw')
                 or f.proname like 'isi\_%' or f.proname like 'proc\_%'
                then 'varto_kerja'
        end;
        if v_role is null then
            raise exception 'definer function % has no owner role assigned', f.sig;
        end if;
        execute format('alter function %s owner to %I', f.sig, v_role);
        execute format('alter function %s set search_path = pg_catalog, %I, pg_temp',
                       f.sig, f.nspname);
    end loop;
end
$$;
