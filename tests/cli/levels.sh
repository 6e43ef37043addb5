#!/usr/bin/env bash
# The levels as a player and a tester meet them, headless: the level order, a
# remote level order and the one kept from an earlier run, broken level data and a
# damaged or useless remote configuration (the game still leads into a level), and
# the development build's debug objects (shown only with --development; the debug
# console runs a typed line); and the level-authoring kit (`coinstack author`, the
# sheet request against a loopback server, the `editor` script commands).
# Usage: levels.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"

# ---- the level order: levels 1 to 4 in order, then levels 2 to 4 again and again
run "$TMP/order" 'wait 1\ndump\nkey N\nwait 1\ndump\nkey N\nwait 1\ndump\nkey N\nwait 1\ndump\nkey N\nwait 1\ndump\nkey N\nwait 1\ndump\nkey N\nwait 1\ndump\nkey N\nwait 1\ndump\nquit\n' --development
pycheck "level numbers 1 to 8 show the level resources 1 2 3 4 2 3 4 2" <<'EOF'
seen = [(d["level"], d["levelIndex"], d["levelResource"]) for d in dumps]
wanted = [(n, i, "Levels/Level-%d" % (i + 1)) for n, i in zip(range(1, 9), [0, 1, 2, 3, 1, 2, 3, 1])]
want(seen == wanted, "got %s, want %s" % (seen, wanted))
EOF

L="$TMP/eleven"
fresh_save "$L" 'd["LevelNumber"] = 11'
check "a save on level 11 shows Levels/Level-2" "$L" 'wait 1\nexpect level == 11\nexpect levelIndex == 1\nexpect levelResource == Levels/Level-2\nquit\n'

# ---- a level order from remote configuration, and the last one kept for a run
# where none arrives (the configuration server cannot be reached)
RC="$TMP/remote"
mkdir -p "$RC" && printf '{"level_order": "3/1/2/4"}' >"$RC/remote_config.json"
run "$RC" 'wait 3\nexpect level == 1\nexpect levelResource == Levels/Level-3\nquit\n'
rc=$?
r1="$(why)"
export_save "$RC" "$TMP/remote.json"
if [ "$rc" = 0 ] && grep -q '"RemoteLevelOrder": "3/1/2/4"' "$TMP/remote.json"; then
  ok "a remote level order 3/1/2/4 plays Levels/Level-3 as level 1 and is saved"
else
  fail "a remote level order 3/1/2/4 plays Levels/Level-3 as level 1 and is saved" "$r1; saved $(grep -o '"RemoteLevelOrder": [^,]*' "$TMP/remote.json" | head -1)"
fi
rm "$RC/remote_config.json"
check "with no order arriving the saved remote order is played" "$RC" 'wait 3\nexpect level == 1\nexpect levelResource == Levels/Level-3\nquit\n' --remote-config http://127.0.0.1:1/

# ---- broken level data: the game says which resource and plays the first level
cp -r "$SRC/assets" "$TMP/assets"
rm "$TMP/assets/Levels/Level-3.json"
printf '{"Ysize": 7, "Xsize": ' >"$TMP/assets/Levels/Level-2.json"
for lv in 2 3; do
  M="$TMP/missing$lv"
  fresh_save "$M" "d['LevelNumber'] = $lv"
  if run "$M" 'wait 2\nexpect levelResource == Levels/Level-1\nexpect board.rows == 7\nquit\n' --assets "$TMP/assets" &&
    grep -q "Levels/Level-$lv" "$TMP/err"; then
    ok "a $([ $lv = 2 ] && echo malformed || echo missing) level resource is logged by name and the first level plays"
  else
    fail "a $([ $lv = 2 ] && echo malformed || echo missing) level resource is logged by name and the first level plays" \
      "$(why); log naming Levels/Level-$lv: $(grep -c "Levels/Level-$lv" "$TMP/err")"
  fi
done


# ---- remote configuration that does not help
# remote_config.json | what the run must show | the log line | check
while IFS='|' read -r name config expects line what; do
  D="$TMP/$name"
  mkdir -p "$D" && printf '%s' "$config" >"$D/remote_config.json"
  if run "$D" "frames 3\nexpect levelResource == Levels/Level-1\n${expects}quit\n" && grep -qF "$line" "$TMP/err"; then
    ok "$what"
  else
    fail "$what"
  fi
done <<'CASES'
malformed|level_order = 3/1/2/4|expect scene.name == GameScene\nexpect remoteConfig.levelOrder == 1/2/3/4\n|remote_config.json is not a JSON object|a malformed remote_config.json is logged; the default order leads into level 1
missing-level|{"level_order": "9/1/2/4"}|expect remoteConfig.savedLevelOrder == 9/1/2/4\n|the level resource "Levels/Level-9" is missing|a remote order naming no level resource is logged and plays the first authored level
CASES

