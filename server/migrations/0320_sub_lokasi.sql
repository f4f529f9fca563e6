-- Sub-locations, processes and machines guard their codes for every client: a code is given
-- once (the key is the code itself, so within its station too) and a duplicate is named; a
-- code that document lines or stock sums name is neither deleted nor changed.

-- Documents whose lines name the code as place, second place or machine; when none does, the
-- rows of the stock sums that still hold it.
create or replace function ivarto_db3.sub_lokasi_use_count(p_code text)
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
                       ' where kd_sub_lokasi = $1 or kd_sub_lokasi2 = $1 or no_mesin = $1',
                       v_table)
            into v_count using p_code;
        v_total := v_total + v_count;
    end loop;
    if v_total > 0 then
        return v_total;
    end if;
    foreach v_table in array array['kartu_stok', 'kartu_stok_harian', 'kartu_stok_harian_gw',
                                   'kartu_stok_bulanan', 'kartu_stok_bulanan_gw',
                                   'kartu_stok_total', 'kartu_stok_saldo'] loop
        execute format('select count(*) from ivarto_db3.%I where kd_sub_lokasi = $1', v_table)
            into v_count using p_code;
        v_total := v_total + v_count;
    end loop;
    select count(*) into v_count from ivarto_db3.kartu_stok k where k.kd_sub_lokasi2 = p_code;
    return v_total + v_count;
end
$$;

create or replace function ivarto_db3.trg_sub_lokasi_used() returns trigger
    language plpgsql
    as $$
declare
    v_used bigint;
begin
    if tg_op = 'DELETE' or new.kd_sub_lokasi is distinct from old.kd_sub_lokasi then
        v_used := ivarto_db3.sub_lokasi_use_count(old.kd_sub_lokasi);
        if v_used > 0 then
            raise exception 'Kode lokasi/ mesin % dipakai oleh % dokumen, tidak bisa dihapus/ diubah kodenya !',
                old.kd_sub_lokasi, v_used
                using errcode = 'foreign_key_violation';
        end if;
    end if;
    if tg_op = 'DELETE' then
        return old;
    end if;
    return new;
end
$$;

create trigger sub_lokasi_used before update or delete on ivarto_db3.sub_lokasi
    for each row execute function ivarto_db3.trg_sub_lokasi_used();
-- The shared code trigger names a duplicate (nothing else counts uses of this column there).
create trigger sub_lokasi_code before insert or update on ivarto_db3.sub_lokasi
    for each row execute function ivarto_db3.trg_master_code('kd_sub_lokasi', 'Kode lokasi/ mesin');

-- Masters are the administrators': clerks read them only, whatever was granted before.
revoke insert, update, delete, truncate on ivarto_db3.sub_lokasi from varto_operator, public;
revoke truncate on ivarto_db3.sub_lokasi from varto_admin;
revoke all on function ivarto_db3.sub_lokasi_use_count(text) from public;
grant execute on function ivarto_db3.sub_lokasi_use_count(text) to varto_admin;
