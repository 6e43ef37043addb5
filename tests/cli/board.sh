#!/usr/bin/env bash
# The board as a player plays it, headless. The first board, a returning player's
# board, stacking a path and the refill from above, short paths, dragging back,
# merging, the refill toggle, and saved boards that do not fit.
# Usage: board.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"

# Board helpers for the python checks: a stack of the path onto its last cell, then
# every column falling down with new single coins on top (None: any value in range).
PY_BOARD='
def stacked(board, path):
    b = [list(row) for row in board]
    (tr, tc) = path[-1]
    total = sum(b[r][c][1] for (r, c) in path)
    b[tr][tc] = (b[tr][tc][0], total)
    for (r, c) in path[:-1]:
        b[r][c] = (0, 0)
    return b
def refilled(board):
    b = [list(row) for row in board]
    rows, cols = len(b), len(b[0])
    for c in range(cols):
        stacks = [b[r][c] for r in range(rows) if b[r][c][1] > 0]
        for r in range(rows):
            b[r][c] = stacks[r] if r < len(stacks) else None
    return b
def matches(expected, seen, lo, hi):
    bad = []
    for r, (re_, rs) in enumerate(zip(expected, seen)):
        for c, (x, y) in enumerate(zip(re_, rs)):
            if x is None:
                if not (y[1] == 1 and lo <= y[0] <= hi): bad.append("(%d,%d) is %s, want one new coin in %d..%d" % (r, c, y, lo, hi))
            elif x != y:
                bad.append("(%d,%d) is %s, want %s" % (r, c, y, x))
    return "; ".join(bad[:5])
'

# ---- a first launch shows the authored first board with its tutorial marks
check "first launch: MAIN_MENU on level 1" "$TMP/first" 'wait 2\nexpect state == MAIN_MENU\nexpect level == 1\nexpect levelResource == Levels/Level-1\ndump\nquit\n'
pycheck "first launch shows the authored first board, tutorial marks included" <<'EOF'
want(last, "no dump")
a, s = authored(level1), shown(last)
want(len(s) == len(a) and len(s[0]) == len(a[0]), "board is %dx%d, want %dx%d" % (len(s), len(s[0]) if s else 0, len(a), len(a[0])))
want(s == a, "differs from the authored board: " + diff(s, a))
EOF

check "the first press in the main menu starts play and selects nothing, even over a coin" "$TMP/menu" 'wait 2\npath 3,1 3,2 3,3\nwait 2\nexpect state == PLAYING\ndump\nquit\n'
pycheck "a drag from the main menu leaves the first board as it was" <<'EOF'
want(last, "no dump")
want(shown(last) == authored(level1), "board changed: " + diff(shown(last), authored(level1)))
EOF

# ---- a returning player on the second stage, with no saved board: on level 1, and
# on level 5 (the order 1/2/3/4 repeats from index 1: Levels/Level-2, a board of 8 rows)
for L in 1 5; do
  R="$TMP/later$L"
  fresh_save "$R" "d['LevelNumber'] = $L; g['DoneTutorial'] = True; g['CurrentTargetIndex'] = 1; g['GridData'] = []; g['TargetCoinAmounts'] = []; g['MaxCoinValueData'] = 0; g['MinCoinValueData'] = 0"
  run "$R" 'wait 2\ndump\nquit\n'
  pycheck "level $L, stage 2, no saved board: every cell of its level's board holds one coin inside the coin range" <<EOF
want(last, "no dump: $(why)")
res = 1 if $L == 1 else 2
want((last["level"], last["levelIndex"], last["levelResource"]) == ($L, res - 1, "Levels/Level-%d" % res),
     "level %s, index %s, resource %s" % (last["level"], last["levelIndex"], last["levelResource"]))
a = authored(level(res))
want((last["board"]["rows"], last["board"]["cols"]) == (len(a), len(a[0])), "board is %sx%s, want %dx%d" % (last["board"]["rows"], last["board"]["cols"], len(a), len(a[0])))
lo, hi = last["coinRange"]["min"], last["coinRange"]["max"]
want((lo, hi) == (1, 4), "coin range is %d..%d, want the second set's 1..4" % (lo, hi))
bad = ["(%d,%d) %s" % (r, c, x) for r, row in enumerate(cells(last)) for c, x in enumerate(row)
       if not (x["n"] == 1 and lo <= x["v"] <= hi and not x["t"])]
