-- The stock per batch of a station place before an instant (stok_batch_sebelum) is the ledger's
-- sum of the batch's rows dated before it, and the life spans it reads are the ledger's first and
-- last row per batch: on the demo history at instants from its start to after its end, and on a
-- fixture of documents dated back among later ones, a batch emptied and a document unposted
-- again. One snapshot, so that sessions posting meanwhile do not count.
begin isolation level repeatable read;
select plan(7);

create temporary table t (kode text) on commit drop;
insert into t values ('T' || to_char(pg_backend_pid(), 'FM0000000'));
update ivarto_db3.sub_lokasi set jns_lokasi = 'PROSES' where kd_sub_lokasi in ('21-10000', '22-10000');
update ivarto_db3.sub_lokasi set jns_lokasi = 'LOKASI'
 where kd_sub_lokasi in ('10-00000', '21-00000', '22-00000');

create function pg_temp.dok(p_kode text, p_tgl timestamp, p_stasiun text, p_sub text,
                            p_sub2 text, p_batch text, p_q1 numeric, p_q2 numeric, p_q6 numeric,
                            p_q7 numeric)
    returns text language plpgsql as $$
declare
    v_id bigint;
begin
    insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup, jenis)
    values (p_kode, p_tgl, '220', '1', 'A', '-')
    returning ibukti into v_id;
    insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna,
                                         no_batch, qty1, qty2, qty6, qty7)
    select v_id, p_stasiun || '.' || t.kode, p_sub, p_sub2, 'W0001', p_batch, p_q1, p_q2, p_q6,
           p_q7
    from t;
    update ivarto_db3.bukti set ispost = '1' where ibukti = v_id;
    return (select no_nota from ivarto_db3.bukti where ibukti = v_id);
end
$$;

-- Every station place at instants across the demo history and the fixture's months.
create temporary table saat (lokasi text, t timestamp) on commit drop;
create function pg_temp.saat() returns void language sql as $$
    delete from saat;
    insert into saat
    select distinct l, x.t
    from unnest(array['10', '21', '22', '40']) l,
         (select min(tgl) as t from ivarto_db3.kartu_stok
          union all select min(tgl) + interval '1 second' from ivarto_db3.kartu_stok
          union all select min(tgl) + (max(tgl) - min(tgl)) / 3 from ivarto_db3.kartu_stok
          union all select date_trunc('month', max(tgl)) from ivarto_db3.kartu_stok
          union all select max(tgl) from ivarto_db3.kartu_stok
          union all select max(tgl) + interval '1 day' from ivarto_db3.kartu_stok
          union all select timestamp '2043-03-10 00:00'
          union all select timestamp '2043-03-12 08:00'
          union all select timestamp '2043-03-12 08:00:01'
          union all select timestamp '2043-04-01 00:00') x
    where x.t is not null;
$$;

-- Compares with the ledger, returning the rows that differ (none: the same).
create function pg_temp.beda(p_jns text) returns bigint language sql as $$
    with fungsi as (
        select s.lokasi, s.t, b.kd_item, b.kd_sub_lokasi, b.jns_lokasi, b.kd_warna, b.no_batch,
               b.qty_in - b.qty_out as kg, b.qty_in2 - b.qty_out2 as pcs
        from saat s, ivarto_db3.stok_batch_sebelum(s.lokasi, p_jns, s.t) b
    ),
    buku as (
        select s.lokasi, s.t, k.kd_item, coalesce(k.kd_sub_lokasi, '') as kd_sub_lokasi,
               k.jns_lokasi, k.kd_warna, k.no_batch, sum(k.qty_in - k.qty_out) as kg,
               sum(k.qty_in2 - k.qty_out2) as pcs
        from saat s
        join ivarto_db3.kartu_stok k on k.kd_lokasi = s.lokasi and k.tgl < s.t
        where p_jns is null or k.jns_lokasi = p_jns
        group by 1, 2, 3, 4, 5, 6, 7
        having sum(k.qty_in) <> sum(k.qty_out) or sum(k.qty_in2) <> sum(k.qty_out2)
    )
    select count(*) from ((table fungsi except all table buku)
                          union all (table buku except all table fungsi)) d
$$;

create function pg_temp.umur_beda() returns bigint language sql as $$
    with buku as (
        select kd_lokasi, coalesce(kd_sub_lokasi, '') as kd_sub_lokasi, jns_lokasi, kd_item,
               kd_warna, no_batch, min(tgl) as a, max(tgl) as z
        from ivarto_db3.kartu_stok where kd_lokasi in ('10', '21', '22', '40')
        group by 1, 2, 3, 4, 5, 6
    ),
    umur as (
        select kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, no_batch, tgl_awal,
               tgl_akhir
        from ivarto_db3.kartu_stok_umur
    )
    select count(*) from ((table umur except all table buku)
                          union all (table buku except all table umur)) d
$$;

select pg_temp.saat();
select is(pg_temp.beda(null), 0::bigint, 'demo history: each batch before each instant as the ledger sums it');
select ok((select count(distinct s.lokasi) from saat s, ivarto_db3.stok_batch_sebelum(s.lokasi, null, s.t) b) >= 3,
          'the demo history holds stock before the instants in several places');

-- Results, handovers dated back among later ones, a batch emptied exactly at an instant asked
-- for, and a handover unposted again.
create temporary table nota (nama text, no_nota text) on commit drop;
insert into nota
select '792', pg_temp.dok('792', '2043-03-12 08:00', '21', '21-00000', null, 'B1', 5, 4, 0, 0)
union all
select '795', pg_temp.dok('795', '2043-03-20 08:00', '21', '21-00000', '22-10000', 'B1', 0, 2, 0, 2)
union all
select '792b', pg_temp.dok('792', '2043-03-10 00:00', '21', '21-00000', null, 'B2', 3, 3, 0, 0)
union all
select '795b', pg_temp.dok('795', '2043-03-12 08:00', '21', '21-00000', '22-10000', 'B2', 0, 3, 0, 3)
union all
select '795c', pg_temp.dok('795', '2043-03-11 08:00', '21', '21-00000', '22-10000', 'B1', 0, 1, 0, 1)
union all
select '793', pg_temp.dok('793', '2043-03-25 08:00', '22', '22-00000', null, 'B1', 2, 2, 0, 0);
select ivarto_db3.unpost(no_nota) from nota where nama in ('795', '793');

select pg_temp.saat();
select is(pg_temp.beda(null), 0::bigint, 'after back-dated documents and unposts: as the ledger sums it');
select is(pg_temp.beda('LOKASI'), 0::bigint, 'the same for the stock places alone');
select is(pg_temp.umur_beda(), 0::bigint, 'life spans = first and last ledger row of each batch');
select results_eq(
    $$ select b.no_batch, b.qty_in - b.qty_out
       from ivarto_db3.stok_batch_sebelum('21', 'LOKASI', '2043-03-12 08:00:01') b, t
       where b.kd_item = '21.' || t.kode order by 1 $$,
    $$ values ('B1'::varchar, 4::numeric) $$,
    'B2 emptied at 08:00 holds nothing after it; B1 holds what came in less the back-dated 1 kg');
select is((select count(*) from ivarto_db3.kartu_stok_umur u, t
            where u.kd_item = '22.' || t.kode),
          0::bigint, 'a batch whose only document was unposted has no life span');

select * from finish();
rollback;
