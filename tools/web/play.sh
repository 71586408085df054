#!/usr/bin/env bash
# Builds the web version and serves it on this machine: open the address it prints.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/web/build.sh
exec node tests/web/serve.mjs build/web/www "${1:-8080}"
