-- Document numbers: code, separator, year and month of the document, separator, five-digit
-- counter ('792-2612-00017'). One counter row per series; the row is taken with an UPDATE in
-- the caller's transaction, so concurrent posters of one series queue on it (no NOWAIT) and an
-- aborted post gives its number back.

create table ivarto_db3.nomor_urut (
    seri         varchar(10) not null,
    kd_transaksi varchar(3)  not null,
    periode      varchar(4)  not null,
    nomor        integer     not null,
    primary key (seri, kd_transaksi, periode)
);

create or replace function ivarto_db3.nomor_berikut(p_seri text, p_kode text, p_sep text,
                                                    p_tgl timestamp)
    returns varchar
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$
declare
    v_periode varchar(4);
    v_nomor   integer;
begin
    if p_kode is null or p_kode !~ '^[0-9]{3}$' then
        raise exception 'Kode transaksi "%" tidak valid untuk penomoran !', coalesce(p_kode, '')
            using errcode = '22023';
    end if;
    if p_tgl is null then
        raise exception 'Tanggal dokumen harus diisi untuk penomoran !' using errcode = '22023';
    end if;
    v_periode := to_char(p_tgl, 'YYMM');
    update ivarto_db3.nomor_urut
       set nomor = nomor + 1
     where seri = p_seri and kd_transaksi = p_kode and periode = v_periode
    returning nomor into v_nomor;
    if not found then
        begin
            insert into ivarto_db3.nomor_urut (seri, kd_transaksi, periode, nomor)
            values (p_seri, p_kode, v_periode, 1);
            v_nomor := 1;
        exception when unique_violation then
            -- Another poster created the series meanwhile: queue on its row.
            update ivarto_db3.nomor_urut
               set nomor = nomor + 1
             where seri = p_seri and kd_transaksi = p_kode and periode = v_periode
            returning nomor into v_nomor;
        end;
    end if;
    return p_kode || coalesce(p_sep, '') || v_periode || coalesce(p_sep, '')
           || lpad(v_nomor::text, 5, '0');
end
$$;

create or replace function ivarto_db3.fno_urut(p_kode text, p_sep text, p_tgl timestamp)
    returns varchar
    language sql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$ select ivarto_db3.nomor_berikut('URUT', p_kode, p_sep, p_tgl) $$;

create or replace function ivarto_db3.fno_urut2(p_kode text, p_sep text, p_tgl timestamp)
    returns varchar
    language sql
    security definer
    set search_path = pg_catalog, ivarto_db3
    as $$ select ivarto_db3.nomor_berikut('URUT2', p_kode, p_sep, p_tgl) $$;

revoke all on function ivarto_db3.nomor_berikut(text, text, text, timestamp) from public;
revoke all on function ivarto_db3.fno_urut(text, text, timestamp) from public;
revoke all on function ivarto_db3.fno_urut2(text, text, timestamp) from public;
grant execute on function ivarto_db3.fno_urut(text, text, timestamp) to varto_operator;
grant execute on function ivarto_db3.fno_urut2(text, text, timestamp) to varto_operator;
