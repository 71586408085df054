#!/usr/bin/env bash
# Screenshots of the services' screens in English and Chinese, into docs/screenshots/<language>/:
# the consent dialog at the first launch and from the settings, the "Consent Updated" alert and
# the rewarded video's overlay.
# Usage: tools/screenshots/services.sh [build/release/orvantis]
set -euo pipefail
cd "$(dirname "$0")/../.."
game="${1:-build/release/orvantis}"
for pair in English:USA Chinese:CHN; do
  lang="${pair%%:*}"; region="${pair##*:}"
  out="docs/screenshots/$lang"
  mkdir -p "$out"
  data="$(mktemp -d)"
  {
    echo "frames 128"
    echo "screenshot $out/consent-first-launch.png"
    echo "click ConsentDialog/Panel/Buttons/em-ov-consent-button-ok"
    # Under China's rules (every player of this build) the login follows; the guest session is
    # kept, so the later launch reaches the settings.
    echo "click \"UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn\""
    echo "load 1"
    echo "frames 30"
    echo "tap 640 360"
    echo "seconds 8"
    echo "click UICanvas/UIGameOver/Panel/AdBtn"
    echo "seconds 4.3"
    echo "screenshot $out/ad-overlay.png"
    echo "service ads close reward"
    echo "quit"
  } > "$data/first.drive"
  # A later launch: the dialog from the settings, and the alert after Accept.
  {
    echo "frames 130"
    echo "click UICanvas/UIMain/SettingBtn"
    echo "frames 30"
    echo "click UICanvas/UISetting/Panel/PrivacyBtn"
    echo "frames 5"
    echo "screenshot $out/consent-settings.png"
    echo "click ConsentDialog/Panel/Viewport/Content/em-ov-consent-toggle-ads/Switch"
    echo "click ConsentDialog/Panel/Buttons/em-ov-consent-button-ok"
    echo "frames 5"
    echo "screenshot $out/consent-updated.png"
    echo "quit"
  } > "$data/later.drive"
  for script in first later; do
    "$game" --headless --region "$region" --data-dir "$data" --script "$data/$script.drive" > "$data/$script.txt" 2> "$data/$script.log" || {
      echo "$lang: a command failed; see $data/$script.txt" >&2; grep false "$data/$script.txt" >&2 || true; }
  done
done
