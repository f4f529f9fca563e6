-- Clerks read every view and write unposted documents (the triggers guard posted ones and the
-- lock date); administrators keep the lock date, year-start balances and conversion tables;
-- approvers unpost and execute unpost requests.

grant usage on sequence ivarto_db3.no_register4, ivarto_db3.ibukti_detail4, ivarto_db3.ibukti_mkl,
    ivarto_db4.no_tkt_unpost to varto_operator;

grant select, insert, update, delete on
    ivarto_db3.bukti, ivarto_db3.bukti_detail, ivarto_db3.bukti4, ivarto_db3.bukti_detail4,
    ivarto_db3.bukti_mkl, ivarto_db3.bukti_detail_mkl, ivarto_db3.bukti2, ivarto_db3.bukti_detail2
    to varto_operator;

grant select on
    ivarto_db3.kartu_stok, ivarto_db3.kartu_stok_harian, ivarto_db3.kartu_stok_harian_gw,
    ivarto_db3.kartu_stok_bulanan, ivarto_db3.kartu_stok_bulanan_gw,
    ivarto_db3.tutup_buku, ivarto_db3.item_saldo_dyeing,
    ivarto_db3.item_saldo_gw, ivarto_db3.proses_awal_tahun, ivarto_db3.konversi_kel_benang,
    ivarto_db3.konversi_item, ivarto_db3.realisasi_po, ivarto_db3.daftar_unpost,
    ivarto_db4.kelos, ivarto_db4.kelos_detail, qrnt02.vvbon_barang_nbb,
    ivarto_db3.warna, ivarto_db3.vi_warna_baru_2017, ivarto_db3.vkartu_stok_p1,
    ivarto_db3.vkartu_stok, ivarto_db3.vkartu_stok_2017, ivarto_db3.vkartu_stok4,
    ivarto_db3.vkartu_stok4_warna, ivarto_db3.gd_stok, ivarto_db3.gd_stok4,
    ivarto_db3.vsa_co_gw_2023_all, ivarto_db3.gd_stok2, ivarto_db3.vitem_warna,
    ivarto_db3.vitem_warna_batch, ivarto_db3.vitem_warna_2017, ivarto_db3.vitem_30_kel,
    ivarto_db3.vkonversi_item_pgd, ivarto_db3.vkonversi_item_nama,
    ivarto_db3.vkonversi_item_benang30, ivarto_db3.vkonversi_item_benang30_kel,
    ivarto_db3.vitem_produksi, ivarto_db3.vlook_warna_hp_pengering,
    ivarto_db3.vlook_koreksi_hsl_celup_kering, ivarto_db3.vkonstruksi_jetdyeing,
    ivarto_db3.vlook_keluar_jetdyeing, ivarto_db3.vlook_koreksi_keluar_jd, ivarto_db3.vresep681,
    ivarto_db3.vdok_bukti, ivarto_db3.vdok_bukti4, ivarto_db3.vdok_bukti_mkl,
    ivarto_db3.vdok_bukti2, ivarto_db3.vhasilcelupfrm, ivarto_db3.vhasilpengeringfrm,
    ivarto_db3.vhasilsoftconesfrm, ivarto_db3.vpindahlokasifrm, ivarto_db3.vpindahlokasi2frm,
    ivarto_db3.vpindahlokasi217, ivarto_db3.vsjmaklonfrm, ivarto_db3.vterimamaklonfrm,
    ivarto_db3.vpermintaankoreksifrm, ivarto_db3.vpermintaankoreksicelupfrm,
    ivarto_db3.vpermintaankoreksicelup2017, ivarto_db3.vpenerimaankgfrm4,
    ivarto_db3.vpenerimaanhasilcelupfrm4, ivarto_db3.vpenerimaan_jasakelosfrm4,
    ivarto_db3.vvalidasipenyerahanbbfrm4, ivarto_db3.vvalidasikeluarbbfrm4,
    ivarto_db3.vpengeluaranpcsfrm4, ivarto_db3.vvalidasikeluarmitrafrm4, ivarto_db3.vordercelupfrm,
    ivarto_db3.vorderjetdyeingfrm, ivarto_db3.vhasiljetdyeingfrm, ivarto_db3.vkeluarjetdyeingfrm,
    ivarto_db3.vkoreksimasukjdfrm, ivarto_db3.vkoreksikeluarjdfrm
    to varto_operator;

-- Requests are filed by anyone; the trigger lets only approvers execute them.
grant select, insert, update on ivarto_db3.permintaan_unpost to varto_operator;
grant delete on ivarto_db3.permintaan_unpost to varto_admin;
grant insert on ivarto_db3.daftar_unpost to varto_approver;

grant insert, update, delete on
    ivarto_db3.tutup_buku, ivarto_db3.item_saldo_dyeing, ivarto_db3.item_saldo_gw,
    ivarto_db3.konversi_kel_benang, ivarto_db3.konversi_item, ivarto_db4.kelos,
    ivarto_db4.kelos_detail, qrnt02.vvbon_barang_nbb
    to varto_admin;
grant insert on ivarto_db3.proses_awal_tahun to varto_admin;

do $$
declare
    f text;
begin
    foreach f in array array[
        'proc_update_po(text)',
        'proc_temp_mutasi_softcone0(timestamp, timestamp)',
        'proc_temp_mutasi_softcone1(timestamp, timestamp)',
        'proc_temp_mutasi_pengering0(timestamp, timestamp)',
        'proc_temp_mutasi_pengering1(timestamp, timestamp)',
        'proc_celup(timestamp, timestamp, text, numeric)',
        'proc_celup2(timestamp, timestamp, text, text, numeric)',
        'proc_temp_lookup_gw(timestamp, timestamp)',
        'proc_temp_mutasi_gw(timestamp, timestamp)',
        'proc_mutasigw_benang_info1_23(timestamp, timestamp, numeric, text)',
        'proc_wip_jetdyeing(timestamp, timestamp)',
        'proc_lap_produksi(timestamp, timestamp)',
        'proc_lap_keluargw(timestamp, timestamp)',
        'proc_lap_mut_stok_p1_sc(timestamp, timestamp)',
        'proc_lap_mut_stok_p1_cl(timestamp, timestamp)',
        'proc_lap_mut_stok_p1_gw(timestamp, timestamp)']
    loop
        execute format('revoke all on function ivarto_db3.%s from public', f);
        execute format('grant execute on function ivarto_db3.%s to varto_operator', f);
    end loop;
end
$$;
