-- Master rules of the server (division tree, audit stamps, input hours) and the demo data that
-- makes the client usable at once.
begin;
select plan(24);

-- Division tree: LVL follows the parent, loops are refused, the view indents by level.
insert into ivarto_db3.divisi (kd_div, kd_parent, nama_divisi) values ('T1', null, 'TAP ROOT');
insert into ivarto_db3.divisi (kd_div, kd_parent, nama_divisi, lvl) values ('T2', 'T1', 'TAP CHILD', 7);
insert into ivarto_db3.divisi (kd_div, kd_parent, nama_divisi) values ('T3', 'T2', 'TAP GRANDCHILD');
select results_eq($$ select kd_div::text, lvl from ivarto_db3.divisi where kd_div like 'T_' order by kd_div $$,
                  $$ values ('T1', 0), ('T2', 1), ('T3', 2) $$,
                  'LVL is the depth in the tree whatever the row says');
select is((select lnama_divisi::text from ivarto_db3.vdivisi where kd_div = 'T3'),
          '      TAP GRANDCHILD', 'vdivisi indents three blanks per level');
select throws_ok($$ update ivarto_db3.divisi set kd_parent = 'T3' where kd_div = 'T1' $$,
                 'P0001', 'Parent T3 membuat lingkaran di pohon divisi !',
                 'a parent below the division is refused');
select throws_ok($$ update ivarto_db3.divisi set kd_parent = 'T1' where kd_div = 'T1' $$,
                 'P0001', 'Divisi T1 tidak boleh menjadi parent dirinya sendiri !',
                 'a division cannot be its own parent');
update ivarto_db3.divisi set kd_parent = '220' where kd_div = 'T1';
select results_eq($$ select kd_div::text, lvl from ivarto_db3.divisi where kd_div like 'T_' order by kd_div $$,
                  $$ values ('T1', 2), ('T2', 3), ('T3', 4) $$,
                  'moving a division moves its children down the tree');
select throws_ok($$ insert into ivarto_db3.divisi (kd_div, kd_parent) values ('T9', 'NONE') $$,
                 '23503', null, 'a parent must exist');

-- Audit stamps come from the server.
set local role admin;
update ivarto_db3.myinfo set myinfo = 'tap banner', opr_insert = 'someone', tgl_insert = '2001-01-01';
reset role;
select is((select opr_insert::text from ivarto_db3.myinfo), 'admin',
          'myinfo records the saving account, not the one the client names');
select ok((select tgl_insert from ivarto_db3.myinfo) > timestamp '2020-01-01',
          'myinfo records the server time of the save');
set local role admin;
insert into ivarto_db3.warna_baru (kd_warna, warna, isfixed) values ('TAPW1', 'TAP', '1');
reset role;
select is((select opr_insert::text from ivarto_db3.warna_baru where kd_warna = 'TAPW1'), 'admin',
          'a new colour is stamped with its inserting account');
update ivarto_db3.warna_baru set warna = 'TAP 2' where kd_warna = 'TAPW1';
select is((select opr_insert::text from ivarto_db3.warna_baru where kd_warna = 'TAPW1'), 'admin',
          'a change that does not touch the stamp keeps it');

-- Input hours hold four-digit times; the table holds one row.
select throws_ok($$ update ivarto_db1.hak_jam set jam1 = '2500' $$, '23514', null,
                 'an input hour must be a time hhmm');
select throws_ok($$ update ivarto_db1.hak_jam set jam2 = '7:00' $$, '23514', null,
                 'an input hour has four digits');
select throws_ok($$ insert into ivarto_db1.hak_jam (jam1, jam2) values ('0700', '0900') $$,
                 '23505', null, 'there is only one row of input hours');
select ok((select not (jam1::int <= to_char(localtimestamp, 'hh24mi')::int
                       and to_char(localtimestamp, 'hh24mi')::int <= jam2::int)
           from ivarto_db1.hak_jam),
          'the demo input hours never block browsing');

-- Demo data.
select set_eq($$ select kd_transaksi::text from ivarto_db3.vtransaksi $$,
              $$ values ('791'), ('792'), ('793'), ('794'), ('795'), ('796'), ('797'), ('798'),
                        ('799'), ('804'), ('807'), ('810'), ('811'), ('812'), ('813'), ('814'),
                        ('881'), ('882'), ('883'), ('884'), ('885'), ('886'), ('681'), ('682'),
                        ('683'), ('684'), ('685'), ('686'), ('687'), ('688'), ('689'),
                        ('L01'), ('L02'), ('L03'), ('30') $$,
              'a transaction type for every code of the menu and the signatures of the stock reports');
select is_empty($$ select kd_transaksi from ivarto_db3.vtransaksi
                   where coalesce(ttd1, '') = '' or coalesce(div1, '') = '' or coalesce(jab1, '') = ''
                      or coalesce(doc_iso, '') = '' or coalesce(distribusi, '') = ''
                      or coalesce(prefix, '') = '' $$,
                'every transaction type has signatories, DOC_ISO, distribution and prefix');
select set_eq($$ select kd_lokasi::text from ivarto_db3.sub_lokasi where jns_lokasi = 'MESIN' $$,
              $$ values ('10'), ('21'), ('22') $$, 'machines at every production station');
select ok((select count(*) = 5 from ivarto_db3.sub_lokasi
           where kd_sub_lokasi in ('10-00000', '21-10000', '22-10000', '30-00000', '40-10000')),
          'the preset sub-locations of the document windows exist');
select is_empty($$ select l.kd_sub_lokasi from ivarto_db3.vlokasiall l
                   where l.jns_lokasi = 'MESIN' and l.kd_lokasi in ('21', '22')
                     and not exists (select 1 from ivarto_db3.vitemall a
                                     where a.kd_jns_item = l.kd_lokasi and a.kd_sub_kel = l.kd_benang) $$,
                'every dyeing and drying machine finds items of its yarn group');
select set_eq($$ select distinct kd_jns_item::text from ivarto_db3.vitemall where rasio > 0 and kd_kel = '10' $$,
              $$ values ('10'), ('21'), ('22'), ('30') $$,
              'yarn items with ratios at stations 10, 21, 22 and 30');
select ok((select count(*) = 5 from ivarto_db3.divisi where kd_div in ('220', '310', '311', '312', '313')),
          'the divisions of the documents exist');
select is((select count(*)::int from ivarto_db3.menu_tipe_detail where tipe = 'ADMIN'),
          (select count(*)::int from ivarto_db3.menu_tipe_detail where tipe = 'OPERATOR'),
          'both menu types list the same menu');
select is_empty($$ select d.nama_component from ivarto_db3.menu_tipe_detail d
                   where d.tipe = 'OPERATOR' and d.nama_component in
                         ('ipeMenu1', 'OtoritasUser1', 'JenisjenisTransaksiBukti1', 'InfoGlobal1',
                          'ProsesAwalTahun1')
                     and '1' in (d.hak_browse, d.hak_input, d.hak_export, d.hak_design) $$,
                'the clerks'' type has no right on the administration items');
select ok((select myinfo <> '' and tgl_banner > localtimestamp and tgl_aplikasi < localtimestamp
           from ivarto_db3.myinfo),
          'the banner runs ahead and the release date lies in the past');

select * from finish();
rollback;
