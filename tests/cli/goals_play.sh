#!/usr/bin/env bash
# The goals, the money and the screens as a player meets them, headless: a stage
# completed and continued into the next set, a stage left in the middle and resumed
# after a restart, the screens following the game state, and a damaged save.
# Usage: goals_play.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/lib/common.sh" "$@"

# The first set of the level asks for 6 coins of 2 and 4 of 3: one merge of each
# completes it; the reward pop-up's continue button pays 50 and the next set starts.
play "a completed stage pays the reward and plays the next set" "$TMP/stage" '
wait 1
press 540 300
release
wait 3
set tutorial done
expect screens.0 == GamePlayCanvas
set money 1500
expect money == 1500
expect moneyText == 1.5K
expect targetIndex == 0
expect targets.0.value == 2
expect targets.0.remaining == 6
expect targets.1.value == 3
expect targets.1.remaining == 4
set-cell 0 0 2 6
set-cell 0 2 3 4
click MergeButton
wait 1
expect targets.0.done == true
expect targets.1.done == true
expect stageComplete == true
expect targetIndex == 1
wait 3
expect popup == true
click ContinueButton
click ContinueButton
wait 3
expect popup == false
expect stageComplete == false
expect money >= 1560
expect money < 1610
expect targetIndex == 1
expect targets.2.value == 4
expect targets.0.remaining == 9
quit
'

# A stage left in the middle: the board and the goal amounts come back after a restart.
play "mid-stage: merge, then quit" "$TMP/resume" '
wait 1
press 540 300
release
wait 3
set tutorial done
set target-index 2
wait 3
expect targets.0.value == 3
expect targets.0.remaining == 9
set-cell 1 1 3 4
click MergeButton
wait 2
expect targets.0.remaining == 5
expect board.cells.1.1.v == 4
expect board.cells.1.1.n == 1
quit
'
play "mid-stage: the restart resumes it" "$TMP/resume" '
wait 2
expect targetIndex == 2
expect targets.0.remaining == 5
expect targets.1.remaining == 6
expect targets.2.remaining == 3
expect board.cells.1.1.v == 4
expect board.cells.1.1.n == 1
quit
'

play "the screens follow the game state" "$TMP/screens" '
wait 1
expect screens.0 == MainMenuCanvas
expect screens.1 == GamePlayCanvas
state LEVEL_COMPLETE
expect screens.0 == StageCompleteCanvas
click NextButton
wait 1
expect screens.0 == GamePlayCanvas
expect level == 2
state LEVEL_FAIL
expect screens.0 == StageFailCanvas
click RetryButton
wait 1
expect screens.0 == GamePlayCanvas
expect level == 2
expect refillToggle == false
quit
'

# A damaged save: six goal amounts for a set of five, and a target index far past the
# saved sets. The stage is generated from the last saved set; extra amounts are ignored.
play "fresh save" "$TMP/damaged" 'wait 1\nquit\n'
"$BIN" save export --data-dir "$TMP/damaged" >"$TMP/save.json" 2>/dev/null
python3 - "$TMP/save.json" <<'EOF'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
g = d["MyGameData"]
g["DoneTutorial"] = True
g["CurrentTargetIndex"] = 20
g["TargetCoinAmounts"] = [1, 2, 3, 4, 4, 9]
json.dump(d, open(p, "w"))
EOF
import_save "$TMP/save.json" "$TMP/damaged"
play "a damaged save plays a generated set" "$TMP/damaged" '
wait 2
expect targetIndex == 20
expect targets.4.remaining == 4
expect targets.0.remaining == 1
expect targets.0.value == 5
expect targets.4.value == 9
quit
'

finish goals
