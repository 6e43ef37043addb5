#!/usr/bin/env bash
# The browser page in headless Chromium (tests/web/drive.py): builds the page
# with scripts/web.sh (SDL2 and ImGui for the web are kept in build-web/deps,
# so only the first run builds them), serves it on 127.0.0.1, and plays it with
# real touch events; the screenshots go through the window test's pixel checker.
# Usage: run.sh COINSTACK_BINARY SOURCE_DIR (coinstack_pngcheck sits beside the
# binary). scripts/test.sh runs it last; COINSTACK_WEB=0 skips it.
# With WEB_TEST_KEEP=DIR the screenshots are copied to DIR for a look.
source "$(dirname "$0")/../lib/checks.sh" "$@"
CHECK="$(dirname "$BIN")/coinstack_pngcheck"
[ -x "$CHECK" ] || { echo "FAIL no pixel checker at $CHECK (build the coinstack_pngcheck target)"; exit 1; }

bash "$SRC/scripts/setup.sh" chromium chromium-driver python3-selenium >/dev/null
start=$(date +%s)
if ! bash "$SRC/scripts/web.sh" --build >"$TMP/build.log" 2>&1; then
  echo "FAIL the page builds (scripts/web.sh --build)"
  tail -20 "$TMP/build.log" | sed 's/^/  /'
  exit 1
fi
ok "the page builds ($(( $(date +%s) - start )) s)"
PAGE="${COINSTACK_WEB_DIR:-$SRC/build-web}"

# the page's size: what a player downloads, as it is and gzip-compressed
total=0
gz=0
for f in index.html index.js index.wasm index.data; do
  total=$((total + $(stat -c %s "$PAGE/$f")))
  gz=$((gz + $(gzip -9c "$PAGE/$f" | wc -c)))
done
echo "figure: page size $((total / 1024)) KB, $((gz / 1024)) KB gzip-compressed (html + js + wasm + data)"

# the remote configuration the page fetches (drive.py's last check)
printf '{"level_order": "3/1/2/4"}' >"$PAGE/remote-config-test.json"

# the server: any free port on the loopback, printed first
python3 "$SRC/scripts/web_serve.py" "$PAGE" 0 >"$TMP/port" &
KILL_AT_EXIT+=($!)
for _ in $(seq 100); do [ -s "$TMP/port" ] && break; sleep 0.1; done
[ -s "$TMP/port" ] || { echo "FAIL the page's server did not start"; exit 1; }
PORT="$(head -1 "$TMP/port")"

# Debian's python3 has selenium; another python3 first on PATH may not.
if /usr/bin/python3 "$SRC/tests/web/drive.py" "http://127.0.0.1:$PORT/" "$CHECK" "$TMP"; then
  ok "the page plays in headless Chromium"
else
  fail "the page plays in headless Chromium" "see the lines above"
fi
if [ -n "${WEB_TEST_KEEP:-}" ]; then mkdir -p "$WEB_TEST_KEEP" && cp "$TMP"/*.png "$WEB_TEST_KEEP"/; fi
finish