# ---- the debug objects
check "a player's build hides the frame-rate counter, the console and the settings button" "$TMP/release" \
  'frames 3\nexpect debugObjects.AdvancedFPSControllerGO == false\nexpect debugObjects.IngameDebugConsoleGO == false\nexpect debugObjects.SettingsButtonGO == false\nquit\n'

if run "$TMP/dev" 'frames 3\nexpect debugObjects.AdvancedFPSControllerGO == true\nexpect debugObjects.IngameDebugConsoleGO == true\nexpect debugObjects.SettingsButtonGO == true\nconsole set money 500\nframes 1\nexpect money == 500\ndump\nquit\n' --development &&
  python3 -c 'import json,sys; l=json.loads(open(sys.argv[1]).read().splitlines()[-1])["console"]["lines"]; sys.exit(0 if l[-2:] == ["> set money 500", "ok"] else 1)' "$TMP/out"; then
  ok "a development build shows them, and a line entered in the console runs"
else
  fail "a development build shows them, and a line entered in the console runs"
fi


# ---- level authoring: `coinstack author create | sheet | show` on an assets
# folder of their own, the sheet fetched from a loopback HTTP server (failures
# logged with "ERROR: ", no record written, the API key never shown or stored),
# and the script's `editor …` commands with --level-editor
SERVE="$(dirname "$BIN")/coinstack_serve_http"
[ -x "$SERVE" ] || { echo "FAIL no loopback server at $SERVE (build the coinstack_serve_http target)"; exit 1; }
A="$TMP/author-assets"
mkdir -p "$A/LevelScriptable"
author() { "$BIN" author "$@" --assets "$A" --data-dir "$TMP/author-data" >"$TMP/out" 2>"$TMP/err"; }

# holds NAME COMMAND...: ok when the command succeeds.
holds() {
  local name="$1"
  shift
  if "$@"; then ok "$name"; else fail "$name"; fi
}

# ---- create and show
author create 3 2
holds "author create 3 2 saves Level-1 and prints its name" grep -qx "Level-1" "$TMP/out"
author show 1
holds "author show 1 prints its two rows of three inside tiles" \
  diff -u <(printf '0,0,0 0,0,0 0,0,0\n0,0,0 0,0,0 0,0,0\n') "$TMP/out"

# ---- the sheet, from a server on 127.0.0.1
SERVER_IN="$TMP/sheet-server-in"
mkfifo "$SERVER_IN"
# serve BODY [STATUS]: starts the server in the background; sets URL and SPID.
serve() {
  rm -f "$TMP/sheet-url"
  printf '%s' "$1" >"$TMP/sheet-body-$#"
  "$SERVE" "$TMP/sheet-body-$#" "${2:-200}" <"$SERVER_IN" >"$TMP/sheet-url" &
  SPID=$!
  KILL_AT_EXIT+=("$SPID")
  exec 7>"$SERVER_IN"
  for _ in $(seq 100); do [ -s "$TMP/sheet-url" ] && break; sleep 0.05; done
  URL="$(cat "$TMP/sheet-url")"
}
stop_serving() { exec 7>&-; wait "$SPID" 2>/dev/null; }

serve '{"range":"Level!A1:C2","values":[["1,0,0","4,0,0","1,0,0"],["2,1,1","3,0,0","0,0,0"]]}'
export COINSTACK_SHEETS_URL="$URL" COINSTACK_SHEETS_KEY="t0p-secret"
author sheet --sheet-id "abc 1" --sheet-name "Level 2"
holds "author sheet saves the sheet's layout as Level-2" grep -qx "Level-2" "$TMP/out"
holds "the log says 2  3 (rows, columns)" grep -qx "2  3" "$TMP/err"
holds "the request path has the escaped names and the key" \
  grep -qx "/v4/spreadsheets/abc%201/values/Level%202?alt=json&key=t0p-secret" "$TMP/sheet-body-1.requests"
author show 2
holds "author show 2 round-trips the sheet's layout" \
  diff -u <(printf '1,0,0 4,0,0 1,0,0\n2,1,1 3,0,0 0,0,0\n') "$TMP/out"
holds "the key is in no record, log line or log file" \
  bash -c '! grep -rq "t0p-secret" "$1/LevelScriptable" "$2" "$3/author-data"' _ "$A" "$TMP/err" "$TMP"
stop_serving

