-- Demo menu types: "ADMIN" with every right, "OPERATOR" for clerks. Their rows list every
-- component of the main menu in menu order (as "Buat Menu" builds them), LVL the depth in the
-- menu tree. A clerk has no right on the administration items and only reads the master lists.

insert into ivarto_db3.menu_tipe (tipe, keterangan) values
    ('ADMIN', 'ADMINISTRATOR SISTEM'),
    ('OPERATOR', 'OPERATOR/ ADMINISTRASI DEPT DYEING DAN GUDANG WARNA')
on conflict (tipe) do nothing;

-- Rows go in one by one so that IMENU follows the menu order.
create temporary table demo_menu (
    ord            integer primary key,
    nama_component varchar(50),
    nama_menu      varchar(50),
    lvl            integer
) on commit drop;

insert into demo_menu (ord, nama_component, nama_menu, lvl) values
    (1, 'File1', 'File', 0),
    (2, 'ipeMenu1', 'Tipe Menu', 1),
    (3, 'OtoritasUser1', 'Otoritas User', 1),
    (4, 'N1', '-', 1),
    (5, 'JenisjenisTransaksiBukti1', 'Jenis-jenis Transaksi/ Bukti', 1),
    (6, 'InfoGlobal1', 'Info Aplikasi dan Banner', 1),
    (7, 'N2', '-', 1),
    (8, 'PermintaanUnpost1', 'Permintaan Unpost', 1),
    (9, 'EksekusiUnpost1', 'Eksekusi Unpost', 1),
    (10, 'UnpostNota1', 'Unpost Nota', 1),
    (11, 'ProsesAwalTahun1', 'Kunci Transaksi', 1),
    (12, 'N3', '-', 1),
    (13, 'Backup1', 'Backup', 1),
    (14, 'GantiPassword1', 'Ganti Password', 1),
    (15, 'Login1', 'Login', 1),
    (16, 'N4', '-', 1),
    (17, 'Keluar1', 'Keluar', 1),
    (18, 'Master1', 'Master', 0),
    (19, 'N00KonstruksiSarung1', '00. Konstruksi Sarung', 1),
    (20, 'BahanBakuBenang2', '10. WIP SoftCone', 1),
    (21, 'SparepartdanPelumas1', '21. WIP Pencelupan', 1),
    (22, 'N22WIPPengeringan1', '22. WIP Pengeringan', 1),
    (23, 'BengkeldanPeralatan1', '30. Benang Warna', 1),
    (24, 'N5', '-', 1),
    (25, 'Warna1', 'Warna', 1),
    (26, 'N6', '-', 1),
    (27, 'LokasiBarang1', '10. Lokasi/ Proses/ Mesin di SoftCone', 1),
    (28, 'LokasiBahan1', '21. Lokasi/ Proses/ Mesin di  Pencelupan', 1),
    (29, 'N22LokasiProsesMesinPengeringan1', '22. Lokasi/ Proses/ Mesin Pengeringan', 1),
    (30, 'LokasiBahanBakuKimia1', '30. Lokasi Gudang Benang Warna', 1),
    (31, 'N7', '-', 1),
    (32, 'Divisi1', 'Divisi', 1),
    (33, 'JenisBarang1', 'Jenis Barang', 1),
    (34, 'N8', '-', 1),
    (35, 'InfoSemuaItem1', 'Info Semua Item dan Pengelompokan', 1),
    (36, 'Transaksi1', 'Transaksi', 0),
    (37, 'SoftCone1', 'SoftCone', 1),
    (38, 'HasilMesin1', '791. Hasil Mesin', 2),
    (39, 'PindahLokasi32', '794. Serah Terima Hasil Softcones', 2),
    (40, 'N9', '-', 2),
    (41, 'Koreksi1', '799. Koreksi Dalam Proses', 2),
    (42, 'KoreksiHSC', '799. Koreksi Hasil Proses', 2),
    (43, 'N10', '-', 2),
    (44, 'InfoMutasiHasilProduksi1', 'Info WIP SoftCones', 2),
    (45, 'Pencelupan1', 'Pencelupan', 1),
    (46, 'HasilPencelupan1', '792. Hasil Pencelupan', 2),
    (47, 'SerahTerimaHasilCelup1', '795. Serah Terima Hasil Celup', 2),
    (48, 'Koreksi2', '804. Koreksi', 2),
    (49, 'InfoWIP2', 'Info WIP Celup', 2),
    (50, 'N11', '-', 2),
    (51, 'HasilPengeringan1', '793. Hasil Pengeringan', 2),
    (52, 'PindahLokasi3', '796. Serah Terima Hasil Pengeringan', 2),
    (53, 'Koreksi3', '807. Koreksi', 2),
    (54, 'InfoMutasiHasilProduksi2', 'Info WIP Pengeringan', 2),
    (55, 'N12', '-', 2),
    (56, 'N797SJMaklon1', '797. Surat Jalan Maklon', 2),
    (57, 'N798TerimaHasilMaklon1', '798. Terima Hasil Maklon', 2),
    (58, 'JetDyeing1', 'Jet Dyeing', 1),
    (59, 'erimaKain1', '810. Terima Order', 2),
    (60, 'HasilJetDyeing1', '811. Hasil Jet Dyeing', 2),
    (61, 'Pengeluaran2', '812. Pengeluaran', 2),
    (62, 'KoreksiMasuk1', '813. Koreksi Masuk', 2),
    (63, 'KoreksiKeluar1', '814. Koreksi Keluar', 2),
    (64, 'N13', '-', 2),
    (65, 'WIPJetDyeing1', 'Info WIP Jet Dyeing', 2),
    (66, 'GudangWarna1', 'Gudang Warna', 1),
    (67, 'Penerimaan1', 'Penerimaan', 2),
    (68, 'HasilProduksiCelup1', '881. Hasil Produksi Celup', 3),
    (69, 'HasilKelos1', '882. Gudang Benang Grey', 3),
    (70, 'ReturDariProduksi1', '883. Retur Dari Produksi', 3),
    (71, 'Lainnya1', '884. Lainnya/ Koreksi', 3),
    (72, 'erimaHasilDoubling1', '885. Terima Hasil Doubling', 3),
    (73, 'PenerimaanJasaKelos', '886. Penerimaan Jasa Kelos', 3),
    (74, 'ReturDariMitra1', '884. Retur Dari Mitra', 3),
    (75, 'Pengeluaran1', 'Pengeluaran', 2),
    (76, 'KePersiapan1', '681. Ke Persiapan', 3),
    (77, 'KeTenun1', '682. Ke Tenun', 3),
    (78, 'KeFinishing1', '683. Ke Jahit / Finishing', 3),
    (79, 'UntukDiKelos1', '684. Retur ke Pencelupan', 3),
    (80, 'PenggantiReturProduksi1', '685. Pengganti Retur Produksi', 3),
    (81, 'Lainnya2', '686. Lainnya/ Koreksi', 3),
    (82, 'N687JasaKelos1', '687. Jasa Kelos', 3),
    (83, 'N688KeMitra1', '688. Ke Mitra', 3),
    (84, 'SuratJalanDoubling1', '689. Surat Jalan Doubling', 3),
    (85, 'N14', '-', 3),
    (86, 'LapKeluarGWFrm', 'Laporan Pengeluaran Gudang Warna', 3),
    (87, 'N15', '-', 2),
    (88, 'InfoMutasiStok1', 'Info Mutasi Stok', 2),
    (89, 'InfoMutasiStok21', 'Info Mutasi Stok 2', 2),
    (90, 'OrderCelup1', 'Order Celup', 2),
    (91, 'Laporan1', 'Laporan', 0),
    (92, 'LaporanProduksi1', 'Laporan Produksi Dept Dyeing', 1),
    (93, 'LaporanMutasiStokDeptDyeing1', 'Laporan Mutasi Stok Dept Dyeing', 1),
    (94, 'LaporanMutasiStokGudangWarna1', 'Laporan Mutasi Stok Gudang Warna', 1),
    (95, 'Window1', 'Window', 0),
    (96, 'Cascade1', 'Cascade', 1),
    (97, 'ile1', 'Tile Vertically', 1),
    (98, 'ileHorizontally1', 'Tile Horizontally', 1),
    (99, 'Close1', 'Close', 1),
    (100, 'N16', '-', 1),
    (101, 'About1', 'About', 1);

