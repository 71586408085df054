#!/usr/bin/env bash
# Driver screenshots of every screen in English, Arabic and Japanese, into docs/screenshots/.
# Usage: tools/screenshots/take.sh [build/release/orvantis]
set -euo pipefail
cd "$(dirname "$0")/../.."
game="${1:-build/release/orvantis}"
for pair in English:USA Arabic:SAU Japanese:JPN; do
  lang="${pair%%:*}"; region="${pair##*:}"
  out="docs/screenshots/$lang"
  mkdir -p "$out"
  data="$(mktemp -d)"
  trace="tests/traces/level1.drive"
  {
    # A fresh install answers the consent dialog first, as every trace does.
    sed -n '/^# first launch: begin/,/^# first launch: end/p' tests/traces/first_launch.drive
    echo "frames 10"
    echo "screenshot $out/home.png"
    echo "click UICanvas/UIMain/SettingBtn"
    echo "frames 10"
    echo "screenshot $out/settings.png"
    echo "click UICanvas/UISetting/Panel/CloseBtn"
    echo "click UICanvas/UIMain/PlayBtn"
    echo "frames 30"
    echo "screenshot $out/chapters.png"
    echo "click UICanvas/UILevelChoose/PageList/Content/ChapterPage_0/Root/Item1/Image"
    echo "frames 30"
    echo "screenshot $out/levels.png"
    echo "click UICanvas/UILevelChooseDetail/Panel/PageList/Content/LevelPage_0/Root/Item1/Image"
    echo "frames 30"
    echo "screenshot $out/ready.png"
    echo "click UICanvas/UIStart/StartBtn"
    echo "hold"
    echo "frames 36"
    echo "release"
    echo "frames 12"
    echo "screenshot $out/play.png"
    echo "click UICanvas/UILevelMain/PauseBtn"
    echo "frames 5"
    echo "screenshot $out/pause.png"
    echo "click UICanvas/UILevelPause/Panel/ResumeBtn"
    echo "seconds 8"
    echo "screenshot $out/gameover.png"
    echo "quit"
  } > "$data/shots.drive"
  # A second run from a fresh start replays the recorded trace exactly, to the door.
  {
    cat "$trace"
    echo "seconds 2"
    echo "screenshot $out/complete.png"
    echo "quit"
  } > "$data/finish.drive"
  for script in shots finish; do
    rm -f "$data/prefs.db"*
    "$game" --headless --region "$region" --data-dir "$data" --script "$data/$script.drive" > "$data/$script.txt" 2> "$data/$script.log" || {
      echo "$lang: a command failed; see $data/$script.txt" >&2; grep false "$data/$script.txt" >&2 || true; }
  done
done
