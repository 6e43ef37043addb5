#!/usr/bin/env bash
# Hostile and damaged outside input never stops the game: a damaged save, a
# save that would amplify, a deeply nested or NUL-carrying remote answer,
# level files that are nested deep, oversized, of the wrong type or linked out
# of the game data, links planted in the data folder, and bad command lines. Each gives a log line and a game
# that starts and saves.
# Usage: hostile_input.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"
START='frames 30\nexpect scene.name == GameScene\nquit\n'

# starts NAME DATA_DIR LOG_TEXT [FLAGS…]: the game starts, logs LOG_TEXT and leaves a save.
starts() {
  local name="$1" dir="$2" text="$3"
  shift 3
  if run "$dir" "$START" "$@" && grep -qF -- "$text" "$TMP/err" && [ -f "$dir/GameData.corv" ]; then
    ok "$name"
  else
    fail "$name"
  fi
}

# gen FILE PYTHON: writes FILE from a python expression building bytes.
gen() { python3 -c "import sys; sys.stdout.buffer.write($2)" >"$1"; }

# ---- saves
D="$TMP/uaf" && mkdir -p "$D"
gen "$D/GameData.corv" "b'\xa1\x7f\x78\x1aUnknownMemberName_ABCDEFGH\xff\xa2\x7f\x78\x64' + b'K'*100 + b'\xff\x01\x05\x00'"
starts "an unknown member before a long indefinite text is named in the log line" "$D" \
  "member GameData.UnknownMemberName_ABCDEFGH holds an integer, expected a text"
[ -f "$D/GameData.corv.bad" ] || fail "  … and the damaged save is kept"

D="$TMP/uaf-big" && mkdir -p "$D"
gen "$D/GameData.corv" "b'\xa1\x7f\x78\x1aUnknownMemberName_ABCDEFGH\xff\xa2\x7f' + b'\x79\xff\xff' + b'K'*65535 + b'\x7a\x00\x13\xe0\x00' + b'K'*1302528 + b'\xff\x01\x05\x00'"
starts "the same shape at 1.3 MB is refused as too long a text" "$D" "a text longer than 1048576 bytes"

D="$TMP/amplify" && mkdir -p "$D"
gen "$D/GameData.corv" "b'\xa1\x6aMyGameData\xa1\x71TargetHoldersData\x9f' + b'\xa0'*2000000 + b'\xff'"
starts "2 MB of empty target sets is refused, not grown into memory" "$D" "more than any save record holds"
size=$(stat -c %s "$D/GameData.corv")
[ "$size" -lt 100000 ] || fail "  … and the fresh save is small ($size bytes)"

# ---- remote configuration
D="$TMP/remote-deep" && mkdir -p "$D"
gen "$D/remote_config.json" "b'{\"level_order\": ' + b'['*100000 + b']'*100000 + b'}'"
starts "a 200 KB remote answer of nested lists is refused" "$D" "nesting deeper than 16 levels"

D="$TMP/remote-nul" && mkdir -p "$D"
printf '{"level_order": "1\\u0000/2/3/4"}' >"$D/remote_config.json"
starts "a NUL in the remote level order never reaches a log line" "$D" "a control character (0x00) at byte 1"
if tr -d '\n' <"$TMP/err" | grep -qP '\x00'; then fail "  … no NUL in the log"; fi

# ---- level files (a copy of the game data with one level replaced)
levels() {
  rm -rf "$TMP/assets" && cp -r "$SRC/assets" "$TMP/assets"
}
levels
python3 - "$TMP/assets/Levels/Level-1.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
d["Tutorials"][1] = {"CoinValue": "x", "StackAmount": 3, "LastTutorial": 1}
d["Tutorials"].append(None)
json.dump(d, open(sys.argv[1], "w"))
PY
starts "tutorial steps of the wrong type are skipped with a log line" "$TMP/tut" \
  'Tutorial step 1 of Levels/Level-1 is skipped: "CoinValue" is a string' --assets "$TMP/assets"

levels
python3 - "$TMP/assets/Levels/Level-1.json" <<'PY'
import sys
t = open(sys.argv[1]).read().rstrip()
open(sys.argv[1], "w").write(t[:-1] + ', "Notes": ' + "[" * 100000 + "]" * 100000 + "}")
PY
starts "a deeply nested member of a level file is refused" "$TMP/deep-level" "nesting deeper than 32 levels" \
  --assets "$TMP/assets"

levels
python3 - "$TMP/assets/Levels/Level-1.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
d["TargetHolders"] = [{"Targets": [{"CoinValue": 2, "CoinAmount": 1}] * 1000000,
                       "LevelCoinMinValue": 1, "LevelCoinMaxValue": 4}]
json.dump(d, open(sys.argv[1], "w"))
PY
starts "a level of 1,000,000 targets is refused" "$TMP/big-level" "Resource 'Levels/Level-1' refused" \
  --assets "$TMP/assets"

