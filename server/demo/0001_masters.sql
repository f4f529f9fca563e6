-- Demo master data: divisions, kinds, units, currencies, items, colours, sub-locations,
-- transaction types, input hours and the banner. Rows already present are left as they are.

insert into ivarto_db3.divisi (kd_div, kd_parent, nama_divisi) values
    ('100', null, 'DIREKSI'),
    ('200', null, 'PRODUKSI'),
    ('210', '200', 'DEPT PERSIAPAN'),
    ('220', '200', 'DEPT DYEING'),
    ('221', '220', 'SOFTCONE'),
    ('222', '220', 'PENCELUPAN'),
    ('223', '220', 'PENGERINGAN'),
    ('230', '200', 'DEPT TENUN'),
    ('240', '200', 'DEPT JAHIT/ FINISHING'),
    ('300', null, 'LOGISTIK'),
    ('310', '300', 'GUDANG WARNA'),
    ('311', '310', 'GUDANG WARNA - PENERIMAAN'),
    ('312', '310', 'GUDANG WARNA - PENGELUARAN'),
    ('313', '310', 'GUDANG WARNA - EKSPEDISI'),
    ('400', null, 'PPIC')
on conflict (kd_div) do nothing;

insert into ivarto_db3.jns_item (kd_jns_item, jns_brg, rek1, rek2, rek3, rek4) values
    ('00', 'KONSTRUKSI SARUNG', '1141.00', null, null, null),
    ('10', 'WIP SOFTCONE', '1142.10', '5110.10', null, null),
    ('21', 'WIP PENCELUPAN', '1142.21', '5110.21', null, null),
    ('22', 'WIP PENGERINGAN', '1142.22', '5110.22', null, null),
    ('30', 'BENANG WARNA', '1143.30', '5120.30', null, null),
    ('40', 'MAKLON', '1144.40', null, null, null)
on conflict (kd_jns_item) do nothing;

insert into ivarto_db3.satuan (kd_satuan, satuan) values
    ('KG', 'KILOGRAM'),
    ('CN', 'CONES'),
    ('SP', 'SPRING'),
    ('BL', 'BALL'),
    ('PC', 'PCS'),
    ('MT', 'METER'),
    ('PT', 'POTONG')
on conflict (kd_satuan) do nothing;

insert into ivarto_db3.mu (mu, kurs) values
    ('IDR', 1),
    ('USD', 15750),
    ('EUR', 17100),
    ('JPY', 105.5)
on conflict (mu) do nothing;

-- Group '10' (yarn) exists for every station; its subgroups are the yarn groups of machines.
insert into ivarto_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) values
    ('10', 'BENANG', '00'),
    ('10', 'BENANG', '10'),
    ('10', 'BENANG', '21'),
    ('10', 'BENANG', '22'),
    ('10', 'BENANG', '30'),
    ('20', 'BENANG CAMPURAN', '30'),
    ('90', 'SARUNG', '00')
on conflict do nothing;

insert into ivarto_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) values
    ('CD20', 'COTTON CARDED 20S', '10'),
    ('CD30', 'COTTON CARDED 30S', '10'),
    ('CM40', 'COTTON COMBED 40S', '10'),
    ('TC45', 'TC 45S', '10'),
    ('PE30', 'POLYESTER 30S', '10'),
    ('RY30', 'RAYON 30S', '10'),
    ('MIX', 'CAMPURAN', '20'),
    ('SRG', 'SARUNG TENUN', '90')
on conflict (kd_sub_kel) do nothing;

insert into ivarto_db3.merk (kd_merk, nama_merk, kd_jns_item) values
    ('SENDIRI', 'PRODUKSI SENDIRI', '10'),
    ('PMS', 'PT. PEMINTALAN MAJU SEJATI', '10'),
    ('CBN', 'CV. CIPTA BENANG NUSANTARA', '30')
on conflict (kd_merk) do nothing;

