-- One clerk's dyeing result of three lines, posted with its after-posting procedure, all in one
-- transaction. With deferred = 1 the number is given at the commit (as the entry window posts);
-- otherwise in the posting statement, so the series' counter row stays locked through the
-- after-posting procedure until the commit.
-- With own_item = 1 every client posts an item of its own (no two clients meet on the ledger's
-- daily and monthly sums), else all post one item.
\set r random(1, 1000000000)
begin;
\if :deferred
set constraints ivarto_db3.bukti_nomor deferred;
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
