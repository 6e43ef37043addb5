#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the unit
# and command-line tests and the fuzz corpus replays through ctest, then the
# window test under Xvfb (tests/window/run.sh, when present), then the browser
# page in headless Chromium (tests/web/run.sh; COINSTACK_WEB=0 skips it), then
# the ctest suite again under ASan + UBSan (scripts/sanitize.sh). Exits non-zero on the
# first failure.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${COINSTACK_BUILD_DIR:-$ROOT/build}"
JOBS="${COINSTACK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if [ "$JOBS" -gt 4 ]; then JOBS=4; fi

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh" -DCOINSTACK_TESTS=ON -DCOINSTACK_BENCH=ON

# Tests never touch the player's save: everything goes to a scratch folder.
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
export XDG_DATA_HOME="$SCRATCH/data"

(cd "$BUILD" && ctest --output-on-failure -j "$JOBS" --timeout 300)

if [ -f "$ROOT/tests/window/run.sh" ]; then
  echo "== window test (Xvfb)"
  COINSTACK_BIN="$BUILD/coinstack" bash "$ROOT/tests/window/run.sh" "$BUILD/coinstack" "$ROOT"
fi
# The browser page in headless Chromium; COINSTACK_WEB=0 leaves it out.
if [ "${COINSTACK_WEB:-1}" = 0 ]; then
  echo "== web test skipped (COINSTACK_WEB=0)"
elif [ -f "$ROOT/tests/web/run.sh" ]; then
  echo "== web test (headless Chromium)"
  bash "$ROOT/tests/web/run.sh" "$BUILD/coinstack" "$ROOT"
fi
# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, every
# report fatal (a build of its own in build-san/). COINSTACK_SANITIZERS=0 skips it
# for a quick local run; CI always runs it.
if [ "${COINSTACK_SANITIZERS:-1}" != 0 ] || [ "${CI:-}" = true ]; then
  echo "== the suite under ASan + UBSan"
  bash "$ROOT/scripts/sanitize.sh"
fi
echo "== all tests passed"
