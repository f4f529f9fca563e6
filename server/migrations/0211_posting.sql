-- Posting as the server keeps it, whatever client writes:
-- * the number is the server's: given in the posting transaction at its commit (a deferred
--   trigger on the change of ISPOST), so the series' counter row is held only for the commit;
--   a draft's number cannot be set and clerks cannot draw numbers on their own;
-- * every number is registered once for all four table pairs, so unposting addresses exactly
--   one document; a month with more than 99,999 documents of a code gets wider numbers;
-- * a line change reads its header under a share lock, so it waits for a posting in progress
--   and a posting waits for line changes in progress: the ledger always equals the lines;
-- * writing documents of a code needs the input right of its menu item;
-- * quantities no window accepts are refused.

-- Every number given, with the one document that carries it.
create table ivarto_db3.nomor_dokumen (
    no_nota varchar(22) primary key,
    sumber  varchar(16) not null,
    ibukti  bigint      not null
);
create index nomor_dokumen_dokumen on ivarto_db3.nomor_dokumen (sumber, ibukti);

insert into ivarto_db3.nomor_dokumen (no_nota, sumber, ibukti)
select h.no_nota, 'bukti', h.ibukti from ivarto_db3.bukti h where h.no_nota is not null
union all
select h.no_nota, 'bukti4', h.ibukti from ivarto_db3.bukti4 h where h.no_nota is not null
union all
select h.no_nota, 'bukti_mkl', h.ibukti from ivarto_db3.bukti_mkl h where h.no_nota is not null
union all
select h.no_nota, 'bukti2', h.ibukti from ivarto_db3.bukti2 h where h.no_nota is not null;

grant select on ivarto_db3.nomor_dokumen to varto_operator;

create or replace function ivarto_db3.pesan_nomor_server() returns text
    language sql immutable
    as $$ select 'Maaf, NO NOTA diberikan server saat POSTING, tidak bisa diisi/diubah...'::text $$;

-- The next number of a series. Numbers already registered (loaded from elsewhere) are skipped;
-- past 99,999 the counter simply gets more digits.
create or replace function ivarto_db3.nomor_berikut(p_seri text, p_kode text, p_sep text,
                                                    p_tgl timestamp)
    returns varchar
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_periode varchar(4);
    v_nomor   integer;
    v_nota    varchar;
begin
    if p_kode is null or p_kode !~ '^[0-9]{3}$' then
        raise exception 'Kode transaksi "%" tidak valid untuk penomoran !', coalesce(p_kode, '')
            using errcode = '22023';
    end if;
    if p_tgl is null then
        raise exception 'Tanggal dokumen harus diisi untuk penomoran !' using errcode = '22023';
    end if;
    v_periode := pg_catalog.to_char(p_tgl, 'YYMM');
    loop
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
        v_nota := p_kode || coalesce(p_sep, '') || v_periode || coalesce(p_sep, '')
                  || case when v_nomor < 100000 then pg_catalog.lpad(v_nomor::text, 5, '0')
                          else v_nomor::text end;
        exit when not exists (select 1 from ivarto_db3.nomor_dokumen n where n.no_nota = v_nota);
    end loop;
    return v_nota;
end
$$;

-- The jet-dyeing codes keep their own counters, whichever table a document of theirs is in.
create or replace function ivarto_db3.seri_nomor(p_kode text) returns text
    language sql immutable
    as $$ select case when p_kode between '810' and '814' then 'URUT2' else 'URUT' end $$;

-- Clerks no longer draw numbers: only the posting does.
revoke execute on function ivarto_db3.fno_urut(text, text, timestamp) from varto_operator;
revoke execute on function ivarto_db3.fno_urut2(text, text, timestamp) from varto_operator;

-- True when the session's user holds the input right of a menu item of the code ("792. ...").
create or replace function ivarto_db3.boleh_input(p_kode text) returns boolean
    language sql stable
    as $$
        select ivarto_db3.sesi_pemeliharaan()
               or exists (select 1
                          from ivarto_db3.vuser_menu m
                          join ivarto_db3.menu_tipe_detail d on d.imenu = m.imenu
                          where m.vuser = ivarto_db3.pengguna_sesi()
                            and m.hak_input = '1'
                            and d.nama_menu like p_kode || '.%')
    $$;

