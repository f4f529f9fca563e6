-- The movement ledger: one row per place a posted line takes goods from or puts them into
-- (docs/stock-model.md). Written when a header is posted, removed when it is unposted, so the
-- stock views never see unposted documents and never re-derive history from the line tables.

create table ivarto_db3.kartu_stok (
    sumber         varchar(16)  not null,
    ibukti         bigint       not null,
    ibukti_detail  bigint       not null,
    no_nota        varchar(22),
    kd_transaksi   varchar(3)   not null,
    tgl            timestamp(0) not null,
    kd_item        varchar(50)  not null,
    kd_lokasi      varchar(6)   not null,
    kd_sub_lokasi  varchar(12),
    kd_sub_lokasi2 varchar(12),
    jns_lokasi     varchar(10)  not null,
    kd_warna       varchar(6)   not null default '-',
    no_batch       varchar(50)  not null default '-',
    jns_koreksi    varchar(22),
    jenis          varchar(22),
    arah           varchar(10),
    no_bukti       varchar(25),
    keterangan     varchar(255),
    qty_in         numeric      not null default 0,
    qty_out        numeric      not null default 0,
    qty_in2        numeric      not null default 0,
    qty_out2       numeric      not null default 0,
    kd_konstruksi  varchar(6),
    no_order       varchar(50),
    satuan         varchar(10),
    kd_item1       varchar(22),
    kd_item2       varchar(22),
    opr_insert     varchar(30),
    tgl_insert     timestamp(0)
);

create index kartu_stok_dokumen on ivarto_db3.kartu_stok (sumber, ibukti);
-- Availability sums: per location, item and code up to a date.
create index kartu_stok_lokasi_item on ivarto_db3.kartu_stok (kd_lokasi, kd_item, kd_transaksi, tgl)
    include (jns_lokasi, jns_koreksi, qty_in, qty_out, qty_in2, qty_out2);
-- Stock lists per sub-location, colour and batch.
create index kartu_stok_sub_lokasi on ivarto_db3.kartu_stok (kd_sub_lokasi, tgl)
    include (kd_item, kd_warna, no_batch, qty_in, qty_out, qty_in2, qty_out2);
create index kartu_stok_tgl on ivarto_db3.kartu_stok (tgl);

