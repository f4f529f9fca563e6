-- Running totals, so that no stock figure has to add up the whole history.
--
-- kartu_stok_total holds, per key of the daily sums (place, item, code, kind and signs), the sum
-- of every ledger row ever posted; kartu_stok_saldo the same per place, item, colour and batch.
-- A balance at an instant is then the total less what moved after it, and what moved after it is
-- read from the months and days after that instant only. The grey-yarn requisitions get the
-- same: a total, monthly and daily sums per item.
--
-- The sums are kept by statement triggers of their own, owned by a role that may write nothing
-- but them.

do $$
begin
    if not exists (select 1 from pg_roles where rolname = 'varto_stok_owner') then
        create role varto_stok_owner nologin;
    end if;
end
$$;
grant usage on schema ivarto_db3 to varto_stok_owner;

create table ivarto_db3.kartu_stok_total (
    kd_lokasi     varchar(6)  not null,
    kd_sub_lokasi varchar(12) not null,
    jns_lokasi    varchar(10) not null,
    kd_item       varchar(50) not null,
    kd_transaksi  varchar(3)  not null,
    jns_koreksi   varchar(22) not null,
    jenis         varchar(22) not null,
    tanda         varchar(12) not null,
    qty_in        numeric     not null,
    qty_out       numeric     not null,
    qty_in2       numeric     not null,
    qty_out2      numeric     not null,
    jml           integer     not null,
    primary key (kd_lokasi, kd_item, kd_transaksi, kd_sub_lokasi, jns_lokasi, jns_koreksi, jenis,
                 tanda)
);

-- Per batch: the colour and batch lists (793, 795, 796, the dyeing order) read the batches that
-- still hold goods through the partial indexes; emptied batches stay out of them.
create table ivarto_db3.kartu_stok_saldo (
    kd_lokasi     varchar(6)  not null,
    kd_sub_lokasi varchar(12) not null,
    jns_lokasi    varchar(10) not null,
    kd_item       varchar(50) not null,
    kd_warna      varchar(6)  not null,
    no_batch      varchar(50) not null,
    qty_in        numeric     not null,
    qty_out       numeric     not null,
    qty_in2       numeric     not null,
    qty_out2      numeric     not null,
    jml           integer     not null,
    -- holds goods (a column, so that the planner knows how few batches do)
    isi           boolean     generated always as (qty_in <> qty_out or qty_in2 <> qty_out2) stored,
    primary key (kd_lokasi, kd_item, kd_warna, no_batch, kd_sub_lokasi, jns_lokasi)
);
create index kartu_stok_saldo_isi on ivarto_db3.kartu_stok_saldo (kd_lokasi, jns_lokasi, kd_item)
    where isi;
-- The drying list asks for the drying item code of the dyed goods waiting there.
create index kartu_stok_saldo_kering on ivarto_db3.kartu_stok_saldo
    ((('22.' || substr(kd_item, 4))::varchar(50)))
    where kd_lokasi = '22' and jns_lokasi = 'PROSES' and isi;

-- The months and days from a given instant on, per place.
create index kartu_stok_harian_lokasi_tgl on ivarto_db3.kartu_stok_harian (kd_lokasi, tgl);
create index kartu_stok_bulanan_lokasi_tgl on ivarto_db3.kartu_stok_bulanan (kd_lokasi, tgl);

-- Grey-yarn requisitions per item, bag and sub-bag: in total, per month and per day.
create table ivarto_db3.bon_nbb_total (
    kd_item    varchar(50) not null,
    id_bag     varchar(2)  not null,
    id_sub_bag varchar(2)  not null,
    qty        numeric     not null,
    jml        integer     not null,
    primary key (kd_item, id_bag, id_sub_bag)
);
create table ivarto_db3.bon_nbb_bulanan (
    kd_item    varchar(50)  not null,
    id_bag     varchar(2)   not null,
    id_sub_bag varchar(2)   not null,
    tgl        timestamp(0) not null,
    qty        numeric      not null,
    jml        integer      not null,
    primary key (kd_item, id_bag, id_sub_bag, tgl)
);
create table ivarto_db3.bon_nbb_harian (like ivarto_db3.bon_nbb_bulanan including all);
create index bon_nbb_bulanan_tgl on ivarto_db3.bon_nbb_bulanan (tgl);
create index bon_nbb_harian_tgl on ivarto_db3.bon_nbb_harian (tgl);

grant select, insert, update, delete on ivarto_db3.kartu_stok_total, ivarto_db3.kartu_stok_saldo,
    ivarto_db3.bon_nbb_total, ivarto_db3.bon_nbb_bulanan, ivarto_db3.bon_nbb_harian
    to varto_stok_owner;
grant select on ivarto_db3.kartu_stok_total, ivarto_db3.kartu_stok_saldo, ivarto_db3.bon_nbb_total,
    ivarto_db3.bon_nbb_bulanan, ivarto_db3.bon_nbb_harian to varto_operator;