-- A clerk who switched to one of his groups with SET ROLE still reads his own rights.
create policy vuser_menu_sesi on ivarto_db3.vuser_menu for select
    using (vuser = ivarto_db3.pengguna_sesi());

create or replace function ivarto_db3.cek_hak_input(p_kode text) returns void
    language plpgsql stable
    as $$
begin
    if not ivarto_db3.boleh_input(p_kode) then
        raise exception 'Maaf, Anda tidak punya hak INPUT transaksi % !', coalesce(p_kode, '')
            using errcode = '42501';
    end if;
end
$$;

-- Quantities of a line: never NaN or infinite; results of dyeing and drying never negative
-- (their windows take them from the stock in process).
create or replace function ivarto_db3.cek_qty(p_kode text, p_nama text[], p_qty numeric[])
    returns void
    language plpgsql immutable
    as $$
begin
    for i in 1 .. coalesce(array_length(p_qty, 1), 0) loop
        if p_qty[i] is not null and p_qty[i]::text in ('NaN', 'Infinity', '-Infinity') then
            raise exception 'Maaf, % tidak valid !', p_nama[i] using errcode = '22023';
        end if;
        if p_kode in ('792', '793') and p_nama[i] in ('QTY1', 'QTY2') and p_qty[i] < 0 then
            raise exception 'Maaf, % tidak boleh minus !', p_nama[i] using errcode = '22023';
        end if;
    end loop;
end
$$;

-- True only inside ivarto_db3.unpost for the header it is unposting.
create or replace function ivarto_db3.sedang_unpost(p_tabel text, p_ibukti bigint) returns boolean
    language sql stable
    as $$
        select coalesce(current_setting('kalimbo.unpost', true), '') = p_tabel || ':' || p_ibukti
               and pg_has_role(current_user, 'varto_approver', 'MEMBER')
    $$;

-- Registers a number loaded by the maintenance account; a number still carried by another
-- document is refused, one left behind by a removed document is taken over.
create or replace function ivarto_db3.daftar_nomor(p_nota text, p_tabel text, p_ibukti bigint)
    returns void
    language plpgsql
    as $$
declare
    v_tabel  text;
    v_ibukti bigint;
    v_pakai  boolean;
begin
    select n.sumber, n.ibukti into v_tabel, v_ibukti
      from ivarto_db3.nomor_dokumen n where n.no_nota = p_nota for update;
    if not found then
        insert into ivarto_db3.nomor_dokumen (no_nota, sumber, ibukti)
        values (p_nota, p_tabel, p_ibukti);
        return;
    end if;
    if (v_tabel, v_ibukti) is not distinct from (p_tabel, p_ibukti) then
        return;
    end if;
    execute format('select exists (select 1 from ivarto_db3.%I h where h.ibukti = $1'
                   ' and h.no_nota = $2)', v_tabel)
        into v_pakai
        using v_ibukti, p_nota;
    if v_pakai then
        raise exception 'NO NOTA % sudah dipakai dokumen lain !', p_nota using errcode = '23505';
    end if;
    update ivarto_db3.nomor_dokumen n set sumber = p_tabel, ibukti = p_ibukti
     where n.no_nota = p_nota;
end
$$;

revoke all on function ivarto_db3.daftar_nomor(text, text, bigint) from public;

create or replace function ivarto_db3.trg_bukti_jaga() returns trigger
    language plpgsql
    as $$
declare
    v_beda      jsonb;
    v_pelihara  boolean := ivarto_db3.sesi_pemeliharaan();
