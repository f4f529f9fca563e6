-- Master lists read by every window: divisions, item kinds, units, currencies, items and their
-- classification, colours, sub-locations, recipes, partner mills, constructions.

-- Divisions form a tree; LVL is kept equal to the depth so the indented view stays right.
create table ivarto_db3.divisi (
    kd_div      varchar(5)  primary key,
    kd_parent   varchar(5)  references ivarto_db3.divisi (kd_div) on update cascade,
    nama_divisi varchar(50),
    lvl         integer not null default 0
);

create or replace function ivarto_db3.trg_divisi_tree() returns trigger
    language plpgsql
    as $$
declare
    v_parent_lvl integer;
    v_walk       varchar(5);
    v_steps      integer := 0;
begin
    new.kd_parent := nullif(btrim(new.kd_parent), '');
    if new.kd_parent is null then
        new.lvl := 0;
        return new;
    end if;
    if new.kd_parent = new.kd_div then
        raise exception 'Divisi % tidak boleh menjadi parent dirinya sendiri !', new.kd_div;
    end if;
    -- A parent below this division would close a loop.
    v_walk := new.kd_parent;
    while v_walk is not null loop
        if tg_op = 'UPDATE' and v_walk = old.kd_div then
            raise exception 'Parent % membuat lingkaran di pohon divisi !', new.kd_parent;
        end if;
        v_steps := v_steps + 1;
        exit when v_steps > 100;
        select d.kd_parent into v_walk from ivarto_db3.divisi d where d.kd_div = v_walk;
    end loop;
    select d.lvl into v_parent_lvl from ivarto_db3.divisi d where d.kd_div = new.kd_parent;
    new.lvl := coalesce(v_parent_lvl, -1) + 1;
    return new;
end
$$;

create trigger divisi_tree before insert or update on ivarto_db3.divisi
    for each row execute function ivarto_db3.trg_divisi_tree();

-- Children follow a moved parent down the tree.
create or replace function ivarto_db3.trg_divisi_children() returns trigger
    language plpgsql
    as $$
begin
    if new.lvl is distinct from old.lvl then
        update ivarto_db3.divisi set lvl = lvl where kd_parent = new.kd_div;
    end if;
    return null;
end
$$;

create trigger divisi_children after update on ivarto_db3.divisi
    for each row execute function ivarto_db3.trg_divisi_children();

-- Divisions in tree order with the name indented three blanks per level.
create or replace view ivarto_db3.vdivisi as
with recursive tree as (
    select d.kd_div, d.kd_parent, d.nama_divisi, d.lvl, d.kd_div::text as path
    from ivarto_db3.divisi d
    where d.kd_parent is null
    union all
    select c.kd_div, c.kd_parent, c.nama_divisi, c.lvl, t.path || '/' || c.kd_div
    from ivarto_db3.divisi c
    join tree t on c.kd_parent = t.kd_div
)
select t.kd_div,
       t.kd_parent,
       t.nama_divisi,
       t.lvl,
       left(repeat('   ', least(t.lvl, 10)) || coalesce(t.nama_divisi, ''), 80)::varchar(80)
           as lnama_divisi
from tree t
order by t.path;

create table ivarto_db3.jns_item (
    kd_jns_item varchar(6) primary key,
    jns_brg     varchar(50),
    rek1        varchar(22),
    rek2        varchar(22),
    rek3        varchar(22),
    rek4        varchar(22)
);

create table ivarto_db3.satuan (
    kd_satuan varchar(2) primary key,
    satuan    varchar(12)
);

create table ivarto_db3.mu (
    mu   varchar(3) primary key,
    kurs numeric(18, 4)
);

-- A group code recurs per item kind (group '10' "BENANG" exists for every station), so the
-- key is the pair.
create table ivarto_db3.kelompok (
    kd_kel        varchar(6)  not null,
    nama_kelompok varchar(50) not null,
    kd_jns_item   varchar(6)  not null references ivarto_db3.jns_item (kd_jns_item),
    primary key (kd_kel, kd_jns_item)
);

create table ivarto_db3.sub_kelompok (
    kd_sub_kel        varchar(12) primary key,
    nama_sub_kelompok varchar(50) not null,
    kd_kel            varchar(6)  not null
);

create table ivarto_db3.merk (
    kd_merk     varchar(50) primary key,
    nama_merk   varchar(50),
    kd_jns_item varchar(6)
);

