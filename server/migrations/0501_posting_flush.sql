-- Posting without holding the series' counter row through the disk write.
--
-- The number is given at the commit and the counter row stays locked until the commit ends.
-- With a durable commit that includes the wait for the WAL flush, so every clerk posting a code
-- waited in line for every other clerk's disk write. The entry window therefore commits its
-- posting transaction without waiting for the flush (synchronous_commit off, for that
-- transaction only) and then, before it tells the clerk anything, commits one small
-- transaction that does wait: the WAL is written in order, so once that later commit is on disk,
-- so is the posting and every posting numbered before it. A crash in between loses a tail of
-- postings that no clerk was told about, never one in the middle of a series, so the numbers
-- stay without gaps. Other sessions may see a posting a moment before it is on disk; anything
-- they commit on the strength of it lies later in the WAL and is on disk only after it.

create or replace function ivarto_db3.pastikan_tersimpan() returns void
language plpgsql volatile as $$
begin
    -- A transactional WAL record gives this transaction an id, so its commit waits for the
    -- flush (a transaction that writes nothing commits without waiting).
    perform pg_catalog.pg_logical_emit_message(true, 'kalimbo', 'tersimpan');
end
$$;
comment on function ivarto_db3.pastikan_tersimpan() is
    'Returns when everything this session committed before is on disk.';
