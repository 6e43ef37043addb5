#!/usr/bin/env bash
# Starting the game, its save file and the debug keys, as a player and a tester
# meet them, headless. First and second launch, damaged and older saves, the save
# command's export and import, saving when the game is paused or stopped, and the
# development build's keys.
# Usage: flow.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"

errors() { grep -c "^Game Data Loading Error = " "$TMP/err"; }

# ---- first launch in an empty data folder
# The save file is looked at while the game is still running: what the first
# launch writes at once, before anything is played.
D="$TMP/first"
live_start "$D"
live_send 'frames 3\ndump\n'
if live_dumps 1 && [ -f "$D/GameData.corv" ]; then
  cp "$D/GameData.corv" "$TMP/at-start.corv"
  mkdir -p "$TMP/at-start" && cp "$D/GameData.corv" "$TMP/at-start/GameData.corv"
fi
live_send 'expect state == MAIN_MENU\nquit\n'
live_end
rc=$?
n=$(errors)
if [ "$rc" = 0 ] && [ "$n" = 1 ]; then
  ok "first launch logs one loading error line and enters MAIN_MENU"
else
  fail "first launch logs one loading error line and enters MAIN_MENU" "exit $rc, $n loading error line(s); $(why)"
fi

if [ -f "$TMP/at-start.corv" ] && export_save "$TMP/at-start" "$TMP/fresh.json"; then
  pycheck "the save written at first launch holds a fresh record with LevelNumber 0" "$TMP/fresh.json" <<'EOF'
d = json.load(open(sys.argv[1]))
g = d.get("MyGameData") or {}
fresh = {"CurrentMoney": 0, "GridData": [], "GridDataStruct": {"Value": 0, "Amount": 0, "IsTutorialCoin": False},
         "TargetHoldersData": [], "TargetCoinAmounts": [], "MaxCoinValueData": 0, "MinCoinValueData": 0,
         "CurrentTargetIndex": 0, "StartGameMoney": 50, "MinMergeAmount": 3, "MinSellAmount": 3,
         "MaxCoinValuePossibility": 5, "JokerBuyPrice": 100, "DoneTutorial": False, "CoinMoveSpeed": 0.6,
         "CoinMoveDelay": 0.95}
wrong = ["%s is %r, want %r" % (k, g.get(k, "missing"), v) for k, v in fresh.items()
         if not (k in g and (abs(g[k] - v) < 1e-6 if isinstance(v, float) else g[k] == v))]
want(not wrong, "; ".join(wrong))
want(d.get("LevelNumber") == 0, "LevelNumber is %r, want 0" % d.get("LevelNumber"))
s = d.get("Settings") or {}
want(s.get("Sounds") is True and s.get("Vibration") is True and s.get("RemoteLevelOrder") is None,
     "Settings: Sounds %r, Vibration %r, RemoteLevelOrder %r" % (s.get("Sounds"), s.get("Vibration"), s.get("RemoteLevelOrder")))
EOF
else
  fail "the save written at first launch holds a fresh record with LevelNumber 0" \
    "no GameData.corv while the first launch ran, or save export failed: $(cat "$TMP/export.err" 2>/dev/null)"
fi

if run "$D" 'frames 3\nexpect state == MAIN_MENU\nquit\n' && [ "$(errors)" = 0 ]; then
  ok "second launch reads the save without a loading error"
else
  fail "second launch reads the save without a loading error" "$(errors) loading error line(s); $(why)"
fi

# ---- damaged or foreign save files: the game starts fresh and keeps the old file aside
mkdir -p "$TMP/badfiles"
python3 - "$TMP/badfiles" <<'EOF'
import os, sys
d = sys.argv[1]
files = {
    "empty": b"",
    "nested": b"\x81" * 16384 + b"\x00",                        # arrays 16,384 deep
    "huge-length": b"\xbb" + (2**62).to_bytes(8, "big") + b"\x60",  # a map claiming 2^62 entries
    "foreign": b"\x89PNG\r\n\x1a\n" + os.urandom(64),
    "bit-flipped": None,
    "torn": None,
}
for name, data in files.items():
    if data is not None:
        open(os.path.join(d, name), "wb").write(data)
