-- Schemas, tables, views and the columns (with their widths) that the client reads.
begin;

create temporary table expected_column (
    sch  name,
    rel  name,
    col  name,
    typ  text
) on commit drop;

insert into expected_column values
    ('ivarto_db3', 'vuser', 'vuser', 'character varying(30)'),
    ('ivarto_db3', 'vuser', 'tipe', 'character varying(16)'),
    ('ivarto_db3', 'vuser', 'kd_div', 'character varying(5)'),
    ('ivarto_db3', 'vuser', 'isaktif', 'character varying(1)'),
    ('ivarto_db3', 'vuser', 'iupdate', 'character varying(1)'),
    ('ivarto_db3', 'divisi', 'kd_div', 'character varying(5)'),
    ('ivarto_db3', 'divisi', 'kd_parent', 'character varying(5)'),
    ('ivarto_db3', 'divisi', 'nama_divisi', 'character varying(50)'),
    ('ivarto_db3', 'divisi', 'lvl', 'integer'),
    ('ivarto_db3', 'vdivisi', 'lnama_divisi', 'character varying(80)'),
    ('ivarto_db3', 'vdivisi', 'lvl', 'integer'),
    ('ivarto_db3', 'menu_tipe', 'tipe', 'character varying(16)'),
    ('ivarto_db3', 'menu_tipe', 'keterangan', 'character varying(255)'),
    ('ivarto_db3', 'menu_tipe_detail', 'imenu', 'bigint'),
    ('ivarto_db3', 'menu_tipe_detail', 'tipe', 'character varying(16)'),
    ('ivarto_db3', 'menu_tipe_detail', 'nama_component', 'character varying(50)'),
    ('ivarto_db3', 'menu_tipe_detail', 'nama_menu', 'character varying(50)'),
    ('ivarto_db3', 'menu_tipe_detail', 'lvl', 'integer'),
    ('ivarto_db3', 'menu_tipe_detail', 'hak_browse', 'character varying(1)'),
    ('ivarto_db3', 'menu_tipe_detail', 'hak_input', 'character varying(1)'),
    ('ivarto_db3', 'menu_tipe_detail', 'hak_export', 'character varying(1)'),
    ('ivarto_db3', 'menu_tipe_detail', 'hak_design', 'character varying(1)'),
    ('ivarto_db3', 'vuser_menu', 'ivuser_menu', 'bigint'),
    ('ivarto_db3', 'vuser_menu', 'vuser', 'character varying(30)'),
    ('ivarto_db3', 'vuser_menu', 'imenu', 'bigint'),
    ('ivarto_db3', 'vuser_menu', 'hak_browse', 'character varying(1)'),
    ('ivarto_db3', 'vuser_menu', 'hak_input', 'character varying(1)'),
    ('ivarto_db3', 'vuser_menu', 'hak_export', 'character varying(1)'),
    ('ivarto_db3', 'vuser_menu', 'hak_design', 'character varying(1)'),
    ('ivarto_db3', 'myinfo', 'myinfo', 'character varying(255)'),
    ('ivarto_db3', 'myinfo', 'tgl_insert', 'timestamp(0) without time zone'),
    ('ivarto_db3', 'myinfo', 'opr_insert', 'character varying(30)'),
    ('ivarto_db3', 'myinfo', 'tgl_aplikasi', 'timestamp(0) without time zone'),
    ('ivarto_db3', 'myinfo', 'tgl_banner', 'timestamp(0) without time zone'),
    ('ivarto_db3', 'myinfo', 'tgl_finish', 'timestamp(0) without time zone'),
    ('ivarto_db1', 'hak_jam', 'jam1', 'character varying(4)'),
    ('ivarto_db1', 'hak_jam', 'jam2', 'character varying(4)'),
    ('ivarto_db1', 'hak_jam', 'tgl_aplikasi', 'timestamp(0) without time zone'),
    ('ivarto_db3', 'vtransaksi', 'kd_transaksi', 'character varying(3)'),
    ('ivarto_db3', 'vtransaksi', 'nama_transaksi', 'character varying(50)'),
    ('ivarto_db3', 'vtransaksi', 'prefix', 'character varying(5)'),
    ('ivarto_db3', 'vtransaksi', 'pline', 'character varying(1)'),
    ('ivarto_db3', 'vtransaksi', 'pheader', 'character varying(1)'),
    ('ivarto_db3', 'vtransaksi', 'distribusi', 'character varying(80)'),
    ('ivarto_db3', 'vtransaksi', 'ttd1', 'character varying(30)'),
    ('ivarto_db3', 'vtransaksi', 'ttd4', 'character varying(30)'),
    ('ivarto_db3', 'vtransaksi', 'div1', 'character varying(30)'),
    ('ivarto_db3', 'vtransaksi', 'div4', 'character varying(30)'),
    ('ivarto_db3', 'vtransaksi', 'jab1', 'character varying(30)'),
    ('ivarto_db3', 'vtransaksi', 'jab4', 'character varying(30)'),
    ('ivarto_db3', 'vtransaksi', 'doc_iso', 'character varying(15)'),
    ('ivarto_db3', 'transaksi', 'sinopsis', 'text'),
    ('ivarto_db3', 'vsop', 'kd_transaksi', 'character varying(3)'),
    ('ivarto_db3', 'vsop', 'sinopsis', 'text'),
    ('ivarto_db3', 'jns_item', 'jns_brg', 'character varying(50)'),
    ('ivarto_db3', 'jns_item', 'kd_jns_item', 'character varying(6)'),
    ('ivarto_db3', 'jns_item', 'rek1', 'character varying(22)'),
    ('ivarto_db3', 'jns_item', 'rek4', 'character varying(22)'),
    ('ivarto_db3', 'satuan', 'satuan', 'character varying(12)'),
    ('ivarto_db3', 'satuan', 'kd_satuan', 'character varying(2)'),
    ('ivarto_db3', 'mu', 'mu', 'character varying(3)'),
    ('ivarto_db3', 'mu', 'kurs', 'numeric(18,4)'),
    ('ivarto_db3', 'item', 'kd_item', 'character varying(50)'),
    ('ivarto_db3', 'item', 'kd_jns_item', 'character varying(6)'),
    ('ivarto_db3', 'item', 'nama_item', 'character varying(50)'),
    ('ivarto_db3', 'item', 'diskripsi', 'character varying(255)'),
    ('ivarto_db3', 'item', 'kd_satuan', 'character varying(2)'),
    ('ivarto_db3', 'item', 'kd_kel', 'character varying(6)'),
    ('ivarto_db3', 'item', 'kd_sub_kel', 'character varying(12)'),
    ('ivarto_db3', 'item', 'kd_merk', 'character varying(50)'),
    ('ivarto_db3', 'item', 'isresep', 'character varying(1)'),
    ('ivarto_db3', 'item', 'isfixed', 'character varying(1)'),
    ('ivarto_db3', 'item', 'isjasa', 'character varying(1)'),
    ('ivarto_db3', 'item', 'rasio', 'numeric'),
    ('ivarto_db3', 'item', 'rasio2', 'numeric'),
    ('ivarto_db3', 'item', 'rasio3', 'numeric'),
    ('ivarto_db3', 'item', 'rasio_cones', 'numeric'),
    ('ivarto_db3', 'item', 'rasio_pallet', 'numeric'),
    ('ivarto_db3', 'item', 'min_stok', 'numeric'),
    ('ivarto_db3', 'item', 'kd_warna', 'character varying(6)'),
    ('ivarto_db3', 'item', 'kd_parent', 'character varying(50)'),
    ('ivarto_db3', 'item', 'kd_kemasan', 'character varying(50)'),
    ('ivarto_db3', 'item', 'kd_ik', 'character varying(50)'),
    ('ivarto_db3', 'item', 'kd_lama', 'character varying(10)'),
    ('ivarto_db3', 'item', 'helai', 'numeric'),
    ('ivarto_db3', 'item_detail', 'kd_item2', 'character varying(50)'),
    ('ivarto_db3', 'vitemall', 'kd_item', 'character varying(50)'),
    ('ivarto_db3', 'vitemall', 'satuan', 'character varying(12)'),
    ('ivarto_db3', 'vitemall', 'kd_sub_kel', 'character varying(12)'),
    ('ivarto_db3', 'vitemall', 'min_stok', 'numeric'),
    ('ivarto_db3', 'vitemall', 'isfixed', 'character varying(1)'),
    ('ivarto_db3', 'vitemall', 'rasio2', 'numeric'),
    ('ivarto_db3', 'vitemall2', 'lead_time', 'numeric'),
    ('ivarto_db3', 'vitemall2', 'nama_kelompok', 'character varying(50)'),
    ('ivarto_db3', 'vitemall2', 'nama_sub_kelompok', 'character varying(50)'),
    ('ivarto_db3', 'vitemall2', 'nama_merk', 'character varying(50)'),
    ('ivarto_db3', 'vitemall2', 'no_part', 'character varying(50)'),
    ('ivarto_db3', 'kelompok', 'kd_kel', 'character varying(6)'),
    ('ivarto_db3', 'kelompok', 'nama_kelompok', 'character varying(50)'),
    ('ivarto_db3', 'sub_kelompok', 'kd_sub_kel', 'character varying(12)'),
    ('ivarto_db3', 'sub_kelompok', 'nama_sub_kelompok', 'character varying(50)'),
    ('ivarto_db3', 'merk', 'kd_merk', 'character varying(50)'),
    ('ivarto_db3', 'merk', 'nama_merk', 'character varying(50)'),
    ('ivarto_db3', 'warna_baru', 'kd_warna', 'character varying(6)'),
    ('ivarto_db3', 'warna_baru', 'warna', 'character varying(50)'),
    ('ivarto_db3', 'warna_baru', 'jns_warna', 'character varying(10)'),
    ('ivarto_db3', 'warna_baru', 'cw', 'character varying(1)'),
    ('ivarto_db3', 'warna_baru', 'isfixed', 'character varying(1)'),
    ('ivarto_db3', 'warna_baru', 'tgl_insert', 'timestamp(0) without time zone'),
    ('ivarto_db3', 'warna_baru', 'opr_insert', 'character varying(30)'),
    ('ivarto_db3', 'sub_lokasi', 'kd_lokasi', 'character varying(6)'),
    ('ivarto_db3', 'sub_lokasi', 'kd_sub_lokasi', 'character varying(12)'),
    ('ivarto_db3', 'sub_lokasi', 'jns_lokasi', 'character varying(10)'),
    ('ivarto_db3', 'sub_lokasi', 'kd_benang', 'character varying(12)'),
    ('ivarto_db3', 'sub_lokasi', 'spesifikasi', 'character varying(50)'),
    ('ivarto_db3', 'sub_lokasi', 'satuan', 'character varying(30)'),
    ('ivarto_db3', 'vlokasiall', 'kode', 'character varying(12)'),
    ('ivarto_db3', 'vlokasiall', 'kps', 'numeric'),
    ('ivarto_db3', 'vlokasiall', 'eff', 'numeric'),
    ('ivarto_db3', 'vlokasiall', 'jml', 'numeric'),
    ('ivarto_db3', 'vresep', 'no_resep', 'character varying(22)'),
    ('ivarto_db3', 'vresep', 'versi', 'character varying(10)'),
    ('ivarto_db3', 'vresep', 'tgl', 'timestamp(0) without time zone'),
    ('ivarto_db3', 'vresep', 'no_desain', 'character varying(30)'),
    ('ivarto_db3', 'pabrik_mitra', 'nama_mitra', 'character varying(50)'),
    ('ivarto_db3', 'pabrik_mitra', 'kd_mitra', 'character varying(10)'),
    ('ivarto_db3', 'pabrik_mitra', 'alamat', 'character varying(50)'),
    ('ivarto_db3', 'pabrik_mitra', 'inisial', 'character varying(4)'),
    ('ivarto_db2', 'konstruksi', 'nama_konstruksi', 'character varying(50)'),
    ('ivarto_db2', 'konstruksi', 'kd_konstruksi', 'character varying(6)');