levels
printf '{"Ysize": 1, "Xsize": 3, "Yoffset": 1, "Xoffset": 1, "_defaultGridData": []}' >"$TMP/outside.json"
rm "$TMP/assets/Levels/Level-1.json" && ln -s "$TMP/outside.json" "$TMP/assets/Levels/Level-1.json"
starts "a level file linked out of the game data is refused" "$TMP/link" "leads out of the resources folder" \
  --assets "$TMP/assets"

# ---- files of the data folder
# A link planted where the log or the events file goes is not followed: the file
# it points to stays as it was, one line says so, and the game logs on to stderr.
D="$TMP/links" && mkdir -p "$D"
: >"$TMP/victim.log" && : >"$TMP/victim.events"
ln -s "$TMP/victim.log" "$D/coinstack.log"
ln -s "$TMP/victim.events" "$D/events.jsonl"
run "$D" 'wait 1\npress 540 300\nrelease\nwait 2\nquit\n'
rc=$?
n_log=$(grep -c "the log file is not written: $D/coinstack.log is a symbolic link, which is not followed; logging goes on to stderr only" "$TMP/err")
n_events=$(grep -c "Analytics events cannot be written to $D/events.jsonl ($D/events.jsonl is a symbolic link, which is not followed)" "$TMP/err")
if [ "$rc" = 0 ] && [ "$n_log" = 1 ] && [ "$n_events" = 1 ] && [ ! -s "$TMP/victim.log" ] && [ ! -s "$TMP/victim.events" ] &&
  grep -q "Social SDK initialised" "$TMP/err" && [ -f "$D/GameData.corv" ] && [ -L "$D/coinstack.log" ]; then
  ok "log and events files planted as links are refused with one line each, and the game logs on to stderr"
else
  fail "log and events files planted as links are refused with one line each, and the game logs on to stderr" \
    "exit $rc, $n_log log line(s), $n_events events line(s), victims $(wc -c <"$TMP/victim.log")/$(wc -c <"$TMP/victim.events") bytes"
fi

# The data folder and the parents the game makes for it are 0700 whatever the umask;
# a folder that was there already keeps its mode.
mkdir -p "$TMP/umask" && chmod 0755 "$TMP/umask"
(umask 000 && run "$TMP/umask/new/coinstack" 'wait 1\nquit\n')
(umask 000 && "$BIN" save export --data-dir "$TMP/umask/new/coinstack" >"$TMP/umask.json" 2>/dev/null &&
  "$BIN" save import "$TMP/umask.json" --data-dir "$TMP/umask/imported/coinstack" >/dev/null 2>&1)
modes="$(stat -c %a "$TMP/umask" "$TMP/umask/new" "$TMP/umask/new/coinstack" "$TMP/umask/imported" "$TMP/umask/imported/coinstack" | tr '\n' ' ')"
if [ "$modes" = "755 700 700 700 700 " ]; then ok "the data folder is made 0700 under umask 000, by the game and by save import"
else fail "the data folder is made 0700 under umask 000, by the game and by save import" "modes $modes (want 755 700 700 700 700)"; fi

# ---- command lines
"$BIN" --headless --script "$TMP" >"$TMP/out" 2>"$TMP/err"
rc=$?
if [ "$rc" = 2 ] && grep -q "is a folder, not a script file" "$TMP/err"; then
  ok "--script given a folder is a usage error"
else
  fail "--script given a folder is a usage error (exit $rc)"
fi
if ! run "$TMP/frames" 'frames 2000000000\n' && grep -q "frames: too many" "$TMP/err"; then
  ok "frames N has a cap, like wait"
else
  fail "frames N has a cap, like wait"
fi

# Script lines: up to 1 MiB a line runs; one byte more is refused (exit 2, one
# message naming the line), and so is a 16 MB line, read without keeping it.
long_line() { python3 -c 'import sys; sys.stdout.write("frames 1" + " " * (int(sys.argv[1]) - 8) + "\n")' "$1"; }
{ echo 'wait 1'; long_line 1048576; echo 'dump'; } >"$TMP/mib.script"
"$BIN" --headless --data-dir "$TMP/mib" --script "$TMP/mib.script" >"$TMP/out" 2>"$TMP/err"
rc=$?
if [ "$rc" = 0 ] && [ "$(grep -c '^{' "$TMP/out")" = 1 ]; then ok "a script line of 1 MiB runs"
else fail "a script line of 1 MiB runs" "exit $rc: $(why)"; fi
for size in 1048577 16777216; do
  { echo 'wait 1'; long_line "$size"; echo 'dump'; } >"$TMP/long.script"
  "$BIN" --headless --data-dir "$TMP/long" --script - <"$TMP/long.script" >"$TMP/out" 2>"$TMP/err"
  rc=$?
  n=$(grep -c 'script line 2: the line is longer than 1048576 bytes' "$TMP/err")
  if [ "$rc" = 2 ] && [ "$n" = 1 ] && ! grep -q '^{' "$TMP/out"; then ok "a script line of $size bytes is refused with one line"
  else fail "a script line of $size bytes is refused with one line" "exit $rc, $n refusal line(s): $(why)"; fi
done

finish
