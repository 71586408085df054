#!/usr/bin/env bash
# A PostgreSQL of the leaderboard's own, in a folder of its own, reached only through a Unix
# socket in that folder (no TCP port, no system service).
#   pg.sh start DIR    creates the cluster on first use (initdb), starts it, creates the database
#   pg.sh stop DIR     stops it (fast shutdown: open transactions roll back)
#   pg.sh kill DIR     stops it at once (immediate shutdown, as a crash would; WAL recovers it)
#   pg.sh conninfo DIR the libpq connection string
# PostgreSQL refuses to run as root; under root the server runs as the user "nobody", who then
# owns DIR.
set -euo pipefail
cmd="${1:-}"
dir="${2:-}"
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: pg.sh start|stop|kill|conninfo DIR" >&2
  exit 2
fi
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
conninfo="host=$dir dbname=orvantis user=orvantis"

bindir=""
if command -v pg_config >/dev/null && [ -x "$(pg_config --bindir)/initdb" ]; then
  bindir="$(pg_config --bindir)"
else
  bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
fi
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "pg.sh: PostgreSQL's server programs are not installed (tools/install-deps.sh installs them)" >&2
  exit 1
fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$dir"
  chmod 0700 "$dir"
  # Every folder above DIR must let the server's user through.
  p="$dir"
  while [ "$p" != "/" ]; do
    p="$(dirname "$p")"
    chmod o+x "$p" 2>/dev/null || true
  done
  as_owner=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

case "$cmd" in
  start)
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -U orvantis -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    if ! "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-c listen_addresses='' -k '$dir' -c unix_socket_permissions=0777" start >/dev/null ||
      { tail -n 20 "$dir/server.log" >&2; exit 1; }
    fi
    if ! "$bindir/psql" -h "$dir" -U orvantis -d postgres -Atqc "SELECT 1 FROM pg_database WHERE datname = 'orvantis'" | grep -q 1; then
      "$bindir/createdb" -h "$dir" -U orvantis orvantis
    fi
    echo "$conninfo"
    ;;
  stop)
    if [ -f "$dir/data/postmaster.pid" ]; then
      "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    fi
    ;;
  kill)
    if [ -f "$dir/data/postmaster.pid" ]; then
      "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
    fi
    ;;
  conninfo)
    echo "$conninfo"
    ;;
  *)
    echo "pg.sh: unknown command $cmd" >&2
    exit 2
    ;;
esac
