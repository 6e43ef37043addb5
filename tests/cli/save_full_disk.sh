#!/usr/bin/env bash
# The save on a disk that fills up while the game runs. The data folder is a small
# tmpfs of its own, mounted in a private mount namespace (a user namespace where
# the machine allows one, so no privileges are needed), and filled by a file while
# the game plays: the saves fail with one line for the whole streak, the money in
# memory stays, and once space is back the next save point writes it.
# Usage: save_full_disk.sh COINSTACK_BINARY SOURCE_DIR
if [ -z "${COINSTACK_FULL_DISK_NS:-}" ]; then
  export COINSTACK_FULL_DISK_NS=1
  if unshare --user --map-root-user --mount true 2>/dev/null; then
    exec unshare --user --map-root-user --mount bash "$0" "$@"
  elif [ "$(id -u)" = 0 ] && unshare --mount true 2>/dev/null; then
    exec unshare --mount bash "$0" "$@"
  fi
  echo "ok   skipped: no private mount namespace on this machine (user namespaces are off)"
  exit 0
fi
source "$(dirname "$0")/../lib/checks.sh" "$@"

D="$TMP/disk"
mkdir -p "$D"
if ! mount -t tmpfs -o size=256k tmpfs "$D"; then
  fail "set-up: a 256 KB tmpfs for the data folder"
  finish
fi
fresh_save "$D" 'g["CurrentMoney"] = 10'
dd if=/dev/zero of="$D/filler" bs=4k >/dev/null 2>&1  # the disk is full to the last block

live_start "$D"
live_send 'wait 1\nset money 77\npause\nresume\nset money 88\npause\nresume\nframes 2\ndump\n'
live_dumps 1
export_save "$D" "$TMP/during.json"
rm -f "$D/filler"
live_send 'pause\nquit\n'
live_end
rc=$?
export_save "$D" "$TMP/after.json"
money() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["MyGameData"]["CurrentMoney"])' "$1" 2>/dev/null; }

n=$(grep -c '^error: Game Data Saving Error = ' "$TMP/err")
if [ "$n" = 1 ] && grep -q 'No space left on device (the disk is full)' "$TMP/err"; then
  ok "a full disk is reported once for the whole streak of failed saves"
else fail "a full disk is reported once for the whole streak of failed saves" "$n saving-error lines: $(grep -m1 'Saving Error' "$TMP/err")"; fi

during=$(money "$TMP/during.json")
if [ "$during" = 10 ] && grep -q '"money":88' "$TMP/out"; then
  ok "while the disk is full the old save stays whole and the money in memory keeps counting"
else fail "while the disk is full the old save stays whole and the money in memory keeps counting" "saved money ${during:-none} (want 10)"; fi

after=$(money "$TMP/after.json")
if [ "$rc" = 0 ] && [ "$after" = 88 ] && grep -q 'Game Data saved again after 2 failed save(s)' "$TMP/err"; then
  ok "once there is space the next save point writes the progress"
else fail "once there is space the next save point writes the progress" "exit $rc, saved money ${after:-none} (want 88)"; fi

umount "$D"
finish
