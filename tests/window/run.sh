#!/usr/bin/env bash
# The game in its window, as a player meets it, under a virtual X display that
# this script starts (Xvfb): the first board, then the tutorial's first stack
# and merge (the command language's drag and click) and its second stack and
# merge (real SDL mouse events), a finger's tap to start. The screenshots are
# checked pixel by pixel (pngcheck): several coin colours where the board is, the
# numbers on the coin faces, the HUD's texts, the board changing where the stack
# and the merge happen, the shadow modes, the VERY_LOW and HIGH device tiers.
# Then SIGTERM must run the quit hooks (the save holds the money earned), the
# tessellated-mesh mode must draw through --screenshot, with --level-editor the
# level's stored tile layout must show around the board, and without a display
# the game must refuse in one line. The HUD's layout is checked over a table of
# window sizes (size_table.sh). The sound goes through SDL's disk audio
# driver into files that audiocheck reads: the whole session never clips, a
# merge is heard, a game with sound off is silent, and without a sound device
# the game says so in one line and plays on.
# Usage: run.sh COINSTACK_BINARY SOURCE_DIR [PNGCHECK_BINARY]
# (the checker defaults to coinstack_pngcheck beside the game's binary, the sound
# checker coinstack_audiocheck sits beside it; all are built with the window). scripts/test.sh runs this after ctest.
# With WINDOW_TEST_KEEP=DIR the screenshots are copied to DIR for a look.
source "$(dirname "$0")/../lib/checks.sh" "$@"
CHECK="${3:-$(dirname "$BIN")/coinstack_pngcheck}"
[ -x "$CHECK" ] || { echo "FAIL no pixel checker at $CHECK (build the coinstack_pngcheck target)"; exit 1; }
SOUND="$(dirname "$CHECK")/coinstack_audiocheck"
[ -x "$SOUND" ] || { echo "FAIL no sound checker at $SOUND (build the coinstack_audiocheck target)"; exit 1; }
# Every run below writes its sound to a file instead of a sound card (its own file
# where the sound is checked).
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$TMP/unchecked.raw"
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "FAIL Xvfb is not installed (apt-get install xvfb; scripts/setup.sh does it)"
  exit 1
fi
GPID=""
W=540
H=960

