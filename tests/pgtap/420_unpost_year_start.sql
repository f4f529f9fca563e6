-- The unpost road end to end, the direct unpost, the lock date's keeper and the year start, as
-- the server enforces them for every login (clerk budi, approver spv, administrator admin).
begin;
select plan(36);

-- Three posted handovers of this test, in March 2032 (after every other test's dates).
set local role budi;
insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, keterangan)
select '794', timestamp '2032-03-01 09:00' + (n || ' days')::interval, '311', '1', 'A', 'TAP-420-' || n
from generate_series(1, 3) n;
insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, qty2, qty7)
select ibukti, '10.00001', '10-00000', '21-10000', 2.2, 2
from ivarto_db3.bukti where keterangan like 'TAP-420-%';
update ivarto_db3.bukti set ispost = '1' where keterangan like 'TAP-420-%';
reset role;

create temporary table nota on commit drop as
select keterangan as ket, no_nota, ibukti from ivarto_db3.bukti where keterangan like 'TAP-420-%';
grant select on nota to public;
select is((select count(*)::int from ivarto_db3.kartu_stok k join nota n on n.ibukti = k.ibukti
            where k.sumber = 'bukti'), 6, 'the posted handovers move stock');

-- The request road: a clerk files, a clerk cannot execute, an approver executes.
set local role budi;
insert into ivarto_db3.permintaan_unpost (jenis, no_nota, alasan)
select 'SOFTCONE', no_nota, 'TAP-420 salah qty' from nota where ket = 'TAP-420-1';
select is((select status::text from ivarto_db3.permintaan_unpost where alasan = 'TAP-420 salah qty'),
          'BARU', 'a filed request is BARU');
select throws_ok($$ update ivarto_db3.permintaan_unpost set status = 'OK', pesan_admin = 'x'
                     where alasan = 'TAP-420 salah qty' $$,
                 '42501', 'Maaf, hanya approver yang boleh mengeksekusi UNPOST !',
                 'a clerk executing a request is refused by the server');
select throws_ok($$ select ivarto_db3.unpost((select no_nota from nota where ket = 'TAP-420-1')) $$,
                 '42501', null, 'a clerk cannot call the unpost procedure');
select throws_ok($$ select ivarto_db3.unpost_langsung((select no_nota from nota where ket = 'TAP-420-1'), 'x') $$,
                 '42501', 'Maaf, Anda tidak berhak melakukan UNPOST !', 'a clerk cannot unpost directly');
reset role;
select is((select ispost from ivarto_db3.bukti b join nota n using (ibukti) where n.ket = 'TAP-420-1'),
          '1', 'the refused attempts left the document posted');

set local role spv;
update ivarto_db3.permintaan_unpost set status = 'OK', pesan_admin = 'boleh'
 where alasan = 'TAP-420 salah qty';
select results_eq($$ select status::text, opr_update::text, pesan_admin::text, pesan_server
                       from ivarto_db3.permintaan_unpost where alasan = 'TAP-420 salah qty' $$,
                  $$ values ('SUKSES', 'spv', 'boleh', null::varchar) $$,
                  'the executed request is carried out: SUKSES, the approver and his message');
reset role;
select is((select ispost from ivarto_db3.bukti b join nota n using (ibukti) where n.ket = 'TAP-420-1'),
          '0', 'the document of the request is unposted');
select is((select count(*)::int from ivarto_db3.kartu_stok k join nota n on n.ibukti = k.ibukti
            where k.sumber = 'bukti' and n.ket = 'TAP-420-1'), 0, 'its stock movements are gone');

-- A request for an unknown number: the update succeeds, the request stays OK with the reason.
set local role budi;
insert into ivarto_db3.permintaan_unpost (jenis, no_nota, alasan)
values ('CELUP', '794/TAP/0000', 'TAP-420 tidak ada');
set local role spv;
update ivarto_db3.permintaan_unpost set status = 'OK', pesan_admin = 'coba'
 where alasan = 'TAP-420 tidak ada';
select results_eq($$ select status::text, pesan_server::text from ivarto_db3.permintaan_unpost
                      where alasan = 'TAP-420 tidak ada' $$,
                  $$ values ('OK', 'NO.NOTA : 794/TAP/0000 tidak ditemukan !') $$,
                  'a request that cannot be carried out stays OK and keeps the server''s reason');

