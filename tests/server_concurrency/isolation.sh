#!/bin/bash
# Runs one isolation spec (two or more sessions stepping in a fixed order, waits detected by
# the server's lock manager) and compares its output with the expected .out file beside it.
set -euo pipefail
spec=$1
if [[ -z ${KALIMBO_TEST_CONNINFO:-} ]]; then
    echo "KALIMBO_TEST_CONNINFO is not set: it must name a migrated database with demo data" >&2
    exit 1
fi
tester=/usr/lib/postgresql/15/lib/pgxs/src/test/isolation/isolationtester
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
"$tester" "$KALIMBO_TEST_CONNINFO" <"$spec" >"$actual" 2>&1
diff -u "${spec%.spec}.out" "$actual"
