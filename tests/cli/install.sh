#!/usr/bin/env bash
# The game as an install leaves it: `cmake --install` into a scratch prefix lays
# out the Debian game layout, the launcher and metadata pass their validators,
# the installed binary plays from / on its installed data, and the .deb that
# CPack makes carries the same files with dependencies from the shared libraries.
# Usage: install.sh COINSTACK_BINARY SOURCE_DIR (the binary's folder is the build folder)
source "$(dirname "$0")/../lib/checks.sh" "$@"
BUILD="$(dirname "$BIN")"
P="$TMP/prefix"
ID=io.github.coinstack.Coinstack

holds() {
  local name="$1"
  shift
  if "$@" >"$TMP/holds" 2>&1; then ok "$name"; else fail "$name" "$(head -c 600 "$TMP/holds")"; fi
}

if ! cmake --install "$BUILD" --prefix "$P" >"$TMP/install.log" 2>&1; then
  fail "cmake --install into a scratch prefix" "$(tail -5 "$TMP/install.log")"
  finish
fi
ok "cmake --install into a scratch prefix"

layout=(games/coinstack share/coinstack/Levels/Level-1.json share/coinstack/LevelOrder.json
        share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml share/man/man6/coinstack.6
        share/icons/hicolor/scalable/apps/coinstack.svg)
for s in 48 128 256 512; do layout+=("share/icons/hicolor/${s}x$s/apps/coinstack.png"); done
missing=""
for f in "${layout[@]}"; do [ -s "$P/$f" ] || missing="$missing $f"; done
holds "the installed layout (binary in games/, data in share/coinstack, launcher, icons, man page)" test -z "$missing"
[ -z "$missing" ] || echo "  missing:$missing"
holds "nothing of the tests or the build lands in the prefix" \
  bash -c '[ -z "$(find "$1" -type f ! -path "$1/games/coinstack" ! -path "$1/share/*")" ]' _ "$P"

# Each PNG is the size its folder names (the PNG header's width and height).
for s in 48 128 256 512; do
  holds "the ${s}px icon is ${s}x${s}" python3 -c '
import struct, sys
with open(sys.argv[1], "rb") as f: head = f.read(24)
w, h = struct.unpack(">II", head[16:24])
sys.exit(0 if head[:8] == b"\x89PNG\r\n\x1a\n" and (w, h) == (int(sys.argv[2]),) * 2 else 1)' \
    "$P/share/icons/hicolor/${s}x$s/apps/coinstack.png" "$s"
done

holds "desktop-file-validate accepts the launcher" desktop-file-validate "$P/share/applications/$ID.desktop"
holds "the launcher is a logic game" grep -qx 'Categories=Game;LogicGame;' "$P/share/applications/$ID.desktop"
holds "appstreamcli validate --no-net accepts the metadata" appstreamcli validate --no-net "$P/share/metainfo/$ID.metainfo.xml"
holds "the man page formats without warnings" bash -c \
  '! LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$1" 2>&1 | grep -q . && grep -q "^\.SH EXIT STATUS" "$1"' _ "$P/share/man/man6/coinstack.6"

# The installed binary from /, on its own data (not the source tree's, not the build's).
printf 'wait 1\nexpect levelResource == Levels/Level-1\ndump\nquit\n' >"$TMP/play.script"
holds "the installed binary plays from / on share/coinstack, quietly" bash -c '
  cd / && env -u COINSTACK_VERBOSE "$1" --headless --data-dir "$2/data" --script "$3" >"$2/play.out" 2>"$2/play.err" &&
  grep -q "\"assets\":\"$4\"" "$2/play.out" && [ ! -s "$2/play.err" ] && [ -f "$2/data/GameData.corv" ]' \
  _ "$P/games/coinstack" "$TMP" "$TMP/play.script" "$(cd "$P/share/coinstack" && pwd)"

# ---- the .deb
if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  if (cd "$TMP" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$TMP/deb" >"$TMP/cpack.log" 2>&1); then
    DEB="$(ls "$TMP"/deb/coinstack_*.deb 2>/dev/null | head -1)"
    holds "cpack -G DEB makes coinstack_VERSION_ARCH.deb" test -s "$DEB"
    deps="$(dpkg-deb -f "$DEB" Depends 2>/dev/null)"
    # The binary's own libraries decide: a build without the window links no SDL2.
    want="libcurl fonts-dejavu-core"
    if ldd "$BIN" | grep -q libSDL2; then want="libsdl2 $want"; fi
    holds "the package depends on $want (from the binary's libraries)" bash -c \
      'for w in $2; do case "$1" in *"$w"*) ;; *) echo "no $w in: $1"; exit 1 ;; esac; done' _ "$deps" "$want"
    holds "the package installs the same files under /usr" bash -c \
      'dpkg-deb -c "$1" | grep -q " ./usr/games/coinstack$" &&
       dpkg-deb -c "$1" | grep -q " ./usr/share/coinstack/Levels/Level-1.json$" &&
       dpkg-deb -c "$1" | grep -q " ./usr/share/applications/'$ID'.desktop$"' _ "$DEB"
    # Unpacked (not installed: the test leaves the machine as it is), it plays from /.
    dpkg-deb -x "$DEB" "$TMP/unpacked"
    holds "the packaged binary plays from / on its /usr/share/coinstack" bash -c '
      cd / && "$1" --headless --data-dir "$2/deb-data" --script "$3" >"$2/deb.out" 2>&1 &&
      grep -q "\"assets\":\"$4\"" "$2/deb.out"' \
      _ "$TMP/unpacked/usr/games/coinstack" "$TMP" "$TMP/play.script" "$TMP/unpacked/usr/share/coinstack"
  else
    fail "cpack -G DEB" "$(tail -5 "$TMP/cpack.log")"
  fi
else
  fail "cpack -G DEB" "dpkg-deb or dpkg-shlibdeps is missing (scripts/test.sh installs dpkg-dev)"
fi

finish
