#!/usr/bin/env bash
# The leaderboard on this machine: a PostgreSQL of its own in a data folder (initdb/pg_ctl, a
# private Unix socket, no system service) and the service against it, with its verifiers.
#   tools/board/serve.sh [--port P] [--workers N] [other orvantis_server serve options]
# Then: tools/play.sh --leaderboard http://127.0.0.1:8090 (or build/release/orvantis ...).
# The database lives in $ORVANTIS_BOARD_DIR (default ~/.local/share/orvantis-board) and is
# stopped when the service stops (Ctrl+C).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/install-deps.sh
export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}"
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target orvantis_server orvantis
dir="${ORVANTIS_BOARD_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/orvantis-board}"
conninfo="$(tools/board/pg.sh start "$dir")"
trap 'tools/board/pg.sh stop "$dir"' EXIT
echo "leaderboard database in $dir" >&2
args=(--port 8090 --workers 2)
build/release/server/orvantis_server serve --db "$conninfo" --scratch "$dir/scratch" "${args[@]}" "$@"
