#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need. Safe to run again:
# it only calls apt-get when something is missing. With --web, also what the web build needs.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfribidi-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev
  iso-codes fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick xdotool
  xdg-utils
  python3-matplotlib
  clang libclang-rt-dev clang-format
  postgresql libpq-dev libcpp-httplib-dev libssl-dev
)

# The web build and its browser test (tools/web/build.sh, tools/test.sh): Debian's emscripten
# and Chromium, the tools that cut fonts and unpack and prepare Debian's source packages, and
# those that make the sounds Ogg Vorbis and the served files' brotli copies.
web_packages=(emscripten chromium python3-fonttools dpkg-dev tcl ninja-build vorbis-tools brotli)
if [ "${1:-}" = "--web" ]; then
  packages+=("${web_packages[@]}")
  # The browser test's client comes from npm; a machine without Node.js gets Debian's.
  if ! command -v npm >/dev/null; then packages+=(nodejs npm); fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
