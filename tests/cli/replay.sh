#!/usr/bin/env bash
# Session replays, headless: scripted sessions (the tutorial, boosters and undo, a
# shuffle, a completed stage, a restart) recorded with --record and played back by
# `coinstack replay` to the same final state; the data folder's last five; a replay
# that drifts stopping at the first second that differs; bad replay files refused
# with one line; a replay never playing over a player's save.
# Usage: replay.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"

# What must come out the same: the dump but what was heard since the last dump and the
# log lines the development build shows.
SAME='
def state(d):
    # the debug console lists log lines, which name the data folder
    return {k: v for k, v in d.items() if k not in ("audio", "console")}
def differs(a, b):
    a, b = state(a), state(b)
    return ["%s: %s vs %s" % (k, str(a.get(k))[:80], str(b.get(k))[:80]) for k in sorted(set(a) | set(b)) if a.get(k) != b.get(k)]
'
# session NAME DIR SCRIPT [FLAGS…]: the script (ending in "dump\nquit") recorded to
# $TMP/NAME.replay, then replayed headless; both last dumps must agree.
session() {
  local name="$1" dir="$2" text="$3"
  shift 3
  if ! run "$dir" "$text" --record "$TMP/$name.replay" "$@"; then
    fail "a recorded $name session replays to the same final state" "the session failed: $(why)"
    return
  fi
  cp "$TMP/out" "$TMP/$name.session"
  "$BIN" replay "$TMP/$name.replay" --headless >"$TMP/$name.played" 2>"$TMP/$name.err"
  local rc=$?
  cat "$TMP/$name.session" "$TMP/$name.played" >"$TMP/both"
  pycheck "a recorded $name session replays to the same final state" "$TMP/both" <<EOF
$SAME
want($rc == 0, "replay exit $rc: $(tail -1 "$TMP/$name.err")")
want(len(dumps) >= 2, "no final dump")
d = differs(dumps[-2], dumps[-1])
want(not d, "session and replay end differently: " + "; ".join(d[:4]))
want(dumps[-1]["frame"] > 100, "the replay ended at frame %s" % dumps[-1]["frame"])
EOF
}

# ---- the tutorial of a first launch (a development build: its tester objects too)
session tutorial "$TMP/tutorial" "wait 2
press 540 300
release
wait 6
path 4,3 3,3 3,2 3,1
wait 2
path 5,3 5,4 5,5
wait 2
path 3,1 3,2
wait 2
path 3,1 3,2 3,3 4,3
frames 3
click MergeButton
wait 1
click MergeButton
wait 2.5
path 3,1 3,2 3,3
wait 2
path 5,3 5,4 5,5
wait 1.5
click MergeButton
wait 3
expect tutorial.done == true
dump
quit
" --development

# The player has finished the tutorial.
fresh_save "$TMP/base" 'g["DoneTutorial"] = True'
base_dir() { rm -rf "$1" && cp -r "$TMP/base" "$1"; }

# ---- boosters, a tester's set-up lines, an undo, the pause hooks
base_dir "$TMP/boosters"
session boosters "$TMP/boosters" "${START}set money 450
set-cell 2 2 1 4
set-cell 0 0 3 2
click HammerJoker
cell 2 2
wait 3
click PlusOneJoker
cell 0 0
wait 3
click UndoButton
frames 2
click PlusOneJokerCross
pause
resume
path 0,0 0,1 0,2
wait 3
dump
quit
"

# ---- a completed stage and the next one (first stage: 6 coins of 2, 4 coins of 3)
base_dir "$TMP/stage"
session stage "$TMP/stage" "${START}set-cell 0 0 2 6
set-cell 0 2 3 4
wait 1
click MergeButton
wait 4
click ContinueButton
wait 4
path 1,0 1,1 1,2
wait 3
dump
quit
"

# ---- the free shuffle of a stuck board
fresh_save "$TMP/stuck" "g['DoneTutorial'] = True$STUCK"
session shuffle "$TMP/stuck" "${START}click ShuffleButton\nwait 3\ndump\nquit\n"

# ---- a restart: the second session starts from the first one's save
base_dir "$TMP/restart"
run "$TMP/restart" "${START}set-cell 0 0 2 5\nset-cell 0 1 2 1\nset-cell 0 2 2 1\npath 0,0 0,1 0,2\nwait 3\nquit\n"
session restart "$TMP/restart" "${START}click MergeButton\nwait 3\ndump\nquit\n"
pycheck "after the restart the data folder keeps both sessions, the newest as last-1" /dev/null <<EOF
import os
d = "$TMP/restart/replays"
want(os.path.exists(d + "/last-1.replay") and os.path.exists(d + "/last-2.replay"), "replays kept: %s" % sorted(os.listdir(d)))
want(open(d + "/last-1.replay").read() == open("$TMP/restart.replay").read(), "last-1 is not the newest session")
EOF

