-- Who is writing: the login of the session. A clerk who switches to one of his groups with
-- SET ROLE is still recorded (and checked) as himself. The maintenance superuser may act for a
-- user with SET ROLE (loading data, tests); then that role counts.
create or replace function ivarto_db3.pengguna_sesi() returns text
    language sql stable
    as $$
        select case when r.rolsuper then current_user::text else session_user::text end
        from pg_catalog.pg_roles r
        where r.rolname = session_user
    $$;

-- True for the maintenance superuser acting as itself: it loads data and may set what the
-- server otherwise fills.
create or replace function ivarto_db3.sesi_pemeliharaan() returns boolean
    language sql stable
    as $$
        select coalesce((select r.rolsuper from pg_catalog.pg_roles r
                          where r.rolname = current_user), false)
    $$;

-- Audit stamps of the masters from the session's login and the server clock.
create or replace function ivarto_db3.trg_stamp_insert() returns trigger
    language plpgsql
    as $$
begin
    if tg_op = 'INSERT'
       or new.opr_insert is distinct from old.opr_insert
       or new.tgl_insert is distinct from old.tgl_insert then
        new.opr_insert := ivarto_db3.pengguna_sesi();
        new.tgl_insert := localtimestamp(0);
    end if;
    return new;
end
$$;

create or replace function ivarto_db3.trg_tutup_buku_stamp() returns trigger
    language plpgsql
    as $$
begin
    new.opr_update := ivarto_db3.pengguna_sesi();
    new.tgl_update := localtimestamp(0);
    return new;
end
$$;

create or replace function ivarto_db3.trg_daftar_unpost() returns trigger
    language plpgsql
    as $$
begin
    new.no_nota := btrim(new.no_nota);
    new.kd_transaksi := coalesce(new.kd_transaksi, left(new.no_nota, 3));
    new.opr_insert := upper(ivarto_db3.pengguna_sesi());
    new.tgl_insert := localtimestamp(0);
    new.opr_update := null;
    new.tgl_update := null;
    return new;
end
$$;
