-- The batch lists (795, 796, 804, 807) read the batches of a place that hold goods. Read through
-- the index alone, their cost follows the batches holding goods; through the table it followed
-- every batch the place ever had, as those rows lie scattered over a table that grows with the
-- years.
drop index if exists ivarto_db3.kartu_stok_saldo_isi;
create index kartu_stok_saldo_isi on ivarto_db3.kartu_stok_saldo (kd_lokasi, jns_lokasi, kd_item)
    include (kd_sub_lokasi, kd_warna, no_batch, qty_in, qty_out, qty_in2, qty_out2)
    where isi;
