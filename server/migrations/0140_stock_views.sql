-- Stock views over the ledger and the item, colour and conversion views the stock lists join.

-- The colours of documents before the new colour list share its master.
create or replace view ivarto_db3.warna as
select w.kd_warna, w.warna, w.jns_warna from ivarto_db3.warna_baru w;

-- Colour names; '-' stands for goods without colour so that joins keep them.
create or replace view ivarto_db3.vi_warna_baru_2017 as
select w.kd_warna, w.warna from ivarto_db3.warna_baru w
union all
select '-'::varchar(6), '-'::varchar(50)
where not exists (select 1 from ivarto_db3.warna_baru x where x.kd_warna = '-');

-- Movements of the department stations (softcone, dyeing, drying, toll processor), one row per
-- place, item, code and kind: per month for the months the lock date has closed, per day after
-- them. TGL is the first instant of the month or day. A movement that is no correction has the
-- kind '-', so "jns_koreksi<>'KOREKSI1'" keeps it.
create or replace view ivarto_db3.vkartu_stok_p1 as
with kunci as (
    select coalesce(date_trunc('month', max(t.transaksi) + interval '1 day'),
                    timestamp '-infinity') as mulai_harian
    from ivarto_db3.tutup_buku t
)
select h.kd_item, h.kd_lokasi, h.jns_lokasi, nullif(h.kd_sub_lokasi, '')::varchar(12) as kd_sub_lokasi,
       h.kd_transaksi, h.jns_koreksi, h.jenis, h.tgl, h.qty_in, h.qty_out, h.qty_in2, h.qty_out2
from ivarto_db3.kartu_stok_bulanan h, kunci
where h.kd_lokasi in ('10', '21', '22', '40') and h.tgl < kunci.mulai_harian
union all
select h.kd_item, h.kd_lokasi, h.jns_lokasi, nullif(h.kd_sub_lokasi, '')::varchar(12),
       h.kd_transaksi, h.jns_koreksi, h.jenis, h.tgl, h.qty_in, h.qty_out, h.qty_in2, h.qty_out2
from ivarto_db3.kartu_stok_harian h, kunci
where h.kd_lokasi in ('10', '21', '22', '40') and h.tgl >= kunci.mulai_harian;

-- Every movement of yarn (department and warehouse).
create or replace view ivarto_db3.vkartu_stok as
select k.kd_item, k.kd_lokasi, k.jns_lokasi, k.kd_sub_lokasi, k.kd_sub_lokasi2, k.kd_warna,
       k.no_batch, k.kd_transaksi, coalesce(k.jns_koreksi, '-')::varchar(22) as jns_koreksi,
       k.jenis, k.tgl, k.qty_in, k.qty_out,
       k.qty_in2, k.qty_out2, k.no_nota, k.ibukti
from ivarto_db3.kartu_stok k
where k.kd_lokasi <> 'JD';

create or replace view ivarto_db3.vkartu_stok_2017 as
select v.* from ivarto_db3.vkartu_stok v
where v.tgl >= timestamp '2017-01-01';

-- Stock card lines.
create or replace view ivarto_db3.vkartu_stok4 as
select k.kd_item, k.no_nota, k.tgl, t.nama_transaksi, k.keterangan as diskripsi,
       k.qty_in, k.qty_out, k.qty_in2, k.qty_out2, k.kd_sub_lokasi, k.kd_lokasi, k.jns_lokasi,
       k.kd_sub_lokasi2, k.kd_transaksi
from ivarto_db3.kartu_stok k
left join ivarto_db3.transaksi t on t.kd_transaksi = k.kd_transaksi
where k.kd_lokasi <> 'JD';

create or replace view ivarto_db3.vkartu_stok4_warna as
select k.kd_item, k.no_nota, k.tgl, t.nama_transaksi, k.keterangan as diskripsi,
       k.qty_in, k.qty_out, k.qty_in2, k.qty_out2, k.kd_sub_lokasi, k.kd_lokasi, k.jns_lokasi,
       k.kd_sub_lokasi2, k.kd_transaksi, k.kd_warna, w.warna, k.opr_insert, k.tgl_insert
