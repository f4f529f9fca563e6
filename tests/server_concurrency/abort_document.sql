-- A posting save that fails after drawing its number: the number goes back to the series.
begin;
select ivarto_db3.fno_urut(:kode, '-', :tgl) as nomor \gset
rollback;