-- The lock date: only the administrator moves it, whoever connects.
set local role budi;
select throws_ok($$ update ivarto_db3.tutup_buku set transaksi = '2032-03-31' $$,
                 '42501', 'Maaf, hanya administrator yang boleh mengubah kunci transaksi !',
                 'a clerk cannot move the lock date');
set local role spv;
select throws_ok($$ update ivarto_db3.tutup_buku set transaksi = '2032-03-31' $$,
                 '42501', 'Maaf, hanya administrator yang boleh mengubah kunci transaksi !',
                 'an approver cannot move the lock date');
set local role admin;
select lives_ok($$ update ivarto_db3.tutup_buku set transaksi = '2032-03-03' $$,
                'the administrator moves the lock date');
select results_eq($$ select transaksi, opr_update::text from ivarto_db3.tutup_buku $$,
                  $$ values (timestamp '2032-03-03', 'admin') $$,
                  'the lock row is stamped with the administrator');

-- A request for a document in the locked period is marked with the lock's message.
set local role budi;
insert into ivarto_db3.permintaan_unpost (jenis, no_nota, alasan)
select 'SOFTCONE', no_nota, 'TAP-420 terkunci' from nota where ket = 'TAP-420-2';
select throws_ok($$ update ivarto_db3.permintaan_unpost set status = 'OK'
                     where alasan = 'TAP-420 terkunci' $$,
                 '42501', null, 'psql as a clerk cannot execute either');
set local role spv;
update ivarto_db3.permintaan_unpost set status = 'OK', pesan_admin = 'boleh'
 where alasan = 'TAP-420 terkunci';
select results_eq($$ select status::text, pesan_server::text from ivarto_db3.permintaan_unpost
                      where alasan = 'TAP-420 terkunci' $$,
                  $$ values ('OK', 'Maaf, transaksi s/d tanggal 03/03/2032 sudah dikunci (tutup buku), tidak bisa diubah...') $$,
                  'a request in the locked period fails with the lock''s message and is marked so');
select is((select ispost from ivarto_db3.bukti b join nota n using (ibukti) where n.ket = 'TAP-420-2'),
          '1', 'the locked document stays posted');

-- The direct unpost: refused in the locked period without a log row; else logged with the
-- typed reason, and the document unposted.
select throws_ok($$ select ivarto_db3.unpost_langsung((select no_nota from nota where ket = 'TAP-420-2'), 'dikunci') $$,
                 'P0001', 'Maaf, transaksi s/d tanggal 03/03/2032 sudah dikunci (tutup buku), tidak bisa diubah...',
                 'a direct unpost in the locked period shows the lock''s message');
select is((select count(*)::int from ivarto_db3.daftar_unpost d join nota n using (no_nota)
            where n.ket = 'TAP-420-2'), 0, 'and leaves no log row that claims SUKSES');
select lives_ok($$ select ivarto_db3.unpost_langsung('  ' || (select no_nota from nota where ket = 'TAP-420-3') || ' ', ' salah tanggal ') $$,
                'an approver unposts directly');
select results_eq($$ select d.status::text, d.alasan::text, d.opr_insert::text, d.kd_transaksi::text
                       from ivarto_db3.daftar_unpost d join nota n using (no_nota) where n.ket = 'TAP-420-3' $$,
                  $$ values ('SUKSES', 'salah tanggal', 'SPV', '794') $$,
                  'the log row keeps the trimmed number, the typed reason and the approver');
select is((select ispost from ivarto_db3.bukti b join nota n using (ibukti) where n.ket = 'TAP-420-3'),
          '0', 'the directly unposted document is unposted');
select throws_ok($$ select ivarto_db3.unpost_langsung('   ', 'x') $$, 'P0001',
                 'Silahkan Masukkan No.Nota Unpostnya...', 'an empty number is refused');

-- The year start: only the administrator runs it.
set local role budi;
select throws_ok($$ select * from ivarto_db3.proses_awal_tahun_jalan(2027, array['GW0']) $$,
                 '42501', null, 'a clerk cannot run the year start');
set local role spv;
select throws_ok($$ select * from ivarto_db3.proses_awal_tahun_jalan(2027, array['GW0']) $$,
                 '42501', 'Maaf, hanya administrator yang boleh menjalankan proses awal tahun !',
                 'an approver cannot run the year start');