begin
    if tg_op = 'INSERT' then
        new.tgl_insert := localtimestamp(0);
        new.opr_insert := ivarto_db3.pengguna_sesi();
        new.tgl_post := null;
        new.opr_post := null;
        if not v_pelihara then
            perform ivarto_db3.cek_hak_input(new.kd_transaksi);
            if new.no_nota is not null then
                raise exception '%', ivarto_db3.pesan_nomor_server() using errcode = '42501';
            end if;
        end if;
        perform ivarto_db3.cek_tutup_buku(new.tgl);
    elsif tg_op = 'DELETE' then
        if old.ispost = '1' then
            raise exception '%', ivarto_db3.pesan_sudah_post() using errcode = 'P0001';
        end if;
        if not v_pelihara then
            perform ivarto_db3.cek_hak_input(old.kd_transaksi);
        end if;
        perform ivarto_db3.cek_tutup_buku(old.tgl);
        return old;
    else
        new.tgl_insert := old.tgl_insert;
        new.opr_insert := old.opr_insert;
        if old.ispost = '1' then
            v_beda := to_jsonb(new) - 'ispost' - 'tgl_post' - 'opr_post';
            if new.ispost = '0'
               and v_beda = to_jsonb(old) - 'ispost' - 'tgl_post' - 'opr_post'
               and ivarto_db3.sedang_unpost(tg_table_name, old.ibukti) then
                perform ivarto_db3.cek_tutup_buku(old.tgl);
                new.tgl_post := null;
                new.opr_post := null;
                return new;
            end if;
            -- Re-sending the row unchanged is harmless.
            if to_jsonb(new) = to_jsonb(old) then
                return new;
            end if;
            -- The number given at the end of the posting transaction.
            if old.no_nota is null and new.no_nota is not null
               and (current_user = 'varto_nomor' or v_pelihara)
               and to_jsonb(new) - 'no_nota' = to_jsonb(old) - 'no_nota' then
                return new;
            end if;
            raise exception '%', ivarto_db3.pesan_sudah_post() using errcode = 'P0001';
        end if;
        if not v_pelihara then
            perform ivarto_db3.cek_hak_input(old.kd_transaksi);
            if new.kd_transaksi is distinct from old.kd_transaksi then
                perform ivarto_db3.cek_hak_input(new.kd_transaksi);
            end if;
            if new.no_nota is distinct from old.no_nota then
                raise exception '%', ivarto_db3.pesan_nomor_server() using errcode = '42501';
            end if;
        end if;
        perform ivarto_db3.cek_tutup_buku(old.tgl);
        if new.tgl is distinct from old.tgl then
            perform ivarto_db3.cek_tutup_buku(new.tgl);
        end if;
    end if;
    perform ivarto_db3.cek_qty(new.kd_transaksi, array['QTY_RESEP', 'QTY_BERAT', 'QTY_SPRING'],
                               array[new.qty_resep, new.qty_berat, new.qty_spring]);
    if new.ispost = '1' then
        new.tgl_post := localtimestamp(0);
        new.opr_post := ivarto_db3.pengguna_sesi();
    end if;
    -- Numbers the maintenance account loads are registered like the server's own.
    if v_pelihara and new.no_nota is not null
       and (tg_op = 'INSERT' or new.no_nota is distinct from old.no_nota) then
        perform ivarto_db3.daftar_nomor(new.no_nota, tg_table_name, new.ibukti);
    end if;
    return new;
end
$$;

-- Lines follow their header, read under a share lock: none may be added, changed or removed
-- once it is posted (or while a posting of it is in progress) or dated in a locked period.
-- TG_ARGV[0] names the header table of the pair.
create or replace function ivarto_db3.trg_bukti_detail_jaga() returns trigger
    language plpgsql
    as $$
declare
    v_id       bigint;
    v_ispost   varchar(1);
    v_tgl      timestamp;
    v_kode     varchar(3);
    v_pelihara boolean := ivarto_db3.sesi_pemeliharaan();
