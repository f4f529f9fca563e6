-- Demo logons. The password of each is its user name, as the application's own account
-- creation sets it; only SCRAM verifiers are written here, never the passwords themselves.
-- Logins are cluster-wide, so a second database of the same cluster reuses them.

do $$
declare
    r record;
begin
    for r in
        select *
        from (values
            ('admin', 'SCRAM-SHA-256$4096:iqFz2Vu/+hanB2Ae6PcbAg==$+NblwtVtDdrdVi8tzkCDZceUhfaZiW59APqRVZ7O3cI=:uPA0nKUfcg121m1ZEoYohXWbtnkF0w3vMIMyS3eNmCM='),
            ('budi', 'SCRAM-SHA-256$4096:VyDsObd5dUM9cAGRpPnf7g==$OOV/idZrz7RF+HaV+J84ulHUeWb9ST3OKfFGbQMC2i0=:9DKgXTthZt4yVqBmtGKNEHenraLSGLpD90EEfJ3FZQI='),
            ('spv', 'SCRAM-SHA-256$4096:TP1AOxVCmqrSPit/XJckCQ==$a3GXRupNQV0Zh8D2IdGZVo3tY3W+kG+ANIAb6KEVTfQ=:lfvBC5IcxRZ8ixnPAnUXGPY9sNb3A6Uibx5tZaLNsIw='))
            as v(name, verifier)
    loop
        if not exists (select 1 from pg_roles where rolname = r.name) then
            execute format('create role %I login password %L', r.name, r.verifier);
        end if;
        execute format('grant varto_operator to %I', r.name);
    end loop;
end
$$;

grant varto_admin to admin;
grant varto_approver to admin;
grant varto_approver to spv;

-- Setting the menu type fills each user's rights from it.
insert into ivarto_db3.vuser (vuser, tipe, kd_div, isaktif, iupdate) values
    ('admin', 'ADMIN', '220', '1', '0'),
    ('budi', 'OPERATOR', '220', '1', '1'),
    ('spv', 'OPERATOR', '220', '1', '1')
on conflict (vuser) do nothing;
