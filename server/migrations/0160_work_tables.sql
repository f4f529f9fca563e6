-- Work tables of the information and report windows. Each behaves like a temporary table of
-- the session that fills it: rows live in ivarto_work.<name> with the filling session's key in
-- SID, the view ivarto_db3.<name> shows the caller's rows only, and every INSERT statement first
-- removes the caller's previous fill (and the rows of sessions that have ended). Clients and
-- procedures fill through the view or the table alike; the fill is read in autocommit too.

create schema if not exists ivarto_work;
revoke all on schema ivarto_work from public;

-- Backend pid plus backend start time: unique for the life of the cluster, so a reused pid never
-- sees an ended session's rows. Runs as the owner, who may read the start time of every session
-- (a clerk under SET ROLE could not read his own), and nothing a session sets can change it.
create or replace function ivarto_db3.sesi_kunci() returns text
    language sql stable parallel restricted
    security definer
    set search_path = pg_catalog
    as $$
        select pg_backend_pid()::text || '.'
               || (extract(epoch from a.backend_start) * 1000000)::bigint::text
        from pg_stat_get_activity(pg_backend_pid()) a
    $$;

create or replace function ivarto_db3.trg_kerja_ganti() returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
begin
    -- The activity list is otherwise frozen for the transaction; a session may have ended since.
    perform pg_stat_clear_snapshot();
    execute format('delete from ivarto_work.%I w where w.sid = $1', tg_table_name)
        using ivarto_db3.sesi_kunci();
    -- Rows of ended sessions go too, unless another fill is already removing them.
    execute format(
        'delete from ivarto_work.%1$I w where w.ctid in (select x.ctid from ivarto_work.%1$I x'
        ' where x.sid not in (select a.pid::text || ''.'' || (extract(epoch from a.backend_start)'
        ' * 1000000)::bigint::text from pg_stat_activity a where a.backend_start is not null)'
        ' for update skip locked)', tg_table_name);
    return null;
end
$$;

revoke all on function ivarto_db3.trg_kerja_ganti() from public;

-- Creates ivarto_work.<name> (columns + sid), its fill trigger and the session view.
create or replace function ivarto_work.buat_tabel_kerja(p_nama text, p_kolom text) returns void
    language plpgsql
    as $$
declare
    v_daftar text;
begin
    execute format('create table ivarto_work.%I (%s, sid text not null default ivarto_db3.sesi_kunci())',
                   p_nama, p_kolom);
    execute format('create index on ivarto_work.%I (sid)', p_nama);
    execute format('create trigger %1$s_ganti before insert on ivarto_work.%1$I'
                   ' for each statement execute function ivarto_db3.trg_kerja_ganti()', p_nama);
    select string_agg(quote_ident(a.attname), ', ' order by a.attnum) into v_daftar
    from pg_attribute a
    where a.attrelid = format('ivarto_work.%I', p_nama)::regclass
      and a.attnum > 0 and not a.attisdropped and a.attname <> 'sid';
    execute format('create or replace view ivarto_db3.%1$I as select %2$s from ivarto_work.%1$I'
                   ' where sid = ivarto_db3.sesi_kunci()', p_nama, v_daftar);
    execute format('grant select, insert on ivarto_db3.%I to varto_operator', p_nama);
end
$$;

