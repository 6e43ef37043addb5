#!/usr/bin/env bash
# Stages, money and boosters as a player plays them, headless. Merges against the
# goal bar, a completed stage and its reward, the stages after the authored ones,
# the hammer and the plus-one, the free shuffle of a stuck board, a stage resumed
# after a restart, a damaged save, and the screens of each game state.
# Usage: goals.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"

# The player has finished the tutorial and has no money.
fresh_save "$TMP/base" 'g["DoneTutorial"] = True'
base_dir() { rm -rf "$1" && cp -r "$TMP/base" "$1"; }
repeat() { local i out=""; for i in $(seq "$1"); do out+="$2"; done; printf '%s' "$out"; }
# relaunch DIR FIRST SECOND: two runs on the same data folder; the dumps of both end
# up in $TMP/both, the first run's first.
relaunch() {
  run "$1" "$2"
  cp "$TMP/out" "$TMP/first"
  run "$1" "$3"
  cat "$TMP/first" "$TMP/out" >"$TMP/both"
}

# ---- merges lower the goal bar (first stage: 6 coins of 2, 4 coins of 3)
base_dir "$TMP/count"
run "$TMP/count" "${START}dump\nset-cell 0 0 2 5\nset-cell 0 2 1 3\nclick MergeButton\nframes 1\ndump\nwait 3\ndump\nset-cell 0 0 3 3\nclick MergeButton\nwait 2\nset-cell 0 0 3 3\nclick MergeButton\nframes 2\ndump\nwait 1\ndump\nquit\n"
pycheck "a merge lowers the target of its value by the merged count; other values change nothing" <<EOF
want(len(dumps) == 5, "run ended early: $(why)")
t0 = [(x["value"], x["remaining"]) for x in dumps[0]["targets"]]
want(t0 == [(2, 6), (3, 4)], "goal bar at start %s, want [(2, 6), (3, 4)]" % t0)
t1 = [(x["value"], x["remaining"], x["done"]) for x in dumps[1]["targets"]]
want(t1 == [(2, 1, False), (3, 4, False)], "right after merging 5 coins of 2 and 3 of 1: %s, want 2 -> 1 left, 3 untouched" % t1)
EOF
pycheck "merges pay 2 for each coin left plus 2, and the counter shows it" <<'EOF'
d = dumps[2] if len(dumps) > 2 else {}
want(d.get("money") == 10 and d.get("moneyText") == "10", "money %s shown %r after merges leaving 2 and 1 coins, want 10 (6 + 4)" % (d.get("money"), d.get("moneyText")))
EOF
pycheck "a target does not go below zero and ticks once its count-down has run" <<'EOF'
want(len(dumps) == 5, "run ended early")
a = [x for x in dumps[3]["targets"] if x["value"] == 3]
b = [x for x in dumps[4]["targets"] if x["value"] == 3]
want(a and a[0]["remaining"] == 0 and not a[0]["done"], "right after the last merge of 3: %s, want 0 left and not yet ticked" % a)
want(b and b[0]["remaining"] == 0 and b[0]["done"], "1 s later: %s, want 0 left and ticked" % b)
EOF

