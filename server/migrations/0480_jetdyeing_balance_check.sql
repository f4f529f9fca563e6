-- Jet dyeing: a posted result (811) never books more than its order still holds (the stock rows
-- of 810), and a posted issue (812) never takes more than the dyed balance of its order and
-- colour (the stock rows of 811), however many clerks post at once. The windows check the same
-- against the list row the clerk picked; this is what holds for every login.
--
-- The check runs after the posting's ledger rows are written (the trigger bukti2_kartu_stok
-- fires first, by name). It first locks every balance the document touches, in one fixed order,
-- so that a second posting of the same balance waits until the first commits; each statement
-- after the lock reads afresh and so sees the other posting's rows. Documents the maintenance
-- account loads from elsewhere are taken as they come, as their numbers are.

create or replace function ivarto_db3.trg_bukti2_saldo_cek() returns trigger
    language plpgsql
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    r       record;
    v_saldo numeric;
begin
    if new.kd_transaksi not in ('811', '812') or new.ispost is distinct from '1'
       or (tg_op = 'UPDATE' and old.ispost = '1') or ivarto_db3.sesi_pemeliharaan() then
        return null;
    end if;
    for r in
        select distinct k.kd_item1 as seri, k.kd_konstruksi, k.satuan, k.no_order,
               case when k.kd_item1 = '811' then k.kd_warna end as kd_warna
        from ivarto_db3.kartu_stok k
        where k.sumber = 'bukti2' and k.ibukti = new.ibukti
        order by 1, 2, 3, 4, 5
    loop
        perform pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtextextended(
            pg_catalog.concat_ws('|', 'jetdyeing', r.seri, r.kd_konstruksi, r.satuan, r.no_order,
                                 r.kd_warna), 0));
    end loop;
    for r in
        select distinct k.kd_item1 as seri, k.kd_konstruksi, k.satuan, k.no_order,
               case when k.kd_item1 = '811' then k.kd_warna end as kd_warna
        from ivarto_db3.kartu_stok k
        where k.sumber = 'bukti2' and k.ibukti = new.ibukti
        order by 1, 2, 3, 4, 5
    loop
        select coalesce(sum(k.qty_in2 - k.qty_out2), 0) into v_saldo
        from ivarto_db3.kartu_stok k
        where k.kd_lokasi = 'JD' and k.kd_item = r.kd_konstruksi and k.kd_item1 = r.seri
          and k.satuan is not distinct from r.satuan
          and k.no_order is not distinct from r.no_order
          and (r.kd_warna is null or k.kd_warna = r.kd_warna);
        -- Quantities are typed with decimals; a rounding residue is no overbooking.
        if v_saldo < -0.000001 then
            raise exception '% (konstruksi %, no. bukti %: kurang %)',
                case r.seri when '810' then 'Hasil tidak boleh lebih besar penerimaan !'
                            else 'Pengeluaran tidak boleh lebih besar dari Hasil !' end,
                r.kd_konstruksi, coalesce(r.no_order, '-'), pg_catalog.round(-v_saldo, 2)
                using errcode = 'P0001';
        end if;
    end loop;
    return null;
end
$$;


create trigger bukti2_saldo_cek after insert or update of ispost on ivarto_db3.bukti2
    for each row when (new.ispost = '1' and new.kd_transaksi in ('811', '812'))
    execute function ivarto_db3.trg_bukti2_saldo_cek();

-- The balances above and the jet-dyeing lists read the section's rows by order number.
create index if not exists kartu_stok_jd_order on ivarto_db3.kartu_stok
    (kd_item, kd_item1, no_order) where kd_lokasi = 'JD';
