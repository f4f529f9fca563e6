-- Stock per batch of a station place before an instant, at a cost that does not depend on where
-- the instant lies in the history.
--
-- kartu_stok_umur keeps, per batch of the station places (the key of kartu_stok_saldo), the
-- instant of its first and of its last ledger row. Before an instant T a batch holds
--   nothing                          when its first row is at or after T,
--   its running total (saldo)        when its last row is before T,
--   the sum of its own rows before T when T lies in (first, last].
-- The third kind are the batches in process at T, found through a GiST index on the life span;
-- their rows come from a per-batch index. The second kind is limited to the batches that still
-- hold goods (kartu_stok_saldo.isi): an emptied batch whose last row lies before T held nothing.
-- The warehouse (long-lived stock, its own totals) and jet dyeing are left out.

create table ivarto_db3.kartu_stok_umur (
    kd_lokasi     varchar(6)   not null,
    kd_sub_lokasi varchar(12)  not null,
    jns_lokasi    varchar(10)  not null,
    kd_item       varchar(50)  not null,
    kd_warna      varchar(6)   not null,
    no_batch      varchar(50)  not null,
    tgl_awal      timestamp(0) not null,
    tgl_akhir     timestamp(0) not null,
    -- (first, last]: the instants at which part of the batch's rows lie before
    umur          tsrange generated always as (tsrange(tgl_awal, tgl_akhir, '(]')) stored,
    primary key (kd_lokasi, kd_item, kd_warna, no_batch, kd_sub_lokasi, jns_lokasi)
);
create index kartu_stok_umur_rentang on ivarto_db3.kartu_stok_umur using gist (umur);

-- The rows of one batch up to an instant (and the life span of a batch after an unpost).
create index kartu_stok_batch on ivarto_db3.kartu_stok (kd_lokasi, kd_item, kd_warna, no_batch, tgl)
    include (kd_sub_lokasi, jns_lokasi, qty_in, qty_out, qty_in2, qty_out2)
    where kd_lokasi in ('10', '21', '22', '40');

grant select, insert, update, delete on ivarto_db3.kartu_stok_umur to varto_stok_owner;
grant select on ivarto_db3.kartu_stok to varto_stok_owner;
grant select on ivarto_db3.kartu_stok_umur to varto_operator, varto_kerja;

-- Widens the span of the batches that got rows; after a delete (unpost) the batches that lost
-- rows take their span from what is left, or disappear. The affected spans are locked first, so
-- that the span is read from the ledger after concurrent posters of the same batch committed.
create or replace function ivarto_db3.trg_kartu_stok_umur() returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, ivarto_db3, pg_temp
    as $$
