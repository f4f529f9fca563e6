-- Running totals per item and document code for the warehouse and the jet-dyeing section, whose
-- information windows split the opening balance by code (the warehouse keeps doubling out of
-- the book balance; jet dyeing counts dyed results apart from open orders). The opening at an
-- instant is the total less what moved since, so those fills cost the period and what came
-- after it, not the history.

create table ivarto_db3.kartu_stok_kode (
    kd_lokasi     varchar(6)  not null,
    jns_lokasi    varchar(10) not null,
    kd_item       varchar(50) not null,
    kd_transaksi  varchar(3)  not null,
    -- jet dyeing: construction, unit and which balance a line books ('810' orders, '811' dyed)
    kd_konstruksi varchar(6)  not null,
    satuan        varchar(10) not null,
    kd_item1      varchar(22) not null,
    qty_in        numeric     not null,
    qty_out       numeric     not null,
    qty_in2       numeric     not null,
    qty_out2      numeric     not null,
    jml           integer     not null,
    primary key (kd_lokasi, kd_item, kd_transaksi, jns_lokasi, kd_konstruksi, satuan, kd_item1)
);

grant select, insert, update, delete on ivarto_db3.kartu_stok_kode to varto_stok_owner;
grant select on ivarto_db3.kartu_stok_kode to varto_kerja, varto_operator;

create or replace function ivarto_db3.trg_kartu_stok_kode() returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_arah integer := case when tg_op = 'INSERT' then 1 else -1 end;
begin
    -- Sorted so that concurrent posters take the rows in the same order.
    insert into ivarto_db3.kartu_stok_kode as t
        (kd_lokasi, jns_lokasi, kd_item, kd_transaksi, kd_konstruksi, satuan, kd_item1, qty_in,
         qty_out, qty_in2, qty_out2, jml)
    select k.kd_lokasi, k.jns_lokasi, k.kd_item, k.kd_transaksi, coalesce(k.kd_konstruksi, ''),
           coalesce(k.satuan, ''), coalesce(k.kd_item1, ''), v_arah * sum(k.qty_in),
           v_arah * sum(k.qty_out), v_arah * sum(k.qty_in2), v_arah * sum(k.qty_out2),
           v_arah * count(*)
    from perubahan k
    where k.kd_lokasi in ('30', 'JD')
    group by 1, 2, 3, 4, 5, 6, 7
    order by 1, 3, 4, 2, 5, 6, 7
    on conflict (kd_lokasi, kd_item, kd_transaksi, jns_lokasi, kd_konstruksi, satuan, kd_item1)
    do update set qty_in = t.qty_in + excluded.qty_in, qty_out = t.qty_out + excluded.qty_out,
                  qty_in2 = t.qty_in2 + excluded.qty_in2, qty_out2 = t.qty_out2 + excluded.qty_out2,
                  jml = t.jml + excluded.jml;
    if tg_op = 'DELETE' then
        delete from ivarto_db3.kartu_stok_kode t
         using (select distinct k.kd_lokasi, k.kd_item, k.kd_transaksi from perubahan k
                 where k.kd_lokasi in ('30', 'JD')) p
         where t.kd_lokasi = p.kd_lokasi and t.kd_item = p.kd_item
           and t.kd_transaksi = p.kd_transaksi and t.jml = 0;
    end if;
    return null;
end
$$;
alter function ivarto_db3.trg_kartu_stok_kode() owner to varto_stok_owner;
revoke all on function ivarto_db3.trg_kartu_stok_kode() from public;

create trigger kartu_stok_kode_tambah after insert on ivarto_db3.kartu_stok
    referencing new table as perubahan
    for each statement execute function ivarto_db3.trg_kartu_stok_kode();
create trigger kartu_stok_kode_kurang after delete on ivarto_db3.kartu_stok
    referencing old table as perubahan
    for each statement execute function ivarto_db3.trg_kartu_stok_kode();

-- What the ledger holds already.
insert into ivarto_db3.kartu_stok_kode
    (kd_lokasi, jns_lokasi, kd_item, kd_transaksi, kd_konstruksi, satuan, kd_item1, qty_in,
     qty_out, qty_in2, qty_out2, jml)
select k.kd_lokasi, k.jns_lokasi, k.kd_item, k.kd_transaksi, coalesce(k.kd_konstruksi, ''),
       coalesce(k.satuan, ''), coalesce(k.kd_item1, ''), sum(k.qty_in), sum(k.qty_out),
       sum(k.qty_in2), sum(k.qty_out2), count(*)
