#!/usr/bin/env bash
# Configures (once) and builds the release build in build/ (or $COINSTACK_BUILD_DIR).
# Uses at most 4 parallel jobs so that a small machine stays responsive.
#   build.sh [--target T] [CMAKE_ARGS...]   CMAKE_ARGS (-DCOINSTACK_TESTS=OFF, …) are
#   applied to the build folder; --target builds only T (and what it needs).
# Where ccache is installed, a new build folder compiles through it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${COINSTACK_BUILD_DIR:-$ROOT/build}"
JOBS="${COINSTACK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if [ "$JOBS" -gt 4 ]; then JOBS=4; fi

TARGET=()
if [ "${1:-}" = "--target" ]; then
  TARGET=(--target "$2")
  shift 2
fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  LAUNCHER=()
  if command -v ccache >/dev/null 2>&1; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "${LAUNCHER[@]}" "$@"
elif [ $# -gt 0 ]; then
  cmake -S "$ROOT" -B "$BUILD" "$@"
fi
cmake --build "$BUILD" -j "$JOBS" "${TARGET[@]}"
