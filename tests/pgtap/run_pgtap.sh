#!/bin/bash
# Runs one pgTAP file against the migrated, demo-loaded database of KALIMBO_TEST_CONNINFO.
set -euo pipefail
file=$1
if [[ -z ${KALIMBO_TEST_CONNINFO:-} ]]; then
    echo "KALIMBO_TEST_CONNINFO is not set: it must name a migrated database with demo data" >&2
    exit 1
fi
# pg_prove hands its options to psql one by one, so the conninfo is passed as PG* variables.
for pair in $KALIMBO_TEST_CONNINFO; do
    key=${pair%%=*}
    value=${pair#*=}
    case $key in
        host) export PGHOST=$value ;;
        port) export PGPORT=$value ;;
        dbname) export PGDATABASE=$value ;;
        user) export PGUSER=$value ;;
        password) export PGPASSWORD=$value ;;
        *) echo "run_pgtap.sh: conninfo key $key is not supported" >&2; exit 1 ;;
    esac
done
# Files run in parallel; the first to find pgTAP missing installs it, the others retry.
for attempt in 1 2 3 4 5; do
    if psql -X -q -v ON_ERROR_STOP=1 -c 'create extension if not exists pgtap' >/dev/null 2>&1; then
        break
    fi
    if ((attempt == 5)); then
        psql -X -q -v ON_ERROR_STOP=1 -c 'create extension if not exists pgtap'
        exit 1
    fi
    sleep 1
done
exec pg_prove --verbose --failures "$file"
