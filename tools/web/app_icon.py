#!/usr/bin/env python3
"""Draws the web app's icon (the pilot's helmet on the night sky) as a PNG of any size.

    app_icon.py SIZE OUT.png

The shapes are distances to edges, so each pixel is covered smoothly without supersampling.
The background fills the whole square and the helmet stays inside the middle 80 % circle, which
is what a launcher keeps of a "maskable" icon.
"""

import math
import struct
import sys
import zlib

SKY = (0x0D, 0x14, 0x30)
INK = (0x2A, 0x23, 0x50)
VISOR = (0x34, 0x2D, 0x66)
SHELL = (0xF7, 0xF8, 0xFF)
EYE = (0x6F, 0xF0, 0xFF)
AMBER = (0xFF, 0xB4, 0x2E)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Not an exact distance, but close enough near the edge for a smooth outline.
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def rounded_rect(cx, cy, hw, hh, r):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment(ax, ay, bx, by, half_width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - half_width
    return d


def outlined(shape, width):
    return lambda x, y: abs(shape(x, y)) - width / 2


# Back to front, in units of the icon's side.
HELMET = circle(0.5, 0.54, 0.29)
BALL = circle(0.37, 0.17, 0.045)
LAYERS = [
    (segment(0.44, 0.28, 0.38, 0.18, 0.016), INK),
    (HELMET, SHELL),
    (outlined(HELMET, 0.035), INK),
    (rounded_rect(0.56, 0.52, 0.2, 0.135, 0.135), INK),
    (rounded_rect(0.56, 0.52, 0.18, 0.115, 0.115), VISOR),
    (ellipse(0.50, 0.51, 0.036, 0.055), EYE),
    (ellipse(0.63, 0.51, 0.036, 0.055), EYE),
    (BALL, AMBER),
    (outlined(BALL, 0.025), INK),
]


def render(size):
    rows = []
    for j in range(size):
        row = bytearray([0])  # PNG filter: none
        y = (j + 0.5) / size
        for i in range(size):
            x = (i + 0.5) / size
            r, g, b = SKY
            for shape, colour in LAYERS:
                # Coverage of a pixel one unit wide across the edge.
                cover = 0.5 - shape(x, y) * size
                if cover <= 0:
                    continue
                cover = min(cover, 1.0)
                r += (colour[0] - r) * cover
                g += (colour[1] - g) * cover
                b += (colour[2] - b) * cover
            row += bytes((round(r), round(g), round(b)))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) +
            chunk(b"IEND", b""))


def write(size, path):
    with open(path, "wb") as f:
        f.write(png(size, render(size)))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    write(int(sys.argv[1]), sys.argv[2])