-- Items of stations 10, 21, 22 and 30: one per yarn group, ratio in Kg per piece.
insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, diskripsi, kd_satuan, lead_time,
                             kd_kel, kd_sub_kel, kd_merk, no_benang, isresep, isfixed, isjasa,
                             rasio, rasio2, rasio_cones, rasio_pallet, rasio3, min_stok)
select s.station || '.' || to_char(y.n, 'FM00000'),
       s.station,
       left('BENANG ' || y.nama || ' ' || s.suffix, 50),
       -- as the item window builds it: group, subgroup, brand, name and unit
       left('BENANG ' || sk.nama_sub_kelompok || ' PRODUKSI SENDIRI BENANG ' || y.nama || ' '
                || s.suffix || ' KILOGRAM', 255),
       'KG',
       1,
       '10',
       y.kode,
       'SENDIRI',
       y.no_benang,
       '0',
       '1',
       '1',
       s.rasio,
       s.rasio2,
       s.rasio_cones,
       0,
       0,
       s.min_stok
from (values ('10', 'SOFTCONE', 1.25, 1.10, 1.25, 0),
             ('21', 'CELUP', 1.25, 1.25, 1.25, 0),
             ('22', 'KERING', 1.20, 1.20, 1.20, 0),
             ('30', 'WARNA', 1.20, 1.20, 1.20, 100))
         as s(station, suffix, rasio, rasio2, rasio_cones, min_stok)
cross join (values (1, 'CD20', 'CD 20S', 20),
                   (2, 'CD30', 'CD 30S', 30),
                   (3, 'CM40', 'CM 40S', 40),
                   (4, 'TC45', 'TC 45S', 45),
                   (5, 'PE30', 'PE 30S', 30),
                   (6, 'RY30', 'RAYON 30S', 30))
         as y(n, kode, nama, no_benang)
join ivarto_db3.sub_kelompok sk on sk.kd_sub_kel = y.kode
on conflict (kd_item) do nothing;

insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, diskripsi, kd_satuan, lead_time,
                             kd_kel, kd_sub_kel, kd_merk, isresep, isfixed, isjasa, rasio,
                             rasio2, min_stok)
values ('30.00101', '30', 'BENANG CAMPURAN CD/PE WARNA',
        'BENANG CAMPURAN CAMPURAN CV. CIPTA BENANG NUSANTARA BENANG CAMPURAN CD/PE WARNA KILOGRAM',
        'KG', 1, '20', 'MIX', 'CBN', '0', '1', '1', 1.20, 1.20, 0),
       ('00.00001', '00', 'SARUNG KOTAK 120 X 200',
        'SARUNG SARUNG TENUN SARUNG KOTAK 120 X 200 POTONG',
        'PT', 7, '90', 'SRG', null, '1', '0', '1', 0.45, 0.45, 0)
on conflict (kd_item) do nothing;

insert into ivarto_db3.item_detail (kd_item, kd_item2, qty) values
    ('00.00001', '30.00002', 0.30),
    ('00.00001', '30.00005', 0.15)
on conflict do nothing;

insert into ivarto_db3.warna_baru (kd_warna, warna, jns_warna, cw, isfixed) values
    ('W0001', 'PUTIH', 'MUDA', '0', '1'),
    ('W0002', 'HITAM', 'TUA', '0', '1'),
    ('W0003', 'MERAH MARUN', 'TUA', '0', '1'),
    ('W0004', 'BIRU DONGKER', 'TUA', '0', '1'),
    ('W0005', 'HIJAU BOTOL', 'TUA', '0', '1'),
    ('W0006', 'KUNING GADING', 'MUDA', '0', '1'),
    ('W0007', 'ABU-ABU', 'SEDANG', '1', '1'),
    ('W0008', 'COKLAT SUSU', 'SEDANG', '1', '1'),
    ('W0009', 'UNGU TERONG', 'TUA', '0', '1'),
    ('W0010', 'BIRU MUDA', 'MUDA', '0', '0')
on conflict (kd_warna) do nothing;

