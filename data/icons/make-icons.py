#!/usr/bin/python3
"""Draw the Kelmos icon: a dark board with three word blocks sliding right.

Run: /usr/bin/python3 data/icons/make-icons.py
Writes kelmos.svg and kelmos-{32,64,128}.png next to this script using the
standard library only. One shape list drives both the SVG and the PNGs, so
every size shows the same design.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
UNIT = 128  # design grid; coordinates are multiples of 4 so 32 px stays crisp

# Flat colours only: the 32 px icon is snapped onto exactly this palette.
BOARD_EDGE = "#4a5d7a"
BOARD = "#1c2536"
STREAK = "#7487a8"
INK = "#14161c"
BLOCKS = [  # face, shadow (top/left), light (bottom/right)
    ("#4cc85a", "#23753a", "#a6f0a0"),  # green
    ("#f2cf3a", "#9a7a16", "#fff2a0"),  # yellow
    ("#e0503e", "#86261e", "#f8a898"),  # red
]


def shapes():
    """Paint-ordered list of (kind, x, y, w, h, radius, colour)."""
    out = [
        ("rect", 4, 4, 120, 120, 20, BOARD_EDGE),
        ("rect", 8, 8, 112, 112, 16, BOARD),
    ]
    # (x, y, width) of each block and the (offset, width) of its word marks.
    rows = [
        ((40, 20, 64), [(8, 20), (32, 16)]),
        ((56, 52, 56), [(8, 16), (28, 12)]),
        ((36, 84, 64), [(8, 24), (36, 12)]),
    ]
    h, e = 24, 4  # block height, sunken edge width
    for ((x, y, w), words), (face, shadow, light) in zip(rows, BLOCKS):
        # Motion streaks trailing behind the block.
        out.append(("rect", x - 16, y + 4, 12, 4, 0, STREAK))
        out.append(("rect", x - 24, y + 16, 16, 4, 0, STREAK))
        # Sunken panel: light frame, dark top-left inset, then the face.
        out.append(("rect", x, y, w, h, 0, light))
        out.append(("rect", x, y, w - e, h - e, 0, shadow))
        out.append(("rect", x + e, y + e, w - 2 * e, h - 2 * e, 0, face))
        for wx, ww in words:
            out.append(("rect", x + wx, y + 8, ww, 8, 0, INK))
    return out


def hex_rgb(c):
    return tuple(int(c[i:i + 2], 16) for i in (1, 3, 5))


# ------------------------------------------------------------------- SVG

def write_svg(path):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128"'
             ' viewBox="0 0 %d %d">' % (UNIT, UNIT),
             '  <title>Kelmos</title>']
    for _, x, y, w, h, r, col in shapes():
        rx = ' rx="%d"' % r if r else ""
        lines.append('  <rect x="%d" y="%d" width="%d" height="%d"%s fill="%s"/>'
                     % (x, y, w, h, rx, col))
    lines.append("</svg>")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


# ------------------------------------------------------------------- PNG

def inside(shape, px, py):
    _, x, y, w, h, r, _ = shape
    if not (x <= px < x + w and y <= py < y + h):
        return False
    if r == 0:
        return True
    # Distance to the nearest corner circle centre, only in corner zones.
    cx = min(max(px, x + r), x + w - r)
    cy = min(max(py, y + r), y + h - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def colour_at(shape_list, px, py):
    for s in reversed(shape_list):
        if inside(s, px, py):
            return hex_rgb(s[6]) + (255,)
    return (0, 0, 0, 0)


def render(size, snap):
    """Supersample each pixel; snap=True keeps the most common flat colour
    (crisp, palette-limited), otherwise average with premultiplied alpha."""
    shape_list = shapes()
    k = 4 if size <= 64 else 3
    scale = UNIT / size
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            samples = []
            for sy in range(k):
                for sx in range(k):
                    samples.append(colour_at(shape_list,
                                             (x + (sx + 0.5) / k) * scale,
                                             (y + (sy + 0.5) / k) * scale))
            if snap:
                row.append(max(sorted(set(samples)), key=samples.count))
            else:
                a = sum(s[3] for s in samples)
                if a == 0:
                    row.append((0, 0, 0, 0))
                else:
                    row.append(tuple(round(sum(s[i] * s[3] for s in samples) / a)
                                     for i in range(3))
                               + (round(a / len(samples)),))
        rows.append(row)
    return rows


def png_chunk(tag, data):
    return (struct.pack(">I", len(data)) + tag + data
            + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))


def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter: none
        for px in row:
            raw += bytes(px)
    data = (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def main():
    svg = os.path.join(HERE, "kelmos.svg")
    write_svg(svg)
    print("kelmos.svg  %d bytes" % os.path.getsize(svg))
    for size in (32, 64, 128):
        # The 32 px icon is the main window icon and must stay within 16
        # colours, so it is snapped to the flat palette instead of smoothed.
        rows = render(size, snap=(size == 32))
        colours = {px for row in rows for px in row}
        if size == 32 and len(colours) > 16:
            raise SystemExit("32 px icon has %d colours" % len(colours))
        path = os.path.join(HERE, "kelmos-%d.png" % size)
        write_png(path, rows)
        print("kelmos-%d.png  %dx%d  %d colours  %d bytes"
              % (size, size, size, len(colours), os.path.getsize(path)))


if __name__ == "__main__":
    main()