EOF
# a real save with one byte flipped in its middle
cp "$D/GameData.corv" "$TMP/badfiles/bit-flipped"
python3 -c 'import sys; p = sys.argv[1]; b = bytearray(open(p, "rb").read()); b[len(b) // 2] ^= 0x5a; open(p, "wb").write(b)' "$TMP/badfiles/bit-flipped"
# a real save cut off after 100 bytes
head -c 100 "$D/GameData.corv" >"$TMP/badfiles/torn"
for f in empty nested huge-length foreign bit-flipped torn; do
  B="$TMP/bad-$f"
  mkdir -p "$B" && cp "$TMP/badfiles/$f" "$B/GameData.corv"
  run "$B" 'frames 3\nexpect state == MAIN_MENU\nquit\n'
  rc=$?
  n=$(errors)
  kept=no
  cmp -s "$TMP/badfiles/$f" "$B/GameData.corv.bad" && kept=yes
  if [ "$rc" = 0 ] && [ "$n" = 1 ] && [ "$kept" = yes ] && export_save "$B" "$TMP/bad.json"; then
    ok "a save file that is $f: one loading error, the file kept as GameData.corv.bad, a fresh start"
  elif [ "$f" = bit-flipped ] && [ "$rc" = 0 ] && [ "$n" = 0 ] && export_save "$B" "$TMP/bad.json"; then
    ok "a save file that is $f: still readable as a record, the game runs"  # the flip hit a value
  else
    fail "a save file that is $f: one loading error, the file kept as GameData.corv.bad, a fresh start" \
      "exit $rc ($(why)); $n loading error(s); .bad kept: $kept"
  fi
done

# ---- the save command's export and import refuse what they cannot use
"$BIN" save export --data-dir "$TMP/none" >/dev/null 2>"$TMP/err"
rc=$?
if [ "$rc" = 1 ] && grep -q "no save file" "$TMP/err"; then
  ok "export without a save exits 1 and says so"
else
  fail "export without a save exits 1 and says so" "exit $rc: $(head -1 "$TMP/err")"
fi
printf '{"LevelNumber": ' >"$TMP/malformed.json"
printf '[1, 2]' >"$TMP/array.json"
for f in malformed array; do
  "$BIN" save import "$TMP/$f.json" --data-dir "$TMP/imp-$f" >/dev/null 2>"$TMP/err"
  rc=$?
  if [ "$rc" = 2 ] && [ ! -e "$TMP/imp-$f/GameData.corv" ]; then
    ok "the import of a $f file exits 2 and writes no save"
  else
    fail "the import of a $f file exits 2 and writes no save" "exit $rc: $(head -1 "$TMP/err")"
  fi
done

# ---- an older save: MyGameData without CoinMoveDelay, the name missing from its
# recorded member names too; the other values are the player's own.
O="$TMP/old"
if fresh_save "$O" '
g["CurrentMoney"] = 321
g["JokerBuyPrice"] = 77
g["CoinMoveSpeed"] = 0.4
del g["CoinMoveDelay"]
g["PreviousFieldNames"] = [n for n in g["PreviousFieldNames"] if n != "CoinMoveDelay"]
g["CurrentFieldNames"] = [n for n in g["CurrentFieldNames"] if n != "CoinMoveDelay"]
' && export_save "$O" "$TMP/old.json" && ! grep -q '"CoinMoveDelay"' "$TMP/old.json"; then
  run "$O" 'frames 3\nquit\n'
  export_save "$O" "$TMP/migrated.json"
  pycheck "an older save without CoinMoveDelay comes back with 0.95, the rest kept" "$TMP/migrated.json" <<'EOF'
g = json.load(open(sys.argv[1]))["MyGameData"]
want(abs(g.get("CoinMoveDelay", -1) - 0.95) < 1e-6, "CoinMoveDelay is %r, want 0.95" % g.get("CoinMoveDelay"))
want(g.get("CurrentMoney") == 321 and g.get("JokerBuyPrice") == 77 and abs(g.get("CoinMoveSpeed", 0) - 0.4) < 1e-6,
     "stored values changed: CurrentMoney %r (321), JokerBuyPrice %r (77), CoinMoveSpeed %r (0.4)"
     % (g.get("CurrentMoney"), g.get("JokerBuyPrice"), g.get("CoinMoveSpeed")))