-- Storage places, processes and machines of every station; '10-00000', '21-10000',
-- '22-10000', '30-00000' and '40-10000' are the sub-locations the document windows preset.
insert into ivarto_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_benang, spesifikasi,
                                   kps, satuan, eff, jml) values
    ('10', '10-00000', 'LOKASI', null, 'GUDANG SOFTCONE', null, null, null, null),
    ('10', '10-10000', 'PROSES', null, 'PROSES GULUNG SOFTCONE', null, null, null, null),
    ('10', '10-90001', 'MESIN', 'CD20', 'MESIN SOFTCONE 1', 60, 'KG/JAM', 85, 48),
    ('10', '10-90002', 'MESIN', 'CD30', 'MESIN SOFTCONE 2', 60, 'KG/JAM', 85, 48),
    ('10', '10-90003', 'MESIN', 'TC45', 'MESIN SOFTCONE 3', 50, 'KG/JAM', 80, 36),
    ('21', '21-00000', 'PROSES', null, 'DALAM PROSES CELUP', null, null, null, null),
    ('21', '21-10000', 'LOKASI', null, 'TERIMA SOFTCONE', null, null, null, null),
    ('21', '21-20000', 'LOKASI', null, 'GUDANG HASIL CELUP', null, null, null, null),
    ('21', '21-90001', 'MESIN', 'CD20', 'MESIN CELUP 250 KG', 250, 'KG', 90, 200),
    ('21', '21-90002', 'MESIN', 'CD30', 'MESIN CELUP 500 KG', 500, 'KG', 90, 400),
    ('21', '21-90003', 'MESIN', 'CM40', 'MESIN CELUP 100 KG', 100, 'KG', 85, 80),
    ('21', '21-90004', 'MESIN', 'PE30', 'MESIN CELUP HT 300 KG', 300, 'KG', 88, 240),
    ('22', '22-00000', 'LOKASI', null, 'GUDANG PENGERINGAN', null, null, null, null),
    ('22', '22-10000', 'LOKASI', null, 'TERIMA HASIL CELUP', null, null, null, null),
    ('22', '22-20000', 'LOKASI', null, 'GUDANG HASIL KERING', null, null, null, null),
    ('22', '22-30000', 'PROSES', null, 'DALAM PROSES KERING', null, null, null, null),
    ('22', '22-90001', 'MESIN', 'CD20', 'OVEN PENGERING 1', 400, 'KG', 92, 1),
    ('22', '22-90002', 'MESIN', 'CD30', 'OVEN PENGERING 2', 400, 'KG', 92, 1),
    ('22', '22-90003', 'MESIN', 'PE30', 'RF DRYER', 250, 'KG', 90, 1),
    ('30', '30-00000', 'LOKASI', null, 'GUDANG BENANG WARNA', null, null, null, null),
    ('30', '30-10000', 'LOKASI', null, 'RAK ORDER CELUP', null, null, null, null),
    ('30', '30-20000', 'LOKASI', null, 'RAK RETUR', null, null, null, null),
    ('40', '40-10000', 'LOKASI', null, 'MITRA MAKLON', null, null, null, null)
on conflict (kd_sub_lokasi) do nothing;

insert into ivarto_db3.resep (no_resep, versi, kp, tgl, konstruksi, corak, no_desain) values
    ('RSP-2026-001', '1', 'KP-1201', '2026-01-05', 'SARUNG 120 X 200', 'KOTAK BESAR', 'D-0101'),
    ('RSP-2026-002', '1', 'KP-1202', '2026-01-12', 'SARUNG 120 X 200', 'KOTAK KECIL', 'D-0102'),
    ('RSP-2026-002', '2', 'KP-1202', '2026-02-02', 'SARUNG 120 X 200', 'KOTAK KECIL', 'D-0102'),
    ('RSP-2026-003', '1', 'KP-1310', '2026-03-01', 'SARUNG 110 X 190', 'SALUR', 'D-0207')
on conflict do nothing;

insert into ivarto_db3.pabrik_mitra (kd_mitra, nama_mitra, alamat, inisial) values
    ('MT001', 'CV. TENUN MAKMUR', 'MAJALAYA', 'TMK'),
    ('MT002', 'PT. SARUNG SEJAHTERA', 'PEKALONGAN', 'SRS'),
    ('MT003', 'UD. DOUBLING JAYA', 'BANDUNG', 'DBJ')