-- Writes the ledger rows of one posted header. The kind of place is taken from the sub-location
-- master, except where the model fixes it: results land in storage ('LOKASI'), handovers into
-- and results out of the next station's process ('PROSES').
create or replace function ivarto_db3.kartu_stok_tulis(p_tabel text, p_ibukti bigint) returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
begin
    if p_tabel in ('bukti', 'bukti4', 'bukti_mkl') then
        insert into ivarto_db3.kartu_stok
            (sumber, ibukti, ibukti_detail, no_nota, kd_transaksi, tgl, kd_item, kd_lokasi,
             kd_sub_lokasi, kd_sub_lokasi2, jns_lokasi, kd_warna, no_batch, jns_koreksi, jenis,
             arah, no_bukti, keterangan, qty_in, qty_out, qty_in2, qty_out2, opr_insert, tgl_insert)
        select h.sumber, h.ibukti, d.ibukti_detail, h.no_nota, h.kd_transaksi, h.tgl, r.kd_item,
               coalesce(sl.kd_lokasi, split_part(r.sub, '-', 1)),
               r.sub, r.sub2,
               coalesce(r.jns, sl.jns_lokasi, 'LOKASI'),
               case when r.polos then '-' else coalesce(nullif(btrim(d.kd_warna), ''), '-') end,
               case when r.polos then '-' else coalesce(nullif(btrim(d.no_batch), ''), '-') end,
               case when h.kd_transaksi in ('799', '804', '807') then h.no_resep end,
               coalesce(h.jenis, h.no_resep),
               d.status, coalesce(d.no_bukti, h.no_bukti), d.keterangan,
               coalesce(r.qin, 0), coalesce(r.qout, 0), coalesce(r.qin2, 0), coalesce(r.qout2, 0),
               coalesce(d.opr_insert, h.opr_insert), coalesce(d.tgl_insert, h.tgl_insert)
        from (select 'bukti'::text as sumber, x.* from ivarto_db3.bukti x where x.ibukti = p_ibukti
              union all
              select 'bukti4', x.* from ivarto_db3.bukti4 x where x.ibukti = p_ibukti
              union all
              select 'bukti_mkl', x.* from ivarto_db3.bukti_mkl x where x.ibukti = p_ibukti) h
        join (select 'bukti'::text as sumber, x.* from ivarto_db3.bukti_detail x
               where x.ibukti = p_ibukti
              union all
              select 'bukti4', x.* from ivarto_db3.bukti_detail4 x where x.ibukti = p_ibukti
              union all
              select 'bukti_mkl', x.* from ivarto_db3.bukti_detail_mkl x where x.ibukti = p_ibukti) d
          on d.sumber = h.sumber and d.ibukti = h.ibukti
        cross join lateral (
            -- results: goods made at the station; dyeing and drying consume their process stock
            select d.kd_item, d.kd_sub_lokasi, null::varchar, d.qty1, 0::numeric, d.qty2,
                   0::numeric, 'LOKASI'::varchar, false
             where h.kd_transaksi in ('791', '792', '793')
            union all
            -- softcone goods are undyed: they wait without colour or batch
            select '10.' || substr(d.kd_item, 4), '21-10000', d.kd_sub_lokasi, 0, d.qty1, 0, d.qty2,
                   'PROSES', true where h.kd_transaksi = '792'
            union all
            select '21.' || substr(d.kd_item, 4), '22-10000', d.kd_sub_lokasi, 0, d.qty1, 0, d.qty2,
                   'PROSES', false where h.kd_transaksi = '793'
            -- handovers and toll processing: out of the source, into the destination
            union all
            select d.kd_item, d.kd_sub_lokasi, d.kd_sub_lokasi2, 0, d.qty2, 0, d.qty7, null, false
             where h.kd_transaksi in ('794', '795', '796', '797', '798')
            union all
            select d.kd_item, d.kd_sub_lokasi2, d.kd_sub_lokasi, d.qty2, 0, d.qty7, 0,
                   case when h.kd_transaksi in ('794', '795') then 'PROSES' end, false
             where h.kd_transaksi in ('794', '795', '797', '798')
            -- corrections: the kind's suffix gives the direction, older kinds a signed quantity
            union all
            select d.kd_item, d.kd_sub_lokasi, null,
                   case when h.no_resep like '%\_OUT' then 0 else d.qty4 end,
                   case when h.no_resep like '%\_OUT' then d.qty4 else 0 end,
                   case when h.no_resep like '%\_OUT' then 0 else d.qty5 end,
                   case when h.no_resep like '%\_OUT' then d.qty5 else 0 end,
                   case when h.no_resep in ('KOREKSI1', 'KOREKSI1_IN', 'KOREKSI1_OUT',
                                            'RETUR GD WARNA', 'RETUR_GD_WARNA_IN',
                                            'RETUR_GD_WARNA_OUT')
                        then 'PROSES' else 'LOKASI' end,
                   false
             where h.kd_transaksi = '799'
            union all
            select d.kd_item, d.kd_sub_lokasi, null, d.qty4, 0, d.qty5, 0, null, false
             where h.kd_transaksi in ('804', '807')
            -- warehouse receipts and issues
            union all
            select d.kd_item, coalesce(d.kd_sub_lokasi, '30-00000'), null, d.qty1, 0, d.qty6, 0,
                   null, false
             where h.kd_transaksi between '881' and '886'
            union all
            select d.kd_item, coalesce(d.kd_sub_lokasi2, '30-00000'), d.kd_sub_lokasi, 0, d.qty9,
                   0, d.qty10, null, false
             where h.kd_transaksi = '688'
            union all
            select d.kd_item, coalesce(d.kd_sub_lokasi2, '30-00000'), d.kd_sub_lokasi, 0, d.qty3,
                   0, d.qty8, null, false
             where h.kd_transaksi between '681' and '689' and h.kd_transaksi <> '688'
        ) as r (kd_item, sub, sub2, qin, qout, qin2, qout2, jns, polos)
        left join ivarto_db3.sub_lokasi sl on sl.kd_sub_lokasi = r.sub
        where h.sumber = p_tabel and r.kd_item is not null and r.sub is not null;
    elsif p_tabel = 'bukti2' then
        insert into ivarto_db3.kartu_stok
            (sumber, ibukti, ibukti_detail, no_nota, kd_transaksi, tgl, kd_item, kd_lokasi,
             kd_sub_lokasi, jns_lokasi, kd_warna, no_batch, jns_koreksi, jenis, no_bukti,
             keterangan, qty_in, qty_out, qty_in2, qty_out2, kd_konstruksi, no_order, satuan,
             kd_item1, opr_insert, tgl_insert)
        select 'bukti2', h.ibukti, d.ibukti_detail, h.no_nota, h.kd_transaksi, h.tgl,
               d.kd_konstruksi, 'JD', null, 'LOKASI',
               coalesce(nullif(btrim(d.kd_warna), ''), '-'), '-',
               case when h.kd_transaksi in ('813', '814') then h.status end,
               h.no_resep, h.no_bukti, d.nama_konstruksi,
               coalesce(r.qin, 0), coalesce(r.qout, 0), coalesce(r.qin2, 0), coalesce(r.qout2, 0),
               d.kd_konstruksi, d.no_order, d.satuan, r.seri, d.opr_insert, d.tgl_insert
        from ivarto_db3.bukti2 h
        join ivarto_db3.bukti_detail2 d on d.ibukti = h.ibukti
        cross join lateral (
            select '810'::varchar, d.qty1, 0::numeric, d.qty2, 0::numeric
             where h.kd_transaksi = '810'
            union all select '810', 0, d.qty3, 0, d.qty4 where h.kd_transaksi = '811'
            union all select '811', d.qty3, 0, d.qty4, 0 where h.kd_transaksi = '811'
            union all select '811', 0, d.qty5, 0, d.qty6 where h.kd_transaksi = '812'
            union all select '810', d.qty7, 0, d.qty8, 0 where h.kd_transaksi = '813'
            union all select '810', 0, d.qty9, 0, d.qty10 where h.kd_transaksi = '814'
        ) as r (seri, qin, qout, qin2, qout2)
        where h.ibukti = p_ibukti and d.kd_konstruksi is not null;
    end if;
