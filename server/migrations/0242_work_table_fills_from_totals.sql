-- The station work tables read the running totals, the months and the days of the period
-- instead of adding up the daily sums from the first day of history.

-- A month [p_bulan, p_bulan + 1 month) lies wholly inside [p_dari, p_sampai).
create or replace function ivarto_db3.bulan_utuh(p_bulan timestamp, p_dari timestamp,
                                                 p_sampai timestamp)
    returns boolean
    language sql immutable
    as $$ select p_bulan >= p_dari and p_bulan + interval '1 month' <= p_sampai $$;

-- Movements of one station place for a fill that needs the balance before p_batas (the first
-- instant of a month) and the movements of [p_batas, p_dari) and [p_dari, p_sampai) apart.
-- The balance comes as rows dated '-infinity': the running totals (faktor 1) less every month
-- from p_batas on (faktor -1). The two ranges come as whole months where a month lies inside
-- one of them and as days elsewhere. Every row keeps the key of its sums (kind and signs), so it
-- falls into the same grid column as the ledger rows it adds up; a reader multiplies what it
-- takes from a row by faktor.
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
    where t.kd_lokasi = p_lokasi
    union all
    select b.kd_lokasi, b.kd_sub_lokasi, b.jns_lokasi, b.kd_item, b.kd_transaksi, b.jns_koreksi,
           b.jenis, timestamp '-infinity', b.qty_in, b.qty_out, b.qty_in2, b.qty_out2, -1
    from ivarto_db3.kartu_stok_bulanan b
    where b.kd_lokasi = p_lokasi and b.tgl >= p_batas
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

-- The same for the grey-yarn requisitions of the softcone station.
create or replace function ivarto_db3.bon_nbb_periode(p_batas timestamp, p_dari timestamp,
                                                      p_sampai timestamp)
    returns table (kd_item varchar, tgl timestamp, qty numeric, faktor integer)
    language sql stable
    as $$
    select t.kd_item, timestamp '-infinity', t.qty, 1
    from ivarto_db3.bon_nbb_total t
    where t.id_bag = 'H' and t.id_sub_bag = 'A'
    union all
    select b.kd_item, timestamp '-infinity', b.qty, -1
    from ivarto_db3.bon_nbb_bulanan b
    where b.tgl >= p_batas and b.id_bag = 'H' and b.id_sub_bag = 'A'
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

-- Softcone items and each grey-yarn code they are wound from, once per pair.
create or replace view ivarto_db3.vkonversi_item_grey as
select distinct k.kd_item1, g.kd_item
from ivarto_db3.konversi_item k
cross join lateral (values (k.kd_item2), (k.kd_item3), (k.kd_item4), (k.kd_item5), (k.kd_item6),
                           (k.kd_item7), (k.kd_item8), (k.kd_item9), (k.kd_item10),
                           (k.kd_item11), (k.kd_item12), (k.kd_item13), (k.kd_item14))
     as g (kd_item)
where g.kd_item is not null;
grant select on ivarto_db3.vkonversi_item_grey to varto_operator;

-- Movements of the station work tables over a period (see kartu_stok_periode), one row per sums
-- row (or requisition sum) with the grid column it feeds (prefix only: '<kol>_kg' and
-- '<kol>_pcs'/'<kol>_ball') and its direction. Rows a window has no column for land in its
-- correction columns, so every grid balances.
drop view ivarto_db3.vaus_softcone0, ivarto_db3.vaus_softcone1, ivarto_db3.vaus_pengering0,
    ivarto_db3.vaus_pengering1, ivarto_db3.vaus_lap_mut_sc, ivarto_db3.vaus_lap_mut_cl;

