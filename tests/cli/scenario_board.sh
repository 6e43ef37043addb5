#!/usr/bin/env bash
# Scenario: the board as a player plays it. The first board, a returning player's
# board, stacking a path and the refill from above, short paths, dragging back,
# merging, the level order, and broken level data.
# Usage: scenario_board.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/fixtures/scenario_lib.sh" "$@"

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

# ---- a returning player on the second stage, with no saved board
R="$TMP/later"
fresh_save "$R" 'g["DoneTutorial"] = True; g["CurrentTargetIndex"] = 1; g["GridData"] = []; g["TargetCoinAmounts"] = []; g["MaxCoinValueData"] = 0; g["MinCoinValueData"] = 0'
play "$R" 'wait 2\ndump\nquit\n'
pycheck "stage 2 with no saved board: every cell holds one coin inside the coin range" <<'EOF'
want(last, "no dump")
lo, hi = last["coinRange"]["min"], last["coinRange"]["max"]
want((lo, hi) == (1, 4), "coin range is %d..%d, want the second set's 1..4" % (lo, hi))
bad = ["(%d,%d) %s" % (r, c, x) for r, row in enumerate(cells(last)) for c, x in enumerate(row)
       if not (x["n"] == 1 and lo <= x["v"] <= hi and not x["t"])]
want(not bad, "cells outside one coin in range: " + ", ".join(bad[:6]))
EOF

# The player has finished the tutorial; the first board of the first stage is on screen.
fresh_save "$TMP/base" 'g["DoneTutorial"] = True'
board_dir() { rm -rf "$1" && cp -r "$TMP/base" "$1"; }

# Row 0: three cells of value 4 holding 2, 1 and 3 coins; the cells around them
# hold other values.
ROW0='set-cell 0 0 4 2\nset-cell 0 1 4 1\nset-cell 0 2 4 3\nset-cell 1 0 1 1\nset-cell 1 1 5 2\nset-cell 1 2 1 1\nset-cell 0 3 1 1\nset-cell 1 3 1 1\n'

board_dir "$TMP/stack"
play "$TMP/stack" "${START}${ROW0}dump\npath 0,0 0,1 0,2\nframes 2\ndump\nwait 3\ndump\nquit\n"
pycheck "a path over 2, 1 and 3 coins leaves 6 on the last cell and refills the emptied cells from above" <<EOF
$PY_BOARD
want(len(dumps) == 3, "run ended early: $(why)")
before, flying, after = dumps
want(flying["input"]["blocked"], "board input open while the coins fly")
want(cells(flying)[0][2]["n"] == 6, "last cell holds %d coins while they fly, want 6" % cells(flying)[0][2]["n"])
want(not after["input"]["blocked"], "board input still blocked after the refill")
exp = refilled(stacked(shown(before, False), [(0, 0), (0, 1), (0, 2)]))
problem = matches(exp, shown(after, False), after["coinRange"]["min"], after["coinRange"]["max"])
want(not problem, problem)
EOF

board_dir "$TMP/two"
play "$TMP/two" "${START}${ROW0}dump\npath 0,0 0,1\nwait 2\ndump\nquit\n"
pycheck "a path of two cells changes nothing" <<'EOF'
want(len(dumps) == 2, "run ended early")
a, b = shown(dumps[0]), shown(dumps[1])
want(a == b, "board changed: " + diff(b, a))
want(dumps[1]["path"] == [], "path left open: %s" % dumps[1]["path"])
want(not dumps[1]["input"]["blocked"], "board input blocked")
EOF

board_dir "$TMP/back"
play "$TMP/back" "${START}${ROW0}dump\npath 0,0 0,1 0,2 0,0\nwait 2\ndump\nquit\n"
pycheck "dragging back to the first cell cuts the path back: the release stacks nothing" <<'EOF'
want(len(dumps) == 2, "run ended early")
a, b = shown(dumps[0]), shown(dumps[1])
want(a == b, "board changed: " + diff(b, a))
EOF