# ---- a session longer than a replay may hold keeps its last part, from a save
# taken while the board was at rest (3000 short paths the board refuses, then a stack)
base_dir "$TMP/long"
python3 - "$TMP/long.script" <<'EOF'
import sys
s = "wait 1\npress 540 300\nrelease\nwait 3\n" + "path 0,0 0,1\nframes 3\npath 1,1 1,2\nframes 3\n" * 1500
s += "set-cell 0 0 2 5\nset-cell 0 1 2 1\nset-cell 0 2 2 1\npath 0,0 0,1 0,2\nwait 3\ndump\nquit\n"
open(sys.argv[1], "w").write(s)
EOF
"$BIN" --headless --data-dir "$TMP/long" --script "$TMP/long.script" --record "$TMP/long.replay" >"$TMP/long.session" 2>"$TMP/err"
"$BIN" replay "$TMP/long.replay" --headless >"$TMP/long.played" 2>"$TMP/long.err"
rc=$?
cat "$TMP/long.session" "$TMP/long.played" >"$TMP/both"
pycheck "a long session's replay keeps its last part and a save to start from, and ends the same" "$TMP/both" <<EOF
import os
want($rc == 0, "replay exit $rc: $(tail -1 "$TMP/long.err")")
size = os.path.getsize("$TMP/long.replay")
head = open("$TMP/long.replay").read().split("\n")[:3]
want(size <= 1 << 20 and head[2] != "start 0", "replay of %d bytes, %s" % (size, head))
want(len(dumps) == 2, "dumps: %d" % len(dumps))
a, b = dumps
vn = lambda d: [[(c["v"], c["n"]) for c in row] for row in cells(d)]
want(vn(a) == vn(b) and a["money"] == b["money"] and a["targets"] == b["targets"], "session and replay end differently: " + diff(vn(a), vn(b)))
want(vn(a)[0][2] == (2, 7), "the last stack is not in the replay: %s" % (vn(a)[0][:3],))
EOF

# ---- the last five sessions; each started with its own seed
R="$TMP/five"
for s in 1 2 3 4 5 6 7; do run "$R" 'wait 1\nquit\n' --seed "$s"; done
pycheck "the data folder keeps the last five sessions, newest first" /dev/null <<EOF
import os
d = "$R/replays"
names = sorted(os.listdir(d))
want(names == ["last-%d.replay" % n for n in range(1, 6)], "kept: %s" % names)
seeds = [open(d + "/last-%d.replay" % n).read().split("\n")[1] for n in range(1, 6)]
want(seeds == ["seed %d" % s for s in (7, 6, 5, 4, 3)], "seeds newest first: %s" % seeds)
want(oct(os.stat(d).st_mode & 0o777) == "0o700", "replays folder mode %s" % oct(os.stat(d).st_mode & 0o777))
EOF

# ---- a replay that drifts stops at the first second that differs
python3 - "$TMP/boosters.replay" "$TMP/drift.replay" <<'EOF'
import sys
lines = open(sys.argv[1]).read().split("\n")
sums = [i for i, l in enumerate(lines) if l.startswith("s ")]
i = sums[5]
f = lines[i].split()
lines[i] = "s %s %08x" % (f[1], int(f[2], 16) ^ 1)
open(sys.argv[2], "w").write("\n".join(lines))
EOF
"$BIN" replay "$TMP/drift.replay" --headless >"$TMP/out" 2>"$TMP/err"
rc=$?
if [ $rc -eq 1 ] && grep -q "drifted from the recording at second 6 (frame 180)" "$TMP/err" && [ "$(grep -c . "$TMP/out")" -eq 1 ]; then
  ok "a drifting replay stops at the first differing second and says so (exit 1)"
else
  fail "a drifting replay stops at the first differing second and says so (exit 1)" "exit $rc: $(tail -1 "$TMP/err")"
fi

# ---- bad replay files: one line, exit 2
BAD="$TMP/bad" && mkdir -p "$BAD"
G="$TMP/boosters.replay"
head -c 3000 "$G" >"$BAD/truncated.replay"
sed '1s/.*/coinstack-replay 9/' "$G" >"$BAD/version.replay"
sed 's/^events .*/events 99999999999/' "$G" >"$BAD/count.replay"
sed 's/^events \([0-9]*\)/events 3/' "$G" >"$BAD/short-count.replay"
sed 's/^file GameData.corv \([0-9]*\)/file GameData.corv 999999/' "$G" >"$BAD/size.replay"
sed 's/^file GameData.corv/file ..\/..\/escape/' "$G" >"$BAD/name.replay"
head -c 1100000 /dev/zero | tr '\0' 'a' >"$BAD/huge.replay"
: >"$BAD/empty.replay"
for f in "$BAD"/*.replay; do
  "$BIN" replay "$f" --headless >"$TMP/out" 2>"$TMP/err"
  rc=$?
  n="$(basename "$f" .replay)"
  if [ $rc -eq 2 ] && [ "$(wc -l <"$TMP/err")" -eq 1 ] && grep -q "^coinstack replay: " "$TMP/err" && [ ! -s "$TMP/out" ]; then
    ok "a bad replay file ($n) gets one error line and exit 2"
  else
    fail "a bad replay file ($n) gets one error line and exit 2" "exit $rc, stderr: $(head -3 "$TMP/err" | tr '\n' '|')"
  fi
done

# ---- a replay does not play over a player's save; a folder it used it uses again
base_dir "$TMP/player"
"$BIN" replay "$G" --headless --data-dir "$TMP/player" >"$TMP/out" 2>"$TMP/err"
rc=$?
if [ $rc -eq 2 ] && grep -q "holds files of its own" "$TMP/err" && cmp -s "$TMP/player/GameData.corv" "$TMP/base/GameData.corv"; then
  ok "a replay refuses a data folder that holds a player's save, and leaves the save alone"
else
  fail "a replay refuses a data folder that holds a player's save, and leaves the save alone" "exit $rc: $(tail -1 "$TMP/err")"
fi
"$BIN" replay "$G" --headless --data-dir "$TMP/replayed" >"$TMP/out" 2>"$TMP/err" &&
  "$BIN" replay "$G" --headless --data-dir "$TMP/replayed" >"$TMP/out2" 2>"$TMP/err"
rc=$?
if [ $rc -eq 0 ] && cmp -s "$TMP/out" "$TMP/out2"; then
  ok "a replay plays again in the folder an earlier replay used, to the same end"
else
  fail "a replay plays again in the folder an earlier replay used, to the same end" "exit $rc: $(tail -1 "$TMP/err")"
fi

finish