create or replace function ivarto_db3.aus_softcone0(p_batas timestamp, p_dari timestamp,
                                                    p_sampai timestamp)
    returns table (kd_item varchar, tgl timestamp, kol text, kg numeric, pcs numeric, arah integer)
    language sql stable
    as $$
    select c.kd_item1::varchar, b.tgl, 'in_bon', b.faktor * b.qty, b.faktor * b.qty / 181.44, 1
    from ivarto_db3.bon_nbb_periode(p_batas, p_dari, p_sampai) b
    join ivarto_db3.vkonversi_item_grey c on c.kd_item = b.kd_item
    union all
    -- A result (791) is booked into storage, so its row counts in; here it leaves the process.
    select k.kd_item, k.tgl, x.kol,
           k.faktor * case when x.kol = 'out_hasil' then k.qty_in - k.qty_out
                           else x.arah * (k.qty_in - k.qty_out) end,
           k.faktor * case when x.kol = 'out_hasil' then (k.qty_in - k.qty_out) / 181.44
                           else x.arah * (k.qty_in2 - k.qty_out2) end,
           x.arah
    from ivarto_db3.kartu_stok_periode('10', p_batas, p_dari, p_sampai) k
    cross join lateral (
        select c.kol, case when c.kol like 'in\_%' then 1 else -1 end as arah
        from (select case
                  when k.kd_transaksi = '791' then 'out_hasil'
                  when k.jns_koreksi in ('RETUR_GD_WARNA_IN', 'RETUR GD WARNA') then 'in_retur'
                  when k.jns_koreksi = 'RETUR_GD_WARNA_OUT' then 'out_retur'
                  when k.qty_in - k.qty_out >= 0 then 'in_koreksi'
                  else 'out_koreksi' end as kol) c
    ) x
    where k.kd_transaksi = '791' or (k.kd_transaksi = '799' and k.jns_lokasi = 'PROSES')
    $$;

create or replace function ivarto_db3.aus_softcone1(p_batas timestamp, p_dari timestamp,
                                                    p_sampai timestamp)
    returns table (kd_item varchar, tgl timestamp, kol text, kg numeric, pcs numeric, arah integer)
    language sql stable
    as $$
    select k.kd_item, k.tgl, x.kol, k.faktor * x.arah * (k.qty_in - k.qty_out),
           k.faktor * x.arah * (k.qty_in2 - k.qty_out2), x.arah
    from ivarto_db3.kartu_stok_periode('10', p_batas, p_dari, p_sampai) k
    cross join lateral (
        select c.kol, case when c.kol like 'in\_%' then 1 else -1 end as arah
        from (select case
                  when k.kd_transaksi = '791' then 'in_hasil'
                  when k.kd_transaksi = '794' then 'out_st'
                  when k.jns_koreksi in ('RETUR_GD_WARNA2_IN', 'RETUR GD WARNA2') then 'in_retur'
                  when k.jns_koreksi in ('PROSES_ULANG_IN', 'PROSES ULANG') then 'in_repro'
                  when k.jns_koreksi in ('KELUAR_PROSES_OUT', 'KELUAR PROSES') then 'out_proses'
                  when k.qty_in - k.qty_out >= 0 then 'in_koreksi'
                  else 'out_koreksi' end as kol) c
    ) x
    where k.jns_lokasi = 'LOKASI'
    $$;

-- Drying process: dyed goods waiting at the drying station, under the drying item code.
create or replace function ivarto_db3.aus_pengering0(p_batas timestamp, p_dari timestamp,
                                                     p_sampai timestamp)
    returns table (kd_item varchar, tgl timestamp, kol text, kg numeric, pcs numeric, arah integer)
    language sql stable
    as $$
    select ('22.' || substr(k.kd_item, 4))::varchar(50), k.tgl, x.kol,
           k.faktor * x.arah * (k.qty_in - k.qty_out), k.faktor * x.arah * (k.qty_in2 - k.qty_out2),
           x.arah
    from ivarto_db3.kartu_stok_periode('22', p_batas, p_dari, p_sampai) k
    cross join lateral (
        select c.kol, case when c.kol like 'in\_%' then 1 else -1 end as arah
        from (select case
                  when k.kd_transaksi = '795' and k.jenis = 'PROSES ULANG' then 'in_repro'
                  when k.kd_transaksi = '795' then 'in_st'
                  when k.kd_transaksi = '793' then 'out_hp'
                  else 'out_koreksi' end as kol) c
    ) x
    where k.jns_lokasi = 'PROSES'
    $$;