from ivarto_db3.kartu_stok k
left join ivarto_db3.transaksi t on t.kd_transaksi = k.kd_transaksi
left join ivarto_db3.vi_warna_baru_2017 w on w.kd_warna = k.kd_warna
where k.kd_lokasi <> 'JD';

-- Stock movements per sub-location, colour and batch.
create or replace view ivarto_db3.gd_stok as
select k.kd_item, k.kd_sub_lokasi, k.kd_sub_lokasi2, k.kd_lokasi, k.jns_lokasi, k.kd_warna,
       k.no_batch, k.tgl, k.kd_transaksi, k.no_nota, k.qty_in, k.qty_out, k.qty_in2, k.qty_out2
from ivarto_db3.kartu_stok k
where k.kd_lokasi <> 'JD';

-- Warehouse movements per item, colour and place from the opening of 2023 (the balance before is
-- vsa_co_gw_2023_all): one row per month for the months the lock date has closed (no document
-- can be dated there any more), one row per day after them.
create or replace view ivarto_db3.gd_stok4 as
with kunci as (
    select coalesce(date_trunc('month', max(t.transaksi) + interval '1 day'),
                    timestamp '2023-01-01') as mulai_harian
    from ivarto_db3.tutup_buku t
)
select h.kd_item, h.kd_sub_lokasi, '30'::varchar(6) as kd_lokasi, h.jns_lokasi, h.kd_warna, h.tgl,
       h.qty_in, h.qty_out, h.qty_in2, h.qty_out2
from ivarto_db3.kartu_stok_bulanan_gw h, kunci
where h.tgl >= timestamp '2023-01-01' and h.tgl < kunci.mulai_harian
union all
select h.kd_item, h.kd_sub_lokasi, '30'::varchar(6), h.jns_lokasi, h.kd_warna, h.tgl,
       h.qty_in, h.qty_out, h.qty_in2, h.qty_out2
from ivarto_db3.kartu_stok_harian_gw h, kunci
where h.tgl >= greatest(kunci.mulai_harian, timestamp '2023-01-01');

create or replace view ivarto_db3.vsa_co_gw_2023_all as
select s.kd_item, coalesce(s.kd_warna, '-')::varchar(6) as kd_warna, sum(s.b00) as awal1,
       case when max(i.rasio) > 0 then round(sum(s.b00) / max(i.rasio)) else 0 end as awal2
from ivarto_db3.item_saldo_gw s
left join ivarto_db3.item i on i.kd_item = s.kd_item
where s.tahun = '2023'
group by s.kd_item, coalesce(s.kd_warna, '-');

-- Jet-dyeing fabric balances: kd_item1 names the balance ('810' open orders, '811' dyed).
create or replace view ivarto_db3.gd_stok2 as
select k.kd_konstruksi, k.kd_item1, k.kd_item2, k.no_order, k.satuan, k.kd_warna, k.tgl,
       k.kd_transaksi, k.no_nota, k.jns_koreksi, k.qty_in, k.qty_out, k.qty_in2, k.qty_out2
from ivarto_db3.kartu_stok k
where k.kd_lokasi = 'JD';

-- Items that have moved in each colour (and batch).
create or replace view ivarto_db3.vitem_warna as
select distinct k.kd_item, k.kd_warna from ivarto_db3.kartu_stok k where k.kd_lokasi <> 'JD';

create or replace view ivarto_db3.vitem_warna_batch as
select distinct k.kd_item, k.kd_warna, k.no_batch
from ivarto_db3.kartu_stok k where k.kd_lokasi <> 'JD';

create or replace view ivarto_db3.vitem_warna_2017 as
select distinct k.kd_item, k.kd_warna
from ivarto_db3.kartu_stok k
where k.kd_lokasi <> 'JD' and k.tgl >= timestamp '2017-01-01';

