-- Items guard their codes for every client: the next free code of a station is proposed from
-- the well-formed codes only, a duplicate is named, and an item that documents, stock sums,
-- balances or recipes name is neither deleted nor given another code.

-- The code a new item of the station gets: the station code, a point and the five digits after
-- the highest well-formed code of the station ("22.00041" -> "22.00042"; none -> "22.00001").
-- Codes of another form are left out, so one odd code never stops new items.
create or replace function ivarto_db3.item_kode_baru(p_station text)
    returns text
    language plpgsql stable
    as $$
declare
    v_last integer;
begin
    select max(substr(a.kd_item, length(p_station) + 2)::integer) into v_last
    from ivarto_db3.item a
    where a.kd_jns_item = p_station
      and left(a.kd_item, length(p_station) + 1) = p_station || '.'
      and substr(a.kd_item, length(p_station) + 2) ~ '^[0-9]{5}$';
    if coalesce(v_last, 0) >= 99999 then
        raise exception 'Kode barang %.99999 sudah terpakai, tidak ada nomor lagi !', p_station
            using errcode = 'check_violation';
    end if;
    return p_station || '.' || to_char(coalesce(v_last, 0) + 1, 'FM00000');
end
$$;

-- Documents whose lines name the item; when none does, the rows of the movement ledger and the
-- year-start balances that still hold it.
create or replace function ivarto_db3.item_use_count(p_code text)
    returns bigint
    language plpgsql stable
    as $$
declare
    v_total bigint := 0;
    v_count bigint;
    v_table text;
begin
    foreach v_table in array array['bukti_detail', 'bukti_detail4', 'bukti_detail_mkl',
                                   'bukti_detail2'] loop
        execute format('select count(distinct ibukti) from ivarto_db3.%I'
                       ' where kd_item = $1 or kd_item2 = $1', v_table)
            into v_count using p_code;
        v_total := v_total + v_count;
    end loop;
    if v_total > 0 then
        return v_total;
    end if;
    -- The sums derived from the ledger follow it, so the ledger itself speaks for them.
    foreach v_table in array array['kartu_stok', 'item_saldo_dyeing', 'item_saldo_gw'] loop
        execute format('select count(*) from ivarto_db3.%I where kd_item = $1', v_table)
            into v_count using p_code;
        v_total := v_total + v_count;
    end loop;
    return v_total;
end
$$;

create or replace function ivarto_db3.trg_item_used() returns trigger
    language plpgsql
    as $$
declare
    v_used bigint;
begin
    if tg_op = 'DELETE' or new.kd_item is distinct from old.kd_item then
        v_used := ivarto_db3.item_use_count(old.kd_item);
        if v_used > 0 then
            raise exception 'Kode barang % dipakai oleh % dokumen, tidak bisa dihapus/ diubah kodenya !',
                old.kd_item, v_used
                using errcode = 'foreign_key_violation';
        end if;
        if tg_op = 'DELETE' then
            select count(*) into v_used from ivarto_db3.item_detail d where d.kd_item2 = old.kd_item;
            if v_used > 0 then
                raise exception 'Kode barang % menjadi komponen % barang lain, tidak bisa dihapus !',
                    old.kd_item, v_used
                    using errcode = 'foreign_key_violation';
            end if;
        end if;
    end if;
    if tg_op = 'DELETE' then
        return old;
    end if;
    return new;
end
$$;

create trigger item_used before update or delete on ivarto_db3.item
    for each row execute function ivarto_db3.trg_item_used();
-- A new code is given once. Saves of new items of one station queue on the station's lock, so
-- the second of two saves sees the first's row. The item window names its proposal in the
-- session setting kalimbo.kode_barang_usulan just before each save (empty for a typed code): a
-- proposal another save took in the meantime becomes the station's next free code, a typed code
-- that is taken is refused, named. Other sessions meet the primary key as usual, so that a
-- loader's "on conflict do nothing" keeps working.
create or replace function ivarto_db3.trg_item_code() returns trigger
    language plpgsql
    as $$
declare
    v_setting  text := current_setting('kalimbo.kode_barang_usulan', true);
    v_prefix   text;
begin
    if tg_op = 'UPDATE' and new.kd_item is not distinct from old.kd_item then
        return new;
    end if;
    if v_setting is not null then
        perform set_config('kalimbo.kode_barang_usulan', '', false);
    end if;
    -- The station's lock, and that of the station the code names when it is another one
    -- (in a fixed order); one lock per station, so that loading many items holds few locks.
    v_prefix := split_part(new.kd_item, '.', 1);
    perform pg_advisory_xact_lock(hashtext('ivarto_db3.item'),
                                  hashtext(least(new.kd_jns_item, v_prefix)));
    if v_prefix is distinct from new.kd_jns_item then
        perform pg_advisory_xact_lock(hashtext('ivarto_db3.item'),
                                      hashtext(greatest(new.kd_jns_item, v_prefix)));
    end if;
    if exists (select 1 from ivarto_db3.item a where a.kd_item = new.kd_item) then
        if tg_op = 'INSERT' and new.kd_item = nullif(v_setting, '') then
            new.kd_item := ivarto_db3.item_kode_baru(new.kd_jns_item);
        elsif v_setting is not null then
            raise exception 'Kode barang % sudah ada !', new.kd_item
                using errcode = 'unique_violation';
        end if;
    end if;
    return new;
end
$$;

create trigger item_code before insert or update on ivarto_db3.item
    for each row execute function ivarto_db3.trg_item_code();

-- Masters are the administrators': clerks read items and their classification only.
revoke insert, update, delete, truncate on ivarto_db3.item, ivarto_db3.item_detail,
    ivarto_db3.kelompok, ivarto_db3.sub_kelompok, ivarto_db3.merk, ivarto_db3.satuan
    from varto_operator, public;
revoke truncate on ivarto_db3.item, ivarto_db3.item_detail, ivarto_db3.kelompok,
    ivarto_db3.sub_kelompok, ivarto_db3.merk, ivarto_db3.satuan from varto_admin;
revoke all on function ivarto_db3.item_kode_baru(text) from public;
grant execute on function ivarto_db3.item_kode_baru(text) to varto_admin;
revoke all on function ivarto_db3.item_use_count(text) from public;
grant execute on function ivarto_db3.item_use_count(text) to varto_admin;
