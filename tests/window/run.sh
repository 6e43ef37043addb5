#!/usr/bin/env bash
# The game in its window, as a player meets it, under a virtual X display that
# this script starts (Xvfb): the first board, then the tutorial's first stack
# and merge (the command language's drag and click) and its second stack and
# merge (real SDL mouse events), a finger's tap to start. The screenshots are
# checked pixel by pixel (pngcheck): several coin colours where the board is, the
# numbers on the coin faces, the HUD's texts, the board changing where the stack
# and the merge happen, the shadow modes. Then SIGTERM must run the quit hooks
# (the save holds the money earned), the tessellated-mesh mode must draw through
# --screenshot, and without a display the game must refuse in one line.
# Usage: run.sh COINSTACK_BINARY SOURCE_DIR [PNGCHECK_BINARY]
# (the checker defaults to coinstack_pngcheck beside the game's binary; both are
# built with the window). scripts/test.sh runs this after ctest.
# With WINDOW_TEST_KEEP=DIR the screenshots are copied to DIR for a look.
set -u
BIN="$1"
CHECK="${3:-$(dirname "$BIN")/coinstack_pngcheck}"
[ -x "$CHECK" ] || { echo "FAIL no pixel checker at $CHECK (build the coinstack_pngcheck target)"; exit 1; }
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "FAIL Xvfb is not installed (apt-get install xvfb; scripts/setup.sh does it)"
  exit 1