end
$$;

revoke all on function ivarto_db3.kartu_stok_tulis(text, bigint) from public;

create or replace function ivarto_db3.trg_bukti_kartu_stok() returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
begin
    if tg_op = 'UPDATE' and old.ispost = '1' and new.ispost = '0' then
        delete from ivarto_db3.kartu_stok where sumber = tg_table_name and ibukti = old.ibukti;
    elsif new.ispost = '1' and (tg_op = 'INSERT' or old.ispost = '0') then
        perform ivarto_db3.kartu_stok_tulis(tg_table_name, new.ibukti);
    end if;
    return null;
end
$$;

do $$
declare
    t text;
begin
    foreach t in array array['bukti', 'bukti4', 'bukti_mkl', 'bukti2']
    loop
        execute format('create trigger %1$s_kartu_stok after insert or update of ispost'
                       ' on ivarto_db3.%1$I for each row'
                       ' execute function ivarto_db3.trg_bukti_kartu_stok()', t);
    end loop;
end
$$;

-- Daily sums of the ledger, kept by the ledger's own inserts and deletes. The availability lists,
-- the warehouse stock list and the WIP procedures read these: a day's movements of one kind
-- become one row, so their cost follows the number of days, not of lines. Rows are split by the
-- signs of the four quantities, so a condition such as "qty_in>0" on a movement holds for its
-- daily row too.
create table ivarto_db3.kartu_stok_harian (
    kd_lokasi     varchar(6)   not null,
    kd_sub_lokasi varchar(12)  not null,
    jns_lokasi    varchar(10)  not null,
    kd_item       varchar(50)  not null,
    kd_transaksi  varchar(3)   not null,
    jns_koreksi   varchar(22)  not null,
    jenis         varchar(22)  not null,
    tanda         varchar(12)  not null,
    tgl           timestamp(0) not null,
    qty_in        numeric      not null,
    qty_out       numeric      not null,
    qty_in2       numeric      not null,
    qty_out2      numeric      not null,
    jml           integer      not null,
    primary key (kd_lokasi, kd_item, kd_transaksi, tgl, kd_sub_lokasi, jns_lokasi, jns_koreksi,
                 jenis, tanda)
);

