#!/usr/bin/env bash
# Builds the web version into build/web/www: the libraries (from the cache when their versions
# have not changed), then the `web` preset (whose last step, tools/web/package.py, prints the
# package's size and what a browser taking brotli downloads).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/install-deps.sh --web
jobs="$(( $(nproc) < 4 ? $(nproc) : 4 ))"
ORVANTIS_WEB_PREFIX="$(tools/web/build-libs.sh -j"$jobs")"
# Libraries of new versions live in a new folder: what CMake found in an old one must go.
cache=build/web/CMakeCache.txt
if [ -f "$cache" ] && grep -o 'orvantis-web/prefix-[0-9a-f]*' "$cache" | grep -qvxF "orvantis-web/$(basename "$ORVANTIS_WEB_PREFIX")"; then
  rm -f "$cache"
fi
cmake --preset web -DORVANTIS_WEB_PREFIX="$ORVANTIS_WEB_PREFIX" >/dev/null
cmake --build --preset web -j"$jobs"
echo "web build: build/web/www" >&2