begin
    if tg_op = 'INSERT' then
        insert into ivarto_db3.kartu_stok_umur as t
            (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, no_batch, tgl_awal, tgl_akhir)
        select k.kd_lokasi, coalesce(k.kd_sub_lokasi, ''), k.jns_lokasi, k.kd_item, k.kd_warna,
               k.no_batch, min(k.tgl), max(k.tgl)
        from perubahan k
        where k.kd_lokasi in ('10', '21', '22', '40')
        group by 1, 2, 3, 4, 5, 6
        order by 1, 4, 5, 6, 2, 3
        on conflict (kd_lokasi, kd_item, kd_warna, no_batch, kd_sub_lokasi, jns_lokasi)
        do update set tgl_awal = least(t.tgl_awal, excluded.tgl_awal),
                      tgl_akhir = greatest(t.tgl_akhir, excluded.tgl_akhir);
        return null;
    end if;

    perform 1
    from ivarto_db3.kartu_stok_umur t
    join (select distinct k.kd_lokasi, coalesce(k.kd_sub_lokasi, '') as kd_sub_lokasi,
                 k.jns_lokasi, k.kd_item, k.kd_warna, k.no_batch
          from perubahan k
          where k.kd_lokasi in ('10', '21', '22', '40')) u
      using (kd_lokasi, kd_item, kd_warna, no_batch, kd_sub_lokasi, jns_lokasi)
    order by t.kd_lokasi, t.kd_item, t.kd_warna, t.no_batch, t.kd_sub_lokasi, t.jns_lokasi
    for update of t;

    with sisa as (
        select u.kd_lokasi, u.kd_sub_lokasi, u.jns_lokasi, u.kd_item, u.kd_warna, u.no_batch,
               min(k.tgl) as tgl_awal, max(k.tgl) as tgl_akhir
        from (select distinct k.kd_lokasi, coalesce(k.kd_sub_lokasi, '') as kd_sub_lokasi,
                     k.jns_lokasi, k.kd_item, k.kd_warna, k.no_batch
              from perubahan k
              where k.kd_lokasi in ('10', '21', '22', '40')) u
        left join ivarto_db3.kartu_stok k
          on k.kd_lokasi = u.kd_lokasi and k.kd_item = u.kd_item and k.kd_warna = u.kd_warna
         and k.no_batch = u.no_batch and coalesce(k.kd_sub_lokasi, '') = u.kd_sub_lokasi
         and k.jns_lokasi = u.jns_lokasi
         and k.kd_lokasi in ('10', '21', '22', '40')
        group by 1, 2, 3, 4, 5, 6
    ),
    hapus as (
        delete from ivarto_db3.kartu_stok_umur t
        using sisa s
        where s.tgl_awal is null
          and (t.kd_lokasi, t.kd_item, t.kd_warna, t.no_batch, t.kd_sub_lokasi, t.jns_lokasi)
            = (s.kd_lokasi, s.kd_item, s.kd_warna, s.no_batch, s.kd_sub_lokasi, s.jns_lokasi)
    )
    update ivarto_db3.kartu_stok_umur t
       set tgl_awal = s.tgl_awal, tgl_akhir = s.tgl_akhir
      from sisa s
     where s.tgl_awal is not null
       and (t.kd_lokasi, t.kd_item, t.kd_warna, t.no_batch, t.kd_sub_lokasi, t.jns_lokasi)
         = (s.kd_lokasi, s.kd_item, s.kd_warna, s.no_batch, s.kd_sub_lokasi, s.jns_lokasi);
    return null;
end
$$;
alter function ivarto_db3.trg_kartu_stok_umur() owner to varto_stok_owner;
revoke all on function ivarto_db3.trg_kartu_stok_umur() from public;

create trigger kartu_stok_umur_tambah after insert on ivarto_db3.kartu_stok
    referencing new table as perubahan
    for each statement execute function ivarto_db3.trg_kartu_stok_umur();
create trigger kartu_stok_umur_kurang after delete on ivarto_db3.kartu_stok
    referencing old table as perubahan
    for each statement execute function ivarto_db3.trg_kartu_stok_umur();

insert into ivarto_db3.kartu_stok_umur
    (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_item, kd_warna, no_batch, tgl_awal, tgl_akhir)
select k.kd_lokasi, coalesce(k.kd_sub_lokasi, ''), k.jns_lokasi, k.kd_item, k.kd_warna,
       k.no_batch, min(k.tgl), max(k.tgl)
from ivarto_db3.kartu_stok k
where k.kd_lokasi in ('10', '21', '22', '40')
group by 1, 2, 3, 4, 5, 6;
analyze ivarto_db3.kartu_stok_umur;