on conflict (kd_mitra) do nothing;

insert into ivarto_db2.konstruksi (kd_konstruksi, nama_konstruksi) values
    ('K1201', 'SARUNG 120 X 200 KOTAK'),
    ('K1102', 'SARUNG 110 X 190 SALUR'),
    ('K0901', 'SARUNG ANAK 90 X 150')
on conflict (kd_konstruksi) do nothing;

-- One transaction type per code of the menu (687 also serves the dyeing order).
insert into ivarto_db3.transaksi (kd_transaksi, nama_transaksi, prefix, pline, pheader,
                                  distribusi, ttd1, ttd2, ttd3, ttd4, div1, div2, div3, div4,
                                  jab1, jab2, jab3, jab4, doc_iso, sinopsis)
select t.kode, t.nama, t.prefix, '1', '1',
       t.distribusi,
       'Operator', 'Slamet Riyadi', 'Hendra Gunawan', 'Bambang Sutejo',
       t.bagian, t.bagian, t.bagian, t.bagian2,
       'Pelaksana', 'Kepala Regu', 'Kepala Bagian', 'Dept Head',
       'FM-' || t.prefix || '-' || t.kode || '/00',
       'Isi dokumen ' || t.kode || ' ' || t.nama || ': periksa barang dan jumlahnya, simpan, '
           || 'lalu centang Posting dan simpan lagi.'
