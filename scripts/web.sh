#!/usr/bin/env bash
# Builds the browser page into build-web/ (index.html, index.js, index.wasm and
# index.data, the game's assets) and serves it on http://127.0.0.1:8080/.
# Installs what is missing (emscripten and the headers, as scripts/setup.sh
# does). SDL2 and Dear ImGui for the web are built from Debian's own sources
# (apt-get source, through an apt list of this build's own, so the system's
# sources stay as they are); both are kept in build-web/deps for the next run.
#
#   bash scripts/web.sh            build and serve (Ctrl+C stops the server)
#   bash scripts/web.sh --build    build only
# COINSTACK_WEB_DIR picks another folder, COINSTACK_WEB_PORT another port.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${COINSTACK_WEB_DIR:-$ROOT/build-web}"
PORT="${COINSTACK_WEB_PORT:-8080}"
JOBS="${COINSTACK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if [ "$JOBS" -gt 4 ]; then JOBS=4; fi
SERVE=1
if [ "${1:-}" = "--build" ]; then SERVE=0; fi

bash "$ROOT/scripts/setup.sh" emscripten dpkg-dev python3 cmake ninja-build \
  libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core

export NODE_PATH=/usr/share/nodejs  # Debian's emscripten finds its node modules here
DEPS="$OUT/deps"
mkdir -p "$DEPS"

# ---- Debian's SDL2 and Dear ImGui sources, through a private apt list
if ! ls -d "$DEPS"/src/libsdl2-*/ >/dev/null 2>&1 || ! ls -d "$DEPS"/src/imgui-*/ >/dev/null 2>&1; then
  APT="$DEPS/apt"
  mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$DEPS/src"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$APT/sources.list"
  APTO=(-o "Dir::Etc::SourceList=$APT/sources.list" -o Dir::Etc::SourceParts=/nonexistent
        -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache" -o Debug::NoLocking=1)
  echo "web: fetching Debian's SDL2 and ImGui sources"
  apt-get "${APTO[@]}" update -q >"$APT/update.log" 2>&1 || { cat "$APT/update.log" >&2; exit 1; }
  (cd "$DEPS/src" && apt-get "${APTO[@]}" source -q libsdl2 imgui >"$APT/source.log" 2>&1) ||
    { cat "$APT/source.log" >&2; exit 1; }
fi
SDL_SRC="$(ls -d "$DEPS"/src/libsdl2-*/ | head -1)"
IMGUI_SRC="$(ls -d "$DEPS"/src/imgui-*/ | head -1)"
ln -sfn "$IMGUI_SRC" "$DEPS/imgui"

# ---- SDL2 for the web (static, no threads); once
if [ ! -f "$DEPS/sdl2/lib/libSDL2.a" ]; then
  echo "web: building SDL2 for the web (once; kept in $DEPS/sdl2)"
  emcmake cmake -S "$SDL_SRC" -B "$DEPS/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DCMAKE_INSTALL_PREFIX="$DEPS/sdl2" >"$DEPS/sdl2-config.log" 2>&1 ||
    { tail -30 "$DEPS/sdl2-config.log" >&2; exit 1; }
  cmake --build "$DEPS/sdl2-build" -j "$JOBS" >"$DEPS/sdl2-build.log" 2>&1 ||
    { tail -30 "$DEPS/sdl2-build.log" >&2; exit 1; }
  cmake --install "$DEPS/sdl2-build" >/dev/null
fi

# ---- header-only libraries from the system, without the rest of /usr/include
mkdir -p "$DEPS/include"
ln -sfn /usr/include/glm "$DEPS/include/glm"
ln -sfn /usr/include/nlohmann "$DEPS/include/nlohmann"
ln -sfn /usr/include/stb/stb_image_write.h "$DEPS/include/stb_image_write.h"

# ---- the page
if [ ! -f "$OUT/cmake/CMakeCache.txt" ]; then
  emcmake cmake -S "$ROOT" -B "$OUT/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCOINSTACK_WEB_DEPS="$DEPS" -DCOINSTACK_WEB_OUT="$OUT" >/dev/null
fi
cmake --build "$OUT/cmake" -j "$JOBS"

if [ "$SERVE" = 0 ]; then exit 0; fi
echo "web: coinstack is served on http://127.0.0.1:$PORT/ (Ctrl+C stops the server)"
exec python3 "$ROOT/scripts/web_serve.py" "$OUT" "$PORT"
