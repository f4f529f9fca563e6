-- The one-row tables get a fixed key so that the client's record dialogs can save them by key
-- like every other table; the key can only be 1, which also keeps them at one row.
alter table ivarto_db3.myinfo
    add column if not exists id smallint not null default 1 check (id = 1);
alter table ivarto_db3.myinfo drop constraint if exists myinfo_pkey;
alter table ivarto_db3.myinfo add constraint myinfo_pkey primary key (id);
drop index if exists ivarto_db3.myinfo_one_row;

alter table ivarto_db1.hak_jam
    add column if not exists id smallint not null default 1 check (id = 1);
alter table ivarto_db1.hak_jam drop constraint if exists hak_jam_pkey;
alter table ivarto_db1.hak_jam add constraint hak_jam_pkey primary key (id);
drop index if exists ivarto_db1.hak_jam_one_row;

-- Statements that read the server clock as "sysdate" from dual run unchanged.
create or replace view public.dual as
    select 'X'::varchar(1) as dummy, localtimestamp(0) as sysdate;
