#!/usr/bin/env bash
# Driver screenshots of the login form and the anti-addiction notices in English and Chinese, and
# of the consent dialog and the login form on keys with the focus ring, into
# docs/screenshots/<Language>/. Usage: tools/screenshots/identity.sh [build/release/orvantis]
set -euo pipefail
cd "$(dirname "$0")/../.."
game="${1:-build/release/orvantis}"
form='"UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel'
for pair in English:USA Chinese:CHN; do
  lang="${pair%%:*}"; region="${pair##*:}"
  out="docs/screenshots/$lang"
  mkdir -p "$out"
  data="$(mktemp -d)"
  {
    echo "frames 128"
    echo "click ConsentDialog/Panel/Buttons/em-ov-consent-button-ok"
    echo "frames 10"
    echo "screenshot $out/login.png"
    echo "click $form/NameField\""
    echo "type \"Zhang San\""
    echo "click $form/IdField\""
    echo "type \"110105194912310021\""
    echo "click $form/LoginBtn\""
    echo "screenshot $out/login-refused.png"
    # A minor on a Thursday evening: the service sends the forced log-out at once.
    echo "service clock 2026-12-24T20:30:00+08:00"
    echo "service identity login minor"
    echo "frames 30"
    echo "screenshot $out/antiaddiction-notice.png"
    echo "quit"
  } > "$data/identity.drive"
  # Without a mouse: the consent dialog and the login form on keys, with the focus ring, then
  # the real-name notice of a type 3 instruction that brings no message (the game's own text).
  keys="$(mktemp -d)"
  if [ "$lang" = Chinese ]; then title="实名认证提示"; else title="Real-name registration"; fi
  {
    echo "frames 128"
    echo "key shift+tab"
    echo "key tab"
    echo "screenshot $out/consent-focus.png"
    echo "key enter"
    echo "frames 3"
    echo "type \"Zhang San\""
    echo "screenshot $out/login-focus.png"
    echo "click $form/GuestBtn\""
    echo "service antiaddiction instruction 3 \"$title\" \"\""
    echo "seconds 3"
    echo "screenshot $out/antiaddiction-realname.png"
    echo "quit"
  } > "$keys/keys.drive"
  "$game" --headless --region "$region" --data-dir "$keys" --script "$keys/keys.drive" > "$keys/keys.txt" 2> "$keys/keys.log" || {
    echo "$lang: a command failed; see $keys/keys.txt" >&2; grep false "$keys/keys.txt" >&2 || true; }
  "$game" --headless --region "$region" --data-dir "$data" --script "$data/identity.drive" > "$data/identity.txt" 2> "$data/identity.log" || {
    echo "$lang: a command failed; see $data/identity.txt" >&2; grep false "$data/identity.txt" >&2 || true; }
done