-- Adds (insert) or takes away (delete) the changed ledger rows. Sorted so that concurrent
-- posters take the rows in the same order.
create or replace function ivarto_db3.trg_kartu_stok_total() returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_arah integer := case when tg_op = 'INSERT' then 1 else -1 end;
begin
    insert into ivarto_db3.kartu_stok_total as t
        (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_transaksi, jns_koreksi, jenis, tanda,
         qty_in, qty_out, qty_in2, qty_out2, jml)
    select k.kd_lokasi, coalesce(k.kd_sub_lokasi, ''), k.jns_lokasi, k.kd_item, k.kd_transaksi,
           coalesce(k.jns_koreksi, '-'), coalesce(k.jenis, '-'),
           sign(k.qty_in)::int || ',' || sign(k.qty_out)::int || ',' || sign(k.qty_in2)::int || ','
               || sign(k.qty_out2)::int,
           v_arah * sum(k.qty_in), v_arah * sum(k.qty_out), v_arah * sum(k.qty_in2),
           v_arah * sum(k.qty_out2), v_arah * count(*)
    from perubahan k
    where k.kd_lokasi <> '30'
    group by 1, 2, 3, 4, 5, 6, 7, 8
    order by 1, 4, 5, 2, 3, 6, 7, 8
    on conflict (kd_lokasi, kd_item, kd_transaksi, kd_sub_lokasi, jns_lokasi, jns_koreksi, jenis,
                 tanda)
    do update set qty_in = t.qty_in + excluded.qty_in, qty_out = t.qty_out + excluded.qty_out,
                  qty_in2 = t.qty_in2 + excluded.qty_in2, qty_out2 = t.qty_out2 + excluded.qty_out2,
                  jml = t.jml + excluded.jml;
    insert into ivarto_db3.kartu_stok_saldo as t
        (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, no_batch, qty_in, qty_out,
         qty_in2, qty_out2, jml)
    select k.kd_lokasi, coalesce(k.kd_sub_lokasi, ''), k.jns_lokasi, k.kd_item, k.kd_warna,
           k.no_batch, v_arah * sum(k.qty_in), v_arah * sum(k.qty_out), v_arah * sum(k.qty_in2),
           v_arah * sum(k.qty_out2), v_arah * count(*)
    from perubahan k
    where k.kd_lokasi <> 'JD'
    group by 1, 2, 3, 4, 5, 6
    order by 1, 4, 5, 6, 2, 3
    on conflict (kd_lokasi, kd_item, kd_warna, no_batch, kd_sub_lokasi, jns_lokasi)
    do update set qty_in = t.qty_in + excluded.qty_in, qty_out = t.qty_out + excluded.qty_out,
                  qty_in2 = t.qty_in2 + excluded.qty_in2, qty_out2 = t.qty_out2 + excluded.qty_out2,
                  jml = t.jml + excluded.jml;
    if tg_op = 'DELETE' then
        delete from ivarto_db3.kartu_stok_total t
         using (select distinct k.kd_lokasi, k.kd_item, k.kd_transaksi from perubahan k
                 where k.kd_lokasi <> '30') p
         where t.kd_lokasi = p.kd_lokasi and t.kd_item = p.kd_item
           and t.kd_transaksi = p.kd_transaksi and t.jml = 0;
        delete from ivarto_db3.kartu_stok_saldo t
         using (select distinct k.kd_lokasi, k.kd_item, k.kd_warna, k.no_batch from perubahan k
                 where k.kd_lokasi <> 'JD') p
         where t.kd_lokasi = p.kd_lokasi and t.kd_item = p.kd_item and t.kd_warna = p.kd_warna
           and t.no_batch = p.no_batch and t.jml = 0;
    end if;
    return null;
end
$$;
alter function ivarto_db3.trg_kartu_stok_total() owner to varto_stok_owner;
revoke all on function ivarto_db3.trg_kartu_stok_total() from public;

create trigger kartu_stok_total_tambah after insert on ivarto_db3.kartu_stok
    referencing new table as perubahan
    for each statement execute function ivarto_db3.trg_kartu_stok_total();
create trigger kartu_stok_total_kurang after delete on ivarto_db3.kartu_stok
    referencing old table as perubahan
    for each statement execute function ivarto_db3.trg_kartu_stok_total();

-- Requisitions: an update takes the old rows away and adds the new ones.
create or replace function ivarto_db3.trg_bon_nbb_jumlah() returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_lama text := 'select o.kd_item, coalesce(o.id_bag, '''') as id_bag,'
                   ' coalesce(o.id_sub_bag, '''') as id_sub_bag, o.tanggal::timestamp as tgl,'
                   ' -coalesce(o.qty, 0) as qty, -1 as jml from lama o';
    v_baru text := 'select n.kd_item, coalesce(n.id_bag, '''') as id_bag,'
                   ' coalesce(n.id_sub_bag, '''') as id_sub_bag, n.tanggal::timestamp as tgl,'
                   ' coalesce(n.qty, 0) as qty, 1 as jml from baru n';
    v_ubah text := case tg_op when 'INSERT' then v_baru when 'DELETE' then v_lama
                              else v_lama || ' union all ' || v_baru end;
    v_tabel text;