want("CoinMoveDelay" in g.get("PreviousFieldNames", []), "PreviousFieldNames lacks CoinMoveDelay")
EOF
else
  fail "an older save without CoinMoveDelay comes back with 0.95, the rest kept" \
    "could not build the older save: $(cat "$TMP/import.err" "$TMP/export.err" 2>/dev/null | head -2)"
fi

# The same save with the name still recorded: the member was there and held 0, so it stays 0.
Z="$TMP/zero"
if fresh_save "$Z" 'del g["CoinMoveDelay"]'; then
  run "$Z" 'frames 3\nquit\n'
  export_save "$Z" "$TMP/zero.json"
  pycheck "a stored member known by name keeps its zero" "$TMP/zero.json" <<'EOF'
g = json.load(open(sys.argv[1]))["MyGameData"]
want(g.get("CoinMoveDelay") == 0, "CoinMoveDelay is %r, want 0 (its name was in PreviousFieldNames)" % g.get("CoinMoveDelay"))
EOF
else
  fail "a stored member known by name keeps its zero" "could not build the save"
fi

# ---- saving when the game is paused, resumed, quit or stopped
P="$TMP/pause"
fresh_save "$P"
live_start "$P"
live_send 'wait 1\nset money 77\nwait 1\npause\ndump\n'
live_dumps 1 && export_save "$P" "$TMP/paused.json"
live_send 'resume\nset money 88\nwait 1\ndump\n'
live_dumps 2 && export_save "$P" "$TMP/resumed.json"
live_send 'quit\n'
live_end
export_save "$P" "$TMP/quit.json"
money() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["MyGameData"]["CurrentMoney"])' "$1" 2>/dev/null; }
a=$(money "$TMP/paused.json"); b=$(money "$TMP/resumed.json"); c=$(money "$TMP/quit.json")
if [ "$a" = 77 ] && [ "$b" = 77 ] && [ "$c" = 88 ]; then
  ok "pausing saves, resuming does not, quitting saves"
else
  fail "pausing saves, resuming does not, quitting saves" "saved money after pause $a (want 77), after resume $b (want 77), after quit $c (want 88)"
fi

# SIGHUP is the terminal that started the game being closed.
for case in "TERM 55 143" "INT 66 130" "HUP 44 129"; do
  set -- $case
  S="$TMP/sig$1"
  fresh_save "$S"
  live_start "$S"
  live_send "wait 1\nset money $2\nwait 1\ndump\n"
  live_dumps 1
  stopped=no
  live_signal "$1" && stopped=yes
  live_end
  rc=$?
  export_save "$S" "$TMP/sig$1.json"
  m=$(money "$TMP/sig$1.json")
  if [ "$stopped" = yes ] && [ "$m" = "$2" ] && [ "$rc" = "$3" ]; then ok "SIG$1 saves before the game stops, exit $3"
  else fail "SIG$1 saves before the game stops, exit $3" "stopped by the signal: $stopped; saved money $m, want $2; exit $rc"; fi
done

# SIGTERM while frames are being stepped (the runner is not waiting for a line)
T="$TMP/term-wait"
printf 'wait 1\nset money 55\ndump\nwait 100000\n' | "$BIN" --headless --data-dir "$T" --script - >"$TMP/out" 2>"$TMP/err" &
pid=$!
KILL_AT_EXIT+=("$pid")
dumps_seen 1 "$pid"  # the dump line: the long wait has begun
sleep 0.2
kill -TERM "$pid" 2>/dev/null
stopped=no
stops_within "$pid" 60 && stopped=yes
[ "$stopped" = yes ] || kill -KILL "$pid" 2>/dev/null
wait "$pid"
rc=$?
export_save "$T" "$TMP/term-wait.json"
m=$(money "$TMP/term-wait.json")
if [ "$stopped" = yes ] && [ "$rc" = 143 ] && [ "$m" = 55 ]; then
  ok "SIGTERM during a long wait saves and ends with exit 143"
else
  fail "SIGTERM during a long wait saves and ends with exit 143" "stopped $stopped, exit $rc (want 143), saved money ${m:-none} (want 55)"
fi

