-- Rebuilding a menu type ("Tipe Menu", "Buat Menu") or editing its rights never widens the
-- rights of its users; only building a user's own menu gives him the type's rights.
begin;
select plan(8);

insert into ivarto_db3.menu_tipe (tipe, keterangan) values ('TAP_REBUILD', 'pgTAP rebuild');
insert into ivarto_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse,
                                         hak_input, hak_export, hak_design) values
    ('TAP_REBUILD', 'HasilMesin1', '791. Hasil Mesin', 2, '1', '0', '0', '0'),
    ('TAP_REBUILD', 'ipeMenu1', 'Tipe Menu', 1, '0', '0', '0', '0');
insert into ivarto_db3.vuser (vuser, tipe, kd_div, iupdate) values ('tap_rb1', 'TAP_REBUILD', '220', '0');
-- His own right beyond the type's.
update ivarto_db3.vuser_menu m set hak_export = '1'
from ivarto_db3.menu_tipe_detail d
where d.imenu = m.imenu and m.vuser = 'tap_rb1' and d.nama_component = 'HasilMesin1';

create temporary view tap_rights as
    select a.nama_component::text as item, b.hak_browse::text as b, b.hak_input::text as i,
           b.hak_export::text as e, b.hak_design::text as d
    from ivarto_db3.menu_tipe_detail a, ivarto_db3.vuser_menu b
    where a.imenu = b.imenu and b.vuser = 'tap_rb1';

-- Editing the template reaches no user.
update ivarto_db3.menu_tipe_detail set hak_input = '1', hak_design = '1' where tipe = 'TAP_REBUILD';
select results_eq($$ select * from tap_rights order by item $$,
                  $$ values ('HasilMesin1', '1', '0', '1', '0'), ('ipeMenu1', '0', '0', '0', '0') $$,
                  'ticking a right in the template gives it to no user');

-- "Buat Menu": every row deleted, every item inserted anew with all four rights.
delete from ivarto_db3.menu_tipe_detail where tipe = 'TAP_REBUILD';
select is((select count(*)::int from ivarto_db3.vuser_menu where vuser = 'tap_rb1'), 0,
          'the old rows take the user''s rows with them');
insert into ivarto_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse,
                                         hak_input, hak_export, hak_design) values
    ('TAP_REBUILD', 'ipeMenu1', 'Tipe Menu', 1, '1', '1', '1', '1'),
    ('TAP_REBUILD', 'HasilMesin1', '791. Hasil Mesin', 2, '1', '1', '1', '1'),
    ('TAP_REBUILD', 'Keluar1', 'Keluar', 1, '1', '1', '1', '1');
select results_eq($$ select * from tap_rights order by item $$,
                  $$ values ('HasilMesin1', '1', '0', '1', '0'), ('Keluar1', '0', '0', '0', '0'),
                            ('ipeMenu1', '0', '0', '0', '0') $$,
                  'after the rebuild each user keeps his own rights; a new item gives none');
select is_empty($$ select 1 from ivarto_db3.vuser_menu_kept where tipe = 'TAP_REBUILD' $$,
                'the kept rights are used up by the rebuild');

-- A second user of the type added after the rebuild takes the type's rights.
insert into ivarto_db3.vuser (vuser, tipe, kd_div, iupdate) values ('tap_rb2', 'TAP_REBUILD', '220', '0');
select is((select count(*)::int from ivarto_db3.vuser_menu
           where vuser = 'tap_rb2' and hak_input = '1'), 3,
          'a user given the type gets the type''s rights');

-- An item taken out and put back later: the user's own rights come back, not the template's.
delete from ivarto_db3.menu_tipe_detail where tipe = 'TAP_REBUILD' and nama_component = 'ipeMenu1';
insert into ivarto_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse,
                                         hak_input, hak_export, hak_design)
    values ('TAP_REBUILD', 'ipeMenu1', 'Tipe Menu', 1, '1', '1', '1', '1');
select results_eq($$ select * from tap_rights where item = 'ipeMenu1' $$,
                  $$ values ('ipeMenu1', '0', '0', '0', '0') $$,
                  'an item put back into the type gives back the user''s own rights');

-- "Otoritas User", "Buat Menu": the user's rows are made from the template.
select is(ivarto_db3.buat_menu_user('tap_rb1'), 3, 'building the user''s menu makes his rows');
select results_eq($$ select * from tap_rights order by item $$,
                  $$ values ('HasilMesin1', '1', '1', '1', '1'), ('Keluar1', '1', '1', '1', '1'),
                            ('ipeMenu1', '1', '1', '1', '1') $$,
                  'building the user''s menu gives him the type''s rights');

select * from finish();
rollback;
