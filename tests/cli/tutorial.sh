#!/usr/bin/env bash
# The first play of a new player, headless: guided through two stacks and two
# merges, and what the game reports about play (events.jsonl in the data folder).
# Usage: tutorial.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"

# On the authored first board the tutorial's coins of value 2 are row 3, columns
# 1 to 3, and those of value 3 are row 5, columns 3 to 5; (4,3) is a plain 2.

# ---- a new player's first play, step by step
T="$TMP/new"
run "$T" "wait 2
dump
press 540 300
release
frames 3
dump
click SettingsButton
frames 1
dump
wait 6
dump
path 4,3 3,3 3,2 3,1
wait 2
path 5,3 5,4 5,5
wait 2
path 3,1 3,2
wait 2
dump
path 3,1 3,2 3,3 4,3
frames 3
dump
click MergeButton
frames 3
dump
wait 1
dump
click MergeButton
frames 3
dump
wait 2.5
dump
path 3,1 3,2 3,3
wait 2
dump
path 5,3 5,4 5,5
wait 1.5
dump
click MergeButton
wait 3
dump
quit
" --development  # the tester settings button is part of a development build
cp "$TMP/out" "$TMP/new.out"
pycheck "the first press enters PLAYING and shows step 0 with the stacking caption and the hand" <<EOF
want(len(dumps) >= 2, "run ended early: $(why)")
a, b = dumps[0], dumps[1]
want(a["state"] == "MAIN_MENU" and a["tutorial"]["step"] is None and not a["tutorial"]["hand"], "before the press: %s, tutorial %s" % (a["state"], a["tutorial"]))
want(b["state"] == "PLAYING" and b["tutorial"] == {"done": False, "step": 0, "caption": "stack", "hand": True}, "after the press: %s, tutorial %s" % (b["state"], b["tutorial"]))
want(not b["input"]["blocked"], "board input blocked after the first press (no goal-bar entrance before the tutorial is done)")
EOF
pycheck "during the tutorial the tester settings button and the idle hints do nothing" <<'EOF'
want(len(dumps) >= 4, "run ended early")
want(not dumps[2]["input"]["blocked"], "the settings button blocked board input during the tutorial")
want(dumps[3]["hint"] == [], "hint shown during the tutorial: %s" % dumps[3]["hint"])
EOF
pycheck "only tutorial coins of the step's value can be dragged, and two cells never stack" <<'EOF'
want(len(dumps) >= 5, "run ended early")
a, b = shown(dumps[0]), shown(dumps[4])
want(a == authored(level1), "first board is not the authored one: " + diff(a, authored(level1)))
want(a == b, "a path from a plain coin, over other-valued tutorial coins or of two cells changed the board: " + diff(b, a))
EOF
pycheck "a stack of the step's tutorial coins leaves out a plain coin of the same value" <<'EOF'
want(len(dumps) >= 6, "run ended early")
c = cells(dumps[5])
want(c[3][3]["n"] == 3 and c[3][3]["v"] == 2, "(3,3) holds %s, want 3 coins of 2" % c[3][3])
want((c[4][3]["v"], c[4][3]["n"]) == (2, 1), "the plain 2 at (4,3) holds %s, want its own coin" % c[4][3])
EOF
pycheck "after the stack the merge button does nothing until the coins have landed" <<'EOF'
want(len(dumps) >= 7, "run ended early")
d = dumps[6]
c = cells(d)[3][3]
want((c["v"], c["n"]) == (2, 3), "a merge press while the coins fly merged: (3,3) holds %s" % c)
want(d["tutorial"]["step"] == 0, "step %s while the coins fly, want 0" % d["tutorial"]["step"])
EOF
pycheck "once the coins have landed the merge caption and the hand show" <<'EOF'
want(len(dumps) >= 8, "run ended early")
t = dumps[7]["tutorial"]
want(t == {"done": False, "step": 1, "caption": "merge", "hand": True}, "tutorial %s, want step 1 with the merge caption and the hand" % t)
EOF
pycheck "the first merge hides the guide, and 2 s later step 2 shows" <<'EOF'
want(len(dumps) >= 10, "run ended early")
a, b = dumps[8]["tutorial"], dumps[9]["tutorial"]
want(a["caption"] is None and not a["hand"], "right after the merge: %s" % a)
want(b == {"done": False, "step": 2, "caption": "stack", "hand": True}, "2.5 s later: %s, want step 2 stacking" % b)
c = cells(dumps[9])[3][3]
want((c["v"], c["n"]) == (3, 1), "the merged cell holds %s, want one coin of 3" % c)
EOF
pycheck "in step 2 the coins of value 2 no longer stack, the tutorial's 3s do" <<'EOF'
want(len(dumps) >= 12, "run ended early")
a, b = shown(dumps[9]), shown(dumps[10])
want(a == b, "a path of value 2 in step 2 changed the board: " + diff(b, a))
c = cells(dumps[11])[5][5]
want((c["v"], c["n"]) == (3, 3) and dumps[11]["tutorial"]["step"] == 3 and dumps[11]["tutorial"]["caption"] == "merge",
     "(5,5) holds %s, tutorial %s; want 3 coins of 3 and step 3 merging" % (c, dumps[11]["tutorial"]))
