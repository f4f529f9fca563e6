-- The logon/logoff clean-up of the work tables clears them the way a fill does: an INSERT of no
-- rows fires each table's statement trigger (trg_kerja_ganti), which removes the session's rows
-- and those of ended sessions. One place says which rows go.

create or replace function ivarto_db3.kerja_bersihkan() returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_tabel text;
begin
    for v_tabel in
        select c.relname
        from pg_catalog.pg_class c
        join pg_catalog.pg_namespace n on n.oid = c.relnamespace
        where n.nspname = 'ivarto_work' and c.relkind = 'r'
          and exists (select 1 from pg_catalog.pg_trigger t
                      where t.tgrelid = c.oid and not t.tgisinternal
                        and t.tgfoid = 'ivarto_db3.trg_kerja_ganti()'::pg_catalog.regprocedure)
        order by c.relname
    loop
        execute pg_catalog.format('insert into ivarto_work.%1$I select * from ivarto_work.%1$I'
                                  ' where false', v_tabel);
    end loop;
end
$$;
