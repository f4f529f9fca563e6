-- Rebuilding or editing a menu type never widens its users' rights.
--
-- "Buat Menu" of a menu type deletes the type's rows and inserts them anew. The users' rights
-- rows of a deleted item go with it (foreign key), so each user's own rights are kept aside
-- here, by the item's component name, and given back when an item of that name comes into the
-- type again. An item new to the type gives its users a row without any right; they get the
-- type's rights for it only when an administrator builds their menu again ("Otoritas User",
-- ivarto_db3.buat_menu_user) or gives them a type.

create table ivarto_db3.vuser_menu_kept (
    vuser          varchar(30) not null references ivarto_db3.vuser (vuser)
                   on update cascade on delete cascade,
    tipe           varchar(16) not null,
    nama_component varchar(50) not null,
    hak_browse     varchar(1) not null check (hak_browse in ('0', '1')),
    hak_input      varchar(1) not null check (hak_input in ('0', '1')),
    hak_export     varchar(1) not null check (hak_export in ('0', '1')),
    hak_design     varchar(1) not null check (hak_design in ('0', '1')),
    primary key (tipe, nama_component, vuser)
);

revoke all on ivarto_db3.vuser_menu_kept from public;
grant select, insert, update, delete on ivarto_db3.vuser_menu_kept to varto_admin;

-- Before an item leaves a type: its users' own rights are kept by component name.
create or replace function ivarto_db3.trg_menu_detail_keep() returns trigger
    language plpgsql
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
begin
    if old.nama_component is not null then
        insert into ivarto_db3.vuser_menu_kept as k
            (vuser, tipe, nama_component, hak_browse, hak_input, hak_export, hak_design)
        select m.vuser, old.tipe, old.nama_component, coalesce(m.hak_browse, '0'),
               coalesce(m.hak_input, '0'), coalesce(m.hak_export, '0'),
               coalesce(m.hak_design, '0')
        from ivarto_db3.vuser_menu m
        where m.imenu = old.imenu
        on conflict (tipe, nama_component, vuser) do update
            set hak_browse = excluded.hak_browse, hak_input = excluded.hak_input,
                hak_export = excluded.hak_export, hak_design = excluded.hak_design;
    end if;
    return old;
end
$$;

create trigger menu_tipe_detail_keep before delete on ivarto_db3.menu_tipe_detail
    for each row execute function ivarto_db3.trg_menu_detail_keep();

-- An item coming into a type: each user of the type gets the rights he kept for that component,
-- or none at all.
create or replace function ivarto_db3.trg_menu_detail_users() returns trigger
    language plpgsql
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
begin
    insert into ivarto_db3.vuser_menu (vuser, imenu, hak_browse, hak_input, hak_export, hak_design)
    select u.vuser, new.imenu, coalesce(k.hak_browse, '0'), coalesce(k.hak_input, '0'),
           coalesce(k.hak_export, '0'), coalesce(k.hak_design, '0')
    from ivarto_db3.vuser u
    left join ivarto_db3.vuser_menu_kept k
           on k.vuser = u.vuser and k.tipe = new.tipe and k.nama_component = new.nama_component
    where u.tipe = new.tipe
    on conflict (vuser, imenu) do nothing;
    delete from ivarto_db3.vuser_menu_kept k
    where k.tipe = new.tipe and k.nama_component = new.nama_component;
    return null;
end
$$;

-- Building a user's menu (or giving him a type) takes the type's rights and ends what he kept.
create or replace function ivarto_db3.buat_menu_user(p_vuser text) returns integer
    language plpgsql
    set search_path = pg_catalog, ivarto_db3, pg_temp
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
    delete from ivarto_db3.vuser_menu_kept k where k.vuser = p_vuser;
    insert into ivarto_db3.vuser_menu (vuser, imenu, hak_browse, hak_input, hak_export, hak_design)
    select p_vuser, d.imenu, d.hak_browse, d.hak_input, d.hak_export, d.hak_design
    from ivarto_db3.menu_tipe_detail d
    where d.tipe = v_tipe
    order by d.imenu;
    get diagnostics v_count = row_count;
    return v_count;
end
$$;