# ---- completing the stage: index raised before the pop-up, the reward paid once
# (1500 in the purse, shown as 1.5K)
base_dir "$TMP/stage"
run "$TMP/stage" "${START}set money 1500\nexpect money == 1500\nexpect moneyText == 1.5K\nwait 1\nset-cell 0 0 2 6\nset-cell 0 2 3 4\nclick MergeButton\n$(repeat 45 'frames 1\ndump\n')wait 3\ndump\nclick ContinueButton\nframes 2\nclick ContinueButton\nwait 4\ndump\nquit\n"
pycheck "completing every target raises the target index before the pop-up appears" <<EOF
want(len(dumps) >= 46, "run ended early (1500 shown as 1.5K?): $(why)")
seq = dumps[:45]
early = [d["frame"] for d in seq if d["popup"] and d["targetIndex"] != 1]
want(not early, "pop-up shown while the target index is still 0 (frames %s)" % early[:3])
idx = [d["frame"] for d in seq if d["targetIndex"] == 1]
pop = [d["frame"] for d in seq if d["popup"]]
want(idx and pop, "within 1.5 s: index raised at %s, pop-up at %s" % (idx[:1], pop[:1]))
want(all(d["stageComplete"] for d in seq if d["frame"] >= idx[0]), "stage-complete flag not held during the sequence")
# the header names the stage being played until the next one starts; the goal bar counts the targets met
heads = sorted({d["hud"]["header"] for d in seq})
want(heads == ["Level 1 \u00b7 Stage 1"], "header during the stage's end: %s" % heads)
done = [d["hud"]["goalProgress"] for d in seq if d["popup"]]
want(done and done[-1] == {"done": 2, "total": 2, "text": "2 of 2 done"}, "goal progress at the pop-up: %s" % done[-1:])
EOF
pycheck "the continue button pays 50 once and rebuilds the level for the next set" <<'EOF'
want(len(dumps) >= 47, "run ended early")
before, after = dumps[-2], dumps[-1]
want(after["money"] == before["money"] + 50, "money %s before continuing, %s after two presses; want +50" % (before["money"], after["money"]))
want(not after["popup"] and not after["stageComplete"], "pop-up %s, stage-complete %s after continuing" % (after["popup"], after["stageComplete"]))
t = [(x["value"], x["remaining"]) for x in after["targets"]]
want(after["targetIndex"] == 1 and t == [(2, 9), (3, 6), (4, 3)], "target index %s, goal bar %s; want 1 and the second set [(2, 9), (3, 6), (4, 3)]" % (after["targetIndex"], t))
bad = [(r, c) for r, row in enumerate(cells(after)) for c, x in enumerate(row) if x["n"] != 1]
want(not bad, "board not rebuilt with one coin a cell: cells %s" % bad[:5])
want(after["state"] == "PLAYING" and not after["input"]["blocked"], "state %s, input blocked %s" % (after["state"], after["input"]["blocked"]))
want(after["hud"]["header"] == "Level 1 \u00b7 Stage 2", "header of the next stage: %s" % after["hud"]["header"])
want(after["hud"]["goalProgress"] == {"done": 0, "total": 3, "text": "0 of 3 done"}, "goal progress of the next stage: %s" % after["hud"]["goalProgress"])
EOF

# Closing the game while the reward pop-up is shown: the next start plays the next
# set, and the reward is not paid.
base_dir "$TMP/closed"
relaunch "$TMP/closed" "${START}set money 200\nwait 1\nset-cell 0 0 2 6\nset-cell 0 2 3 4\nclick MergeButton\nwait 4\nexpect popup == true\ndump\nquit\n" 'wait 2\ndump\nquit\n'
pycheck "closing during the reward pop-up: the next start plays the next set without the reward" "$TMP/both" <<'EOF'
want(len(dumps) == 2, "a run ended early")
a, b = dumps
t = [(x["value"], x["remaining"]) for x in b["targets"]]
want(b["targetIndex"] == 1 and t == [(2, 9), (3, 6), (4, 3)], "after the restart: index %s, goal bar %s" % (b["targetIndex"], t))
want(b["money"] == a["money"] and not b["popup"] and not b["stageComplete"], "money %s -> %s, pop-up %s" % (a["money"], b["money"], b["popup"]))
EOF

fresh_save "$TMP/minus" 'g["CurrentMoney"] = -1'
check "a saved amount of -1 starts with the start money, shown in full" "$TMP/minus" 'wait 1\nexpect money == 50\nexpect moneyText == 50\nquit\n'

