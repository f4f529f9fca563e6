-- History at the scale of a real mill for "kalimbo-admin demo --scale N": hundreds of items per
-- station, sixty colours, a batch per line, and as many months as the lines need at a steady
-- rate of lines a month (a larger N means a longer history, not a busier mill). Older chains
-- hand everything on, so what stands in stock is what recent weeks left, at any scale.

-- Replaced by the version with items and closed batches below (an extra argument would make the
-- old call ambiguous).
drop function if exists public.kalimbo_demo_rantai(date, date, integer, integer, integer);

-- Generates p_rantai production chains between p_mulai and p_sampai. A chain follows one
-- delivery of grey yarn through the department: requisition, softcone result (791), handover
-- (794), dyeing (792), handover (795), drying (793), handover (796), warehouse receipt (881) and
-- an issue (681 to 689); every tenth chain adds corrections (799, 804, 807) and toll processing
-- (797, 798), every fifth jet-dyeing documents (810 to 814) and other warehouse receipts
-- (882 to 886). Each document has p_baris lines of yarns 1 to p_item. In the last p_sisa chains
-- (all when null) every step takes less than the one before, so each station keeps some stock;
-- the chains before them hand on and issue everything. Documents of the last p_terbuka chains
-- stay unposted from the dyeing result on. Chains start up to p_sampai; their documents run on
-- to p_akhir (default p_sampai). Returns the number of lines.
create or replace function public.kalimbo_demo_rantai(p_mulai date, p_sampai date, p_rantai integer,
                                                      p_baris integer, p_terbuka integer,
                                                      p_item integer default 6,
                                                      p_sisa integer default null,
                                                      p_akhir date default null)
    returns bigint
    language plpgsql
    as $$
declare
    v_hari  integer := greatest(p_sampai - p_mulai, 1);
    v_baris bigint;
    -- Chains up to v_tutup hand everything on: only the later ones leave stock behind.
    v_tutup integer := greatest(p_rantai - coalesce(p_sisa, p_rantai), 0);
