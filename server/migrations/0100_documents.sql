-- Document store: the four header/line table pairs, their identity sequences and the other
-- tables the document, unpost and year-start windows write.

create sequence if not exists ivarto_db3.no_register4 as bigint start with 1000;
create sequence if not exists ivarto_db3.ibukti_detail4 as bigint start with 1000;
create sequence if not exists ivarto_db3.ibukti_mkl as bigint start with 1000;
create sequence if not exists ivarto_db4.no_tkt_unpost as bigint start with 1;

-- All four pairs share one column set, so every window finds the columns its Part names and the
-- ledger reads every family the same way.
do $$
declare
    pair record;
begin
    for pair in
        select * from (values ('bukti', 'bukti_detail', 'no_register', 'no_register'),
                              ('bukti4', 'bukti_detail4', 'no_register', 'no_register'),
                              ('bukti_mkl', 'bukti_detail_mkl', 'ibukti_mkl', 'no_register'),
                              ('bukti2', 'bukti_detail2', 'no_register4', 'no_register4'))
                      as t (head, line, head_seq, line_seq)
    loop
        execute format($f$
            create table ivarto_db3.%1$I (
                ibukti       bigint       primary key default nextval('ivarto_db3.%3$s'),
                no_nota      varchar(22),
                kd_transaksi varchar(3)   not null,
                tgl          timestamp(0) not null,
                no_bukti     varchar(25),
                keterangan   varchar(255),
                ispost       varchar(1)   not null default '0' check (ispost in ('0', '1')),
                shift        varchar(1),
                grup         varchar(1),
                kd_div       varchar(5),
                status       varchar(20),
                jenis        varchar(20),
                ttd1         varchar(30),
                ttd2         varchar(30),
                ttd3         varchar(30),
                ttd4         varchar(30),
                tgl_insert   timestamp(0),
                opr_insert   varchar(30),
                no_resep     varchar(22),
                qty_resep    numeric,
                jns_bng      varchar(22),
                qty_berat    numeric,
                qty_spring   numeric,
                kirim_ke     varchar(30),
                tgl_post     timestamp(0),
                opr_post     varchar(30)
            )$f$, pair.head, pair.line, pair.head_seq);
        execute format($f$
            create table ivarto_db3.%2$I (
                ibukti_detail   bigint primary key default nextval('ivarto_db3.%3$s'),
                ibukti          bigint not null
                                references ivarto_db3.%1$I (ibukti) on delete cascade,
                kd_item         varchar(50),
                keterangan      varchar(255),
                kd_sub_lokasi   varchar(12),
                kd_sub_lokasi2  varchar(12),
                kd_satuan       varchar(2),
                rasio           numeric,
                rasio2          numeric,
                kd_warna        varchar(6),
                no_batch        varchar(50),
                no_mesin        varchar(12),
                mesin           varchar(50),
                kd_item2        varchar(22),
                qty1            numeric,
                qty2            numeric,
                qty3            numeric,
                qty4            numeric,
                qty5            numeric,
                qty6            numeric,
                qty7            numeric,
                qty8            numeric,
                qty9            numeric,
                qty10           numeric,
                no_bukti        varchar(22),
                status          varchar(10),
                jam1            timestamp(0),
                kd_konstruksi   varchar(6),
                nama_konstruksi varchar(50),
                sub_kelompok    varchar(50),
                satuan          varchar(10),
                no_order        varchar(50),
                tgl_insert      timestamp(0),
                opr_insert      varchar(30)
            )$f$, pair.head, pair.line, pair.line_seq);
        execute format('create index %1$s_kode_tgl on ivarto_db3.%1$I (kd_transaksi, tgl)',
                       pair.head);
        -- Backstop for the numbering: a number is never given twice.
        execute format('create unique index %1$s_no_nota on ivarto_db3.%1$I (no_nota)'
                       ' where no_nota is not null', pair.head);
        execute format('create index %1$s_ibukti on ivarto_db3.%1$I (ibukti)', pair.line);
    end loop;
end
$$;

-- Receipt fetches count the receipts that already hold a source number.
create index bukti4_no_bukti on ivarto_db3.bukti4 (no_bukti);
create index bukti_detail4_no_bukti on ivarto_db3.bukti_detail4 (no_bukti);

-- Unpost requests (request road) and the direct-unpost log.
create table ivarto_db3.permintaan_unpost (
    no_tiket     bigint       primary key default nextval('ivarto_db4.no_tkt_unpost'),
    jenis        varchar(20),
    no_nota      varchar(30)  not null,
    kd_transaksi varchar(3),
    alasan       varchar(255) not null,
    tgl_insert   timestamp(0),
    opr_insert   varchar(30),
    status       varchar(6)   not null default 'BARU' check (status in ('BARU', 'OK', 'SUKSES')),
    tgl_update   timestamp(0),
    opr_update   varchar(30),
    pesan_admin  varchar(255)
);
create index permintaan_unpost_tgl on ivarto_db3.permintaan_unpost (tgl_insert);