# ---- the last authored set (4:12 5:10 6:6 7:3), then a generated one
base_dir "$TMP/gen"
run "$TMP/gen" "${START}set target-index 5\nwait 3\ndump\nset-cell 0 0 4 12\nset-cell 0 2 5 10\nset-cell 0 4 6 6\nset-cell 2 0 7 3\nclick MergeButton\nwait 4\ndump\nclick ContinueButton\nwait 4\ndump\nquit\n"
pycheck "finishing the last authored set plays a generated set: 5 6 7 (10-14 each), 8 9 (4-6 each), coins 3 to 7" <<EOF
want(len(dumps) == 3, "run ended early: $(why)")
t = [(x["value"], x["remaining"]) for x in dumps[0]["targets"]]
want(t == [(4, 12), (5, 10), (6, 6), (7, 3)], "set 6 is %s" % t)
want(dumps[1]["popup"] and dumps[1]["targetIndex"] == 6, "after merging: pop-up %s, index %s" % (dumps[1]["popup"], dumps[1]["targetIndex"]))
g = dumps[2]
t = [(x["value"], x["remaining"]) for x in g["targets"]]
want([v for v, _ in t] == [5, 6, 7, 8, 9], "generated values %s, want [5, 6, 7, 8, 9]" % t)
want(all(10 <= n <= 14 for _, n in t[:3]) and all(4 <= n <= 6 for _, n in t[3:]), "generated amounts %s" % t)
want((g["coinRange"]["min"], g["coinRange"]["max"]) == (3, 7), "coin range %s, want 3..7" % g["coinRange"])
bad = [x["v"] for row in cells(g) for x in row if not 3 <= x["v"] <= 7]
want(not bad, "board values outside 3..7: %s" % bad[:5])
EOF

# ---- the hammer and the plus-one (price 100; coins of the first stage run 1 to 4)
base_dir "$TMP/joker"
run "$TMP/joker" "${START}set money 99\nwait 1\nclick HammerJoker\nframes 1\ndump\nset-cell 2 2 4 2\nset-cell 2 4 1 2\nset money 100\nwait 1\nclick HammerJoker\nframes 1\ndump\ndump\ncell 2 2\nwait 1\ndump\ncell 2 4\nframes 2\ndump\nwait 2\ndump\nwait 2\ndump\nquit\n"
pycheck "a joker does not arm without enough money" <<EOF
want(len(dumps) >= 1, "run ended early: $(why)")
d = dumps[0]
want(d["joker"]["armed"] is None and not d["input"]["functionalClick"] and d["joker"]["usable"] and d["money"] == 99, "with 99: armed %s, functional click %s, usable %s, money %s" % (d["joker"]["armed"], d["input"]["functionalClick"], d["joker"]["usable"], d["money"]))
EOF
pycheck "with 100 the hammer arms without charging" <<'EOF'
want(len(dumps) >= 2, "run ended early")
d = dumps[1]
want(d["joker"]["armed"] == "hammer" and d["input"]["functionalClick"] and not d["joker"]["usable"] and d["money"] == 100, "armed %s, functional click %s, usable %s, money %s" % (d["joker"]["armed"], d["input"]["functionalClick"], d["joker"]["usable"], d["money"]))
EOF
pycheck "an armed hammer ignores a cell at the top coin value" <<'EOF'
want(len(dumps) >= 4, "run ended early")
b, a = dumps[2], dumps[3]
want(a["joker"]["armed"] == "hammer" and a["money"] == 100, "after tapping the top-value cell: armed %s, money %s" % (a["joker"]["armed"], a["money"]))
want(cells(a)[2][2] == cells(b)[2][2], "the top-value cell changed: %s" % cells(a)[2][2])
EOF
pycheck "the hammer clears a ringed cell, charges once when it lands, and the column falls in" <<'EOF'
want(len(dumps) >= 7, "run ended early")
b, flying, landed, later = dumps[2], dumps[4], dumps[5], dumps[6]
want(flying["money"] == 100, "money %s while the hammer flies, want 100 (paid on landing)" % flying["money"])
want(landed["money"] == 0 and later["money"] == 0, "money after landing %s, 2 s later %s; want 0 and 0" % (landed["money"], later["money"]))
above = cells(b)[3][4]
got = cells(landed)[2][4]
want((got["v"], got["n"]) == (above["v"], above["n"]), "hammered cell holds %s, want the stack that was above it %s" % ((got["v"], got["n"]), (above["v"], above["n"])))
want(landed["joker"]["armed"] is None and not landed["input"]["functionalClick"] and later["joker"]["usable"], "after the hammer: armed %s, functional click %s, usable later %s" % (landed["joker"]["armed"], landed["input"]["functionalClick"], later["joker"]["usable"]))
EOF