-- Warehouse yarn items.
create or replace view ivarto_db3.vitem_30_kel as
select a.kd_sub_kel, a.kd_item, a.nama_item, a.rasio, a.satuan, a.kd_satuan, a.kd_jns_item
from ivarto_db3.vitemall a
where a.kd_jns_item = '30';

-- Softcone items and the grey-yarn codes they are wound from.
create or replace view ivarto_db3.vkonversi_item_pgd as
select k.kd_item1, k.kd_item2, k.kd_item3, k.kd_item4, k.kd_item5, k.kd_item6, k.kd_item7,
       k.kd_item8, k.kd_item9, k.kd_item10, k.kd_item11, k.kd_item12, k.kd_item13, k.kd_item14
from ivarto_db3.konversi_item k;

create or replace view ivarto_db3.vkonversi_item_nama as
select k.kd_item1, a.kd_sub_kel, a.nama_item as nama_item1,
       k.kd_item2, b2.kd_sub_kel as benang2, b2.nama_item as nama_item2,
       k.kd_item3, b3.kd_sub_kel as benang3, b3.nama_item as nama_item3,
       k.kd_item4, b4.kd_sub_kel as benang4, b4.nama_item as nama_item4
from ivarto_db3.konversi_item k
left join ivarto_db3.item a on a.kd_item = k.kd_item1
left join ivarto_db3.item b2 on b2.kd_item = k.kd_item2
left join ivarto_db3.item b3 on b3.kd_item = k.kd_item3
left join ivarto_db3.item b4 on b4.kd_item = k.kd_item4;

-- A "30." code and the warehouse yarn item it is received as.
create or replace view ivarto_db3.vkonversi_item_benang30 as
select k.kd_item30 as kd_item, k.kd_item30, a.kd_sub_kel as kd_sub_kel30,
       a.nama_item as nama_item30, a.rasio as rasio30, k.kd_item_benang, b.kd_sub_kel,
       b.nama_item, b.rasio
from ivarto_db3.konversi_kel_benang k
left join ivarto_db3.item a on a.kd_item = k.kd_item30
left join ivarto_db3.item b on b.kd_item = k.kd_item_benang;

create or replace view ivarto_db3.vkonversi_item_benang30_kel as
select distinct v.kd_item_benang, v.kd_sub_kel, v.nama_item, v.rasio
from ivarto_db3.vkonversi_item_benang30 v
where v.kd_item_benang is not null;

-- One row per base code with the item of each station ("10.", "21.", "22.", "30.").
create or replace view ivarto_db3.vitem_produksi as
with basis as (
    select distinct substr(i.kd_item, 4) as kode
    from ivarto_db3.item i
    where i.kd_jns_item in ('10', '21', '22', '30') and i.kd_item like '__.%'
)
select s10.kd_item as kode_10, s10.nama_item as nama_item_10, s10.kd_sub_kel as kd_sub_kel_10,
       s21.kd_item as kode_21, s21.nama_item as nama_item_21, s21.kd_sub_kel as kd_sub_kel_21,
       s22.kd_item as kode_22, s22.nama_item as nama_item_22, s22.kd_sub_kel as kd_sub_kel_22,
       s30.kd_item as kode_30, s30.nama_item as nama_item_30, s30.kd_sub_kel as kd_sub_kel_30
from basis b
left join ivarto_db3.item s10 on s10.kd_item = '10.' || b.kode
left join ivarto_db3.item s21 on s21.kd_item = '21.' || b.kode
left join ivarto_db3.item s22 on s22.kd_item = '22.' || b.kode
left join ivarto_db3.item s30 on s30.kd_item = '30.' || b.kode;

