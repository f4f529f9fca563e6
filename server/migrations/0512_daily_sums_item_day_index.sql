-- The station stock as of a day reads each item's daily sums since the first unlocked day. The
-- primary key puts the transaction code before the day, so that read went through every day of
-- the item's whole history; this index starts at the first unlocked day.
create index if not exists kartu_stok_harian_item_tgl
    on ivarto_db3.kartu_stok_harian (kd_lokasi, kd_item, tgl);
