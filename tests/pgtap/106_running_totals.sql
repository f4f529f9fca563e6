-- The stock views and the station work tables read running totals, months and days; every
-- figure they give must equal the same figure added up from the ledger itself. The fixture has
-- its own items (so sessions running beside it touch none of its sums), documents on both sides
-- of a year end, a month end and the lock date, documents posted after later-dated ones, a
-- document unposted again, and requisitions inserted, changed and deleted.
begin;
select plan(25);

create temporary table t (kode text) on commit drop;
insert into t values ('T' || to_char(pg_backend_pid(), 'FM0000000'));

update ivarto_db3.sub_lokasi set jns_lokasi = 'PROSES' where kd_sub_lokasi in ('21-10000', '22-10000');
update ivarto_db3.sub_lokasi set jns_lokasi = 'LOKASI'
 where kd_sub_lokasi in ('10-00000', '21-00000', '22-00000');
insert into ivarto_db3.konversi_item (kd_item1, kd_item2, kd_item3)
select '10.' || kode, 'GR.' || kode, 'GR.' || kode from t;

-- Posts one document of one line; returns its number.
create function pg_temp.dok(p_kode text, p_tgl timestamp, p_resep text, p_stasiun text,
                            p_sub text, p_sub2 text, p_warna text, p_batch text, p_q1 numeric,
                            p_q2 numeric, p_q4 numeric, p_q5 numeric, p_q6 numeric,
                            p_q7 numeric)
    returns text language plpgsql as $$
declare
    v_id bigint;
begin
    insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, no_resep, jenis)
    values (p_kode, p_tgl, '220', '1', 'A', p_resep, '-')
    returning ibukti into v_id;
    insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna,
                                         no_batch, qty1, qty2, qty4, qty5, qty6, qty7)
    select v_id, p_stasiun || '.' || t.kode, p_sub, p_sub2, p_warna, p_batch, p_q1, p_q2, p_q4,
           p_q5, p_q6, p_q7
    from t;
    update ivarto_db3.bukti set ispost = '1' where ibukti = v_id;
    return (select no_nota from ivarto_db3.bukti where ibukti = v_id);
end
$$;

-- A balance from the ledger: place, kind of place, item and the first instant not counted.
create function pg_temp.buku(p_lokasi text, p_jns text, p_item text, p_sampai timestamp)
    returns numeric language sql as $$
    select coalesce(sum(k.qty_in - k.qty_out), 0) from ivarto_db3.kartu_stok k
    where k.kd_lokasi = p_lokasi and k.jns_lokasi = p_jns and k.kd_item = p_item
      and k.tgl < p_sampai
$$;

create temporary table nota (nama text, no_nota text) on commit drop;
insert into nota
select '791', pg_temp.dok('791', '2040-11-20 08:00', null, '10', '10-00000', null, null, null, 10, 8, 0, 0, 0, 0)
union all
select '794', pg_temp.dok('794', '2040-12-31 23:00', null, '10', '10-00000', '21-10000', null, null, 10, 0, 0, 0, 8, 7)
union all
select '792', pg_temp.dok('792', '2041-01-01 00:30', null, '21', '21-00000', null, 'W0001', 'B1', 5, 4, 0, 0, 0, 0)
union all
select '795', pg_temp.dok('795', '2041-01-31 23:59', null, '21', '21-00000', '22-10000', 'W0001', 'B1', 5, 4, 0, 0, 3, 2)
union all
select '793', pg_temp.dok('793', '2041-02-01 00:00', null, '22', '22-00000', null, 'W0001', 'B1', 2, 1, 0, 0, 0, 0)
union all
select '796', pg_temp.dok('796', '2041-02-15 10:00', null, '22', '22-00000', '22-10000', 'W0001', 'B1', 2, 1, 0, 0, 1, 1)
-- posted after later-dated documents
union all
select '799', pg_temp.dok('799', '2041-01-05 07:00', 'KOREKSI2_IN', '10', '10-00000', null, null, null, 0, 0, 1.5, 1, 0, 0)
union all
select '804', pg_temp.dok('804', '2040-12-15 09:00', 'KOREKSI1', '21', '21-10000', null, '-', '-', 0, 0, -0.5, -1, 0, 0)
union all
select '807', pg_temp.dok('807', '2041-01-20 09:00', 'KOREKSI2', '22', '22-00000', null, 'W0002', 'B2', 0, 0, 0.7, 1, 0, 0);