# Back to the middle cell, then on to the cell above it: the path continues from
# the middle cell, and the cell it was cut from keeps its coins.
board_dir "$TMP/cut"
play "$TMP/cut" "${START}${ROW0}set-cell 1 1 4 1\ndump\npath 0,0 0,1 0,2 0,1 1,1\nwait 3\ndump\nquit\n"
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
play "$TMP/merge" "${START}set-cell 0 0 2 3\nset-cell 0 2 5 6\nset-cell 0 4 1 10\nframes 1\ndump\nclick MergeButton\nframes 1\nclick MergeButton\nwait 3\ndump\nquit\n"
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
  play "$TMP/toggle-$tog" "${START}${t}${ROW0B}" --development  # the tester panel holds the toggle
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

# ---- the level order: levels 1 to 4 in order, then levels 2 to 4 again and again
play "$TMP/order" 'wait 1\ndump\nkey N\nwait 1\ndump\nkey N\nwait 1\ndump\nkey N\nwait 1\ndump\nkey N\nwait 1\ndump\nkey N\nwait 1\ndump\nkey N\nwait 1\ndump\nkey N\nwait 1\ndump\nquit\n' --development
pycheck "level numbers 1 to 8 show the level resources 1 2 3 4 2 3 4 2" <<'EOF'
seen = [(d["level"], d["levelIndex"], d["levelResource"]) for d in dumps]
wanted = [(n, i, "Levels/Level-%d" % (i + 1)) for n, i in zip(range(1, 9), [0, 1, 2, 3, 1, 2, 3, 1])]
want(seen == wanted, "got %s, want %s" % (seen, wanted))
EOF

L="$TMP/eleven"
fresh_save "$L" 'd["LevelNumber"] = 11'
check "a save on level 11 shows Levels/Level-2" "$L" 'wait 1\nexpect level == 11\nexpect levelIndex == 1\nexpect levelResource == Levels/Level-2\nquit\n'

# ---- a level order from remote configuration, and the last one kept for a run
# where none arrives (the configuration server cannot be reached)
RC="$TMP/remote"
mkdir -p "$RC" && printf '{"level_order": "3/1/2/4"}' >"$RC/remote_config.json"
play "$RC" 'wait 3\nexpect level == 1\nexpect levelResource == Levels/Level-3\nquit\n'
rc=$?
r1="$(why)"
export_save "$RC" "$TMP/remote.json"
if [ "$rc" = 0 ] && grep -q '"RemoteLevelOrder": "3/1/2/4"' "$TMP/remote.json"; then
  ok "a remote level order 3/1/2/4 plays Levels/Level-3 as level 1 and is saved"
else
  fail "a remote level order 3/1/2/4 plays Levels/Level-3 as level 1 and is saved" "$r1; saved $(grep -o '"RemoteLevelOrder": [^,]*' "$TMP/remote.json" | head -1)"
fi
rm "$RC/remote_config.json"
check "with no order arriving the saved remote order is played" "$RC" 'wait 3\nexpect level == 1\nexpect levelResource == Levels/Level-3\nquit\n' --remote-config http://127.0.0.1:1/

# ---- broken level data: the game says which resource and plays the first level
cp -r "$SRC/assets" "$TMP/assets"
rm "$TMP/assets/Levels/Level-3.json"
printf '{"Ysize": 7, "Xsize": ' >"$TMP/assets/Levels/Level-2.json"
for lv in 2 3; do
  M="$TMP/missing$lv"
  fresh_save "$M" "d['LevelNumber'] = $lv"
  if play "$M" 'wait 2\nexpect levelResource == Levels/Level-1\nexpect board.rows == 7\nquit\n' --assets "$TMP/assets" &&
    grep -q "Levels/Level-$lv" "$TMP/err"; then
    ok "a $([ $lv = 2 ] && echo malformed || echo missing) level resource is logged by name and the first level plays"
  else
    fail "a $([ $lv = 2 ] && echo malformed || echo missing) level resource is logged by name and the first level plays" \
      "$(why); log naming Levels/Level-$lv: $(grep -c "Levels/Level-$lv" "$TMP/err")"
  fi
done

# ---- a saved board that does not fit the board
for n in 50 10; do
  G="$TMP/snap$n"
  fresh_save "$G" "g['DoneTutorial'] = True; g['CurrentTargetIndex'] = 1; g['GridData'] = [{'Value': 3, 'Amount': 2, 'IsTutorialCoin': False}] * $n"
  play "$G" 'wait 2\ndump\nquit\n'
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