base_dir "$TMP/plus"
run "$TMP/plus" "${START}set money 130\nwait 1\nset-cell 2 0 3 2\nclick PlusOneJoker\nframes 1\ndump\ncell 2 0\nframes 2\ndump\nwait 2\ndump\nquit\n"
pycheck "the plus-one raises every coin of the tapped cell and charges once when it lands" <<EOF
want(len(dumps) == 3, "run ended early: $(why)")
a, flying, done = dumps
want(a["joker"]["armed"] == "plusOne", "plus-one armed: %s" % a["joker"]["armed"])
want(flying["money"] == 130, "money %s while it flies, want 130" % flying["money"])
c = cells(done)[2][0]
want((c["v"], c["n"]) == (4, 2) and done["money"] == 30, "cell %s, money %s; want 2 coins of 4 and 30" % ((c["v"], c["n"]), done["money"]))
want(done["joker"]["usable"] and not done["input"]["functionalClick"], "usable %s, functional click %s" % (done["joker"]["usable"], done["input"]["functionalClick"]))
EOF

base_dir "$TMP/cancel"
run "$TMP/cancel" "${START}set money 150\nwait 1\ndump\nclick HammerJoker\nframes 1\nclick HammerJokerCross\nframes 1\ndump\ncell 2 2\nwait 2\ndump\nclick PlusOneJoker\nframes 1\nclick PlusOneJokerCross\nwait 1\ndump\nquit\n"
pycheck "an armed joker cancelled with its cross costs nothing" <<EOF
want(len(dumps) == 4, "run ended early: $(why)")
start, c1, tapped, c2 = dumps
want(c1["joker"]["armed"] is None and not c1["input"]["functionalClick"] and c1["joker"]["usable"], "after the hammer's cross: armed %s, functional click %s, usable %s" % (c1["joker"]["armed"], c1["input"]["functionalClick"], c1["joker"]["usable"]))
want(shown(tapped) == shown(start), "a tap after cancelling changed the board: " + diff(shown(tapped), shown(start)))
want(c2["joker"]["armed"] is None and c2["money"] == 150 and tapped["money"] == 150, "money %s and %s, want 150; armed %s" % (tapped["money"], c2["money"], c2["joker"]["armed"]))
want(c2["joker"]["usable"] and not c2["input"]["functionalClick"], "after the plus-one's cross: usable %s, functional click %s" % (c2["joker"]["usable"], c2["input"]["functionalClick"]))
EOF

# ---- boosters on a first launch whose tutorial the tester marks done (`set tutorial done`)
FIRST='wait 1\nset tutorial done\npress 540 300\nrelease\nwait 3\n'
# Every cell one coin of its own value, far above the coin range: no move at all.
DISTINCT=""
for r in 0 1 2 3 4 5 6; do
  for c in 0 1 2 3 4 5; do
    DISTINCT+="set-cell $r $c $((20 + 10 * r + c)) 1\n"
  done
done
check "the hammer charges its price once (250 leaves 150); the booster is usable again a second after it lands" "$TMP/hammer" "${FIRST}"'
set-cell 0 0 1 4
set money 250
click HammerJoker
expect joker.armed == hammer
expect joker.usable == false
cell 0 0
wait 1
expect money == 150
expect board.cells.0.0.n >= 1
expect joker.usable == false
wait 1
expect joker.usable == true
expect input.functionalClick == false
expect input.blocked == false
'
check "the last money spent on a board without a move offers the shuffle, and a shuffle that leaves it stuck offers it again" "$TMP/spent" "${FIRST}${DISTINCT}"'
set-cell 0 0 1 1
set money 100
expect shuffleButton == false
click HammerJoker
cell 0 0
wait 2
expect money == 0
expect shuffleButton == true
click ShuffleButton
wait 2
expect money == 0
expect shuffleButton == true
'
check "5 s after the last press the only region of three (values outside the coin range) pulses; no shuffle is offered" "$TMP/idle" "${FIRST}${DISTINCT}"'
set-cell 1 1 90 1
set-cell 2 1 90 1
set-cell 2 2 90 1
set money 0
press 540 60
release
wait 4
wait 2
expect hint.2.1 >= 1
expect shuffleButton == false
'

