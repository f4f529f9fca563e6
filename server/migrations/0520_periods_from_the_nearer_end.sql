-- The station work tables take the balance before their first month either as the running
-- totals less every month since, or as the months before it, whichever reads fewer months. A
-- period at the start of a long history then costs what a recent one costs; before, it read
-- every month between it and today.

-- Whether the months of a place before p_batas are fewer than those from p_batas on (the first
-- and the last month come from the index on place and month).
create or replace function ivarto_db3.kartu_stok_dari_awal(p_lokasi text, p_batas timestamp)
    returns boolean
    language sql stable
    as $$
    select coalesce(p_batas - min(b.tgl) < max(b.tgl) - p_batas, false)
    from ivarto_db3.kartu_stok_bulanan b
    where b.kd_lokasi = p_lokasi
    $$;

create or replace function ivarto_db3.bon_nbb_dari_awal(p_batas timestamp)
    returns boolean
    language sql stable
    as $$
    select coalesce(p_batas - min(b.tgl) < max(b.tgl) - p_batas, false)
    from ivarto_db3.bon_nbb_bulanan b
    $$;

-- As before: the balance before p_batas as rows dated '-infinity' (the running totals, faktor
-- 1, less the months from p_batas on, faktor -1; or, nearer the start, the months before
-- p_batas, faktor 1), then the two ranges as whole months and days.
create or replace function ivarto_db3.kartu_stok_periode(p_lokasi text, p_batas timestamp,
                                                         p_dari timestamp, p_sampai timestamp)
    returns table (kd_lokasi varchar, kd_sub_lokasi varchar, jns_lokasi varchar,
                   kd_item varchar, kd_transaksi varchar, jns_koreksi varchar, jenis varchar,
                   tgl timestamp, qty_in numeric, qty_out numeric, qty_in2 numeric,
                   qty_out2 numeric, faktor integer)
    language sql stable
    as $$
    select t.kd_lokasi, t.kd_sub_lokasi, t.jns_lokasi, t.kd_item, t.kd_transaksi, t.jns_koreksi,
           t.jenis, timestamp '-infinity', t.qty_in, t.qty_out, t.qty_in2, t.qty_out2, 1
    from ivarto_db3.kartu_stok_total t
    where t.kd_lokasi = p_lokasi and not ivarto_db3.kartu_stok_dari_awal(p_lokasi, p_batas)
    union all
    select b.kd_lokasi, b.kd_sub_lokasi, b.jns_lokasi, b.kd_item, b.kd_transaksi, b.jns_koreksi,
           b.jenis, timestamp '-infinity', b.qty_in, b.qty_out, b.qty_in2, b.qty_out2, -1
    from ivarto_db3.kartu_stok_bulanan b
    where b.kd_lokasi = p_lokasi and b.tgl >= p_batas
      and not ivarto_db3.kartu_stok_dari_awal(p_lokasi, p_batas)
    union all
    select b.kd_lokasi, b.kd_sub_lokasi, b.jns_lokasi, b.kd_item, b.kd_transaksi, b.jns_koreksi,
           b.jenis, timestamp '-infinity', b.qty_in, b.qty_out, b.qty_in2, b.qty_out2, 1
    from ivarto_db3.kartu_stok_bulanan b
    where b.kd_lokasi = p_lokasi and b.tgl < p_batas
      and ivarto_db3.kartu_stok_dari_awal(p_lokasi, p_batas)
    union all
    select b.kd_lokasi, b.kd_sub_lokasi, b.jns_lokasi, b.kd_item, b.kd_transaksi, b.jns_koreksi,
           b.jenis, b.tgl, b.qty_in, b.qty_out, b.qty_in2, b.qty_out2, 1
    from ivarto_db3.kartu_stok_bulanan b
    where b.kd_lokasi = p_lokasi and b.tgl >= p_batas and b.tgl < p_sampai
      and (ivarto_db3.bulan_utuh(b.tgl, p_batas, p_dari)
           or ivarto_db3.bulan_utuh(b.tgl, p_dari, p_sampai))
    union all
    select h.kd_lokasi, h.kd_sub_lokasi, h.jns_lokasi, h.kd_item, h.kd_transaksi, h.jns_koreksi,
           h.jenis, h.tgl, h.qty_in, h.qty_out, h.qty_in2, h.qty_out2, 1
    from ivarto_db3.kartu_stok_harian h
    where h.kd_lokasi = p_lokasi and h.tgl >= greatest(p_batas, date_trunc('month', p_dari))
      and h.tgl < p_sampai
      and not (ivarto_db3.bulan_utuh(date_trunc('month', h.tgl), p_batas, p_dari)
               or ivarto_db3.bulan_utuh(date_trunc('month', h.tgl), p_dari, p_sampai))
    $$;

create or replace function ivarto_db3.bon_nbb_periode(p_batas timestamp, p_dari timestamp,
                                                      p_sampai timestamp)
    returns table (kd_item varchar, tgl timestamp, qty numeric, faktor integer)
    language sql stable
    as $$
    select t.kd_item, timestamp '-infinity', t.qty, 1
    from ivarto_db3.bon_nbb_total t
    where t.id_bag = 'H' and t.id_sub_bag = 'A' and not ivarto_db3.bon_nbb_dari_awal(p_batas)
    union all
    select b.kd_item, timestamp '-infinity', b.qty, -1
    from ivarto_db3.bon_nbb_bulanan b
    where b.tgl >= p_batas and b.id_bag = 'H' and b.id_sub_bag = 'A'
      and not ivarto_db3.bon_nbb_dari_awal(p_batas)
    union all
    select b.kd_item, timestamp '-infinity', b.qty, 1
    from ivarto_db3.bon_nbb_bulanan b
    where b.tgl < p_batas and b.id_bag = 'H' and b.id_sub_bag = 'A'
      and ivarto_db3.bon_nbb_dari_awal(p_batas)
    union all
    select b.kd_item, b.tgl, b.qty, 1
    from ivarto_db3.bon_nbb_bulanan b
    where b.tgl >= p_batas and b.tgl < p_sampai and b.id_bag = 'H' and b.id_sub_bag = 'A'
      and (ivarto_db3.bulan_utuh(b.tgl, p_batas, p_dari)
           or ivarto_db3.bulan_utuh(b.tgl, p_dari, p_sampai))
    union all
    select h.kd_item, h.tgl, h.qty, 1
    from ivarto_db3.bon_nbb_harian h
    where h.tgl >= greatest(p_batas, date_trunc('month', p_dari)) and h.tgl < p_sampai
      and h.id_bag = 'H' and h.id_sub_bag = 'A'
      and not (ivarto_db3.bulan_utuh(date_trunc('month', h.tgl), p_batas, p_dari)
               or ivarto_db3.bulan_utuh(date_trunc('month', h.tgl), p_dari, p_sampai))
    $$;

-- "WIP Jet Dyeing" reads the section's ledger rows since the period began: by date within the
-- section, not by date across every station.
create index if not exists kartu_stok_jd_tgl on ivarto_db3.kartu_stok (tgl) where kd_lokasi = 'JD';
