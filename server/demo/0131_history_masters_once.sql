-- Items 1 to p_item of every station (yarn groups in turn), their grey-yarn codes and sixty
-- colours; those already there are left alone (the code triggers of the masters refuse a code
-- that exists before ON CONFLICT could skip it, so a second --scale run failed).
create or replace function public.kalimbo_demo_barang(p_item integer) returns void
    language plpgsql
    as $$
begin
    insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, diskripsi, kd_satuan, lead_time,
                                 kd_kel, kd_sub_kel, kd_merk, no_benang, isresep, isfixed, isjasa,
                                 rasio, rasio2, rasio_cones, rasio_pallet, rasio3, min_stok)
    select s.station || '.' || to_char(n, 'FM00000'), s.station,
           left('BENANG ' || sk.nama_sub_kelompok || ' NO ' || n || ' ' || s.suffix, 50),
           left('BENANG ' || sk.nama_sub_kelompok || ' PRODUKSI SENDIRI BENANG NO ' || n || ' '
                    || s.suffix || ' KILOGRAM', 255),
           'KG', 1, '10', sk.kd_sub_kel, 'SENDIRI', 20 + n % 40, '0', '1', '1', s.rasio, s.rasio2,
           s.rasio, 0, 0, s.min_stok
    from generate_series(7, p_item) n
    cross join (values ('10', 'SOFTCONE', 1.25, 1.10, 0), ('21', 'CELUP', 1.25, 1.25, 0),
                       ('22', 'KERING', 1.20, 1.20, 0), ('30', 'WARNA', 1.20, 1.20, 100))
         as s (station, suffix, rasio, rasio2, min_stok)
    join ivarto_db3.sub_kelompok sk
      on sk.kd_sub_kel = (array['CD20', 'CD30', 'CM40', 'TC45', 'PE30', 'RY30'])[1 + n % 6]
    where not exists (select 1 from ivarto_db3.item x
                      where x.kd_item = s.station || '.' || to_char(n, 'FM00000'));
    insert into ivarto_db3.konversi_item (kd_item1, kd_item2, kd_item3)
    select '10.' || to_char(n, 'FM00000'), 'GR.' || to_char(n, 'FM00000'),
           'GR.' || to_char(n + 100000, 'FM000000')
    from generate_series(7, p_item) n
    where not exists (select 1 from ivarto_db3.konversi_item x
                      where x.kd_item1 = '10.' || to_char(n, 'FM00000'));
    insert into ivarto_db3.warna_baru (kd_warna, warna, jns_warna, cw, isfixed)
    select 'W' || to_char(n, 'FM0000'), 'WARNA ' || n,
           (array['MUDA', 'SEDANG', 'TUA'])[1 + n % 3], '0', '1'
    from generate_series(11, 60) n
    where not exists (select 1 from ivarto_db3.warna_baru x
                      where x.kd_warna = 'W' || to_char(n, 'FM0000'));
end
$$;