# ---- a stuck board (STUCK, tests/lib/checks.sh): no merge, no three equal neighbours, little money
fresh_save "$TMP/stuck" "g['DoneTutorial'] = True$STUCK"
run "$TMP/stuck" "${START}dump\nclick ShuffleButton\nwait 3\ndump\nquit\n"
pycheck "a stuck board without money for a joker offers the shuffle" <<EOF
want(dumps, "no dump: $(why)")
d = dumps[0]
want(d["mergeList"] == 0 and d["money"] < 100, "set-up: mergeList %s, money %s" % (d["mergeList"], d["money"]))
want(d["shuffleButton"], "shuffle button hidden on a stuck board")
EOF
pycheck "the shuffle keeps every stack and changes which cell holds it" <<'EOF'
want(len(dumps) == 2, "run ended early (shuffle button not shown?)")
a, b = shown(dumps[0], False), shown(dumps[1], False)
flat = lambda x: sorted(s for row in x for s in row)
want(flat(a) == flat(b), "stacks changed: before %s, after %s" % (flat(a)[:8], flat(b)[:8]))
want(a != b, "no stack changed its cell")
EOF

fresh_save "$TMP/stuck-rich" "g['DoneTutorial'] = True; g['CurrentMoney'] = 100$STUCK"
if run "$TMP/stuck-rich" "${START}expect money == 100\nexpect shuffleButton == false\nwait 21\nquit\n" &&
  grep -q "merge yok stack yok para var joker goster" "$TMP/err"; then
  ok "with money for a joker the stuck board offers no shuffle; idle play points at the jokers"
else
  fail "with money for a joker the stuck board offers no shuffle; idle play points at the jokers" \
    "$(why); joker hint log lines: $(grep -c "merge yok stack yok para var joker goster" "$TMP/err")"
fi
fresh_save "$TMP/stuck-two" "g['DoneTutorial'] = True$STUCK
g['GridData'][0]['Value'] = 2"
check "a board whose only equal neighbours are two cells is stuck" "$TMP/stuck-two" "${START}expect shuffleButton == true\nquit\n"
fresh_save "$TMP/stuck-three" "g['DoneTutorial'] = True$STUCK
g['GridData'][0]['Value'] = 2; g['GridData'][1]['Value'] = 2"
check "with three equal neighbours the board offers no shuffle" "$TMP/stuck-three" "${START}expect shuffleButton == false\nquit\n"

# ---- idle play: after 5 s without a move on the first stage the coins of the first
# region of three equal neighbours pulse; a press that starts a path stops them
base_dir "$TMP/hint"
run "$TMP/hint" "${START}set-cell 2 2 4 1\nset-cell 3 3 4 1\nset-cell 2 3 4 1\nwait 6\ndump\npath 2,2 2,3\nframes 2\ndump\nquit\n"
pycheck "idle play makes the first stackable region pulse, a press stops it" <<EOF
want(len(dumps) == 2, "run ended early: $(why)")
b = cells(dumps[0])
rows, cols = len(b), len(b[0])
def region(r, c):
    seen, todo = {(r, c)}, [(r, c)]
    while todo:
        y, x = todo.pop()
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                q = (y + dy, x + dx)
                if 0 <= q[0] < rows and 0 <= q[1] < cols and q not in seen and b[q[0]][q[1]]["n"] and b[q[0]][q[1]]["v"] == b[y][x]["v"]:
                    seen.add(q); todo.append(q)
    return seen
first = next((region(r, c) for c in range(cols) for r in range(rows) if len(region(r, c)) >= 3), set())
hint = {tuple(x) for x in dumps[0]["hint"]}
want(first and hint == first, "hint %s, want the first region of three or more %s" % (sorted(hint), sorted(first)))
want(dumps[1]["hint"] == [], "hint still shown after a press: %s" % dumps[1]["hint"])
EOF

