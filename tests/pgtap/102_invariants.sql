-- Posted documents and locked periods refuse every change, also to a clerk typing SQL; only an
-- approver unposts; the server fills the audit columns; deleting a header takes its lines.
begin;
select plan(45);

-- One unposted and one posted document in each table pair, entered by the clerk.
set local role budi;
create temporary table dok (tabel text, baris text, id bigint, posted boolean) on commit drop;
grant all on dok to public;
do $$
declare
    d record;
    v_id bigint;
begin
    for d in select * from (values
        ('bukti', 'bukti_detail', 'no_register', '794', '311', '1', 'A'),
        ('bukti4', 'bukti_detail4', 'no_register', '882', '220', '0', 'E'),
        ('bukti_mkl', 'bukti_detail_mkl', 'ibukti_mkl', '797', '220', '1', 'A'),
        ('bukti2', 'bukti_detail2', 'no_register4', '810', '220', '1', 'A'))
        as t (tabel, baris, urutan, kode, divisi, shift, grup)
    loop
        -- The audit columns sent are another account's and an old time.
        execute format('insert into ivarto_db3.%I (ibukti, kd_transaksi, tgl, kd_div, shift, grup,'
                       ' opr_insert, tgl_insert) values (nextval(%L), $1, ''2031-03-10 08:00'','
                       ' $2, $3, $4, ''orang_lain'', ''2000-01-01'') returning ibukti',
                       d.tabel, 'ivarto_db3.' || d.urutan)
            into v_id using d.kode, d.divisi, d.shift, d.grup;
        insert into dok values (d.tabel, d.baris, v_id, false);
    end loop;
end
$$;

select is((select opr_insert from ivarto_db3.bukti where ibukti = (select id from dok where tabel = 'bukti')),
          'budi', 'the server records the inserting account, not the one sent');
select isnt((select tgl_insert from ivarto_db3.bukti where ibukti = (select id from dok where tabel = 'bukti')),
            '2000-01-01'::timestamp, 'the server records the insert time, not the one sent');

-- Two lines each, then posting.
do $$
declare
    d record;
begin
    for d in select * from dok loop
        execute format('insert into ivarto_db3.%I (ibukti, kd_item, kd_konstruksi, kd_sub_lokasi,'
                       ' kd_sub_lokasi2, qty1, qty2, qty6, qty7)'
                       ' values ($1, ''10.00001'', ''K1201'', ''10-00000'', ''21-10000'', 1, 2, 3, 4),'
                       ' ($1, ''10.00002'', ''K1201'', ''10-00000'', ''21-10000'', 1, 2, 3, 4)', d.baris)
            using d.id;
    end loop;
end
$$;

update ivarto_db3.bukti set keterangan = 'boleh' where ibukti = (select id from dok where tabel = 'bukti');
select is((select keterangan from ivarto_db3.bukti where ibukti = (select id from dok where tabel = 'bukti')),
          'boleh', 'an unposted header can be changed');

update ivarto_db3.bukti set ispost = '1' where ibukti = (select id from dok where tabel = 'bukti');
update ivarto_db3.bukti4 set ispost = '1' where ibukti = (select id from dok where tabel = 'bukti4');
update ivarto_db3.bukti_mkl set ispost = '1' where ibukti = (select id from dok where tabel = 'bukti_mkl');
update ivarto_db3.bukti2 set ispost = '1' where ibukti = (select id from dok where tabel = 'bukti2');

-- Every change of a posted document, in every pair, is refused with the client's message.
select throws_ok(format(s.stmt, d.tabel, d.baris, d.id), 'P0001',
                 'Maaf, sudah di-POST !, tidak bisa diubah...',
                 d.tabel || ': ' || s.nama)
from dok d
cross join (values
    ('update ivarto_db3.%1$I set keterangan = ''x'' where ibukti = %3$s', 'header change'),
    ('delete from ivarto_db3.%1$I where ibukti = %3$s', 'header delete'),
    ('insert into ivarto_db3.%2$I (ibukti, kd_item) values (%3$s, ''10.00003'')', 'line added'),
    ('update ivarto_db3.%2$I set qty1 = 99 where ibukti = %3$s', 'line change'),
    ('delete from ivarto_db3.%2$I where ibukti = %3$s', 'line delete'),
    ('update ivarto_db3.%1$I set ispost = ''0'' where ibukti = %3$s', 'unposting by update'))
    as s (stmt, nama)
order by d.tabel, s.nama;

do $$ begin perform set_config('kalimbo.unpost', 'bukti:' || (select id from dok where tabel = 'bukti'), true); end $$;
select throws_ok($$ update ivarto_db3.bukti set ispost = '0' where ibukti = (select id from dok where tabel = 'bukti') $$,
                 'P0001', 'Maaf, sudah di-POST !, tidak bisa diubah...',
                 'a clerk cannot forge the unpost marker');
select throws_ok($$ select ivarto_db3.unpost((select no_nota from ivarto_db3.bukti where ibukti = (select id from dok where tabel = 'bukti'))) $$,
                 '42501', null, 'a clerk may not call unpost');

-- The approver unposts; the document can then be changed again.
reset role;
set local role spv;
select lives_ok($$ select ivarto_db3.unpost((select no_nota from ivarto_db3.bukti where ibukti = (select id from dok where tabel = 'bukti'))) $$,
                'an approver unposts a posted document');
select is((select ispost from ivarto_db3.bukti where ibukti = (select id from dok where tabel = 'bukti')),
          '0', 'the unposted header is open again');
select is((select count(*)::int from ivarto_db3.kartu_stok where sumber = 'bukti' and ibukti = (select id from dok where tabel = 'bukti')),
          0, 'unposting removes its movements');
