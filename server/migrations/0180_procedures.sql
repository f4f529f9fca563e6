-- Procedures that apply posted documents and fill the work tables of the information and
-- report windows. A period runs from the first instant of the start date to the last instant of
-- the end date. Every fill is one INSERT, which replaces the caller's previous fill.

-- Realisation of plans and orders: what the posted documents carrying the number have produced
-- (results 791 to 793) and issued (681 to 689).
create table ivarto_db3.realisasi_po (
    no_po      varchar(25) primary key,
    qty_kg     numeric not null default 0,
    qty_pcs    numeric not null default 0,
    jml_nota   integer not null default 0,
    tgl_update timestamp(0)
);

create or replace function ivarto_db3.proc_update_po(p_no_po text) returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
declare
    v_po text := nullif(btrim(coalesce(p_no_po, '')), '');
begin
    if v_po is null then
        return;
    end if;
    insert into ivarto_db3.realisasi_po as r (no_po, qty_kg, qty_pcs, jml_nota, tgl_update)
    select v_po,
           coalesce(sum(case when k.kd_transaksi between '681' and '689' then k.qty_out
                             when k.jns_lokasi = 'LOKASI' then k.qty_in else 0 end), 0),
           coalesce(sum(case when k.kd_transaksi between '681' and '689' then k.qty_out2
                             when k.jns_lokasi = 'LOKASI' then k.qty_in2 else 0 end), 0),
           count(distinct (k.sumber, k.ibukti)),
           localtimestamp(0)
    from (select 'bukti'::text as sumber, h.ibukti from ivarto_db3.bukti h
           where h.no_bukti = v_po and h.ispost = '1' and h.kd_transaksi in ('791', '792', '793')
          union all
          select 'bukti4', h.ibukti from ivarto_db3.bukti4 h
           where h.no_bukti = v_po and h.ispost = '1' and h.kd_transaksi between '681' and '689')
         d
    join ivarto_db3.kartu_stok k on k.sumber = d.sumber and k.ibukti = d.ibukti
    on conflict (no_po) do update
       set qty_kg = excluded.qty_kg, qty_pcs = excluded.qty_pcs, jml_nota = excluded.jml_nota,
           tgl_update = excluded.tgl_update;
end
$$;

-- Movements of the station work tables, one row per daily ledger row (or requisition) with the grid
-- column it feeds (prefix only: '<kol>_kg' and '<kol>_pcs'/'<kol>_ball') and its direction.
-- Rows a window has no column for land in its correction columns, so every grid balances.
create or replace view ivarto_db3.vaus_softcone0 as
select k.kd_item1::varchar(50) as kd_item, b.tanggal::timestamp as tgl, 'in_bon'::text as kol,
       b.qty as kg, b.qty / 181.44 as pcs, 1 as arah
from qrnt02.vvbon_barang_nbb b
join ivarto_db3.konversi_item k
  on b.kd_item in (k.kd_item2, k.kd_item3, k.kd_item4, k.kd_item5, k.kd_item6, k.kd_item7,
                   k.kd_item8, k.kd_item9, k.kd_item10, k.kd_item11, k.kd_item12, k.kd_item13,
                   k.kd_item14)
where b.id_bag = 'H' and b.id_sub_bag = 'A'
union all
select k.kd_item, k.tgl, x.kol, x.arah * (k.qty_in - k.qty_out),
       case when x.kol = 'out_hasil' then (k.qty_in - k.qty_out) / 181.44
            else x.arah * (k.qty_in2 - k.qty_out2) end,
       x.arah
