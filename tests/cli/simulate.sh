#!/usr/bin/env bash
# The balance simulator: bots play real headless games. The greedy bot on the
# authored first board, the figures a designer reads, repeatable runs whatever the
# number of jobs or the fast-forward, and bad input.
# Usage: simulate.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"

export TMP
sim() { "$BIN" simulate "$@" >"$TMP/out" 2>"$TMP/err"; }

# ---- the greedy bot on the authored first board (first set: 6 coins of 2, 4 of 3)
# By hand: the 2s at (3,1) (3,2) (3,3) (4,3) and (2,4) touch one another (diagonals
# count), the longest region of a value the goal bar wants, so the first path is
# those five cells; stacked onto one cell they are five coins, a merge.
if sim --games 3 --sets 2 --seed 1 --strategy greedy --jobs 2 --out "$TMP/greedy"; then ok "three greedy games run"; else fail "three greedy games run" "$(tail -2 "$TMP/err")"; fi
pycheck "the greedy bot's figures agree with the hand-worked first board" "$TMP/greedy/games.jsonl" <<'PY'
games = [json.loads(l) for l in open(sys.argv[1])]
want([g["game"] for g in games] == [0, 1, 2] and [g["seed"] for g in games] == [1, 2, 3], "games and seeds: %s" % [(g["game"], g["seed"]) for g in games])
for g in games:
    s1 = g["sets"][0]
    first = s1["lines"][0].split()
    want(first[0] == "path" and sorted(first[1:]) == sorted(["3,1", "3,2", "3,3", "4,3", "2,4"]), "game %d's first move: %s" % (g["game"], s1["lines"][0]))
    want(s1["lines"][1] == "click MergeButton", "game %d merges after its first stack: %s" % (g["game"], s1["lines"][:3]))
    want(all(s["completed"] for s in g["sets"]) and not g["gaveUp"], "game %d: sets %s, gave up %s" % (g["game"], [s["completed"] for s in g["sets"]], g["gaveUp"]))
    for s in g["sets"]:
        paths = sum(1 for l in s["lines"] if l.startswith("path"))
        merges = sum(1 for l in s["lines"] if l == "click MergeButton")
        want(s["moves"] == paths + s["stuck"] and s["stacks"] <= paths and s["merges"] == merges, "game %d set %d: moves %d stacks %d merges %d, lines %s" % (g["game"], s["set"], s["moves"], s["stacks"], s["merges"], s["lines"]))
        want(s["earned"] >= 50 and s["spent"] == 0 and s["boosters"] == 0, "game %d set %d: earned %s (the reward alone is 50), spent %s" % (g["game"], s["set"], s["earned"], s["spent"]))
        want(s["frames"] > 0 and s["seconds"] > s["frames"] / 30.0, "game %d set %d: %s frames, %s s (fast-forwarded frames last longer than 1/30 s)" % (g["game"], s["set"], s["frames"], s["seconds"]))
    # A new player has no money: what the sets paid less what they cost is what is left.
    want(abs(sum(s["earned"] - s["spent"] for s in g["sets"]) - g["moneyEnd"]) < 1e-6 and g["moneyEnd"] == g["sets"][-1]["moneyAfter"], "game %d: money left %s, the sets' books %s" % (g["game"], g["moneyEnd"], [(s["earned"], s["spent"], s["moneyAfter"]) for s in g["sets"]]))
    want(g["jokerPrice"] == 100, "joker price %s" % g["jokerPrice"])
PY
pycheck "the summary table, the CSV and the chart are written" "$TMP/greedy/summary.csv" <<'PY'
rows = open(sys.argv[1]).read().splitlines()
want(rows[0].startswith("set,reached,completed,moves_p10,moves_median,moves_p90") and len(rows) == 3, "csv: %s" % rows)
want(rows[1].startswith("1,3,3,"), "set 1 row: %s" % rows[1])
svg = open(os.path.join(os.path.dirname(sys.argv[1]), "chart.svg")).read()
want(svg.startswith("<svg") and "joker price 100" in svg and "<polygon" in svg, "chart: %s" % svg[:200])
table = open(os.path.join(os.environ["TMP"], "out")).read()
want(" set " in table and "3 games, 0 gave up" in table and "frames/s" in table, "table: %s" % table)
PY

# ---- repeatable: the same seed gives the same bytes, for any number of jobs;
# the fast-forward changes frame counts only
sim --games 4 --sets 2 --seed 9 --strategy random --jobs 1 --out "$TMP/r1"
sim --games 4 --sets 2 --seed 9 --strategy random --jobs 4 --out "$TMP/r4"
sim --games 4 --sets 2 --seed 9 --strategy random --jobs 4 --wait-frames 1 --out "$TMP/slow"
if cmp -s "$TMP/r1/games.jsonl" "$TMP/r4/games.jsonl" && cmp -s "$TMP/r1/summary.csv" "$TMP/r4/summary.csv" && [ -s "$TMP/r1/games.jsonl" ]; then
  ok "one job and four jobs write the same bytes"
