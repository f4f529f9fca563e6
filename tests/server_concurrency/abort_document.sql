-- A posting that fails after its number was given: the number goes back to the series.
begin;
insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, keterangan)
values (:kode, :tgl, '312', '1', 'A', :tag)
returning ibukti \gset
update ivarto_db3.bukti set ispost = '1' where ibukti = :ibukti;
rollback;
