#!/usr/bin/env bash
# The save file and the game flow from the command line: first and second
# launch, the state after start-up, debug keys in a development build, saving
# on pause, save export/import and the migration of an older save.
# Usage: save_flow.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/lib/common.sh" "$@"
errors() { grep -c "^Game Data Loading Error = " "$TMP/err"; }

D="$TMP/game"
if run "$D" 'frames 3\nexpect state == MAIN_MENU\nexpect prevState == MAIN_MENU\nquit\n' &&
  [ "$(errors)" = 1 ] && [ -f "$D/GameData.corv" ]; then
  ok "first launch: one loading error, MAIN_MENU, a save file"
else fail "first launch"; fi

if run "$D" 'frames 3\nquit\n' && [ "$(errors)" = 0 ]; then
  ok "second launch reads the save without an error"
else fail "second launch"; fi

if run "$D" 'frames 3\nkeys F W\nexpect state == LEVEL_COMPLETE\nexpect prevState == LEVEL_FAIL\nkey B\nexpect state == PLAYING\nquit\n' --development; then
  ok "development build: TestLogic and GameLogic keys"
else fail "development keys"; fi

if run "$D" 'frames 3\nkeys F W\nexpect state == MAIN_MENU\nquit\n'; then
  ok "release build: no debug keys"
else fail "release keys"; fi

if "$BIN" save export --data-dir "$D" >"$TMP/save.json" 2>"$TMP/err" &&
  grep -q '"CoinMoveDelay": 0.95' "$TMP/save.json"; then
  ok "export shows the record as JSON"
else fail "export"; fi

"$BIN" save export --data-dir "$TMP/none" >/dev/null 2>"$TMP/err"
if [ $? = 1 ] && grep -q "no save file" "$TMP/err"; then
  ok "export without a save exits 1"
else fail "export without a save"; fi

printf '{"LevelNumber": ' >"$TMP/bad.json"
"$BIN" save import "$TMP/bad.json" --data-dir "$TMP/imp" 2>"$TMP/err"
if [ $? = 2 ] && [ ! -e "$TMP/imp/GameData.corv" ]; then
  ok "malformed import exits 2 and writes nothing"
else fail "malformed import"; fi

printf '[1, 2]' >"$TMP/array.json"
"$BIN" save import "$TMP/array.json" --data-dir "$TMP/imp" 2>"$TMP/err"
if [ $? = 2 ] && [ ! -e "$TMP/imp/GameData.corv" ]; then
  ok "import of a non-record exits 2"
else fail "non-record import"; fi

# An older save: MyGameData without CoinMoveDelay and without the name in its
# lists (the member and both list entries are lines of their own in the export).
grep -v '"CoinMoveDelay"' "$TMP/save.json" >"$TMP/old.json"
if "$BIN" save import "$TMP/old.json" --data-dir "$TMP/old" 2>"$TMP/err" &&
  ! "$BIN" save export --data-dir "$TMP/old" | grep -q '"CoinMoveDelay": ' &&
  run "$TMP/old" 'frames 2\nquit\n' && [ "$(errors)" = 0 ] &&
  "$BIN" save export --data-dir "$TMP/old" | grep -q '"CoinMoveDelay": 0.95'; then
  ok "an older save gains CoinMoveDelay 0.95 after one run"
else fail "older save migration"; fi

# A damaged save is kept aside and replaced.
head -c 100 "$D/GameData.corv" >"$TMP/torn" && cp "$TMP/torn" "$D/GameData.corv"
if run "$D" 'frames 2\nquit\n' && [ "$(errors)" = 1 ] && cmp -s "$TMP/torn" "$D/GameData.corv.bad" &&
  "$BIN" save export --data-dir "$D" >/dev/null 2>&1; then
  ok "a torn save is kept as GameData.corv.bad and replaced"
else fail "torn save"; fi

# A script that ends by an error saves as a quit does; the exit status tells which error.
money() { "$BIN" save export --data-dir "$1" | grep -m1 '"CurrentMoney"' | tr -dc '0-9'; }
run "$TMP/err1" 'frames 3\nset money 77\nexpect money == 5\nset money 1\n'
rc=$?
if [ $rc = 1 ] && [ "$(money "$TMP/err1")" = 77 ]; then
  ok "a failed expect exits 1 and the session is saved"
else fail "failed expect saves (exit $rc)"; fi
run "$TMP/err2" 'frames 3\nset money 88\nno-such-command\nset money 1\n'
rc=$?
if [ $rc = 2 ] && [ "$(money "$TMP/err2")" = 88 ]; then
  ok "a script error exits 2 and the session is saved"
else fail "script error saves (exit $rc)"; fi

finish save-flow