-- The warehouse per item, colour and storage place.
create table ivarto_db3.kartu_stok_harian_gw (
    kd_sub_lokasi varchar(12)  not null,
    jns_lokasi    varchar(10)  not null,
    kd_item       varchar(50)  not null,
    kd_warna      varchar(6)   not null,
    tgl           timestamp(0) not null,
    qty_in        numeric      not null,
    qty_out       numeric      not null,
    qty_in2       numeric      not null,
    qty_out2      numeric      not null,
    jml           integer      not null,
    primary key (kd_item, kd_warna, kd_sub_lokasi, tgl, jns_lokasi)
);

-- The same per month for the stations and the warehouse: the months the lock date has closed
-- take one row each (no document can be dated there any more).
create table ivarto_db3.kartu_stok_bulanan (like ivarto_db3.kartu_stok_harian including all);

-- The stock list reads the days after the last closed month.
create index kartu_stok_harian_gw_tgl on ivarto_db3.kartu_stok_harian_gw (tgl);

create table ivarto_db3.kartu_stok_bulanan_gw (like ivarto_db3.kartu_stok_harian_gw including all);

create or replace function ivarto_db3.trg_kartu_stok_harian() returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
declare
    v_arah integer := case when tg_op = 'INSERT' then 1 else -1 end;