create table ivarto_db3.item (
    kd_item      varchar(50)  primary key,
    kd_jns_item  varchar(6)   not null references ivarto_db3.jns_item (kd_jns_item),
    nama_item    varchar(50)  not null,
    diskripsi    varchar(255),
    kd_satuan    varchar(2)   not null references ivarto_db3.satuan (kd_satuan) on update cascade,
    lead_time    numeric,
    no_part      varchar(50),
    kd_kel       varchar(6)   not null,
    kd_sub_kel   varchar(12)  not null
                 references ivarto_db3.sub_kelompok (kd_sub_kel) on update cascade,
    kd_merk      varchar(50)  references ivarto_db3.merk (kd_merk) on update cascade,
    no_benang    numeric,
    isresep      varchar(1)   default '0' check (isresep in ('0', '1')),
    isfixed      varchar(1)   not null default '0' check (isfixed in ('0', '1')),
    isjasa       varchar(1)   default '1' check (isjasa in ('0', '1')),
    rasio        numeric      default 0,
    rasio2       numeric      default 0,
    rasio_cones  numeric      default 0,
    rasio_pallet numeric      default 0,
    rasio3       numeric      default 0,
    min_stok     numeric      not null default 0,
    kd_warna     varchar(6),
    kd_parent    varchar(50),
    kd_kemasan   varchar(50),
    kd_ik        varchar(50),
    kd_lama      varchar(10),
    helai        numeric,
    foreign key (kd_kel, kd_jns_item) references ivarto_db3.kelompok (kd_kel, kd_jns_item)
        on update cascade
);

create index item_jns_sub_kel on ivarto_db3.item (kd_jns_item, kd_sub_kel);

-- Components of an item that has a recipe.
create table ivarto_db3.item_detail (
    kd_item  varchar(50) not null references ivarto_db3.item (kd_item)
             on update cascade on delete cascade,
    kd_item2 varchar(50) not null references ivarto_db3.item (kd_item) on update cascade,
    qty      numeric,
    primary key (kd_item, kd_item2)
);

-- Items with the names of their unit, kind and classification.
create or replace view ivarto_db3.vitemall as
select i.kd_item,
       i.kd_jns_item,
       i.nama_item,
       i.diskripsi,
       i.kd_satuan,
       s.satuan,
       i.lead_time,
       i.no_part,
       i.kd_kel,
       k.nama_kelompok,
       i.kd_sub_kel,
       sk.nama_sub_kelompok,
       i.kd_merk,
       m.nama_merk,
       i.no_benang,
       i.isresep,
       i.isfixed,
       i.isjasa,
       i.rasio,
       i.rasio2,
       i.rasio_cones,
       i.rasio_pallet,
       i.rasio3,
       i.min_stok,
       i.kd_warna,
       i.kd_parent,
       j.jns_brg
from ivarto_db3.item i
left join ivarto_db3.satuan s on s.kd_satuan = i.kd_satuan
left join ivarto_db3.kelompok k on k.kd_kel = i.kd_kel and k.kd_jns_item = i.kd_jns_item
left join ivarto_db3.sub_kelompok sk on sk.kd_sub_kel = i.kd_sub_kel
left join ivarto_db3.merk m on m.kd_merk = i.kd_merk
left join ivarto_db3.jns_item j on j.kd_jns_item = i.kd_jns_item;

-- The item master's browse list.
create or replace view ivarto_db3.vitemall2 as
select a.kd_item,
       a.kd_jns_item,
       a.nama_item,
       a.satuan,
       a.lead_time,
       a.min_stok,
       a.nama_kelompok,
       a.nama_sub_kelompok,
       a.nama_merk,
       a.no_part,
       a.rasio,
       a.rasio2,
       a.kd_kel,
       a.kd_sub_kel,
       a.kd_satuan
from ivarto_db3.vitemall a;

create table ivarto_db3.warna_baru (
    kd_warna   varchar(6)  primary key,
    warna      varchar(50),
    jns_warna  varchar(10),
    cw         varchar(1)  default '0' check (cw in ('0', '1')),
    isfixed    varchar(1)  not null default '1' check (isfixed in ('0', '1')),
    tgl_insert timestamp(0),
    opr_insert varchar(30)
);

create trigger warna_baru_stamp before insert or update on ivarto_db3.warna_baru
    for each row execute function ivarto_db3.trg_stamp_insert();

