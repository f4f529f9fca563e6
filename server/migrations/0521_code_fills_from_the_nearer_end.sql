-- "Info Mutasi Stok" and "WIP Jet Dyeing" take their opening either as the code totals less
-- the ledger rows since the period began (a recent period) or as the ledger rows before it (a
-- period nearer the start of the history), whichever end is nearer; the period's own rows are
-- read the same either way. A month at the start of a long history then costs what a recent
-- month costs, where it used to read every row between it and today.

create or replace function ivarto_db3.proc_mutasigw_benang_info1_23(p_awal timestamp,
                                                                   p_akhir timestamp,
                                                                   p_rasio numeric,
                                                                   p_kd_jns_item text)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_awal);
    v_sampai timestamp := date_trunc('day', p_akhir) + interval '1 day';
    v_rasio  numeric := coalesce(nullif(p_rasio, 0), 1);
    v_awal   boolean;
    -- from the start only the period's rows follow the opening
    v_batas  timestamp;
begin
    -- from the start the rows up to the period's end are read, from the end those from its
    -- first day on
    select coalesce(v_sampai - min(k.tgl) < max(k.tgl) - v_dari, false)
      into v_awal
      from ivarto_db3.kartu_stok k;
    v_batas := case when v_awal then v_sampai else timestamp 'infinity' end;
    insert into ivarto_work.vinfomutasigw1_detail
        (kd_item, kd_jns_item, nama_item, kd_satuan, satuan, kd_sub_kel, warna, no_batch, awal1,
         awal2, masuk1, masuk2, masuk3, masuk4, masuk5, masuk6, masuk7, keluar1, keluar2,
         keluar3, keluar4, keluar5, keluar6, keluar7, keluar8, keluar9)
    with total as (
        select t.kd_item,
               sum(t.qty_in - t.qty_out) filter (where t.kd_transaksi not in ('689', '885')) as awal1,
               sum(t.qty_in2 - t.qty_out2) filter (where t.kd_transaksi not in ('689', '885')) as awal2,
               sum(t.jml) as jml
        from ivarto_db3.kartu_stok_kode t
        where t.kd_lokasi = '30' and t.jns_lokasi = 'LOKASI' and not v_awal
        group by t.kd_item
    ),
    sebelum as (
        select k.kd_item,
               sum(k.qty_in - k.qty_out) filter (where k.kd_transaksi not in ('689', '885')) as awal1,
               sum(k.qty_in2 - k.qty_out2) filter (where k.kd_transaksi not in ('689', '885')) as awal2,
               count(*) as jml
        from ivarto_db3.kartu_stok k
        where k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI' and k.tgl < v_dari and v_awal
        group by k.kd_item
    ),
    sejak as (
        select k.kd_item,
               sum(k.qty_in - k.qty_out) filter (where k.kd_transaksi not in ('689', '885')) as awal1,
               sum(k.qty_in2 - k.qty_out2) filter (where k.kd_transaksi not in ('689', '885')) as awal2,
               count(*) filter (where k.tgl >= v_sampai) as jml_nanti,
               count(*) filter (where k.tgl < v_sampai) as jml_periode,
               sum(k.qty_in) filter (where k.tgl < v_sampai and k.kd_transaksi = '881') as masuk1,
               sum(k.qty_in) filter (where k.tgl < v_sampai and k.kd_transaksi = '882') as masuk2,
               sum(k.qty_in) filter (where k.tgl < v_sampai and k.kd_transaksi = '883') as masuk3,
               sum(k.qty_in) filter (where k.tgl < v_sampai and k.kd_transaksi = '884'
                                       and coalesce(k.jenis, '') <> 'DARI MITRA') as masuk4,
               sum(k.qty_in) filter (where k.tgl < v_sampai and k.kd_transaksi = '885') as masuk5,
               sum(k.qty_in) filter (where k.tgl < v_sampai and k.kd_transaksi = '886') as masuk6,
               sum(k.qty_in) filter (where k.tgl < v_sampai and k.kd_transaksi = '884'
                                       and k.jenis = 'DARI MITRA') as masuk7,
               sum(k.qty_out) filter (where k.tgl < v_sampai and k.kd_transaksi = '681') as keluar1,
               sum(k.qty_out) filter (where k.tgl < v_sampai and k.kd_transaksi = '682') as keluar2,
               sum(k.qty_out) filter (where k.tgl < v_sampai and k.kd_transaksi = '683') as keluar3,
               sum(k.qty_out) filter (where k.tgl < v_sampai and k.kd_transaksi = '684') as keluar4,
               sum(k.qty_out) filter (where k.tgl < v_sampai and k.kd_transaksi = '685') as keluar5,
               sum(k.qty_out) filter (where k.tgl < v_sampai and k.kd_transaksi = '686') as keluar6,
               sum(k.qty_out) filter (where k.tgl < v_sampai and k.kd_transaksi = '689') as keluar7,
               sum(k.qty_out) filter (where k.tgl < v_sampai and k.kd_transaksi = '688') as keluar8,
               sum(k.qty_out) filter (where k.tgl < v_sampai and k.kd_transaksi = '687') as keluar9
        from ivarto_db3.kartu_stok k
        where k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI' and k.tgl >= v_dari
          and k.tgl < v_batas
        group by k.kd_item
    )
    select a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan, a.kd_sub_kel, 'ALL', 'ALL',
           case when v_awal then coalesce(b.awal1, 0)
                else coalesce(t.awal1, 0) - coalesce(s.awal1, 0) end / v_rasio,
           case when v_awal then coalesce(b.awal2, 0)
                else coalesce(t.awal2, 0) - coalesce(s.awal2, 0) end / v_rasio,
           coalesce(s.masuk1, 0) / v_rasio, coalesce(s.masuk2, 0) / v_rasio,
           coalesce(s.masuk3, 0) / v_rasio, coalesce(s.masuk4, 0) / v_rasio,
           coalesce(s.masuk5, 0) / v_rasio, coalesce(s.masuk6, 0) / v_rasio,
           coalesce(s.masuk7, 0) / v_rasio,
           coalesce(s.keluar1, 0) / v_rasio, coalesce(s.keluar2, 0) / v_rasio,
           coalesce(s.keluar3, 0) / v_rasio, coalesce(s.keluar4, 0) / v_rasio,
           coalesce(s.keluar5, 0) / v_rasio, coalesce(s.keluar6, 0) / v_rasio,
           coalesce(s.keluar7, 0) / v_rasio, coalesce(s.keluar8, 0) / v_rasio,
           coalesce(s.keluar9, 0) / v_rasio
    from ivarto_db3.vitemall a
    left join total t on t.kd_item = a.kd_item
    left join sebelum b on b.kd_item = a.kd_item
    left join sejak s on s.kd_item = a.kd_item
    -- items the warehouse had moved by the end of the period
    where a.kd_jns_item = coalesce(p_kd_jns_item, '30')
      and case when v_awal then coalesce(b.jml, 0) + coalesce(s.jml_periode, 0) > 0
               else t.jml - coalesce(s.jml_nanti, 0) > 0 end;