from ivarto_db3.kartu_stok_harian k
cross join lateral (
    select c.kol, case when c.kol like 'in\_%' then 1 else -1 end as arah
    from (select case
              when k.kd_transaksi = '791' then 'out_hasil'
              when k.jns_koreksi in ('RETUR_GD_WARNA_IN', 'RETUR GD WARNA') then 'in_retur'
              when k.jns_koreksi = 'RETUR_GD_WARNA_OUT' then 'out_retur'
              when k.qty_in - k.qty_out >= 0 then 'in_koreksi'
              else 'out_koreksi' end as kol) c
) x
where k.kd_lokasi = '10'
  and (k.kd_transaksi = '791' or (k.kd_transaksi = '799' and k.jns_lokasi = 'PROSES'));

create or replace view ivarto_db3.vaus_softcone1 as
select k.kd_item, k.tgl, x.kol, x.arah * (k.qty_in - k.qty_out) as kg,
       x.arah * (k.qty_in2 - k.qty_out2) as pcs, x.arah
from ivarto_db3.kartu_stok_harian k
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
where k.kd_lokasi = '10' and k.jns_lokasi = 'LOKASI';

-- Drying process: dyed goods waiting at the drying station, under the drying item code.
create or replace view ivarto_db3.vaus_pengering0 as
select ('22.' || substr(k.kd_item, 4))::varchar(50) as kd_item, k.tgl, x.kol,
       x.arah * (k.qty_in - k.qty_out) as kg, x.arah * (k.qty_in2 - k.qty_out2) as pcs, x.arah
from ivarto_db3.kartu_stok_harian k
cross join lateral (
    select c.kol, case when c.kol like 'in\_%' then 1 else -1 end as arah
    from (select case
              when k.kd_transaksi = '795' and k.jenis = 'PROSES ULANG' then 'in_repro'
              when k.kd_transaksi = '795' then 'in_st'
              when k.kd_transaksi = '793' then 'out_hp'
              else 'out_koreksi' end as kol) c
) x
where k.kd_lokasi = '22' and k.jns_lokasi = 'PROSES';

create or replace view ivarto_db3.vaus_pengering1 as
select k.kd_item, k.tgl, x.kol, x.arah * (k.qty_in - k.qty_out) as kg,
       x.arah * (k.qty_in2 - k.qty_out2) as pcs, x.arah
from ivarto_db3.kartu_stok_harian k
cross join lateral (
    select c.kol, case when c.kol like 'in\_%' then 1 else -1 end as arah
    from (select case
              when k.kd_transaksi = '793' then 'in_hp'
              when k.kd_transaksi = '796' and k.jenis = 'PROSES ULANG' then 'out_repro'
              when k.kd_transaksi = '796' then 'out_st'
              when k.kd_transaksi = '797' then 'out_koreksi'
              else 'in_koreksi' end as kol) c
) x
where k.kd_lokasi = '22' and k.jns_lokasi = 'LOKASI';