# ---- a stage left in the middle comes back after a restart
base_dir "$TMP/resume"
relaunch "$TMP/resume" "${START}set target-index 2\nwait 3\nset-cell 0 0 3 4\nclick MergeButton\nwait 2\nset-cell 2 0 1 1\nset-cell 2 1 1 1\nset-cell 2 2 1 2\npath 2,0 2,1 2,2\nwait 3\ndump\nquit\n" 'wait 2\ndump\nquit\n'
pycheck "after quit and a new run the board and the remaining target amounts come back" "$TMP/both" <<'EOF'
want(len(dumps) == 2, "a run ended early")
a, b = dumps
want(a["targetIndex"] == 2 and [x["remaining"] for x in a["targets"]][0] == 5, "set-up: index %s, goal bar %s" % (a["targetIndex"], a["targets"]))
want(cells(a)[2][2]["n"] == 4, "set-up: the stack did not happen (cell holds %s)" % cells(a)[2][2]["n"])
want(b["targetIndex"] == 2, "target index %s after the restart, want 2" % b["targetIndex"])
ta = [(x["value"], x["remaining"]) for x in a["targets"]]
tb = [(x["value"], x["remaining"]) for x in b["targets"]]
want(ta == tb, "goal bar %s after the restart, was %s" % (tb, ta))
want(shown(a, False) == shown(b, False), "board differs after the restart: " + diff(shown(b, False), shown(a, False)))
EOF

# ---- a damaged save: a target index far past the saved sets, and two goal amounts
# (or six) for a set of five. The last saved set (ending in 7) gives the stage;
# missing amounts start full, extra ones are ignored.
for amounts in "1, 2" "1, 2, 3, 4, 4, 9"; do
  D="$TMP/damaged${amounts//[, ]/}"
  fresh_save "$D" "g['DoneTutorial'] = True; g['CurrentTargetIndex'] = 20; g['TargetCoinAmounts'] = [$amounts]; g['MaxCoinValueData'] = 0; g['MinCoinValueData'] = 0"
  run "$D" 'wait 2\ndump\nquit\n'
  pycheck "a target index past the saved sets, saved amounts [$amounts]: a set generated from the last one" <<EOF
want(last, "no dump: $(why)")
saved = [$amounts][:5]
t = [(x["value"], x["remaining"]) for x in last["targets"]]
want(last["targetIndex"] == 20, "target index %s, want 20" % last["targetIndex"])
want([v for v, _ in t] == [5, 6, 7, 8, 9], "goal bar %s, want the values 5 to 9" % t)
n = [n for _, n in t]
want(n[:len(saved)] == saved and all(10 <= x <= 14 for x in n[len(saved):3]) and all(4 <= x <= 6 for x in n[max(3, len(saved)):]),
     "amounts %s, want %s, then full amounts" % (n, saved))
EOF
done

# ---- the reload button and the tester's reset of progress (the tester panel is
# part of a development build)
base_dir "$TMP/reload"
run "$TMP/reload" "${START}set target-index 2\nwait 3\nset-cell 0 0 3 4\nclick MergeButton\nwait 3\nset money 77\nwait 1\ndump\nclick ReloadButton\nwait 3\ndump\nset target-index 3\nwait 3\nset money 5000\nwait 1\nclick SettingsButton\nclick ResetProgressButton\nframes 1\ndump\nquit\n" --development
pycheck "the reload button rebuilds the stage with full targets and keeps the money" <<EOF
want(len(dumps) == 3, "run ended early: $(why)")
a, b = dumps[0], dumps[1]
ta = [(x["value"], x["remaining"]) for x in a["targets"]]
tb = [(x["value"], x["remaining"]) for x in b["targets"]]
want(ta[0] == (3, 5), "set-up: goal bar %s" % ta)
want(tb == [(3, 9), (4, 6), (5, 3)] and b["targetIndex"] == 2, "after reload: index %s, goal bar %s; want 2 and full amounts" % (b["targetIndex"], tb))
want(b["money"] == 77 and b["moneyText"] == "77", "money %s shown %r, want 77" % (b["money"], b["moneyText"]))
EOF
pycheck "the tester reset returns to the first set with the start money shown in full" <<'EOF'
want(len(dumps) == 3, "run ended early")
c = dumps[2]
t = [(x["value"], x["remaining"]) for x in c["targets"]]
want(c["targetIndex"] == 0 and c["money"] == 50 and c["moneyText"] == "50", "index %s, money %s shown %r; want 0, 50, '50'" % (c["targetIndex"], c["money"], c["moneyText"]))
want(t == [(2, 6), (3, 4)], "goal bar %s, want the first set" % t)
EOF