-- The December 2026 closing of every group, before any balance of 2027 exists.
reset role;
create temporary table tutup (grup text, kd_item text, kd_warna text, kg numeric, pcs numeric)
    on commit drop;
grant select, insert on tutup to public;
set local role admin;
create function pg_temp.akhir(p_grup text, p_awal timestamp, p_akhir timestamp)
    returns table (kd_item text, kd_warna text, kg numeric, pcs numeric)
    language plpgsql as $$
begin
    case p_grup
    when 'SOFTCONE0' then
        perform ivarto_db3.proc_temp_mutasi_softcone0(p_awal, p_akhir);
        return query select t.kd_item::text, 'ALL', t.awal_thn + t.awal_tgl + t.qty_in - t.qty_out,
                            t.awal_thn2 + t.awal_tgl2 + t.qty_in2 - t.qty_out2
                     from ivarto_db3.temp_mutasi_softcone0 t;
    when 'SOFTCONE1' then
        perform ivarto_db3.proc_temp_mutasi_softcone1(p_awal, p_akhir);
        return query select t.kd_item::text, 'ALL', t.awal_thn + t.awal_tgl + t.qty_in - t.qty_out,
                            t.awal_thn2 + t.awal_tgl2 + t.qty_in2 - t.qty_out2
                     from ivarto_db3.temp_mutasi_softcone1 t;
    when 'PENGERING0' then
        perform ivarto_db3.proc_temp_mutasi_pengering0(p_awal, p_akhir);
        return query select t.kd_item::text, 'ALL', t.awal_thn + t.awal_tgl + t.qty_in - t.qty_out,
                            t.awal_thn2 + t.awal_tgl2 + t.qty_in2 - t.qty_out2
                     from ivarto_db3.temp_mutasi_pengeringan0 t;
    when 'PENGERING1' then
        perform ivarto_db3.proc_temp_mutasi_pengering1(p_awal, p_akhir);
        return query select t.kd_item::text, 'ALL', t.awal_thn + t.awal_tgl + t.qty_in - t.qty_out,
                            t.awal_thn2 + t.awal_tgl2 + t.qty_in2 - t.qty_out2
                     from ivarto_db3.temp_mutasi_pengeringan1 t;
    when 'CELUP0', 'CELUP1' then
        if p_grup = 'CELUP0' then
            perform ivarto_db3.proc_celup2(p_awal, p_akhir, '21', '10', 1);
        else
            perform ivarto_db3.proc_celup(p_awal, p_akhir, '21', 1);
        end if;
        return query select c.kd_item::text, 'ALL',
                            c.awal1 + c.masuk1 + c.repro1 + c.koreksi1 - c.keluar1 + c.keluar5,
                            c.awal2 + c.masuk2 + c.repro2 + c.koreksi2 - c.keluar2 + c.keluar6
                     from ivarto_db3.vinfomutasicelup c;
    else
        perform ivarto_db3.proc_temp_mutasi_gw(p_awal, p_akhir);
        return query select t.kd_item::text, t.kd_warna::text,
                            sum(t.awal_thn + t.awal_tgl + t.qty_in - t.qty_out), null::numeric
                     from ivarto_db3.temp_mutasi_gw t group by t.kd_item, t.kd_warna;
    end case;
end
$$;
-- Opening of a month: the closing of the day before the month starts.
insert into tutup
select g, a.kd_item, a.kd_warna, a.kg, a.pcs
from unnest(array['SOFTCONE0', 'SOFTCONE1', 'CELUP0', 'CELUP1', 'PENGERING0', 'PENGERING1', 'GW0']) g,
     pg_temp.akhir(g, '2026-12-01', '2026-12-31') a;
select cmp_ok((select count(*)::int from tutup where kg <> 0), '>', 0,
              'the demo year closes with stock to carry');

select results_eq($$ select grup, sukses from ivarto_db3.proses_awal_tahun_jalan(2027,
                         array['SOFTCONE0', 'SOFTCONE1', 'CELUP0', 'CELUP1', 'PENGERING0', 'PENGERING1', 'GW0'])
                     order by grup $$,
                  $$ values ('CELUP0', true), ('CELUP1', true), ('GW0', true), ('PENGERING0', true),
                            ('PENGERING1', true), ('SOFTCONE0', true), ('SOFTCONE1', true) $$,
                  'the year start runs every group, the dyeing station included');