EOF
pycheck "after the second merge the tutorial is done" <<'EOF'
want(len(dumps) == 13, "run ended early")
t = dumps[12]["tutorial"]
want(t["done"] and t["caption"] == "done" and not t["hand"], "tutorial %s, want done with its closing line and no hand" % t)
EOF
export_save "$T" "$TMP/done.json"
if grep -q '"DoneTutorial": true' "$TMP/done.json"; then ok "the finished tutorial is saved (DoneTutorial true)"
else fail "the finished tutorial is saved (DoneTutorial true)" "save export: $(grep -o '"DoneTutorial": [a-z]*' "$TMP/done.json")"; fi

run "$T" 'wait 2\ndump\npress 540 300\nrelease\nframes 3\ndump\nwait 3\ndump\nquit\n'
cat "$TMP/new.out" "$TMP/out" >"$TMP/restart"
pycheck "a restart skips the tutorial, keeps the board and plays the goal-bar entrance" "$TMP/restart" <<'EOF'
want(len(dumps) == 16, "run ended early")
end, start, pressed, later = dumps[12], dumps[13], dumps[14], dumps[15]
want(shown(start, False) == shown(end, False), "board after the restart differs: " + diff(shown(start, False), shown(end, False)))
want(pressed["state"] == "PLAYING" and pressed["tutorial"]["step"] is None and pressed["tutorial"]["caption"] is None and not pressed["tutorial"]["hand"],
     "after the first press: %s, tutorial %s" % (pressed["state"], pressed["tutorial"]))
want(pressed["input"]["blocked"] and not later["input"]["blocked"], "board input during the entrance %s, 3 s later %s; want blocked, then open" % (pressed["input"]["blocked"], later["input"]["blocked"]))
EOF

# ---- quitting during step 2 and starting again
Q="$TMP/quit2"
run "$Q" "wait 2\npress 540 300\nrelease\nwait 1\npath 3,1 3,2 3,3\nwait 1.5\nclick MergeButton\nwait 3\nexpect tutorial.step == 2\nquit\n"
first="$(why)"
run "$Q" "wait 2\ndump\npress 540 300\nrelease\nframes 3\ndump\nquit\n"
pycheck "quitting during step 2 and starting again shows step 0 on the authored first board" <<EOF
want(len(dumps) == 2, "a run ended early: first run: $first; second: $(why)")
a = shown(dumps[0])
want(a == authored(level1), "board after the restart: " + diff(a, authored(level1)))
want(dumps[1]["tutorial"]["step"] == 0 and dumps[1]["tutorial"]["caption"] == "stack", "tutorial %s, want step 0" % dumps[1]["tutorial"])
want(dumps[0]["money"] == 4, "money %s after the restart, want the 4 earned by the tutorial's merge" % dumps[0]["money"])
EOF

# ---- an events file that cannot be written: one log line, and the tutorial plays on
W="$TMP/unwritable"
mkdir -p "$W/events.jsonl"
if run "$W" "wait 2\npress 540 300\nrelease\nwait 1\npath 3,1 3,2 3,3\nwait 1.5\nclick MergeButton\nwait 3\nexpect tutorial.step == 2\nquit\n" &&
  [ "$(grep -ci "events" "$TMP/err")" = 1 ]; then
  ok "analytics that cannot be written log one line and play goes on"
else
  fail "analytics that cannot be written log one line and play goes on" "$(why); $(grep -ci "events" "$TMP/err") log line(s) about events, want 1"
fi

# ---- a tutorial step that asks for four cells (a copy of the game data where the
# plain 2 at (4,3) is a tutorial coin and step 0 needs 4 cells)
cp -r "$SRC/assets" "$TMP/assets4"
python3 - "$TMP/assets4/Levels/Level-1.json" <<'EOF'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
rows = int(d["Ysize"])
d["_defaultGridData"][3 * rows + 4]["IsTutorialCoin"] = True
d["Tutorials"][0]["StackAmount"] = 4
json.dump(d, open(p, "w"), indent=1)
EOF
run "$TMP/four" "wait 2\npress 540 300\nrelease\nwait 1\ndump\npath 3,1 3,2 3,3\nwait 2\ndump\npath 3,1 3,2 3,3 4,3\nwait 2\ndump\nquit\n" --assets "$TMP/assets4"
pycheck "a path shorter than the step's StackAmount does not stack" <<EOF
want(len(dumps) == 3, "run ended early: $(why)")
want(shown(dumps[0]) == shown(dumps[1]), "a 3-cell path stacked with StackAmount 4: " + diff(shown(dumps[1]), shown(dumps[0])))
# the stack lands on (4,3); the column then falls, so it ends up one row lower
c = cells(dumps[2])[3][3]
want((c["v"], c["n"]) == (2, 4), "after a 4-cell path (3,3) holds %s, want the stack of 4 coins of 2 fallen from (4,3)" % c)
EOF