# ---- the display: Xvfb picks a free display number and writes it to fd 3; its
# screen is the file $TMP/Xvfb_screen0 (XWD), which shows what the display shows
Xvfb -displayfd 3 -screen 0 "${W}x${H}x24" -nolisten tcp -fbdir "$TMP" 3>"$TMP/display" >/dev/null 2>&1 &
KILL_AT_EXIT+=($!)
for _ in $(seq 100); do [ -s "$TMP/display" ] && break; sleep 0.1; done
[ -s "$TMP/display" ] || { echo "FAIL Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -1 "$TMP/display")"

# sound NAME ARGS...: one audiocheck; ok, or FAIL with its figure.
sound() {
  local name="$1" out
  shift
  if out="$("$SOUND" "$@" 2>&1)"; then ok "$name"; else fail "$name" "$out"; fi
}
# pixels NAME ARGS...: one pngcheck; ok, or FAIL with pngcheck's figure.
pixels() {
  local name="$1" out
  shift
  if out="$("$CHECK" "$@" 2>&1)"; then ok "$name"; else fail "$name" "$out"; fi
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
screen-rect HapticButton
screen-rect SoundButton
screen-rect ReloadButton
screen-rect HammerJoker
screen-rect PlusOneJoker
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
SDL_DISKAUDIOFILE="$TMP/play.raw" "$BIN" --data-dir "$TMP/data" --memory-mb 16384 --script "$TMP/play.txt" \
  >"$TMP/out" 2>"$TMP/err" &
GPID=$!
KILL_AT_EXIT+=("$GPID")
# the script's dumps, each within two minutes (the window draws on software OpenGL)
dumps_seen 1 "$GPID" 2400 && cp -r "$TMP/data" "$TMP/paused"
dumps_seen 3 "$GPID" 2400
if ! kill -0 "$GPID" 2>/dev/null; then
  wait "$GPID"
  echo "FAIL the scripted play ended early (exit $?)"
  tail -5 "$TMP/err" | sed 's/^/  /'
  exit 1
fi
ok "scripted stacks and merges in the window (command language, mouse, finger)"
money_of() { grep '^{' "$TMP/out" | sed -n "$1p" | sed -n 's/.*"money":\([0-9.]*\).*/\1/p'; }
paused_money="$(money_of 1)"
money="$(money_of 2)"
# saved DIR MONEY: a headless run on that save sees that money
saved() { printf 'wait 2\nexpect money == %s\nquit\n' "$2" | "$BIN" --headless --data-dir "$1" --script - >/dev/null 2>"$TMP/err2"; }
if [ -d "$TMP/paused" ] && saved "$TMP/paused" "$paused_money"; then
  ok "minimising ran the pause hooks: the save held the money then ($paused_money)"
else
  fail "the save while minimised" "$(tail -1 "$TMP/err2" 2>/dev/null)"
fi

# ---- SIGTERM: the quit hooks run (they write the save), exit 128 + 15
kill -TERM "$GPID"
wait "$GPID"
rc=$?
GPID=""
if [ "$rc" -eq 143 ]; then ok "SIGTERM ends the game (exit 143)"; else fail "SIGTERM ends the game" "exit $rc"; fi
if saved "$TMP/data" "$money"; then
  ok "the save written on SIGTERM holds the money earned ($money)"
else
  fail "the save written on SIGTERM holds the money earned" "$(tail -1 "$TMP/err2")"
fi

board="$(rect GRID_PARENT)"
cell02="$(rect 0-2)"
cell33="$(rect 3-3)"
for r in "$board" "$cell02" "$cell33" "$(rect LevelText)" "$(rect MoneyText)"; do
  [ -n "$r" ] || { echo "FAIL a screen-rect is missing"; cat "$TMP/out"; exit 1; }
done

pixels "screenshot is the window's size" size "$TMP/menu.png" "$W" "$H"
pixels "the board shows four coin colours" colors "$TMP/menu.png" $board 4
pixels "a coin face shows its value" ink "$TMP/menu.png" $(centre $cell02)
pixels "the level text is drawn" ink "$TMP/menu.png" $(rect LevelText)
pixels "the money counter is drawn" ink "$TMP/menu.png" $(rect MoneyText)
for b in HapticButton SoundButton ReloadButton HammerJoker PlusOneJoker; do
  pixels "the $b shows its icon" ink "$TMP/menu.png" $(rect $b)
done
pixels "the stack changed the last cell" differ "$TMP/menu.png" "$TMP/stacked.png" $cell33 10
pixels "the merge changed the cell" differ "$TMP/stacked.png" "$TMP/merged.png" $cell33 10
pixels "the board still shows four colours" colors "$TMP/merged.png" $board 4
pixels "the money counter after the merge" ink "$TMP/merged.png" $(rect MoneyText)
pixels "shadows darken the board" differ "$TMP/noshadow.png" "$TMP/merged.png" $board 1
pixels "hard shadows differ from soft ones" differ "$TMP/hard.png" "$TMP/soft.png" $board 1
pixels "a resized window is drawn at its new size" size "$TMP/resized.png" 600 800
pixels "the resized window shows the board" colors "$TMP/resized.png" 0 0 600 800 4
pixels "at half render scale the board still shows" colors "$TMP/halfscale.png" $board 4
pixels "half render scale draws fewer pixels" differ "$TMP/halfscale.png" "$TMP/merged.png" $board 1

# ---- sound: the session above (two stacks and two merges, clicks, cash) never
# clips; a merge is heard: the stack is played with sound off, the merge with
# it on; the same game after the sound button was pressed is silent
dev="$(grep '^{' "$TMP/out" | head -1 | sed -n 's/.*"device":"\([^"]*\)".*/\1/p')"
if [ -n "$dev" ]; then ok "the window plays through a sound device ($dev)"; else fail "the window plays through a sound device" "no audio.device in the dump"; fi
sound "the whole session's sound never reaches full scale" unclipped "$TMP/play.raw"
sound "the session is heard" loud "$TMP/play.raw" 0.02
merge_only() {
  cat >"$TMP/sound-$1.txt" <<SCRIPT
frames 60
finger-tap 270 150
wait 1
$2
path 3,1 3,2 3,3
wait 3
expect board.cells.3.3.n == 3
$3
click MergeButton
wait 3
expect board.cells.3.3.v == 3
quit
SCRIPT
  SDL_DISKAUDIOFILE="$TMP/sound-$1.raw" "$BIN" --data-dir "$TMP/sound-$1" --script "$TMP/sound-$1.txt" \
    >/dev/null 2>"$TMP/sound-$1.err"
}
if merge_only merge "set sounds off" "set sounds on"; then
  sound "a merge is heard (the stack before it was played muted)" loud "$TMP/sound-merge.raw" 0.02
  sound "the merge's sound does not clip" unclipped "$TMP/sound-merge.raw"
else
  fail "the merge with sound on" "$(grep -v '^{' "$TMP/sound-merge.err" | tail -1)"
fi
# muted with a real click on the sound button in one launch; the next launch,
# listened to, starts muted (the click's own sound stays in the first file)
printf 'frames 60\nfinger-tap 270 150\nwait 1\nmouse-click SoundButton\nexpect audio.on == false\nquit\n' >"$TMP/mute.txt"
if SDL_DISKAUDIOFILE="$TMP/mute.raw" "$BIN" --data-dir "$TMP/sound-muted" --script "$TMP/mute.txt" >/dev/null 2>&1 &&
  merge_only muted "expect audio.on == false" "expect audio.on == false"; then
  sound "muted with the sound button, the next launch's stack and merge are silent" quiet "$TMP/sound-muted.raw" 0.0005
else
  fail "the stack and merge muted" "$(grep -v '^{' "$TMP/sound-muted.err" | tail -1)"
fi
# no sound device: one line, the game plays on silently and still records
printf 'frames 30\nexpect audio.device == null\nexpect audio.on == true\nquit\n' >"$TMP/nodev.txt"
if SDL_AUDIODRIVER=none-such "$BIN" --data-dir "$TMP/nodev" --script "$TMP/nodev.txt" >/dev/null 2>"$TMP/nodev.err" &&
  [ "$(grep -c 'Audio' "$TMP/nodev.err")" -eq 1 ] && grep -q "Audio: no sound device" "$TMP/nodev.err"; then
  ok "without a sound device: one line, and the game plays"
else
  fail "without a sound device: one line, and the game plays" "$(grep -v '^{' "$TMP/nodev.err" | tail -2 | tr '\n' ' ')"
fi

# ---- the other drawing mode (tessellated meshes), through --screenshot / --frames
if COINSTACK_SHAPES=meshes "$BIN" --data-dir "$TMP/data2" --screenshot "$TMP/meshes.png" --frames 60 \
  >/dev/null 2>"$TMP/err3"; then
  pixels "meshes: the board shows four coin colours" colors "$TMP/meshes.png" $board 4
  pixels "meshes: a coin face shows its value" ink "$TMP/meshes.png" $(centre $cell02)
else
  fail "--screenshot with meshes" "exit non-zero: $(tail -1 "$TMP/err3")"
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
  pixels "VERY_LOW draws coarser pixels than HIGH" coarser "$TMP/tier-low.png" "$TMP/tier-high.png" $board 15
  pixels "VERY_LOW draws no shadows (switching them off changes nothing)" \
    same "$TMP/tier-low.png" "$TMP/tier-low-off.png" $board 1
  pixels "VERY_LOW: the board could show shadows" differ "$TMP/tier-low.png" "$TMP/tier-low-hard.png" $board 1
  pixels "HIGH draws shadows" differ "$TMP/tier-high.png" "$TMP/tier-high-off.png" $board 1
  pixels "HIGH's shadows are the hard ones" same "$TMP/tier-high.png" "$TMP/tier-high-hard.png" $board 1
else
  fail "the device-tier runs (VERY_LOW at 2 GB, HIGH at 16 GB)" "$(tail -1 "$TMP"/tier-*.err | tr '\n' ' ')"
fi

# ---- the level editor: the stored layout of the level played, a floor of tiles
# under the board; its border of outside tiles (green) and exits (yellow) shows
# around the board
cat >"$TMP/editor.txt" <<SCRIPT
frames 60
screen-rect GRID_PARENT
screen-rect CreatedLevel
screenshot $TMP/editor.png
SCRIPT
if "$BIN" --data-dir "$TMP/data4" --level-editor --script "$TMP/editor.txt" >"$TMP/editor.out" 2>"$TMP/err4"; then
  read -r bx by bw bh <<<"$(grep "^screen-rect GRID_PARENT " "$TMP/editor.out" | cut -d' ' -f3-6)"
  read -r lx ly lw lh <<<"$(grep "^screen-rect CreatedLevel " "$TMP/editor.out" | cut -d' ' -f3-6)"
  if [ -n "${lh:-}" ] && [ "$ly" -lt "$by" ] && [ "$lx" -lt "$bx" ]; then
    ok "level editor: the layout reaches past the board ($lx $ly $lw $lh around $bx $by $bw $bh)"
    pixels "level editor: the far border shows outside and exit tiles" colors "$TMP/editor.png" \
      "$lx" "$ly" "$lw" $((by - ly)) 2
    # At least 40 %: under the board camera's 62 degrees (75 before) the floor's side
    # border narrows toward the far rows, a trapezoid, so a corner of the rectangle
    # left of the board stays background (48 % of it changes, 50 % was asked at 75).
    pixels "level editor: the side border is drawn where the plain game shows none" differ "$TMP/menu.png" \
      "$TMP/editor.png" "$lx" "$by" $((bx - lx)) "$bh" 40
  else
    fail "level editor: the layout reaches past the board" "layout ${lx:-?} ${ly:-?} ${lw:-?} ${lh:-?}, board ${bx:-?} ${by:-?}"
  fi
else
  fail "the level-editor run" "exit non-zero: $(tail -1 "$TMP/err4")"
fi

# ---- the settings panels with the mouse: a slider dragged, a toggle clicked; the
# value text and the button must change on screen
cat >"$TMP/settings.txt" <<SCRIPT
frames 40
mouse-click SettingsPanelButton
expect settings.panel == SettingsPanel
mouse-click ControlSettingsButton
expect settings.panel == ControlSettingsPanel
screen-rect JokerBuyPriceValue
screenshot $TMP/slider-before.png
mouse-drag JokerBuyPrice JokerBuyPriceValue
expect settings.sliders.8.name == JokerBuyPrice
expect settings.sliders.8.value == 500
expect settings.sliders.8.text == 500.00
screenshot $TMP/slider-after.png
mouse-click ControlSettingsClose
screen-rect VibrationToggle
screenshot $TMP/toggle-before.png
mouse-click VibrationToggle
expect settings.toggles.Vibration == OFF
screenshot $TMP/toggle-after.png
quit
SCRIPT
if "$BIN" --development --data-dir "$TMP/data5" --script "$TMP/settings.txt" >"$TMP/settings.out" 2>"$TMP/err5"; then
  value="$(grep "^screen-rect JokerBuyPriceValue " "$TMP/settings.out" | cut -d' ' -f3-6)"
  toggle="$(grep "^screen-rect VibrationToggle " "$TMP/settings.out" | cut -d' ' -f3-6)"
  ok "settings: a slider dragged and a toggle clicked with the mouse"
  pixels "settings: the slider's value text is drawn" ink "$TMP/slider-before.png" $value
  pixels "settings: the dragged slider's value text changed on screen" differ "$TMP/slider-before.png" \
    "$TMP/slider-after.png" $value 1
  pixels "settings: the clicked toggle changed on screen" differ "$TMP/toggle-before.png" "$TMP/toggle-after.png" \
    $toggle 30
else
  fail "settings: the mouse on the settings panels" "$(grep -v '^{' "$TMP/err5" | grep -E 'expect|script' | tail -1)"
fi

# ---- frames that would look exactly like the one on screen are neither drawn nor
# swapped. The screen itself (Xvfb's frame buffer) is grabbed while the menu's
# board stands still: it must show that board as a screenshot (always drawn
# afresh) does, but for the pointer that Xvfb paints into it. Then a cell changes
# after the idle: the change must reach the screen without a screenshot forcing
# it, and the idle after it is kept again. The frames of the change are presented
# only in the boxes that changed (GLX_MESA_copy_sub_buffer), so the grab checks
# that those boxes add up to the right screen.
cat >"$TMP/kept.txt" <<SCRIPT
frames 90
screen-rect 3-3
dump
frames 150
screenshot $TMP/kept-idle.png
set-cell 3 3 4 1
frames 30
dump
frames 150
screenshot $TMP/kept-changed.png
quit
SCRIPT
# grab N FILE: a copy of the screen once the script has printed N dumps
grab() { dumps_seen "$1" "$GPID" 1200 && cp "$TMP/Xvfb_screen0" "$2"; }
mv "$TMP/out" "$TMP/play.out"
"$BIN" --data-dir "$TMP/data6" --script "$TMP/kept.txt" >"$TMP/out" 2>"$TMP/err6" &
GPID=$!
KILL_AT_EXIT+=("$GPID")
if grab 1 "$TMP/screen-idle.xwd" && grab 2 "$TMP/screen-changed.xwd" && wait "$GPID"; then
  GPID=""
  kept_of() { grep '^{' "$TMP/out" | sed -n "$1p" | sed -n "s/.*\"window\":{[^}]*\"$2\":\([0-9]*\).*/\1/p"; }
  cell="$(rect 3-3)"
  idle_kept="$(kept_of 1 keptInARow)"
  if [ "${idle_kept:-0}" -ge 30 ]; then ok "an idle board's frames are kept (the last $idle_kept)"
  else fail "an idle board's frames are kept" "kept in a row: ${idle_kept:-none}"; fi
  pixels "a kept frame leaves the right picture on screen" same "$TMP/screen-idle.xwd" "$TMP/kept-idle.png" 0 0 $W $H 0.1
  drawn1="$(kept_of 1 drawn)" drawn2="$(kept_of 2 drawn)" after_kept="$(kept_of 2 keptInARow)"
  if [ "${drawn2:-0}" -gt $((${drawn1:-0} + 1)) ] && [ "${after_kept:-0}" -ge 1 ]; then
    ok "a change after the idle is drawn, then kept again ($drawn1 -> $drawn2 drawn, $after_kept kept)"
  else
    fail "a change after the idle is drawn, then kept again" "drawn ${drawn1:-?} -> ${drawn2:-?}, kept ${after_kept:-?}"
  fi
  pixels "the screen shows the change after the idle" differ "$TMP/screen-idle.xwd" "$TMP/screen-changed.xwd" $cell 10
  pixels "the changed board on screen is the current one" same "$TMP/screen-changed.xwd" "$TMP/kept-changed.png" \
    0 0 $W $H 0.1
  # the frames of the change were presented only where they changed (the
  # screen above is built of them), where GLX can copy part of the back buffer
  presented="$(grep '^Window: [0-9]* frame(s) presented' "$TMP/err6" | head -1)"
  partial="$(echo "$presented" | sed -n 's/.*presented, \([0-9]*\) of them only where.*/\1/p')"
  if [ "${partial:-0}" -ge 1 ] || echo "$presented" | grep -q "GLX has no"; then ok "frames presented where they changed: ${presented#Window: }"
  else fail "frames presented only where they changed" "${presented:-no summary line}"; fi
else
  fail "the idle board's run" "$(grep -v '^{' "$TMP/err6" | tail -1)"
fi

# ---- the HUD's layout over a table of window sizes (tests/window/size_table.sh), on
# a display of its own as large as the largest size
source "$(dirname "$0")/size_table.sh"
Xvfb -displayfd 4 -screen 0 2560x1440x24 -nolisten tcp 4>"$TMP/display-big" >/dev/null 2>&1 &
KILL_AT_EXIT+=($!)
for _ in $(seq 100); do [ -s "$TMP/display-big" ] && break; sleep 0.1; done
if [ -s "$TMP/display-big" ]; then
  small_display="$DISPLAY"
  export DISPLAY=":$(head -1 "$TMP/display-big")"
  size_table
  export DISPLAY="$small_display"
else
  fail "the size table's display (Xvfb 2560x1440) did not start"
fi

# ---- a window session recorded (real SDL mouse events, an undo, the pause hooks)
# plays back headless and in the window to the same board, money and targets
printf 'wait 1\nset tutorial done\nfinger-tap 270 150\nwait 3\nset-cell 5 3 2 5\nset-cell 5 4 2 1\nset-cell 5 5 2 1\nframes 2\nmouse-drag 5-3 5-4 5-5\nwait 3\nmouse-click UndoButton\nframes 2\nwindow-event minimized\nframes 2\nwindow-event restored\nmouse-drag 5-3 5-4 5-5\nwait 3\nmouse-click MergeButton\nwait 3\nscreenshot %s\ndump\nquit\n' "$TMP/undo.png" >"$TMP/rec.txt"
"$BIN" --data-dir "$TMP/data7" --script "$TMP/rec.txt" --record "$TMP/window.replay" >"$TMP/rec.out" 2>"$TMP/rec.err"
rrc=$?
"$BIN" replay "$TMP/window.replay" --headless >"$TMP/rec.headless" 2>"$TMP/rec.herr"
hrc=$?
"$BIN" replay "$TMP/window.replay" --speed 8 >"$TMP/rec.window" 2>"$TMP/rec.werr"
wrc=$?
cat "$TMP/rec.out" "$TMP/rec.headless" "$TMP/rec.window" >"$TMP/rec.all"
pycheck "a recorded window session replays headless and in the window to the same end" "$TMP/rec.all" <<EOF
want($rrc == 0 and $hrc == 0 and $wrc == 0, "exits: session $rrc, headless replay $hrc ($(tail -1 "$TMP/rec.herr")), window replay $wrc ($(tail -1 "$TMP/rec.werr"))")
want(len(dumps) == 3, "dumps: %d" % len(dumps))
s, h, w = dumps
want(s["board"]["cells"][5][5]["v"] == 3 and s["undo"]["available"], "set-up: the stack and merge did not happen (%s)" % s["board"]["cells"][5][5])
for name, d in (("headless", h), ("window", w)):
    for k in ("board", "money", "targets", "targetIndex", "state"):
        want(d[k] == s[k], "%s replay: %s %s, session %s" % (name, k, str(d[k])[:80], str(s[k])[:80]))
EOF

# ---- a first start in a fresh folder, the machine's own sound driver: stderr is
# empty, or on a machine without a sound card the one "no sound device" line
# (libasound's own error lines are silenced while SDL opens it)
env -u SDL_AUDIODRIVER -u COINSTACK_VERBOSE "$BIN" --data-dir "$TMP/first" --frames 5 >/dev/null 2>"$TMP/first.err"
first=$?
if [ "$first" = 0 ] && ! grep -q "ALSA lib" "$TMP/first.err" &&
  [ "$(grep -vc '^warning: Audio: no sound device (' "$TMP/first.err")" = 0 ] && [ "$(wc -l <"$TMP/first.err")" -le 1 ]; then
  ok "a first start prints nothing on stderr but, without a sound card, the one line ($(wc -l <"$TMP/first.err") line)"
else
  fail "a first start prints nothing on stderr but the one no-sound line" "exit $first: $(head -c 400 "$TMP/first.err")"
fi

# ---- the idle hint shows in a still: the hinted cells' coins stand raised in a
# screenshot taken mid-hint, the other cells do not change. A third of each hinted
# cell's rectangle must change: the lift changes 40 to 45 %, the 10 % pulse it
# replaced 21 to 23 % (measured on the same board and frame)
{
  echo "wait 1"
  echo "set tutorial done"
  echo "finger-tap 270 150"
  echo "wait 3"
  echo "screenshot $TMP/hint-before.png"
  echo "wait 3.5"
  echo "screenshot $TMP/hint-during.png"
  echo "dump"
  for r in 0 1 2 3 4 5 6; do for c in 0 1 2 3 4 5; do echo "screen-rect $r-$c"; done; done
  echo "quit"
} >"$TMP/hint.txt"
if "$BIN" --data-dir "$TMP/data8" --script "$TMP/hint.txt" >"$TMP/hint.out" 2>"$TMP/err8"; then
  hinted="$(grep '^{' "$TMP/hint.out" | tail -1 | python3 -c 'import json,sys; print(" ".join("%d-%d" % tuple(c) for c in json.load(sys.stdin)["hint"]))')"
  if [ -n "$hinted" ]; then
    for cell in $hinted; do
      read -r x y w h <<<"$(grep "^screen-rect $cell " "$TMP/hint.out" | cut -d' ' -f3-6)"
      pixels "the idle hint: cell $cell's coins show raised in a still" differ "$TMP/hint-before.png" \
        "$TMP/hint-during.png" "$x" "$y" "$w" "$h" 33
    done
    pixels "the idle hint: an unhinted cell (the board's far corner) stays as it was" same "$TMP/hint-before.png" \
      "$TMP/hint-during.png" $(grep "^screen-rect 6-5 " "$TMP/hint.out" | cut -d' ' -f3-6) 1
  else
    fail "the idle hint runs on the first board" "no hinted cells: $(grep '^{' "$TMP/hint.out" | tail -1 | head -c 200)"
  fi
else
  fail "the idle hint's run" "$(tail -3 "$TMP/err8" | tr '\n' ' ')"
fi

# ---- without a display: one clear line and a non-zero exit
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$BIN" --data-dir "$TMP/data3" >"$TMP/nd.out" 2>"$TMP/nd.err"
nd=$?
if [ "$nd" -ne 0 ] && [ "$(wc -l <"$TMP/nd.err")" -eq 1 ] && grep -q "no display" "$TMP/nd.err"; then
  ok "without a display: one line, exit $nd"
else
  fail "without a display: one line" "exit $nd, stderr: $(head -c 300 "$TMP/nd.err")"
fi

if [ -n "${WINDOW_TEST_KEEP:-}" ]; then
  mkdir -p "$WINDOW_TEST_KEEP" && cp "$TMP"/*.png "$TMP"/*.xwd "$TMP/play.out" "$TMP/out" "$WINDOW_TEST_KEEP"/
fi
finish
