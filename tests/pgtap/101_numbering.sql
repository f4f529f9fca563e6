-- Document numbers: code first, one counter per code and month, given once at posting and
-- never twice; jet-dyeing documents have counters of their own.
begin;
select plan(16);

select matches(ivarto_db3.fno_urut('792', '-', '2031-05-14'), '^792-3105-[0-9]{5}$',
               'format: code, separator, yymm, separator, five digits');

create temporary table nomor on commit drop as
select ivarto_db3.fno_urut('792', '-', '2031-05-14') as a,
       ivarto_db3.fno_urut('792', '-', '2031-05-30') as b,
       ivarto_db3.fno_urut('792', '-', '2031-06-01') as c,
       ivarto_db3.fno_urut('793', '-', '2031-05-14') as d,
       ivarto_db3.fno_urut2('792', '-', '2031-05-14') as e;

select is(right((select b from nomor), 5)::int, right((select a from nomor), 5)::int + 1,
          'the next number of the same code and month follows on');
select is(right((select c from nomor), 5), '00001', 'a new month starts a new series');
select is(right((select d from nomor), 5), '00001', 'another code has its own series');
select is(right((select e from nomor), 5), '00001', 'Fno_urut2 keeps counters of its own');
select is(length((select a from nomor)), 14, 'numbers fit the 15 characters of the unpost windows');

select throws_ok($$ select ivarto_db3.fno_urut('79X', '-', '2031-05-14') $$, '22023',
                 'Kode transaksi "79X" tidak valid untuk penomoran !', 'a malformed code is refused');
select throws_ok($$ select ivarto_db3.fno_urut('792', '-', null) $$, '22023',
                 'Tanggal dokumen harus diisi untuk penomoran !', 'a missing date is refused');

-- Posting numbers the document once.
set local role budi;
create temporary table dok (kode text, id bigint) on commit drop;
with i as (
    insert into ivarto_db3.bukti (ibukti, kd_transaksi, tgl, kd_div, shift, grup)
    values (nextval('ivarto_db3.no_register'), '794', '2031-07-03 10:00', '311', '1', 'A')
    returning ibukti)
insert into dok select '794', ibukti from i;
insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, qty2, qty7)
select id, '10.00001', '10-00000', '21-10000', 5, 4 from dok where kode = '794';

select is((select no_nota from ivarto_db3.bukti where ibukti = (select id from dok where kode = '794')), null,
          'an unposted header has no number');
update ivarto_db3.bukti set keterangan = 'catatan' where ibukti = (select id from dok where kode = '794');
select is((select no_nota from ivarto_db3.bukti where ibukti = (select id from dok where kode = '794')), null,
          'saving an unposted header gives no number');
update ivarto_db3.bukti set ispost = '1' where ibukti = (select id from dok where kode = '794');
select matches((select no_nota from ivarto_db3.bukti where ibukti = (select id from dok where kode = '794')),
               '^794-3107-[0-9]{5}$', 'the posting save numbers the document');

-- The client can neither draw a number nor send one.
with i as (
    insert into ivarto_db3.bukti (ibukti, kd_transaksi, tgl, kd_div, shift, grup)
    values (nextval('ivarto_db3.no_register'), '795', '2031-07-03 10:00', '310', '1', 'A')
    returning ibukti)
insert into dok select '795', ibukti from i;
select throws_ok($$ select ivarto_db3.fno_urut('795', '-', '2031-07-03') $$, '42501', null,
                 'a clerk cannot draw a number on his own');
select throws_ok($$ update ivarto_db3.bukti set no_nota = '795-3107-00001', ispost = '1'
                     where ibukti = (select id from dok where kode = '795') $$,
                 '42501', 'Maaf, NO NOTA diberikan server saat POSTING, tidak bisa diisi/diubah...',
                 'a number sent with the posting is refused');

select throws_ok($$ update ivarto_db3.bukti set no_nota = 'X' where ibukti = (select id from dok where kode = '794') $$,
                 'P0001', 'Maaf, sudah di-POST !, tidak bisa diubah...', 'a given number never changes');

-- The unique index refuses a number given twice (numbers loaded by the maintenance account).
reset role;
insert into ivarto_db3.bukti (ibukti, kd_transaksi, tgl, no_nota)
values (nextval('ivarto_db3.no_register'), '794', '2031-07-04', 'DUP-1');
select throws_ok($$ insert into ivarto_db3.bukti (ibukti, kd_transaksi, tgl, no_nota)
                    values (nextval('ivarto_db3.no_register'), '794', '2031-07-04', 'DUP-1') $$,
                 '23505', null, 'the same number cannot be stored twice');

-- Jet-dyeing documents are numbered from Fno_urut2.
with i as (
    insert into ivarto_db3.bukti2 (ibukti, kd_transaksi, tgl, kd_div, shift, grup, ispost)
    values (nextval('ivarto_db3.no_register4'), '810', '2031-07-05 09:00', '220', '1', 'A', '1')
    returning ibukti)
insert into dok select '810', ibukti from i;
select matches((select no_nota from ivarto_db3.bukti2 where ibukti = (select id from dok where kode = '810')),
               '^810-3107-00001$', 'a posted jet-dyeing header is numbered from its own series');

select * from finish();
rollback;
