#!/usr/bin/env bash
# The game in its window, as a player meets it: the first board, then the first
# stack and merge of the tutorial, played by a script in a real window under Xvfb.
# The screenshots are checked pixel by pixel (pngcheck): several coin colours where
# the board is, the numbers on the coin faces, the HUD's texts, and the board
# changing where the stack and the merge happen. Also: the tessellated-mesh drawing
# mode through --screenshot, and the one-line refusal without a display.
# Usage: run.sh COINSTACK_BINARY PNGCHECK_BINARY SOURCE_DIR
# With WINDOW_TEST_KEEP=DIR the screenshots are copied to DIR for a look.
set -u
BIN="$1"
CHECK="$2"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIP: xvfb-run is not installed (apt-get install xvfb)"
  exit 77
fi
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
export XDG_DATA_HOME="$TMP/xdg"
W=540
H=960
fails=0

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

# rect NAME: "X Y W H" of a screen-rect line the script printed.
rect() { grep "^screen-rect $1 " "$TMP/out" | head -1 | cut -d' ' -f3-6; }

# centre X Y W H: the middle 40 % of a rect (where a coin's top face shows its value).
centre() { echo "$(($1 + $3 * 3 / 10)) $(($2 + $4 * 3 / 10)) $(($3 * 4 / 10)) $(($4 * 4 / 10))"; }

cat >"$TMP/play.txt" <<SCRIPT
wait 2
screenshot $TMP/menu.png
screen-rect GRID_PARENT
screen-rect LevelText
screen-rect MoneyText
screen-rect 0-2
screen-rect 3-3
# tap to play, above the board
press 270 150
release
wait 2
path 3,1 3,2 3,3
wait 3
expect board.cells.3.3.n == 3
expect mergeButton == true
screenshot $TMP/stacked.png
click MergeButton
wait 3
expect board.cells.3.3.v == 3
expect money > 0
screenshot $TMP/merged.png
screen-rect MoneyText
shadows none
frames 1
screenshot $TMP/noshadow.png
shadows hard
frames 1
screenshot $TMP/hard.png
quit
SCRIPT

xvfb-run -a -s "-screen 0 ${W}x${H}x24" "$BIN" --data-dir "$TMP/data" --script "$TMP/play.txt" \
  >"$TMP/out" 2>"$TMP/err"
rc=$?
if [ "$rc" -ne 0 ]; then
  echo "FAIL the scripted play exited $rc"
  tail -5 "$TMP/err" | sed 's/^/  /'
  exit 1
fi
echo "ok   scripted first stack and merge in the window"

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
check "soft shadows darken the board" differ "$TMP/noshadow.png" "$TMP/merged.png" $board 1
check "hard shadows differ from soft ones" differ "$TMP/hard.png" "$TMP/merged.png" $board 1

# The other drawing mode (tessellated meshes), through --screenshot / --frames.
if COINSTACK_SHAPES=meshes xvfb-run -a -s "-screen 0 ${W}x${H}x24" "$BIN" --data-dir "$TMP/data2" \
  --screenshot "$TMP/meshes.png" --frames 60 >/dev/null 2>"$TMP/err2"; then
  check "meshes: the board shows four coin colours" colors "$TMP/meshes.png" $board 4
  check "meshes: a coin face shows its value" ink "$TMP/meshes.png" $(centre $cell02)
else
  echo "FAIL --screenshot with meshes exited non-zero"
  tail -3 "$TMP/err2" | sed 's/^/  /'
  fails=$((fails + 1))
fi

# Without a display: one clear line and a non-zero exit, no window, no crash.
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