-- Rights per type as four characters browse/input/export/design.
create temporary table demo_rights (
    tipe           varchar(16),
    nama_component varchar(50),
    hak            varchar(4),
    primary key (tipe, nama_component)
) on commit drop;

insert into demo_rights (tipe, nama_component, hak)
select t.tipe, m.nama_component,
       case
           when t.tipe = 'ADMIN' then '1111'
           when m.nama_component in ('Backup1',
                                       'InfoGlobal1',
                                       'JenisjenisTransaksiBukti1',
                                       'OtoritasUser1',
                                       'ProsesAwalTahun1',
                                       'UnpostNota1',
                                       'ipeMenu1') then '0000'
           when m.nama_component in ('BahanBakuBenang2',
                                       'BengkeldanPeralatan1',
                                       'Divisi1',
                                       'InfoSemuaItem1',
                                       'JenisBarang1',
                                       'LokasiBahan1',
                                       'LokasiBahanBakuKimia1',
                                       'LokasiBarang1',
                                       'N00KonstruksiSarung1',
                                       'N22LokasiProsesMesinPengeringan1',
                                       'N22WIPPengeringan1',
                                       'SparepartdanPelumas1',
                                       'Warna1') then '1010'
           else '1110'
       end
from demo_menu m
cross join (values ('ADMIN'), ('OPERATOR')) as t(tipe);

do $$
declare
    r record;
begin
    for r in
        select d.tipe, m.nama_component, m.nama_menu, m.lvl, d.hak
        from demo_menu m
        join demo_rights d on d.nama_component = m.nama_component
        where not exists (select 1
                          from ivarto_db3.menu_tipe_detail x
                          where x.tipe = d.tipe and x.nama_component = m.nama_component)
        order by d.tipe, m.ord
    loop
        insert into ivarto_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl,
                                                 hak_browse, hak_input, hak_export, hak_design)
        values (r.tipe, r.nama_component, r.nama_menu, r.lvl, substr(r.hak, 1, 1),
                substr(r.hak, 2, 1), substr(r.hak, 3, 1), substr(r.hak, 4, 1));
    end loop;
end
$$;
