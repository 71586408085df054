#!/usr/bin/env bash
# Driver screenshots of the editor's refusals in German, Russian, Japanese and Arabic, into
# docs/screenshots/editor/<language>_*.png: a rule's message beside the piece it is about (the
# way through a section blocked by a wall), and the publish bar refusing a level never flown.
# Usage: tools/screenshots/editor_languages.sh [build/release/orvantis]
set -euo pipefail
cd "$(dirname "$0")/../.."
game="${1:-build/release/orvantis}"
out="docs/screenshots/editor"
mkdir -p "$out"
for pair in German:DEU Russian:RUS Japanese:JPN Arabic:SAU; do
  lang="${pair%%:*}"; region="${pair##*:}"
  data="$(mktemp -d)"
  {
    sed -n '/^# first launch: begin/,/^# first launch: end/p' tests/traces/first_launch.drive
    echo "frames 10"
    echo "click UICanvas/UIMain/CreateBtn"
    echo "frames 2"
    echo "click UICanvas/UIMadeLevels/New"
    echo "frames 3"
    echo "click UICanvas/UIEditor/Palette/Spikes"; echo "tap 700 550"
    echo "click UICanvas/UIEditor/Publish"
    echo "frames 600"
    echo "screenshot $out/${lang}_publish_refused.png"
    # A wall from the floor to the ceiling: the message beside it gives the opening it leaves.
    echo "click UICanvas/UIEditor/Palette/Wall"; echo "tap 640 400"
    for _ in $(seq 50); do echo "click UICanvas/UIEditor/Inspector/Setting1/Plus"; done
    echo "click UICanvas/UIEditor/TopBar/Check"
    echo "frames 30"
    echo "screenshot $out/${lang}_refusal.png"
    echo "quit"
  } > "$data/words.drive"
  "$game" --headless --region "$region" --data-dir "$data" --script "$data/words.drive" > "$data/words.txt" 2> "$data/words.log" || {
    echo "a command failed; see $data/words.txt" >&2; grep false "$data/words.txt" >&2 || true; exit 1; }
  if grep -q '"ok":false' "$data/words.txt"; then grep false "$data/words.txt" >&2; exit 1; fi
  rm -rf "$data"
done
