#!/usr/bin/env bash
# Configures (once) and builds the release build in build/ (or $COINSTACK_BUILD_DIR).
# Uses at most 4 parallel jobs so that a small machine stays responsive.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${COINSTACK_BUILD_DIR:-$ROOT/build}"
JOBS="${COINSTACK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if [ "$JOBS" -gt 4 ]; then JOBS=4; fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
elif [ $# -gt 0 ]; then
  cmake -S "$ROOT" -B "$BUILD" "$@"
fi
cmake --build "$BUILD" -j "$JOBS"