# ---- the screens of each game state
base_dir "$TMP/screens"
run "$TMP/screens" "wait 1\ndump\npress 540 300\nrelease\nwait 3\ndump\nstate PAUSE\ndump\nstate TUTORIAL\ndump\nstate LEVEL_COMPLETE\ndump\nclick NextButton\nwait 2\ndump\nstate LEVEL_FAIL\ndump\nclick RetryButton\nwait 2\ndump\nclick SettingsButton\nclick WinButton\ndump\nstate PLAYING\nwait 1\nclick SettingsButton\nclick FailButton\ndump\nstate MAIN_MENU\ndump\nquit\n" --development
pycheck "the screens follow the game state" <<EOF
names = ["main menu", "first press", "PAUSE", "TUTORIAL", "LEVEL_COMPLETE", "next button", "LEVEL_FAIL", "retry button", "win button", "fail button", "MAIN_MENU"]
want(len(dumps) == len(names), "run ended after %d of %d steps: $(why)" % (len(dumps), len(names)))
M, G, C, F = "MainMenuCanvas", "GamePlayCanvas", "StageCompleteCanvas", "StageFailCanvas"
wanted = [("MAIN_MENU", [M, G]), ("PLAYING", [G]), ("PAUSE", [G]), ("TUTORIAL", [G]), ("LEVEL_COMPLETE", [C]),
          ("PLAYING", [G]), ("LEVEL_FAIL", [F]), ("PLAYING", [G]), ("LEVEL_COMPLETE", [C]), ("LEVEL_FAIL", [F]), ("MAIN_MENU", [M, G])]
bad = ["%s: %s %s, want %s %s" % (n, d["state"], d["screens"], s, w) for n, d, (s, w) in zip(names, dumps, wanted)
       if d["state"] != s or sorted(d["screens"]) != sorted(w)]
want(not bad, "; ".join(bad))
want(dumps[5]["level"] == 2 and dumps[7]["level"] == 2, "level after next %s, after retry %s; want 2 and 2" % (dumps[5]["level"], dumps[7]["level"]))
want(not dumps[7]["refillToggle"], "the refill toggle is on after next and retry")
EOF

# A player's build has the same screens for the states the game itself enters.
check "a player's build: the screens follow the game state, next and retry" "$TMP/screens-player" '
wait 1\nexpect screens.0 == MainMenuCanvas\nexpect screens.1 == GamePlayCanvas
state LEVEL_COMPLETE\nexpect screens.0 == StageCompleteCanvas\nclick NextButton\nwait 1\nexpect screens.0 == GamePlayCanvas\nexpect level == 2
state LEVEL_FAIL\nexpect screens.0 == StageFailCanvas\nclick RetryButton\nwait 1\nexpect screens.0 == GamePlayCanvas\nexpect level == 2
quit
'

# ---- the refill toggle of the tester panel (a development build) is kept
base_dir "$TMP/toggle"
check "the refill toggle is switched on in the tester panel" "$TMP/toggle" "${START}expect refillToggle == false\nclick SettingsButton\nclick RefillToggle\nexpect refillToggle == true\nclick SettingsCross\nquit\n" --development
check "the refill toggle stays on after a restart" "$TMP/toggle" 'wait 1\nexpect refillToggle == true\nquit\n'

finish