select is((select count(*)::int from (
    select kd_lokasi, kd_item, kd_transaksi, date_trunc('day', tgl), sum(qty_in), sum(qty_out), sum(qty_in2), sum(qty_out2)
      from ivarto_db3.kartu_stok where kd_lokasi <> '30' group by 1, 2, 3, 4
    except
    select kd_lokasi, kd_item, kd_transaksi, tgl, sum(qty_in), sum(qty_out), sum(qty_in2), sum(qty_out2)
      from ivarto_db3.kartu_stok_harian group by 1, 2, 3, 4) x), 0,
    'after unposting: the daily sums equal the ledger');
select is((select count(*)::int from (
    select kd_item, kd_warna, kd_sub_lokasi, date_trunc('day', tgl), sum(qty_in), sum(qty_out), sum(qty_in2), sum(qty_out2)
      from ivarto_db3.kartu_stok where kd_lokasi = '30' group by 1, 2, 3, 4
    except
    select kd_item, kd_warna, kd_sub_lokasi, tgl, sum(qty_in), sum(qty_out), sum(qty_in2), sum(qty_out2)
      from ivarto_db3.kartu_stok_harian_gw group by 1, 2, 3, 4) x), 0,
    'after unposting: the warehouse daily sums equal the ledger');
select is((select count(*)::int from (
    select kd_lokasi, kd_item, kd_transaksi, date_trunc('month', tgl), sum(qty_in), sum(qty_out), sum(qty_in2), sum(qty_out2)
      from ivarto_db3.kartu_stok where kd_lokasi <> '30' group by 1, 2, 3, 4
    except
    select kd_lokasi, kd_item, kd_transaksi, tgl, sum(qty_in), sum(qty_out), sum(qty_in2), sum(qty_out2)
      from ivarto_db3.kartu_stok_bulanan group by 1, 2, 3, 4) x), 0,
    'after unposting: the monthly sums equal the ledger');
select throws_ok($$ select ivarto_db3.unpost('TIDAK-ADA') $$, 'P0001',
                 'NO.NOTA : TIDAK-ADA tidak ditemukan !', 'an unknown number is reported');
reset role;
set local role budi;
update ivarto_db3.bukti_detail set qty2 = 3 where ibukti = (select id from dok where tabel = 'bukti') and kd_item = '10.00001';
select is((select qty2 from ivarto_db3.bukti_detail where ibukti = (select id from dok where tabel = 'bukti') and kd_item = '10.00001'),
          3::numeric, 'after unposting a line can be corrected');

-- Deleting an unposted header takes its lines.
delete from ivarto_db3.bukti where ibukti = (select id from dok where tabel = 'bukti');
select is((select count(*)::int from ivarto_db3.bukti_detail where ibukti = (select id from dok where tabel = 'bukti')),
          0, 'the lines go with their header');

-- An unposted document dated before the lock date set below.
with i as (
    insert into ivarto_db3.bukti4 (ibukti, kd_transaksi, tgl, kd_div, shift, grup)
    values (nextval('ivarto_db3.no_register'), '882', '2031-03-12 08:00', '220', '0', 'E')
    returning ibukti)
insert into dok select 'terkunci', 'bukti_detail4', ibukti, false from i;

-- The lock date: only administrators set it; nothing on or before it changes.
select throws_ok($$ update ivarto_db3.tutup_buku set transaksi = '2031-03-31' $$, '42501', null,
                 'a clerk cannot move the lock date');
reset role;
set local role admin;
delete from ivarto_db3.tutup_buku;
insert into ivarto_db3.tutup_buku (transaksi, buku) values ('2031-03-31 00:00', null);
select is((select opr_update from ivarto_db3.tutup_buku), 'admin', 'the lock row is stamped by the server');
reset role;
set local role budi;
select throws_ok($$ insert into ivarto_db3.bukti (ibukti, kd_transaksi, tgl) values (nextval('ivarto_db3.no_register'), '792', '2031-03-31 23:00') $$,
                 'P0001', 'Maaf, transaksi s/d tanggal 31/03/2031 sudah dikunci (tutup buku), tidak bisa diubah...',
                 'a document dated on the lock date is refused');
select throws_ok($$ update ivarto_db3.bukti4 set keterangan = 'x' where ibukti = (select id from dok where tabel = 'terkunci') $$,
                 'P0001', 'Maaf, transaksi s/d tanggal 31/03/2031 sudah dikunci (tutup buku), tidak bisa diubah...',
                 'a document in the locked period cannot change');
select lives_ok($$ with i as (insert into ivarto_db3.bukti (ibukti, kd_transaksi, tgl) values (nextval('ivarto_db3.no_register'), '792', '2031-04-01 00:00') returning ibukti)
                   insert into dok select 'terbuka', 'bukti_detail', ibukti, false from i $$,
                'the day after the lock date is open');
select throws_ok($$ update ivarto_db3.bukti set tgl = '2031-03-30' where ibukti = (select id from dok where tabel = 'terbuka') $$,
                 'P0001', 'Maaf, transaksi s/d tanggal 31/03/2031 sudah dikunci (tutup buku), tidak bisa diubah...',
                 'an open document cannot be moved into the locked period');
reset role;
set local role spv;
select throws_ok($$ select ivarto_db3.unpost((select no_nota from ivarto_db3.bukti4 where ibukti = (select id from dok where tabel = 'bukti4'))) $$,
                 'P0001', 'Maaf, transaksi s/d tanggal 31/03/2031 sudah dikunci (tutup buku), tidak bisa diubah...',
                 'a document in the locked period cannot be unposted');

select * from finish();
rollback;
