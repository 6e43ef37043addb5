#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game.
# Arguments go to the game: bash scripts/play.sh --fullscreen
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${COINSTACK_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh"
exec "$BUILD/coinstack" "$@"
