#!/usr/bin/env bash
# Headless checks of the start-up and the development build's debug objects:
# a damaged or useless remote configuration still leads into the game, the
# debug objects show only with --development, the debug console runs a typed
# line, and SIGTERM in the middle of a long wait still saves.
# Usage: levels_play.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/lib/common.sh" "$@"

# ---- remote configuration that does not help
D="$TMP/malformed"
mkdir -p "$D" && printf 'level_order = 3/1/2/4' >"$D/remote_config.json"
if run "$D" 'frames 3\nexpect scene.name == GameScene\nexpect levelResource == Levels/Level-1\nexpect remoteConfig.levelOrder == 1/2/3/4\nquit\n' &&
  grep -q "remote_config.json is not a JSON object" "$TMP/err"; then
  ok "a malformed remote_config.json is logged; the default order leads into level 1"
else
  fail "a malformed remote_config.json is logged; the default order leads into level 1"
fi

D="$TMP/missing-level"
mkdir -p "$D" && printf '{"level_order": "9/1/2/4"}' >"$D/remote_config.json"
if run "$D" 'frames 3\nexpect levelResource == Levels/Level-1\nexpect remoteConfig.savedLevelOrder == 9/1/2/4\nquit\n' &&
  grep -q 'the level resource "Levels/Level-9" is missing' "$TMP/err"; then
  ok "a remote order naming no level resource is logged and plays the first authored level"
else
  fail "a remote order naming no level resource is logged and plays the first authored level"
fi

# ---- the debug objects
play "a player's build hides the frame-rate counter, the console and the settings button" "$TMP/release" \
  'frames 3\nexpect debugObjects.AdvancedFPSControllerGO == false\nexpect debugObjects.IngameDebugConsoleGO == false\nexpect debugObjects.SettingsButtonGO == false\nquit\n'

if run "$TMP/dev" 'frames 3\nexpect debugObjects.AdvancedFPSControllerGO == true\nexpect debugObjects.IngameDebugConsoleGO == true\nexpect debugObjects.SettingsButtonGO == true\nconsole set money 500\nframes 1\nexpect money == 500\ndump\nquit\n' --development &&
  python3 -c 'import json,sys; l=json.loads(open(sys.argv[1]).read().splitlines()[-1])["console"]["lines"]; sys.exit(0 if l[-2:] == ["> set money 500", "ok"] else 1)' "$TMP/out"; then
  ok "a development build shows them, and a line entered in the console runs"
else
  fail "a development build shows them, and a line entered in the console runs"
fi

# ---- SIGTERM while frames are being stepped (not waiting for a line)
S="$TMP/term"
printf 'wait 1\nset money 55\ndump\nwait 100000\n' | "$BIN" --headless --data-dir "$S" --script - >"$TMP/out" 2>"$TMP/err" &
pid=$!
for i in $(seq 200); do  # the dump line: the long wait has begun
  grep -q '^{' "$TMP/out" && break
  sleep 0.05
done
sleep 0.2
kill -TERM "$pid" 2>/dev/null
stopped=no
for i in $(seq 60); do
  kill -0 "$pid" 2>/dev/null || { stopped=yes; break; }
  sleep 0.05
done
[ "$stopped" = yes ] || kill -KILL "$pid" 2>/dev/null
wait "$pid"
rc=$?
money=$("$BIN" save export --data-dir "$S" 2>/dev/null | python3 -c 'import json,sys; print(json.load(sys.stdin)["MyGameData"]["CurrentMoney"])' 2>/dev/null)
if [ "$stopped" = yes ] && [ "$rc" = 143 ] && [ "$money" = 55 ]; then
  ok "SIGTERM during a long wait saves and ends with exit 143"
else
  echo "  stopped $stopped, exit $rc (want 143), saved money ${money:-none} (want 55)"
  fail "SIGTERM during a long wait saves and ends with exit 143"
fi

finish levels