serve 'no such sheet' 404
export COINSTACK_SHEETS_URL="$URL"
author sheet --sheet-id abc --sheet-name Gone
rc=$?
holds "a 404 exits 1 with an ERROR: line naming the request without the key" \
  bash -c '[ "$1" = 1 ] && grep -q "^ERROR: HTTP 404 (GET .*/v4/spreadsheets/abc/values/Gone)$" "$2" && ! grep -q t0p "$2"' _ "$rc" "$TMP/err"
stop_serving
export COINSTACK_SHEETS_URL="http://127.0.0.1:1"
author sheet --sheet-id abc --sheet-name Level
rc=$?
holds "a closed port exits 1 with an ERROR: line" bash -c '[ "$1" = 1 ] && grep -q "^ERROR: " "$2"' _ "$rc" "$TMP/err"
holds "failed requests store no record" bash -c '[ "$(ls "$1/LevelScriptable" | wc -l)" = 2 ]' _ "$A"
# A slow answer: after a second the command says what it is waiting for, then goes on.
python3 - "$TMP/slow-url" <<'PY' &
import http.server, sys, time
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        time.sleep(1.6)
        body = b'{"range":"Level!A1:A1","values":[["1,0,0"]]}'
        self.send_response(200); self.send_header("Content-Length", str(len(body))); self.end_headers()
        self.wfile.write(body)
    def log_message(self, *a): pass
s = http.server.HTTPServer(("127.0.0.1", 0), H)
open(sys.argv[1], "w").write("http://127.0.0.1:%d" % s.server_address[1])
s.handle_request()
PY
KILL_AT_EXIT+=("$!")
for _ in $(seq 100); do [ -s "$TMP/slow-url" ] && break; sleep 0.05; done
export COINSTACK_SHEETS_URL="$(cat "$TMP/slow-url")"
author sheet --sheet-id abc --sheet-name Slow
rc=$?
holds "a slow sheet answer: after a second one line says what the command waits for" bash -c \
  '[ "$1" = 0 ] && [ "$(grep -c "^author: waiting for the answer to the request of sheet \"Slow\"" "$2")" = 1 ]' _ "$rc" "$TMP/err"
unset COINSTACK_SHEETS_URL COINSTACK_SHEETS_KEY

author show 7
holds "author show of a missing record exits 1 naming it" \
  bash -c '[ "$1" = 1 ] || exit 1; grep -q "LevelScriptable/Level-7" "$2"' _ "$?" "$TMP/err"
"$BIN" author create 3 >/dev/null 2>&1
holds "bad usage exits 2" [ "$?" = 2 ]

# ---- the script commands, on a copy of the game's assets
G="$TMP/editor-assets"
cp -r "$SRC/assets" "$G"
check "with --level-editor the level's stored layout is built; a tile is edited and stored over the record" "$TMP/editor-1" \
  "frames 3\nexpect levelEditor.active == true\nexpect levelEditor.generator.record == LevelScriptable/Level-1\neditor tile 0 0 2,3,1\neditor override\nexpect levelEditor.generator.layout != null\nquit\n" \
  --level-editor --assets "$G"
"$BIN" author show 1 --assets "$G" >"$TMP/out" 2>"$TMP/err"
holds "the overridden record starts with the edited tile" bash -c 'head -1 "$1" | grep -q "^2,3,1 "' _ "$TMP/out"
check "editor create, tile and save store a new record" "$TMP/editor-2" \
  "frames 2\neditor create 2 1\neditor tile 0 1 4,0,0\nexpect levelEditor.editor.layout == 0,0,0/4,0,0\neditor save\nquit\n" \
  --level-editor --assets "$G"
holds "it is the fifth record" grep -q '"LevelCodeNames": "0,0,0/4,0,0"' "$G/LevelScriptable/Level-5.json"
run "$TMP/editor-3" "frames 2\neditor create 2 2\n"
holds "without --level-editor the editor commands are refused" \
  bash -c '[ "$1" = 2 ] && grep -q "the level editor is off" "$2"' _ "$?" "$TMP/err"
run "$TMP/editor-4" "frames 2\neditor create 2 1\neditor tile 0 0 7,0,0\n" --level-editor --assets "$G"
holds "a malformed code name is a script error naming it" \
  bash -c '[ "$1" = 2 ] && grep -q "\"7,0,0\" has a tile type beyond Exit" "$2"' _ "$?" "$TMP/err"
printf '{"HorizontalTileCount": "8", "LevelCodeNames": 5}' >"$G/LevelScriptable/Level-1.json"
check "a broken record is logged and the game plays on" "$TMP/editor-5" \
  "frames 3\nexpect state == MAIN_MENU\nexpect levelEditor.generator.layout == null\nquit\n" --level-editor --assets "$G"
holds "the log line names the record" grep -q 'the layout record "LevelScriptable/Level-1"' "$TMP/err"

finish
