-- History for "kalimbo-admin demo --scale N", written a month at a time in a few set-based
-- statements instead of posting document by document.
--
-- Posting one document runs its row triggers (checks, ledger rows, number) and then the
-- ledger's statement triggers for that document alone; a month of history is some 700
-- documents, so a long history spent its time in per-document trigger calls and rewrote every
-- sums row once per document (and every ledger row once more when its number arrived). Here a
-- month's documents are written already posted and numbered, with the row triggers of the
-- header and line tables switched off for that transaction only (session_replication_role,
-- which only a superuser may set); their ledger rows are then inserted in one statement with
-- the ledger's own statement triggers on, so the daily, monthly and running sums are made by
-- the same code that keeps them for the windows. The documents, lines and amounts are those of
-- public.kalimbo_demo_rantai: chains of softcone, dyeing, drying and warehouse documents where
-- every issue takes from a receipt posted before it.

-- Writes the chains of one month (see public.kalimbo_demo_rantai for the chain, p_sisa and
-- p_akhir) posted and numbered. Returns the number of lines.
create or replace function public.kalimbo_demo_riwayat_bulan(p_mulai date, p_sampai date,
                                                             p_rantai integer, p_baris integer,
                                                             p_item integer, p_sisa integer,
                                                             p_akhir date)
    returns bigint
    language plpgsql
    set search_path = pg_catalog, public, pg_temp
    as $$
declare
    v_hari   integer := greatest(p_sampai - p_mulai, 1);
    v_tutup  integer := greatest(p_rantai - coalesce(p_sisa, p_rantai), 0);
    v_opr    text := ivarto_db3.pengguna_sesi();
    v_saat   timestamp(0) := localtimestamp(0);
    v_baris  bigint := 0;
    v_n      bigint;
    -- the month's identities per header table, so that the ledger statement reads their lines
    -- by index range however long the history grows
    v_min    bigint[];
    v_max    bigint[];
