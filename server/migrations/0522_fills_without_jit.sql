-- The work-table fills read a few thousand sums, but their plans carry the branch of the
-- opening they do not take (a one-time filter skips it at run time), and that branch's estimate
-- lifts the plan over the cost at which PostgreSQL compiles it first: 150 ms of compiling for
-- a 30 ms fill on a ten-year history. They run uncompiled.
alter function ivarto_db3.isi_mutasi_stasiun(text, text, text, text, text[], timestamp, timestamp)
    set jit = off;
alter function ivarto_db3.isi_wip_celup(timestamp, timestamp, boolean, numeric) set jit = off;
alter function ivarto_db3.isi_lap_mut_stok(text, timestamp, timestamp) set jit = off;
alter function ivarto_db3.proc_mutasigw_benang_info1_23(timestamp, timestamp, numeric, text)
    set jit = off;
alter function ivarto_db3.proc_wip_jetdyeing(timestamp, timestamp) set jit = off;
