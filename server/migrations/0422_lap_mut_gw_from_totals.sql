-- The warehouse stock mutation report without adding up the whole history: the opening of each
-- item is the warehouse opening of the first day (year-start balance or what the batches hold
-- now less what moved since, as the 681 stock list reads it), and only the period's ledger rows
-- are read. The opening arrives as one row before the period whose kind ends in "m", so the
-- report counts it in the opening and in no column of the period.

create or replace function ivarto_db3.aus_lap_mut_gw(p_batas timestamp, p_dari timestamp,
                                                     p_sampai timestamp)
    returns table (kd_item varchar, tgl timestamp, kol text, kg numeric)
    language sql stable
    as $$
    select s.kd_item::varchar, p_dari - interval '1 second', 'saldo_m', sum(s.awal_thn + s.awal_tgl)
    from ivarto_db3.saldo_gw(p_dari) s
    group by s.kd_item
    union all
    select k.kd_item, k.tgl::timestamp,
           case k.kd_transaksi
                when '881' then 'qty1m' when '882' then 'qty2m' when '885' then 'qty2m'
                when '883' then 'qty4m' when '886' then 'qty5m'
                when '884' then case when k.jenis = 'DARI MITRA' then 'qty3m' else 'qty6m' end
                when '681' then 'qty1k' when '682' then 'qty2k' when '688' then 'qty3k'
                when '684' then 'qty4k' when '683' then 'qty5k' when '685' then 'qty5k'
                when '689' then 'qty5k' when '687' then 'qty6k' else 'qty7k' end,
           abs(k.qty_in - k.qty_out)
    from ivarto_db3.kartu_stok k
    where k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI' and k.tgl >= p_dari and k.tgl < p_sampai
    $$;