begin
    -- Only the maintenance superuser may write documents past the posting triggers.
    if not coalesce((select r.rolsuper from pg_catalog.pg_roles r
                      where r.rolname = current_user), false) then
        raise exception 'Maaf, riwayat demo hanya bisa dibuat oleh akun pemeliharaan !'
            using errcode = '42501';
    end if;

    create temporary table if not exists riwayat_dok (
        rantai integer, urut integer, kode text, tabel text, tgl timestamp(0), ibukti bigint,
        no_resep text, jenis text, no_bukti text, no_nota text
    ) on commit drop;
    truncate riwayat_dok;

    -- The documents of every chain with the number posting gives them: per code and month of
    -- the document, on from the series' counter, in date order.
    insert into riwayat_dok (rantai, urut, kode, tabel, tgl, ibukti, no_resep, jenis, no_bukti,
                             no_nota)
    select y.rantai, y.urut, y.kode, y.tabel, y.tgl, y.ibukti, y.no_resep, y.jenis, y.no_bukti,
           y.kode || '-' || y.periode || '-'
               || case when y.nomor < 100000 then lpad(y.nomor::text, 5, '0')
                       else y.nomor::text end
    from (
        select x.*,
               coalesce(u.nomor, 0)
                   + row_number() over (partition by x.kode, x.periode order by x.tgl, x.ibukti)
                   as nomor
        from (
            select r.i as rantai, s.urut, s.kode, s.tabel, s.tgl, to_char(s.tgl, 'YYMM') as periode,
                   case s.tabel when 'bukti_mkl' then nextval('ivarto_db3.ibukti_mkl')
                                when 'bukti2' then nextval('ivarto_db3.no_register4')
                                else nextval('ivarto_db3.no_register') end as ibukti,
                   case s.kode
                       when '799' then 'KOREKSI2_IN' when '804' then 'KOREKSI1'
                       when '807' then 'KOREKSI2' when '883' then 'DARI PERSIAPAN'
                       when '884' then 'DARI MITRA' when '681' then 'KELUAR PROSES'
                       when '686' then 'KELUAR PROSES' when '688' then 'KELUAR PROSES'
                       when '810' then 'FINISHING' when '812' then 'GARMENT' end as no_resep,
                   case s.kode when '797' then 'CELUP' when '798' then 'CELUP'
                               when '792' then '-' when '795' then '-' when '796' then '-' end
                       as jenis,
                   case when s.kode in ('791', '792', '793') then 'WO-' || to_char(r.i, 'FM000000')
                        when s.kode like '6%' then 'BON-' || to_char(r.i, 'FM000000') end
                       as no_bukti
            from generate_series(1, p_rantai) r (i)
            cross join lateral (
                select v.urut, v.kode, v.tabel,
                       (p_mulai + ((r.i::bigint * v_hari) / greatest(p_rantai, 1))::int + v.hari
                            + make_interval(hours => v.jam))::timestamp(0) as tgl
                from (values
                    (1, '791', 'bukti', 0, 8), (2, '794', 'bukti', 0, 10),
                    (4, '792', 'bukti', 1, 8), (5, '795', 'bukti', 1, 14),
                    (6, '793', 'bukti', 2, 8), (7, '796', 'bukti', 2, 14),
                    (8, '881', 'bukti4', 3, 9),
                    (9, (array['681', '682', '683', '684', '685', '686', '687', '688',
                               '689'])[1 + r.i % 9], 'bukti4', 5, 10),
                    (10, '799', 'bukti', 0, 15), (10, '804', 'bukti', 2, 9),
                    (10, '807', 'bukti', 3, 9), (10, '797', 'bukti_mkl', 3, 11),
                    (10, '798', 'bukti_mkl', 4, 11),
                    (11, '810', 'bukti2', 0, 9), (11, '811', 'bukti2', 1, 9),
                    (11, '812', 'bukti2', 2, 9), (11, '813', 'bukti2', 2, 15),
                    (11, '814', 'bukti2', 3, 15),
                    (12, '882', 'bukti4', 1, 9), (12, '883', 'bukti4', 1, 10),
                    (12, '884', 'bukti4', 1, 11), (12, '886', 'bukti4', 2, 9),
                    (12, '689', 'bukti4', 6, 8), (12, '885', 'bukti4', 8, 10))
                    as v (urut, kode, tabel, hari, jam)
                where v.urut <= 9 or (v.urut >= 11 and r.i % 5 = 0)
                   or (v.urut = 10 and r.i % 10 = 0 and (v.kode <> '807' or r.i > v_tutup))
            ) s
            where s.tgl::date <= p_akhir
        ) x
        left join ivarto_db3.nomor_urut u
               on u.seri = ivarto_db3.seri_nomor(x.kode) and u.kd_transaksi = x.kode
              and u.periode = x.periode
    ) y;
    analyze riwayat_dok;
    select array_agg(coalesce(o.min, 0) order by t.i), array_agg(coalesce(o.max, -1) order by t.i)
      into v_min, v_max
    from unnest(array['bukti', 'bukti4', 'bukti_mkl', 'bukti2']) with ordinality t (tabel, i)
    left join (select o.tabel, min(o.ibukti), max(o.ibukti) from riwayat_dok o group by 1) o
           on o.tabel = t.tabel;

    -- Lines: yarn n, colour and pieces vary per chain and line; P pieces enter the chain.
    create temporary table if not exists riwayat_baris (
        rantai integer, k integer, n integer, warna text, batch text, p integer, s integer
    ) on commit drop;
    truncate riwayat_baris;
    insert into riwayat_baris
    select r.i, k, 1 + (r.i * 7 + k * 13) % greatest(p_item, 1),
           'W' || to_char(1 + (r.i + 3 * k) % (case when p_item > 6 then 60 else 9 end), 'FM0000'),
           to_char(p_mulai + ((r.i::bigint * v_hari) / greatest(p_rantai, 1))::int + 1, 'DD/MM/YY/')
               || r.i || '.' || k,
           20 + (r.i * 7 + k * 13) % 40,
           case when r.i > v_tutup then 2 else 0 end
    from generate_series(1, p_rantai) r (i)
    cross join generate_series(1, p_baris) k;
    analyze riwayat_baris;

    -- Headers and lines as the posting leaves them: the guard triggers would stamp the same
    -- audit columns, the number trigger the same number. Local to this transaction.
    perform set_config('session_replication_role', 'replica', true);

    insert into ivarto_db3.bukti (ibukti, no_nota, kd_transaksi, tgl, no_bukti, keterangan, ispost,
                                  shift, grup, kd_div, status, jenis, no_resep, ttd1, ttd2, ttd3,
                                  ttd4, qty_resep, tgl_insert, opr_insert, tgl_post, opr_post)
    select d.ibukti, d.no_nota, d.kode, d.tgl, d.no_bukti, 'Demo', '1', (1 + d.rantai % 3)::text,
           chr(65 + d.rantai % 4), '220',
           case when d.kode in ('791', '792', '793') then 'IN' when d.kode = '799' then 'KOREKSI_IO'
                when d.kode in ('804', '807') then 'KOREKSI' else 'MUTASI' end,
           d.jenis, d.no_resep, t.ttd1, t.ttd2, t.ttd3, t.ttd4,
           case when d.kode = '791' then 1.8 end, v_saat, v_opr, v_saat, v_opr
    from riwayat_dok d
    left join ivarto_db3.transaksi t on t.kd_transaksi = d.kode
    where d.tabel = 'bukti'
    order by d.ibukti;

    insert into ivarto_db3.bukti4 (ibukti, no_nota, kd_transaksi, tgl, no_bukti, keterangan,
                                   ispost, shift, grup, kd_div, status, no_resep, ttd1, ttd2, ttd3,
                                   ttd4, qty_berat, qty_spring, tgl_insert, opr_insert, tgl_post,
                                   opr_post)
    select d.ibukti, d.no_nota, d.kode, d.tgl, d.no_bukti, 'Demo', '1', '0', 'E', '220',
           case when d.kode like '8%' then 'IN' else 'OUT' end, d.no_resep, t.ttd1, t.ttd2, t.ttd3,
           case when d.kode = '688' then 'CV. TENUN MAKMUR' else t.ttd4 end,
           case when d.kode = '688' then 1000 end, case when d.kode = '688' then 80 end,
           v_saat, v_opr, v_saat, v_opr
    from riwayat_dok d
    left join ivarto_db3.transaksi t on t.kd_transaksi = d.kode
    where d.tabel = 'bukti4'
    order by d.ibukti;

    insert into ivarto_db3.bukti_mkl (ibukti, no_nota, kd_transaksi, tgl, keterangan, ispost,
                                      shift, grup, kd_div, status, jenis, tgl_insert, opr_insert,
                                      tgl_post, opr_post)
    select d.ibukti, d.no_nota, d.kode, d.tgl, 'Demo', '1', '1', 'A', '220', 'MUTASI', d.jenis,
           v_saat, v_opr, v_saat, v_opr
    from riwayat_dok d where d.tabel = 'bukti_mkl'
    order by d.ibukti;

    insert into ivarto_db3.bukti2 (ibukti, no_nota, kd_transaksi, tgl, no_bukti, keterangan,
                                   ispost, shift, grup, kd_div, status, no_resep, tgl_insert,
                                   opr_insert, tgl_post, opr_post)
    select d.ibukti, d.no_nota, d.kode, d.tgl, 'JD-' || to_char(d.rantai, 'FM000000'), 'Demo', '1',
           '1', 'A', '220',
           case d.kode when '810' then 'IN' when '811' then 'HASIL' when '812' then 'OUT'
                       else 'PENYESUAIAN STOK' end, d.no_resep, v_saat, v_opr, v_saat, v_opr
    from riwayat_dok d where d.tabel = 'bukti2'
    order by d.ibukti;

    insert into ivarto_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, kd_sub_lokasi2,
                                         kd_satuan, rasio, rasio2, kd_warna, no_batch, no_mesin,
                                         kd_item2, qty1, qty2, qty3, qty4, qty5, qty6, qty7,
                                         tgl_insert, opr_insert)
    select d.ibukti, x.kd_item, i.nama_item, x.sub, x.sub2, 'KG', x.rasio, i.rasio2,
           x.warna, x.batch, x.mesin, 'LOT-' || b.n, x.q1, x.q2, x.q3, x.q4, x.q5, x.q6, x.q7,
           v_saat, v_opr
    from riwayat_dok d
    join riwayat_baris b on b.rantai = d.rantai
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
    where d.tabel = 'bukti'
    order by d.ibukti, b.k;
    get diagnostics v_n = row_count;
    v_baris := v_baris + v_n;

    -- Toll processing: one piece of the dyed goods goes out for dyeing and comes back.
    insert into ivarto_db3.bukti_detail_mkl (ibukti, kd_item, keterangan, kd_sub_lokasi,
                                             kd_sub_lokasi2, rasio, kd_warna, no_batch, qty1, qty2,
                                             qty6, qty7, tgl_insert, opr_insert)
    select d.ibukti, x.kd_item, i.nama_item, x.sub, x.sub2, 1.10, b.warna, b.batch, 0,
           1.10, 0, 1, v_saat, v_opr
    from riwayat_dok d
    join riwayat_baris b on b.rantai = d.rantai
    cross join lateral (
        select '21.' || to_char(b.n, 'FM00000') as kd_item,
               case d.kode when '797' then '21-00000' else '40-10000' end as sub,
               case d.kode when '797' then '40-10000' else '21-00000' end as sub2
    ) x
    left join ivarto_db3.item i on i.kd_item = x.kd_item
    where d.tabel = 'bukti_mkl'
    order by d.ibukti, b.k;
    get diagnostics v_n = row_count;
    v_baris := v_baris + v_n;

    -- Warehouse: the receipt takes in the handover (pieces x ratio); issues take half of it.
    insert into ivarto_db3.bukti_detail4 (ibukti, kd_item, keterangan, kd_sub_lokasi,
                                          kd_sub_lokasi2, kd_satuan, rasio, kd_warna, no_batch,
                                          no_bukti, status, qty1, qty3, qty6, qty8, qty9, qty10,
                                          tgl_insert, opr_insert)
    select d.ibukti, x.kd_item, i.nama_item, x.sub, x.sub2, 'KG', 1.10, x.warna, x.batch,
           x.resep, x.arah, x.kg_in, x.kg_out, x.pcs_in, x.pcs_out, x.kg9, x.pcs10, v_saat, v_opr
    from riwayat_dok d
    join riwayat_baris b on b.rantai = d.rantai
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
               case when d.kode like '6%'
                    then (array['RSP-2026-001', 'RSP-2026-002', 'RSP-2026-003'])[1 + b.k % 3]
               end as resep,
               case when d.kode like '6%'
                    then (array['LUSI', 'PAKAN', 'LAINNYA'])[1 + (b.rantai + b.k) % 3] end as arah,
               case d.kode when '881' then (b.p - 4 * b.s) * 1.10 when '882' then 50
                           when '883' then 5 when '884' then 3 when '885' then 4 when '886' then 10
                           else 0 end as kg_in,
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
    where d.tabel = 'bukti4'
    order by d.ibukti, b.k;
    get diagnostics v_n = row_count;
    v_baris := v_baris + v_n;

    -- Jet dyeing: 100 m ordered, 60 dyed, 40 issued, corrections +5 and -3.
    insert into ivarto_db3.bukti_detail2 (ibukti, kd_konstruksi, nama_konstruksi, sub_kelompok,
                                          satuan, no_order, rasio, kd_warna, qty1, qty2, qty3,
                                          qty4, qty5, qty6, qty7, qty8, qty9, qty10, tgl_insert,
                                          opr_insert)
    select d.ibukti, c.kd_konstruksi, c.nama_konstruksi, c.sub_kelompok, c.satuan,
           'ORD-' || to_char(d.rantai, 'FM000000') || '-' || b.k, c.rasio,
           case when d.kode in ('811', '812') then b.warna end,
           case when d.kode = '810' then 2 else 0 end, case when d.kode = '810' then 100 else 0 end,
           case when d.kode = '811' then 1 else 0 end, case when d.kode = '811' then 60 else 0 end,
           case when d.kode = '812' then 1 else 0 end, case when d.kode = '812' then 40 else 0 end,
           0, case when d.kode = '813' then 5 else 0 end,
           0, case when d.kode = '814' then 3 else 0 end, v_saat, v_opr
    from riwayat_dok d
    join riwayat_baris b on b.rantai = d.rantai
    join ivarto_db3.vkonstruksi_jetdyeing c
      on c.kd_konstruksi = (array['K1201', 'K1102', 'K0901'])[1 + (d.rantai + b.k) % 3]
    where d.tabel = 'bukti2'
    order by d.ibukti, b.k;
    get diagnostics v_n = row_count;
    v_baris := v_baris + v_n;

    -- Every number once in the register, and the counters where the numbers end.
    insert into ivarto_db3.nomor_dokumen (no_nota, sumber, ibukti)
    select d.no_nota, d.tabel, d.ibukti from riwayat_dok d order by d.no_nota;
    insert into ivarto_db3.nomor_urut as u (seri, kd_transaksi, periode, nomor)
    select ivarto_db3.seri_nomor(d.kode), d.kode, to_char(d.tgl, 'YYMM'), count(*)
    from riwayat_dok d
    group by 1, 2, 3
    order by 1, 2, 3
    on conflict (seri, kd_transaksi, periode) do update set nomor = u.nomor + excluded.nomor;

    perform set_config('session_replication_role', 'origin', true);

    -- Grey yarn requisitions of the softcone station, a little more than is wound (their
    -- statement triggers keep the requisition sums).
    insert into qrnt02.vvbon_barang_nbb (no_bon, tanggal, id_bag, id_sub_bag, kd_item, qty)
    select 'BON-' || to_char(b.rantai, 'FM000000') || '-' || b.k, d.tgl::date, 'H', 'A',
           'GR.' || to_char(b.n, 'FM00000'), round(b.p * 1.10 * 1.05, 2)
    from riwayat_baris b
    join riwayat_dok d on d.rantai = b.rantai and d.kode = '791';

    -- The ledger rows of the month's documents, as ivarto_db3.kartu_stok_tulis writes them for
    -- one document; the ledger's statement triggers keep the sums.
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
    from (select 'bukti'::text as sumber, x.* from ivarto_db3.bukti x
           where x.ibukti between v_min[1] and v_max[1]
             and x.ibukti in (select o.ibukti from riwayat_dok o where o.tabel = 'bukti')
          union all
          select 'bukti4', x.* from ivarto_db3.bukti4 x
           where x.ibukti between v_min[2] and v_max[2]
             and x.ibukti in (select o.ibukti from riwayat_dok o where o.tabel = 'bukti4')
          union all
          select 'bukti_mkl', x.* from ivarto_db3.bukti_mkl x
           where x.ibukti between v_min[3] and v_max[3]
             and x.ibukti in (select o.ibukti from riwayat_dok o where o.tabel = 'bukti_mkl')) h
    join (select 'bukti'::text as sumber, x.* from ivarto_db3.bukti_detail x
           where x.ibukti between v_min[1] and v_max[1]
             and x.ibukti in (select o.ibukti from riwayat_dok o where o.tabel = 'bukti')
          union all
          select 'bukti4', x.* from ivarto_db3.bukti_detail4 x
           where x.ibukti between v_min[2] and v_max[2]
             and x.ibukti in (select o.ibukti from riwayat_dok o where o.tabel = 'bukti4')
          union all
          select 'bukti_mkl', x.* from ivarto_db3.bukti_detail_mkl x
           where x.ibukti between v_min[3] and v_max[3]
             and x.ibukti in (select o.ibukti from riwayat_dok o where o.tabel = 'bukti_mkl')) d
      on d.sumber = h.sumber and d.ibukti = h.ibukti
    cross join lateral (
        select d.kd_item, d.kd_sub_lokasi, null::varchar, d.qty1, 0::numeric, d.qty2,
               0::numeric, 'LOKASI'::varchar, false
         where h.kd_transaksi in ('791', '792', '793')
        union all
        select '10.' || substr(d.kd_item, 4), '21-10000', d.kd_sub_lokasi, 0, d.qty1, 0, d.qty2,
               'PROSES', true where h.kd_transaksi = '792'
        union all
        select '21.' || substr(d.kd_item, 4), '22-10000', d.kd_sub_lokasi, 0, d.qty1, 0, d.qty2,
               'PROSES', false where h.kd_transaksi = '793'
        union all
        select d.kd_item, d.kd_sub_lokasi, d.kd_sub_lokasi2, 0, d.qty2, 0, d.qty7, null, false
         where h.kd_transaksi in ('794', '795', '796', '797', '798')
        union all
        select d.kd_item, d.kd_sub_lokasi2, d.kd_sub_lokasi, d.qty2, 0, d.qty7, 0,
               case when h.kd_transaksi in ('794', '795') then 'PROSES' end, false
         where h.kd_transaksi in ('794', '795', '797', '798')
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
    where r.kd_item is not null and r.sub is not null
    order by h.tgl, h.ibukti, d.ibukti_detail;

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
    where h.ibukti between v_min[4] and v_max[4]
      and h.ibukti in (select o.ibukti from riwayat_dok o where o.tabel = 'bukti2')
      and d.kd_konstruksi is not null
    order by h.tgl, h.ibukti, d.ibukti_detail;

    return v_baris;
end
$$;

revoke all on function public.kalimbo_demo_riwayat_bulan(date, date, integer, integer, integer,
                                                        integer, date) from public;

-- About N document lines at 8,500 lines a month, ending with the month before the demo months
-- (at least three months), locked up to its last day. Commits every month, so the sums rows a
-- month updates leave one old version each for vacuum, not one per month of history.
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
    v_akhir   date;
begin
    if n is null or n < 1 then
        raise exception 'Jumlah baris harus lebih dari 0 !';
    end if;
    if not coalesce((select r.rolsuper from pg_catalog.pg_roles r
                      where r.rolname = current_user), false) then
        raise exception 'Maaf, riwayat demo hanya bisa dibuat oleh akun pemeliharaan !'
            using errcode = '42501';
    end if;
    perform public.kalimbo_demo_barang(v_item);
    -- History older than the demo's lock date is written first and locked again at the end.
    update ivarto_db3.tutup_buku set transaksi = least(transaksi, (v_mulai - 1)::timestamp);
    commit;
    for i in 0 .. v_bulan - 1 loop
        v_dari := v_mulai + make_interval(months => i);
        v_akhir := (v_dari + interval '1 month')::date - 1;
        -- The warehouse lists and the issue check read the warehouse's movements from 1 January
        -- 2023 on (older stock only through a stored year-start balance): no chain may carry
        -- goods into the warehouse in 2022 and out of it in 2023. A chain runs eight days.
        if v_akhir = date '2022-12-31' then
            v_akhir := v_akhir - 8;
        end if;
        -- only the chains of the last month leave stock behind
        perform public.kalimbo_demo_riwayat_bulan(v_dari, v_akhir,
                                                  v_rantai, v_baris, v_item,
                                                  case when i = v_bulan - 1 then null else 0 end,
                                                  v_sampai);
        commit;
    end loop;
    -- The generated history is closed: the books are locked up to its last day.
    update ivarto_db3.tutup_buku set transaksi = greatest(transaksi, v_sampai::timestamp);
    commit;
    -- Every month updated the running totals and the counters once more; vacuum only marks the
    -- old versions free, so these small, hot tables are rewritten compactly in key order.
    cluster ivarto_db3.kartu_stok_total using kartu_stok_total_pkey;
    cluster ivarto_db3.kartu_stok_kode using kartu_stok_kode_pkey;
    cluster ivarto_db3.kartu_stok_saldo using kartu_stok_saldo_pkey;
    cluster ivarto_db3.bon_nbb_total using bon_nbb_total_pkey;
    cluster ivarto_db3.nomor_urut using nomor_urut_pkey;
    commit;
end
$$;

revoke all on procedure public.kalimbo_demo_generate_history(integer) from public;
