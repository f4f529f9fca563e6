-- A login exists only for a name on the user list. When an administrator deletes a user (or
-- renames him) his rights rows go by cascade; the login would stay behind with the clerks'
-- privileges, so it goes too. A renamed user gets his new login through "Buat User".

create or replace function ivarto_db3.drop_app_user(p_vuser text)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
    as $$
declare
    v_role pg_catalog.pg_roles%rowtype;
begin
    -- Called directly, it must not take the login of a listed user.
    if exists (select 1 from ivarto_db3.vuser u where u.vuser = p_vuser) then
        raise exception 'User % masih ada di daftar user !', p_vuser
            using errcode = 'object_in_use';
    end if;
    select * into v_role from pg_catalog.pg_roles r where r.rolname = p_vuser;
    -- Only an application account: a plain login in one of the application's groups. Any other
    -- role of the same name is not the application's to remove.
    if not found or not ivarto_db3.valid_user_name(p_vuser) or not v_role.rolcanlogin
       or v_role.rolsuper or v_role.rolcreaterole or v_role.rolcreatedb
       or v_role.rolreplication or v_role.rolbypassrls
       or not exists (select 1
                      from pg_catalog.pg_auth_members m
                      join pg_catalog.pg_roles g on g.oid = m.roleid
                      where m.member = v_role.oid
                        and g.rolname in ('varto_operator', 'varto_approver', 'varto_admin')) then
        return;
    end if;
    if p_vuser = session_user then
        raise exception 'User % sedang dipakai, tidak bisa dihapus !', p_vuser
            using errcode = 'object_in_use';
    end if;
    execute format('drop role %I', p_vuser);
end
$$;

alter function ivarto_db3.drop_app_user(text) owner to varto_account_owner;
revoke all on function ivarto_db3.drop_app_user(text) from public;
grant execute on function ivarto_db3.drop_app_user(text) to varto_admin;

create or replace function ivarto_db3.trg_vuser_login() returns trigger
    language plpgsql
    as $$
begin
    perform ivarto_db3.drop_app_user(old.vuser);
    return null;
end
$$;

create trigger vuser_login_deleted after delete on ivarto_db3.vuser
    for each row execute function ivarto_db3.trg_vuser_login();
create trigger vuser_login_renamed after update of vuser on ivarto_db3.vuser
    for each row when (old.vuser is distinct from new.vuser)
    execute function ivarto_db3.trg_vuser_login();