select results_eq($$ select softcone0 || softcone1 || celup0 || celup1 || pengering0 || pengering1 || gw0,
                            user_proses::text, status::text, no_reg
                       from ivarto_db3.proses_awal_tahun where tahun = 2027 $$,
                  $$ values ('1111111', 'admin', 'CLOSED', 1) $$, 'the run is logged');

-- The January 2027 opening of every group, read through the same procedures, equals the
-- December closing (kg and count; the warehouse per colour, in kg).
reset role;
select is((select count(*)::int from (
              select grup, kd_item, kd_warna, round(kg, 6), round(pcs, 6) from tutup
              where kg <> 0 or coalesce(pcs, 0) <> 0
              except
              (select g, a.kd_item, a.kd_warna, round(a.kg, 6), round(a.pcs, 6)
              from unnest(array['SOFTCONE0', 'SOFTCONE1', 'CELUP0', 'CELUP1', 'PENGERING0',
                                'PENGERING1']) g,
                   pg_temp.akhir(g, '2027-01-01', '2027-01-01') a
              union all
              select 'GW0', s.kd_item, s.kd_warna, round(s.awal_thn + s.awal_tgl, 6), null
              from ivarto_db3.saldo_gw('2027-01-01') s)) x), 0,
          'the January opening of every group equals the December closing');
select is((select count(*)::int from ivarto_db3.item_saldo_dyeing where tahun = '2027' and pengelompokan = 'SOFTCONE0'),
          (select count(*)::int from tutup where grup = 'SOFTCONE0'),
          'one balance row per item of the run');

-- A second run replaces the rows; a failing group keeps its old balances and the log says so.
reset role;
create function pg_temp.gagal() returns trigger language plpgsql as $$
begin
    if new.pengelompokan = 'PENGERING1' then
        raise exception 'disk penuh';
    end if;
    return new;
end
$$;
create trigger tap_420_gagal before insert on ivarto_db3.item_saldo_dyeing
    for each row execute function pg_temp.gagal();
create temporary table lama on commit drop as
select pengelompokan, count(*) as n, sum(b00) as kg from ivarto_db3.item_saldo_dyeing
where tahun = '2027' group by pengelompokan;
set local role admin;
select results_eq($$ select grup, sukses, pesan from ivarto_db3.proses_awal_tahun_jalan(2027,
                         array['SOFTCONE0', 'PENGERING1']) order by grup $$,
                  $$ values ('PENGERING1', false, 'disk penuh'), ('SOFTCONE0', true, null) $$,
                  'a failing group is reported with the server''s reason');
reset role;
select results_eq($$ select pengelompokan::text, count(*), sum(b00) from ivarto_db3.item_saldo_dyeing
                      where tahun = '2027' and pengelompokan in ('SOFTCONE0', 'PENGERING1')
                      group by pengelompokan order by 1 $$,
                  $$ select pengelompokan::text, n, kg from lama
                      where pengelompokan in ('SOFTCONE0', 'PENGERING1') order by 1 $$,
                  'a second run replaces the rows and a failed group keeps its old balances');
select results_eq($$ select softcone0 || softcone1 || celup0 || celup1 || pengering0 || pengering1 || gw0,
                            status::text
                       from ivarto_db3.proses_awal_tahun where tahun = 2027 order by tgl_proses, status $$,
                  $$ values ('1111111', 'CLOSED'), ('1000000', 'GAGAL') $$,
                  'the failed run is logged as failed with the flags of what succeeded');
drop trigger tap_420_gagal on ivarto_db3.item_saldo_dyeing;

set local role admin;
select results_eq($$ select count(*)::int from ivarto_db3.proses_awal_tahun_jalan(2027, '{}') $$,
                  $$ values (0) $$, 'a run with nothing chosen');
select is((select count(*)::int from ivarto_db3.proses_awal_tahun where tahun = 2027), 3,
          'is logged too');
select throws_ok($$ select * from ivarto_db3.proses_awal_tahun_jalan(null, '{GW0}') $$,
                 'P0001', 'Tahun harus diisi!', 'a run without a year is refused');
reset role;

select * from finish();
rollback;
