#!/usr/bin/env bash
# The browser page in headless Chromium (tests/web/drive.py): builds the page
# with scripts/web.sh (SDL2 and ImGui for the web are kept in build-web/deps,
# so only the first run builds them), serves it on 127.0.0.1, and plays it with
# real touch events (no flag eases the browser's rules for sound); the
# screenshots go through the window test's pixel checker. Each check of
# drive.py is one check of this script.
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

# the page's size: what a player downloads (every file the offline copy keeps),
# as it is and gzip-compressed
total=0
gz=0
for f in index.html index.js index.wasm index.data manifest.webmanifest icon-192.png icon-512.png sw.js; do
  total=$((total + $(stat -c %s "$PAGE/$f")))
  gz=$((gz + $(gzip -9c "$PAGE/$f" | wc -c)))
done
echo "figure: page size $((total / 1024)) KB, $((gz / 1024)) KB gzip-compressed (every file of the page)"

# A copy of the page that drive.py may change (it stamps a new service worker
# there, as a new build would), with the remote configuration it fetches.
mkdir -p "$TMP/page"
cp "$PAGE"/index.* "$PAGE"/manifest.webmanifest "$PAGE"/icon-*.png "$PAGE"/sw.js "$TMP/page/"
printf '{"level_order": "3/1/2/4"}' >"$TMP/page/remote-config-test.json"

# Debian's python3 has selenium; another python3 first on PATH may not. Each
# of drive.py's checks counts as one here.
/usr/bin/python3 "$SRC/tests/web/drive.py" "$TMP/page" "$SRC/scripts/web_serve.py" "$CHECK" "$TMP" >"$TMP/drive.out" 2>&1
rc=$?
while IFS= read -r line; do
  case "$line" in
    "ok   "*) ok "${line#ok   }" ;;
    "FAIL "*) name="${line#FAIL }"; fail "${name%%: *}" "${name#*: }" ;;
    *) echo "$line" ;;
  esac
done <"$TMP/drive.out"
if [ "$rc" -ne 0 ] && ! grep -q '^FAIL ' "$TMP/drive.out"; then
  fail "the page plays in headless Chromium" "drive.py ended with exit $rc"
fi
if [ -n "${WEB_TEST_KEEP:-}" ]; then mkdir -p "$WEB_TEST_KEEP" && cp "$TMP"/*.png "$WEB_TEST_KEEP"/; fi
finish