begin
    execute format($q$
        with u as (%s),
        t as (insert into ivarto_db3.bon_nbb_total as t (kd_item, id_bag, id_sub_bag, qty, jml)
              select u.kd_item, u.id_bag, u.id_sub_bag, sum(u.qty), sum(u.jml)
              from u group by 1, 2, 3 order by 1, 2, 3
              on conflict (kd_item, id_bag, id_sub_bag)
              do update set qty = t.qty + excluded.qty, jml = t.jml + excluded.jml),
        b as (insert into ivarto_db3.bon_nbb_bulanan as t (kd_item, id_bag, id_sub_bag, tgl, qty, jml)
              select u.kd_item, u.id_bag, u.id_sub_bag, date_trunc('month', u.tgl), sum(u.qty),
                     sum(u.jml)
              from u group by 1, 2, 3, 4 order by 1, 2, 3, 4
              on conflict (kd_item, id_bag, id_sub_bag, tgl)
              do update set qty = t.qty + excluded.qty, jml = t.jml + excluded.jml)
        insert into ivarto_db3.bon_nbb_harian as t (kd_item, id_bag, id_sub_bag, tgl, qty, jml)
        select u.kd_item, u.id_bag, u.id_sub_bag, u.tgl, sum(u.qty), sum(u.jml)
        from u group by 1, 2, 3, 4 order by 1, 2, 3, 4
        on conflict (kd_item, id_bag, id_sub_bag, tgl)
        do update set qty = t.qty + excluded.qty, jml = t.jml + excluded.jml
        $q$, v_ubah);
    if tg_op <> 'INSERT' then
        -- sums left without requisitions disappear
        foreach v_tabel in array array['bon_nbb_total', 'bon_nbb_bulanan', 'bon_nbb_harian']
        loop
            execute format('delete from ivarto_db3.%I t where t.jml = 0 and (t.kd_item, t.id_bag,'
                           ' t.id_sub_bag) in (select u.kd_item, u.id_bag, u.id_sub_bag from (%s) u)',
                           v_tabel, v_lama);
        end loop;
    end if;
    return null;
end
$$;
alter function ivarto_db3.trg_bon_nbb_jumlah() owner to varto_stok_owner;
revoke all on function ivarto_db3.trg_bon_nbb_jumlah() from public;

create trigger bon_nbb_jumlah_tambah after insert on qrnt02.vvbon_barang_nbb
    referencing new table as baru
    for each statement execute function ivarto_db3.trg_bon_nbb_jumlah();
create trigger bon_nbb_jumlah_ubah after update on qrnt02.vvbon_barang_nbb
    referencing old table as lama new table as baru
    for each statement execute function ivarto_db3.trg_bon_nbb_jumlah();
create trigger bon_nbb_jumlah_kurang after delete on qrnt02.vvbon_barang_nbb
    referencing old table as lama
    for each statement execute function ivarto_db3.trg_bon_nbb_jumlah();

-- What is already there (a fresh database has nothing; an upgraded one its whole history).
insert into ivarto_db3.kartu_stok_total
    (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_transaksi, jns_koreksi, jenis, tanda,
     qty_in, qty_out, qty_in2, qty_out2, jml)
select h.kd_lokasi, h.kd_sub_lokasi, h.jns_lokasi, h.kd_item, h.kd_transaksi, h.jns_koreksi,
       h.jenis, h.tanda, sum(h.qty_in), sum(h.qty_out), sum(h.qty_in2), sum(h.qty_out2), sum(h.jml)
from ivarto_db3.kartu_stok_bulanan h
group by 1, 2, 3, 4, 5, 6, 7, 8;
insert into ivarto_db3.kartu_stok_saldo
    (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, no_batch, qty_in, qty_out, qty_in2,
     qty_out2, jml)
select k.kd_lokasi, coalesce(k.kd_sub_lokasi, ''), k.jns_lokasi, k.kd_item, k.kd_warna, k.no_batch,
       sum(k.qty_in), sum(k.qty_out), sum(k.qty_in2), sum(k.qty_out2), count(*)
from ivarto_db3.kartu_stok k
where k.kd_lokasi <> 'JD'
group by 1, 2, 3, 4, 5, 6;
insert into ivarto_db3.bon_nbb_harian (kd_item, id_bag, id_sub_bag, tgl, qty, jml)
select b.kd_item, coalesce(b.id_bag, ''), coalesce(b.id_sub_bag, ''), b.tanggal,
       sum(coalesce(b.qty, 0)), count(*)
from qrnt02.vvbon_barang_nbb b
group by 1, 2, 3, 4;
insert into ivarto_db3.bon_nbb_bulanan (kd_item, id_bag, id_sub_bag, tgl, qty, jml)
select h.kd_item, h.id_bag, h.id_sub_bag, date_trunc('month', h.tgl), sum(h.qty), sum(h.jml)
from ivarto_db3.bon_nbb_harian h
group by 1, 2, 3, 4;
insert into ivarto_db3.bon_nbb_total (kd_item, id_bag, id_sub_bag, qty, jml)
select h.kd_item, h.id_bag, h.id_sub_bag, sum(h.qty), sum(h.jml)
from ivarto_db3.bon_nbb_bulanan h
group by 1, 2, 3;
