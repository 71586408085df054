#!/usr/bin/env bash
# Driver screenshots of the level editor (two worlds, a refusal pointing at its piece) and of
# "My levels", into docs/screenshots/editor/. Every piece is put there by taps, as a player would.
# Usage: tools/screenshots/editor.sh [build/release/orvantis]
set -euo pipefail
cd "$(dirname "$0")/../.."
game="${1:-build/release/orvantis}"
out="docs/screenshots/editor"
mkdir -p "$out"
data="$(mktemp -d)"
place() { echo "click UICanvas/UIEditor/Palette/$1"; echo "tap $2 $3"; }
# The code pasted: a level's code with one character changed, as a damaged message would bring it.
printf 'editor new 2\neditor place 1 Saw 0 0\neditor code\nquit\n' > "$data/code.drive"
"$game" --headless --data-dir "$data/code" --script "$data/code.drive" 2> /dev/null | python3 -c '
import json, sys
code = [json.loads(l)["code"] for l in sys.stdin if "\"code\"" in l][0]
i = len(code) // 2
print(code[:i] + ("B" if code[i] == "A" else "A") + code[i + 1:])' > "$data/hostile.code"
{
  sed -n '/^# first launch: begin/,/^# first launch: end/p' tests/traces/first_launch.drive
  echo "frames 10"
  echo "click UICanvas/UIMain/CreateBtn"
  echo "frames 2"
  echo "click UICanvas/UIMadeLevels/New"
  echo "frames 3"
  place Spikes 700 550
  place Saw 640 300
  place LaserGate 820 390
  place Pendulum 900 240
  echo "click UICanvas/UIEditor/Inspector/Setting0/Minus"
  echo "click UICanvas/UIEditor/Name"
  echo "type \"Sky saws\\n\""
  echo "tap 640 300"
  echo "frames 30"
  echo "screenshot $out/world1.png"
  echo "click UICanvas/UIEditor/TopBar/SectionAdd"
  place RotatingBar 700 390
  place Wall 950 520
  echo "click UICanvas/UIEditor/TopBar/World"
  echo "click UICanvas/UIEditor/TopBar/World"
  echo "tap 700 390"
  echo "frames 30"
  echo "screenshot $out/world3.png"
  echo "click UICanvas/UIEditor/TopBar/SectionPrev"
  place Crusher 300 420
  echo "click UICanvas/UIEditor/TopBar/Check"
  echo "frames 30"
  echo "screenshot $out/refusal.png"
  echo "click UICanvas/UIEditor/TopBar/Undo"
  # A saw's path and a moving block's, edited by their handles.
  echo "click UICanvas/UIEditor/TopBar/SectionNext"
  place Saw 820 260
  echo "click UICanvas/UIEditor/Inspector/Points/Plus"
  echo "click UICanvas/UIEditor/Inspector/Points/Plus"
  echo "click UICanvas/UIEditor/Inspector/Points/Plus"
  echo "hold 884 260"
  echo "frames 2"
  echo "pointer 940 360"
  echo "frames 1"
  echo "pointer 1000 470"
  echo "frames 2"
  echo "release"
  echo "frames 2"
  echo "tap 842 240"
  echo "frames 30"
  echo "screenshot $out/path.png"
  # A damaged code, pasted and refused on the panel.
  echo "click UICanvas/UIEditor/Palette/Share"
  echo "clipboard \"$(cat "$data/hostile.code")\""
  echo "click UICanvas/UIEditor/Share/Panel/Paste"
  echo "click UICanvas/UIEditor/Share/Panel/Import"
  echo "frames 5"
  echo "screenshot $out/import_refused.png"
  echo "click UICanvas/UIEditor/Share/Panel/Close"
  echo "click UICanvas/UIEditor/TopBar/Back"
  echo "frames 2"
  echo "editor new 2"
  echo "editor name Saw canyon"
  echo "editor place 1 Saw 2 1"
  echo "editor save"
  # Flown to its door once: its record stands beside it in the list.
  echo "editor fly"
  echo "frames 30"
  echo "tap 640 360"
  echo "release"
  for _ in $(seq 14); do echo "frames 20"; echo "hold"; echo "frames 20"; echo "release"; done
  echo "frames 200"
  echo "click UICanvas/UILevelFinish/Panel/HomeBtn"
  echo "frames 5"
  echo "editor new 4"
  echo "editor name The long way down"
  echo "editor section add"
  echo "editor section add"
  echo "editor save"
  echo "click UICanvas/UIMain/CreateBtn"
  echo "frames 5"
  echo "screenshot $out/my_levels.png"
  echo "quit"
} > "$data/editor.drive"
"$game" --headless --region USA --data-dir "$data" --script "$data/editor.drive" > "$data/editor.txt" 2> "$data/editor.log" || {
  echo "a command failed; see $data/editor.txt" >&2; grep false "$data/editor.txt" >&2 || true; exit 1; }
rm -rf "$data"
