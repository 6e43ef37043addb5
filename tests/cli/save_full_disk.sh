#!/usr/bin/env bash
# The save on a disk that fills up while the game runs: the data folder is a
# small tmpfs of its own (mounted in a user namespace, so no privileges are
# needed), filled by a file while the game plays. Saves fail without a word
# more than one line, the money in memory stays, and once space is back the
# next save point writes it.
# Usage: save_full_disk.sh COINSTACK_BINARY SOURCE_DIR
source "$(dirname "$0")/lib/common.sh" "$@"

if ! unshare --user --map-root-user --mount true 2>/dev/null; then
  # Without user namespaces a root runner can mount directly.
  if [ "$(id -u)" != 0 ] || ! unshare --mount true 2>/dev/null; then
    echo "ok   skipped: this machine allows no private tmpfs (user namespaces are off)"
    exit 0
  fi
  NS=(unshare --mount)
else
  NS=(unshare --user --map-root-user --mount)
fi

cat >"$TMP/inside.sh" <<'EOF'
set -u
BIN="$1" D="$2" TMP="$3"
mount -t tmpfs -o size=256k tmpfs "$D" || exit 3
printf 'frames 3\nset money 10\nquit\n' | "$BIN" --headless --data-dir "$D" --script - >/dev/null 2>&1
# Fill the disk to the last block.
dd if=/dev/zero of="$D/filler" bs=4k >/dev/null 2>&1
mkfifo "$TMP/in"
"$BIN" --headless --data-dir "$D" --script "$TMP/in" >"$TMP/out" 2>"$TMP/err" &
game=$!
exec 3>"$TMP/in"
printf 'frames 3\nset money 77\npause\nresume\nset money 88\npause\nresume\nframes 2\ndump\n' >&3
for _ in $(seq 200); do grep -q '^{' "$TMP/out" && break; sleep 0.05; done
"$BIN" save export --data-dir "$D" >"$TMP/during.json" 2>/dev/null
rm -f "$D/filler"
printf 'pause\nquit\n' >&3
exec 3>&-
wait $game
echo "rc=$?" >"$TMP/rc"
"$BIN" save export --data-dir "$D" >"$TMP/after.json" 2>/dev/null
EOF
mkdir -p "$TMP/disk"
"${NS[@]}" bash "$TMP/inside.sh" "$BIN" "$TMP/disk" "$TMP"
money() { grep -m1 '"CurrentMoney"' "$1" | tr -dc '0-9'; }

if [ "$(grep -c '^error: Game Data Saving Error = ' "$TMP/err")" = 1 ] &&
  grep -q 'No space left on device (the disk is full)' "$TMP/err"; then
  ok "a full disk is reported once for the whole streak of failed saves"
else fail "one disk-full line per streak"; fi

if [ "$(money "$TMP/during.json")" = 10 ] && grep -q '"money":88' "$TMP/out"; then
  ok "while the disk is full the old save stays whole and the money in memory keeps counting"
else fail "old save intact, money kept in memory"; fi

if grep -q 'rc=0' "$TMP/rc" && [ "$(money "$TMP/after.json")" = 88 ] &&
  grep -q 'Game Data saved again after 2 failed save(s)' "$TMP/err"; then
  ok "once there is space the next save point writes the progress"
else fail "save retried after space came back"; fi

finish save-full-disk