create or replace function ivarto_db3.aus_pengering1(p_batas timestamp, p_dari timestamp,
                                                     p_sampai timestamp)
    returns table (kd_item varchar, tgl timestamp, kol text, kg numeric, pcs numeric, arah integer)
    language sql stable
    as $$
    select k.kd_item, k.tgl, x.kol, k.faktor * x.arah * (k.qty_in - k.qty_out),
           k.faktor * x.arah * (k.qty_in2 - k.qty_out2), x.arah
    from ivarto_db3.kartu_stok_periode('22', p_batas, p_dari, p_sampai) k
    cross join lateral (
        select c.kol, case when c.kol like 'in\_%' then 1 else -1 end as arah
        from (select case
                  when k.kd_transaksi = '793' then 'in_hp'
                  when k.kd_transaksi = '796' and k.jenis = 'PROSES ULANG' then 'out_repro'
                  when k.kd_transaksi = '796' then 'out_st'
                  when k.kd_transaksi = '797' then 'out_koreksi'
                  else 'in_koreksi' end as kol) c
    ) x
    where k.jns_lokasi = 'LOKASI'
    $$;

-- Fills a station work table from its movement function: opening of the year (year-start
-- balance of the group when the year has one, else the balance before 1 January), movements
-- from then to the period, and the movements of the period per grid column.
create or replace function ivarto_db3.isi_mutasi_stasiun(p_tabel text, p_grup text, p_aus text,
                                                         p_satuan2 text, p_kolom text[],
                                                         p_awal timestamp, p_akhir timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_awal);
    v_sampai timestamp := date_trunc('day', p_akhir) + interval '1 day';
    v_jan1   timestamp := date_trunc('year', date_trunc('day', p_awal));
    v_saldo  boolean;
    v_kol    text;
    v_nama   text := '';
    v_isi    text := '';
begin
    select exists (select 1 from ivarto_db3.item_saldo_dyeing s
                    where s.tahun = to_char(v_jan1, 'YYYY') and s.pengelompokan = p_grup)
      into v_saldo;
    foreach v_kol in array p_kolom
    loop
        v_nama := v_nama || format(', %I, %I', v_kol || '_kg', v_kol || '_' || p_satuan2);
        v_isi := v_isi || format(', coalesce(sum(s.kg) filter (where s.tgl >= $1 and s.kol = %1$L), 0)'
                                 ', coalesce(sum(s.pcs) filter (where s.tgl >= $1 and s.kol = %1$L), 0)',
                                 v_kol);
    end loop;
    execute format($q$
        insert into ivarto_work.%1$I (kd_item, nama_item, awal_thn, awal_thn2, awal_tgl, awal_tgl2,
                                      qty_in, qty_in2, qty_out, qty_out2 %2$s)
        select s.kd_item, max(i.nama_item),
               coalesce(sum(s.arah * s.kg) filter (where s.tgl < $3), 0),
               coalesce(sum(s.arah * s.pcs) filter (where s.tgl < $3), 0),
               coalesce(sum(s.arah * s.kg) filter (where s.tgl >= $3 and s.tgl < $1), 0),
               coalesce(sum(s.arah * s.pcs) filter (where s.tgl >= $3 and s.tgl < $1), 0),
               coalesce(sum(s.kg) filter (where s.tgl >= $1 and s.arah > 0), 0),
               coalesce(sum(s.pcs) filter (where s.tgl >= $1 and s.arah > 0), 0),
               coalesce(sum(s.kg) filter (where s.tgl >= $1 and s.arah < 0), 0),
               coalesce(sum(s.pcs) filter (where s.tgl >= $1 and s.arah < 0), 0)
               %3$s
        from (select a.kd_item, a.tgl, a.kol, a.kg, a.pcs, a.arah
                from ivarto_db3.%4$I($3, $1, $2) a
               where not $4 or a.tgl >= $3
              union all
              select sd.kd_item, $3 - interval '1 second', 'saldo', sd.b00, sd.b01, 1
                from ivarto_db3.item_saldo_dyeing sd
               where $4 and sd.tahun = to_char($3, 'YYYY') and sd.pengelompokan = $5) s
        left join ivarto_db3.item i on i.kd_item = s.kd_item
        group by s.kd_item
        $q$, p_tabel, v_nama, v_isi, p_aus)
        using v_dari, v_sampai, v_jan1, v_saldo, p_grup;
