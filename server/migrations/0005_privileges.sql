-- Clerks read the masters and the lists; only administrators change them.

grant select on
    ivarto_db3.divisi, ivarto_db3.vdivisi, ivarto_db3.jns_item, ivarto_db3.satuan, ivarto_db3.mu,
    ivarto_db3.kelompok, ivarto_db3.sub_kelompok, ivarto_db3.merk, ivarto_db3.item,
    ivarto_db3.item_detail, ivarto_db3.vitemall, ivarto_db3.vitemall2, ivarto_db3.warna_baru,
    ivarto_db3.sub_lokasi, ivarto_db3.vlokasiall, ivarto_db3.resep, ivarto_db3.vresep,
    ivarto_db3.pabrik_mitra, ivarto_db2.konstruksi, ivarto_db3.transaksi, ivarto_db3.vtransaksi,
    ivarto_db3.vsop, ivarto_db1.hak_jam, ivarto_db3.myinfo, ivarto_db3.menu_tipe,
    ivarto_db3.menu_tipe_detail, ivarto_db3.vuser, ivarto_db3.vuser_menu
    to varto_operator;

grant insert, update, delete on
    ivarto_db3.divisi, ivarto_db3.jns_item, ivarto_db3.satuan, ivarto_db3.mu,
    ivarto_db3.kelompok, ivarto_db3.sub_kelompok, ivarto_db3.merk, ivarto_db3.item,
    ivarto_db3.item_detail, ivarto_db3.warna_baru, ivarto_db3.sub_lokasi, ivarto_db3.resep,
    ivarto_db3.pabrik_mitra, ivarto_db2.konstruksi, ivarto_db3.transaksi, ivarto_db1.hak_jam,
    ivarto_db3.myinfo, ivarto_db3.menu_tipe, ivarto_db3.menu_tipe_detail, ivarto_db3.vuser,
    ivarto_db3.vuser_menu
    to varto_admin;

revoke all on function ivarto_db3.buat_menu_user(text) from public;
grant execute on function ivarto_db3.buat_menu_user(text) to varto_admin;