want(not bad, "cells outside one coin in range: " + ", ".join(bad[:6]))
EOF
done

# The player has finished the tutorial; the first board of the first stage is on screen.
fresh_save "$TMP/base" 'g["DoneTutorial"] = True'
board_dir() { rm -rf "$1" && cp -r "$TMP/base" "$1"; }

# Row 0: three cells of value 4 holding 2, 1 and 3 coins; the cells around them
# hold other values.
ROW0='set-cell 0 0 4 2\nset-cell 0 1 4 1\nset-cell 0 2 4 3\nset-cell 1 0 1 1\nset-cell 1 1 5 2\nset-cell 1 2 1 1\nset-cell 0 3 1 1\nset-cell 1 3 1 1\n'

board_dir "$TMP/stack"
run "$TMP/stack" "${START}${ROW0}dump\npath 0,0 0,1 0,2\nframes 2\ndump\nwait 3\ndump\nquit\n"
pycheck "a path over 2, 1 and 3 coins leaves 6 on the last cell and refills the emptied cells from above" <<EOF
$PY_BOARD
want(len(dumps) == 3, "run ended early: $(why)")
before, flying, after = dumps
want(flying["input"]["blocked"], "board input open while the coins fly")
want((cells(flying)[0][2]["v"], cells(flying)[0][2]["n"]) == (4, 6), "last cell holds %s while the coins fly, want 6 coins of 4" % cells(flying)[0][2])
want(not after["input"]["blocked"], "board input still blocked after the refill")
exp = refilled(stacked(shown(before, False), [(0, 0), (0, 1), (0, 2)]))
problem = matches(exp, shown(after, False), after["coinRange"]["min"], after["coinRange"]["max"])
want(not problem, problem)
EOF

board_dir "$TMP/two"
run "$TMP/two" "${START}${ROW0}dump\npath 0,0 0,1\nwait 2\ndump\nquit\n"
pycheck "a path of two cells changes nothing" <<'EOF'
want(len(dumps) == 2, "run ended early")
a, b = shown(dumps[0]), shown(dumps[1])
want(a == b, "board changed: " + diff(b, a))
want(dumps[1]["path"] == [], "path left open: %s" % dumps[1]["path"])
want(not dumps[1]["input"]["blocked"], "board input blocked")
EOF

board_dir "$TMP/back"
run "$TMP/back" "${START}${ROW0}dump\npath 0,0 0,1 0,2 0,0\nwait 2\ndump\nquit\n"
pycheck "dragging back to the first cell cuts the path back: the release stacks nothing" <<'EOF'
want(len(dumps) == 2, "run ended early")
a, b = shown(dumps[0]), shown(dumps[1])
want(a == b, "board changed: " + diff(b, a))
EOF

# Back to the middle cell, then on to the cell above it: the path continues from
# the middle cell, and the cell it was cut from keeps its coins.
board_dir "$TMP/cut"
run "$TMP/cut" "${START}${ROW0}set-cell 1 1 4 1\ndump\npath 0,0 0,1 0,2 0,1 1,1\nwait 3\ndump\nquit\n"
pycheck "a path cut back to its middle cell goes on from there" <<EOF
$PY_BOARD
want(len(dumps) == 2, "run ended early: $(why)")
before, after = dumps
exp = refilled(stacked(shown(before, False), [(0, 0), (0, 1), (1, 1)]))
problem = matches(exp, shown(after, False), after["coinRange"]["min"], after["coinRange"]["max"])
want(not problem, problem)
EOF

