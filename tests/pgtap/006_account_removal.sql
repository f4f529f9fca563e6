-- A user taken off the user list (or renamed) loses his login; roles that are not application
-- accounts are left alone, and a listed user's login cannot be taken directly.
begin;
select plan(12);

-- tap_gone and tap_moved are application clerks; tap_plain is a login outside the groups and
-- tap_dba a login with more than a clerk's attributes, both listed by mistake.
create role tap_gone login in role varto_operator;
create role tap_moved login in role varto_operator;
create role tap_plain login;
create role tap_dba login createdb in role varto_operator;
insert into ivarto_db3.vuser (vuser, tipe, kd_div, iupdate)
values ('tap_gone', 'OPERATOR', '220', '0'), ('tap_moved', 'OPERATOR', '220', '0'),
       ('tap_plain', 'OPERATOR', '220', '0'), ('tap_dba', 'OPERATOR', '220', '0');

set local role admin;

select throws_ok($$ select ivarto_db3.drop_app_user('tap_gone') $$, '55006',
                 'User tap_gone masih ada di daftar user !',
                 'the login of a listed user cannot be taken directly');
select lives_ok($$ delete from ivarto_db3.vuser where vuser = 'tap_gone' $$,
                'an administrator deletes a user');
select lives_ok($$ update ivarto_db3.vuser set vuser = 'tap_moved2' where vuser = 'tap_moved' $$,
                'an administrator renames a user');
select lives_ok($$ delete from ivarto_db3.vuser where vuser in ('tap_plain', 'tap_dba') $$,
                'users whose roles are no application accounts are deleted');
select lives_ok($$ select ivarto_db3.drop_app_user('tap_never_made') $$,
                'a name without a login needs nothing');
select lives_ok($$ update ivarto_db3.vuser set kd_div = kd_div where vuser = 'budi' $$,
                'saving a user unchanged keeps his login');

reset role;
select hasnt_role('tap_gone', 'the deleted user''s login is gone');
select hasnt_role('tap_moved', 'the renamed user''s old login is gone');
select has_role('tap_plain', 'a login outside the application groups is left alone');
select has_role('tap_dba', 'a login with more than a clerk''s attributes is left alone');
select has_role('budi', 'the unchanged user keeps his login');

set local role budi;
select throws_ok($$ select ivarto_db3.drop_app_user('tap_plain') $$, '42501', null,
                 'a clerk cannot call it');
reset role;

select * from finish();
rollback;
