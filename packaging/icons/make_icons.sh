#!/usr/bin/env bash
# Draws the game's icon, a stack of three coins in the coin colours of values
# 2, 3 and 1 (assets/CoinMaterials), as coinstack.svg, and renders the hicolor
# PNGs (48 to 512 px; 192 and 512 are also the web page's) with rsvg-convert
# (Debian's librsvg2-bin). The results are committed; run this after a change.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
python3 - <<'PY'
def coin(cx, cy, rx, ry, t, face, side, rim):
    return (f'  <path d="M{cx-rx},{cy} L{cx-rx},{cy+t} A{rx},{ry} 0 0 0 {cx+rx},{cy+t} L{cx+rx},{cy} Z" fill="{side}"/>\n'
            f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{face}"/>\n'
            f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx*0.74:.1f}" ry="{ry*0.74:.1f}" fill="none" stroke="{rim}" stroke-width="6"/>\n')
svg = ['<?xml version="1.0" encoding="UTF-8"?>\n',
       '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n',
       '  <rect x="8" y="8" width="240" height="240" rx="48" fill="#33497a"/>\n']
svg.append(coin(128, 164, 84, 38, 24, "#e64738", "#a8301f", "#f07a6e"))
svg.append(coin(128, 126, 84, 38, 24, "#3d94f2", "#2563ad", "#7db7f6"))
svg.append(coin(128, 88, 84, 38, 24, "#f5cc33", "#b8941a", "#fbe27e"))
svg.append('</svg>\n')
open("coinstack.svg", "w").write("".join(svg))
PY
for n in 48 128 192 256 512; do
  mkdir -p "hicolor/${n}x${n}/apps"
  rsvg-convert -w "$n" -h "$n" coinstack.svg -o "hicolor/${n}x${n}/apps/coinstack.png"
done