# ---- merging: 3 coins of 2, 6 of 5 and 10 of 1; the button pressed twice 0.1 s apart
board_dir "$TMP/merge"
run "$TMP/merge" "${START}set-cell 0 0 2 3\nset-cell 0 2 5 6\nset-cell 0 4 1 10\nframes 1\ndump\nclick MergeButton\nframes 1\nclick MergeButton\nwait 3\ndump\nquit\n"
pycheck "one merge press turns every listed cell into the next value, with the extra coins of big merges" <<EOF
want(len(dumps) == 2, "run ended early: $(why)")
before, after = dumps
want(before["mergeList"] == 3 and before["mergeButton"], "before: mergeList %s, button %s; want 3 listed and the button shown" % (before["mergeList"], before["mergeButton"]))
got = [tuple((cells(after)[0][c]["v"], cells(after)[0][c]["n"])) for c in (0, 2, 4)]
want(got == [(3, 1), (6, 2), (2, 3)], "merged cells (value, coins) %s, want [(3, 1), (6, 2), (2, 3)]" % got)
want(after["mergeList"] == 1, "mergeList after the merge is %s, want 1 (the cell left with 3 coins)" % after["mergeList"])
EOF
pycheck "two merge presses 0.1 s apart merge once" <<'EOF'
want(len(dumps) == 2, "run ended early")
t = [x for x in dumps[1]["targets"] if x["value"] == 2]
want(t and t[0]["remaining"] == 3, "target of value 2 has %s left, want 6 - 3 = 3" % (t[0]["remaining"] if t else "no entry"))
want(cells(dumps[1])[0][4]["v"] == 2, "the 10-coin cell has value %d, want 2 (one merge)" % cells(dumps[1])[0][4]["v"])
EOF

# ---- a path drawn while the hammered cell waits for its refill: with the refill
# toggle off the refill drops the path; with it on the refill waits for the release
ROW0B='set money 100\nset-cell 0 0 1 1\nset-cell 0 1 1 1\nset-cell 0 2 1 1\nset-cell 0 3 1 1\nset-cell 1 0 3 1\nset-cell 1 1 3 1\nset-cell 1 2 3 1\nset-cell 1 3 3 1\nset-cell 0 4 3 1\nset-cell 1 4 3 1\nset-cell 4 5 2 1\nwait 1\nclick HammerJoker\nframes 1\ncell 4 5\nframes 22\ndump\npath 0,0 0,1 0,2 0,3\ndump\nwait 2\ndump\nquit\n'
for tog in off on; do
  board_dir "$TMP/toggle-$tog"
  t=""
  [ "$tog" = on ] && t='click SettingsButton\nclick RefillToggle\nclick SettingsCross\n'
  run "$TMP/toggle-$tog" "${START}${t}${ROW0B}" --development  # the tester panel holds the toggle
  pycheck "refill toggle $tog: a path drawn while a hammered cell waits $([ $tog = on ] && echo 'stacks, then the cell refills' || echo 'is dropped by the refill')" <<EOF
want(len(dumps) == 3, "run ended early: $(why)")
hit, released, later = dumps
want(hit["refillToggle"] == ("$tog" == "on"), "refill toggle is %s" % hit["refillToggle"])
want(cells(hit)[4][5]["n"] == 0, "the hammered cell holds %s when the path starts, want empty" % cells(hit)[4][5])
end = cells(released)[0][3]["n"]
if "$tog" == "on":
    want(end == 4 and cells(released)[4][5]["n"] == 0, "on release: last path cell holds %d coins (want 4), hammered cell %s (want still empty)" % (end, cells(released)[4][5]))
else:
    want(end == 1 and cells(released)[4][5]["n"] >= 1, "on release: last path cell holds %d coins (want 1, path dropped), hammered cell %s (want refilled)" % (end, cells(released)[4][5]))
want(cells(later)[4][5]["n"] >= 1, "the hammered cell is still empty 2 s later")
EOF
done

# ---- a saved board that does not fit the board
for n in 50 10; do
  G="$TMP/snap$n"
  fresh_save "$G" "g['DoneTutorial'] = True; g['CurrentTargetIndex'] = 1; g['GridData'] = [{'Value': 3, 'Amount': 2, 'IsTutorialCoin': False}] * $n"
  run "$G" 'wait 2\ndump\nquit\n'
  pycheck "a saved board of $n entries on 42 cells: $([ $n = 50 ] && echo 'the rest ignored' || echo 'the remaining cells get random coins')" <<EOF
want(last, "no dump: $(why)")
rows = last["board"]["rows"]
lo, hi = last["coinRange"]["min"], last["coinRange"]["max"]
bad = []
for r, row in enumerate(cells(last)):
    for c, x in enumerate(row):
        i = c * rows + r
        ok_ = (x["v"], x["n"]) == (3, 2) if i < $n else (x["n"] == 1 and lo <= x["v"] <= hi)
        if not ok_: bad.append("(%d,%d)=%s" % (r, c, (x["v"], x["n"])))
want(not bad, "cells: " + ", ".join(bad[:6]))
EOF
done

finish
