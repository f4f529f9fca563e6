-- Creating the database login of an application user ("Buat User").
-- Runs with the rights of a non-login owner that alone holds CREATEROLE, so administrators
-- never hold that near-superuser attribute themselves. The password arrives as a SCRAM
-- verifier computed by the client, so it is never sent or logged in clear text.

create or replace function ivarto_db3.create_app_user(p_vuser text, p_password_verifier text)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
    as $$
declare
    v_name text := p_vuser;
begin
    if v_name is null or not ivarto_db3.valid_user_name(v_name) then
        raise exception 'Nama user "%" tidak boleh dipakai !', coalesce(v_name, '')
            using errcode = 'invalid_name';
    end if;
    if not exists (select 1 from ivarto_db3.vuser u where u.vuser = v_name) then
        raise exception 'User % belum ada di daftar user !', v_name
            using errcode = 'no_data_found';
    end if;
    if exists (select 1 from pg_catalog.pg_roles r where r.rolname = v_name) then
        raise exception 'User % sudah ada !', v_name using errcode = 'duplicate_object';
    end if;
    if p_password_verifier is null
       or p_password_verifier !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' then
        raise exception 'Password user % harus dikirim sebagai verifier SCRAM !', v_name
            using errcode = 'invalid_password';
    end if;
    execute format('create role %I login password %L', v_name, p_password_verifier);
    execute format('grant varto_operator to %I', v_name);
end
$$;

alter function ivarto_db3.create_app_user(text, text) owner to varto_account_owner;
revoke all on function ivarto_db3.create_app_user(text, text) from public;
grant execute on function ivarto_db3.create_app_user(text, text) to varto_admin;

-- The owner reads the user list to check the name.
grant select on ivarto_db3.vuser to varto_account_owner;
create policy vuser_account_owner on ivarto_db3.vuser for select to varto_account_owner
    using (true);
