-- The stock carried over into 2023 is looked up per stock row (item and colour) instead of
-- being summed for every item and colour each time a list opens: with a year-start balance
-- for every item and colour the 682 list spent most of its time there. The index serves the
-- view's key as the lists ask for it; the posting recheck of an issue asks the same way.

create index item_saldo_gw_2023 on ivarto_db3.item_saldo_gw
    (kd_item, (coalesce(kd_warna, '-')::varchar(6))) where tahun = '2023';

create or replace function ivarto_db3.trg_bukti4_stok_gw() returns trigger
    language plpgsql
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_item text;
    r      record;
begin
    if new.ispost is distinct from '1' or old.ispost is not distinct from '1'
       or new.kd_transaksi not between '681' and '689' then
        return null;
    end if;
    if pg_catalog.current_setting('kalimbo.tanpa_cek_stok', true) = 'on'
       and coalesce((select x.rolsuper from pg_catalog.pg_roles x
                      where x.rolname = session_user), false) then
        return null;
    end if;

    for v_item in
        select distinct k.kd_item
          from ivarto_db3.kartu_stok k
         where k.sumber = 'bukti4' and k.ibukti = new.ibukti and k.kd_lokasi = '30'
         order by k.kd_item
    loop
        perform pg_advisory_xact_lock(hashtextextended('kalimbo.stok_gw|' || v_item, 0));
    end loop;

    for r in
        select x.kd_item, x.kd_warna, x.kd_sub_lokasi, x.no_batch, x.kg, x.pcs,
               coalesce(s.qty, 0) + coalesce(c.awal1, 0) as sisa_kg,
               coalesce(s.qty2, 0) + coalesce(c.awal2, 0) as sisa_pcs
          from (select k.kd_item, k.kd_warna, k.kd_sub_lokasi, min(k.no_batch) as no_batch,
                       sum(k.qty_out) as kg, sum(k.qty_out2) as pcs
                  from ivarto_db3.kartu_stok k
                 where k.sumber = 'bukti4' and k.ibukti = new.ibukti and k.kd_lokasi = '30'
                   and k.kd_warna <> 'Z01'
                 group by k.kd_item, k.kd_warna, k.kd_sub_lokasi) x
          left join lateral (
                select g.qty, g.qty2
                  from ivarto_db3.gd_stok4_hari(new.tgl) g
                 where g.kd_item = x.kd_item and g.kd_warna = x.kd_warna
                   and g.kd_sub_lokasi = x.kd_sub_lokasi) s on true
          left join lateral (
                -- one row per item and colour
                select v.awal1, v.awal2
                  from ivarto_db3.vsa_co_gw_2023_all v
                 where v.kd_item = x.kd_item and v.kd_warna = x.kd_warna
                 limit 1) c on true
         order by x.kd_item, x.kd_warna, x.kd_sub_lokasi
    loop
        -- Half a unit of the last shown decimal is rounding, not a shortage.
        if r.sisa_kg < -0.005 or r.sisa_pcs < -0.005 then
            raise exception 'Tidak boleh lebih dari Stok Gudang ! Item %, Warna %, Batch %, '
                            'Lokasi %: sisa stok % Kg, % Pcs',
                  r.kd_item, r.kd_warna, coalesce(r.no_batch, '-'), r.kd_sub_lokasi,
                  to_char(r.sisa_kg + r.kg, 'FM999G999G990D00'),
                  trim_scale(round(r.sisa_pcs + r.pcs, 2))
                using errcode = '23514';
        end if;
    end loop;
    return null;
end
$$;
