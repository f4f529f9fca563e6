-- A user's menu type fills his rights rows; the rows follow type changes and new menu items.
begin;
select plan(17);

insert into ivarto_db3.menu_tipe (tipe, keterangan) values ('TAP_TIPE', 'pgTAP type');
insert into ivarto_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse,
                                         hak_input, hak_export, hak_design) values
    ('TAP_TIPE', 'File1', 'File', 0, '1', '1', '1', '1'),
    ('TAP_TIPE', 'HasilMesin1', '791. Hasil Mesin', 2, '1', '0', '1', '0'),
    ('TAP_TIPE', 'ipeMenu1', 'Tipe Menu', 1, '0', '0', '0', '0');

insert into ivarto_db3.vuser (vuser, tipe, kd_div, iupdate) values ('tap_u1', 'OPERATOR', '220', '0');

select is((select count(*)::int from ivarto_db3.vuser_menu where vuser = 'tap_u1'),
          (select count(*)::int from ivarto_db3.menu_tipe_detail where tipe = 'OPERATOR'),
          'a new user gets one rights row per item of his type');
select is_empty($$
    select d.imenu, d.hak_browse, d.hak_input, d.hak_export, d.hak_design
    from ivarto_db3.menu_tipe_detail d where d.tipe = 'OPERATOR'
    except
    select m.imenu, m.hak_browse, m.hak_input, m.hak_export, m.hak_design
    from ivarto_db3.vuser_menu m where m.vuser = 'tap_u1' $$,
    'the four rights are copied from the type');

update ivarto_db3.vuser set tipe = 'TAP_TIPE' where vuser = 'tap_u1';
select set_eq($$ select imenu from ivarto_db3.vuser_menu where vuser = 'tap_u1' $$,
              $$ select imenu from ivarto_db3.menu_tipe_detail where tipe = 'TAP_TIPE' $$,
              'changing the type replaces the rights rows by the new type''s items');
select results_eq($$
    select a.nama_component::text, b.hak_browse::text, b.hak_input::text, b.hak_export::text,
           b.hak_design::text
    from ivarto_db3.menu_tipe_detail a, ivarto_db3.vuser_menu b
    where a.imenu = b.imenu and b.vuser = 'tap_u1' order by a.imenu $$,
    $$ values ('File1', '1', '1', '1', '1'), ('HasilMesin1', '1', '0', '1', '0'),
              ('ipeMenu1', '0', '0', '0', '0') $$,
    'the logon rights query reads the new type''s rights');

-- Own changes to a user's rights survive saves that do not change his type.
update ivarto_db3.vuser_menu m set hak_input = '1'
from ivarto_db3.menu_tipe_detail d
where d.imenu = m.imenu and m.vuser = 'tap_u1' and d.nama_component = 'HasilMesin1';
update ivarto_db3.vuser set kd_div = '310', tipe = 'TAP_TIPE' where vuser = 'tap_u1';
select is((select m.hak_input::text from ivarto_db3.vuser_menu m
           join ivarto_db3.menu_tipe_detail d on d.imenu = m.imenu
           where m.vuser = 'tap_u1' and d.nama_component = 'HasilMesin1'), '1',
          'saving the user without a type change keeps his own rights');

insert into ivarto_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl)
values ('TAP_TIPE', 'Keluar1', 'Keluar', 1);
select is((select count(*)::int from ivarto_db3.vuser_menu where vuser = 'tap_u1'), 4,
          'an item added to the type reaches its users');

delete from ivarto_db3.menu_tipe_detail where tipe = 'TAP_TIPE' and nama_component = 'File1';
select is((select count(*)::int from ivarto_db3.vuser_menu where vuser = 'tap_u1'), 3,
          'an item deleted from the type leaves its users');

select is(ivarto_db3.buat_menu_user('tap_u1'), 3, 'buat_menu_user rebuilds the rows of the type');
select is((select m.hak_input::text from ivarto_db3.vuser_menu m
           join ivarto_db3.menu_tipe_detail d on d.imenu = m.imenu
           where m.vuser = 'tap_u1' and d.nama_component = 'HasilMesin1'), '0',
          'rebuilding takes the rights of the type again');
select throws_ok($$ select ivarto_db3.buat_menu_user('tap_nobody') $$, 'P0002',
                 'User tap_nobody tidak ada !', 'rebuilding an unknown user is refused');

update ivarto_db3.vuser set tipe = null where vuser = 'tap_u1';
select is((select count(*)::int from ivarto_db3.vuser_menu where vuser = 'tap_u1'), 0,
          'a user without a type has no rights rows');

insert into ivarto_db3.vuser (vuser, tipe, kd_div, iupdate) values ('  TAP_U2 ', 'TAP_TIPE', '220', '0');
select ok(exists (select 1 from ivarto_db3.vuser where vuser = 'tap_u2'),
          'a user name is stored trimmed and in lower case');
select throws_ok($$ insert into ivarto_db3.vuser (vuser, iupdate) values ('x; drop role admin', '0') $$,
                 '23514', null, 'a user name that is no plain login name is refused');
select throws_ok($$ insert into ivarto_db3.vuser (vuser, iupdate) values (repeat('a', 31), '0') $$,
                 null, null, 'a user name longer than 30 is refused');

delete from ivarto_db3.vuser where vuser = 'tap_u2';
select is((select count(*)::int from ivarto_db3.vuser_menu where vuser = 'tap_u2'), 0,
          'deleting a user deletes his rights rows');

select throws_ok($$ update ivarto_db3.menu_tipe_detail set hak_input = ' 1' where tipe = 'TAP_TIPE' $$,
                 null, null, 'a right other than ''0'' or ''1'' cannot be stored');

select ok((select count(distinct m.vuser) from ivarto_db3.vuser_menu m
           where m.vuser in ('admin', 'budi', 'spv')) = 3,
          'the demo logons have their rights rows');

select * from finish();
rollback;
