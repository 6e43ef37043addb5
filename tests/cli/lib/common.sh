# Shared start of the command-line checks in tests/cli/*.sh (ctest runs only the
# scripts directly in tests/cli, not this folder). Sourcing it sets up:
#   BIN            the coinstack executable (the script's first argument)
#   TMP            a scratch folder, removed when the script exits
#   XDG_DATA_HOME  inside TMP, so no check ever touches the player's save
#   fails          the number of failed checks, reported by `finish`
# and the helpers below. Each check prints one line: "ok   NAME" or "FAIL NAME".
#
# Usage: source "$(dirname "$0")/lib/common.sh" "$@"
set -u
BIN="$1"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
export XDG_DATA_HOME="$TMP/xdg"
fails=0

ok() { echo "ok   $1"; }
# fail NAME: counts a failed check and shows the last lines of the run's log (dump lines left out).
fail() {
  echo "FAIL $1"
  [ -f "$TMP/err" ] && grep -v "^{" "$TMP/err" | tail -5 | sed 's/^/  /'
  fails=$((fails + 1))
}

# run DATA_DIR SCRIPT_TEXT [FLAGS…]: one headless run of the script text (printf escapes
# are read); stdout in $TMP/out, stderr in $TMP/err; returns the run's exit code.
run() {
  local dir="$1" text="$2"
  shift 2
  printf "$text" | "$BIN" --headless --data-dir "$dir" --script - "$@" >"$TMP/out" 2>"$TMP/err"
}

# play NAME DATA_DIR SCRIPT_TEXT: runs the script; every expect in it must hold.
play() {
  if run "$2" "$3"; then ok "$1"; else fail "$1"; fi
}

# import_save FILE DATA_DIR: writes the save of the JSON file into the data folder.
import_save() {
  if ! "$BIN" save import "$1" --data-dir "$2" >/dev/null 2>&1; then
    echo "FAIL save import"
    fails=$((fails + 1))
  fi
}

# finish WHAT: ends the script, with exit 1 and a count when any check failed.
finish() {
  [ "$fails" -eq 0 ] || { echo "$fails $1 check(s) failed"; exit 1; }
}