select ivarto_work.buat_tabel_kerja('temp_lookup_gw',
    'kd_item varchar(50), kd_warna varchar(6), warna varchar(128), awal_thn numeric,
     awal_tgl numeric, qty_in numeric, qty_out numeric, tgl_stok timestamp(0)');

select ivarto_work.buat_tabel_kerja('temp_mutasi_gw',
    'kd_item varchar(50), kd_warna varchar(6), no_benang varchar(225), warna varchar(128),
     awal_thn numeric, awal_tgl numeric, qty_in numeric, qty_in2 numeric, qty_out numeric,
     qty_out2 numeric, tgl timestamp(0), no_nota varchar(22), keterangan varchar(255)');

-- Station work tables: the year-start columns plus the columns of the WIP grid.
select ivarto_work.buat_tabel_kerja('temp_mutasi_softcone0',
    'kd_item varchar(15), nama_item varchar(50), awal_thn numeric, awal_thn2 numeric,
     awal_tgl numeric, awal_tgl2 numeric, qty_in numeric, qty_in2 numeric, qty_out numeric,
     qty_out2 numeric, in_bon_kg numeric, in_bon_ball numeric, in_retur_kg numeric,
     in_retur_ball numeric, in_koreksi_kg numeric, in_koreksi_ball numeric,
     out_hasil_kg numeric, out_hasil_ball numeric, out_retur_kg numeric, out_retur_ball numeric,
     out_koreksi_kg numeric, out_koreksi_ball numeric');

select ivarto_work.buat_tabel_kerja('temp_mutasi_softcone1',
    'kd_item varchar(15), nama_item varchar(50), awal_thn numeric, awal_thn2 numeric,
     awal_tgl numeric, awal_tgl2 numeric, qty_in numeric, qty_in2 numeric, qty_out numeric,
     qty_out2 numeric, in_hasil_kg numeric, in_hasil_pcs numeric, in_retur_kg numeric,
     in_retur_pcs numeric, in_repro_kg numeric, in_repro_pcs numeric, in_koreksi_kg numeric,
     in_koreksi_pcs numeric, out_st_kg numeric, out_st_pcs numeric, out_proses_kg numeric,
     out_proses_pcs numeric, out_koreksi_kg numeric, out_koreksi_pcs numeric');

select ivarto_work.buat_tabel_kerja('temp_mutasi_pengeringan0',
    'kd_item varchar(15), nama_item varchar(50), awal_thn numeric, awal_thn2 numeric,
     awal_tgl numeric, awal_tgl2 numeric, qty_in numeric, qty_in2 numeric, qty_out numeric,
     qty_out2 numeric, in_st_kg numeric, in_st_pcs numeric, in_repro_kg numeric,
     in_repro_pcs numeric, out_hp_kg numeric, out_hp_pcs numeric, out_koreksi_kg numeric,
     out_koreksi_pcs numeric');

select ivarto_work.buat_tabel_kerja('temp_mutasi_pengeringan1',
    'kd_item varchar(15), nama_item varchar(50), awal_thn numeric, awal_thn2 numeric,
     awal_tgl numeric, awal_tgl2 numeric, qty_in numeric, qty_in2 numeric, qty_out numeric,
     qty_out2 numeric, in_hp_kg numeric, in_hp_pcs numeric, in_koreksi_kg numeric,
     in_koreksi_pcs numeric, out_st_kg numeric, out_st_pcs numeric, out_repro_kg numeric,
     out_repro_pcs numeric, out_koreksi_kg numeric, out_koreksi_pcs numeric');

-- The dyeing WIP grid; the window also fills it with its own INSERT by column position.
select ivarto_work.buat_tabel_kerja('vinfomutasicelup',
    'kd_item varchar(50), kd_jns_item varchar(6), nama_item varchar(255), kd_satuan varchar(2),
     satuan varchar(12), awal1 numeric, awal2 numeric, koreksi1 numeric, koreksi2 numeric,
     masuk1 numeric, masuk2 numeric, repro1 numeric, repro2 numeric, masuk3 numeric,
     masuk4 numeric, keluar1 numeric, keluar2 numeric, keluar3 numeric, keluar4 numeric,
     kd_sub_kel varchar(12), warna varchar(50), no_batch varchar(50), keluar5 numeric,
     keluar6 numeric');

-- "Info Mutasi Stok 2", filled by the window's INSERT by position (22 columns).
select ivarto_work.buat_tabel_kerja('vinfomutasigw',
    'kd_item varchar(50), kd_jns_item varchar(6), nama_item varchar(255), kd_satuan varchar(2),
     satuan varchar(12), awal1 numeric, awal2 numeric, masuk1 numeric, masuk2 numeric,
     masuk3 numeric, masuk4 numeric, masuk5 numeric, keluar1 numeric, keluar2 numeric,
     keluar3 numeric, keluar4 numeric, keluar5 numeric, keluar6 numeric, keluar7 numeric,
     kd_sub_kel varchar(12), warna varchar(50), no_batch varchar(50)');

select ivarto_work.buat_tabel_kerja('vinfomutasigw1_detail',
    'kd_item varchar(50), kd_jns_item varchar(6), nama_item varchar(255), kd_satuan varchar(2),
     satuan varchar(12), kd_sub_kel varchar(12), warna varchar(50), no_batch varchar(50),
     awal1 numeric, awal2 numeric, masuk1 numeric, masuk2 numeric, masuk3 numeric,
     masuk4 numeric, masuk5 numeric, masuk6 numeric, masuk7 numeric, keluar1 numeric,
     keluar2 numeric, keluar3 numeric, keluar4 numeric, keluar5 numeric, keluar6 numeric,
     keluar7 numeric, keluar8 numeric, keluar9 numeric');

select ivarto_work.buat_tabel_kerja('wip_jetdyeing',
    'kd_konstruksi varchar(10), nama_konstruksi varchar(100), qty_awl numeric, qty_awl2 numeric,
     qty1 numeric, qty2 numeric, qty3 numeric, qty4 numeric, qty5 numeric, qty6 numeric,
     qty7 numeric, qty8 numeric, qty9 numeric, qty10 numeric, qty11 numeric, qty12 numeric,
     qty13 numeric, qty14 numeric, qty15 numeric, rasio2 numeric, satuan varchar(15)');

select ivarto_work.buat_tabel_kerja('lap_produksi',
    'nama_item varchar(50), qty1 numeric, qty2 numeric, qty3 numeric, qty4 numeric,
     qty5 numeric, qty6 numeric, qty7 numeric, qty8 numeric, qty9 numeric, qty10 numeric,
     no_benang numeric');

select ivarto_work.buat_tabel_kerja('lap_keluargw',
    'nama_item varchar(50), qty1 numeric, qty2 numeric, qty3 numeric, qty4 numeric,
     qty5 numeric, qty6 numeric, qty7 numeric, qty8 numeric, no_benang numeric');

select ivarto_work.buat_tabel_kerja('lap_mut_stok_p1',
    'nama_konstruksi varchar(255), satuan varchar(10), qtyawal numeric, qty1m numeric,
     qty2m numeric, qty3m numeric, qty4m numeric, qty5m numeric, qty6m numeric, qty7m numeric,
     qty1k numeric, qty2k numeric, qty3k numeric, qty4k numeric, qty5k numeric, qty6k numeric,
     qty7k numeric, qtyakhir numeric, no_benang numeric');

-- WIP grids of the softcone and drying windows, read from the station work tables.
create or replace view ivarto_db3.vmutasisoft0 as
select t.kd_item, t.nama_item, t.awal_thn + t.awal_tgl as awal, t.awal_thn2 + t.awal_tgl2 as awal2,
       t.in_bon_kg, t.in_bon_ball, t.in_retur_kg, t.in_retur_ball, t.in_koreksi_kg,
       t.in_koreksi_ball, t.out_hasil_kg, t.out_hasil_ball, t.out_retur_kg, t.out_retur_ball,
       t.out_koreksi_kg, t.out_koreksi_ball
from ivarto_db3.temp_mutasi_softcone0 t;

create or replace view ivarto_db3.vmutasisoft1 as
select t.kd_item, t.nama_item, t.awal_thn + t.awal_tgl as awal, t.awal_thn2 + t.awal_tgl2 as awal2,
       t.in_hasil_kg, t.in_hasil_pcs, t.in_retur_kg, t.in_retur_pcs, t.in_repro_kg,
       t.in_repro_pcs, t.in_koreksi_kg, t.in_koreksi_pcs, t.out_st_kg, t.out_st_pcs,
       t.out_proses_kg, t.out_proses_pcs, t.out_koreksi_kg, t.out_koreksi_pcs
from ivarto_db3.temp_mutasi_softcone1 t;

create or replace view ivarto_db3.vmutasikering0 as
select t.kd_item, t.nama_item, t.awal_thn + t.awal_tgl as awal_kg,
       t.awal_thn2 + t.awal_tgl2 as awal_pcs, t.in_st_kg, t.in_st_pcs, t.in_repro_kg,
       t.in_repro_pcs, t.out_hp_kg, t.out_hp_pcs, t.out_koreksi_kg, t.out_koreksi_pcs
from ivarto_db3.temp_mutasi_pengeringan0 t;

create or replace view ivarto_db3.vmutasikering1 as
select t.kd_item, t.nama_item, t.awal_thn + t.awal_tgl as awal_kg,
       t.awal_thn2 + t.awal_tgl2 as awal_pcs, t.in_hp_kg, t.in_hp_pcs, t.in_koreksi_kg,
       t.in_koreksi_pcs, t.out_st_kg, t.out_st_pcs, t.out_repro_kg, t.out_repro_pcs,
       t.out_koreksi_kg, t.out_koreksi_pcs
from ivarto_db3.temp_mutasi_pengeringan1 t;

grant select on ivarto_db3.vmutasisoft0, ivarto_db3.vmutasisoft1, ivarto_db3.vmutasikering0,
    ivarto_db3.vmutasikering1 to varto_operator;