else
  fail "one job and four jobs write the same bytes" "$(diff "$TMP/r1/games.jsonl" "$TMP/r4/games.jsonl" 2>&1 | head -c 300)"
fi
pycheck "frames of 1/30 s and fast-forwarded frames play the same games" "$TMP/r1/games.jsonl" <<'PY'
def strip(path):
    out = []
    for l in open(path):
        g = json.loads(l)
        g.pop("frames")
        for s in g["sets"]:
            s.pop("frames"); s.pop("seconds")
        out.append(g)
    return out
fast, slow = strip(sys.argv[1]), strip(os.path.join(os.environ["TMP"], "slow/games.jsonl"))
want(len(fast) == 4 and fast == slow, "fast %s\nslow %s" % (fast[:1], slow[:1]))
PY

# ---- the tutorial bot plays the first-play guide from a new save
sim --games 2 --sets 1 --seed 3 --strategy tutorial --out "$TMP/tut"
pycheck "the tutorial bot completes the first set" "$TMP/tut/games.jsonl" <<'PY'
games = [json.loads(l) for l in open(sys.argv[1])]
want(len(games) == 2 and all(g["sets"][0]["completed"] for g in games), "games: %s" % [(g["sets"][0]["completed"], g["sets"][0]["lines"]) for g in games])
PY

# ---- bad input: one line (holding WANT, when given), exit 2, nothing written
: >"$TMP/a-file"
while IFS='|' read -r name args want; do
  rm -rf "$TMP/bad"
  # shellcheck disable=SC2086
  "$BIN" simulate $args >"$TMP/out" 2>"$TMP/err"
  rc=$?
  lines=$(wc -l <"$TMP/err")
  if [ "$rc" = 2 ] && [ "$lines" = 1 ] && grep -q -- "$want" "$TMP/err" && [ ! -e "$TMP/bad/games.jsonl" ] && [ ! -s "$TMP/out" ]; then
    ok "bad input is refused: $name"
  else
    fail "bad input is refused: $name" "exit $rc, $lines stderr lines: $(head -c 200 "$TMP/err"), out: $(ls "$TMP/bad" 2>/dev/null)"
  fi
done <<EOF2
no games|--games 0 --sets 1 --seed 1 --strategy greedy --out $TMP/bad
negative sets|--games 2 --sets -1 --seed 1 --strategy greedy --out $TMP/bad
more sets than a game reaches|--games 2 --sets 41 --seed 1 --strategy greedy --out $TMP/bad
an unknown strategy|--games 2 --sets 1 --seed 1 --strategy clever --out $TMP/bad
no job|--games 2 --sets 1 --seed 1 --jobs 0 --out $TMP/bad
more games than a run holds|--games 2147483647 --sets 1 --seed 1 --out $TMP/bad|at most 1000000 games
one game over the cap|--games 1000001 --sets 1 --seed 1 --out $TMP/bad|at most 1000000 games
more jobs than a run starts|--games 2 --sets 1 --seed 1 --jobs 257 --out $TMP/bad|at most 256 games at once
an output folder under a file|--games 1 --sets 1 --seed 1 --out $TMP/a-file/out
EOF2

# ---- a game that fails is reported with its seed, and no results are written:
# without its data folder the game has no camera, so the board never takes a path
mkdir -p "$TMP/no-levels"
sim --games 2 --sets 1 --seed 40 --assets "$TMP/no-levels" --out "$TMP/failed"
rc=$?
if [ "$rc" = 1 ] && grep -q "game 0 (seed 40).*--games 1 --seed 40" "$TMP/err" && grep -q "seed 41" "$TMP/err" && [ ! -e "$TMP/failed/games.jsonl" ]; then
  ok "a failed game is reported with the seed that replays it"
else
  fail "a failed game is reported with the seed that replays it" "exit $rc: $(head -c 300 "$TMP/err"); out: $(ls "$TMP/failed" 2>/dev/null)"
fi
if grep -q "game 0 (seed 40).*its replay: $TMP/failed/failed-game-0.replay" "$TMP/err" &&
   "$BIN" replay "$TMP/failed/failed-game-0.replay" --headless >"$TMP/out" 2>"$TMP/replay.err"; then
  ok "a failed game's replay is kept, named in its error line, and plays back"