from (values
    ('791', 'HASIL MESIN SOFTCONE', 'DYE', 'SOFTCONE', 'DEPT DYEING', '1. Arsip  2. PPIC'),
    ('792', 'HASIL PENCELUPAN', 'DYE', 'PENCELUPAN', 'DEPT DYEING', '1. Arsip  2. PPIC'),
    ('793', 'HASIL PENGERINGAN', 'DYE', 'PENGERINGAN', 'DEPT DYEING', '1. Arsip  2. PPIC'),
    ('794', 'SERAH TERIMA HASIL SOFTCONES', 'DYE', 'SOFTCONE', 'PENCELUPAN',
     '1. Arsip  2. Pencelupan'),
    ('795', 'SERAH TERIMA HASIL CELUP', 'DYE', 'PENCELUPAN', 'PENGERINGAN',
     '1. Arsip  2. Pengeringan'),
    ('796', 'SERAH TERIMA HASIL PENGERINGAN', 'DYE', 'PENGERINGAN', 'GUDANG WARNA',
     '1. Arsip  2. Gudang Warna'),
    ('797', 'SURAT JALAN MAKLON', 'MKL', 'PENCELUPAN', 'DEPT DYEING',
     '1. Arsip  2. Mitra  3. Satpam'),
    ('798', 'TERIMA HASIL MAKLON', 'MKL', 'PENCELUPAN', 'DEPT DYEING', '1. Arsip  2. Mitra'),
    ('799', 'KOREKSI SOFTCONE', 'KRS', 'SOFTCONE', 'DEPT DYEING', '1. Arsip  2. Akuntansi'),
    ('804', 'KOREKSI PENCELUPAN', 'KRS', 'PENCELUPAN', 'DEPT DYEING', '1. Arsip  2. Akuntansi'),
    ('807', 'KOREKSI PENGERINGAN', 'KRS', 'PENGERINGAN', 'DEPT DYEING',
     '1. Arsip  2. Akuntansi'),
    ('810', 'TERIMA ORDER JET DYEING', 'JD', 'PENCELUPAN', 'DEPT DYEING', '1. Arsip'),
    ('811', 'HASIL JET DYEING', 'JD', 'PENCELUPAN', 'DEPT DYEING', '1. Arsip'),
    ('812', 'PENGELUARAN JET DYEING', 'JD', 'PENCELUPAN', 'DEPT DYEING', '1. Arsip'),
    ('813', 'KOREKSI MASUK JET DYEING', 'JD', 'PENCELUPAN', 'DEPT DYEING', '1. Arsip'),
    ('814', 'KOREKSI KELUAR JET DYEING', 'JD', 'PENCELUPAN', 'DEPT DYEING', '1. Arsip'),
    ('881', 'HASIL PRODUKSI CELUP', 'GWI', 'GUDANG WARNA', 'PENGERINGAN',
     '1. Arsip  2. Akuntansi'),
    ('882', 'GUDANG BENANG GREY', 'GWI', 'GUDANG WARNA', 'LOGISTIK', '1. Arsip  2. Akuntansi'),
    ('883', 'RETUR DARI PRODUKSI', 'GWI', 'GUDANG WARNA', 'DEPT TENUN',
     '1. Arsip  2. Akuntansi'),
    ('884', 'LAINNYA/ KOREKSI', 'GWI', 'GUDANG WARNA', 'LOGISTIK', '1. Arsip  2. Akuntansi'),
    ('885', 'TERIMA HASIL DOUBLING', 'GWI', 'GUDANG WARNA', 'LOGISTIK',
     '1. Arsip  2. Akuntansi'),
    ('886', 'PENERIMAAN JASA KELOS', 'GWI', 'GUDANG WARNA', 'LOGISTIK',
     '1. Arsip  2. Akuntansi'),
    ('681', 'KE PERSIAPAN', 'GWO', 'GUDANG WARNA', 'DEPT PERSIAPAN',
     '1. Arsip  2. Persiapan  3. Akuntansi'),
    ('682', 'KE TENUN', 'GWO', 'GUDANG WARNA', 'DEPT TENUN',
     '1. Arsip  2. Tenun  3. Akuntansi'),
    ('683', 'KE JAHIT / FINISHING', 'GWO', 'GUDANG WARNA', 'DEPT JAHIT/ FINISHING',
     '1. Arsip  2. Finishing  3. Akuntansi'),
    ('684', 'RETUR KE PENCELUPAN', 'GWO', 'GUDANG WARNA', 'PENCELUPAN',
     '1. Arsip  2. Pencelupan'),
    ('685', 'PENGGANTI RETUR PRODUKSI', 'GWO', 'GUDANG WARNA', 'DEPT TENUN',
     '1. Arsip  2. Tenun'),
    ('686', 'LAINNYA/ KOREKSI', 'GWO', 'GUDANG WARNA', 'LOGISTIK', '1. Arsip  2. Akuntansi'),
    ('687', 'JASA KELOS', 'GWO', 'GUDANG WARNA', 'LOGISTIK', '1. Arsip  2. Akuntansi'),
    ('688', 'KE MITRA', 'GWO', 'GUDANG WARNA', 'LOGISTIK',
     '1. Arsip  2. Mitra  3. Satpam'),
    ('689', 'SURAT JALAN DOUBLING', 'GWO', 'GUDANG WARNA', 'LOGISTIK',
     '1. Arsip  2. Mitra  3. Satpam'))
    as t(kode, nama, prefix, bagian, bagian2, distribusi)
on conflict (kd_transaksi) do nothing;

-- Input hours: an empty window (from 23:59 to 00:00 never holds a time), so browsing is never
-- refused in the demo; set real hours such as '0700'..'0900' to try the rule.
insert into ivarto_db1.hak_jam (jam1, jam2, tgl_aplikasi)
select '2359', '0000', timestamp '2020-01-01 00:00:00'
where not exists (select 1 from ivarto_db1.hak_jam);

-- The banner scrolls until its last day, far ahead; the current release is dated in the past.
insert into ivarto_db3.myinfo (myinfo, tgl_aplikasi, tgl_banner, tgl_finish)
select 'Selamat datang di KALIMBO - Dept Dyeing dan Gudang Warna PT. TORAVELA. '
           || 'Posting dokumen sebelum pulang shift.',
       timestamp '2020-01-01 00:00:00',
       timestamp '2099-12-31 00:00:00',
       timestamp '2099-12-31 00:00:00'
where not exists (select 1 from ivarto_db3.myinfo);