insert into qrnt02.vvbon_barang_nbb (no_bon, tanggal, id_bag, id_sub_bag, kd_item, qty)
select 'TAP-106-' || n, d, 'H', 'A', 'GR.' || t.kode, q
from t, (values (1, date '2040-11-10', 20), (2, '2041-01-10', 5), (3, '2041-02-10', 3),
                (4, '2041-02-11', 4), (5, '2041-01-10', 1)) v (n, d, q);
update qrnt02.vvbon_barang_nbb set qty = 6 where no_bon = 'TAP-106-2';
update qrnt02.vvbon_barang_nbb set tanggal = '2040-12-31' where no_bon = 'TAP-106-5';
delete from qrnt02.vvbon_barang_nbb where no_bon = 'TAP-106-4';

-- The books close at the end of January 2041; then a handover dated before the last one and the
-- unposting of that last one.
update ivarto_db3.tutup_buku set transaksi = '2041-01-31 00:00';
insert into nota
select '795b', pg_temp.dok('795', '2041-02-03 10:00', null, '21', '21-00000', '22-10000', 'W0001', 'B1', 1, 1, 0, 0, 1, 1);
select ivarto_db3.unpost(no_nota) from nota where nama = '796';

-- The running totals and batch balances are the ledger's sums.
select set_eq(
    $$ select kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_transaksi, jns_koreksi, jenis,
              tanda, qty_in, qty_out, qty_in2, qty_out2, jml
       from ivarto_db3.kartu_stok_total, t where kd_item like '__.' || t.kode $$,
    $$ select kd_lokasi, coalesce(kd_sub_lokasi, '') as sub, jns_lokasi, kd_item, kd_transaksi,
              coalesce(jns_koreksi, '-') as koreksi, coalesce(jenis, '-') as jenis,
              sign(qty_in)::int || ',' || sign(qty_out)::int || ',' || sign(qty_in2)::int || ','
                  || sign(qty_out2)::int as tanda,
              sum(qty_in) as i, sum(qty_out) as o, sum(qty_in2) as i2, sum(qty_out2) as o2,
              count(*)::int as n
       from ivarto_db3.kartu_stok, t where kd_item like '__.' || t.kode
       group by 1, 2, 3, 4, 5, 6, 7, 8 $$,
    'running totals = ledger per key');
select set_eq(
    $$ select kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, no_batch, qty_in, qty_out,
              qty_in2, qty_out2
       from ivarto_db3.kartu_stok_saldo, t where kd_item like '__.' || t.kode $$,
    $$ select kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, no_batch, sum(qty_in) as i,
              sum(qty_out) as o, sum(qty_in2) as i2, sum(qty_out2) as o2
       from ivarto_db3.kartu_stok, t where kd_item like '__.' || t.kode
       group by 1, 2, 3, 4, 5, 6 $$,
    'batch balances = ledger per batch');
select set_eq(
    $$ select 'T' as s, null::timestamp as tgl, qty from ivarto_db3.bon_nbb_total, t where kd_item = 'GR.' || t.kode
       union all
       select 'B', tgl, qty from ivarto_db3.bon_nbb_bulanan, t where kd_item = 'GR.' || t.kode
       union all
       select 'H', tgl, qty from ivarto_db3.bon_nbb_harian, t where kd_item = 'GR.' || t.kode $$,
    $$ select 'T' as s, null::timestamp as tgl, sum(qty) as qty from qrnt02.vvbon_barang_nbb, t where kd_item = 'GR.' || t.kode
       union all
       select 'B', date_trunc('month', tanggal), sum(qty) from qrnt02.vvbon_barang_nbb, t
        where kd_item = 'GR.' || t.kode group by 2
       union all
       select 'H', tanggal, sum(qty) from qrnt02.vvbon_barang_nbb, t
        where kd_item = 'GR.' || t.kode group by 2 $$,
    'requisition sums = requisitions after insert, update and delete');

-- The views as the lists read them, at instants from the lock date on.
create temporary table saat (s timestamp) on commit drop;
-- The views hold days after the lock date, so the lists ask for the end of a day.
insert into saat values ('2041-01-31 23:59:59'), ('2041-02-01 23:59:59'), ('2041-02-03 23:59:59'),
                        ('2041-02-14 23:59:59'), ('2041-02-28 23:59:59');
