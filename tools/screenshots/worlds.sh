#!/usr/bin/env bash
# Pictures of the four worlds, into docs/screenshots/worlds/:
# - chapters.png: the chapter screen with all four chapters open;
# - levels_<c>.png: the level screen of chapter c (1280x720, English), with its first four
#   levels open;
# - play_<c>_2340x1080.png and play_<c>_2400x1000.png: the last level of chapter c that has a
#   recorded trace, in flight (FRACTION of the way, 0.5 by default), on the two widest phone
#   shapes the game supports.
#
#   tools/screenshots/worlds.sh [build/release/orvantis]
set -euo pipefail
cd "$(dirname "$0")/../.."
game="${1:-build/release/orvantis}"
out="docs/screenshots/worlds"
fraction="${FRACTION:-0.5}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
begin=(1 11 23 33)
end=(10 22 32 50)

# What a player does on a first launch (consent, login) before the menus are theirs.
preamble() {
  if [ -f tests/traces/first_launch.drive ]; then
    sed -n '/^# first launch: begin/,/^# first launch: end/p' tests/traces/first_launch.drive
  else
    echo "frames 10"
  fi
}

run() {  # run SCRIPT [ARGS...]: a fresh start on the data folder $work/data
  local script="$1"; shift
  "$game" --headless --data-dir "$work/data" "$@" --script "$script" > "$script.out" 2> "$script.log" || {
    echo "$script: a command failed" >&2; grep false "$script.out" >&2 || true; }
}

# The chapter screen with every chapter open: the four cards side by side.
rm -rf "$work/data"
{ preamble; echo "quit"; } > "$work/init.drive"
run "$work/init.drive"
sqlite3 "$work/data/prefs.db" "INSERT OR REPLACE INTO prefs(key, kind, ival) VALUES('ORVANTIS_OPEN_LEVEL', 1, 33);"
printf 'frames 150\nclick UICanvas/UIMain/PlayBtn\nframes 30\nscreenshot %s\nquit\n' "$out/chapters.png" > "$work/chapters.drive"
run "$work/chapters.drive" --region USA

for c in 1 2 3 4; do
  first=${begin[$((c - 1))]}
  # The level screen: a data folder whose open level is the chapter's fourth.
  rm -rf "$work/data"
  { preamble; echo "quit"; } > "$work/init.drive"
  run "$work/init.drive"
  sqlite3 "$work/data/prefs.db" \
    "INSERT OR REPLACE INTO prefs(key, kind, ival) VALUES('ORVANTIS_OPEN_LEVEL', 1, $((first + 3)));"
  {
    # a second launch: the start-up checks run under the loading overlay for about a second
    echo "frames 150"
    echo "click UICanvas/UIMain/PlayBtn"
    echo "frames 30"
    echo "click UICanvas/UILevelChoose/PageList/Content/ChapterPage_0/Root/Item$c/Image"
    echo "frames 30"
    echo "screenshot $out/levels_$c.png"
    echo "quit"
  } > "$work/levels.drive"
  run "$work/levels.drive" --region USA

  # The widest screens, in flight.
  # The chapter's last level that has a trace: the one with the most of its obstacles.
  level=""
  for n in $(seq "$first" "${end[$((c - 1))]}"); do
    if [ -f "tests/traces/level$n.drive" ] && [ -f "assets/Prefabs/Level/Level$n.json" ]; then level=$n; fi
  done
  if [ -z "$level" ]; then
    echo "chapter $c: no level with a trace yet; no play pictures" >&2
    continue
  fi
  for size in 2340x1080 2400x1000; do
    rm -rf "$work/data"
    python3 tools/screenshots/cut_trace.py "tests/traces/level$level.drive" "$fraction" "$out/play_${c}_$size.png" \
      > "$work/play.drive"
    run "$work/play.drive" --size "$size" --region USA
  done
done
echo "wrote $out"
