-- Posting numbers its ledger rows, and unposting deletes them, by source table and document.
-- The trigger's table name is of type name, whose collation is "C"; compared under that
-- collation, the ledger's text column could not bound its (sumber, ibukti) index, so each of
-- those statements read the whole index, and posting slowed down as the ledger grew. The name
-- is now compared as text under the column's own collation.

CREATE OR REPLACE FUNCTION ivarto_db3.trg_bukti_nomor()
 RETURNS trigger
 LANGUAGE plpgsql
 SECURITY DEFINER
 SET search_path TO 'pg_catalog', 'ivarto_db3', 'pg_temp'
AS $function$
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
     where k.sumber = tg_table_name::text collate "default" and k.ibukti = new.ibukti;
    return null;
end
$function$

;

CREATE OR REPLACE FUNCTION ivarto_db3.trg_bukti_kartu_stok()
 RETURNS trigger
 LANGUAGE plpgsql
 SECURITY DEFINER
 SET search_path TO 'pg_catalog', 'ivarto_db3', 'pg_temp'
AS $function$
begin
    if tg_op = 'UPDATE' and old.ispost = '1' and new.ispost = '0' then
        delete from ivarto_db3.kartu_stok where sumber = tg_table_name::text collate "default" and ibukti = old.ibukti;
    elsif new.ispost = '1' and (tg_op = 'INSERT' or old.ispost = '0') then
        perform ivarto_db3.kartu_stok_tulis(tg_table_name, new.ibukti);
    end if;
    return null;
end
$function$

;