select set_eq(
    format($$ select kd_lokasi, coalesce(kd_sub_lokasi, '') as sub, jns_lokasi, kd_item,
                     kd_transaksi, jns_koreksi, sign(qty_in) as si, sum(qty_in - qty_out) as kg,
                     sum(qty_in2 - qty_out2) as pcs
              from ivarto_db3.vkartu_stok_p1, t
              where kd_item like '__.' || t.kode and tgl <= %1$L
              group by 1, 2, 3, 4, 5, 6, 7 having sum(qty_in) <> 0 or sum(qty_out) <> 0 $$, s.s),
    format($$ select kd_lokasi, coalesce(kd_sub_lokasi, '') as sub, jns_lokasi, kd_item,
                     kd_transaksi, coalesce(jns_koreksi, '-') as koreksi, sign(qty_in) as si,
                     sum(qty_in - qty_out) as kg, sum(qty_in2 - qty_out2) as pcs
              from ivarto_db3.kartu_stok, t
              where kd_item like '__.' || t.kode and tgl <= %1$L
              group by 1, 2, 3, 4, 5, 6, 7 having sum(qty_in) <> 0 or sum(qty_out) <> 0 $$, s.s),
    'station movements up to ' || s.s || ' = ledger')
from saat s order by s.s;
select set_eq(
    format($$ select kd_sub_lokasi, kd_item, kd_warna, no_batch, sum(qty_in - qty_out) as kg,
                     sum(qty_in2 - qty_out2) as pcs
              from ivarto_db3.gd_stok, t
              where kd_item like '__.' || t.kode and tgl <= %1$L
              group by 1, 2, 3, 4
              having sum(qty_in - qty_out) <> 0 or sum(qty_in2 - qty_out2) <> 0 $$, s.s),
    format($$ select kd_sub_lokasi, kd_item, kd_warna, no_batch, sum(qty_in - qty_out) as kg,
                     sum(qty_in2 - qty_out2) as pcs
              from ivarto_db3.kartu_stok, t
              where kd_item like '__.' || t.kode and tgl <= %1$L
              group by 1, 2, 3, 4
              having sum(qty_in - qty_out) <> 0 or sum(qty_in2 - qty_out2) <> 0 $$, s.s),
    'stock per batch up to ' || s.s || ' = ledger')
from saat s order by s.s;
select set_eq(
    $$ select kd_item, kd_warna, no_batch, qty, qty2 from ivarto_db3.vlook_warna_hp_pengering, t
        where kd_item = '22.' || t.kode $$,
    $$ select '22.' || t.kode as kd_item, kd_warna, no_batch, round(sum(qty_in - qty_out), 4) as qty,
              round(sum(qty_in2 - qty_out2), 4) as qty2
       from ivarto_db3.kartu_stok, t
       where kd_item = '21.' || t.kode and kd_lokasi = '22' and jns_lokasi = 'PROSES'
       group by 1, 2, 3 having sum(qty_in - qty_out) <> 0 or sum(qty_in2 - qty_out2) <> 0 $$,
    'dyed goods waiting at drying = ledger');

-- Station work tables: opening, opening of the year and closing of each period equal the
-- ledger's balances of the station's place (the requisitions feed the softcone process).
create temporary table periode (awal timestamp, akhir timestamp) on commit drop;
insert into periode values ('2041-01-01', '2041-01-31'), ('2041-02-01', '2041-02-28'),
                           ('2040-12-15', '2041-02-10'), ('2041-01-01', '2041-12-31'),
                           ('2040-01-01', '2040-12-31');
create temporary table hasil (nama text, awal timestamp, sampai timestamp, kd_item text, awal_thn numeric,
                              awal_semua numeric, akhir numeric) on commit drop;
-- Each fill: its call and the opening of the year, opening and closing it shows.
create temporary table isian (nama text, panggil text, tabel text, awal_thn text, awal text,
                              akhir text) on commit drop;
