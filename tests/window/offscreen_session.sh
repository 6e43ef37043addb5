#!/usr/bin/env bash
# A short game in the real window front end on SDL's offscreen video driver
# (EGL without any display, software OpenGL), so that ctest, and with it the
# sanitizer stage, runs the window's code: SDL events, the scene view, the
# renderer's passes and its still layer, the UI painter, screenshots, resizes,
# the pause hooks, real SDL mouse events and quit. Needs no display and no Xvfb.
# Usage: offscreen_session.sh COINSTACK_BINARY SOURCE_DIR [PNGCHECK_BINARY]
source "$(dirname "$0")/../lib/checks.sh" "$@"
CHECK="${3:-$(dirname "$BIN")/coinstack_pngcheck}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
# Mesa's EGL and its software driver are loaded by SDL and unloaded again at
# quit, taking with them the only pointers to what they keep for the process:
# the leak checker of a sanitized build would call that memory lost. Loaded
# from the start, they stay until the end and the checker sees it held.
preload=""
for lib in /usr/lib/*/libEGL_mesa.so.0 /usr/lib/*/dri/swrast_dri.so /usr/lib/*/libgallium-*.so; do
  [ -f "$lib" ] && preload="$preload $lib"
done
preload="${LD_PRELOAD:+$LD_PRELOAD }${preload# }"

cat >"$TMP/play.txt" <<SCRIPT
frames 20
still-layer-check
screenshot $TMP/menu.png
screen-rect GRID_PARENT
finger-tap 270 150
wait 1
expect state == PLAYING
mouse-drag 3-1 3-2 3-3
frames 4
still-layer-check
wait 3
expect board.cells.3.3.n == 3
shadows none
frames 1
shadows soft
frames 1
render-scale 0.5
frames 2
render-scale 1
window-event minimized
frames 2
window-event restored
window-size 600 800
frames 3
still-layer-check
screenshot $TMP/resized.png
mouse-click MergeButton
wait 3
expect board.cells.3.3.v == 3
quit
SCRIPT

LD_PRELOAD="$preload" "$BIN" --data-dir "$TMP/data" --memory-mb 16384 --script "$TMP/play.txt" >"$TMP/out" 2>"$TMP/err"
code=$?
if [ "$code" -eq 0 ]; then ok "the scripted session in the offscreen window ends with exit 0"
else fail "the scripted session in the offscreen window ends with exit 0" "exit $code; $(grep -v '^{' "$TMP/err" | tail -8)"; fi
if grep -q 'Sanitizer\|runtime error:' "$TMP/err"; then
  fail "no sanitizer report" "$(grep -m3 'Sanitizer\|runtime error:' "$TMP/err")"
else ok "no sanitizer report"; fi
if [ -x "$CHECK" ] && [ -f "$TMP/menu.png" ] && [ -f "$TMP/resized.png" ]; then
  read -r x y w h < <(grep '^screen-rect GRID_PARENT ' "$TMP/out" | head -1 | cut -d' ' -f3-6)
  if out="$("$CHECK" colors "$TMP/menu.png" "${x:-0}" "${y:-0}" "${w:-540}" "${h:-960}" 3 2>&1)"; then
    ok "the board shows its coin colours"
  else fail "the board shows its coin colours" "$out"; fi
  if out="$("$CHECK" size "$TMP/resized.png" 600 800 2>&1)"; then ok "the resized window's screenshot is 600 x 800"
  else fail "the resized window's screenshot is 600 x 800" "$out"; fi
else
  fail "the screenshots and their checker are there" "$(ls "$TMP"; ls "$CHECK" 2>&1)"
fi
finish