# ---- what the game reports: a stack of seven coins on the second stage with 150
# money, three targets of which one is done, after 95 s of earlier play.
E="$TMP/events"
fresh_save "$E" 'g["DoneTutorial"] = True'
run "$E" 'wait 95\nquit\n'
lines_before=$(wc -l <"$E/events.jsonl")
run "$E" "${START}set target-index 1
wait 3
set-cell 0 0 4 3
click MergeButton
wait 3
set money 150
wait 1
set-cell 2 0 1 2
set-cell 2 1 1 2
set-cell 2 2 1 3
path 2,0 2,1 2,2
wait 3
click ReloadButton
wait 3
set money 100
wait 1
set-cell 2 4 1 2
click HammerJoker
frames 1
cell 2 4
wait 2
quit
"
second="$(why)"
run "$E" "${START}click ReloadButton\nwait 3\nset money 100\nwait 1\nset-cell 2 4 1 2\nclick PlusOneJoker\nframes 1\ncell 2 4\nwait 2\nquit\n"
third="$(why)"
ev() { python3 -c "
import json, sys
for line in open(sys.argv[1]):
    try: e = json.loads(line)
    except ValueError: continue
    if e.get('service') == 'events' and e.get('kind') == 'custom' and e.get('name') == sys.argv[2]: print(e.get('value'))
" "${EVFILE:-$E/events.jsonl}" "$1" 2>/dev/null; }
want='StackCoinCount=7;FakeLevel= 3;Level=2;Money=150;TargetCoinCount=3;CompletedTargetCoinCount=1;'
got="$(ev StackCoin)"
if [ "$got" = "$want" ]; then ok "a stack of seven coins writes the StackCoin event text exactly"
else fail "a stack of seven coins writes the StackCoin event text exactly" "StackCoin values '${got//$'\n'/ | }', want '$want' (runs: $second; $third)"; fi

got="$(ev LevelReset | sed 's/;FakeLevel=.*//' | tr '\n' ' ')"
if [ "$got" = "ResetCount=1 ResetCount=2 " ]; then ok "the reset counter survives a restart"
else fail "the reset counter survives a restart" "LevelReset heads '$got', want 'ResetCount=1 ResetCount=2'"; fi

got="$(ev BoosterBuy | sed 's/;FakeLevel=.*//' | tr '\n' ' ')"
if [ "$got" = "Type=Hammer;HammerCount=1;PlusOneCount=0 Type=PlusOne;HammerCount=1;PlusOneCount=1 " ]; then
  ok "the booster counters survive a restart"
else fail "the booster counters survive a restart" "BoosterBuy heads '$got'"; fi

got="$(tail -n +$((lines_before + 1)) "$E/events.jsonl" >"$TMP/run2.jsonl" && EVFILE="$TMP/run2.jsonl" ev LevelStarted | head -1)"
if [ "$got" = "FakeLevel= 3;Level=1;Money=0;TargetCoinCount=2;CompletedTargetCoinCount=0;" ]; then
  ok "the level-start event of a new run already carries the saved play-time counter"
else fail "the level-start event of a new run already carries the saved play-time counter" "LevelStarted of the second run '$got'"; fi

got="$(ev Merge | head -1)"
if [ "$got" = "MergeCount=1;FakeLevel= 3;Level=2;Money=0;TargetCoinCount=3;CompletedTargetCoinCount=0;" ]; then
  ok "a merge press writes the Merge event text"
else fail "a merge press writes the Merge event text" "first Merge value '$got'"; fi

pycheck "entering PLAYING sends a progression start to both services" "$E/events.jsonl" <<'EOF'
ev = [json.loads(l) for l in open(sys.argv[1]) if l.strip().startswith("{")]
prog = [e for e in ev if e.get("kind") == "progression"]
a = [e for e in prog if e.get("service") == "progression" and e.get("level") == "Level 1"]
b = [e for e in prog if e.get("service") == "events" and e.get("level") == "Level 1"]
want(a and b, "no progression start for Level 1 in both services: %s" % prog[:4])
EOF

finish
