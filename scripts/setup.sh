#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, play and test,
# skipping what is already installed. Uses sudo when not run as root.
set -euo pipefail

#   setup.sh           what the game and its tests need (scripts/test.sh)
#   setup.sh --play    only what building and playing the game needs (scripts/play.sh)
#   setup.sh PKG...    those packages (scripts/web.sh, the web test)
GAME=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libglm-dev libimgui-dev libstb-dev fonts-dejavu-core
  nlohmann-json3-dev libcurl4-openssl-dev
)
TESTS=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev groff-base
  libssl-dev
)
PACKAGES=("${GAME[@]}" "${TESTS[@]}")
if [ "${1:-}" = "--play" ]; then
  PACKAGES=("${GAME[@]}")
elif [ $# -gt 0 ]; then
  PACKAGES=("$@")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if ! command -v apt-get >/dev/null 2>&1; then
  echo "setup: missing packages (${missing[*]}) and no apt-get here; install them by hand" >&2
  exit 1
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    echo "setup: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
