#!/bin/sh
# A throw-away PostgreSQL cluster for the tests that run the stores on a server:
#   pg-cluster.sh start DIR   initialises a cluster in DIR and starts it, listening only on a
#                             socket in DIR (port 5432 of that socket: no network port is taken)
#   pg-cluster.sh stop DIR    stops it and removes DIR
# The server may not run as root: when the tests do (as in CI), it runs as "nobody".
set -eu
action=$1
dir=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || { echo "PostgreSQL is not installed (scripts/deps)" >&2; exit 1; }

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case $action in
start)
  [ -d "$dir/data" ] && as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown nobody "$dir"
  as_server "$bin/initdb" -D "$dir/data" --auth=trust -E UTF8 --locale=C.UTF-8 -U nidarel >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  # One user must give a password (the others are trusted): the connection window's tests.
  as_server sed -i '1i local all nidarel_motdepasse scram-sha-256' "$dir/data/pg_hba.conf"
  as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-p 5432 -k $dir -c listen_addresses='' -c fsync=off -c max_connections=200" start >/dev/null ||
    { cat "$dir/server.log" >&2; exit 1; }
  # Each test makes its database from template1: ring numbers need citext there.
  "$bin/psql" -h "$dir" -p 5432 -U nidarel -d template1 -q -v ON_ERROR_STOP=1 -c 'CREATE EXTENSION citext'
  "$bin/psql" -h "$dir" -p 5432 -U nidarel -d postgres -q -v ON_ERROR_STOP=1 \
    -c "CREATE ROLE nidarel_motdepasse LOGIN PASSWORD 'secret'"
  ;;
stop)
  [ -d "$dir/data" ] && as_server "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