-- Dyed goods waiting at the drying station, per drying item, colour and batch.
create or replace view ivarto_db3.vlook_warna_hp_pengering as
select left(coalesce(i.nama_item, '') || ' ' || coalesce(w.warna, ''), 63)::varchar(63) as item,
       round(sum(k.qty_in - k.qty_out), 4) as qty,
       round(sum(k.qty_in2 - k.qty_out2), 4) as qty2,
       ('22.' || substr(k.kd_item, 4))::varchar(50) as kd_item,
       i.nama_item, k.kd_warna, w.warna, k.no_batch
from ivarto_db3.kartu_stok k
left join ivarto_db3.item i on i.kd_item = '22.' || substr(k.kd_item, 4)
left join ivarto_db3.vi_warna_baru_2017 w on w.kd_warna = k.kd_warna
where k.kd_lokasi = '22' and k.jns_lokasi = 'PROSES'
group by k.kd_item, i.nama_item, k.kd_warna, w.warna, k.no_batch;

-- Stock rows of the dyeing and drying stations for the correction windows (804, 807).
create or replace view ivarto_db3.vlook_koreksi_hsl_celup_kering as
select a.kd_item, a.nama_item, a.kd_satuan, a.rasio, a.satuan, a.kd_jns_item, k.kd_lokasi,
       k.kd_sub_lokasi, k.kd_warna, w.warna, k.no_batch, k.tgl,
       k.qty_in - k.qty_out as qty, k.qty_in2 - k.qty_out2 as qty2
from ivarto_db3.kartu_stok k
join ivarto_db3.vitemall a on a.kd_item = k.kd_item
left join ivarto_db3.vi_warna_baru_2017 w on w.kd_warna = k.kd_warna
where k.kd_lokasi in ('21', '22');

-- Fabric constructions of the jet-dyeing section.
create or replace view ivarto_db3.vkonstruksi_jetdyeing as
select k.kd_konstruksi, coalesce(k.sub_kelompok, k.nama_konstruksi)::varchar(50) as sub_kelompok,
       k.nama_konstruksi, k.kelompok, coalesce(k.rasio, 0) as rasio, k.satuan
from ivarto_db2.konstruksi k;

-- Dyed fabric available for issue (812), per construction, order and colour.
create or replace view ivarto_db3.vlook_keluar_jetdyeing as
select k.kd_konstruksi, c.sub_kelompok, c.nama_konstruksi, c.rasio, k.satuan,
       sum(k.qty_in2 - k.qty_out2) as qty, k.no_order, k.kd_warna, w.warna
from ivarto_db3.kartu_stok k
left join ivarto_db3.vkonstruksi_jetdyeing c on c.kd_konstruksi = k.kd_konstruksi
left join ivarto_db3.vi_warna_baru_2017 w on w.kd_warna = k.kd_warna
where k.kd_lokasi = 'JD' and k.kd_item1 = '811'
group by k.kd_konstruksi, c.sub_kelompok, c.nama_konstruksi, c.rasio, k.satuan, k.no_order,
         k.kd_warna, w.warna
having sum(k.qty_in2 - k.qty_out2) <> 0;

-- Open order balances available for an outgoing correction (814).
create or replace view ivarto_db3.vlook_koreksi_keluar_jd as
select k.kd_konstruksi, c.sub_kelompok, c.nama_konstruksi, c.rasio, k.satuan,
       sum(k.qty_in2 - k.qty_out2) as qty, k.no_order
from ivarto_db3.kartu_stok k
left join ivarto_db3.vkonstruksi_jetdyeing c on c.kd_konstruksi = k.kd_konstruksi
where k.kd_lokasi = 'JD' and k.kd_item1 = '810'
group by k.kd_konstruksi, c.sub_kelompok, c.nama_konstruksi, c.rasio, k.satuan, k.no_order
having sum(k.qty_in2 - k.qty_out2) <> 0;

-- Recipes offered to the 681 issues.
create or replace view ivarto_db3.vresep681 as
select r.no_resep, r.versi, r.kp, r.tgl, r.konstruksi, r.corak, r.no_desain
from ivarto_db3.resep r;
