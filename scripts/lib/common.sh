#!/bin/bash
# Shared steps of scripts/run and scripts/test: packages, build, private PostgreSQL cluster.
# Sourced, not run. Expects ROOT to be the project directory.

set -euo pipefail

# runuser and the package tools live in the system directories, which a minimal PATH leaves out.
export PATH="$PATH:/usr/sbin:/sbin"

PG_BIN=/usr/lib/postgresql/15/bin

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev libqt6sql6-psql libgl-dev libpq-dev libzint-dev libxlsxwriter-dev
    postgresql-15 postgresql-15-pgtap libtap-parser-sourcehandler-pgtap-perl
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth poppler-utils fonts-dejavu-core locales zbar-tools
)

log() { printf '== %s\n' "$*" >&2; }

# ensure_packages [EXTRA...]: installs the Debian packages that are missing (runs as root).
ensure_packages() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if ((${#missing[@]})); then
        log "installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
}

# build_project BUILD_DIR: configures once, then builds incrementally with Ninja.
build_project() {
    local dir=$1
    if [[ ! -f $dir/build.ninja ]]; then
        cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$dir" -- -j"$(nproc)"
}

# Makes a directory reachable for the postgres account (which runs the server).
open_path_for_postgres() {
    local d=$1
    while [[ $d != / ]]; do
        [[ -d $d ]] && chmod o+x "$d" 2>/dev/null || true
        d=$(dirname "$d")
    done
}

# pg_cluster_start DIR [throwaway]: creates (first time) and starts a private cluster in DIR.
# Unix socket in DIR/sock only, no TCP port; scram-sha-256 for every account except
# the local maintenance account, which root and postgres reach by peer authentication.
# A cluster that keeps real work keeps PostgreSQL's durable defaults; only a throwaway cluster
# (second argument "throwaway") trades crash safety for speed.
pg_cluster_start() {
    local dir=$1 kind=${2:-durable}
    mkdir -p "$dir"
    open_path_for_postgres "$dir"
    chown postgres:postgres "$dir"
    if [[ ! -f $dir/data/PG_VERSION ]]; then
        log "initdb $dir/data"
        runuser -u postgres -- "$PG_BIN/initdb" -D "$dir/data" -U postgres --auth-local=peer \
            --auth-host=reject -E UTF8 --locale=C.UTF-8 >/dev/null
        cat >"$dir/data/pg_hba.conf" <<HBA
local   all   postgres                peer map=maintenance
local   all   all                     scram-sha-256
HBA
        cat >"$dir/data/pg_ident.conf" <<IDENT
maintenance   root       postgres
maintenance   postgres   postgres
IDENT
        cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$dir/sock'
password_encryption = 'scram-sha-256'
max_connections = 100
shared_buffers = 256MB
work_mem = 32MB
log_min_messages = warning
log_statement = 'none'
CONF
        if [[ $kind == throwaway ]]; then
            cat >>"$dir/data/postgresql.conf" <<CONF
fsync = off
synchronous_commit = off
full_page_writes = off
CONF
        fi
    fi
    if [[ $kind != throwaway ]]; then
        # A cluster made before durability was kept gets the defaults back (reloaded below).
        sed -i -E '/^(fsync|synchronous_commit|full_page_writes) = off$/d' "$dir/data/postgresql.conf"
    fi
    mkdir -p "$dir/sock"
    chown postgres:postgres "$dir/sock"
    if ! runuser -u postgres -- "$PG_BIN/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
        runuser -u postgres -- "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w start >/dev/null
    else
        runuser -u postgres -- "$PG_BIN/pg_ctl" -D "$dir/data" reload >/dev/null
    fi
}

pg_cluster_stop() {
    local dir=$1
    runuser -u postgres -- "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}

# pg_create_db DIR NAME: creates the database when missing.
pg_create_db() {
    local dir=$1 name=$2
    if ! psql -h "$dir/sock" -U postgres -d postgres -tAc "select 1 from pg_database where datname='$name'" | grep -q 1; then
        createdb -h "$dir/sock" -U postgres "$name"
    fi
}
