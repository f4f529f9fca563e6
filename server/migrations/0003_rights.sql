-- Menu types, application users and their menu rights.

create table ivarto_db3.menu_tipe (
    tipe       varchar(16)  primary key,
    keterangan varchar(255)
);

create table ivarto_db3.menu_tipe_detail (
    imenu          bigint primary key default nextval('ivarto_db3.no_register'),
    tipe           varchar(16) not null references ivarto_db3.menu_tipe (tipe)
                   on update cascade on delete cascade,
    nama_component varchar(50),
    nama_menu      varchar(50),
    lvl            integer default 0,
    hak_browse     varchar(1) default '1' check (hak_browse in ('0', '1')),
    hak_input      varchar(1) default '1' check (hak_input in ('0', '1')),
    hak_export     varchar(1) default '1' check (hak_export in ('0', '1')),
    hak_design     varchar(1) default '1' check (hak_design in ('0', '1'))
);

create index menu_tipe_detail_tipe on ivarto_db3.menu_tipe_detail (tipe, imenu);

-- A user name is also the name of his login role: lower case, so it needs no quoting.
create or replace function ivarto_db3.valid_user_name(p_name text) returns boolean
    language sql immutable
    as $$
    select p_name ~ '^[a-z][a-z0-9_]{0,29}$'
           and p_name !~ '^pg_'
           and p_name not in ('public', 'none', 'postgres', 'current_user', 'session_user',
                              'current_role', 'user')
           and p_name !~ '^varto_'
$$;

create table ivarto_db3.vuser (
    vuser   varchar(30) primary key,
    tipe    varchar(16) references ivarto_db3.menu_tipe (tipe) on update cascade,
    kd_div  varchar(5)  references ivarto_db3.divisi (kd_div) on update cascade,
    isaktif varchar(1)  default '1' check (isaktif in ('0', '1')),
    iupdate varchar(1)  not null default '0' check (iupdate in ('0', '1'))
);

create or replace function ivarto_db3.trg_vuser_name() returns trigger
    language plpgsql
    as $$
begin
    new.vuser := lower(btrim(new.vuser));
    if not ivarto_db3.valid_user_name(new.vuser) then
        raise exception 'Nama user "%" tidak boleh dipakai ! (huruf kecil, angka atau _, diawali huruf, paling banyak 30)',
            new.vuser
            using errcode = 'check_violation';
    end if;
    return new;
end
$$;

create trigger vuser_name before insert or update of vuser on ivarto_db3.vuser
    for each row execute function ivarto_db3.trg_vuser_name();

create table ivarto_db3.vuser_menu (
    ivuser_menu bigint primary key default nextval('ivarto_db3.no_register'),
    vuser       varchar(30) not null references ivarto_db3.vuser (vuser)
                on update cascade on delete cascade,
    imenu       bigint not null references ivarto_db3.menu_tipe_detail (imenu) on delete cascade,
    hak_browse  varchar(1) default '0' check (hak_browse in ('0', '1')),
    hak_input   varchar(1) default '0' check (hak_input in ('0', '1')),
    hak_export  varchar(1) default '0' check (hak_export in ('0', '1')),
    hak_design  varchar(1) default '0' check (hak_design in ('0', '1')),
    unique (vuser, imenu)
);

create index vuser_menu_imenu on ivarto_db3.vuser_menu (imenu);

-- Recreates a user's rights rows from the template of his menu type.
create or replace function ivarto_db3.buat_menu_user(p_vuser text) returns integer
    language plpgsql
    as $$
declare
    v_tipe  varchar(16);
    v_count integer;
begin
    select u.tipe into v_tipe from ivarto_db3.vuser u where u.vuser = p_vuser;
    if not found then
        raise exception 'User % tidak ada !', p_vuser using errcode = 'no_data_found';
    end if;
    delete from ivarto_db3.vuser_menu m where m.vuser = p_vuser;
    insert into ivarto_db3.vuser_menu (vuser, imenu, hak_browse, hak_input, hak_export, hak_design)
    select p_vuser, d.imenu, d.hak_browse, d.hak_input, d.hak_export, d.hak_design
    from ivarto_db3.menu_tipe_detail d
    where d.tipe = v_tipe
    order by d.imenu;
    get diagnostics v_count = row_count;
    return v_count;
end
$$;

-- Setting or changing a user's menu type gives him that type's rights.
create or replace function ivarto_db3.trg_vuser_tipe() returns trigger
    language plpgsql
    as $$
begin
    if tg_op = 'INSERT' or new.tipe is distinct from old.tipe then
        perform ivarto_db3.buat_menu_user(new.vuser);
    end if;
    return null;
end
$$;

create trigger vuser_tipe after insert or update of tipe on ivarto_db3.vuser
    for each row execute function ivarto_db3.trg_vuser_tipe();

-- A menu item added to a type reaches every user of that type, so each user keeps one rights
-- row per item of his type (rows of deleted items go with them by the foreign key).
create or replace function ivarto_db3.trg_menu_detail_users() returns trigger
    language plpgsql
    as $$
begin
    insert into ivarto_db3.vuser_menu (vuser, imenu, hak_browse, hak_input, hak_export, hak_design)
    select u.vuser, new.imenu, new.hak_browse, new.hak_input, new.hak_export, new.hak_design
    from ivarto_db3.vuser u
    where u.tipe = new.tipe
    on conflict (vuser, imenu) do nothing;
    return null;
end
$$;

create trigger menu_tipe_detail_users after insert on ivarto_db3.menu_tipe_detail
    for each row execute function ivarto_db3.trg_menu_detail_users();

-- A clerk reads only his own user row and his own rights.
alter table ivarto_db3.vuser enable row level security;
alter table ivarto_db3.vuser_menu enable row level security;

create policy vuser_own on ivarto_db3.vuser for select
    using (vuser = current_user);
create policy vuser_admin on ivarto_db3.vuser for all
    using (ivarto_db3.is_admin()) with check (ivarto_db3.is_admin());

create policy vuser_menu_own on ivarto_db3.vuser_menu for select
    using (vuser = current_user);
create policy vuser_menu_admin on ivarto_db3.vuser_menu for all
    using (ivarto_db3.is_admin()) with check (ivarto_db3.is_admin());