begin
    foreach v_id in array array[case when tg_op <> 'INSERT' then old.ibukti end,
                                 case when tg_op <> 'DELETE' then new.ibukti end]
    loop
        continue when v_id is null;
        v_ispost := null;
        -- static statements keep their plans; this runs for every line written
        case tg_argv[0]
            when 'bukti' then
                select h.ispost, h.tgl, h.kd_transaksi into v_ispost, v_tgl, v_kode
                  from ivarto_db3.bukti h where h.ibukti = v_id for share;
            when 'bukti4' then
                select h.ispost, h.tgl, h.kd_transaksi into v_ispost, v_tgl, v_kode
                  from ivarto_db3.bukti4 h where h.ibukti = v_id for share;
            when 'bukti_mkl' then
                select h.ispost, h.tgl, h.kd_transaksi into v_ispost, v_tgl, v_kode
                  from ivarto_db3.bukti_mkl h where h.ibukti = v_id for share;
            else
                select h.ispost, h.tgl, h.kd_transaksi into v_ispost, v_tgl, v_kode
                  from ivarto_db3.bukti2 h where h.ibukti = v_id for share;
        end case;
        if v_ispost is null then
            -- A header being deleted takes its lines with it.
            continue when tg_op = 'DELETE';
            raise exception 'Data MASTER (IBUKTI %) belum disimpan, baris tidak bisa disimpan !', v_id
                using errcode = 'P0001';
        end if;
        if v_ispost = '1' then
            raise exception '%', ivarto_db3.pesan_sudah_post() using errcode = 'P0001';
        end if;
        if not v_pelihara then
            perform ivarto_db3.cek_hak_input(v_kode);
        end if;
        perform ivarto_db3.cek_tutup_buku(v_tgl);
    end loop;
    if tg_op = 'DELETE' then
        return old;
    end if;
    perform ivarto_db3.cek_qty(v_kode,
        array['QTY1', 'QTY2', 'QTY3', 'QTY4', 'QTY5', 'QTY6', 'QTY7', 'QTY8', 'QTY9', 'QTY10',
              'RASIO', 'RASIO2'],
        array[new.qty1, new.qty2, new.qty3, new.qty4, new.qty5, new.qty6, new.qty7, new.qty8,
              new.qty9, new.qty10, new.rasio, new.rasio2]);
    -- The softcone window records the machine operator of a line in OPR_INSERT; every other
    -- line is stamped with the writing user.
    if tg_op = 'INSERT' then
        new.tgl_insert := localtimestamp(0);
        if v_kode <> '791' or nullif(btrim(new.opr_insert), '') is null then
            new.opr_insert := ivarto_db3.pengguna_sesi();
        end if;
    else
        new.tgl_insert := old.tgl_insert;
        if v_kode <> '791' or nullif(btrim(new.opr_insert), '') is null then
            new.opr_insert := old.opr_insert;
        end if;
    end if;
    return new;
end
$$;

-- Numbers a posted header at the commit of its posting transaction (deferred), so the
-- series' counter row is locked only while the transaction commits.
create or replace function ivarto_db3.trg_bukti_nomor() returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_ispost varchar(1);
    v_nota   varchar(22);
    v_kode   varchar(3);
    v_tgl    timestamp;
    v_baru   varchar(22);
begin
    case tg_table_name
        when 'bukti' then
            select h.ispost, h.no_nota, h.kd_transaksi, h.tgl into v_ispost, v_nota, v_kode, v_tgl
              from ivarto_db3.bukti h where h.ibukti = new.ibukti;
        when 'bukti4' then
            select h.ispost, h.no_nota, h.kd_transaksi, h.tgl into v_ispost, v_nota, v_kode, v_tgl
              from ivarto_db3.bukti4 h where h.ibukti = new.ibukti;
        when 'bukti_mkl' then
            select h.ispost, h.no_nota, h.kd_transaksi, h.tgl into v_ispost, v_nota, v_kode, v_tgl
              from ivarto_db3.bukti_mkl h where h.ibukti = new.ibukti;
        else
            select h.ispost, h.no_nota, h.kd_transaksi, h.tgl into v_ispost, v_nota, v_kode, v_tgl
              from ivarto_db3.bukti2 h where h.ibukti = new.ibukti;
    end case;
    if v_ispost is distinct from '1' or v_nota is not null then
        return null;
    end if;
    v_baru := ivarto_db3.nomor_berikut(ivarto_db3.seri_nomor(v_kode), v_kode, '-',
                                       pg_catalog.date_trunc('day', v_tgl));
    insert into ivarto_db3.nomor_dokumen (no_nota, sumber, ibukti)
    values (v_baru, tg_table_name, new.ibukti);
    case tg_table_name
        when 'bukti' then
            update ivarto_db3.bukti h set no_nota = v_baru where h.ibukti = new.ibukti;
        when 'bukti4' then
            update ivarto_db3.bukti4 h set no_nota = v_baru where h.ibukti = new.ibukti;
        when 'bukti_mkl' then
            update ivarto_db3.bukti_mkl h set no_nota = v_baru where h.ibukti = new.ibukti;
        else
            update ivarto_db3.bukti2 h set no_nota = v_baru where h.ibukti = new.ibukti;
    end case;
    update ivarto_db3.kartu_stok k set no_nota = v_baru
     where k.sumber = tg_table_name and k.ibukti = new.ibukti;
    return null;
end
$$;

revoke all on function ivarto_db3.trg_bukti_nomor() from public;

do $$
declare
    t text;