# A script that ends by an error saves as a quit does; the exit status still tells which error.
for case in "1 77 expect money == 5" "2 88 no-such-command"; do
  set -- $case
  want=$1 m=$2
  shift 2
  E="$TMP/error$want"
  run "$E" "wait 1\nset money $m\n$*\nset money 1\n"
  rc=$?
  export_save "$E" "$TMP/error$want.json"
  saved=$(money "$TMP/error$want.json")
  if [ "$rc" = "$want" ] && [ "$saved" = "$m" ]; then ok "a script ended by '$*' exits $want and saves the session"
  else fail "a script ended by '$*' exits $want and saves the session" "exit $rc (want $want), saved money ${saved:-none} (want $m)"; fi
done

# ---- the debug keys of a development build
K="$TMP/keys"
fresh_save "$K"
check "development build: A B C D change to MAIN_MENU, PLAYING, LEVEL_COMPLETE, LEVEL_FAIL" "$K" '
wait 1
key B
expect state == PLAYING
key C
expect state == LEVEL_COMPLETE
key D
expect state == LEVEL_FAIL
expect prevState == LEVEL_COMPLETE
key A
expect state == MAIN_MENU
quit
' --development

check "development build: C and D in one frame change only to LEVEL_COMPLETE" "$K" '
wait 1
key B
keys C D
expect state == LEVEL_COMPLETE
expect prevState == PLAYING
quit
' --development

if run "$K" 'wait 1\nkey D\nkey SPACE\nexpect state == PLAYING\nexpect prevState == LEVEL_FAIL\nquit\n' --development &&
  grep -qx "LEVEL_FAIL" "$TMP/err"; then
  ok "development build: Space logs the state's name and changes to PLAYING"
else
  fail "development build: Space logs the state's name and changes to PLAYING" "$(why); log line LEVEL_FAIL $(grep -cx LEVEL_FAIL "$TMP/err") time(s)"
fi

check "development build: F W P I E T change to LEVEL_FAIL, LEVEL_COMPLETE, PAUSE, SCENE_INTRO, SCENE_ENDING, TUTORIAL" "$K" '
wait 1
key F
expect state == LEVEL_FAIL
key W
expect state == LEVEL_COMPLETE
key P
expect state == PAUSE
key I
expect state == SCENE_INTRO
key E
expect state == SCENE_ENDING
key T
expect state == TUTORIAL
quit
' --development

check "development build: F and W in one frame end in LEVEL_COMPLETE after LEVEL_FAIL" "$K" '
wait 1
keys F W
expect state == LEVEL_COMPLETE
expect prevState == LEVEL_FAIL
quit
' --development

if run "$K" 'wait 1\nexpect level == 1\nkey F\nkey R\nwait 1\nexpect state == PLAYING\nexpect level == 1\nquit\n' --development &&
  [ "$(grep -cx "Player is being Resetting" "$TMP/err")" = 1 ]; then
  ok "development build: R resets the scene into PLAYING and the player logs its reset"
else
  fail "development build: R resets the scene into PLAYING and the player logs its reset" \
    "$(why); 'Player is being Resetting' logged $(grep -cx "Player is being Resetting" "$TMP/err") time(s), want 1"
fi

check "development build: N moves to the next level in PLAYING" "$K" '
wait 1
key N
wait 1
expect state == PLAYING
expect level == 2
expect levelResource == Levels/Level-2
quit
' --development

check "release build: the debug keys do nothing" "$TMP/release" '
wait 1
key B
key C
key D
keys F W
key P
key T
key N
key R
key SPACE
expect state == MAIN_MENU
expect level == 1
quit
'

run "$TMP/release" 'wait 1\nclick SettingsButton\nquit\n'
rel=$?
run "$K" 'wait 1\nclick SettingsButton\nquit\n' --development
dev=$?
if [ "$rel" = 2 ] && [ "$dev" = 0 ]; then
  ok "the tester settings button shows in a development build only"
else
  fail "the tester settings button shows in a development build only" "clicking it: release build exit $rel (want 2, not shown), development build exit $dev (want 0)"
fi

if run "$TMP/release" 'wait 1\nkey B\nclick ReloadButton\nwait 1\nquit\n' && ! grep -q "Player is being Resetting\|^LevelIndex = " "$TMP/err"; then
  ok "release build: no development log lines at a level reset"
else
  fail "release build: no development log lines at a level reset" "$(why); $(grep -m1 "Player is being Resetting\|^LevelIndex = " "$TMP/err")"
fi

finish
