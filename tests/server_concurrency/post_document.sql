-- One clerk's save sequence: header, line, then the posting save. With sendiri = 1 the client
-- draws the number through Fno_urut as the document windows do; otherwise the server numbers it.
begin;
insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, keterangan)
values (:kode, :tgl, '220', '1', 'A', :tag)
returning ibukti \gset
insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_warna, no_batch, qty1, qty2)
values (:ibukti, '21.00001', '21-00000', 'W0001', :tag, 1.1, 1);
\if :sendiri = 1
update ivarto_db3.bukti set no_nota = ivarto_db3.fno_urut(:kode, '-', :tgl), ispost = '1'
 where ibukti = :ibukti;
\else
update ivarto_db3.bukti set ispost = '1' where ibukti = :ibukti;
\endif
commit;
