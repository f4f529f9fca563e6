-- Kelos-service documents of the neighbouring section, the source of warehouse receipt 886:
-- posted ones for the warehouse ("GUDANG WARNA") and one still open.
insert into ivarto_db4.kelos (no_reg, no_nota, kd_transaksi, tgl, ispost, keterangan)
select 9000 + n, '861-2612-' || to_char(n, 'FM00000'), '861',
       timestamp '2026-12-01 09:00' + make_interval(days => n),
       case when n = 5 then '0' else '1' end, 'GUDANG WARNA'
from generate_series(1, 5) n
on conflict (no_reg) do nothing;

insert into ivarto_db4.kelos_detail (no_reg, kd_konstruksi, kd_warna, kg)
select 9000 + n, '30.' || to_char(1 + (n + k) % 6, 'FM00000'), 'W' || to_char(1 + (n * k) % 9, 'FM0000'),
       12.5 * k
from generate_series(1, 5) n
cross join generate_series(1, 2) k
where not exists (select 1 from ivarto_db4.kelos_detail d where d.no_reg = 9000 + n);
