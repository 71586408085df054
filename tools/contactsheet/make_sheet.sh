#!/usr/bin/env bash
# Builds docs/contact-sheet.png: six mock-up screens made from the kit, then every sprite under
# assets/Sprites on a grey checker with its resource path and native size beneath it, UI first,
# then the game world.
#
#   tools/contactsheet/make_sheet.sh [OUT.png]
#
# Sprites are rasterised by svg_raster.c through SDL_image, the loader the game itself uses, so
# the sheet shows what the game will draw (ImageMagick's own SVG reader differs from it). Needs a
# C compiler, libsdl2-image-dev, python3, ImageMagick and fonts-noto-core (tools/install-deps.sh
# installs all but python3).
# BUILD_DIR chooses where the helper binary and the thumbnails go (default build/contactsheet).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${1:-$root/docs/contact-sheet.png}"
build="${BUILD_DIR:-$root/build/contactsheet}"
sprites="$root/assets/Sprites"
# Call ImageMagick by its real path: a wrapper named convert may stand earlier on PATH.
im_convert=/usr/bin/convert
im_montage=/usr/bin/montage
for tool in "$im_convert" "$im_montage"; do
  [ -x "$tool" ] || { echo "make_sheet: $tool not found; install imagemagick" >&2; exit 1; }
done
font="$(fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null || true)"
font_args=()
[ -n "$font" ] && font_args=(-font "$font")

mkdir -p "$build"
raster="$build/svg_raster"
src="$root/tools/contactsheet/svg_raster.c"
if [ ! -x "$raster" ] || [ "$src" -nt "$raster" ]; then
  # shellcheck disable=SC2046  # pkg-config prints several flags on purpose
  cc -O2 -Wall -Wextra -o "$raster" "$src" $(pkg-config --cflags --libs sdl2 SDL2_image)
fi

cell=200      # thumbnail box
tiles="$build/tiles"
rm -rf "$tiles" "$build/thumbs"
mkdir -p "$tiles" "$build/thumbs"

# One checker cell, drawn once and reused behind every sprite.
"$im_convert" -size 16x16 xc:'#55536A' -fill '#63617A' -draw 'rectangle 0,0 7,7' -draw 'rectangle 8,8 15,15' \
  -write mpr:chk +delete -size $((cell + 16))x$((cell + 16)) tile:mpr:chk "$build/checker.png"

section() {  # section NAME FILES... -> $build/section_NAME.png
  local name="$1"; shift
  local files=("$@")
  local list="$build/list_$name.txt"
  "$raster" "$build/thumbs" "$cell" "${files[@]}" > "$list"
  local args=()
  while read -r idx w h pct file; do
    local rel="${file#"$sprites"/}"
    rel="${rel%.svg}"
    local tile="$tiles/${name}_$(printf '%03d' "$idx").png"
    "$im_convert" "$build/checker.png" "$build/thumbs/$idx.png" -gravity center -composite "$tile"
    local size="${w}x${h}"
    [ "$pct" -lt 100 ] && size="$size (shown at $pct%)"
    args+=(-label "$rel\n$size" "$tile")
    rm -f "$build/thumbs/$idx.png"
  done < "$list"
  "$im_montage" "${font_args[@]}" -pointsize 14 -fill '#E8E6F5' -background '#15132A' \
    "${args[@]}" -tile 8x -geometry "$((cell + 16))x$((cell + 16))+14+10" "$build/section_$name.png"
  "$im_convert" "$build/section_$name.png" -background '#15132A' -fill '#FFB42E' "${font_args[@]}" -pointsize 30 \
    -gravity northwest -splice 0x56 -annotate +16+12 "$name" "$build/section_$name.png"
}

# The game's SVG loader silently drops what it does not know: refuse such sprites here instead.
if grep -lE '<use|<text|<style|style=|clipPath|<mask|filter=|objectBoundingBox' -r "$sprites" --include='*.svg'; then
  echo "make_sheet: the files above use SVG features the game cannot draw (docs/style.md)" >&2
  exit 1
fi
for f in $(find "$sprites" -name '*.svg'); do
  head -1 "$f" | grep -q 'width=.*height=.*viewBox=' || { echo "make_sheet: $f lacks width, height or viewBox" >&2; exit 1; }
done

mapfile -t ui < <(find "$sprites/UI" -name '*.svg' | LC_ALL=C sort)
mapfile -t game < <(find "$sprites/Game" -name '*.svg' | LC_ALL=C sort)
[ ${#ui[@]} -gt 0 ] && [ ${#game[@]} -gt 0 ] || { echo "make_sheet: no sprites under $sprites" >&2; exit 1; }
section UI "${ui[@]}"
section Game "${game[@]}"
# Screens laid out from the kit, from home to game over, with nine-sliced panels and buttons.
python3 "$root/tools/contactsheet/mockup.py" "$raster" "$build/mockup" "$build/screens.png"
"$im_convert" "$build/screens.png" -resize 1940x -background '#15132A' -fill '#FFB42E' "${font_args[@]}" -pointsize 30 \
  -gravity northwest -splice 0x56 -annotate +16+12 "Screens (mock-up: labels stand in for the game's text)" \
  "$build/section_Screens.png"
"$im_convert" -background '#15132A' "$build/section_Screens.png" "$build/section_UI.png" "$build/section_Game.png" -gravity west -append \
  -bordercolor "#15132A" -border 12 +repage -depth 8 "$out"
echo "make_sheet: wrote $out (${#ui[@]} UI and ${#game[@]} game sprites)"
