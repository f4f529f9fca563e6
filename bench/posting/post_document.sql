-- One clerk's dyeing result of three lines, posted with its after-posting procedure, all in one
-- transaction. With deferred = 1 it posts as the entry window does: the number is given at the
-- commit, the commit does not wait for the disk, and a second small transaction waits for it
-- before the clerk is told. Otherwise the number is given in the posting statement and the
-- commit waits for the disk, so the series' counter row stays locked through the after-posting
-- procedure and the disk write.
-- With own_item = 1 every client posts an item of its own (no two clients meet on the ledger's
-- daily and monthly sums), else all post one item.
\set r random(1, 1000000000)
begin;
\if :deferred
set constraints ivarto_db3.bukti_nomor deferred;
set local synchronous_commit = off;
\endif
insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, no_bukti, keterangan)
values ('792', :tgl, '312', '1', 'A', :tag || '-' || :client_id || '-' || :r, :tag)
returning ibukti \gset
insert into ivarto_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, kd_warna, no_batch, kd_item2, rasio, qty1, qty2)
select :ibukti, case when :own_item = 1 then '21.' || (90000 + :client_id) else '21.00001' end,
       'BENANG CD 20S CELUP', '21-00000', 'W0001', 'B' || n, 'LOT1', 1.25, 1.25 * (n + 1), n + 1
from generate_series(1, 3) n;
update ivarto_db3.bukti set ispost = '1' where ibukti = :ibukti;
select ivarto_db3.proc_update_po(no_bukti) from ivarto_db3.bukti where ibukti = :ibukti;
commit;
\if :deferred
select ivarto_db3.pastikan_tersimpan();
\endif