begin
    create temporary table if not exists demo_dok (
        rantai integer, urut integer, kode text, tabel text, tgl timestamp, ibukti bigint,
        posting boolean, no_resep text, jenis text, no_bukti text
    ) on commit drop;
    truncate demo_dok;

    -- The documents of every chain: code, table, day offset and hour.
    insert into demo_dok (rantai, urut, kode, tabel, tgl, ibukti, posting, no_resep, jenis,
                          no_bukti)
    select r.i, s.urut, s.kode, s.tabel,
           p_mulai + ((r.i::bigint * v_hari) / greatest(p_rantai, 1))::int + s.hari
               + make_interval(hours => s.jam),
           case s.tabel when 'bukti_mkl' then nextval('ivarto_db3.ibukti_mkl')
                        when 'bukti2' then nextval('ivarto_db3.no_register4')
                        else nextval('ivarto_db3.no_register') end,
           not (r.i > p_rantai - p_terbuka and s.urut >= 4),
           case s.kode
               when '799' then 'KOREKSI2_IN' when '804' then 'KOREKSI1' when '807' then 'KOREKSI2'
               when '883' then 'DARI PERSIAPAN' when '884' then 'DARI MITRA'
               when '681' then 'KELUAR PROSES' when '686' then 'KELUAR PROSES'
               when '688' then 'KELUAR PROSES' when '810' then 'FINISHING'
               when '812' then 'GARMENT' end,
           case s.kode when '797' then 'CELUP' when '798' then 'CELUP'
                       when '792' then '-' when '795' then '-' when '796' then '-' end,
           case when s.kode in ('791', '792', '793') then 'WO-' || to_char(r.i, 'FM000000')
                when s.kode like '6%' then 'BON-' || to_char(r.i, 'FM000000') end
    from generate_series(1, p_rantai) r (i)
    cross join lateral (
        select * from (values
            (1, '791', 'bukti', 0, 8), (2, '794', 'bukti', 0, 10), (4, '792', 'bukti', 1, 8),
            (5, '795', 'bukti', 1, 14), (6, '793', 'bukti', 2, 8), (7, '796', 'bukti', 2, 14),
            (8, '881', 'bukti4', 3, 9),
            (9, (array['681', '682', '683', '684', '685', '686', '687', '688', '689'])[1 + r.i % 9],
             'bukti4', 5, 10),
            (10, '799', 'bukti', 0, 15), (10, '804', 'bukti', 2, 9), (10, '807', 'bukti', 3, 9),
            (10, '797', 'bukti_mkl', 3, 11), (10, '798', 'bukti_mkl', 4, 11),
            (11, '810', 'bukti2', 0, 9), (11, '811', 'bukti2', 1, 9), (11, '812', 'bukti2', 2, 9),
            (11, '813', 'bukti2', 2, 15), (11, '814', 'bukti2', 3, 15),
            (12, '882', 'bukti4', 1, 9), (12, '883', 'bukti4', 1, 10), (12, '884', 'bukti4', 1, 11),
            (12, '886', 'bukti4', 2, 9), (12, '689', 'bukti4', 6, 8), (12, '885', 'bukti4', 8, 10))
            as x (urut, kode, tabel, hari, jam)
        where x.urut <= 9 or (x.urut >= 11 and r.i % 5 = 0)
           or (x.urut = 10 and r.i % 10 = 0 and (x.kode <> '807' or r.i > v_tutup))
    ) s;
    delete from demo_dok where tgl::date > coalesce(p_akhir, p_sampai);
    analyze demo_dok;

    insert into ivarto_db3.bukti (ibukti, kd_transaksi, tgl, no_bukti, keterangan, shift, grup,
                                  kd_div, status, jenis, no_resep, ttd1, ttd2, ttd3, ttd4, qty_resep)
    select d.ibukti, d.kode, d.tgl, d.no_bukti, 'Demo', (1 + d.rantai % 3)::text,
           chr(65 + d.rantai % 4), '220',
           case when d.kode in ('791', '792', '793') then 'IN' when d.kode = '799' then 'KOREKSI_IO'
                when d.kode in ('804', '807') then 'KOREKSI' else 'MUTASI' end,
           d.jenis, d.no_resep, t.ttd1, t.ttd2, t.ttd3, t.ttd4,
           case when d.kode = '791' then 1.8 end
    from demo_dok d
    left join ivarto_db3.transaksi t on t.kd_transaksi = d.kode
    where d.tabel = 'bukti';

    insert into ivarto_db3.bukti4 (ibukti, kd_transaksi, tgl, no_bukti, keterangan, shift, grup,
                                   kd_div, status, no_resep, ttd1, ttd2, ttd3, ttd4, qty_berat,
                                   qty_spring)
    select d.ibukti, d.kode, d.tgl, d.no_bukti, 'Demo', '0', 'E', '220',
           case when d.kode like '8%' then 'IN' else 'OUT' end, d.no_resep, t.ttd1, t.ttd2, t.ttd3,
           case when d.kode = '688' then 'CV. TENUN MAKMUR' else t.ttd4 end,
           case when d.kode = '688' then 1000 end, case when d.kode = '688' then 80 end
    from demo_dok d
    left join ivarto_db3.transaksi t on t.kd_transaksi = d.kode
    where d.tabel = 'bukti4';

    insert into ivarto_db3.bukti_mkl (ibukti, kd_transaksi, tgl, keterangan, shift, grup, kd_div,
                                      status, jenis)
    select d.ibukti, d.kode, d.tgl, 'Demo', '1', 'A', '220', 'MUTASI', d.jenis
    from demo_dok d where d.tabel = 'bukti_mkl';

    insert into ivarto_db3.bukti2 (ibukti, kd_transaksi, tgl, no_bukti, keterangan, shift, grup,
                                   kd_div, status, no_resep)
    select d.ibukti, d.kode, d.tgl, 'JD-' || to_char(d.rantai, 'FM000000'), 'Demo', '1', 'A', '220',
           case d.kode when '810' then 'IN' when '811' then 'HASIL' when '812' then 'OUT'
                       else 'PENYESUAIAN STOK' end, d.no_resep
    from demo_dok d where d.tabel = 'bukti2';

    -- Lines: yarn n, colour and pieces vary per chain and line; P pieces enter the chain.
    create temporary table if not exists demo_baris on commit drop as
    select 0 as rantai, 0 as k, 0 as n, ''::text as warna, ''::text as batch, 0 as p, 0 as s limit 0;
    truncate demo_baris;
    insert into demo_baris
    select r.i, k, 1 + (r.i * 7 + k * 13) % greatest(p_item, 1),
           'W' || to_char(1 + (r.i + 3 * k) % (case when p_item > 6 then 60 else 9 end), 'FM0000'),
           to_char(p_mulai + ((r.i::bigint * v_hari) / greatest(p_rantai, 1))::int + 1, 'DD/MM/YY/')
               || r.i || '.' || k,
           20 + (r.i * 7 + k * 13) % 40,
           case when r.i > v_tutup then 2 else 0 end
    from generate_series(1, p_rantai) r (i)
    cross join generate_series(1, p_baris) k;
    analyze demo_baris;

    insert into ivarto_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, kd_sub_lokasi2,
                                         kd_satuan, rasio, rasio2, kd_warna, no_batch, no_mesin,
                                         kd_item2, qty1, qty2, qty3, qty4, qty5, qty6, qty7)
    select d.ibukti, x.kd_item, i.nama_item, x.sub, x.sub2, 'KG', x.rasio, i.rasio2,
           x.warna, x.batch, x.mesin, 'LOT-' || b.n, x.q1, x.q2, x.q3, x.q4, x.q5, x.q6, x.q7
    from demo_dok d
    join demo_baris b on b.rantai = d.rantai
    cross join lateral (
        select * from (values
            ('791', '10.', '10-00000', null, 1.10, null, null, '10-9000' || (1 + b.n % 3),
             b.p * 1.10, b.p, 48::numeric, 60::numeric, 3::numeric, 40::numeric, 0::numeric),
            ('794', '10.', '10-00000', '21-10000', 1.10, null, null, null,
             b.p * 1.10, b.p * 1.10, 0, 0, 0, b.p, b.p),
            ('792', '21.', '21-00000', null, 1.10, b.warna, b.batch, '21-9000' || (1 + b.n % 4),
             (b.p - b.s) * 1.10, b.p - b.s, 200, 250, 0, 0, 0),
            ('795', '21.', '21-00000', '22-10000', 1.10, b.warna, b.batch, null,
             (b.p - b.s) * 1.10, (b.p - 2 * b.s) * 1.10, 0, 0, 0, b.p - b.s, b.p - 2 * b.s),
            ('793', '22.', '22-00000', null, 1.10, b.warna, b.batch, '22-9000' || (1 + b.n % 3),
             (b.p - 3 * b.s) * 1.10, b.p - 3 * b.s, 1, 400, 0, 0, 0),
            ('796', '22.', '22-00000', '22-10000', 1.10, b.warna, b.batch, null,
             (b.p - 3 * b.s) * 1.10, (b.p - 4 * b.s) * 1.10, 0, 0, 0, b.p - 3 * b.s,
             b.p - 4 * b.s),
            ('799', '10.', '10-00000', null, 1.10, null, null, null,
             0, 0, 0, 1.10, 1, 0, 0),
            ('804', '21.', '21-10000', null, 1.10, '-', '-', null,
             0, 0, 0, 1.10, 1, 0, 0),
            ('807', '22.', '22-00000', null, 1.10, b.warna, b.batch, null,
             0, 0, 0, -1.10, -1, 0, 0))
            as v (kode, awalan, sub, sub2, rasio, warna, batch, mesin, q1, q2, q3, q4, q5, q6, q7)
        where v.kode = d.kode
    ) x0
    cross join lateral (select x0.awalan || to_char(b.n, 'FM00000') as kd_item, x0.*) x
    left join ivarto_db3.item i on i.kd_item = x.kd_item
    where d.tabel = 'bukti';

    -- Toll processing: one piece of the dyed goods goes out for dyeing and comes back.
    insert into ivarto_db3.bukti_detail_mkl (ibukti, kd_item, keterangan, kd_sub_lokasi,
                                             kd_sub_lokasi2, rasio, kd_warna, no_batch, qty1, qty2,
                                             qty6, qty7)
    select d.ibukti, x.kd_item, i.nama_item, x.sub, x.sub2, 1.10, b.warna, b.batch, 0,
           1.10, 0, 1
    from demo_dok d
    join demo_baris b on b.rantai = d.rantai
    cross join lateral (
        select '21.' || to_char(b.n, 'FM00000') as kd_item,
               case d.kode when '797' then '21-00000' else '40-10000' end as sub,
               case d.kode when '797' then '40-10000' else '21-00000' end as sub2
    ) x
    left join ivarto_db3.item i on i.kd_item = x.kd_item
    where d.tabel = 'bukti_mkl';

    -- Warehouse: the receipt takes in the handover (pieces x ratio); issues take half of it.
    insert into ivarto_db3.bukti_detail4 (ibukti, kd_item, keterangan, kd_sub_lokasi,
                                          kd_sub_lokasi2, kd_satuan, rasio, kd_warna, no_batch,
                                          no_bukti, status, qty1, qty3, qty6, qty8, qty9, qty10)
    select d.ibukti, x.kd_item, i.nama_item, x.sub, x.sub2, 'KG', 1.10, x.warna, x.batch,
           x.resep, x.arah, x.kg_in, x.kg_out, x.pcs_in, x.pcs_out, x.kg9, x.pcs10
    from demo_dok d
    join demo_baris b on b.rantai = d.rantai
    -- an issue takes half of a batch that keeps stock, the whole of one that does not
    cross join lateral (select case when b.s > 0 or d.urut = 12 then (b.p - 8) / 2
                                    else b.p end as keluar) x1
    cross join lateral (
        select case when d.kode in ('882', '883', '884', '886') or d.urut = 12 then '30.00101'
                    else '30.' || to_char(b.n, 'FM00000') end as kd_item,
               case when d.kode like '8%' then '30-00000' else '30-10000' end as sub,
               case when d.kode like '6%' then '30-00000' end as sub2,
               case when d.kode in ('882', '883', '884', '886') or d.urut = 12 then '-'
                    else b.warna end as warna,
               case when d.kode in ('882', '883', '884', '886') or d.urut = 12 then '-'
                    else b.batch end as batch,
               case when d.kode like '6%' then (array['RSP-2026-001', 'RSP-2026-002', 'RSP-2026-003'])[1 + b.k % 3] end as resep,
               case when d.kode like '6%' then (array['LUSI', 'PAKAN', 'LAINNYA'])[1 + (b.rantai + b.k) % 3] end as arah,
               case d.kode when '881' then (b.p - 4 * b.s) * 1.10 when '882' then 50 when '883' then 5
                           when '884' then 3 when '885' then 4 when '886' then 10 else 0 end as kg_in,
               case d.kode when '881' then b.p - 4 * b.s when '882' then round(50 / 1.2, 4)
                           when '883' then round(5 / 1.2, 4) when '884' then 2.5
                           when '885' then round(4 / 1.2, 4) when '886' then round(10 / 1.2, 4)
                           else 0 end as pcs_in,
               case when d.kode like '6%' then x1.keluar * 1.10 else 0 end as kg_out,
               case when d.kode like '6%' then x1.keluar else 0 end as pcs_out,
               case when d.kode = '688' then x1.keluar * 1.10 else 0 end as kg9,
               case when d.kode = '688' then x1.keluar else 0 end as pcs10
    ) x
    left join ivarto_db3.item i on i.kd_item = x.kd_item
    where d.tabel = 'bukti4';

    -- Jet dyeing: 100 m ordered, 60 dyed, 40 issued, corrections +5 and -3.
    insert into ivarto_db3.bukti_detail2 (ibukti, kd_konstruksi, nama_konstruksi, sub_kelompok,
                                          satuan, no_order, rasio, kd_warna, qty1, qty2, qty3,
                                          qty4, qty5, qty6, qty7, qty8, qty9, qty10)
    select d.ibukti, c.kd_konstruksi, c.nama_konstruksi, c.sub_kelompok, c.satuan,
           'ORD-' || to_char(d.rantai, 'FM000000') || '-' || b.k, c.rasio,
           case when d.kode in ('811', '812') then b.warna end,
           case when d.kode = '810' then 2 else 0 end, case when d.kode = '810' then 100 else 0 end,
           case when d.kode = '811' then 1 else 0 end, case when d.kode = '811' then 60 else 0 end,
           case when d.kode = '812' then 1 else 0 end, case when d.kode = '812' then 40 else 0 end,
           0, case when d.kode = '813' then 5 else 0 end,
           0, case when d.kode = '814' then 3 else 0 end
    from demo_dok d
    join demo_baris b on b.rantai = d.rantai
    join ivarto_db3.vkonstruksi_jetdyeing c
      on c.kd_konstruksi = (array['K1201', 'K1102', 'K0901'])[1 + (d.rantai + b.k) % 3]
    where d.tabel = 'bukti2';

    -- Grey yarn requisitions of the softcone station, a little more than is wound.
    insert into qrnt02.vvbon_barang_nbb (no_bon, tanggal, id_bag, id_sub_bag, kd_item, qty)
    select 'BON-' || to_char(b.rantai, 'FM000000') || '-' || b.k, d.tgl::date, 'H', 'A',
           'GR.' || to_char(b.n, 'FM00000'), round(b.p * 1.10 * 1.05, 2)
    from demo_baris b
    join demo_dok d on d.rantai = b.rantai and d.kode = '791';

    -- Post, oldest first, so numbers follow the dates.
    update ivarto_db3.bukti h set ispost = '1'
      from demo_dok d where d.tabel = 'bukti' and d.ibukti = h.ibukti and d.posting;
    -- Receipts before issues: posting an issue checks the warehouse stock it takes from.
    update ivarto_db3.bukti4 h set ispost = '1'
      from demo_dok d where d.tabel = 'bukti4' and d.ibukti = h.ibukti and d.posting
       and d.kode like '8%';
    update ivarto_db3.bukti4 h set ispost = '1'
      from demo_dok d where d.tabel = 'bukti4' and d.ibukti = h.ibukti and d.posting
       and d.kode like '6%';
    update ivarto_db3.bukti_mkl h set ispost = '1'
      from demo_dok d where d.tabel = 'bukti_mkl' and d.ibukti = h.ibukti and d.posting;
    update ivarto_db3.bukti2 h set ispost = '1'
      from demo_dok d where d.tabel = 'bukti2' and d.ibukti = h.ibukti and d.posting;

    select (select count(*) from ivarto_db3.bukti_detail x join demo_dok d on d.ibukti = x.ibukti and d.tabel = 'bukti')
         + (select count(*) from ivarto_db3.bukti_detail4 x join demo_dok d on d.ibukti = x.ibukti and d.tabel = 'bukti4')
         + (select count(*) from ivarto_db3.bukti_detail_mkl x join demo_dok d on d.ibukti = x.ibukti and d.tabel = 'bukti_mkl')
         + (select count(*) from ivarto_db3.bukti_detail2 x join demo_dok d on d.ibukti = x.ibukti and d.tabel = 'bukti2')
      into v_baris;
    return v_baris;
