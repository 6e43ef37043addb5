#!/usr/bin/env bash
# The board as a player meets it, headless: the authored first board, a stack move
# with its refill, a path too short to stack, a later stage's random board, and the
# level order. Usage: board_play.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/lib/common.sh" "$@"

# First launch: the authored board of Levels/Level-1 with its tutorial marks.
play "first launch shows the authored board" "$TMP/first" '
wait 2
expect levelResource == Levels/Level-1
expect level == 1
expect board.rows == 7
expect board.cols == 6
expect board.cells.3.1.v == 2
expect board.cells.3.1.t == true
expect board.cells.3.3.t == true
expect board.cells.5.4.v == 3
expect board.cells.5.4.t == true
expect board.cells.0.0.n == 2
expect board.cells.0.0.t == false
quit
'

# With the tutorial done: a path over three cells of value 4 holding 2, 1 and 3 coins
# stacks 6 coins on the last cell and refills the two emptied cells from above.
play "stack of three cells refills from above" "$TMP/stack" '
wait 1
press 540 300
release
wait 3
set tutorial done
set-cell 0 0 4 2
set-cell 0 1 4 1
set-cell 0 2 4 3
set-cell 1 0 1 1
set-cell 1 1 5 2
set-cell 1 2 1 1
set-cell 0 3 1 1
set-cell 1 3 1 1
path 0,0 0,1 0,2
frames 2
expect input.blocked == true
expect board.cells.0.2.n == 6
expect board.cells.0.2.v == 4
wait 3
expect input.blocked == false
expect board.cells.0.2.n == 6
expect board.cells.0.0.v == 1
expect board.cells.0.0.n == 1
expect board.cells.0.1.v == 5
expect board.cells.0.1.n == 2
expect board.cells.1.1.n >= 1
quit
'

# A path of two cells changes nothing.
play "path of two cells does not stack" "$TMP/two" '
wait 1
press 540 300
release
wait 3
set tutorial done
set-cell 2 0 3 2
set-cell 2 1 3 1
set-cell 1 0 1 1
set-cell 1 1 1 1
set-cell 3 0 1 1
set-cell 3 1 1 1
path 2,0 2,1
wait 2
expect board.cells.2.0.n == 2
expect board.cells.2.1.n == 1
expect board.cells.2.1.v == 3
expect input.blocked == false
quit
'

# A later stage with an empty snapshot: every cell one random coin inside the range;
# level 5 of the order 1/2/3/4 repeating from index 1 shows Levels/Level-2.
play "fresh save" "$TMP/later" 'wait 1\nquit\n'
"$BIN" save export --data-dir "$TMP/later" >"$TMP/save.json" 2>/dev/null
sed -i 's/"CurrentTargetIndex": [0-9]*/"CurrentTargetIndex": 1/; s/"LevelNumber": [0-9]*/"LevelNumber": 5/' "$TMP/save.json"
import_save "$TMP/save.json" "$TMP/later"
script='wait 2\nexpect levelResource == Levels/Level-2\nexpect levelIndex == 1\nexpect level == 5\n'
for r in 0 1 2 3 4 5 6 7; do
  for c in 0 1 2 3 4 5; do
    script+="expect board.cells.$r.$c.n == 1\nexpect board.cells.$r.$c.v >= 1\nexpect board.cells.$r.$c.v <= 4\nexpect board.cells.$r.$c.t == false\n"
  done
done
play "later stage gives one random coin per cell" "$TMP/later" "$script"'quit\n'

finish board
