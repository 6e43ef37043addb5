#!/usr/bin/env bash
# Undo as a player uses it, headless: each kind of move (a stack, a merge press, the
# hammer, the plus-one, a shuffle) taken back to the exact state before it, the same
# move played again giving the same result, one step only, no undo across a completed
# stage, and a restart after an undo finding the undone board.
# Usage: undo.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"

fresh_save "$TMP/base" 'g["DoneTutorial"] = True'
base_dir() { rm -rf "$1" && cp -r "$TMP/base" "$1"; }

# The game's state as a move changes it: everything of the dump but the clock and
# what was heard.
SAME='
IGNORED = {"frame", "time", "unscaledTime", "audio", "undo"}
def state(d):
    return {k: v for k, v in d.items() if k not in IGNORED}
def differs(a, b):
    a, b = state(a), state(b)
    return ["%s: %s vs %s" % (k, str(a.get(k))[:90], str(b.get(k))[:90]) for k in sorted(set(a) | set(b)) if a.get(k) != b.get(k)]
'

# move NAME SETUP MOVE: SETUP, a dump (before), MOVE and its settling, a dump (after),
# the undo, a dump (undone), the same MOVE again, a dump (again).
move() {
  local name="$1" setup="$2" mv="$3"
  base_dir "$TMP/$name"
  run "$TMP/$name" "${START}${setup}wait 2\ndump\n${mv}wait 3\ndump\nclick UndoButton\nframes 1\ndump\n${mv}wait 3\ndump\nquit\n"
  pycheck "undo of a $name brings back the exact state before it; the same move again ends the same" <<EOF
$SAME
want(len(dumps) == 4, "run ended early: $(why)")
before, after, undone, again = dumps
want(differs(before, after), "set-up: the $name changed nothing")
want(after["undo"]["available"], "after the $name the undo is not offered")
d = differs(before, undone)
want(not d, "after the undo: " + "; ".join(d[:4]))
want(not undone["undo"]["available"], "a second undo is offered right after the first")
d = differs(after, again)
want(not d, "the same $name after the undo ended differently: " + "; ".join(d[:4]))
EOF
}

move stack 'set-cell 0 0 2 5\nset-cell 0 1 2 1\nset-cell 0 2 2 1\n' 'path 0,0 0,1 0,2\n'
move merge 'set-cell 0 0 2 5\nset-cell 3 3 1 4\n' 'click MergeButton\n'
# The booster is armed before the move: the undo gives back its price and leaves it armed.
move hammer 'set money 250\nset-cell 2 2 1 4\nclick HammerJoker\n' 'cell 2 2\n'
move plus-one 'set money 250\nset-cell 2 2 3 2\nclick PlusOneJoker\n' 'cell 2 2\n'

# A stuck board without money for a booster (STUCK): the shuffle is the move.
fresh_save "$TMP/stuck" "g['DoneTutorial'] = True$STUCK"
mv "$TMP/base" "$TMP/plain" && mv "$TMP/stuck" "$TMP/base"
move shuffle '' 'click ShuffleButton\n'

# ---- one step; greyed until the next move; the armed hammer after an undone use
rm -rf "$TMP/base" && mv "$TMP/plain" "$TMP/base"
base_dir "$TMP/step"
check "undo is greyed at a level start and after an undo until the next move; an undone hammer use is armed again with its price back" "$TMP/step" "${START}"'
expect undo.available == false
set money 250
set-cell 2 2 1 4
set-cell 0 0 2 5
wait 1
click HammerJoker
cell 2 2
wait 3
expect money == 150
expect undo.available == true
click UndoButton
frames 1
expect undo.available == false
expect money == 250
expect joker.armed == hammer
expect board.cells.2.2.n == 4
click HammerJokerCross
frames 1
click MergeButton
wait 3
expect undo.available == true
'

# ---- a merge pressed while the stack still flies joins it: the undo takes back both
base_dir "$TMP/joined"
run "$TMP/joined" "${START}set-cell 3 3 1 4\nset-cell 0 0 2 1\nset-cell 0 1 2 1\nset-cell 0 2 2 1\nwait 2\ndump\npath 0,0 0,1 0,2\nframes 2\nclick MergeButton\nwait 3\ndump\nclick UndoButton\nframes 1\ndump\nquit\n"
pycheck "a merge pressed while a stack still flies is taken back with it, to the last board at rest" <<EOF
$SAME
want(len(dumps) == 3, "run ended early: $(why)")
before, after, undone = dumps
# The flying stack of three coins of 2 is listed at once: the press merges it too.
want(after["board"]["cells"][3][3]["v"] == 2 and after["board"]["cells"][0][2]["v"] == 3, "set-up: stack %s, merge %s" % (after["board"]["cells"][0][2], after["board"]["cells"][3][3]))
d = differs(before, undone)
want(not d, "after the undo: " + "; ".join(d[:4]))
EOF

# ---- not across a completed stage (first stage: 6 coins of 2, 4 coins of 3)
base_dir "$TMP/stage"
check "a move that completes the stage cannot be undone, nor the pop-up's rebuilt level" "$TMP/stage" "${START}"'
set-cell 0 0 2 6
set-cell 0 2 3 4
wait 1
click MergeButton
wait 3
expect popup == true
expect undo.available == false
click ContinueButton
wait 4
expect targetIndex == 1
expect undo.available == false
'

# ---- an undo is a save point: a restart finds the undone board; the event is logged
base_dir "$TMP/saved"
run "$TMP/saved" "${START}set-cell 0 0 2 5\nset-cell 0 1 2 1\nset-cell 0 2 2 1\nwait 2\ndump\npath 0,0 0,1 0,2\nwait 3\nclick UndoButton\nframes 1\ndump\nquit\n" &&
  cp "$TMP/out" "$TMP/first" &&
  run "$TMP/saved" "wait 1\npress 540 300\nrelease\nwait 3\ndump\nquit\n"
cat "$TMP/first" "$TMP/out" >"$TMP/both"
pycheck "a restart after an undo finds the undone board and money" "$TMP/both" <<'EOF'
want(len(dumps) == 3, "a run ended early")
before, undone, restarted = dumps
want(shown(restarted, False) == shown(undone, False), "after the restart: " + diff(shown(restarted, False), shown(undone, False)))
want(restarted["money"] == undone["money"], "money %s after the restart, %s at the undo" % (restarted["money"], undone["money"]))
EOF
if grep -q '"Undo"' "$TMP/saved/events.jsonl" && grep '"Undo"' "$TMP/saved/events.jsonl" | grep -q 'Stage=0;.*Level=1;'; then
  ok "the undo is logged as \"Undo\" with Stage= and Level="
else
  fail "the undo is logged as \"Undo\" with Stage= and Level=" "$(grep -c Undo "$TMP/saved/events.jsonl" 2>/dev/null) Undo lines: $(grep Undo "$TMP/saved/events.jsonl" | head -1)"
fi

finish
