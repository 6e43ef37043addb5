#!/usr/bin/env bash
# The levels as a player and a tester meet them, headless: the level order, a
# remote level order and the one kept from an earlier run, broken level data and a
# damaged or useless remote configuration (the game still leads into a level), and
# the development build's debug objects (shown only with --development; the debug
# console runs a typed line).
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

finish
