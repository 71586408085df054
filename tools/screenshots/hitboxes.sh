#!/usr/bin/env bash
# Pictures of the "Show hitboxes" overlay, into docs/screenshots/hitboxes/:
# - level_<n>.png: level n in flight (FRACTION of the way, 0.45 by default) with every collider
#   outlined (--show-hitboxes), for a level of each world;
# - settings.png: the settings screen with the "Show hitboxes" switch turned on.
#
#   tools/screenshots/hitboxes.sh [build/release/orvantis]
set -euo pipefail
cd "$(dirname "$0")/../.."
game="${1:-build/release/orvantis}"
out="docs/screenshots/hitboxes"
fraction="${FRACTION:-0.45}"
levels="${LEVELS:-1 17 29 40}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

preamble() {
  if [ -f tests/traces/first_launch.drive ]; then
    sed -n '/^# first launch: begin/,/^# first launch: end/p' tests/traces/first_launch.drive
  else
    echo "frames 10"
  fi
}

for n in $levels; do
  python3 tools/screenshots/cut_trace.py "tests/traces/level$n.drive" "$fraction" "$PWD/$out/level_$n.png" > "$work/$n.drive"
  rm -rf "$work/data"
  "$game" --headless --show-hitboxes --data-dir "$work/data" --script "$work/$n.drive" > "$work/$n.out" 2> "$work/$n.log" ||
    { echo "level $n: a command failed" >&2; grep false "$work/$n.out" >&2 || true; }
done
{ preamble
  echo "click UICanvas/UIMain/SettingBtn"
  echo "frames 30"
  echo "click UICanvas/UISetting/Panel/HitboxesRow/Switch/Knob"
  echo "frames 30"
  echo "screenshot $PWD/$out/settings.png"
  echo "quit"; } > "$work/settings.drive"
rm -rf "$work/data"
"$game" --headless --data-dir "$work/data" --script "$work/settings.drive" > "$work/settings.out" 2> "$work/settings.log" ||
  { echo "settings: a command failed" >&2; grep false "$work/settings.out" >&2 || true; }
echo "wrote $out"
