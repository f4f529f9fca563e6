-- Signatures of the stock reports: one transaction-type row per report code (the WIP lists of
-- softcone 'L01', dyeing 'L02' and drying 'L03', the warehouse '30'). Column 1 is the one who
-- makes the report, column 2 the one who acknowledges it.
insert into ivarto_db3.transaksi (kd_transaksi, nama_transaksi, prefix, pline, pheader,
                                  distribusi, ttd1, ttd2, div1, div2, jab1, jab2, doc_iso)
values
    ('L01', 'LAPORAN WIP SOFTCONE', 'LAP', '0', '0', '1. Arsip', 'Admin Softcone', 'Slamet Riyadi',
     'Dibuat Oleh,', 'Mengetahui,', 'Adm Softcone', 'Sub Dept Head Dyeing', 'FM-DYE-L01/00'),
    ('L02', 'LAPORAN WIP PENCELUPAN', 'LAP', '0', '0', '1. Arsip', 'Admin Celup', 'Hendra Gunawan',
     'Dibuat Oleh,', 'Mengetahui,', 'Adm Dyeing', 'Sub Dept Head Dyeing', 'FM-DYE-L02/00'),
    ('L03', 'LAPORAN WIP PENGERINGAN', 'LAP', '0', '0', '1. Arsip', 'Admin Pengering', 'Hendra Gunawan',
     'Dibuat Oleh,', 'Mengetahui,', 'Adm Dyeing', 'Sub Dept Head Dyeing', 'FM-DYE-L03/00'),
    ('30', 'LAPORAN GUDANG WARNA', 'LAP', '0', '0', '1. Arsip', 'Admin Gudang', 'Bambang Sutejo',
     'Dibuat Oleh,', 'Mengetahui,', 'Adm Gudang Warna', 'Kepala Gudang Warna', 'FM-GW-030/00')
on conflict (kd_transaksi) do nothing;
