-- Every document code moves exactly what docs/stock-model.md says, and only once posted.
-- Each case is one document with one line whose QTYn holds n, so a movement shows which
-- column fed it.
begin;
select plan(34);
-- The cases issue goods the warehouse does not hold: what the ledger records is tested here, the
-- stock check of posting has tests of its own. (Switched off for this transaction only: disabling
-- the trigger would lock the table against every other test.)
set local kalimbo.tanpa_cek_stok = 'on';

-- The kinds of place the model relies on (independent of the demo's master rows).
update ivarto_db3.sub_lokasi set jns_lokasi = 'PROSES' where kd_sub_lokasi in ('21-10000', '22-10000');
update ivarto_db3.sub_lokasi set jns_lokasi = 'LOKASI'
 where kd_sub_lokasi in ('21-00000', '21-20000', '22-00000', '22-20000', '30-00000', '40-10000',
                         '10-00000');

create temporary table kasus (
    nama text, tabel text, baris text, kode text, no_resep text, jenis text, kd_item text,
    sub text, sub2 text, id bigint
) on commit drop;
insert into kasus (nama, tabel, baris, kode, no_resep, jenis, kd_item, sub, sub2) values
    ('791', 'bukti', 'bukti_detail', '791', null, null, '10.00001', '10-00000', null),
    ('792', 'bukti', 'bukti_detail', '792', null, '-', '21.00001', '21-00000', null),
    ('793', 'bukti', 'bukti_detail', '793', null, '-', '22.00001', '22-00000', null),
    ('794', 'bukti', 'bukti_detail', '794', null, null, '10.00001', '10-00000', '21-10000'),
    ('795', 'bukti', 'bukti_detail', '795', null, '-', '21.00001', '21-20000', '22-10000'),
    ('796', 'bukti', 'bukti_detail', '796', null, '-', '22.00001', '22-20000', '22-10000'),
    ('797', 'bukti_mkl', 'bukti_detail_mkl', '797', null, 'CELUP', '21.00001', '21-20000', '40-10000'),
    ('798', 'bukti_mkl', 'bukti_detail_mkl', '798', null, 'PENGERING', '22.00001', '40-10000', '22-00000'),
    ('799 in', 'bukti', 'bukti_detail', '799', 'KOREKSI2_IN', null, '10.00001', '10-00000', null),
    ('799 out', 'bukti', 'bukti_detail', '799', 'KOREKSI1_OUT', null, '10.00001', '10-00000', null),
    ('804', 'bukti', 'bukti_detail', '804', 'KOREKSI1', null, '21.00001', '21-10000', null),
    ('807', 'bukti', 'bukti_detail', '807', 'KOREKSI2', null, '22.00001', '22-00000', null),
    ('881', 'bukti4', 'bukti_detail4', '881', null, null, '30.00101', '30-00000', null),
    ('884', 'bukti4', 'bukti_detail4', '884', 'DARI MITRA', null, '30.00101', '30-00000', null),
    ('682', 'bukti4', 'bukti_detail4', '682', null, null, '30.00101', '30-10000', '30-00000'),
    ('687', 'bukti4', 'bukti_detail4', '687', null, null, '30.00101', '30-10000', '30-00000'),
    ('688', 'bukti4', 'bukti_detail4', '688', 'KELUAR PROSES', null, '30.00101', '30-10000', '30-00000'),
    ('810', 'bukti2', 'bukti_detail2', '810', 'FINISHING', null, 'K1201', null, null),
    ('811', 'bukti2', 'bukti_detail2', '811', null, null, 'K1201', null, null),
    ('812', 'bukti2', 'bukti_detail2', '812', 'GARMENT', null, 'K1201', null, null),
    ('813', 'bukti2', 'bukti_detail2', '813', null, null, 'K1201', null, null),
    ('814', 'bukti2', 'bukti_detail2', '814', null, null, 'K1201', null, null);

create temporary table harap (
    nama text, kd_item text, sub text, jns text, qin numeric, qout numeric, qin2 numeric,
    qout2 numeric, seri text
) on commit drop;
insert into harap values
    ('791', '10.00001', '10-00000', 'LOKASI', 1, 0, 2, 0, ''),
    ('792', '21.00001', '21-00000', 'LOKASI', 1, 0, 2, 0, ''),
    ('792', '10.00001', '21-10000', 'PROSES', 0, 1, 0, 2, ''),
    ('793', '22.00001', '22-00000', 'LOKASI', 1, 0, 2, 0, ''),
    ('793', '21.00001', '22-10000', 'PROSES', 0, 1, 0, 2, ''),
    ('794', '10.00001', '10-00000', 'LOKASI', 0, 2, 0, 7, ''),
    ('794', '10.00001', '21-10000', 'PROSES', 2, 0, 7, 0, ''),
    ('795', '21.00001', '21-20000', 'LOKASI', 0, 2, 0, 7, ''),
    ('795', '21.00001', '22-10000', 'PROSES', 2, 0, 7, 0, ''),
    ('796', '22.00001', '22-20000', 'LOKASI', 0, 2, 0, 7, ''),
    ('797', '21.00001', '21-20000', 'LOKASI', 0, 2, 0, 7, ''),
    ('797', '21.00001', '40-10000', 'LOKASI', 2, 0, 7, 0, ''),
    ('798', '22.00001', '40-10000', 'LOKASI', 0, 2, 0, 7, ''),
    ('798', '22.00001', '22-00000', 'LOKASI', 2, 0, 7, 0, ''),
    ('799 in', '10.00001', '10-00000', 'LOKASI', 4, 0, 5, 0, ''),
    ('799 out', '10.00001', '10-00000', 'PROSES', 0, 4, 0, 5, ''),
    ('804', '21.00001', '21-10000', 'PROSES', 4, 0, 5, 0, ''),
    ('807', '22.00001', '22-00000', 'LOKASI', 4, 0, 5, 0, ''),
    ('881', '30.00101', '30-00000', 'LOKASI', 1, 0, 6, 0, ''),
    ('884', '30.00101', '30-00000', 'LOKASI', 1, 0, 6, 0, ''),
    ('682', '30.00101', '30-00000', 'LOKASI', 0, 3, 0, 8, ''),
    ('687', '30.00101', '30-00000', 'LOKASI', 0, 3, 0, 8, ''),
    ('688', '30.00101', '30-00000', 'LOKASI', 0, 9, 0, 10, ''),
    ('810', 'K1201', '', 'LOKASI', 1, 0, 2, 0, '810'),
    ('811', 'K1201', '', 'LOKASI', 0, 3, 0, 4, '810'),
    ('811', 'K1201', '', 'LOKASI', 3, 0, 4, 0, '811'),
    ('812', 'K1201', '', 'LOKASI', 0, 5, 0, 6, '811'),
    ('813', 'K1201', '', 'LOKASI', 7, 0, 8, 0, '810'),
    ('814', 'K1201', '', 'LOKASI', 0, 9, 0, 10, '810');

grant all on kasus, harap to public;
set local role budi;

do $$
declare
    k record;
    v_id bigint;
begin
    for k in select * from kasus loop
        execute format('insert into ivarto_db3.%I (kd_transaksi, tgl, kd_div, shift, grup, no_resep, jenis)'
                       ' values ($1, ''2031-08-15 10:00'', ''220'', ''1'', ''A'', $2, $3) returning ibukti',
                       k.tabel)
            into v_id using k.kode, k.no_resep, k.jenis;
        update kasus set id = v_id where nama = k.nama;
        execute format('insert into ivarto_db3.%I (ibukti, kd_item, kd_konstruksi, kd_sub_lokasi,'
                       ' kd_sub_lokasi2, kd_warna, no_batch, satuan, no_order, qty1, qty2, qty3,'
                       ' qty4, qty5, qty6, qty7, qty8, qty9, qty10)'
                       ' values ($1, $2, null, $3, $4, ''W0001'', ''TAP-103'', ''METER'', ''ORD-103'','
                       ' 1, 2, 3, 4, 5, 6, 7, 8, 9, 10)', k.baris)
            using v_id, case when k.tabel = 'bukti2' then null else k.kd_item end, k.sub, k.sub2;
        if k.tabel = 'bukti2' then
            execute format('update ivarto_db3.%I set kd_konstruksi = $2 where ibukti = $1', k.baris)
                using v_id, k.kd_item;
        end if;
    end loop;
end
$$;

select is((select count(*)::int from ivarto_db3.kartu_stok k join kasus c
             on k.sumber = c.tabel and k.ibukti = c.id),
          0, 'unposted documents move nothing');

do $$
declare
    k record;
begin
    for k in select * from kasus where tabel <> 'bukti2' loop
        execute format('update ivarto_db3.%I set ispost = ''1'' where ibukti = $1', k.tabel)
            using k.id;
    end loop;
end
$$;

-- The jet-dyeing figures here book more than their order holds, which a clerk may not post;
-- the maintenance account loads them as they come.
reset role;
update ivarto_db3.bukti2 set ispost = '1' where ibukti in (select id from kasus where tabel = 'bukti2');
set local role budi;

select set_eq(
    format($$ select k.kd_item::text, coalesce(k.kd_sub_lokasi, '')::text as sub, k.jns_lokasi::text,
                     k.qty_in, k.qty_out, k.qty_in2, k.qty_out2, coalesce(k.kd_item1, '')::text as seri
              from ivarto_db3.kartu_stok k join kasus c on k.sumber = c.tabel and k.ibukti = c.id
              where c.nama = %L $$, n.nama),
    format($$ select kd_item, sub, jns, qin, qout, qin2, qout2, seri from harap where nama = %L $$,
           n.nama),
    'posted ' || n.nama || ' moves what the stock model says')
from (select distinct nama from kasus) n
order by n.nama;

-- What the windows' availability queries read back.
select is((select sum(qty_in - qty_out) from ivarto_db3.vkartu_stok_p1 v
            where kd_lokasi = '21' and kd_transaksi = '794' and jns_lokasi = 'PROSES'
              and kd_item = '10.00001' and tgl = '2031-08-15'),
          2::numeric, '792 list: the 794 handover is softcone goods waiting at dyeing');
select is((select sum(qty_out - qty_in) from ivarto_db3.vkartu_stok_p1 v
            where kd_lokasi = '21' and kd_transaksi = '804' and jns_koreksi = 'KOREKSI1'
              and qty_in < 0 and kd_item = '21.00001' and tgl = '2031-08-15'),
          null, '792 list: a positive KOREKSI1 is no negative correction');
select is((select qty2 from ivarto_db3.vlook_warna_hp_pengering
            where kd_item = '22.00001' and kd_warna = 'W0001' and no_batch = 'TAP-103'),
          5::numeric, '793 list: pieces waiting at drying = handed over 7 - dried 2');
select is((select sum(qty_in2 - qty_out2) from ivarto_db3.gd_stok2
            where (kd_item1 like '810%' or kd_item2 like '810%') and no_order = 'ORD-103'),
          2::numeric - 4 + 8 - 10, '811/814 list: open order balance = 810 - 811 + 813 - 814');
select is((select sum(qty_in2 - qty_out2) from ivarto_db3.gd_stok2
            where (kd_item1 like '811%' or kd_item2 like '811%') and no_order = 'ORD-103'),
          4::numeric - 6, '812 list: dyed balance = 811 - 812');
select is((select k.jns_koreksi from ivarto_db3.kartu_stok k where k.sumber = 'bukti' and k.ibukti = (select id from kasus where nama = '804')),
          'KOREKSI1', 'a correction carries its kind from the header');

select is((select count(*)::int from (
    select kd_lokasi, kd_item, kd_transaksi, date_trunc('day', tgl), sum(qty_in), sum(qty_out), sum(qty_in2), sum(qty_out2)
      from ivarto_db3.kartu_stok where kd_lokasi <> '30' group by 1, 2, 3, 4
    except
    select kd_lokasi, kd_item, kd_transaksi, tgl, sum(qty_in), sum(qty_out), sum(qty_in2), sum(qty_out2)
      from ivarto_db3.kartu_stok_harian group by 1, 2, 3, 4) x), 0,
    'after posting: the daily sums equal the ledger');
select is((select count(*)::int from (
    select kd_item, kd_warna, kd_sub_lokasi, date_trunc('day', tgl), sum(qty_in), sum(qty_out), sum(qty_in2), sum(qty_out2)
      from ivarto_db3.kartu_stok where kd_lokasi = '30' group by 1, 2, 3, 4
    except
    select kd_item, kd_warna, kd_sub_lokasi, tgl, sum(qty_in), sum(qty_out), sum(qty_in2), sum(qty_out2)
      from ivarto_db3.kartu_stok_harian_gw group by 1, 2, 3, 4) x), 0,
    'after posting: the warehouse daily sums equal the ledger');

-- The warehouse stock list reads whole months before the lock date and days after it; either
-- way it gives the ledger's stock.
reset role;
create temporary table stok_buku on commit drop as
select kd_item, kd_warna, kd_sub_lokasi, sum(qty_in - qty_out) as kg, sum(qty_in2 - qty_out2) as pcs
from ivarto_db3.kartu_stok
where kd_lokasi = '30' and tgl >= '2023-01-01' and tgl < '2031-08-16'
group by 1, 2, 3;
select set_eq($$ select kd_item, kd_warna, kd_sub_lokasi, sum(qty_in - qty_out) as kg, sum(qty_in2 - qty_out2) as pcs
                   from ivarto_db3.gd_stok4 where tgl <= '2031-08-15 23:59:59' group by 1, 2, 3 $$,
              $$ select * from stok_buku $$, 'gd_stok4 by days gives the ledger stock');
delete from ivarto_db3.tutup_buku;
insert into ivarto_db3.tutup_buku (transaksi) values ('2031-07-31');
select set_eq($$ select kd_item, kd_warna, kd_sub_lokasi, sum(qty_in - qty_out) as kg, sum(qty_in2 - qty_out2) as pcs
                   from ivarto_db3.gd_stok4 where tgl <= '2031-08-15 23:59:59' group by 1, 2, 3 $$,
              $$ select * from stok_buku $$, 'gd_stok4 by closed months and open days gives the same stock');
select is((select sum(qty_in2 - qty_out2) from ivarto_db3.vkartu_stok_p1
            where kd_lokasi = '21' and kd_item = '21.00001' and tgl <= '2031-08-15'),
          (select sum(qty_in2 - qty_out2) from ivarto_db3.kartu_stok
            where kd_lokasi = '21' and kd_item = '21.00001' and tgl < '2031-08-16'),
          'the station view by closed months and open days gives the ledger stock');

select * from finish();
rollback;
