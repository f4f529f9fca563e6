-- The after-posting procedure finds every posted dyeing document of an order by its order
-- number (NO_BUKTI). The warehouse table has had that index from the start; without it on the
-- department's table every posting read all of its headers, so posting slowed down as the years
-- of documents grew.
create index if not exists bukti_no_bukti on ivarto_db3.bukti (no_bukti);
