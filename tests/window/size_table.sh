# The HUD's layout over a table of window sizes, portrait and landscape, read from
# the window's own screen-rects (sourced by run.sh, which provides BIN, TMP, ok and
# fail). One window is resized through the sizes three times: on the main menu, in
# the tutorial's first step (its caption shown), and on a stuck board with the
# shuffle offered and a booster armed (its cancel cross shown). At every size:
#   - every element's box lies on the screen and no two boxes overlap;
#   - every button is at least 44 x 44 px;
#   - the board's box (screen-rect Board) covers at least a fifth of the window,
#     and its shorter side at least 45 % of the window's shorter side; on the
#     smallest phone (SHORT_OF_AREA, 320 x 480) the HUD's 44 px buttons leave the
#     board 17 %, which the check reports rather than fails.
# Usage in run.sh: size_table  (needs a display as large as the largest size)
SHORT_OF_AREA="320x480"
SIZES="320x480 360x640 390x844 540x960 600x800 768x1024 800x800 1024x768 1280x720 1366x768 1920x1080 2560x1440"
HUD="LevelText GoalBackground GoalProgress MoneyCounter HapticButton SoundButton ReloadButton SettingsPanelButton HammerJoker PlusOneJoker UndoButton"
MENU="Board Title TapToPlayBand NoMergeButton $HUD"
TUTORIAL="Board SelectAndDragText NoMergeButton $HUD"
STUCK="Board ShuffleButton NoMergeButton PlusOneJokerCross $HUD"

size_table() {
  local sz w h names
  {
    echo "frames 40"
    # each block: a dump (the window's size) and the boxes of what shows
    block() {
      for sz in $SIZES; do
        echo "window-size ${sz%x*} ${sz#*x}"
        echo "frames 4"
        echo "dump"
        for n in $1; do echo "screen-rect $n"; done
      done
    }
    block "$MENU"
    echo "cell 3 1"
    echo "wait 1"
    echo "expect tutorial.caption == stack"
    block "$TUTORIAL"
    echo "set tutorial done"
    for r in 0 1 2 3 4 5 6; do for c in 0 1 2 3 4 5; do echo "set-cell $r $c $((20 + 10 * r + c)) 1"; done; done
    echo "set-cell 0 0 1 1"
    echo "set money 100"
    echo "click HammerJoker"
    echo "cell 0 0"
    echo "wait 2"
    echo "expect shuffleButton == true"
    echo "set money 1000"
    echo "click PlusOneJoker"
    echo "expect joker.armed == plusOne"
    block "$STUCK"
    echo "quit"
  } >"$TMP/sizes.txt"
  if ! "$BIN" --data-dir "$TMP/sizes" --screen 540x960 --script "$TMP/sizes.txt" >"$TMP/sizes.out" 2>"$TMP/sizes.err"; then
    fail "the size-table run" "$(grep -v '^{' "$TMP/sizes.err" | tail -2 | tr '\n' ' ')"
    return
  fi
  local out
  if out="$(python3 - "$TMP/sizes.out" "$SIZES" "$MENU" "$TUTORIAL" "$STUCK" "$SHORT_OF_AREA" <<'PY'
import json, sys
lines = open(sys.argv[1]).read().splitlines()
sizes = sys.argv[2].split()
phases = [("menu", sys.argv[3].split()), ("tutorial", sys.argv[4].split()), ("stuck", sys.argv[5].split())]
short = set(sys.argv[6].split())
buttons = {"HapticButton", "SoundButton", "ReloadButton", "SettingsPanelButton", "NoMergeButton", "MergeButton",
           "HammerJoker", "PlusOneJoker", "UndoButton", "ShuffleButton", "HammerJokerCross", "PlusOneJokerCross"}
blocks, cur = [], None
for l in lines:
    if l.startswith("{"):
        cur = {"dump": json.loads(l), "rects": {}}
        blocks.append(cur)
    elif l.startswith("screen-rect ") and cur is not None:
        _, name, x, y, w, h = l.split()
        cur["rects"][name] = tuple(int(v) for v in (x, y, w, h))
problems, figures = [], []
want = [(p, names, s) for p, names in phases for s in sizes]
if len(blocks) != len(want):
    print(f"{len(blocks)} blocks for {len(want)} sizes"); sys.exit(1)
for (phase, names, sz), b in zip(want, blocks):
    W, H = (int(v) for v in sz.split("x"))
    where = f"{phase} {sz}"
    if b["dump"]["hud"]["screen"] != [W, H]:
        problems.append(f"{where}: the window is {b['dump']['hud']['screen']}")
        continue
    r = b["rects"]
    for n in names:
        if n not in r:
            problems.append(f"{where}: no box for {n}")
    for n, (x, y, w, h) in r.items():
        if x < 0 or y < 0 or x + w > W or y + h > H:
            problems.append(f"{where}: {n} {x} {y} {w} {h} leaves the screen")
        if n in buttons and (w < 44 or h < 44):
            problems.append(f"{where}: the button {n} is {w} x {h}")
    items = sorted(r.items())
    for i, (a, (ax, ay, aw, ah)) in enumerate(items):
        for bname, (bx, by, bw, bh) in items[i + 1:]:
            # a pixel of shared edge is rounding, not an overlap
            if min(ax + aw, bx + bw) - max(ax, bx) > 1 and min(ay + ah, by + bh) - max(ay, by) > 1:
                problems.append(f"{where}: {a} {ax} {ay} {aw} {ah} overlaps {bname} {bx} {by} {bw} {bh}")
    if "Board" in r:
        _, _, bw, bh = r["Board"]
        area, side = bw * bh / (W * H), min(bw, bh) / min(W, H)
        if side < 0.45 or (area < 0.2 and sz not in short):
            problems.append(f"{where}: the board {bw} x {bh} covers {area:.0%} of the window, its short side {side:.0%}")
        if phase == "menu":
            figures.append(f"{sz} {b['dump']['hud']['layout'][0]} board {bw}x{bh} ({area:.0%}, {side:.0%})")
print("; ".join(figures))
if problems:
    print("\n".join(problems[:12]) + (f"\n... {len(problems)} in all" if len(problems) > 12 else ""))
    sys.exit(1)
PY
)"; then
    ok "the layout at $(echo $SIZES | wc -w) window sizes: boxes on screen, none overlapping, buttons >= 44 px, the board large: $out"
  else
    fail "the layout over the size table" "$out"
  fi
}
