#!/usr/bin/env python3
"""Draws the sprites of the machinery that the later chapters add (rotating bars, crushers,
pendulums): assets/Sprites/Game/hazard_bar.svg, crusher_jaw.svg, hub.svg and pendulum_rod.svg.
They follow docs/style.md: hazards red with deep-violet ink outlines, machinery steel.

    python3 tools/levels/obstacle_sprites.py            # write the files
    python3 tools/levels/obstacle_sprites.py --check    # exit 1 if a file would change

Only the shapes the game's SVG loader reads are used (rect, circle, polygon, path)."""

import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Sprites", "Game")

INK = "#2A2350"
DANGER = "#FF4D5E"
DANGER_LIP = "#C42B45"
DANGER_LIGHT = "#FF9AA4"
STEEL = "#9AA3CC"
STEEL_DARK = "#6C739E"
STEEL_LIGHT = "#D5DAF0"


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h)
            + "\n".join(body) + "\n</svg>\n")


def stripes(x0, y0, w, h, step, width, colour, opacity=1.0):
    """Diagonal bands across the box, cut to it (the loader has no clipping)."""
    out = []
    x = x0 - h
    while x < x0 + w:
        pts = []
        # A band between the lines u = x and u = x + width, where u = px + (py - y0).
        for u0, u1 in ((x, x + width),):
            quad = [(u0, y0 + h), (u1, y0 + h), (u1 + h, y0), (u0 + h, y0)]
            # Clip each corner to the box horizontally; the bands are thin, so clamping is enough.
            pts = [(min(max(px, x0), x0 + w), py) for px, py in quad]
        if pts[1][0] > pts[0][0] or pts[2][0] > pts[3][0]:
            out.append('<polygon points="%s" fill="%s"%s/>' % (
                " ".join("%g,%g" % p for p in pts), colour, "" if opacity == 1 else ' opacity="%g"' % opacity))
        x += step
    return out


def hazard_bar():
    """One metre of a bar 0.5 m thick (128 x 64 px), seamless left to right so that it tiles."""
    w, h = 128, 64
    body = ['<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (w, h, INK),
            '<rect x="0" y="5" width="%d" height="%d" fill="%s"/>' % (w, h - 10, DANGER)]
    body += stripes(0, 5, w, h - 10, 32, 14, DANGER_LIP)
    body += ['<rect x="0" y="9" width="%d" height="6" fill="%s" opacity="0.55"/>' % (w, DANGER_LIGHT),
             '<rect x="0" y="%d" width="%d" height="5" fill="#000000" opacity="0.18"/>' % (h - 10, w)]
    return svg(w, h, body)


def crusher_jaw():
    """A tile of a crusher's jaw (128 x 128 px), red plate with dark bands, ink at both sides;
    it tiles downwards, and the instance sets its pixels per metre so one tile spans the jaw."""
    w, h = 128, 128
    body = ['<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (w, h, INK),
            '<rect x="7" y="0" width="%d" height="%d" fill="%s"/>' % (w - 14, h, DANGER)]
    body += stripes(7, 0, w - 14, h, 40, 16, DANGER_LIP)
    body += ['<rect x="11" y="0" width="8" height="%d" fill="%s" opacity="0.5"/>' % (h, DANGER_LIGHT),
             '<rect x="%d" y="0" width="8" height="%d" fill="#000000" opacity="0.2"/>' % (w - 19, h),
             '<rect x="7" y="60" width="%d" height="8" fill="%s" opacity="0.6"/>' % (w - 14, INK)]
    return svg(w, h, body)


def hub():
    """The steel boss a bar turns on or a pendulum hangs from (64 x 64 px)."""
    body = ['<circle cx="32" cy="32" r="29" fill="%s"/>' % INK,
            '<circle cx="32" cy="32" r="24" fill="%s"/>' % STEEL,
            '<circle cx="32" cy="32" r="24" fill="none" stroke="%s" stroke-width="4"/>' % STEEL_DARK,
            '<path d="M14 26 A19 19 0 0 1 26 14" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % STEEL_LIGHT,
            '<circle cx="32" cy="32" r="8" fill="%s"/>' % INK,
            '<circle cx="30" cy="30" r="3" fill="#FFFFFF" opacity="0.7"/>']
    return svg(64, 64, body)


def pendulum_rod():
    """One metre of the chain a pendulum's saw hangs on (128 x 32 px): steel links, no red,
    because the chain itself does not hurt."""
    w, h = 128, 32
    body = []
    for i in range(4):
        x = i * 32
        body.append('<rect x="%d" y="8" width="30" height="16" rx="8" ry="8" fill="%s"/>' % (x + 1, INK))
        body.append('<rect x="%d" y="12" width="22" height="8" rx="4" ry="4" fill="%s"/>' % (x + 5, STEEL))
        body.append('<rect x="%d" y="14" width="14" height="4" rx="2" ry="2" fill="%s"/>' % (x + 9, STEEL_DARK))
    return svg(w, h, body)


SPRITES = {
    "hazard_bar": hazard_bar,
    "crusher_jaw": crusher_jaw,
    "hub": hub,
    "pendulum_rod": pendulum_rod,
}


def main(argv):
    check = "--check" in argv
    changed = []
    for name, draw in SPRITES.items():
        path = os.path.join(OUT, name + ".svg")
        text = draw()
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        changed.append(name)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for name in changed:
        print(("would change " if check else "wrote ") + "Sprites/Game/" + name)
    return 1 if check and changed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