-- What each batch of a station place (of one kind of place, or of every kind when p_jns is null)
-- held before an instant (rows dated before it), batches holding nothing then left out. A
-- batch in process at the instant adds up its rows on the nearer side of it: those before, or
-- its running total less those after (a batch without number lives as long as its item).
create or replace function ivarto_db3.stok_batch_sebelum(p_lokasi text, p_jns text,
                                                         p_saat timestamp)
    returns table (kd_item varchar, kd_sub_lokasi varchar, jns_lokasi varchar, kd_warna varchar,
                   no_batch varchar, qty_in numeric, qty_out numeric, qty_in2 numeric,
                   qty_out2 numeric)
    language sql stable
    as $$
    with proses as materialized (
        select u.kd_item, u.kd_sub_lokasi, u.jns_lokasi, u.kd_warna, u.no_batch,
               p_saat - u.tgl_awal <= u.tgl_akhir - p_saat as awal
        from ivarto_db3.kartu_stok_umur u
        where u.umur @> p_saat and u.kd_lokasi = p_lokasi
          and (p_jns is null or u.jns_lokasi = p_jns)
    )
    select x.kd_item, x.kd_sub_lokasi, x.jns_lokasi, x.kd_warna, x.no_batch,
           sum(x.qty_in), sum(x.qty_out), sum(x.qty_in2), sum(x.qty_out2)
    from (
        -- in process, nearer its start: its own rows before the instant
        select u.kd_item, u.kd_sub_lokasi, u.jns_lokasi, u.kd_warna, u.no_batch,
               k.qty_in, k.qty_out, k.qty_in2, k.qty_out2
        from proses u
        join ivarto_db3.kartu_stok k
          on k.kd_lokasi = p_lokasi and k.kd_item = u.kd_item and k.kd_warna = u.kd_warna
         and k.no_batch = u.no_batch and k.tgl < p_saat
         and coalesce(k.kd_sub_lokasi, '') = u.kd_sub_lokasi and k.jns_lokasi = u.jns_lokasi
         and k.kd_lokasi in ('10', '21', '22', '40')
        where u.awal
        union all
        -- in process, nearer its end: its running total less its rows from the instant on
        select s.kd_item, s.kd_sub_lokasi, s.jns_lokasi, s.kd_warna, s.no_batch,
               s.qty_in, s.qty_out, s.qty_in2, s.qty_out2
        from proses u
        join ivarto_db3.kartu_stok_saldo s
          on s.kd_lokasi = p_lokasi and s.kd_item = u.kd_item and s.kd_warna = u.kd_warna
         and s.no_batch = u.no_batch and s.kd_sub_lokasi = u.kd_sub_lokasi
         and s.jns_lokasi = u.jns_lokasi
        where not u.awal
        union all
        select u.kd_item, u.kd_sub_lokasi, u.jns_lokasi, u.kd_warna, u.no_batch,
               -k.qty_in, -k.qty_out, -k.qty_in2, -k.qty_out2
        from proses u
        join ivarto_db3.kartu_stok k
          on k.kd_lokasi = p_lokasi and k.kd_item = u.kd_item and k.kd_warna = u.kd_warna
         and k.no_batch = u.no_batch and k.tgl >= p_saat
         and coalesce(k.kd_sub_lokasi, '') = u.kd_sub_lokasi and k.jns_lokasi = u.jns_lokasi
         and k.kd_lokasi in ('10', '21', '22', '40')
        where not u.awal
        union all
        -- finished moving before the instant and still holding goods
        select s.kd_item, s.kd_sub_lokasi, s.jns_lokasi, s.kd_warna, s.no_batch,
               s.qty_in, s.qty_out, s.qty_in2, s.qty_out2
        from ivarto_db3.kartu_stok_saldo s
        join ivarto_db3.kartu_stok_umur u
          on u.kd_lokasi = s.kd_lokasi and u.kd_item = s.kd_item and u.kd_warna = s.kd_warna
         and u.no_batch = s.no_batch and u.kd_sub_lokasi = s.kd_sub_lokasi
         and u.jns_lokasi = s.jns_lokasi
        where s.kd_lokasi = p_lokasi and s.isi and u.tgl_akhir < p_saat
          and (p_jns is null or s.jns_lokasi = p_jns)
    ) x
    group by 1, 2, 3, 4, 5
    having sum(x.qty_in) <> sum(x.qty_out) or sum(x.qty_in2) <> sum(x.qty_out2)
$$;

grant execute on function ivarto_db3.stok_batch_sebelum(text, text, timestamp) to varto_operator,
    varto_kerja;
