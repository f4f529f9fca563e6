-- The work tables keep a session's last fill until its next one. A client that ends its
-- session, and every client that starts one, clears what it can: its own rows and those of
-- sessions that have ended (a client that was killed leaves rows until the next logon or logoff
-- anywhere, not until the next fill of the same table).

create or replace function ivarto_db3.kerja_bersihkan() returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_tabel text;
    v_sid   text := ivarto_db3.sesi_kunci();
begin
    perform pg_catalog.pg_stat_clear_snapshot();
    for v_tabel in
        select c.relname
        from pg_catalog.pg_class c
        join pg_catalog.pg_namespace n on n.oid = c.relnamespace
        where n.nspname = 'ivarto_work' and c.relkind = 'r'
          and exists (select 1 from pg_catalog.pg_attribute a
                      where a.attrelid = c.oid and a.attname = 'sid' and not a.attisdropped)
        order by c.relname
    loop
        execute pg_catalog.format(
            'delete from ivarto_work.%1$I w where w.ctid in (select x.ctid from ivarto_work.%1$I x'
            ' where x.sid = $1 or x.sid not in (select a.pid::text || ''.'''
            ' || (extract(epoch from a.backend_start) * 1000000)::bigint::text'
            ' from pg_catalog.pg_stat_activity a where a.backend_start is not null)'
            ' for update skip locked)', v_tabel)
            using v_sid;
    end loop;
end
$$;
alter function ivarto_db3.kerja_bersihkan() owner to varto_kerja;
