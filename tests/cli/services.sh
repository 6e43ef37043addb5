#!/usr/bin/env bash
# The device quality tiers as a tester runs them, headless: an Android device's
# memory (--memory-mb) picks the tier, with its quality level, render scale and
# shadow mode in the `quality` dump and the pass's log lines; iOS stays on the
# normal tier; a desktop is sorted by memory as Android is; a bad --platform is
# refused.
# Usage: services.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"

# tier MB TIER LEVEL SCALE SHADOWS: an Android device of MB megabytes.
tier() {
  check "android, $1 MB: $2 (quality level $3, render scale $4, shadow mode $5)" "$TMP/android-$1" \
    "frames 2\nexpect quality.tier == $2\nexpect quality.qualityLevel == $3\nexpect quality.renderScale == $4\nexpect quality.shadowMode == $5\nexpect quality.platform == android\nquit\n" \
    --platform android --memory-mb "$1"
}
tier 7476 HIGH 3 1 1
tier 7475 NORMAL 2 0.8 1
tier 3687 LOW 1 0.6 0
tier 3686 VERY_LOW 0 0.5 0

run "$TMP/log" 'frames 2\nquit\n' --platform android --memory-mb 7475
lines="$(grep -E '^(FrameRate_|ram|Device Ram)' "$TMP/err")"
want="$(printf 'FrameRate_setted_30_awake\nFrameRate_setted_30_start\nram editor = 7.3/5.3/3.6\nDevice Ram = 7.2998047\nramsize = 7475')"
if [ "$lines" = "$want" ]; then
  ok "the start-up and the tier pass log their lines, in order"
else
  fail "the start-up and the tier pass log their lines, in order" "got: $(echo "$lines" | tr '\n' '|')"
fi

check "iOS: no tier pass; the normal tier's quality level and shadow mode, the asset's own scale" "$TMP/ios" \
  'frames 2\nexpect quality.tier == VERY_LOW\nexpect quality.qualityLevel == 2\nexpect quality.renderScale == 0.8\nexpect quality.shadowMode == 1\nexpect quality.platform == ios\nquit\n' \
  --platform ios --memory-mb 16384
if grep -q '^ram editor' "$TMP/err"; then fail "iOS logs no tier pass" "$(grep '^ram editor' "$TMP/err")"; fi

check "a desktop is sorted by its memory as an Android device is" "$TMP/desktop" \
  'frames 2\nexpect quality.platform == desktop\nexpect quality.tier == LOW\nexpect quality.ramGB == 4\nquit\n' --memory-mb 4096

run "$TMP/bad" 'quit\n' --platform windows
rc=$?
if [ "$rc" -eq 2 ] && grep -q -- "--platform needs android, ios or desktop" "$TMP/err"; then
  ok "an unknown --platform is refused (exit 2)"
else
  fail "an unknown --platform is refused (exit 2)" "exit $rc"
fi

finish
