-- Jet-dyeing WIP: the work table's odd figures are pieces and its even ones metres. A
-- construction counted in pieces ('POTONG') now shows its quantity as pieces, where the window
-- turns pieces into kilograms; before, it stood under metres and its kilograms were always 0.
-- Constructions in metres keep their rolls (pieces of fabric) and metres as before.
create or replace function ivarto_db3.proc_wip_jetdyeing(p_awal timestamp, p_akhir timestamp)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
declare
    v_dari   timestamp := pg_catalog.date_trunc('day', p_awal);
    v_sampai timestamp := pg_catalog.date_trunc('day', p_akhir) + interval '1 day';
begin
    insert into ivarto_work.wip_jetdyeing
        (kd_konstruksi, nama_konstruksi, qty_awl, qty_awl2, qty1, qty2, qty3, qty4, qty5, qty6,
         qty7, qty8, qty9, qty10, qty11, qty12, qty13, qty14, qty15, rasio2, satuan)
    select m.kd_konstruksi, m.nama,
           case when m.potong then m.awal2 else m.awal1 end,
           case when m.potong then 0 else m.awal2 end,
           case when m.potong then m.in810_2 else m.in810_1 end,
           case when m.potong then 0 else m.in810_2 end,
           case when m.potong then m.in811_2 else m.in811_1 end,
           case when m.potong then 0 else m.in811_2 end,
           case when m.potong then m.out812_2 else m.out812_1 end,
           case when m.potong then 0 else m.out812_2 end,
           case when m.potong then m.in813_2 else m.in813_1 end,
           case when m.potong then 0 else m.in813_2 end,
           case when m.potong then m.out814_2 else m.out814_1 end,
           case when m.potong then 0 else m.out814_2 end,
           0, 0, 0, 0, 0, m.rasio, m.satuan
    from (
        select k.kd_konstruksi, max(coalesce(c.nama_konstruksi, c.sub_kelompok)) as nama,
               coalesce(k.satuan, max(c.satuan)) = 'POTONG' as potong,
               coalesce(sum(k.qty_in - k.qty_out) filter (where k.tgl < v_dari and k.kd_transaksi <> '811'), 0) as awal1,
               coalesce(sum(k.qty_in2 - k.qty_out2) filter (where k.tgl < v_dari and k.kd_transaksi <> '811'), 0) as awal2,
               coalesce(sum(k.qty_in) filter (where k.tgl >= v_dari and k.kd_transaksi = '810'), 0) as in810_1,
               coalesce(sum(k.qty_in2) filter (where k.tgl >= v_dari and k.kd_transaksi = '810'), 0) as in810_2,
               coalesce(sum(k.qty_in) filter (where k.tgl >= v_dari and k.kd_transaksi = '811'), 0) as in811_1,
               coalesce(sum(k.qty_in2) filter (where k.tgl >= v_dari and k.kd_transaksi = '811'), 0) as in811_2,
               coalesce(sum(k.qty_out) filter (where k.tgl >= v_dari and k.kd_transaksi = '812'), 0) as out812_1,
               coalesce(sum(k.qty_out2) filter (where k.tgl >= v_dari and k.kd_transaksi = '812'), 0) as out812_2,
               coalesce(sum(k.qty_in) filter (where k.tgl >= v_dari and k.kd_transaksi = '813'), 0) as in813_1,
               coalesce(sum(k.qty_in2) filter (where k.tgl >= v_dari and k.kd_transaksi = '813'), 0) as in813_2,
               coalesce(sum(k.qty_out) filter (where k.tgl >= v_dari and k.kd_transaksi = '814'), 0) as out814_1,
               coalesce(sum(k.qty_out2) filter (where k.tgl >= v_dari and k.kd_transaksi = '814'), 0) as out814_2,
               max(c.rasio) as rasio, coalesce(k.satuan, max(c.satuan)) as satuan
        from ivarto_db3.kartu_stok k
        left join ivarto_db3.vkonstruksi_jetdyeing c on c.kd_konstruksi = k.kd_konstruksi
        where k.kd_lokasi = 'JD' and k.tgl < v_sampai
          and (k.kd_transaksi <> '811' or k.kd_item1 = '811')
        group by k.kd_konstruksi, k.satuan
    ) m;
end
$$;
