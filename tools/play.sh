#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game. Extra arguments go to
# the game (for example --headless --drive).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh >&2
cmake --preset release >&2
# Build output goes to stderr: with --drive, standard output carries only the driver's answers.
cmake --build --preset release -j"$(nproc)" --target orvantis >&2
exec build/release/orvantis --config assets/Config/services.json "$@"
