#!/usr/bin/env bash
# Driver screenshots of publishing in the level editor, into docs/screenshots/editor/: the bar while
# the solver proves a level, a refusal pointing at its piece with the rule beside it, and the
# solver's own refusal where its furthest try ended. The
# levels are built by the editor's own commands; Publish is pressed on the screen.
# Usage: tools/screenshots/publish.sh [build/release/orvantis]
set -euo pipefail
cd "$(dirname "$0")/../.."
game="${1:-build/release/orvantis}"
out="docs/screenshots/editor"
mkdir -p "$out"
data="$(mktemp -d)"
{
  sed -n '/^# first launch: begin/,/^# first launch: end/p' tests/traces/first_launch.drive
  echo "frames 10"
  echo "click UICanvas/UIMain/CreateBtn"
  echo "frames 2"
  echo "click UICanvas/UIMadeLevels/New"
  echo "frames 3"
  # Four sections of machinery in world 2.
  for c in "world 2" "name Four rooms" \
      "place 1 RotatingBar 3 -0.5" "set 1 0 length 3" "place 1 Saw 7 1.5" "addpoint 1 1 0 0" "addpoint 1 1 0 -2.5" \
      "section add" "place 2 LaserGate 1.5 -0.8" "set 2 0 length 7.8" "set 2 0 period 2" "set 2 0 on 1" \
      "set 2 0 phase 1" "place 2 Pendulum 6 3.1" "set 2 1 length 3" \
      "section add" "place 3 Crusher 2 -0.8" "set 3 0 gap 2" "set 3 0 period 1.8" "place 3 Wall 7 2" \
      "section add" "place 4 MovingBlock 1 -2.5" "set 4 0 speed 5" "place 4 Spikes 6 -4.7"; do
    echo "editor $c"
  done
  echo "click UICanvas/UIEditor/TopBar/SectionPrev"
  echo "click UICanvas/UIEditor/TopBar/SectionPrev"
  echo "click UICanvas/UIEditor/TopBar/SectionPrev"
  echo "frames 5"
  echo "click UICanvas/UIEditor/Publish"
  echo "frames 40"
  echo "screenshot $out/publish_progress.png"
  echo "editor publish wait"
  echo "editor publish status"
  # A saw on a slow path in world 3: it can be touched before a whole cycle of it was seen.
  echo "editor new 3"
  echo "editor name Slow saw"
  echo "editor place 1 Wall 6 2"
  echo "editor place 1 Saw 2 1"
  echo "editor addpoint 1 1 0 0"
  echo "editor addpoint 1 1 0 -3"
  echo "editor set 1 1 speed 0.5"
  echo "editor save"
  echo "frames 5"
  echo "click UICanvas/UIEditor/Publish"
  echo "frames 30"
  echo "screenshot $out/publish_refusal.png"
  # A gate across the corridor that is on whenever the robot can be at it: no way.
  echo "editor new 4"
  echo "editor name Closed gate"
  for c in "place 1 Wall 6 2.5" "set 1 0 width 0.6" "set 1 0 height 1" "place 1 LaserGate 2 -0.8" \
      "set 1 1 length 7.8" "set 1 1 period 2" "set 1 1 on 1" "set 1 1 phase 0.05" "save"; do
    echo "editor $c"
  done
  echo "frames 5"
  echo "click UICanvas/UIEditor/Publish"
  echo "frames 120"
  echo "screenshot $out/publish_noway.png"
  echo "quit"
} > "$data/publish.drive"
"$game" --headless --region USA --data-dir "$data" --script "$data/publish.drive" > "$data/publish.txt" 2> "$data/publish.log" || {
  echo "a command failed; see $data/publish.txt" >&2; grep false "$data/publish.txt" >&2 || true; exit 1; }
grep -q '"ok":false' "$data/publish.txt" && { echo "a command failed; see $data/publish.txt" >&2; exit 1; }
echo "wrote $out/publish_progress.png, publish_refusal.png and publish_noway.png"
