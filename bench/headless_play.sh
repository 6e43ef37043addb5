#!/usr/bin/env bash
# Writes the headless play benchmark script to standard output: the start-up
# lines of bench/play_session.script once, then its rounds (a board laid with
# set-cell, a ten-cell path stacked, two seconds for the flight and the refill)
# ROUNDS times over (default 80: 560 stacks, about 61 000 frames), then a dump
# (its "frame" is the frame count) and quit. Measure it with, e.g.
#   bash bench/headless_play.sh | /usr/bin/time build/coinstack --headless \
#       --data-dir "$(mktemp -d)" --script - >/dev/null
# and read frames per CPU second as frame / (user + sys).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
session="$here/play_session.script"
rounds=${1:-80}
# The start-up ends with the first "frames 60" (the tutorial is set done just before it).
start=$(grep -n '^frames 60$' "$session" | head -1 | cut -d: -f1)
sed -n "1,${start}p" "$session"
body=$(sed -n "$((start + 1)),\$p" "$session" | grep -v '^quit$')
for ((i = 0; i < rounds; i++)); do printf '%s\n' "$body"; done
printf 'dump\nquit\n'
