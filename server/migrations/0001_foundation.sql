-- Schemas, the one-row dual view, the shared key sequence and the group roles.

create schema if not exists ivarto_db1;
create schema if not exists ivarto_db2;
create schema if not exists ivarto_db3;
create schema if not exists ivarto_db4;
create schema if not exists qrnt02;

-- Statements written against a one-row table keep working unchanged.
create or replace view public.dual as select 'X'::varchar(1) as dummy;

-- "a.rowid" in the client's statements resolves to this function through attribute notation;
-- rows are addressed by their keys here, so it carries no value.
create or replace function public.rowid(anyelement) returns text
    language sql immutable parallel safe
    as $$ select null::text $$;

create or replace function public.nvl(anyelement, anyelement) returns anyelement
    language sql immutable parallel safe
    as $$ select coalesce($1, $2) $$;

create sequence if not exists ivarto_db3.no_register as bigint start with 1000;

-- Group roles are cluster-wide, so every database of the cluster shares them.
do $$
begin
    if not exists (select 1 from pg_roles where rolname = 'varto_operator') then
        create role varto_operator nologin;
    end if;
    if not exists (select 1 from pg_roles where rolname = 'varto_approver') then
        create role varto_approver nologin;
    end if;
    if not exists (select 1 from pg_roles where rolname = 'varto_admin') then
        create role varto_admin nologin;
    end if;
    if not exists (select 1 from pg_roles where rolname = 'varto_account_owner') then
        create role varto_account_owner nologin createrole;
    end if;
end
$$;

grant varto_operator to varto_approver;
grant varto_operator to varto_admin;
-- Lets the account function add new logins to the clerks' group.
grant varto_operator to varto_account_owner with admin option;

grant usage on schema ivarto_db1, ivarto_db2, ivarto_db3, ivarto_db4, qrnt02 to varto_operator;
grant usage on schema ivarto_db3 to varto_account_owner;
grant select on public.dual to public;
grant usage on sequence ivarto_db3.no_register to varto_operator;

-- True for administrators (and the maintenance superuser).
create or replace function ivarto_db3.is_admin() returns boolean
    language sql stable
    as $$ select pg_has_role(current_user, 'varto_admin', 'MEMBER') $$;

-- Audit stamps: an insert is stamped with the inserting account and time; a later change of the
-- stamp (a client re-stamping a row) is taken as "stamp now" and filled from the server, so no
-- one can record another account or a made-up time.
create or replace function ivarto_db3.trg_stamp_insert() returns trigger
    language plpgsql
    as $$
begin
    if tg_op = 'INSERT'
       or new.opr_insert is distinct from old.opr_insert
       or new.tgl_insert is distinct from old.tgl_insert then
        new.opr_insert := current_user;
        new.tgl_insert := localtimestamp(0);
    end if;
    return new;
end
$$;