fi
TMP="$(mktemp -d)"
XPID=""
GPID=""
cleanup() {
  [ -n "$GPID" ] && kill "$GPID" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
export XDG_DATA_HOME="$TMP/xdg"
W=540
H=960
fails=0

# ---- the display: Xvfb picks a free display number and writes it to fd 3
Xvfb -displayfd 3 -screen 0 "${W}x${H}x24" -nolisten tcp 3>"$TMP/display" >/dev/null 2>&1 &
XPID=$!
for _ in $(seq 100); do [ -s "$TMP/display" ] && break; sleep 0.1; done
[ -s "$TMP/display" ] || { echo "FAIL Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -1 "$TMP/display")"

# check NAME ARGS...: one pngcheck; prints ok/FAIL with pngcheck's figure.
check() {
  local name="$1"
  shift
  if out="$("$CHECK" "$@" 2>&1)"; then
    echo "ok   $name"
  else
    echo "FAIL $name: $out"
    fails=$((fails + 1))
  fi
}
# rect NAME: "X Y W H" of the first screen-rect line the script printed for NAME.
rect() { grep "^screen-rect $1 " "$TMP/out" | head -1 | cut -d' ' -f3-6; }
# centre X Y W H: the middle 40 % of a rect (where a coin's top face shows its value).
centre() { echo "$(($1 + $3 * 3 / 10)) $(($2 + $4 * 3 / 10)) $(($3 * 4 / 10)) $(($4 * 4 / 10))"; }

cat >"$TMP/play.txt" <<SCRIPT
# the coins fly in: what moves is drawn over the still layer, which must match
# a full redraw at every moment
frames 20
still-layer-check
frames 40
still-layer-check
screenshot $TMP/menu.png
screen-rect GRID_PARENT
screen-rect LevelText
screen-rect MoneyText
screen-rect 0-2
screen-rect 3-3
# a finger's tap above the board starts the game
finger-tap 270 150
wait 1
expect state == PLAYING
path 3,1 3,2 3,3
frames 4
still-layer-check
wait 3
still-layer-check
expect board.cells.3.3.n == 3
expect mergeButton == true
screenshot $TMP/stacked.png
click MergeButton
frames 6
still-layer-check
wait 3
expect board.cells.3.3.v == 3
expect money > 0
screenshot $TMP/merged.png
shadows none
frames 1
screenshot $TMP/noshadow.png
shadows hard
frames 1
screenshot $TMP/hard.png
shadows soft
frames 1
screenshot $TMP/soft.png
render-scale 0.5
frames 1
screenshot $TMP/halfscale.png
render-scale 1
# minimised: the pause hooks write the save (this script copies it meanwhile)
window-event minimized
frames 2
dump
wait 3
window-event restored
# the second stack and merge with the mouse, through SDL's event queue
mouse-drag 5-3 5-4 5-5
wait 3
expect board.cells.5.5.n == 3
mouse-click MergeButton
wait 3
expect board.cells.5.5.v == 4
dump
# a resized window: the screen follows, the board is drawn for the new shape
window-size 600 800
frames 3
screenshot $TMP/resized.png
dump
# the window stays open until the signal comes
wait 300
SCRIPT

# 16 GB: the HIGH tier (full resolution, hard shadows) on any machine
"$BIN" --data-dir "$TMP/data" --memory-mb 16384 --script "$TMP/play.txt" >"$TMP/out" 2>"$TMP/err" &
GPID=$!
# dumps: DUMPS N waits until the script has printed N of them
dumps() {
  for _ in $(seq 1200); do
    [ "$(grep -c '^{' "$TMP/out" 2>/dev/null)" -ge "$1" ] && return 0
    kill -0 "$GPID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
dumps 1 && cp -r "$TMP/data" "$TMP/paused"
dumps 3
if ! kill -0 "$GPID" 2>/dev/null; then
  wait "$GPID"
  echo "FAIL the scripted play ended early (exit $?)"
  tail -5 "$TMP/err" | sed 's/^/  /'
  exit 1
fi
echo "ok   scripted stacks and merges in the window (command language, mouse, finger)"
money_of() { grep '^{' "$TMP/out" | sed -n "$1p" | sed -n 's/.*"money":\([0-9.]*\).*/\1/p'; }
paused_money="$(money_of 1)"
money="$(money_of 2)"
# saved DIR MONEY: a headless run on that save sees that money
saved() { printf 'wait 2\nexpect money == %s\nquit\n' "$2" | "$BIN" --headless --data-dir "$1" --script - >/dev/null 2>"$TMP/err2"; }
if [ -d "$TMP/paused" ] && saved "$TMP/paused" "$paused_money"; then
  echo "ok   minimising ran the pause hooks: the save held the money then ($paused_money)"
else
  echo "FAIL the save while minimised: $(tail -1 "$TMP/err2" 2>/dev/null)"
  fails=$((fails + 1))
fi

# ---- SIGTERM: the quit hooks run (they write the save), exit 128 + 15
kill -TERM "$GPID"
wait "$GPID"
rc=$?
GPID=""
if [ "$rc" -eq 143 ]; then echo "ok   SIGTERM ends the game (exit 143)"; else echo "FAIL SIGTERM: exit $rc"; fails=$((fails + 1)); fi
if saved "$TMP/data" "$money"; then
  echo "ok   the save written on SIGTERM holds the money earned ($money)"
else
  echo "FAIL the save after SIGTERM: $(tail -1 "$TMP/err2")"
  fails=$((fails + 1))
fi

board="$(rect GRID_PARENT)"
cell02="$(rect 0-2)"
cell33="$(rect 3-3)"
for r in "$board" "$cell02" "$cell33" "$(rect LevelText)" "$(rect MoneyText)"; do
  [ -n "$r" ] || { echo "FAIL a screen-rect is missing"; cat "$TMP/out"; exit 1; }
done

check "screenshot is the window's size" size "$TMP/menu.png" "$W" "$H"
check "the board shows four coin colours" colors "$TMP/menu.png" $board 4
check "a coin face shows its value" ink "$TMP/menu.png" $(centre $cell02)
check "the level text is drawn" ink "$TMP/menu.png" $(rect LevelText)
check "the money counter is drawn" ink "$TMP/menu.png" $(rect MoneyText)
check "the stack changed the last cell" differ "$TMP/menu.png" "$TMP/stacked.png" $cell33 10
check "the merge changed the cell" differ "$TMP/stacked.png" "$TMP/merged.png" $cell33 10
check "the board still shows four colours" colors "$TMP/merged.png" $board 4
check "the money counter after the merge" ink "$TMP/merged.png" $(rect MoneyText)
check "shadows darken the board" differ "$TMP/noshadow.png" "$TMP/merged.png" $board 1
check "hard shadows differ from soft ones" differ "$TMP/hard.png" "$TMP/soft.png" $board 1
check "a resized window is drawn at its new size" size "$TMP/resized.png" 600 800
check "the resized window shows the board" colors "$TMP/resized.png" 0 0 600 800 4
check "at half render scale the board still shows" colors "$TMP/halfscale.png" $board 4
check "half render scale draws fewer pixels" differ "$TMP/halfscale.png" "$TMP/merged.png" $board 1

# ---- the other drawing mode (tessellated meshes), through --screenshot / --frames
if COINSTACK_SHAPES=meshes "$BIN" --data-dir "$TMP/data2" --screenshot "$TMP/meshes.png" --frames 60 \
  >/dev/null 2>"$TMP/err3"; then
  check "meshes: the board shows four coin colours" colors "$TMP/meshes.png" $board 4
  check "meshes: a coin face shows its value" ink "$TMP/meshes.png" $(centre $cell02)
else
  echo "FAIL --screenshot with meshes exited non-zero"
  tail -3 "$TMP/err3" | sed 's/^/  /'
  fails=$((fails + 1))
fi

# ---- device tiers on Android: 2 GB is VERY_LOW (half resolution, no shadows),
# 16 GB is HIGH (full resolution, hard shadows). Each run shoots the board as the
# tier left it, then with the light's shadows switched off and on.
tier_shots() {
  cat >"$TMP/tier-$1.txt" <<SCRIPT
frames 60
expect quality.tier == $2
screenshot $TMP/tier-$1.png
shadows none
frames 1
screenshot $TMP/tier-$1-off.png
shadows hard
frames 1
screenshot $TMP/tier-$1-hard.png
quit
SCRIPT
  "$BIN" --data-dir "$TMP/tier-$1" --platform android --memory-mb "$3" --script "$TMP/tier-$1.txt" \
    >/dev/null 2>"$TMP/tier-$1.err"
}
if tier_shots low VERY_LOW 2048 && tier_shots high HIGH 16384; then
  check "VERY_LOW draws coarser pixels than HIGH" coarser "$TMP/tier-low.png" "$TMP/tier-high.png" $board 15
  check "VERY_LOW draws no shadows (switching them off changes nothing)" \
    same "$TMP/tier-low.png" "$TMP/tier-low-off.png" $board 1
  check "VERY_LOW: the board could show shadows" differ "$TMP/tier-low.png" "$TMP/tier-low-hard.png" $board 1
  check "HIGH draws shadows" differ "$TMP/tier-high.png" "$TMP/tier-high-off.png" $board 1
  check "HIGH's shadows are the hard ones" same "$TMP/tier-high.png" "$TMP/tier-high-hard.png" $board 1
else
  echo "FAIL the device-tier runs (VERY_LOW at 2 GB, HIGH at 16 GB)"
  tail -3 "$TMP"/tier-*.err | sed 's/^/  /'
  fails=$((fails + 1))
fi

# ---- without a display: one clear line and a non-zero exit
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$BIN" --data-dir "$TMP/data3" >"$TMP/nd.out" 2>"$TMP/nd.err"
nd=$?
if [ "$nd" -ne 0 ] && [ "$(wc -l <"$TMP/nd.err")" -eq 1 ] && grep -q "no display" "$TMP/nd.err"; then
  echo "ok   without a display: one line, exit $nd"
else
  echo "FAIL without a display: exit $nd, stderr:"
  sed 's/^/  /' "$TMP/nd.err"
  fails=$((fails + 1))
fi

if [ -n "${WINDOW_TEST_KEEP:-}" ]; then
  mkdir -p "$WINDOW_TEST_KEEP" && cp "$TMP"/*.png "$TMP/out" "$WINDOW_TEST_KEEP"/
fi
[ "$fails" -eq 0 ] || { echo "$fails window check(s) failed"; exit 1; }
