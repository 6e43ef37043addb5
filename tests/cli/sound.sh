#!/usr/bin/env bash
# The game's sounds as a tester sees them headless, in the `audio` dump key: the
# tutorial's first stack plays three picks of rising pitch and one landing tick
# per flying coin, its merge the pop; `expect` looks without using up what the
# next `dump` shows; the sound button (and `set sounds`) switches every effect
# off, and the choice is still there at the next launch.
# Usage: sound.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"

FIRST_STACK='frames 60\ndump\npress 540 300\nrelease\nwait 1\npath 3,1 3,2 3,3\nexpect audio.played.2.effect == pick\nwait 3\ndump\nclick MergeButton\nwait 1\ndump\n'

if run "$TMP/on" "${FIRST_STACK}quit\n"; then
  pycheck "a three-cell path: three picks of rising pitch, a tick per flying coin, then the merge's pop" <<'PY'
a = [d["audio"] for d in dumps]
want(len(a) == 3, "three dumps, got %d" % len(a))
want(a[0]["on"] is True and a[0]["device"] is None, "headless: on, no device: %s" % a[0])
stack = a[1]["played"]
picks = [p for p in stack if p["effect"] == "pick"]
ticks = [p for p in stack if p["effect"] == "land"]
want(len(picks) == 3, "three picks: %s" % stack)
want(picks[0]["pitch"] < picks[1]["pitch"] < picks[2]["pitch"], "rising: %s" % picks)
want(len(ticks) == 2, "the two flying coins tick: %s" % stack)
want(all(t["frame"] > picks[2]["frame"] for t in ticks), "ticks after the path: %s" % stack)
want([p["effect"] for p in a[2]["played"]] == ["click", "pop"], "the merge button clicks, the merge pops, nothing shown twice: %s" % a[2]["played"])
want(a[2]["played"][1]["pitch"] > 1, "the pop of value 3 is above value 2's: %s" % a[2]["played"])
PY
else
  fail "the first stack and merge" "$(why)"
fi

if run "$TMP/off" "frames 60\npress 540 300\nrelease\nwait 1\nclick SoundButton\nexpect audio.on == false\ndump\npath 3,1 3,2 3,3\nwait 3\nclick MergeButton\nwait 3\ndump\nquit\n"; then
  pycheck "the sound button switches sound off: nothing is played, the dump says so" <<'PY'
want([p["effect"] for p in dumps[0]["audio"]["played"]] == ["click"], "only the button's own click: %s" % dumps[0]["audio"])
want(last["audio"]["on"] is False and last["audio"]["played"] == [], "silent stack and merge: %s" % last["audio"])
want(last["board"]["cells"][3][3]["v"] == 3, "the merge still happened")
PY
else
  fail "the sound button switches sound off" "$(why)"
fi
check "the choice survives a restart" "$TMP/off" \
  "frames 5\nexpect audio.on == false\nset sounds on\nexpect audio.on == true\nquit\n"
check "and so does switching it back on" "$TMP/off" "frames 5\nexpect audio.on == true\nquit\n"

run "$TMP/bad" 'set sounds loud\n'
rc=$?
if [ "$rc" -eq 2 ] && grep -q "usage: set sounds on|off" "$TMP/err"; then
  ok "a bad 'set sounds' is refused (exit 2)"
else
  fail "a bad 'set sounds' is refused (exit 2)" "exit $rc"
fi

finish
