#!/usr/bin/env bash
# The test suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (clang): a build of what ctest runs (unit tests, the window's unit tests, the
# executable for the command-line checks, the corpus replays; no benchmarks) in
# build-san/ (or $COINSTACK_SAN_BUILD_DIR), then ctest with every report fatal,
# then, where Xvfb is installed, a short session of the game in a real window
# (tests/window/sanitize_window.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${COINSTACK_SAN_BUILD_DIR:-$ROOT/build-san}"
JOBS="${COINSTACK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if [ "$JOBS" -gt 4 ]; then JOBS=4; fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  # -O1 keeps the build and the run quick while the reports keep their lines.
  CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCOINSTACK_SANITIZE=address,undefined
fi
# Set on every run, so that a folder configured by an older script builds the window too.
cmake "$BUILD" -DCOINSTACK_WINDOW=ON -DCOINSTACK_BENCH=OFF -DCOINSTACK_TESTS=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS" --timeout 600)