end
$$;

create or replace function ivarto_db3.proc_temp_mutasi_softcone0(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$ select ivarto_db3.isi_mutasi_stasiun('temp_mutasi_softcone0', 'SOFTCONE0', 'aus_softcone0',
              'ball', array['in_bon', 'in_retur', 'in_koreksi', 'out_hasil', 'out_retur', 'out_koreksi'],
              p_awal, p_akhir) $$;

create or replace function ivarto_db3.proc_temp_mutasi_softcone1(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$ select ivarto_db3.isi_mutasi_stasiun('temp_mutasi_softcone1', 'SOFTCONE1', 'aus_softcone1',
              'pcs', array['in_hasil', 'in_retur', 'in_repro', 'in_koreksi', 'out_st', 'out_proses',
                           'out_koreksi'], p_awal, p_akhir) $$;

create or replace function ivarto_db3.proc_temp_mutasi_pengering0(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$ select ivarto_db3.isi_mutasi_stasiun('temp_mutasi_pengeringan0', 'PENGERING0', 'aus_pengering0',
              'pcs', array['in_st', 'in_repro', 'out_hp', 'out_koreksi'], p_awal, p_akhir) $$;

create or replace function ivarto_db3.proc_temp_mutasi_pengering1(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$ select ivarto_db3.isi_mutasi_stasiun('temp_mutasi_pengeringan1', 'PENGERING1', 'aus_pengering1',
              'pcs', array['in_hp', 'in_koreksi', 'out_st', 'out_repro', 'out_koreksi'],
              p_awal, p_akhir) $$;

-- Dyeing WIP. In process (proc_celup2): softcone goods handed over (794) less what was dyed
-- (792), corrections in KOREKSI1, under the dyed item code. Results (proc_celup): dyeing results
-- in, handovers to drying out, re-processing / leaving-process corrections and toll dispatch in
-- KELUAR5 (signed, as the window adds it), other corrections and toll receipts in KOREKSI1.
create or replace function ivarto_db3.isi_wip_celup(p_awal timestamp, p_akhir timestamp,
                                                    p_proses boolean, p_rasio numeric)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_awal);
    v_sampai timestamp := date_trunc('day', p_akhir) + interval '1 day';
    v_rasio  numeric := coalesce(nullif(p_rasio, 0), 1);
begin
    insert into ivarto_work.vinfomutasicelup
        (kd_item, kd_jns_item, nama_item, kd_satuan, satuan, awal1, awal2, koreksi1, koreksi2,
         masuk1, masuk2, repro1, repro2, masuk3, masuk4, keluar1, keluar2, keluar3, keluar4,
         kd_sub_kel, warna, no_batch, keluar5, keluar6)
    select s.kd_item, max(a.kd_jns_item), max(a.nama_item), max(a.kd_satuan), max(a.satuan),
           coalesce(sum(s.kg) filter (where s.tgl < v_dari), 0) / v_rasio,
           coalesce(sum(s.pcs) filter (where s.tgl < v_dari), 0) / v_rasio,
           coalesce(sum(s.kg) filter (where s.tgl >= v_dari and s.kol = 'koreksi'), 0) / v_rasio,
           coalesce(sum(s.pcs) filter (where s.tgl >= v_dari and s.kol = 'koreksi'), 0) / v_rasio,
           coalesce(sum(s.kg) filter (where s.tgl >= v_dari and s.kol = 'masuk'), 0) / v_rasio,
           coalesce(sum(s.pcs) filter (where s.tgl >= v_dari and s.kol = 'masuk'), 0) / v_rasio,
           0, 0, 0, 0,
           -coalesce(sum(s.kg) filter (where s.tgl >= v_dari and s.kol = 'keluar'), 0) / v_rasio,
           -coalesce(sum(s.pcs) filter (where s.tgl >= v_dari and s.kol = 'keluar'), 0) / v_rasio,
           0, 0, max(a.kd_sub_kel), 'ALL', 'ALL',
           coalesce(sum(s.kg) filter (where s.tgl >= v_dari and s.kol = 'lain'), 0) / v_rasio,
           coalesce(sum(s.pcs) filter (where s.tgl >= v_dari and s.kol = 'lain'), 0) / v_rasio
    from (select ('21.' || substr(k.kd_item, 4))::varchar(50) as kd_item, k.tgl,
                 case when p_proses then
                          case k.kd_transaksi when '794' then 'masuk' when '792' then 'keluar'
                                              else 'koreksi' end
                      else
                          case when k.kd_transaksi = '792' then 'masuk'
                               when k.kd_transaksi = '795' then 'keluar'
                               when k.kd_transaksi = '797'
                                    or (k.kd_transaksi = '804'
                                        and k.jns_koreksi in ('PROSES ULANG', 'KELUAR PROSES',
                                                              'LAINNYA')) then 'lain'
                               else 'koreksi' end
                 end as kol,
                 k.faktor * (k.qty_in - k.qty_out) as kg, k.faktor * (k.qty_in2 - k.qty_out2) as pcs
            from ivarto_db3.kartu_stok_periode('21', date_trunc('month', v_dari), v_dari,
                                               v_sampai) k
           where k.jns_lokasi = case when p_proses then 'PROSES' else 'LOKASI' end) s
    left join ivarto_db3.vitemall a on a.kd_item = s.kd_item
    group by s.kd_item;
end
$$;

-- Stock mutation reports of the softcone and dyeing stations per yarn.
create or replace function ivarto_db3.aus_lap_mut_sc(p_batas timestamp, p_dari timestamp,
                                                     p_sampai timestamp)
    returns table (kd_item varchar, tgl timestamp, kol text, kg numeric)
    language sql stable
    as $$
    select c.kd_item1::varchar, b.tgl, 'qty1m', b.faktor * b.qty
    from ivarto_db3.bon_nbb_periode(p_batas, p_dari, p_sampai) b
    join ivarto_db3.vkonversi_item_grey c on c.kd_item = b.kd_item
    union all
    select k.kd_item, k.tgl,
           case when k.kd_transaksi = '794' then 'qty1k'
                when k.jns_koreksi in ('KELUAR_PROSES_OUT', 'KELUAR PROSES') then 'qty2k'
                when k.jns_koreksi in ('PROSES_ULANG_IN', 'PROSES ULANG') then 'qty3m'
                when k.jns_koreksi like 'RETUR%' and k.qty_in - k.qty_out >= 0 then 'qty4m'
                when k.qty_in - k.qty_out >= 0 then 'qty2m'
                else 'qty3k' end,
           k.faktor * case when k.kd_transaksi = '794'
                                or k.jns_koreksi in ('KELUAR_PROSES_OUT', 'KELUAR PROSES')
                                or k.qty_in - k.qty_out < 0
                           then k.qty_out - k.qty_in else k.qty_in - k.qty_out end
    from ivarto_db3.kartu_stok_periode('10', p_batas, p_dari, p_sampai) k
    where k.kd_transaksi <> '791'
    $$;

create or replace function ivarto_db3.aus_lap_mut_cl(p_batas timestamp, p_dari timestamp,
                                                     p_sampai timestamp)
    returns table (kd_item varchar, tgl timestamp, kol text, kg numeric)
    language sql stable
    as $$
    select ('21.' || substr(k.kd_item, 4))::varchar(50), k.tgl,
           case when k.kd_transaksi = '794' then 'qty1m'
                when k.kd_transaksi = '795' then 'qty1k'
                when k.kd_transaksi = '804' and k.jns_koreksi = 'PROSES ULANG'
                     and k.qty_in - k.qty_out < 0 then 'qty2k'
                when k.qty_in - k.qty_out >= 0 then 'qty5m'
                else 'qty5k' end,
           k.faktor * abs(k.qty_in - k.qty_out)
    from ivarto_db3.kartu_stok_periode('21', p_batas, p_dari, p_sampai) k
    where k.kd_transaksi <> '792'
    $$;

-- The warehouse reads its ledger rows as before (the warehouse sums are per item and colour).
create or replace function ivarto_db3.aus_lap_mut_gw(p_batas timestamp, p_dari timestamp,
                                                     p_sampai timestamp)
    returns table (kd_item varchar, tgl timestamp, kol text, kg numeric)
    language sql stable
    as $$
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
    where k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI' and k.tgl < p_sampai
    $$;
drop view ivarto_db3.vaus_lap_mut_gw;

create or replace function ivarto_db3.isi_lap_mut_stok(p_aus text, p_awal timestamp,
                                                       p_akhir timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_awal);
    v_sampai timestamp := date_trunc('day', p_akhir) + interval '1 day';
begin
    execute format($q$
        insert into ivarto_work.lap_mut_stok_p1
            (nama_konstruksi, satuan, qtyawal, qty1m, qty2m, qty3m, qty4m, qty5m, qty6m, qty7m,
             qty1k, qty2k, qty3k, qty4k, qty5k, qty6k, qty7k, qtyakhir, no_benang)
        select left(coalesce(max(a.nama_item), s.kd_item), 255), coalesce(max(a.satuan), 'KG'),
               coalesce(sum(case when s.kol like '%%m' then s.kg else -s.kg end)
                        filter (where s.tgl < $1), 0),
               %2$s,
               coalesce(sum(case when s.kol like '%%m' then s.kg else -s.kg end), 0),
               max(a.no_benang)
        from ivarto_db3.%1$I(date_trunc('month', $1), $1, $2) s
        left join ivarto_db3.vitemall a on a.kd_item = s.kd_item
        group by s.kd_item
        $q$, p_aus,
        (select string_agg(format('coalesce(sum(s.kg) filter (where s.tgl >= $1 and s.kol = %L), 0)', c),
                           ', ' order by o)
           from unnest(array['qty1m', 'qty2m', 'qty3m', 'qty4m', 'qty5m', 'qty6m', 'qty7m',
                             'qty1k', 'qty2k', 'qty3k', 'qty4k', 'qty5k', 'qty6k', 'qty7k'])
                with ordinality as u (c, o)))
        using v_dari, v_sampai;
end
$$;

create or replace function ivarto_db3.proc_lap_mut_stok_p1_sc(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$ select ivarto_db3.isi_lap_mut_stok('aus_lap_mut_sc', p_awal, p_akhir) $$;

create or replace function ivarto_db3.proc_lap_mut_stok_p1_cl(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$ select ivarto_db3.isi_lap_mut_stok('aus_lap_mut_cl', p_awal, p_akhir) $$;

create or replace function ivarto_db3.proc_lap_mut_stok_p1_gw(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$ select ivarto_db3.isi_lap_mut_stok('aus_lap_mut_gw', p_awal, p_akhir) $$;

-- The fills run as their owner, who reads the new sums through the functions above.
do $$
declare
    v_pemilik text;
begin
    for v_pemilik in
        select distinct pg_get_userbyid(p.proowner)
        from pg_proc p
        where p.oid in ('ivarto_db3.isi_mutasi_stasiun(text, text, text, text, text[], timestamp, timestamp)'::regprocedure,
                        'ivarto_db3.isi_wip_celup(timestamp, timestamp, boolean, numeric)'::regprocedure,
                        'ivarto_db3.isi_lap_mut_stok(text, timestamp, timestamp)'::regprocedure)
    loop
        execute format('grant select on ivarto_db3.kartu_stok_total, ivarto_db3.bon_nbb_total,'
                       ' ivarto_db3.bon_nbb_bulanan, ivarto_db3.bon_nbb_harian,'
                       ' ivarto_db3.kartu_stok_bulanan, ivarto_db3.kartu_stok_harian,'
                       ' ivarto_db3.vkonversi_item_grey to %I', v_pemilik);
    end loop;
end
$$;
