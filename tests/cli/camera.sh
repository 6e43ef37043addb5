#!/usr/bin/env bash
# The camera as a tester drives it, headless: the free camera (--camera free) panned
# by a finger, pinched by two and zoomed by the wheel; the target camera (the
# default) keeping the board still under a drawn path and switching behaviours by
# state; the touch and wheel commands' and the option's bad input.
# Usage: camera.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"

# ---- the free camera
run "$TMP/free" "${START}dump\ntouch 0 down 100 1100\ntouch 0 move 1000 1100\ntouch 0 up 1000 1100\ndump\ntouch 0 down 300 1000\ntouch 1 down 800 1000\ntouch 1 move 464 1000\ntouch 1 up 464 1000\ntouch 0 up 300 1000\ndump\nwheel 3\ndump\nquit\n" --camera free
pycheck "free camera: a drag pans, two fingers pinch into the map view, the wheel zooms in" <<'EOF'
want(len(dumps) == 4, "%d dumps" % len(dumps))
a, b, c, d = [x["camera"] for x in dumps]
want(a["type"] == "FREE_CAMERA" and a["state"] == "Running", "camera %s" % a)
# 0.83 of the width at the gain of 30 would be 25 units; the bounds stop the rig where
# half of the board still shows, about 5 units over.
want(a["position"][0] - 8 < b["position"][0] < a["position"][0] - 3, "a rightward drag moves the camera left, as far as the bounds: x %s -> %s" % (a["position"][0], b["position"][0]))
want(abs(b["position"][1] - a["position"][1]) < 1e-3, "the pan keeps the height")
want(c["mapView"] and c["zoomLevel"] == 1, "pinch: %s" % c)
want(not d["mapView"] and d["zoomDistance"] < c["zoomDistance"], "wheel: %s" % d)
EOF

run "$TMP/free-settings" "${START}state SETTINGS\ndump\nwheel 3\ndump\nquit\n" --camera free
pycheck "free camera: the wheel does not zoom behind an open settings panel" <<'EOF'
a, b = [x["camera"] for x in dumps]
want(abs(a["zoomDistance"] - b["zoomDistance"]) < 1e-6, "zoomed %s -> %s" % (a["zoomDistance"], b["zoomDistance"]))
EOF

# ---- the target camera: the default
run "$TMP/target" "${START}dump\npath 3,1 3,2 3,3\nwait 3\ndump\nstate LEVEL_COMPLETE\ndump\nstate PAUSE\ndump\nquit\n"
pycheck "target camera: the board stays still under a path; behaviours follow the states" <<'EOF'
a, b, c, d = [x["camera"] for x in dumps]
want(a["type"] == "TARGET_CAMERA" and a["behaviour"] == "Running", "camera %s" % a)
want(max(abs(p - q) for p, q in zip(a["position"], b["position"])) < 1e-3, "moved %s -> %s" % (a["position"], b["position"]))
want(dumps[1]["board"]["cells"][3][3]["n"] == 3, "the path was not stacked")
want(c["state"] == "Complete" and c["behaviour"] == "Complete", "complete: %s" % c)
want(d["state"] == "Complete" and d["behaviour"] == "Complete", "pause keeps the camera state: %s" % d)
EOF

run "$TMP/spin" "${START}camera-behaviour Running Spin\nstate PLAYING\nwait 1\ndump\nquit\n"
pycheck "a tester swaps in another behaviour asset for a state" <<'EOF'
want(dumps[-1]["camera"]["behaviour"] == "Spin", "behaviour %s" % dumps[-1]["camera"])
EOF

# ---- bad input: a clear message and exit 2
refused "a finger that is not down cannot move" 'touch 3 move 10 10\n' "finger 3 is not down"
refused "a finger cannot go down twice" 'touch 0 down 10 10\ntouch 0 down 20 20\n' "already down"
refused "a touch action is down, move or up" 'touch 0 tap 10 10\n' "down, move or up"
refused "a finger position must be a number" 'touch 0 down nan 10\n' "bad number"
refused "an unknown behaviour asset" 'camera-behaviour Running Nowhere\n' "no behaviour asset"
if "$BIN" --headless --camera sideways --frames 1 >/dev/null 2>"$TMP/err"; then
  fail "--camera takes free or target" "exit 0"
elif grep -q "free or target" "$TMP/err"; then ok "--camera takes free or target"; else fail "--camera takes free or target" "$(cat "$TMP/err")"; fi

finish