select plan(19 + (select count(*)::int from expected_column));

select has_schema(s, 'schema ' || s)
from unnest(array['ivarto_db1', 'ivarto_db2', 'ivarto_db3', 'ivarto_db4', 'qrnt02']) s;
select has_view('public', 'dual', 'dual exists');
select is((select count(*)::int from dual), 1, 'dual has one row');
select ok((select sysdate between localtimestamp - interval '1 minute' and localtimestamp + interval '1 minute'
           from dual), 'dual carries the server clock as sysdate');
select has_pk(s, t, format('%s.%s has a key the client saves by', s, t))
from (values ('ivarto_db3'::name, 'myinfo'::name), ('ivarto_db1', 'hak_jam')) as v(s, t);
select is((select count(*)::int from pg_class c join pg_namespace n on n.oid = c.relnamespace
           where c.relkind = 'r' and n.nspname in ('ivarto_db1', 'ivarto_db2', 'ivarto_db3')
             and c.relname in ('divisi', 'jns_item', 'satuan', 'mu', 'kelompok', 'sub_kelompok',
                               'merk', 'item', 'item_detail', 'warna_baru', 'sub_lokasi', 'resep',
                               'pabrik_mitra', 'konstruksi', 'transaksi', 'hak_jam', 'myinfo',
                               'menu_tipe', 'menu_tipe_detail', 'vuser', 'vuser_menu')
             and not exists (select 1 from pg_constraint k
                             where k.conrelid = c.oid and k.contype = 'p')), 0,
          'every master table has a primary key');
select has_sequence('ivarto_db3', 'no_register', 'the shared key sequence exists');
select has_role(r, 'group role ' || r)
from unnest(array['varto_operator', 'varto_approver', 'varto_admin', 'varto_account_owner']) r;
select is((select count(*)::int from (select a.*, a.rowid from ivarto_db3.myinfo a) x), 1,
          'statements carrying a.rowid run unchanged');
select is((select rolcreaterole from pg_roles where rolname = 'varto_admin'), false,
          'administrators do not hold CREATEROLE themselves');
select is((select count(*)::int from pg_roles
           where rolcreaterole and not rolsuper and rolcanlogin), 0,
          'no login role holds CREATEROLE');

select col_type_is(sch, rel, col, typ, format('%s.%s.%s is %s', sch, rel, col, typ))
from expected_column;

select * from finish();
rollback;
