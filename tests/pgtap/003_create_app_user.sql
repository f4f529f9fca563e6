-- "Buat User": one server function creates the login of a listed user; hostile names create
-- nothing, clerks cannot call it, and the password only ever arrives as a SCRAM verifier.
begin;
select plan(26);

insert into ivarto_db3.vuser (vuser, tipe, kd_div, iupdate)
values ('tap_newuser', 'OPERATOR', '220', '0');

set local role admin;

select throws_ok(format($$ select ivarto_db3.create_app_user(%L, 'SCRAM-SHA-256$4096:a2FsaW1iby1wZ3RhcC0wMQ==$9YBPzhenZazwx5GR+EaysqgThd3IIAuJZRfyW0NNSm8=:IBrV51uXKoMx1vaeBy7LumlFtlTceFDhoN3sNrL6C8s=') $$, n),
                 '42602', null, 'hostile or unusable name refused: ' || n)
from unnest(array['x; drop role admin', 'x'' login superuser --', 'o''hara', 'Budi',
                  'TAP_NEWUSER', repeat('a', 31), '', ' tap_newuser', '1abc', 'pg_monitor2',
                  'varto_admin', 'public', 'postgres', 'a"b', 'tap newuser']) n;

select throws_ok($$ select ivarto_db3.create_app_user(null, 'x') $$, '42602', null,
                 'a missing name is refused');

-- Other tests may create roles meanwhile, so the check names what an injection would make.
select is_empty($$ select rolname from pg_roles
                   where rolname in ('x', 'o''hara', 'budi2', 'tap_newuser', 'a"b', 'tap newuser',
                                     ' tap_newuser', '1abc', 'pg_monitor2', repeat('a', 31))
                      or lower(rolname) in ('tap_newuser')
                      or rolname like 'x%' $$,
                'the refused calls created no role');
select has_role('admin', 'the administrator login still exists');

select throws_ok($$ select ivarto_db3.create_app_user('tap_other', 'SCRAM-SHA-256$4096:a2FsaW1iby1wZ3RhcC0wMQ==$9YBPzhenZazwx5GR+EaysqgThd3IIAuJZRfyW0NNSm8=:IBrV51uXKoMx1vaeBy7LumlFtlTceFDhoN3sNrL6C8s=') $$,
                 'P0002', 'User tap_other belum ada di daftar user !',
                 'a name missing from the user list is refused');
select throws_ok($$ select ivarto_db3.create_app_user('tap_newuser', 'tap_newuser') $$,
                 '28P01', 'Password user tap_newuser harus dikirim sebagai verifier SCRAM !',
                 'a clear-text password is refused');
select throws_ok($$ select ivarto_db3.create_app_user('budi', 'SCRAM-SHA-256$4096:a2FsaW1iby1wZ3RhcC0wMQ==$9YBPzhenZazwx5GR+EaysqgThd3IIAuJZRfyW0NNSm8=:IBrV51uXKoMx1vaeBy7LumlFtlTceFDhoN3sNrL6C8s=') $$,
                 '42710', 'User budi sudah ada !', 'an existing login is reported');

select lives_ok($$ select ivarto_db3.create_app_user('tap_newuser', 'SCRAM-SHA-256$4096:a2FsaW1iby1wZ3RhcC0wMQ==$9YBPzhenZazwx5GR+EaysqgThd3IIAuJZRfyW0NNSm8=:IBrV51uXKoMx1vaeBy7LumlFtlTceFDhoN3sNrL6C8s=') $$,
                'an administrator creates the login of a listed user');

reset role;
select ok((select rolcanlogin and not rolsuper and not rolcreaterole and not rolcreatedb
           from pg_roles where rolname = 'tap_newuser'),
          'the new login is a plain login');
select ok(pg_has_role('tap_newuser', 'varto_operator', 'MEMBER'),
          'the new login is a clerk (varto_operator)');
select ok(not pg_has_role('tap_newuser', 'varto_admin', 'MEMBER'),
          'the new login is no administrator');
select is((select rolpassword from pg_authid where rolname = 'tap_newuser'),
          'SCRAM-SHA-256$4096:a2FsaW1iby1wZ3RhcC0wMQ==$9YBPzhenZazwx5GR+EaysqgThd3IIAuJZRfyW0NNSm8=:IBrV51uXKoMx1vaeBy7LumlFtlTceFDhoN3sNrL6C8s=',
          'the stored password is the verifier sent');

select * from finish();
rollback;
