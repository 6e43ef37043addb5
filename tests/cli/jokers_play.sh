#!/usr/bin/env bash
# The boosters and the free shuffle as a player meets them, headless: a hammer and
# a plus-one armed, aimed, applied and paid for; a cancel that costs nothing; the
# last money spent on a board without a move, and the free shuffle it offers.
# Usage: jokers_play.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/lib/common.sh" "$@"

# play_fresh NAME SCRIPT_TEXT: plays the script on a fresh save of its own.
play_fresh() { play "$1" "$TMP/$1" "$2"; }

START='wait 1
set tutorial done
press 540 300
release
wait 3
'

# Every cell one coin of its own value, far above the coin range: no move at all.
DISTINCT=""
for r in 0 1 2 3 4 5 6; do
  for c in 0 1 2 3 4 5; do
    DISTINCT="${DISTINCT}set-cell $r $c $((20 + 10 * r + c)) 1
"
  done
done

play_fresh "hammer" "$START"'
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

play_fresh "plus-one" "$START"'
set-cell 1 1 2 2
set money 100
click PlusOneJoker
expect joker.armed == plusOne
cell 1 1
wait 1
expect board.cells.1.1.v == 3
expect board.cells.1.1.n == 2
expect money == 0
expect joker.usable == true
'

play_fresh "short of money" "$START"'
set money 99
click HammerJoker
expect joker.usable == true
expect input.functionalClick == false
'

play_fresh "cancel" "$START"'
set money 100
click PlusOneJoker
expect input.functionalClick == true
click PlusOneJokerCross
expect joker.usable == true
expect input.functionalClick == false
wait 2
expect money == 100
'

play_fresh "stuck without money" "$START$DISTINCT"'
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

play_fresh "idle hint" "$START$DISTINCT"'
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

finish booster
