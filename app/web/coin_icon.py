"""Draws the page's app icons: a stack of three of the game's coins.

usage: coin_icon.py ASSETS_DIR OUT_DIR

The coins take the colours of the game's own coin materials
(assets/CoinMaterials, values 3, 2 and 1 from the bottom up), drawn as the
board shows them: a face, a darker ring on it and the coin's edge below, on
the page's background colour. Writes icon-192.png and icon-512.png (each
pixel the mean of 3 × 3 samples, so the edges are smooth). Only the standard
library: PNG is zlib-compressed rows.
"""
import json
import os
import struct
import sys
import zlib

BACKGROUND = (0x1b, 0x20, 0x30)


def material(assets, value):
    with open(os.path.join(assets, "CoinMaterials", "New Material %d.json" % value)) as f:
        r, g, b = json.load(f)["color"][:3]
    return (r * 255, g * 255, b * 255)


def shade(c, k):
    return tuple(min(255.0, v * k) for v in c)


def coin_stack(colours):
    """The colour at (x, y) in the unit square (y down), or None for background."""
    rx, ry, edge = 0.36, 0.15, 0.085  # the face's half axes, the edge's height
    tops = [0.66, 0.66 - edge - 0.035, 0.66 - 2 * (edge + 0.035)]  # face centres, bottom coin first

    def at(x, y):
        seen = None
        for top, colour in zip(tops, colours):  # later (higher) coins cover earlier ones
            dx = (x - 0.5) / rx
            face = dx * dx + ((y - top) / ry) ** 2
            side = abs(dx) <= 1 and top <= y <= top + edge + ry * (max(0.0, 1 - dx * dx)) ** 0.5
            if face <= 1:
                if face <= 0.5:
                    seen = shade(colour, 1.06)
                elif face <= 0.62:
                    seen = shade(colour, 0.8)  # the ring on the face
                else:
                    seen = colour
            elif side:
                seen = shade(colour, 0.62 + 0.18 * (1 - abs(dx)))  # the edge, lit from the front
        return seen
    return at


def png(path, size, at):
    n = 3
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    c = at((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size) or BACKGROUND
                    for i in range(3):
                        acc[i] += c[i]
            row += bytes(int(round(v / (n * n))) for v in acc)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 9)))
        f.write(chunk(b"IEND", b""))


def main():
    assets, out = sys.argv[1], sys.argv[2]
    at = coin_stack([material(assets, v) for v in (3, 2, 1)])
    for size in (192, 512):
        png(os.path.join(out, "icon-%d.png" % size), size, at)


if __name__ == "__main__":
    main()
