#!/usr/bin/env bash
# Every landed move is on disk a moment later: the game makes a move (a stack, a
# merge press, a booster, a shuffle), sits idle for a second, and is killed with
# SIGKILL, so no quit or pause save runs. The next start must show the board, the
# money and the goal bar the player had just before the kill.
# Usage: save_moves.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"

# The player has finished the tutorial.
fresh_save "$TMP/base" 'g["DoneTutorial"] = True'
# A board where nothing can be stacked or merged (values repeat in 2 x 2 blocks of
# 1 2 / 3 4) and no money for a booster: the shuffle is offered.
fresh_save "$TMP/stuck" 'g["DoneTutorial"] = True
g["GridData"] = [{"Value": [[1, 2], [3, 4]][r % 2][c % 2], "Amount": 1 + (r * 3 + c * 5) % 2, "IsTutorialCoin": False}
                 for c in range(6) for r in range(7)]
g["CurrentTargetIndex"] = 1; g["MaxCoinValueData"] = 4; g["MinCoinValueData"] = 1; g["TargetCoinAmounts"] = []'

ROW0='set-cell 0 0 2 1\nset-cell 0 1 2 1\nset-cell 0 2 2 1\nframes 1\n'
# name | base | the move (after the opening press) | what the move did, in python
# over the dump before the kill (`d`, its board `b` as rows of (value, count)) |
# the money after the restart (a merge's payout is still flying to the counter at
# the kill, and is the player's already)
CASES=(
  "a stack|base|${ROW0}path 0,0 0,1 0,2\n|b[0][2] == (2, 3)|0"
  "a merge press|base|set-cell 0 0 2 5\nset-cell 0 2 1 3\nframes 1\nclick MergeButton\n|b[0][0] == (3, 2) and d['targets'][0]['remaining'] == 1|10"
  "a plus-one booster|base|set money 130\nset-cell 2 0 3 2\nframes 1\nclick PlusOneJoker\nframes 1\ncell 2 0\n|d['money'] == 30 and b[2][0] == (4, 2)|30"
  "a hammer booster|base|set money 250\nset-cell 0 0 1 4\nframes 1\nclick HammerJoker\nframes 1\ncell 0 0\n|d['money'] == 150 and b[0][0] != (1, 4)|150"
  "a shuffle|stuck|click ShuffleButton\n|b != [[[(1, 2), (3, 4)][r % 2][c % 2] for c in range(6)] for r in range(7)]|0"
)
i=0
for case in "${CASES[@]}"; do
  IFS='|' read -r name base move did money <<<"$case"
  export DID="$did" MONEY="$money"
  i=$((i + 1))
  D="$TMP/kill$i"
  rm -rf "$D" && cp -r "$TMP/$base" "$D"
  live_start "$D"
  live_send "${START}${move}wait 1\ndump\n"
  # The dump is the board as the player last saw it; the game then waits for the
  # next line, as an idle game waits for the next touch.
  if ! live_dumps 1; then
    fail "kill -9 a second after $name: the next start shows it" "the run ended early: $(why)"
    continue
  fi
  sleep 1
  kill -KILL "$LIVE_PID"
  { live_end; } 2>/dev/null  # without the shell's "Killed" line
  cp "$TMP/out" "$TMP/before"
  run "$D" 'wait 1\ndump\nquit\n'
  cat "$TMP/before" "$TMP/out" >"$TMP/both"
  pycheck "kill -9 a second after $name: the next start shows it" "$TMP/both" <<'EOF'
want(len(dumps) == 2, "a run ended early")
before, after = dumps
def board(d): return [[(c["v"], c["n"]) for c in row] for row in d["board"]["cells"]]
d, b = before, board(before)
want(eval(os.environ["DID"]), "set-up: the move did not happen (%s)" % os.environ["DID"])
def goals(d): return [(t["value"], t["remaining"]) for t in d["targets"]]
want(board(after) == board(before), "board differs from the one before the kill: " + diff(board(after), board(before)))
want(after["money"] == float(os.environ["MONEY"]), "money %s, want %s" % (after["money"], os.environ["MONEY"]))
want(goals(after) == goals(before), "goal bar %s, want %s" % (goals(after), goals(before)))
EOF
done

finish
