#!/usr/bin/env bash
# Runs the fuzz targets built by the "fuzz" preset (docs/fuzzing.md).
#   tools/fuzz.sh short                    each target over its seeds, then 20000 inputs more
#   tools/fuzz.sh long [SECONDS] [TARGET]  each target for SECONDS (default 1800), four at once,
#                                          or until FUZZ_LONG_RUNS executions when that is set
#                                          (inputs up to FUZZ_MAX_LEN bytes, default 65536)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-short}"
bin=build/fuzz
seeds=tests/fuzz/corpus
all=(fuzz_template fuzz_mesh fuzz_localization fuzz_driver fuzz_consent fuzz_config fuzz_ghost fuzz_raster fuzz_svg fuzz_prefs fuzz_made_level)
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen

seed_dir() { echo "$seeds/${1#fuzz_}"; }

case "$mode" in
  short)
    # libFuzzer writes what it finds into its first corpus folder: that is a scratch folder, so
    # that a test run leaves the seeds under tests/ as they are (they come after it, read only).
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    for t in "${all[@]}"; do
      echo "== $t" >&2
      mkdir -p "$bin/$t.out"
      # The seeds first (a regression on a known input), then a fixed number of new inputs from a
      # fixed seed, so that the same build runs the same inputs every time.
      mkdir -p "$scratch/$t"
      "$bin/$t" -runs=0 "$scratch/$t" "$(seed_dir "$t")" 2>"$bin/$t.out/seeds.log" || { cat "$bin/$t.out/seeds.log" >&2; exit 1; }
      runs="${FUZZ_SHORT_RUNS:-20000}"
      # Each template input builds and runs a scene, each prefs input opens a database: fewer of
      # them fit in the same seconds.
      case "$t" in fuzz_template | fuzz_prefs) runs=$((runs / 10)) ;; esac
      "$bin/$t" -seed=1 -runs="$runs" -max_len=4096 -artifact_prefix="$bin/$t.out/" "$scratch/$t" \
        "$(seed_dir "$t")" 2>"$bin/$t.out/short.log" || { tail -50 "$bin/$t.out/short.log" >&2; exit 1; }
      grep -h "^Done" "$bin/$t.out/short.log" >&2 || true
    done
    ;;
  long)
    # A long run also looks for leaks: an input that allocates more than it frees is run again
    # under the leak checker.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
    seconds="${2:-1800}"
    runs=()
    [ -n "${FUZZ_LONG_RUNS:-}" ] && runs=(-runs="$FUZZ_LONG_RUNS")
    shift $(( $# >= 2 ? 2 : $# ))
    targets=("$@")
    [ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
    running=0
    for t in "${targets[@]}"; do
      mkdir -p "$bin/corpus/$t" "$bin/$t.out"
      "$bin/$t" -max_total_time="$seconds" "${runs[@]}" -max_len="${FUZZ_MAX_LEN:-65536}" -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="$bin/$t.out/" -print_final_stats=1 "$bin/corpus/$t" "$(seed_dir "$t")" \
        >"$bin/$t.out/long.log" 2>&1 &
      running=$((running + 1))
      if [ "$running" -ge 4 ]; then
        wait -n || true
        running=$((running - 1))
      fi
    done
    wait || true
    for t in "${targets[@]}"; do
      echo "== $t: $(grep -h '^Done' "$bin/$t.out/long.log" || echo 'no closing line')" >&2
      ls "$bin/$t.out"/crash-* "$bin/$t.out"/leak-* "$bin/$t.out"/timeout-* 2>/dev/null || true
    done
    ;;
  *)
    echo "usage: tools/fuzz.sh short | long [SECONDS] [TARGET...]" >&2
    exit 2
    ;;
esac