from ivarto_db3.kartu_stok k
where k.kd_lokasi in ('30', 'JD')
group by 1, 2, 3, 4, 5, 6, 7;

-- "Info Mutasi Stok": warehouse receipts and issues per item by kind. Doubling (689 sent, 885
-- received) stays out of the book balance; the window shows it apart. The opening is the total
-- of the other codes less what they moved since the period began.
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
begin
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
        where t.kd_lokasi = '30' and t.jns_lokasi = 'LOKASI'
        group by t.kd_item
    ),
    sejak as (
        select k.kd_item,
               sum(k.qty_in - k.qty_out) filter (where k.kd_transaksi not in ('689', '885')) as awal1,
               sum(k.qty_in2 - k.qty_out2) filter (where k.kd_transaksi not in ('689', '885')) as awal2,
               count(*) filter (where k.tgl >= v_sampai) as jml_nanti,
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
        group by k.kd_item
    )
    select a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan, a.kd_sub_kel, 'ALL', 'ALL',
           (coalesce(t.awal1, 0) - coalesce(s.awal1, 0)) / v_rasio,
           (coalesce(t.awal2, 0) - coalesce(s.awal2, 0)) / v_rasio,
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
    join total t on t.kd_item = a.kd_item
    left join sejak s on s.kd_item = a.kd_item
    -- items the warehouse had moved by the end of the period
    where a.kd_jns_item = coalesce(p_kd_jns_item, '30')
      and t.jml - coalesce(s.jml_nanti, 0) > 0;
end
$$;

-- Jet-dyeing WIP per construction: stock = orders (810) + incoming corrections (813) - issues
-- (812) - outgoing corrections (814); results (811) are shown as re-processing figures. The
-- opening is the total less what moved since the period began.
create or replace function ivarto_db3.proc_wip_jetdyeing(p_awal timestamp, p_akhir timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_dari   timestamp := date_trunc('day', p_awal);
    v_sampai timestamp := date_trunc('day', p_akhir) + interval '1 day';
begin
    insert into ivarto_work.wip_jetdyeing
        (kd_konstruksi, nama_konstruksi, qty_awl, qty_awl2, qty1, qty2, qty3, qty4, qty5, qty6,
         qty7, qty8, qty9, qty10, qty11, qty12, qty13, qty14, qty15, rasio2, satuan)
    with total as (
        select nullif(t.kd_konstruksi, '') as kd_konstruksi, nullif(t.satuan, '') as satuan,
               sum(t.qty_in - t.qty_out) filter (where t.kd_transaksi <> '811') as awl,
               sum(t.qty_in2 - t.qty_out2) filter (where t.kd_transaksi <> '811') as awl2,
               sum(t.jml) as jml
        from ivarto_db3.kartu_stok_kode t
        where t.kd_lokasi = 'JD' and (t.kd_transaksi <> '811' or t.kd_item1 = '811')
        group by 1, 2
    ),
    sejak as (
        select k.kd_konstruksi, k.satuan,
               sum(k.qty_in - k.qty_out) filter (where k.kd_transaksi <> '811') as awl,
               sum(k.qty_in2 - k.qty_out2) filter (where k.kd_transaksi <> '811') as awl2,
               count(*) filter (where k.tgl >= v_sampai) as jml_nanti,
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
        where k.kd_lokasi = 'JD' and k.tgl >= v_dari
          and (k.kd_transaksi <> '811' or k.kd_item1 = '811')
        group by k.kd_konstruksi, k.satuan
    ),
    baris as (
        select t.kd_konstruksi, t.satuan,
               coalesce(t.awl, 0) - coalesce(s.awl, 0) as awl,
               coalesce(t.awl2, 0) - coalesce(s.awl2, 0) as awl2,
               coalesce(s.q1, 0) as q1, coalesce(s.q2, 0) as q2, coalesce(s.q3, 0) as q3,
               coalesce(s.q4, 0) as q4, coalesce(s.q5, 0) as q5, coalesce(s.q6, 0) as q6,
               coalesce(s.q7, 0) as q7, coalesce(s.q8, 0) as q8, coalesce(s.q9, 0) as q9,
               coalesce(s.q10, 0) as q10
        from total t
        left join sejak s on s.kd_konstruksi is not distinct from t.kd_konstruksi
                         and s.satuan is not distinct from t.satuan
        -- constructions moved by the end of the period
        where t.jml - coalesce(s.jml_nanti, 0) > 0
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