-- Fills a station work table from its movement view: opening of the year (year-start balance of
-- the group when the year has one, else the history before 1 January), movements from then to
-- the period, and the movements of the period per grid column.
create or replace function ivarto_db3.isi_mutasi_stasiun(p_tabel text, p_grup text, p_aus text,
                                                         p_satuan2 text, p_kolom text[],
                                                         p_awal timestamp, p_akhir timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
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
                from ivarto_db3.%4$I a
               where a.tgl < $2 and (not $4 or a.tgl >= $3)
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

revoke all on function ivarto_db3.isi_mutasi_stasiun(text, text, text, text, text[], timestamp,
                                                     timestamp) from public;

create or replace function ivarto_db3.proc_temp_mutasi_softcone0(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3
    as $$ select ivarto_db3.isi_mutasi_stasiun('temp_mutasi_softcone0', 'SOFTCONE0', 'vaus_softcone0',
              'ball', array['in_bon', 'in_retur', 'in_koreksi', 'out_hasil', 'out_retur', 'out_koreksi'],
              p_awal, p_akhir) $$;

create or replace function ivarto_db3.proc_temp_mutasi_softcone1(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3
    as $$ select ivarto_db3.isi_mutasi_stasiun('temp_mutasi_softcone1', 'SOFTCONE1', 'vaus_softcone1',
              'pcs', array['in_hasil', 'in_retur', 'in_repro', 'in_koreksi', 'out_st', 'out_proses',
                           'out_koreksi'], p_awal, p_akhir) $$;

create or replace function ivarto_db3.proc_temp_mutasi_pengering0(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3
    as $$ select ivarto_db3.isi_mutasi_stasiun('temp_mutasi_pengeringan0', 'PENGERING0', 'vaus_pengering0',
              'pcs', array['in_st', 'in_repro', 'out_hp', 'out_koreksi'], p_awal, p_akhir) $$;

create or replace function ivarto_db3.proc_temp_mutasi_pengering1(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3
    as $$ select ivarto_db3.isi_mutasi_stasiun('temp_mutasi_pengeringan1', 'PENGERING1', 'vaus_pengering1',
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
    set search_path = pg_catalog, ivarto_db3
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
                 k.qty_in - k.qty_out as kg, k.qty_in2 - k.qty_out2 as pcs
            from ivarto_db3.kartu_stok_harian k
           where k.kd_lokasi = '21' and k.tgl < v_sampai
             and k.jns_lokasi = case when p_proses then 'PROSES' else 'LOKASI' end) s
    left join ivarto_db3.vitemall a on a.kd_item = s.kd_item
    group by s.kd_item;
end
$$;

revoke all on function ivarto_db3.isi_wip_celup(timestamp, timestamp, boolean, numeric) from public;

create or replace function ivarto_db3.proc_celup(p_awal timestamp, p_akhir timestamp,
                                                 p_kd_jns_item text, p_rasio numeric)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3
    as $$ select ivarto_db3.isi_wip_celup(p_awal, p_akhir, false, p_rasio) $$;

create or replace function ivarto_db3.proc_celup2(p_awal timestamp, p_akhir timestamp,
                                                  p_kd_jns_item text, p_kd_jns_item2 text,
                                                  p_rasio numeric)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3
    as $$ select ivarto_db3.isi_wip_celup(p_awal, p_akhir, true, p_rasio) $$;

-- Warehouse opening per item and colour at the start of a day: the year-start balance of the
-- year when it exists plus the movements since 1 January, else the whole history before it.
create or replace function ivarto_db3.saldo_gw(p_saat timestamp)
    returns table (kd_item varchar, kd_warna varchar, awal_thn numeric, awal_tgl numeric,
                   awal_thn2 numeric, awal_tgl2 numeric)
    language plpgsql stable
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
declare
    v_jan1  timestamp := date_trunc('year', p_saat);
    v_saldo boolean;
begin
    select exists (select 1 from ivarto_db3.item_saldo_gw s where s.tahun = to_char(v_jan1, 'YYYY'))
      into v_saldo;
    return query
    select x.kd_item, x.kd_warna, sum(x.thn), sum(x.tgl), sum(x.thn2), sum(x.tgl2)
    from (select s.kd_item::varchar, coalesce(s.kd_warna, '-')::varchar as kd_warna,
                 s.b00 as thn, 0::numeric as tgl,
                 case when i.rasio > 0 then s.b00 / i.rasio else 0 end as thn2, 0::numeric as tgl2
            from ivarto_db3.item_saldo_gw s
            left join ivarto_db3.item i on i.kd_item = s.kd_item
           where v_saldo and s.tahun = to_char(v_jan1, 'YYYY')
          union all
          select k.kd_item, k.kd_warna,
                 case when k.tgl < v_jan1 then k.qty_in - k.qty_out else 0 end,
                 case when k.tgl >= v_jan1 then k.qty_in - k.qty_out else 0 end,
                 case when k.tgl < v_jan1 then k.qty_in2 - k.qty_out2 else 0 end,
                 case when k.tgl >= v_jan1 then k.qty_in2 - k.qty_out2 else 0 end
            from ivarto_db3.kartu_stok_harian_gw k
           where k.jns_lokasi = 'LOKASI' and k.tgl < date_trunc('day', p_saat)
             and (not v_saldo or k.tgl >= v_jan1)) x
    group by x.kd_item, x.kd_warna;
end
$$;

revoke all on function ivarto_db3.saldo_gw(timestamp) from public;

-- 681 stock list: warehouse stock per item and colour for the day(s) given.
create or replace function ivarto_db3.proc_temp_lookup_gw(p_tgl timestamp, p_tgl2 timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_tgl);
    v_sampai timestamp := date_trunc('day', p_tgl2) + interval '1 day';
begin
    insert into ivarto_work.temp_lookup_gw
        (kd_item, kd_warna, warna, awal_thn, awal_tgl, qty_in, qty_out, tgl_stok)
    select x.kd_item, x.kd_warna, max(w.warna), sum(x.thn), sum(x.tgl), sum(x.qin), sum(x.qout),
           v_sampai - interval '1 second'
    from (select s.kd_item, s.kd_warna, s.awal_thn as thn, s.awal_tgl as tgl, 0::numeric as qin,
                 0::numeric as qout
            from ivarto_db3.saldo_gw(v_dari) s
          union all
          select k.kd_item, k.kd_warna, 0, 0, k.qty_in, k.qty_out
            from ivarto_db3.kartu_stok k
           where k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI'
             and k.tgl >= v_dari and k.tgl < v_sampai) x
    left join ivarto_db3.vi_warna_baru_2017 w on w.kd_warna = x.kd_warna
    group by x.kd_item, x.kd_warna
    having sum(x.thn) <> 0 or sum(x.tgl) <> 0 or sum(x.qin) <> 0 or sum(x.qout) <> 0;
end
$$;

-- Warehouse mutation per construction and colour: one opening row ("SALDO AWAL") and one row per
-- movement of the period.
create or replace function ivarto_db3.proc_temp_mutasi_gw(p_awal timestamp, p_akhir timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_awal);
    v_sampai timestamp := date_trunc('day', p_akhir) + interval '1 day';
begin
    insert into ivarto_work.temp_mutasi_gw
        (kd_item, kd_warna, no_benang, warna, awal_thn, awal_tgl, qty_in, qty_in2, qty_out,
         qty_out2, tgl, no_nota, keterangan)
    select x.kd_item, x.kd_warna, i.nama_item, w.warna, x.thn, x.tgl_awal, x.qin, x.qin2, x.qout,
           x.qout2, x.tgl, x.no_nota, x.ket
    from (select s.kd_item, s.kd_warna, s.awal_thn as thn, s.awal_tgl as tgl_awal,
                 0::numeric as qin, 0::numeric as qin2, 0::numeric as qout, 0::numeric as qout2,
                 v_dari as tgl, null::varchar as no_nota, 'SALDO AWAL'::varchar as ket
            from ivarto_db3.saldo_gw(v_dari) s
          union all
          select k.kd_item, k.kd_warna, 0, 0, k.qty_in, k.qty_in2, k.qty_out, k.qty_out2, k.tgl,
                 k.no_nota, left(coalesce(t.nama_transaksi, k.kd_transaksi), 255)
            from ivarto_db3.kartu_stok k
            left join ivarto_db3.transaksi t on t.kd_transaksi = k.kd_transaksi
           where k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI'
             and k.tgl >= v_dari and k.tgl < v_sampai) x
    left join ivarto_db3.item i on i.kd_item = x.kd_item
    left join ivarto_db3.vi_warna_baru_2017 w on w.kd_warna = x.kd_warna;
end
$$;

-- "Info Mutasi Stok": warehouse receipts and issues per item by kind. Doubling (689 sent, 885
-- received) stays out of the book balance; the window shows it apart.
create or replace function ivarto_db3.proc_mutasigw_benang_info1_23(p_awal timestamp,
                                                                   p_akhir timestamp,
                                                                   p_rasio numeric,
                                                                   p_kd_jns_item text)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_awal);
    v_sampai timestamp := date_trunc('day', p_akhir) + interval '1 day';
    v_rasio  numeric := coalesce(nullif(p_rasio, 0), 1);
begin
    insert into ivarto_work.vinfomutasigw1_detail
        (kd_item, kd_jns_item, nama_item, kd_satuan, satuan, kd_sub_kel, warna, no_batch, awal1,
         awal2, masuk1, masuk2, masuk3, masuk4, masuk5, masuk6, masuk7, keluar1, keluar2,
         keluar3, keluar4, keluar5, keluar6, keluar7, keluar8, keluar9)
    select a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan, a.kd_sub_kel, 'ALL', 'ALL',
           coalesce(sum(k.qty_in - k.qty_out)
                    filter (where k.tgl < v_dari and k.kd_transaksi not in ('689', '885')), 0) / v_rasio,
           coalesce(sum(k.qty_in2 - k.qty_out2)
                    filter (where k.tgl < v_dari and k.kd_transaksi not in ('689', '885')), 0) / v_rasio,
           coalesce(sum(k.qty_in) filter (where k.tgl >= v_dari and k.kd_transaksi = '881'), 0) / v_rasio,
           coalesce(sum(k.qty_in) filter (where k.tgl >= v_dari and k.kd_transaksi = '882'), 0) / v_rasio,
           coalesce(sum(k.qty_in) filter (where k.tgl >= v_dari and k.kd_transaksi = '883'), 0) / v_rasio,
           coalesce(sum(k.qty_in) filter (where k.tgl >= v_dari and k.kd_transaksi = '884'
                                            and coalesce(k.jenis, '') <> 'DARI MITRA'), 0) / v_rasio,
           coalesce(sum(k.qty_in) filter (where k.tgl >= v_dari and k.kd_transaksi = '885'), 0) / v_rasio,
           coalesce(sum(k.qty_in) filter (where k.tgl >= v_dari and k.kd_transaksi = '886'), 0) / v_rasio,
           coalesce(sum(k.qty_in) filter (where k.tgl >= v_dari and k.kd_transaksi = '884'
                                            and k.jenis = 'DARI MITRA'), 0) / v_rasio,
           coalesce(sum(k.qty_out) filter (where k.tgl >= v_dari and k.kd_transaksi = '681'), 0) / v_rasio,
           coalesce(sum(k.qty_out) filter (where k.tgl >= v_dari and k.kd_transaksi = '682'), 0) / v_rasio,
           coalesce(sum(k.qty_out) filter (where k.tgl >= v_dari and k.kd_transaksi = '683'), 0) / v_rasio,
           coalesce(sum(k.qty_out) filter (where k.tgl >= v_dari and k.kd_transaksi = '684'), 0) / v_rasio,
           coalesce(sum(k.qty_out) filter (where k.tgl >= v_dari and k.kd_transaksi = '685'), 0) / v_rasio,
           coalesce(sum(k.qty_out) filter (where k.tgl >= v_dari and k.kd_transaksi = '686'), 0) / v_rasio,
           coalesce(sum(k.qty_out) filter (where k.tgl >= v_dari and k.kd_transaksi = '689'), 0) / v_rasio,
           coalesce(sum(k.qty_out) filter (where k.tgl >= v_dari and k.kd_transaksi = '688'), 0) / v_rasio,
           coalesce(sum(k.qty_out) filter (where k.tgl >= v_dari and k.kd_transaksi = '687'), 0) / v_rasio
    from ivarto_db3.vitemall a
    join ivarto_db3.kartu_stok k on k.kd_item = a.kd_item and k.kd_lokasi = '30'
                                and k.jns_lokasi = 'LOKASI' and k.tgl < v_sampai
    where a.kd_jns_item = coalesce(p_kd_jns_item, '30')
    group by a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan, a.kd_sub_kel;
end
$$;

-- Jet-dyeing WIP per construction: stock = orders (810) + incoming corrections (813) - issues
-- (812) - outgoing corrections (814); results (811) are shown as re-processing figures.
create or replace function ivarto_db3.proc_wip_jetdyeing(p_awal timestamp, p_akhir timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_awal);
    v_sampai timestamp := date_trunc('day', p_akhir) + interval '1 day';
begin
    insert into ivarto_work.wip_jetdyeing
        (kd_konstruksi, nama_konstruksi, qty_awl, qty_awl2, qty1, qty2, qty3, qty4, qty5, qty6,
         qty7, qty8, qty9, qty10, qty11, qty12, qty13, qty14, qty15, rasio2, satuan)
    select k.kd_konstruksi, max(coalesce(c.nama_konstruksi, c.sub_kelompok)),
           coalesce(sum(k.qty_in - k.qty_out) filter (where k.tgl < v_dari and k.kd_transaksi <> '811'), 0),
           coalesce(sum(k.qty_in2 - k.qty_out2) filter (where k.tgl < v_dari and k.kd_transaksi <> '811'), 0),
           coalesce(sum(k.qty_in) filter (where k.tgl >= v_dari and k.kd_transaksi = '810'), 0),
           coalesce(sum(k.qty_in2) filter (where k.tgl >= v_dari and k.kd_transaksi = '810'), 0),
           coalesce(sum(k.qty_in) filter (where k.tgl >= v_dari and k.kd_transaksi = '811'), 0),
           coalesce(sum(k.qty_in2) filter (where k.tgl >= v_dari and k.kd_transaksi = '811'), 0),
           coalesce(sum(k.qty_out) filter (where k.tgl >= v_dari and k.kd_transaksi = '812'), 0),
           coalesce(sum(k.qty_out2) filter (where k.tgl >= v_dari and k.kd_transaksi = '812'), 0),
           coalesce(sum(k.qty_in) filter (where k.tgl >= v_dari and k.kd_transaksi = '813'), 0),
           coalesce(sum(k.qty_in2) filter (where k.tgl >= v_dari and k.kd_transaksi = '813'), 0),
           coalesce(sum(k.qty_out) filter (where k.tgl >= v_dari and k.kd_transaksi = '814'), 0),
           coalesce(sum(k.qty_out2) filter (where k.tgl >= v_dari and k.kd_transaksi = '814'), 0),
           0, 0, 0, 0, 0,
           max(c.rasio), coalesce(k.satuan, max(c.satuan))
    from ivarto_db3.kartu_stok k
    left join ivarto_db3.vkonstruksi_jetdyeing c on c.kd_konstruksi = k.kd_konstruksi
    where k.kd_lokasi = 'JD' and k.tgl < v_sampai
      and (k.kd_transaksi <> '811' or k.kd_item1 = '811')
    group by k.kd_konstruksi, k.satuan;
end
$$;

-- Production report: per yarn (base code) the results of the three stations, the handover to the
-- warehouse and re-processing.
create or replace function ivarto_db3.proc_lap_produksi(p_awal timestamp, p_akhir timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_awal);
    v_sampai timestamp := date_trunc('day', p_akhir) + interval '1 day';
begin
    insert into ivarto_work.lap_produksi
        (nama_item, qty1, qty2, qty3, qty4, qty5, qty6, qty7, qty8, qty9, qty10, no_benang)
    select left(coalesce(max(i22.nama_item), max(i21.nama_item), max(i10.nama_item),
                         substr(k.kd_item, 4)), 50),
           coalesce(sum(k.qty_in) filter (where k.kd_transaksi = '791'), 0),
           coalesce(sum(k.qty_in2) filter (where k.kd_transaksi = '791'), 0),
           coalesce(sum(k.qty_in) filter (where k.kd_transaksi = '792'), 0),
           coalesce(sum(k.qty_in2) filter (where k.kd_transaksi = '792'), 0),
           coalesce(sum(k.qty_in) filter (where k.kd_transaksi = '793'), 0),
           coalesce(sum(k.qty_in2) filter (where k.kd_transaksi = '793'), 0),
           coalesce(sum(k.qty_out) filter (where k.kd_transaksi = '796'), 0),
           coalesce(sum(k.qty_out2) filter (where k.kd_transaksi = '796'), 0),
           coalesce(sum(k.qty_out) filter (where k.kd_transaksi = '795' and k.jenis = 'PROSES ULANG'), 0),
           coalesce(sum(k.qty_out2) filter (where k.kd_transaksi = '795' and k.jenis = 'PROSES ULANG'), 0),
           max(coalesce(i22.no_benang, i21.no_benang, i10.no_benang))
    from ivarto_db3.kartu_stok k
    left join ivarto_db3.item i10 on i10.kd_item = '10.' || substr(k.kd_item, 4)
    left join ivarto_db3.item i21 on i21.kd_item = '21.' || substr(k.kd_item, 4)
    left join ivarto_db3.item i22 on i22.kd_item = '22.' || substr(k.kd_item, 4)
    where k.tgl >= v_dari and k.tgl < v_sampai and k.jns_lokasi = 'LOKASI'
      and k.kd_transaksi in ('791', '792', '793', '795', '796')
    group by substr(k.kd_item, 4);
end
$$;

-- Warehouse issue report: per item, issues to preparation, weaving, partner mills and finishing.
create or replace function ivarto_db3.proc_lap_keluargw(p_awal timestamp, p_akhir timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_awal);
    v_sampai timestamp := date_trunc('day', p_akhir) + interval '1 day';
begin
    insert into ivarto_work.lap_keluargw
        (nama_item, qty1, qty2, qty3, qty4, qty5, qty6, qty7, qty8, no_benang)
    select left(coalesce(max(i.nama_item), k.kd_item), 50),
           coalesce(sum(k.qty_out) filter (where k.kd_transaksi = '681'), 0),
           coalesce(sum(k.qty_out2) filter (where k.kd_transaksi = '681'), 0),
           coalesce(sum(k.qty_out) filter (where k.kd_transaksi = '682'), 0),
           coalesce(sum(k.qty_out2) filter (where k.kd_transaksi = '682'), 0),
           coalesce(sum(k.qty_out) filter (where k.kd_transaksi = '688'), 0),
           coalesce(sum(k.qty_out2) filter (where k.kd_transaksi = '688'), 0),
           coalesce(sum(k.qty_out) filter (where k.kd_transaksi = '683'), 0),
           coalesce(sum(k.qty_out2) filter (where k.kd_transaksi = '683'), 0),
           max(i.no_benang)
    from ivarto_db3.kartu_stok k
    left join ivarto_db3.item i on i.kd_item = k.kd_item
    where k.tgl >= v_dari and k.tgl < v_sampai and k.kd_lokasi = '30'
      and k.kd_transaksi in ('681', '682', '683', '688')
    group by k.kd_item;
end
$$;

-- Stock mutation reports per yarn: the softcone station (raw yarn and results together, so the
-- winding itself nets out), the dyeing station (process and results together) and the warehouse.
create or replace view ivarto_db3.vaus_lap_mut_sc as
select k.kd_item1::varchar(50) as kd_item, b.tanggal::timestamp as tgl, 'qty1m'::text as kol,
       b.qty as kg
from qrnt02.vvbon_barang_nbb b
join ivarto_db3.konversi_item k
  on b.kd_item in (k.kd_item2, k.kd_item3, k.kd_item4, k.kd_item5, k.kd_item6, k.kd_item7,
                   k.kd_item8, k.kd_item9, k.kd_item10, k.kd_item11, k.kd_item12, k.kd_item13,
                   k.kd_item14)
where b.id_bag = 'H' and b.id_sub_bag = 'A'
union all
select k.kd_item, k.tgl,
       case when k.kd_transaksi = '794' then 'qty1k'
            when k.jns_koreksi in ('KELUAR_PROSES_OUT', 'KELUAR PROSES') then 'qty2k'
            when k.jns_koreksi in ('PROSES_ULANG_IN', 'PROSES ULANG') then 'qty3m'
            when k.jns_koreksi like 'RETUR%' and k.qty_in - k.qty_out >= 0 then 'qty4m'
            when k.qty_in - k.qty_out >= 0 then 'qty2m'
            else 'qty3k' end,
       case when k.kd_transaksi = '794'
                 or k.jns_koreksi in ('KELUAR_PROSES_OUT', 'KELUAR PROSES')
                 or k.qty_in - k.qty_out < 0
            then k.qty_out - k.qty_in else k.qty_in - k.qty_out end
from ivarto_db3.kartu_stok_harian k
where k.kd_lokasi = '10' and k.kd_transaksi <> '791';

create or replace view ivarto_db3.vaus_lap_mut_cl as
select ('21.' || substr(k.kd_item, 4))::varchar(50) as kd_item, k.tgl,
       case when k.kd_transaksi = '794' then 'qty1m'
            when k.kd_transaksi = '795' then 'qty1k'
            when k.kd_transaksi = '804' and k.jns_koreksi = 'PROSES ULANG'
                 and k.qty_in - k.qty_out < 0 then 'qty2k'
            when k.qty_in - k.qty_out >= 0 then 'qty5m'
            else 'qty5k' end as kol,
       abs(k.qty_in - k.qty_out) as kg
from ivarto_db3.kartu_stok_harian k
where k.kd_lokasi = '21' and k.kd_transaksi <> '792';

create or replace view ivarto_db3.vaus_lap_mut_gw as
select k.kd_item, k.tgl,
       case k.kd_transaksi
            when '881' then 'qty1m' when '882' then 'qty2m' when '885' then 'qty2m'
            when '883' then 'qty4m' when '886' then 'qty5m'
            when '884' then case when k.jenis = 'DARI MITRA' then 'qty3m' else 'qty6m' end
            when '681' then 'qty1k' when '682' then 'qty2k' when '688' then 'qty3k'
            when '684' then 'qty4k' when '683' then 'qty5k' when '685' then 'qty5k'
            when '689' then 'qty5k' when '687' then 'qty6k' else 'qty7k' end as kol,
       abs(k.qty_in - k.qty_out) as kg
from ivarto_db3.kartu_stok k
where k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI';

create or replace function ivarto_db3.isi_lap_mut_stok(p_aus text, p_awal timestamp,
                                                       p_akhir timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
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
        from ivarto_db3.%1$I s
        left join ivarto_db3.vitemall a on a.kd_item = s.kd_item
        where s.tgl < $2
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

revoke all on function ivarto_db3.isi_lap_mut_stok(text, timestamp, timestamp) from public;

create or replace function ivarto_db3.proc_lap_mut_stok_p1_sc(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3
    as $$ select ivarto_db3.isi_lap_mut_stok('vaus_lap_mut_sc', p_awal, p_akhir) $$;

create or replace function ivarto_db3.proc_lap_mut_stok_p1_cl(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3
    as $$ select ivarto_db3.isi_lap_mut_stok('vaus_lap_mut_cl', p_awal, p_akhir) $$;

create or replace function ivarto_db3.proc_lap_mut_stok_p1_gw(p_awal timestamp, p_akhir timestamp)
    returns void language sql security definer set search_path = pg_catalog, ivarto_db3
    as $$ select ivarto_db3.isi_lap_mut_stok('vaus_lap_mut_gw', p_awal, p_akhir) $$;