insert into isian values
    ('softcone0', 'proc_temp_mutasi_softcone0($1, $2)', 'temp_mutasi_softcone0', 'awal_thn',
     'awal_thn + awal_tgl', 'awal_thn + awal_tgl + qty_in - qty_out'),
    ('softcone1', 'proc_temp_mutasi_softcone1($1, $2)', 'temp_mutasi_softcone1', 'awal_thn',
     'awal_thn + awal_tgl', 'awal_thn + awal_tgl + qty_in - qty_out'),
    ('pengering0', 'proc_temp_mutasi_pengering0($1, $2)', 'temp_mutasi_pengeringan0', 'awal_thn',
     'awal_thn + awal_tgl', 'awal_thn + awal_tgl + qty_in - qty_out'),
    ('pengering1', 'proc_temp_mutasi_pengering1($1, $2)', 'temp_mutasi_pengeringan1', 'awal_thn',
     'awal_thn + awal_tgl', 'awal_thn + awal_tgl + qty_in - qty_out'),
    ('celup', 'proc_celup($1, $2, ''21'', 1)', 'vinfomutasicelup', 'null', 'awal1',
     'awal1 + koreksi1 + masuk1 - keluar1 + keluar5'),
    ('celup2', 'proc_celup2($1, $2, ''21'', ''10'', 1)', 'vinfomutasicelup', 'null', 'awal1',
     'awal1 + koreksi1 + masuk1 - keluar1 + keluar5');
create function pg_temp.isi(p periode) returns void language plpgsql as $$
declare
    f isian;
begin
    for f in select * from isian loop
        execute 'select ivarto_db3.' || f.panggil using p.awal, p.akhir;
        execute format('insert into hasil select %L, $1, $2, kd_item, %s, %s, %s from ivarto_db3.%I',
                       f.nama, f.awal_thn, f.awal, f.akhir, f.tabel)
            using p.awal, p.akhir;
    end loop;
end
$$;
select pg_temp.isi(p) from periode p;

create function pg_temp.harap(p_nama text, p_item text, p_sampai timestamp) returns numeric
    language sql as $$
    select case p_nama
        when 'softcone0' then
            (select coalesce(sum(b.qty), 0) from qrnt02.vvbon_barang_nbb b, t
              where b.kd_item = 'GR.' || t.kode and b.tanggal < p_sampai)
            - (select coalesce(sum(k.qty_in - k.qty_out), 0) from ivarto_db3.kartu_stok k
                where k.kd_lokasi = '10' and k.kd_item = p_item and k.kd_transaksi = '791'
                  and k.tgl < p_sampai)
            + pg_temp.buku('10', 'PROSES', p_item, p_sampai)
        when 'softcone1' then pg_temp.buku('10', 'LOKASI', p_item, p_sampai)
        when 'pengering0' then pg_temp.buku('22', 'PROSES', '21.' || substr(p_item, 4), p_sampai)
        when 'pengering1' then pg_temp.buku('22', 'LOKASI', p_item, p_sampai)
        when 'celup' then pg_temp.buku('21', 'LOKASI', p_item, p_sampai)
        when 'celup2' then pg_temp.buku('21', 'PROSES', '10.' || substr(p_item, 4), p_sampai)
                           + pg_temp.buku('21', 'PROSES', p_item, p_sampai)
    end
$$;

select is((select count(distinct (h.nama, h.awal, h.sampai))::int from hasil h, t
            where h.kd_item like '__.' || t.kode), 30,
          'every fill of every period has the fixture''s item');
select results_eq(
    format($$ select h.awal_semua, h.akhir from hasil h, t
              where h.nama = %1$L and h.kd_item like '__.' || t.kode order by h.awal, h.sampai $$, n.nama),
    format($$ select pg_temp.harap(%1$L, x.kd_item, p.awal) as awal,
                     pg_temp.harap(%1$L, x.kd_item, p.akhir + interval '1 day') as akhir
              from periode p
              cross join (select distinct h.kd_item from hasil h, t
                           where h.nama = %1$L and h.kd_item like '__.' || t.kode) x
              order by p.awal, p.akhir $$, n.nama),
    n.nama || ': opening and closing of every period = ledger')
from (values ('softcone0'), ('softcone1'), ('pengering0'), ('pengering1'), ('celup'), ('celup2'))
     n (nama)
order by n.nama;
select results_eq(
    format($$ select h.awal_thn from hasil h, t
              where h.nama = %1$L and h.kd_item like '__.' || t.kode order by h.awal, h.sampai $$, n.nama),
    format($$ select pg_temp.harap(%1$L, x.kd_item, date_trunc('year', p.awal))
              from periode p
              cross join (select distinct h.kd_item from hasil h, t
                           where h.nama = %1$L and h.kd_item like '__.' || t.kode) x
              order by p.awal, p.akhir $$, n.nama),
    n.nama || ': opening of the year = ledger before 1 January')
from (values ('softcone0'), ('softcone1'), ('pengering0'), ('pengering1')) n (nama)
order by n.nama;

select * from finish();
rollback;