else
  fail "a failed game's replay is kept, named in its error line, and plays back" "$(grep 'game 0' "$TMP/err" | head -c 300) / $(tail -1 "$TMP/replay.err")"
fi

# ---- the games' replays: the same bytes for any number of jobs, each playing back
# to the game's end
sim --games 3 --sets 2 --seed 21 --strategy greedy --jobs 1 --keep-replays --out "$TMP/k1"
sim --games 3 --sets 2 --seed 21 --strategy greedy --jobs 3 --keep-replays --out "$TMP/k3"
same=1
for g in 0 1 2; do cmp -s "$TMP/k1/replays/game-$g.replay" "$TMP/k3/replays/game-$g.replay" || same=0; done
if [ $same = 1 ] && [ -s "$TMP/k1/replays/game-2.replay" ]; then
  ok "one job and three jobs record the same replays"
else
  fail "one job and three jobs record the same replays" "$(ls -l "$TMP/k1/replays" "$TMP/k3/replays" 2>&1 | head -c 300)"
fi
for g in 0 1 2; do "$BIN" replay "$TMP/k3/replays/game-$g.replay" --headless >"$TMP/k3/played-$g" 2>"$TMP/k3/err-$g"; echo $? >"$TMP/k3/rc-$g"; done
pycheck "each game's replay plays back to the game's final money and target set" "$TMP/k3/games.jsonl" <<'PY'
games = [json.loads(l) for l in open(sys.argv[1])]
d = os.path.join(os.environ["TMP"], "k3")
for g in games:
    n = g["game"]
    rc = open(os.path.join(d, "rc-%d" % n)).read().strip()
    want(rc == "0", "game %d: replay exit %s: %s" % (n, rc, open(os.path.join(d, "err-%d" % n)).read()[-200:]))
    end = json.loads(open(os.path.join(d, "played-%d" % n)).read().strip().split("\n")[-1])
    want(end["money"] == g["moneyEnd"] and end["targetIndex"] == len(g["sets"]), "game %d: replay ends with money %s, set %s; the game with %s, %d sets" % (n, end["money"], end["targetIndex"], g["moneyEnd"], len(g["sets"])))
PY

# ---- undo is economy-neutral: a bot taking every fifth move back and playing it
# again ends every set with the same money
sim --games 3 --sets 3 --seed 5 --strategy greedy --jobs 2 --out "$TMP/plain"
sim --games 3 --sets 3 --seed 5 --strategy greedy --jobs 2 --undo-every 5 --out "$TMP/undo"
pycheck "undoing every fifth move leaves the money of every set as it was" "$TMP/plain/games.jsonl" <<'PY'
def money(path):
    return [[(s["moneyAfter"], s["earned"], s["spent"]) for s in json.loads(l)["sets"]] for l in open(path)]
undo_games = [json.loads(l) for l in open(os.path.join(os.environ["TMP"], "undo/games.jsonl"))]
undos = sum(s["undos"] for g in undo_games for s in g["sets"])
want(undos > 0, "the bot undid nothing")
a, b = money(sys.argv[1]), money(os.path.join(os.environ["TMP"], "undo/games.jsonl"))
want(a == b, "money per set without undo %s, with %d undos %s" % (a, undos, b))
PY

# ---- progress: a line on stderr while stderr is a terminal (script(1) gives the
# run one), nothing extra when it is not
sim --games 4 --sets 1 --seed 3 --strategy greedy --jobs 2 --out "$TMP/quiet"
if [ "$?" = 0 ] && [ ! -s "$TMP/err" ]; then ok "simulate prints nothing on stderr that is not a terminal"
else fail "simulate prints nothing on stderr that is not a terminal" "$(head -c 300 "$TMP/err")"; fi
if command -v script >/dev/null; then
  script -qfec "'$BIN' simulate --games 4 --sets 1 --seed 3 --strategy greedy --jobs 2 --out '$TMP/tty' 2>'$TMP/tty.err'" /dev/null >/dev/null 2>&1
  # script's own stderr is not the game's: the redirect inside gives the game a file, so
  # the line must come only when stderr itself is the terminal.
  script -qfec "'$BIN' simulate --games 4 --sets 1 --seed 3 --strategy greedy --jobs 2 --out '$TMP/tty' >/dev/null" /dev/null >"$TMP/tty.out" 2>&1
  if grep -q "simulate: 4 of 4 games, .* games/s, .* left" "$TMP/tty.out" && [ ! -s "$TMP/tty.err" ]; then
    ok "on a terminal simulate shows games done of all, games a second and the time left"
  else
    fail "on a terminal simulate shows games done of all, games a second and the time left" "$(cat -v "$TMP/tty.out" | head -c 300)"
  fi
fi

finish
