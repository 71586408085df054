#!/usr/bin/env bash
# The contact sheet of every level: one screenshot of each level in flight, taken from its
# recorded trace (tests/traces/level<N>.drive) partway between the tap to start and the door,
# tiled ten a row into docs/level-sheet.png with the level number and chapter under each tile.
# A level without a trace is shown as loaded, before the tap; a level without a template gets an
# empty tile that says so, so the sheet always has its fifty places.
#
#   tools/screenshots/level_sheet.sh [build/release/orvantis] [OUT.png]
#
# FRACTION (default 0.45) chooses the point of the flight, SIZE the frame (default 1024x768, the
# tallest screen shape, where the floor and ceiling show most), HITBOXES=1 draws every collider
# over the pictures (--show-hitboxes).
set -euo pipefail
cd "$(dirname "$0")/../.."
game="${1:-build/release/orvantis}"
out="${2:-docs/level-sheet.png}"
fraction="${FRACTION:-0.45}"
size="${SIZE:-1024x768}"
sw="${size%x*}"; sh="${size#*x}"
tile="512x$((512 * sh / sw))"
flags=(--headless --size "$size")
[ "${HITBOXES:-0}" = 1 ] && flags+=(--show-hitboxes)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
im_convert=/usr/bin/convert
im_montage=/usr/bin/montage
font="$(fc-match -f '%{file}' 'Noto Sans:bold' 2>/dev/null || true)"
font_args=()
[ -n "$font" ] && font_args=(-font "$font")

# What a player does on a first launch (consent, login) before the menus are theirs.
preamble() {
  if [ -f tests/traces/first_launch.drive ]; then
    sed -n '/^# first launch: begin/,/^# first launch: end/p' tests/traces/first_launch.drive
  else
    echo "frames 10"
  fi
}

chapter_of() {  # the chapter of level $1, as GameDefine's table has it
  local n=$1
  if [ "$n" -le 10 ]; then echo "1 meadow"; elif [ "$n" -le 22 ]; then echo "2 space"
  elif [ "$n" -le 32 ]; then echo "3 crystal cave"; else echo "4 volcano"; fi
}

tiles=()
for n in $(seq 1 50); do
  png="$work/level$n.png"
  trace="tests/traces/level$n.drive"
  label="Level $n · chapter $(chapter_of "$n")"
  if [ ! -f "assets/Prefabs/Level/Level$n.json" ]; then
    "$im_convert" -size "$tile" xc:'#1C1838' -fill '#B8B1E6' "${font_args[@]}" -pointsize 28 -gravity center \
      -annotate 0 "level $n not built yet" "$png"
    label="$label (missing)"
  else
    if [ -f "$trace" ]; then
      python3 tools/screenshots/cut_trace.py "$trace" "$fraction" "$png" > "$work/$n.drive"
    else
      { preamble; printf 'load %d\nframes 30\nscreenshot %s\nquit\n' "$n" "$png"; } > "$work/$n.drive"
      label="$label (no trace)"
    fi
    rm -rf "$work/data"
    "$game" "${flags[@]}" --data-dir "$work/data" --script "$work/$n.drive" > "$work/$n.out" 2> "$work/$n.log" || {
      echo "level $n: a command failed; see below" >&2; grep false "$work/$n.out" >&2 || true; }
    [ -f "$png" ] || "$im_convert" -size "$size" xc:'#1C1838' "$png"
    "$im_convert" "$png" -resize "$tile" "$png"
  fi
  tiles+=(-label "$label" "$png")
done
mkdir -p "$(dirname "$out")"
"$im_montage" "${tiles[@]}" "${font_args[@]}" -pointsize 20 -fill '#FFFFFF' -background '#1C1838' \
  -tile 10x -geometry "$tile"+8+8 "$work/sheet.png"
"$im_convert" "$work/sheet.png" -resize 50% -depth 8 "$out"
echo "wrote $out"
