#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan, every target instrumented)
# in build-fuzz/ and runs each one for SECONDS (default 60), one after another,
# starting from its committed seed corpus in fuzz/corpus/NAME.
#
#   bash scripts/fuzz.sh [SECONDS] [NAME…]
#
# New inputs go to build-fuzz/corpus/NAME (the committed seeds stay small);
# a finding is written to build-fuzz/findings/NAME/ and makes the script exit 1.
# Each target prints its executions and coverage when its time is up.
# COINSTACK_FUZZ_JOBS=N runs N targets at once (default 1).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${COINSTACK_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_EACH="${1:-60}"
shift $(( $# > 0 ? 1 : 0 ))
JOBS="${COINSTACK_FUZZ_JOBS:-1}"

bash "$ROOT/scripts/setup.sh"
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOINSTACK_FUZZ=ON \
    -DCOINSTACK_TESTS=OFF -DCOINSTACK_BENCH=OFF -DCOINSTACK_WINDOW=OFF
fi
BUILD_JOBS="${COINSTACK_JOBS:-4}"
[ "$BUILD_JOBS" -le 4 ] || BUILD_JOBS=4
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$ROOT"/fuzz/*_fuzz.cpp; do n="$(basename "$f" _fuzz.cpp)"; names+=("$n"); done
fi
targets=()
for n in "${names[@]}"; do targets+=("fuzz_$n"); done
cmake --build "$BUILD" -j "$BUILD_JOBS" --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

fuzz_one() {
  local n="$1"
  mkdir -p "$BUILD/corpus/$n" "$BUILD/findings/$n"
  if "$BUILD/fuzz_$n" "$BUILD/corpus/$n" "$ROOT/fuzz/corpus/$n" -max_total_time="$SECONDS_EACH" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$BUILD/findings/$n/" >"$BUILD/findings/$n.log" 2>&1; then
    local execs cov
    execs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$BUILD/findings/$n.log" | grep -o '[0-9]*$' || echo ?)"
    cov="$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$BUILD/findings/$n.log" | tail -1 || echo ?)"
    echo "fuzz $n: $execs executions, $cov, no finding"
  else
    echo "fuzz $n: FINDING, see $BUILD/findings/$n/ and $BUILD/findings/$n.log"
    grep -E 'ERROR|SUMMARY|fuzz property failed|runtime error' "$BUILD/findings/$n.log" | head -5 | sed 's/^/  /'
    return 1
  fi
}

status=0
running=0
for n in "${names[@]}"; do
  fuzz_one "$n" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit "$status"
