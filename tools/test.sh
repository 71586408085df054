#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the release build, then the same tests
# under the address and undefined-behaviour sanitizers, a short run of the fuzz targets, then the
# asset checks, then the web build in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs="$(nproc)"
for preset in release asan; do
  echo "== $preset build" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "== $preset tests" >&2
  ctest --preset "$preset" -j"$jobs" --timeout 600
done
echo "== fuzz targets, a short run" >&2
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
tools/fuzz.sh short
if [ -f tools/soundgen/check_sounds.py ]; then
  echo "== sound assets" >&2
  python3 tools/soundgen/check_sounds.py
fi
echo "== web build" >&2
tools/web/build.sh
echo "== web browser test" >&2
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node --test --test-concurrency=1 *.test.mjs)