-- Storage places ('LOKASI'), processes ('PROSES') and machines ('MESIN') of each station.
-- Documents name a sub-location by its code alone, so the code is unique across stations.
create table ivarto_db3.sub_lokasi (
    kd_lokasi     varchar(6)  not null,
    kd_sub_lokasi varchar(12) primary key,
    jns_lokasi    varchar(10) not null,
    kd_benang     varchar(12) references ivarto_db3.sub_kelompok (kd_sub_kel) on update cascade,
    spesifikasi   varchar(50),
    kps           numeric,
    satuan        varchar(30),
    eff           numeric,
    jml           numeric
);

create index sub_lokasi_lokasi_jns on ivarto_db3.sub_lokasi (kd_lokasi, jns_lokasi);

create or replace view ivarto_db3.vlokasiall as
select l.kd_lokasi,
       l.kd_sub_lokasi,
       l.kd_sub_lokasi as kode,
       l.jns_lokasi,
       l.kd_benang,
       sk.nama_sub_kelompok as nama_benang,
       l.spesifikasi,
       l.kps,
       l.satuan,
       l.eff,
       l.jml
from ivarto_db3.sub_lokasi l
left join ivarto_db3.sub_kelompok sk on sk.kd_sub_kel = l.kd_benang;

-- Weaving recipes the warehouse issues refer to.
create table ivarto_db3.resep (
    no_resep   varchar(22) not null,
    versi      varchar(10) not null default '1',
    kp         varchar(20),
    tgl        timestamp(0),
    konstruksi varchar(50),
    corak      varchar(50),
    no_desain  varchar(30),
    primary key (no_resep, versi)
);

create or replace view ivarto_db3.vresep as
select r.no_resep, r.versi, r.kp, r.tgl, r.konstruksi, r.corak, r.no_desain
from ivarto_db3.resep r;

create table ivarto_db3.pabrik_mitra (
    kd_mitra   varchar(10) primary key,
    nama_mitra varchar(50) not null,
    alamat     varchar(50),
    inisial    varchar(4)
);

create table ivarto_db2.konstruksi (
    kd_konstruksi   varchar(6)  primary key,
    nama_konstruksi varchar(50) not null
);

-- Transaction types: per-code settings of a document window.
create table ivarto_db3.transaksi (
    kd_transaksi   varchar(3)  primary key,
    nama_transaksi varchar(50) not null,
    prefix         varchar(5),
    pline          varchar(1)  default '1' check (pline in ('0', '1')),
    pheader        varchar(1)  default '1' check (pheader in ('0', '1')),
    distribusi     varchar(80),
    ttd1           varchar(30),
    ttd2           varchar(30),
    ttd3           varchar(30),
    ttd4           varchar(30),
    div1           varchar(30),
    div2           varchar(30),
    div3           varchar(30),
    div4           varchar(30),
    jab1           varchar(30),
    jab2           varchar(30),
    jab3           varchar(30),
    jab4           varchar(30),
    doc_iso        varchar(15),
    sinopsis       text
);

create or replace view ivarto_db3.vtransaksi as
select t.kd_transaksi, t.nama_transaksi, t.prefix, t.pline, t.pheader, t.distribusi,
       t.ttd1, t.ttd2, t.ttd3, t.ttd4, t.div1, t.div2, t.div3, t.div4,
       t.jab1, t.jab2, t.jab3, t.jab4, t.doc_iso, t.sinopsis
from ivarto_db3.transaksi t;

-- Working instructions shown on the "SOP" page of a document window.
create or replace view ivarto_db3.vsop as
select t.kd_transaksi, t.nama_transaksi, t.sinopsis
from ivarto_db3.transaksi t;

-- Input hours (one row): browsing is refused between JAM1 and JAM2 (hhmm, both included).
create table ivarto_db1.hak_jam (
    jam1         varchar(4) not null check (jam1 ~ '^([01][0-9]|2[0-3])[0-5][0-9]$'),
    jam2         varchar(4) not null check (jam2 ~ '^([01][0-9]|2[0-3])[0-5][0-9]$'),
    tgl_aplikasi timestamp(0)
);
create unique index hak_jam_one_row on ivarto_db1.hak_jam ((true));

-- Banner text and release date (one row).
create table ivarto_db3.myinfo (
    myinfo       varchar(255),
    tgl_insert   timestamp(0),
    opr_insert   varchar(30),
    tgl_aplikasi timestamp(0),
    tgl_banner   timestamp(0),
    tgl_finish   timestamp(0)
);
create unique index myinfo_one_row on ivarto_db3.myinfo ((true));

create trigger myinfo_stamp before insert or update on ivarto_db3.myinfo
    for each row execute function ivarto_db3.trg_stamp_insert();
