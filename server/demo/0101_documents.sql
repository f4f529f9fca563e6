-- Demo documents: four months of consistent production, handovers, corrections, toll
-- processing, jet dyeing and warehouse movements; the last chains are still open (unposted).
select public.kalimbo_demo_rantai(date '2026-09-01', date '2026-12-10', 150, 3, 4);