end
$$;

-- Items 1 to p_item of every station (yarn groups in turn), their grey-yarn codes and sixty
-- colours.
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
    on conflict (kd_item) do nothing;
    insert into ivarto_db3.konversi_item (kd_item1, kd_item2, kd_item3)
    select '10.' || to_char(n, 'FM00000'), 'GR.' || to_char(n, 'FM00000'),
           'GR.' || to_char(n + 100000, 'FM000000')
    from generate_series(7, p_item) n
    on conflict (kd_item1) do nothing;
    insert into ivarto_db3.warna_baru (kd_warna, warna, jns_warna, cw, isfixed)
    select 'W' || to_char(n, 'FM0000'), 'WARNA ' || n,
           (array['MUDA', 'SEDANG', 'TUA'])[1 + n % 3], '0', '1'
    from generate_series(11, 60) n
    on conflict (kd_warna) do nothing;
end
$$;

-- About N document lines at 8,500 lines a month, ending with the month before the demo months
-- (at least three months), locked up to its last day. A procedure that commits every month: a
-- single transaction would keep every version of the sums rows it updates over and over.
drop function if exists public.kalimbo_demo_generate_history(integer);
create or replace procedure public.kalimbo_demo_generate_history(n integer)
    language plpgsql
    as $$
declare
    v_baris   constant integer := 12;
    v_item    constant integer := 300;
    v_sebulan constant integer := 8500;
    v_sampai  constant date := date '2026-08-31';
    v_bulan   integer := greatest(ceil(n::numeric / v_sebulan)::integer, 3);
    v_mulai   date := (v_sampai + 1) - make_interval(months => v_bulan);
    -- lines per chain: 8 main documents, 5 every tenth chain, 11 every fifth chain
    v_rantai  integer := greatest(ceil(n / (v_baris * (8 + 0.5 + 2.2) * v_bulan))::integer, 1);
    v_dari    date;
begin
    if n is null or n < 1 then
        raise exception 'Jumlah baris harus lebih dari 0 !';
    end if;
    perform public.kalimbo_demo_barang(v_item);
    -- History older than the demo's lock date is written first and locked again at the end.
    update ivarto_db3.tutup_buku set transaksi = least(transaksi, (v_mulai - 1)::timestamp);
    commit;
    for i in 0 .. v_bulan - 1 loop
        v_dari := v_mulai + make_interval(months => i);
        -- only the chains of the last month leave stock behind
        perform public.kalimbo_demo_rantai(v_dari, (v_dari + interval '1 month')::date - 1,
                                           v_rantai, v_baris, 0, v_item,
                                           case when i = v_bulan - 1 then null else 0 end,
                                           v_sampai);
        commit;
    end loop;
    -- The generated history is closed: the books are locked up to its last day.
    update ivarto_db3.tutup_buku set transaksi = greatest(transaksi, v_sampai::timestamp);
    commit;
end
$$;