begin
    foreach t in array array['bukti', 'bukti4', 'bukti_mkl', 'bukti2']
    loop
        execute format('create constraint trigger %1$s_nomor after insert or update of ispost'
                       ' on ivarto_db3.%1$I deferrable initially immediate for each row'
                       ' when (new.ispost = ''1'' and new.no_nota is null)'
                       ' execute function ivarto_db3.trg_bukti_nomor()', t);
    end loop;
end
$$;

-- Unposting finds the one document of a number through the register.
create or replace function ivarto_db3.unpost(p_no_nota text) returns void
    language plpgsql
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_nota   text := btrim(coalesce(p_no_nota, ''));
    v_tabel  text;
    v_ibukti bigint;
    v_ispost varchar(1);
begin
    if not pg_has_role(current_user, 'varto_approver', 'MEMBER') then
        raise exception 'Maaf, Anda tidak berhak melakukan UNPOST !' using errcode = '42501';
    end if;
    if v_nota = '' then
        raise exception 'Silahkan Masukkan No.Nota Unpostnya...' using errcode = 'P0001';
    end if;
    select n.sumber, n.ibukti into v_tabel, v_ibukti
      from ivarto_db3.nomor_dokumen n where n.no_nota = v_nota;
    if v_tabel is null or v_tabel not in ('bukti', 'bukti4', 'bukti_mkl', 'bukti2') then
        raise exception 'NO.NOTA : % tidak ditemukan !', v_nota using errcode = 'P0001';
    end if;
    execute format('select h.ispost from ivarto_db3.%I h where h.ibukti = $1 and h.no_nota = $2'
                   ' for update', v_tabel)
        into v_ispost
        using v_ibukti, v_nota;
    if v_ispost is null then
        raise exception 'NO.NOTA : % tidak ditemukan !', v_nota using errcode = 'P0001';
    end if;
    if v_ispost <> '1' then
        raise exception 'NO.NOTA : % belum di-POST, tidak perlu di-UNPOST !', v_nota
            using errcode = 'P0001';
    end if;
    perform set_config('kalimbo.unpost', v_tabel || ':' || v_ibukti, true);
    execute format('update ivarto_db3.%I set ispost = ''0'' where ibukti = $1', v_tabel)
        using v_ibukti;
    perform set_config('kalimbo.unpost', '', true);
end
$$;

-- Requests: the server stamps them; only an approver executes one, and executing it unposts
-- the one document of its number at once.
create or replace function ivarto_db3.trg_permintaan_unpost() returns trigger
    language plpgsql
    as $$
begin
    if tg_op = 'INSERT' then
        new.no_nota := btrim(new.no_nota);
        new.kd_transaksi := left(new.no_nota, 3);
        new.tgl_insert := localtimestamp(0);
        new.opr_insert := ivarto_db3.pengguna_sesi();
        new.status := 'BARU';
        new.tgl_update := null;
        new.opr_update := null;
        new.pesan_admin := null;
        return new;
    end if;
    if tg_op = 'DELETE' then
        if not ivarto_db3.is_admin() then
            raise exception 'Maaf, permintaan UNPOST tidak bisa dihapus !' using errcode = '42501';
        end if;
        return old;
    end if;
    if old.status = 'SUKSES' then
        raise exception 'Status SUKSES tidak bisa dieksekusi lagi !' using errcode = 'P0001';
    end if;
    if not pg_has_role(current_user, 'varto_approver', 'MEMBER') then
        raise exception 'Maaf, tidak bisa di-EDIT, buat NO TIKET baru saja !' using errcode = '42501';
    end if;
    if (new.no_tiket, new.jenis, new.no_nota, new.kd_transaksi, new.alasan, new.tgl_insert,
        new.opr_insert)
       is distinct from (old.no_tiket, old.jenis, old.no_nota, old.kd_transaksi, old.alasan,
                         old.tgl_insert, old.opr_insert) then
        raise exception 'Maaf, tidak bisa di-EDIT, buat NO TIKET baru saja !' using errcode = 'P0001';
    end if;
    new.opr_update := ivarto_db3.pengguna_sesi();
    new.tgl_update := localtimestamp(0);
    if new.status in ('OK', 'SUKSES') then
        perform ivarto_db3.unpost(old.no_nota);
        new.status := 'SUKSES';
    end if;
    return new;
end
$$;
