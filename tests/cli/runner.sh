#!/usr/bin/env bash
# The headless runner as a user meets it: output, exit codes and messages.
# Usage: runner.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/../lib/checks.sh" "$@"

# outcome NAME WANT_EXIT WANT_STDOUT_PART WANT_STDERR_LINE -- command...
# (an empty part means: not checked; the stderr line must match exactly)
outcome() {
  local name="$1" want_rc="$2" want_out="$3" want_err="$4"
  shift 5
  "$@" >"$TMP/out" 2>"$TMP/err"
  local rc=$?
  local ok=1
  [ "$rc" -eq "$want_rc" ] || ok=0
  if [ -n "$want_out" ] && ! grep -qF -- "$want_out" "$TMP/out"; then ok=0; fi
  if [ -n "$want_err" ] && ! grep -qxF -- "$want_err" "$TMP/err"; then ok=0; fi
  if [ "$ok" -eq 0 ]; then
    fail "$name" "exit $rc (want $want_rc)"
    echo "  stdout: $(head -c 400 "$TMP/out")"
    echo "  stderr: $(head -c 400 "$TMP/err")"
  else
    ok "$name"
  fi
}

# script_run SCRIPT_TEXT: a headless run on $TMP/data, its output left to the caller.
script_run() { printf "$1" | "$BIN" --headless --data-dir "$TMP/data" --script - ; }

outcome "dump after 30 frames" 0 '"frame":30' "" -- script_run 'frames 30\ndump\n'
outcome "wait 1 is 30 frames" 0 '"time":1.0' "" -- script_run 'wait 1\ndump\n'
outcome "passing expect" 0 "" "" -- script_run 'frames 3\nexpect frame == 3\nexpect scene.name == GameScene\n'
outcome "failing expect" 1 "" "expect failed at line 2: frame is 30, expected > 31" -- script_run 'frames 30\nexpect frame > 31\n'
outcome "unknown command" 2 "" "script line 3: unknown command 'foo'" -- script_run '# a comment\n\nfoo bar\n'
outcome "bad number" 2 "" "script line 1: bad number 'ten'" -- script_run 'frames ten\n'
outcome "quit ends the run" 0 '"frame":2' "" -- script_run 'frames 2\ndump\nquit\nfoo\n'
outcome "click on nothing" 2 "" "script line 1: click: 'Nowhere' is not shown" -- script_run 'click Nowhere\n'

printf 'frames 5 # five\ndump\n' >"$TMP/five.txt"
outcome "script from a file" 0 '"frame":5' "" -- "$BIN" --headless --data-dir "$TMP/data" --script "$TMP/five.txt"
outcome "script from any directory" 0 '"frame":5' "" -- bash -c "cd / && '$BIN' --headless --data-dir '$TMP/data' --script '$TMP/five.txt'"
outcome "missing script file" 2 "" "coinstack: cannot open script $TMP/none.txt: No such file or directory" -- \
  "$BIN" --headless --script "$TMP/none.txt"
outcome "frames option" 0 "" "" -- "$BIN" --headless --data-dir "$TMP/data" --frames 10
outcome "headless needs work" 2 "" "coinstack: --headless needs --script FILE or --frames N" -- "$BIN" --headless
# A bad command line is one line on stderr, naming what is wrong and where to look.
outcome "unknown option" 2 "" "coinstack: unknown option '--bogus' (see coinstack --help)" -- "$BIN" --bogus
outcome "bad screen" 2 "" "coinstack: --screen needs WxH, e.g. 1080x1920 (see coinstack --help)" -- "$BIN" --headless --screen 10by20 --frames 1
outcome "missing assets folder" 2 "" "coinstack: --assets: no such folder: $TMP/nope (see coinstack --help)" -- "$BIN" --headless --assets "$TMP/nope" --frames 1
outcome "save: unknown option" 2 "" "save: unknown option '--bogus' (see coinstack save --help)" -- "$BIN" save --bogus
outcome "author: unknown action" 2 "" "author: unknown action 'paint' (see coinstack author --help)" -- "$BIN" author paint
outcome "simulate: unknown option" 2 "" "simulate: unknown option '--bogus' (see coinstack simulate --help)" -- "$BIN" simulate --bogus 1
for cmd in "" save author simulate replay; do
  "$BIN" $cmd --bogus >/dev/null 2>"$TMP/err"
  if [ "$(wc -l <"$TMP/err")" = 1 ]; then ok "${cmd:-coinstack}: a bad option is one line"; else fail "${cmd:-coinstack}: a bad option is one line" "$(cat "$TMP/err")"; fi
done
outcome "help" 0 "--script FILE" "" -- "$BIN" --help
for sub in save author simulate replay; do
  outcome "help names $sub" 0 "coinstack $sub --help" "" -- "$BIN" --help
  outcome "$sub --help" 0 "usage: coinstack $sub" "" -- "$BIN" $sub --help
done
# Quiet by default: a first start in a fresh folder prints nothing on stderr (the
# log lines, the missing save's among them, are in coinstack.log).
outcome "a first start is quiet" 0 "" "" -- env -u COINSTACK_VERBOSE bash -c "
  printf 'wait 1\\nquit\\n' | '$BIN' --headless --data-dir '$TMP/quiet' --script - >/dev/null 2>'$TMP/quiet.err' &&
  [ ! -s '$TMP/quiet.err' ] && grep -q '^Game Data Loading Error = ' '$TMP/quiet/coinstack.log'"
outcome "--verbose prints the log on stderr" 0 "" "" -- env -u COINSTACK_VERBOSE bash -c "
  printf 'wait 1\\nquit\\n' | '$BIN' --headless --verbose --data-dir '$TMP/loud' --script - 2>&1 >/dev/null |
  grep -q '^Game Data Loading Error = '"
outcome "version" 0 "coinstack " "" -- "$BIN" --version
outcome "same seed, same run" 0 "" "" -- bash -c "
  a=\$(printf 'frames 3\ndump\n' | '$BIN' --headless --seed 7 --data-dir '$TMP/a' --script - | sed 's/\"time\":[^,]*,//')
  b=\$(printf 'frames 3\ndump\n' | '$BIN' --headless --seed 7 --data-dir '$TMP/b' --script - | sed 's/\"time\":[^,]*,//')
  [ -n \"\$a\" ] && [ \"\$a\" = \"\$b\" ]"

finish
