#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game.
# Only what the game needs: no test tools, and of the build only the game
# (a build folder made here leaves the tests and benchmarks out; scripts/test.sh
# turns them on in the same folder).
# Arguments go to the game: bash scripts/play.sh --fullscreen
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${COINSTACK_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh" --play
if [ -f "$BUILD/CMakeCache.txt" ]; then
  bash "$ROOT/scripts/build.sh" --target coinstack
else
  bash "$ROOT/scripts/build.sh" --target coinstack -DCOINSTACK_TESTS=OFF -DCOINSTACK_BENCH=OFF
fi
exec "$BUILD/coinstack" "$@"
