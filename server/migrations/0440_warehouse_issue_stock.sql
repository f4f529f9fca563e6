-- Posting a warehouse issue (681 to 689) may not take more than the warehouse holds. The window
-- compares with the figure shown when the item was picked; two clerks issuing the same goods at
-- the same time would each pass that check. This trigger runs after the posting wrote the
-- issue's ledger rows and rechecks every item, colour and place the issue takes from, as of the
-- end of the document day, with the stock list's own formula (gd_stok4 plus the stock carried
-- over). Posters of the same item queue on a transaction lock per item, taken in item order, so
-- the second sees the first one's rows once it has committed.
-- Colour 'Z01' is left out, as the window leaves it out of its own stock check.
-- The maintenance login may switch the check off for its own transaction
-- (set local kalimbo.tanpa_cek_stok = 'on') to load a history that overdraws; a clerk's setting
-- is ignored.
create or replace function ivarto_db3.trg_bukti4_stok_gw() returns trigger
    language plpgsql
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_item   text;
    v_sampai timestamp := date_trunc('day', new.tgl) + interval '1 day';
    r        record;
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
               coalesce(s.kg, 0) + coalesce(c.awal1, 0) as sisa_kg,
               coalesce(s.pcs, 0) + coalesce(c.awal2, 0) as sisa_pcs
          from (select k.kd_item, k.kd_warna, k.kd_sub_lokasi, min(k.no_batch) as no_batch,
                       sum(k.qty_out) as kg, sum(k.qty_out2) as pcs
                  from ivarto_db3.kartu_stok k
                 where k.sumber = 'bukti4' and k.ibukti = new.ibukti and k.kd_lokasi = '30'
                   and k.kd_warna <> 'Z01'
                 group by k.kd_item, k.kd_warna, k.kd_sub_lokasi) x
          left join lateral (
                select sum(g.qty_in - g.qty_out) as kg, sum(g.qty_in2 - g.qty_out2) as pcs
                  from ivarto_db3.gd_stok4 g
                 where g.kd_item = x.kd_item and g.kd_warna = x.kd_warna
                   and g.kd_sub_lokasi = x.kd_sub_lokasi and g.tgl < v_sampai) s on true
          left join ivarto_db3.vsa_co_gw_2023_all c
                 on c.kd_item = x.kd_item and c.kd_warna = x.kd_warna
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

-- Named to fire after bukti4_kartu_stok (triggers of one event fire in name order).
create trigger bukti4_stok_gw after update of ispost on ivarto_db3.bukti4
    for each row execute function ivarto_db3.trg_bukti4_stok_gw();