begin
    -- Sorted so that concurrent posters take the daily rows in the same order.
    insert into ivarto_db3.kartu_stok_harian as h
        (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_transaksi, jns_koreksi, jenis, tanda,
         tgl, qty_in, qty_out, qty_in2, qty_out2, jml)
    select k.kd_lokasi, coalesce(k.kd_sub_lokasi, ''), k.jns_lokasi, k.kd_item, k.kd_transaksi,
           coalesce(k.jns_koreksi, '-'), coalesce(k.jenis, '-'),
           sign(k.qty_in)::int || ',' || sign(k.qty_out)::int || ',' || sign(k.qty_in2)::int || ','
               || sign(k.qty_out2)::int,
           date_trunc('day', k.tgl), v_arah * sum(k.qty_in), v_arah * sum(k.qty_out),
           v_arah * sum(k.qty_in2), v_arah * sum(k.qty_out2), v_arah * count(*)
    from perubahan k
    where k.kd_lokasi <> '30'
    group by 1, 2, 3, 4, 5, 6, 7, 8, 9
    order by 1, 4, 5, 9, 2, 3, 6, 7, 8
    on conflict (kd_lokasi, kd_item, kd_transaksi, tgl, kd_sub_lokasi, jns_lokasi, jns_koreksi,
                 jenis, tanda)
    do update set qty_in = h.qty_in + excluded.qty_in, qty_out = h.qty_out + excluded.qty_out,
                  qty_in2 = h.qty_in2 + excluded.qty_in2, qty_out2 = h.qty_out2 + excluded.qty_out2,
                  jml = h.jml + excluded.jml;
    insert into ivarto_db3.kartu_stok_bulanan as h
        (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_transaksi, jns_koreksi, jenis, tanda,
         tgl, qty_in, qty_out, qty_in2, qty_out2, jml)
    select k.kd_lokasi, coalesce(k.kd_sub_lokasi, ''), k.jns_lokasi, k.kd_item, k.kd_transaksi,
           coalesce(k.jns_koreksi, '-'), coalesce(k.jenis, '-'),
           sign(k.qty_in)::int || ',' || sign(k.qty_out)::int || ',' || sign(k.qty_in2)::int || ','
               || sign(k.qty_out2)::int,
           date_trunc('month', k.tgl), v_arah * sum(k.qty_in), v_arah * sum(k.qty_out),
           v_arah * sum(k.qty_in2), v_arah * sum(k.qty_out2), v_arah * count(*)
    from perubahan k
    where k.kd_lokasi <> '30'
    group by 1, 2, 3, 4, 5, 6, 7, 8, 9
    order by 1, 4, 5, 9, 2, 3, 6, 7, 8
    on conflict (kd_lokasi, kd_item, kd_transaksi, tgl, kd_sub_lokasi, jns_lokasi, jns_koreksi,
                 jenis, tanda)
    do update set qty_in = h.qty_in + excluded.qty_in, qty_out = h.qty_out + excluded.qty_out,
                  qty_in2 = h.qty_in2 + excluded.qty_in2, qty_out2 = h.qty_out2 + excluded.qty_out2,
                  jml = h.jml + excluded.jml;
    insert into ivarto_db3.kartu_stok_harian_gw as h
        (kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, tgl, qty_in, qty_out, qty_in2, qty_out2, jml)
    select coalesce(k.kd_sub_lokasi, ''), k.jns_lokasi, k.kd_item, k.kd_warna,
           date_trunc('day', k.tgl), v_arah * sum(k.qty_in), v_arah * sum(k.qty_out),
           v_arah * sum(k.qty_in2), v_arah * sum(k.qty_out2), v_arah * count(*)
    from perubahan k
    where k.kd_lokasi = '30'
    group by 1, 2, 3, 4, 5
    order by 3, 4, 1, 5, 2
    on conflict (kd_item, kd_warna, kd_sub_lokasi, tgl, jns_lokasi)
    do update set qty_in = h.qty_in + excluded.qty_in, qty_out = h.qty_out + excluded.qty_out,
                  qty_in2 = h.qty_in2 + excluded.qty_in2, qty_out2 = h.qty_out2 + excluded.qty_out2,
                  jml = h.jml + excluded.jml;
    insert into ivarto_db3.kartu_stok_bulanan_gw as h
        (kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, tgl, qty_in, qty_out, qty_in2, qty_out2, jml)
    select coalesce(k.kd_sub_lokasi, ''), k.jns_lokasi, k.kd_item, k.kd_warna,
           date_trunc('month', k.tgl), v_arah * sum(k.qty_in), v_arah * sum(k.qty_out),
           v_arah * sum(k.qty_in2), v_arah * sum(k.qty_out2), v_arah * count(*)
    from perubahan k
    where k.kd_lokasi = '30'
    group by 1, 2, 3, 4, 5
    order by 3, 4, 1, 5, 2
    on conflict (kd_item, kd_warna, kd_sub_lokasi, tgl, jns_lokasi)
    do update set qty_in = h.qty_in + excluded.qty_in, qty_out = h.qty_out + excluded.qty_out,
                  qty_in2 = h.qty_in2 + excluded.qty_in2, qty_out2 = h.qty_out2 + excluded.qty_out2,
                  jml = h.jml + excluded.jml;
    if tg_op = 'DELETE' then
        -- days left without movements of their kind disappear
        delete from ivarto_db3.kartu_stok_harian h
         using (select distinct k.kd_lokasi, k.kd_item, k.kd_transaksi, date_trunc('day', k.tgl) as tgl
                  from perubahan k where k.kd_lokasi <> '30') p
         where h.kd_lokasi = p.kd_lokasi and h.kd_item = p.kd_item
           and h.kd_transaksi = p.kd_transaksi and h.tgl = p.tgl and h.jml = 0;
        delete from ivarto_db3.kartu_stok_bulanan h
         using (select distinct k.kd_lokasi, k.kd_item, k.kd_transaksi, date_trunc('month', k.tgl) as tgl
                  from perubahan k where k.kd_lokasi <> '30') p
         where h.kd_lokasi = p.kd_lokasi and h.kd_item = p.kd_item
           and h.kd_transaksi = p.kd_transaksi and h.tgl = p.tgl and h.jml = 0;
        delete from ivarto_db3.kartu_stok_harian_gw h
         using (select distinct k.kd_item, k.kd_warna, date_trunc('day', k.tgl) as tgl
                  from perubahan k where k.kd_lokasi = '30') p
         where h.kd_item = p.kd_item and h.kd_warna = p.kd_warna and h.tgl = p.tgl and h.jml = 0;
        delete from ivarto_db3.kartu_stok_bulanan_gw h
         using (select distinct k.kd_item, k.kd_warna, date_trunc('month', k.tgl) as tgl
                  from perubahan k where k.kd_lokasi = '30') p
         where h.kd_item = p.kd_item and h.kd_warna = p.kd_warna and h.tgl = p.tgl and h.jml = 0;
    end if;
    return null;
end
$$;

create trigger kartu_stok_harian_tambah after insert on ivarto_db3.kartu_stok
    referencing new table as perubahan
    for each statement execute function ivarto_db3.trg_kartu_stok_harian();
create trigger kartu_stok_harian_kurang after delete on ivarto_db3.kartu_stok
    referencing old table as perubahan
    for each statement execute function ivarto_db3.trg_kartu_stok_harian();