end
$$;

create or replace function ivarto_db3.proc_wip_jetdyeing(p_awal timestamp, p_akhir timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_awal);
    v_sampai timestamp := date_trunc('day', p_akhir) + interval '1 day';
    v_awal   boolean;
    v_batas  timestamp;
begin
    select coalesce(v_sampai - min(k.tgl) < max(k.tgl) - v_dari, false)
      into v_awal
      from ivarto_db3.kartu_stok k
     where k.kd_lokasi = 'JD';
    v_batas := case when v_awal then v_sampai else timestamp 'infinity' end;
    insert into ivarto_work.wip_jetdyeing
        (kd_konstruksi, nama_konstruksi, qty_awl, qty_awl2, qty1, qty2, qty3, qty4, qty5, qty6,
         qty7, qty8, qty9, qty10, qty11, qty12, qty13, qty14, qty15, rasio2, satuan)
    with total as (
        select nullif(t.kd_konstruksi, '') as kd_konstruksi, nullif(t.satuan, '') as satuan,
               sum(t.qty_in - t.qty_out) filter (where t.kd_transaksi <> '811') as awl,
               sum(t.qty_in2 - t.qty_out2) filter (where t.kd_transaksi <> '811') as awl2,
               sum(t.jml) as jml
        from ivarto_db3.kartu_stok_kode t
        where t.kd_lokasi = 'JD' and (t.kd_transaksi <> '811' or t.kd_item1 = '811') and not v_awal
        group by 1, 2
    ),
    sebelum as (
        select k.kd_konstruksi, k.satuan,
               sum(k.qty_in - k.qty_out) filter (where k.kd_transaksi <> '811') as awl,
               sum(k.qty_in2 - k.qty_out2) filter (where k.kd_transaksi <> '811') as awl2,
               count(*) as jml
        from ivarto_db3.kartu_stok k
        where k.kd_lokasi = 'JD' and k.tgl < v_dari and v_awal
          and (k.kd_transaksi <> '811' or k.kd_item1 = '811')
        group by k.kd_konstruksi, k.satuan
    ),
    sejak as (
        select k.kd_konstruksi, k.satuan,
               sum(k.qty_in - k.qty_out) filter (where k.kd_transaksi <> '811') as awl,
               sum(k.qty_in2 - k.qty_out2) filter (where k.kd_transaksi <> '811') as awl2,
               count(*) filter (where k.tgl >= v_sampai) as jml_nanti,
               count(*) filter (where k.tgl < v_sampai) as jml_periode,
               sum(k.qty_in) filter (where k.tgl < v_sampai and k.kd_transaksi = '810') as q1,
               sum(k.qty_in2) filter (where k.tgl < v_sampai and k.kd_transaksi = '810') as q2,
               sum(k.qty_in) filter (where k.tgl < v_sampai and k.kd_transaksi = '811') as q3,
               sum(k.qty_in2) filter (where k.tgl < v_sampai and k.kd_transaksi = '811') as q4,
               sum(k.qty_out) filter (where k.tgl < v_sampai and k.kd_transaksi = '812') as q5,
               sum(k.qty_out2) filter (where k.tgl < v_sampai and k.kd_transaksi = '812') as q6,
               sum(k.qty_in) filter (where k.tgl < v_sampai and k.kd_transaksi = '813') as q7,
               sum(k.qty_in2) filter (where k.tgl < v_sampai and k.kd_transaksi = '813') as q8,
               sum(k.qty_out) filter (where k.tgl < v_sampai and k.kd_transaksi = '814') as q9,
               sum(k.qty_out2) filter (where k.tgl < v_sampai and k.kd_transaksi = '814') as q10
        from ivarto_db3.kartu_stok k
        where k.kd_lokasi = 'JD' and k.tgl >= v_dari and k.tgl < v_batas
          and (k.kd_transaksi <> '811' or k.kd_item1 = '811')
        group by k.kd_konstruksi, k.satuan
    ),
    awal as (
        -- one row per construction and unit, whichever end the opening came from
        select t.kd_konstruksi, t.satuan, t.awl, t.awl2, t.jml from total t
        union all
        select b.kd_konstruksi, b.satuan, b.awl, b.awl2, b.jml from sebelum b
        union all
        select s.kd_konstruksi, s.satuan, 0, 0, 0 from sejak s
        where v_awal
          and not exists (select 1 from sebelum b
                          where b.kd_konstruksi is not distinct from s.kd_konstruksi
                            and b.satuan is not distinct from s.satuan)
    ),
    baris as (
        select t.kd_konstruksi, t.satuan,
               case when v_awal then coalesce(t.awl, 0)
                    else coalesce(t.awl, 0) - coalesce(s.awl, 0) end as awl,
               case when v_awal then coalesce(t.awl2, 0)
                    else coalesce(t.awl2, 0) - coalesce(s.awl2, 0) end as awl2,
               coalesce(s.q1, 0) as q1, coalesce(s.q2, 0) as q2, coalesce(s.q3, 0) as q3,
               coalesce(s.q4, 0) as q4, coalesce(s.q5, 0) as q5, coalesce(s.q6, 0) as q6,
               coalesce(s.q7, 0) as q7, coalesce(s.q8, 0) as q8, coalesce(s.q9, 0) as q9,
               coalesce(s.q10, 0) as q10
        from awal t
        left join sejak s on s.kd_konstruksi is not distinct from t.kd_konstruksi
                         and s.satuan is not distinct from t.satuan
        -- constructions moved by the end of the period
        where case when v_awal then t.jml + coalesce(s.jml_periode, 0) > 0
                   else t.jml - coalesce(s.jml_nanti, 0) > 0 end
    )
    select b.kd_konstruksi, max(coalesce(c.nama_konstruksi, c.sub_kelompok)), b.awl, b.awl2,
           b.q1, b.q2, b.q3, b.q4, b.q5, b.q6, b.q7, b.q8, b.q9, b.q10, 0, 0, 0, 0, 0,
           max(c.rasio), coalesce(b.satuan, max(c.satuan))
    from baris b
    left join ivarto_db3.vkonstruksi_jetdyeing c on c.kd_konstruksi = b.kd_konstruksi
    group by b.kd_konstruksi, b.satuan, b.awl, b.awl2, b.q1, b.q2, b.q3, b.q4, b.q5, b.q6, b.q7,
             b.q8, b.q9, b.q10;
end
$$;