create table ivarto_db3.daftar_unpost (
    no_tiket     bigint       primary key default nextval('ivarto_db4.no_tkt_unpost'),
    no_nota      varchar(15)  not null,
    kd_transaksi varchar(3),
    alasan       varchar(255) not null,
    tgl_insert   timestamp(0),
    opr_insert   varchar(30),
    status       varchar(6),
    tgl_update   timestamp(0),
    opr_update   varchar(30),
    pesan_admin  varchar(255)
);

-- Lock dates (one row): nothing dated on or before TRANSAKSI may change.
create table ivarto_db3.tutup_buku (
    transaksi  timestamp(0),
    buku       timestamp(0),
    opr_update varchar(30),
    tgl_update timestamp(0)
);
create unique index tutup_buku_one_row on ivarto_db3.tutup_buku ((true));

-- Year opening balances (closing balance of the year before).
create table ivarto_db3.item_saldo_dyeing (
    kd_item        varchar(50) not null,
    kd_warna       varchar(6)  not null default 'ALL',
    tahun          varchar(4)  not null,
    b00            numeric,
    b01            numeric,
    pengelompokan  varchar(12) not null
);
create index item_saldo_dyeing_key
    on ivarto_db3.item_saldo_dyeing (tahun, pengelompokan, kd_item);

create table ivarto_db3.item_saldo_gw (
    kd_item  varchar(50) not null,
    kd_warna varchar(6),
    tahun    varchar(4)  not null,
    b00      numeric
);
create index item_saldo_gw_key on ivarto_db3.item_saldo_gw (tahun, kd_item, kd_warna);

-- Log of year-start runs; the client inserts without a column list, so the order is fixed.
create table ivarto_db3.proses_awal_tahun (
    tahun       integer,
    softcone0   varchar(1),
    softcone1   varchar(1),
    celup0      varchar(1),
    celup1      varchar(1),
    pengering0  varchar(1),
    pengering1  varchar(1),
    gw0         varchar(1),
    user_proses varchar(128),
    tgl_proses  timestamp(0),
    no_reg      integer,
    status      varchar(10)
);

-- Grouping of warehouse yarn items ("30." codes) under their group item.
create table ivarto_db3.konversi_kel_benang (
    kd_item30      varchar(20) primary key,
    kd_item_benang varchar(20)
);

-- Softcone item and the grey-yarn codes (purchasing codes) it is wound from.
create table ivarto_db3.konversi_item (
    kd_item1  varchar(20) primary key,
    kd_item2  varchar(50),
    kd_item3  varchar(50),
    kd_item4  varchar(50),
    kd_item5  varchar(50),
    kd_item6  varchar(50),
    kd_item7  varchar(50),
    kd_item8  varchar(50),
    kd_item9  varchar(50),
    kd_item10 varchar(50),
    kd_item11 varchar(50),
    kd_item12 varchar(50),
    kd_item13 varchar(50),
    kd_item14 varchar(50)
);

-- Kelos-service documents of the neighbouring section (source of receipt 886).
create table ivarto_db4.kelos (
    no_reg       bigint       primary key,
    no_nota      varchar(22),
    kd_transaksi varchar(3),
    tgl          timestamp(0),
    ispost       varchar(1)   default '0',
    keterangan   varchar(255)
);
create table ivarto_db4.kelos_detail (
    no_reg        bigint      not null references ivarto_db4.kelos (no_reg) on delete cascade,
    kd_konstruksi varchar(20),
    kd_warna      varchar(6),
    kg            numeric
);

-- Grey-yarn requisitions of the mill's other system, kept locally (the link is out of reach).
create table qrnt02.vvbon_barang_nbb (
    no_bon     varchar(22),
    tanggal    date        not null,
    id_bag     varchar(2),
    id_sub_bag varchar(2),
    kd_item    varchar(50) not null,
    qty        numeric
);
create index vvbon_barang_nbb_item on qrnt02.vvbon_barang_nbb (kd_item, tanggal);

-- Constructions carry the jet-dyeing attributes the order windows copy.
alter table ivarto_db2.konstruksi add column if not exists kelompok varchar(50);
alter table ivarto_db2.konstruksi add column if not exists sub_kelompok varchar(50);
alter table ivarto_db2.konstruksi add column if not exists rasio numeric;
alter table ivarto_db2.konstruksi add column if not exists satuan varchar(15);
