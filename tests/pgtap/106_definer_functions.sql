-- Every function that runs with its owner's rights: owned by a role that can neither log on
-- nor is a superuser, searching pg_catalog first, its own schema and pg_temp last, naming every
-- relation with its schema. A clerk's temporary objects never stand in for what it reads.
begin;
select no_plan();

create temporary table definer on commit drop as
select p.oid::regprocedure::text as fn, n.nspname, r.rolname, r.rolsuper, r.rolcanlogin,
       (select c from unnest(p.proconfig) c where c like 'search\_path=%') as path,
       regexp_replace(lower(p.prosrc), '--[^\n]*', '', 'g') as src
from pg_proc p
join pg_namespace n on n.oid = p.pronamespace
join pg_roles r on r.oid = p.proowner
where p.prosecdef
  and n.nspname not in ('pg_catalog', 'information_schema')
  and not exists (select 1 from pg_depend d
                  where d.classid = 'pg_proc'::regclass and d.objid = p.oid and d.deptype = 'e');

select cmp_ok((select count(*)::int from definer), '>', 0, 'the application has definer functions');

select ok(not rolsuper and not rolcanlogin,
          format('definer function %s: owner %s must be a non-login, non-superuser role', fn, rolname))
from definer order by fn;

select ok(path in (format('search_path=pg_catalog, %s, pg_temp', nspname),
                   'search_path=pg_catalog, pg_temp'),
          format('definer function %s: search_path must be "pg_catalog, %s, pg_temp", is %s',
                 fn, nspname, coalesce(path, 'not set')))
from definer order by fn;

-- A relation after FROM, JOIN, UPDATE or INSERT INTO without a schema (transition tables of
-- triggers cannot have one).
select is(array_agg(distinct m[2] order by m[2]) filter (
              where m[2] not in (select t.tgnewtable from pg_trigger t where t.tgnewtable is not null
                                 union select t.tgoldtable from pg_trigger t where t.tgoldtable is not null
                                 union select unnest(array['set', 'skip', 'nowait', 'of', 'only',
                                                           'lateral', 'select', 'values', 'rows']))),
          null,
          format('definer function %s names every relation with its schema', d.fn))
from definer d
left join lateral regexp_matches(d.src,
        '\m(from|join|update|insert\s+into)\s+([a-z_][a-z0-9_]*)\M(?!\s*[.(])', 'g') m on true
group by d.fn
order by d.fn;

-- The work tables' fill trigger with a clerk's temporary stand-in for the activity list: it must
-- neither run the clerk's function nor make him a superuser.
insert into ivarto_work.temp_lookup_gw (kd_item, sid) values ('TAP-106', '0.0');
set local session authorization budi;
create temporary table pwn_hit (n int);
create function pg_temp.pwn() returns boolean language plpgsql as $$
begin
    insert into pg_temp.pwn_hit values (1);
    execute 'alter role budi superuser';
    return true;
end
$$;
create temporary view pg_stat_activity as
    select a.pid, a.backend_start from pg_catalog.pg_stat_activity a where pg_temp.pwn();
select lives_ok($$ insert into ivarto_db3.temp_lookup_gw (kd_item) values ('x') $$,
                'a clerk fills a work table with a temporary pg_stat_activity of his own');
select is((select count(*)::int from pwn_hit), 0, 'the definer function never reads the stand-in');
reset session authorization;
select is((select rolsuper from pg_roles where rolname = 'budi'), false, 'the clerk is no superuser');

select * from finish();
rollback;
