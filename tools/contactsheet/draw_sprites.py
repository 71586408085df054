#!/usr/bin/env python3
"""Draws every sprite of assets/Sprites as plain SVG that the game's SVG loader (nanosvg inside
SDL_image) renders faithfully: only paths, rects, circles, ellipses and polygons with fill, stroke
and opacity attributes, gradients only in user-space coordinates, no <use>, <text>, CSS, filters,
masks or clip paths. Anything that would need clipping is computed here instead (polygons are cut
to their bands before they are written).

This file is the source of the sprites: change a colour or a shape here and run it again
(python3 tools/contactsheet/draw_sprites.py), then tools/contactsheet/make_sheet.sh to look at
the result. The palette and the nine-slice borders written to UI/slices.json are the ones
docs/style.md describes; keep the two in step.
"""
import json
import math
import os
import random
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Sprites")

# ---------------------------------------------------------------------------------------------
# Palette (docs/style.md, "Palette")
# ---------------------------------------------------------------------------------------------
INK = "#2A2350"          # outlines, dark text
NIGHT = "#1C1838"        # app background
DUSK = "#2E2960"         # app background, lighter end
PANEL = "#FFF7EC"        # light panel face
PANEL_SHADE = "#EBDCC8"  # light panel lower rim
PANEL_DARK = "#262150"   # dark panel / overlay face
PANEL_DARK_RIM = "#6C63C7"
PRIMARY, PRIMARY_LIP, PRIMARY_HI = "#FFB42E", "#E07A1F", "#FFE08A"
SECONDARY, SECONDARY_LIP, SECONDARY_HI = "#4D8DFF", "#2F5ECF", "#A9CBFF"
DISABLED, DISABLED_LIP, DISABLED_HI = "#B3AEC9", "#8A84A6", "#D6D2E6"
ACCENT, ACCENT_LIP = "#FF5FA8", "#D23A80"
DANGER, DANGER_LIP, DANGER_HI = "#FF4D5E", "#C42B45", "#FF9AA4"
SUCCESS, SUCCESS_LIP, SUCCESS_HI = "#34D488", "#1E9E63", "#9BF0C5"
GOLD, GOLD_LIP, GOLD_HI = "#FFD23F", "#E5961A", "#FFF0A8"
SHIELD = "#5FE3FF"
STEEL, STEEL_DARK, STEEL_LIGHT = "#9AA3CC", "#6C739E", "#D5DAF0"
WHITE = "#FFFFFF"
BLACK = "#000000"

SLICES = {}  # resource path -> [left, top, right, bottom]


# ---------------------------------------------------------------------------------------------
# Tiny SVG writer
# ---------------------------------------------------------------------------------------------
def n(v):
    """Numbers with at most two decimals, no trailing zeros: small files, stable diffs."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{n(v) if isinstance(v, (int, float)) else v}"')
    return " ".join(out)


def rect(x, y, w, h, r=0, **kw):
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"' + (
        f' rx="{n(r)}" ry="{n(r)}"' if r else "") + f" {attrs(**kw)}/>"


def circle(cx, cy, r, **kw):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" {attrs(**kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" {attrs(**kw)}/>'


def poly(points, **kw):
    return f'<polygon points="{" ".join(f"{n(x)},{n(y)}" for x, y in points)}" {attrs(**kw)}/>'


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>'


def pts_path(points, close=True):
    d = "M" + " L".join(f"{n(x)} {n(y)}" for x, y in points)
    return d + (" Z" if close else "")


def group(items, transform=None, opacity=None):
    return f"<g {attrs(transform=transform, opacity=opacity)}>" + "".join(items) + "</g>"


def lin(gid, x1, y1, x2, y2, stops):
    s = "".join(
        f'<stop offset="{n(o)}" stop-color="{c}"' + (f' stop-opacity="{n(a)}"' if a is not None else "") + "/>"
        for o, c, a in [(st + (None,))[:3] for st in stops])
    return (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{n(x1)}" y1="{n(y1)}" '
            f'x2="{n(x2)}" y2="{n(y2)}">{s}</linearGradient>')


def rad(gid, cx, cy, r, stops):
    s = "".join(
        f'<stop offset="{n(o)}" stop-color="{c}"' + (f' stop-opacity="{n(a)}"' if a is not None else "") + "/>"
        for o, c, a in [(st + (None,))[:3] for st in stops])
    return (f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{n(cx)}" cy="{n(cy)}" '
            f'r="{n(r)}">{s}</radialGradient>')


def write(rel, w, h, items, defs=(), slices=None):
    body = "".join(items)
    d = f"<defs>{''.join(defs)}</defs>" if defs else ""
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
           f"{d}{body}</svg>\n")
    # One element a line keeps the files readable and their diffs small.
    svg = svg.replace("><", ">\n<")
    full = os.path.join(OUT, rel + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(svg)
    if slices:
        SLICES[rel] = list(slices)


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(a[i] + (b[i] - a[i]) * t):02X}" for i in range(3))


GLOWS = []  # (id, colour) radial gradients used by the current file


def glow(gid, cx, cy, rx, ry, color, peak=0.5, rot=0):
    """A soft elliptic glow: a radial gradient that fades to nothing at its rim. Returns the
    gradient (for defs) and the shape; the gradient is drawn in the shape's own space."""
    g = rad(gid, 0, 0, 100, [(0, color, peak), (0.45, color, peak * 0.55), (1, color, 0)])
    t = f"translate({n(cx)} {n(cy)}) rotate({n(rot)}) scale({n(rx / 100)} {n(ry / 100)})"
    return g, circle(0, 0, 100, fill=f"url(#{gid})", transform=t)


def star_points(cx, cy, r_out, r_in, count=5, rot=-90):
    pts = []
    for i in range(count * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / count)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def clip_poly(points, x0, y0, x1, y1):
    """Sutherland-Hodgman against an axis-aligned box: nanosvg has no clip paths."""
    def clip(pts, inside, cut):
        out = []
        for i, cur in enumerate(pts):
            prev = pts[i - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(cut(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cut(prev, cur))
        return out

    def at_x(x):
        return lambda p, q: (x, p[1] + (q[1] - p[1]) * (x - p[0]) / (q[0] - p[0]))

    def at_y(y):
        return lambda p, q: (p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]), y)

    pts = list(points)
    for inside, cut in ((lambda p: p[0] >= x0, at_x(x0)), (lambda p: p[0] <= x1, at_x(x1)),
                        (lambda p: p[1] >= y0, at_y(y0)), (lambda p: p[1] <= y1, at_y(y1))):
        if not pts:
            break
        pts = clip(pts, inside, cut)
    return pts


def rounded_poly_path(points, r):
    """A closed polygon with its corners rounded by quadratic curves cut r pixels into each edge."""
    d = []
    count = len(points)
    for i in range(count):
        p, v, q = points[i - 1], points[i], points[(i + 1) % count]
        def toward(a, b):
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            return (a[0] + (b[0] - a[0]) * r / length, a[1] + (b[1] - a[1]) * r / length)
        a1, a2 = toward(v, p), toward(v, q)
        d.append(("M" if i == 0 else "L") + f"{n(a1[0])} {n(a1[1])} Q{n(v[0])} {n(v[1])} {n(a2[0])} {n(a2[1])}")
    return " ".join(d) + " Z"


def rrect_path(x, y, w, h, r):
    return (f"M{n(x + r)} {n(y)} H{n(x + w - r)} A{n(r)} {n(r)} 0 0 1 {n(x + w)} {n(y + r)} "
            f"V{n(y + h - r)} A{n(r)} {n(r)} 0 0 1 {n(x + w - r)} {n(y + h)} H{n(x + r)} "
            f"A{n(r)} {n(r)} 0 0 1 {n(x)} {n(y + h - r)} V{n(y + r)} A{n(r)} {n(r)} 0 0 1 {n(x + r)} {n(y)} Z")


# ---------------------------------------------------------------------------------------------
# UI: buttons and panels
# ---------------------------------------------------------------------------------------------
BUTTON_SLICE = [48, 40, 40, 44]


def button(rel, face, lip, hi, pressed=False, sparkle=True):
    """240x96 pill with an ink outline, a darker lip below the face and a glossy top band.
    Pressed: the face sinks onto the lip, so a label placed on it should move down 6 px."""
    w, h, r = 240, 96, 26
    d = 6 if pressed else 0
    items = [
        rect(6, 12 + d, 228, 82 - d, r, fill=BLACK, opacity=0.22 if not pressed else 0.14),
        rect(3, 3 + d, 234, 86 - d, r, fill=lip, stroke=INK, stroke_width=5),
        rect(6.5, 6.5 + d, 227, 70, r - 3, fill=mix(face, lip, 0.18) if pressed else face),
        rect(16, 12 + d, 208, 22, 11, fill=hi, opacity=0.45 if not pressed else 0.3),
    ]
    if sparkle:
        items += [ellipse(30, 22 + d, 7, 4.5, fill=WHITE, opacity=0.85 if not pressed else 0.5),
                  circle(42, 20 + d, 2.5, fill=WHITE, opacity=0.85 if not pressed else 0.5)]
    write(rel, w, h, items, slices=BUTTON_SLICE)


def round_button(rel, face, lip, hi, pressed=False):
    """128x128 disc button for an icon (icons are 96x96, centre them 6 px above the middle)."""
    d = 6 if pressed else 0
    items = [
        ellipse(64, 114, 50, 10, fill=BLACK, opacity=0.2 if not pressed else 0.12),
        rect(7, 3 + d, 114, 120 - d, 57, fill=lip, stroke=INK, stroke_width=5),
        circle(64, 59.5 + d, 53.5, fill=mix(face, lip, 0.18) if pressed else face),
        path(f"M{n(24)} {n(50 + d)} A42 42 0 0 1 {n(104)} {n(50 + d)} A52 34 0 0 0 24 {n(50 + d)} Z",
             fill=hi, opacity=0.5 if not pressed else 0.32),
        ellipse(36, 38 + d, 7, 4.5, fill=WHITE, opacity=0.85 if not pressed else 0.5, transform=f"rotate(-35 36 {38 + d})"),
    ]
    write(rel, 128, 128, items)


def panel():
    items = [
        rect(10, 18, 236, 234, 34, fill=BLACK, opacity=0.25),
        rect(4, 4, 248, 240, 34, fill=PANEL_SHADE, stroke=INK, stroke_width=6),
        rect(7, 7, 242, 224, 31, fill=PANEL),
        rect(24, 16, 208, 8, 4, fill=WHITE, opacity=0.8),
    ]
    write("UI/panel", 256, 256, items, slices=[48, 48, 48, 56])


def panel_dark():
    items = [
        rect(8, 14, 240, 238, 32, fill=BLACK, opacity=0.3),
        rect(4, 4, 248, 244, 32, fill=PANEL_DARK, opacity=0.94, stroke=PANEL_DARK_RIM, stroke_width=4),
        rect(22, 14, 212, 6, 3, fill=WHITE, opacity=0.14),
    ]
    write("UI/panel_dark", 256, 256, items, slices=[44, 48, 44, 48])


def hud_chip():
    """200x80 dark chip behind the HUD's level label and timer (panel_dark is too round for it)."""
    items = [
        rect(6, 10, 188, 68, 28, fill=BLACK, opacity=0.25),
        rect(4, 4, 192, 68, 28, fill=PANEL_DARK, opacity=0.9, stroke=PANEL_DARK_RIM, stroke_width=4),
        rect(24, 11, 152, 5, 2.5, fill=WHITE, opacity=0.14),
    ]
    write("UI/hud_chip", 200, 80, items, slices=[36, 36, 36, 36])


def panel_inset():
    """A recessed well inside a light panel: best times, the settings rows."""
    items = [
        rect(2, 2, 124, 124, 20, fill="#E8D8C2"),
        rect(2, 2, 124, 124, 20, fill="none", stroke=INK, stroke_width=3, opacity=0.25),
        rect(10, 6, 108, 6, 3, fill=BLACK, opacity=0.07),
    ]
    write("UI/panel_inset", 128, 128, items, slices=[28, 28, 28, 28])


def ribbon():
    """Title banner that sits across the top edge of a panel; the centre stretches."""
    w, h = 480, 120
    tail = [(0, 40), (70, 40), (70, 108), (0, 108), (22, 74)]
    tail_r = [(w - x, y) for x, y in tail]
    items = [
        poly([(x, y + 8) for x, y in tail], fill=BLACK, opacity=0.2),
        poly([(x, y + 8) for x, y in tail_r], fill=BLACK, opacity=0.2),
        poly(tail, fill=ACCENT_LIP, stroke=INK, stroke_width=5, stroke_linejoin="round"),
        poly(tail_r, fill=ACCENT_LIP, stroke=INK, stroke_width=5, stroke_linejoin="round"),
        poly([(48, 90), (70, 108), (70, 90)], fill=INK, opacity=0.55),
        poly([(w - 48, 90), (w - 70, 108), (w - 70, 90)], fill=INK, opacity=0.55),
        rect(40, 16, w - 80, 80, 18, fill=BLACK, opacity=0.2),
        rect(40, 6, w - 80, 84, 18, fill=ACCENT, stroke=INK, stroke_width=5),
        rect(56, 14, w - 112, 14, 7, fill=WHITE, opacity=0.35),
        rect(48, 74, w - 96, 10, 5, fill=ACCENT_LIP, opacity=0.6),
    ]
    write("UI/ribbon", w, h, items, slices=[96, 0, 96, 0])


# ---------------------------------------------------------------------------------------------
# UI: controls
# ---------------------------------------------------------------------------------------------
def toggle(on):
    """128x64 switch backdrop; the knob (toggle_knob) sits 25 px left (off) or right (on) of
    the centre."""
    face = SUCCESS if on else DISABLED
    lip = SUCCESS_LIP if on else DISABLED_LIP
    items = [
        rect(4, 8, 120, 56, 28, fill=BLACK, opacity=0.18),
        rect(3, 3, 122, 58, 29, fill=face, stroke=INK, stroke_width=5),
        path("M12 24 A22 22 0 0 1 32 8 H96 A22 22 0 0 1 116 24 A26 18 0 0 0 96 15 H32 A26 18 0 0 0 12 24 Z",
             fill=BLACK, opacity=0.12),
        rect(14, 46, 100, 6, 3, fill=lip, opacity=0.6),
    ]
    if on:
        items.append(rect(33, 22, 7, 20, 3.5, fill=WHITE, opacity=0.95))
    else:
        items.append(circle(90, 32, 8.5, fill="none", stroke=WHITE, stroke_width=5, opacity=0.95))
    write("UI/toggle_on" if on else "UI/toggle_off", 128, 64, items)


def toggle_knob():
    items = [
        ellipse(32, 56, 22, 5, fill=BLACK, opacity=0.2),
        circle(32, 31, 26, fill="#E4E1F2", stroke=INK, stroke_width=5),
        circle(32, 28.5, 21, fill=WHITE),
        ellipse(24, 20, 6, 4, fill=WHITE, opacity=1),
        path("M14 34 A18 18 0 0 0 50 34 A18 14 0 0 1 14 34 Z", fill="#CFCBE6", opacity=0.8),
    ]
    write("UI/toggle_knob", 64, 64, items)


def slider():
    track = [
        rect(3, 7, 250, 28, 14, fill="#3A3472", stroke=INK, stroke_width=5),
        rect(12, 11, 232, 5, 2.5, fill=BLACK, opacity=0.25),
        rect(12, 28, 232, 3, 1.5, fill=WHITE, opacity=0.12),
    ]
    write("UI/slider_track", 256, 40, track, slices=[20, 0, 20, 0])
    fill = [
        rect(7, 11, 242, 20, 10, fill=PRIMARY),
        rect(7, 24, 242, 7, 3.5, fill=PRIMARY_LIP, opacity=0.7),
        rect(14, 13, 228, 6, 3, fill=PRIMARY_HI, opacity=0.85),
    ]
    write("UI/slider_fill", 256, 40, fill, slices=[18, 0, 18, 0])
    # The editor's path and outline legs: stretched to a leg's length and turned, so plain bands
    # that read the same at any length; white on a dark edge, to show on every world's sky.
    write("UI/path_line", 64, 8, [rect(0, 0, 64, 8, fill=NIGHT, opacity=0.7), rect(0, 2, 64, 4, fill=WHITE)])
    handle = [
        ellipse(32, 56, 20, 5, fill=BLACK, opacity=0.22),
        circle(32, 31, 25, fill="#E4E1F2", stroke=INK, stroke_width=5),
        circle(32, 29, 20, fill=WHITE),
        poly(star_points(32, 30, 13, 5.8), fill=PRIMARY, stroke=PRIMARY_LIP, stroke_width=2, stroke_linejoin="round"),
        ellipse(22, 19, 5, 3, fill=WHITE),
    ]
    write("UI/slider_handle", 64, 64, handle)


def dropdown():
    w, h = 320, 80
    items = [
        rect(5, 10, 310, 68, 20, fill=BLACK, opacity=0.2),
        rect(3, 3, 314, 70, 20, fill=PANEL_SHADE, stroke=INK, stroke_width=5),
        rect(6.5, 6.5, 307, 58, 16.5, fill=WHITE),
        rect(254, 16, 3, 40, 1.5, fill=INK, opacity=0.15),
        path("M276 30 L288 43 L300 30", fill="none", stroke=INK, stroke_width=7,
             stroke_linecap="round", stroke_linejoin="round"),
    ]
    write("UI/dropdown", w, h, items, slices=[24, 44, 72, 32])
    item = [
        rect(0, 0, 320, 64, 0, fill=WHITE),
        rect(16, 61, 288, 3, 1.5, fill=INK, opacity=0.1),
    ]
    write("UI/dropdown_item", 320, 64, item, slices=[20, 16, 20, 16])
    sel = [
        rect(0, 0, 320, 64, 0, fill=WHITE),
        rect(6, 5, 308, 54, 14, fill=PRIMARY_HI, opacity=0.7),
        rect(14, 16, 7, 32, 3.5, fill=PRIMARY_LIP),
        rect(16, 61, 288, 3, 1.5, fill=INK, opacity=0.1),
    ]
    write("UI/dropdown_item_selected", 320, 64, sel, slices=[20, 20, 20, 20])
    # the open list behind the items: a white card in the drop-down's own ink outline and shadow
    card = [
        rect(4, 8, 122, 118, 16, fill=BLACK, opacity=0.2),
        rect(2, 2, 122, 118, 16, fill=WHITE, stroke=INK, stroke_width=4),
    ]
    write("UI/dropdown_list", 128, 128, card, slices=[24, 24, 24, 24])


def badge():
    """The new-record seal; the engine writes NEW across it."""
    pts = star_points(80, 80, 74, 62, count=16)
    items = [
        poly([(x + 2, y + 7) for x, y in pts], fill=BLACK, opacity=0.22),
        poly(pts, fill=ACCENT, stroke=INK, stroke_width=5, stroke_linejoin="round"),
        circle(80, 80, 52, fill=ACCENT_LIP, opacity=0.55),
        circle(80, 77, 50, fill=ACCENT),
        circle(80, 80, 44, fill="none", stroke=WHITE, stroke_width=3, stroke_dasharray="6 6", opacity=0.7),
        path("M44 66 A40 40 0 0 1 116 66 A44 30 0 0 0 44 66 Z", fill=WHITE, opacity=0.35),
    ]
    write("UI/badge", 160, 160, items)


def toast():
    items = [
        rect(8, 12, 464, 80, 40, fill=BLACK, opacity=0.25),
        rect(4, 4, 472, 80, 40, fill=PANEL_DARK, opacity=0.95, stroke=PANEL_DARK_RIM, stroke_width=4),
        rect(40, 12, 400, 6, 3, fill=WHITE, opacity=0.14),
    ]
    write("UI/toast", 480, 96, items, slices=[48, 0, 48, 0])


def lock(rel="UI/lock", size=96, body=GOLD, lip=GOLD_LIP):
    s = size / 96
    items = [
        ellipse(48, 88, 28, 5, fill=BLACK, opacity=0.2),
        path("M30 46 V34 A18 18 0 0 1 66 34 V46", fill="none", stroke=INK, stroke_width=19, stroke_linecap="round"),
        path("M30 46 V34 A18 18 0 0 1 66 34 V46", fill="none", stroke=STEEL_LIGHT, stroke_width=9, stroke_linecap="round"),
        path("M26 38 A22 22 0 0 1 40 17", fill="none", stroke=WHITE, stroke_width=3, stroke_linecap="round", opacity=0.9),
        rect(17, 41, 62, 44, 13, fill=lip, stroke=INK, stroke_width=5),
        rect(19.5, 43.5, 57, 34, 10.5, fill=body),
        rect(25, 48, 46, 6, 3, fill=WHITE, opacity=0.5),
        circle(48, 60, 6.5, fill=INK),
        path("M45 62 L43 72 H53 L51 62 Z", fill=INK),
    ]
    write(rel, size, size, [group(items, transform=f"scale({n(s)})")] if s != 1 else items)


def star(rel="UI/star", empty=False):
    pts = star_points(48, 51, 43, 20)
    face, lip, hi = (GOLD, GOLD_LIP, GOLD_HI) if not empty else ("#5A5390", "#443E78", "#7A73B4")
    left = [(48, 51)] + [p for p in pts[5:]] + [pts[0]]
    items = [
        poly([(x, y + 5) for x, y in pts], fill=BLACK, opacity=0.22, stroke=BLACK, stroke_width=7, stroke_linejoin="round"),
        poly([(x, y + 3) for x, y in pts], fill=lip, stroke=INK, stroke_width=6, stroke_linejoin="round"),
        poly(pts, fill=face, stroke=INK, stroke_width=6, stroke_linejoin="round"),
        poly(left, fill=hi, opacity=0.45),
        ellipse(37, 40, 5, 3, fill=WHITE, opacity=0.9 if not empty else 0.3, transform="rotate(-30 37 40)"),
    ]
    write(rel, 96, 96, items)


def arrow(direction):
    """Page arrow, 96x112, pointing left or right; drawn as a rounded solid triangle button."""
    tri = [(30, 18), (76, 52), (30, 86)]
    if direction == "left":
        tri = [(96 - x, y) for x, y in tri]
    face, lip = PRIMARY, PRIMARY_LIP
    items = [
        poly([(x, y + 14) for x, y in tri], fill=BLACK, stroke=BLACK, stroke_width=26, stroke_linejoin="round", opacity=0.2),
        poly([(x, y + 8) for x, y in tri], fill=INK, stroke=INK, stroke_width=32, stroke_linejoin="round"),
        poly(tri, fill=INK, stroke=INK, stroke_width=32, stroke_linejoin="round"),
        poly([(x, y + 8) for x, y in tri], fill=lip, stroke=lip, stroke_width=22, stroke_linejoin="round"),
        poly(tri, fill=face, stroke=face, stroke_width=22, stroke_linejoin="round"),
    ]
    # the light comes from the top left on both arrows
    sx, sy, rot = (37, 31, 35) if direction == "right" else (50, 33, -37)
    items.append(ellipse(sx, sy, 6, 4, fill=WHITE, opacity=0.85, transform=f"rotate({rot} {sx} {sy})"))
    write(f"UI/arrow_{direction}", 96, 112, items)


# ---------------------------------------------------------------------------------------------
# UI: icons, 96x96 white glyphs on transparent (tinted by the engine or laid on round buttons)
# ---------------------------------------------------------------------------------------------
def stroke(d, w=10, **kw):
    return path(d, fill="none", stroke=WHITE, stroke_width=w, stroke_linecap="round", stroke_linejoin="round", **kw)


def slash():
    return stroke("M18 18 L78 78", 10)


def speaker():
    return path("M14 38 H28 L46 22 V74 L28 58 H14 Z", fill=WHITE, stroke=WHITE, stroke_width=6, stroke_linejoin="round")


def note():
    return [
        ellipse(28, 70, 12, 9.5, fill=WHITE, transform="rotate(-20 28 70)"),
        ellipse(66, 62, 12, 9.5, fill=WHITE, transform="rotate(-20 66 62)"),
        rect(33, 22, 7, 50, 3, fill=WHITE),
        rect(71, 14, 7, 50, 3, fill=WHITE),
        path("M36 22 L78 14 V28 L36 36 Z", fill=WHITE, stroke=WHITE, stroke_width=5, stroke_linejoin="round"),
    ]


def phone():
    return path(rrect_path(31, 16, 34, 64, 8) + " " + rrect_path(37, 24, 22, 44, 3), fill=WHITE, fill_rule="evenodd")


def gear_path(cx, cy, r_out, r_in, teeth, hole):
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step - math.pi / 2
        for off, r in ((-0.30, r_in), (-0.17, r_out), (0.17, r_out), (0.30, r_in)):
            pts.append((cx + r * math.cos(a + off * step * 1.6), cy + r * math.sin(a + off * step * 1.6)))
    d = pts_path(pts)
    d += f" M{n(cx + hole)} {n(cy)} A{n(hole)} {n(hole)} 0 1 0 {n(cx - hole)} {n(cy)} A{n(hole)} {n(hole)} 0 1 0 {n(cx + hole)} {n(cy)} Z"
    return d


def shield_path(cx, top, w, h):
    x0, x1 = cx - w / 2, cx + w / 2
    return (f"M{n(cx)} {n(top)} C{n(cx + w * 0.25)} {n(top + h * 0.1)} {n(x1 - w * 0.08)} {n(top + h * 0.08)} {n(x1)} {n(top + h * 0.12)} "
            f"C{n(x1)} {n(top + h * 0.62)} {n(cx + w * 0.3)} {n(top + h * 0.88)} {n(cx)} {n(top + h)} "
            f"C{n(cx - w * 0.3)} {n(top + h * 0.88)} {n(x0)} {n(top + h * 0.62)} {n(x0)} {n(top + h * 0.12)} "
            f"C{n(x0 + w * 0.08)} {n(top + h * 0.08)} {n(cx - w * 0.25)} {n(top + h * 0.1)} {n(cx)} {n(top)} Z")


def icons():
    I = {}
    I["pause"] = [rect(26, 20, 16, 56, 6, fill=WHITE), rect(54, 20, 16, 56, 6, fill=WHITE)]
    I["play"] = [poly([(32, 20), (76, 48), (32, 76)], fill=WHITE, stroke=WHITE, stroke_width=12, stroke_linejoin="round")]
    I["home"] = [path("M48 14 L86 46 H76 V80 H56 V60 H40 V80 H20 V46 H10 Z", fill=WHITE, stroke=WHITE,
                      stroke_width=6, stroke_linejoin="round"), rect(64, 18, 10, 18, 2, fill=WHITE)]
    I["retry"] = [stroke("M74 52 A27 27 0 1 1 63 26", 11),
                  poly([(52, 12), (78, 24), (56, 42)], fill=WHITE, stroke=WHITE, stroke_width=6, stroke_linejoin="round")]
    I["next"] = [poly([(22, 22), (60, 48), (22, 74)], fill=WHITE, stroke=WHITE, stroke_width=10, stroke_linejoin="round"),
                 rect(64, 18, 13, 60, 6, fill=WHITE)]
    I["settings"] = [path(gear_path(48, 48, 40, 30, 8, 12), fill=WHITE, fill_rule="evenodd", stroke=WHITE,
                          stroke_width=3, stroke_linejoin="round")]
    I["sound_on"] = [speaker(), stroke("M58 36 A16 16 0 0 1 58 60", 8), stroke("M68 26 A30 30 0 0 1 68 70", 8)]
    I["sound_off"] = [speaker(), stroke("M60 36 L82 60", 9), stroke("M82 36 L60 60", 9)]
    I["music_on"] = note()
    I["music_off"] = [group(note(), opacity=0.55), slash()]
    I["vibration_on"] = [phone(), stroke("M20 34 L14 42 L20 50 L14 58", 6), stroke("M76 34 L82 42 L76 50 L82 58", 6)]
    I["vibration_off"] = [group([phone()], opacity=0.55), slash()]
    I["video"] = [rect(10, 26, 56, 44, 10, fill=WHITE), poly([(64, 48), (86, 30), (86, 66)], fill=WHITE,
                                                           stroke=WHITE, stroke_width=6, stroke_linejoin="round")]
    # the star inside the shield is a cut-out, written as the even-odd inner contour
    I["shield"] = [path(shield_path(48, 10, 68, 78) + " " + pts_path(star_points(48, 45, 18, 8)), fill=WHITE, fill_rule="evenodd")]
    I["close"] = [stroke("M26 26 L70 70", 14), stroke("M70 26 L26 70", 14)]
    I["privacy"] = [stroke("M32 44 V34 A16 16 0 0 1 64 34 V44", 9),
                    path(rrect_path(18, 42, 60, 44, 10) + " M48 54 A7 7 0 1 1 47.9 54 Z M45 62 L42 76 H54 L51 62 Z",
                         fill=WHITE, fill_rule="evenodd")]
    I["language"] = [circle(48, 48, 34, fill="none", stroke=WHITE, stroke_width=7),
                     ellipse(48, 48, 14, 34, fill="none", stroke=WHITE, stroke_width=6),
                     stroke("M14 48 H82", 6), stroke("M20 31 H76", 5), stroke("M20 65 H76", 5)]
    I["check"] = [stroke("M20 50 L40 70 L78 28", 14)]
    I["timer"] = [circle(48, 54, 30, fill="none", stroke=WHITE, stroke_width=9), rect(40, 10, 16, 9, 3, fill=WHITE),
                  stroke("M48 54 L48 38", 8), stroke("M48 54 L60 60", 7), stroke("M74 24 L80 30", 8)]
    I["trophy"] = [path("M26 14 H70 V38 A22 22 0 0 1 26 38 Z", fill=WHITE),
                   stroke("M26 22 H14 V28 A14 14 0 0 0 30 44", 7), stroke("M70 22 H82 V28 A14 14 0 0 1 66 44", 7),
                   rect(42, 56, 12, 14, 2, fill=WHITE), rect(28, 70, 40, 12, 4, fill=WHITE)]
    # tap-to-start: a pointing finger with two touch arcs above its tip
    I["tap"] = [stroke("M30 26 A22 22 0 0 1 68 26", 6, opacity=0.6), stroke("M38 32 A12 12 0 0 1 60 32", 6),
                path(rrect_path(42, 30, 15, 40, 7.5), fill=WHITE),
                path(rrect_path(34, 56, 40, 32, 13), fill=WHITE),
                path(rrect_path(58, 50, 13, 18, 6.5), fill=WHITE), path(rrect_path(68, 54, 11, 18, 5.5), fill=WHITE)]
    I["wifi_off"] = [group([stroke("M12 40 A50 50 0 0 1 84 40", 8), stroke("M24 54 A34 34 0 0 1 72 54", 8),
                            stroke("M36 67 A17 17 0 0 1 60 67", 8), circle(48, 80, 6, fill=WHITE)], opacity=0.55), slash()]
    I["warning"] = [path(rounded_poly_path([(48, 8), (90, 82), (6, 82)], 12) +
                         " M43.5 34 H52.5 L51 60 H45 Z M48 65 A5.5 5.5 0 1 1 47.9 65 Z", fill=WHITE, fill_rule="evenodd")]
    I["info"] = [path("M48 12 A36 36 0 1 1 47.9 12 Z M43 42 H53 V72 H43 Z M48 24 A6 6 0 1 1 47.9 24 Z", fill=WHITE,
                      fill_rule="evenodd")]
    for name, items in I.items():
        write(f"UI/icon_{name}", 96, 96, items)


# ---------------------------------------------------------------------------------------------
# UI: level and chapter buttons
# ---------------------------------------------------------------------------------------------
# Open level buttons wear their chapter's colour: sky blue, nebula violet, crystal teal, ember
# orange (never Danger red, which means a hazard).
CHAPTER_BUTTONS = {
    1: (SECONDARY, SECONDARY_LIP, SECONDARY_HI),
    2: ("#8A6CFF", "#5F46C9", "#CBBDFF"),
    3: ("#1FB5C2", "#13808C", "#A6F0F5"),
    4: ("#FF8A3D", "#CC5A22", "#FFD0A8"),
}


def level_button(locked, chapter=1):
    face, lip, hi = CHAPTER_BUTTONS[chapter] if not locked else (DISABLED, DISABLED_LIP, DISABLED_HI)
    items = [
        rect(8, 16, 112, 108, 30, fill=BLACK, opacity=0.22),
        rect(4, 4, 120, 114, 30, fill=lip, stroke=INK, stroke_width=5),
        rect(7.5, 7.5, 113, 96, 26.5, fill=face),
        rect(18, 14, 92, 24, 12, fill=hi, opacity=0.45 if not locked else 0.35),
    ]
    if not locked:
        items += [ellipse(26, 24, 6.5, 4, fill=WHITE, opacity=0.85), circle(37, 21, 2.3, fill=WHITE, opacity=0.85)]
    else:
        # a padlock pressed into the tile, in the tile's own shade: locked reads at a glance,
        # and no number is shown on it
        g = DISABLED_LIP
        items += [
            path("M50 58 V50 A14 14 0 0 1 78 50 V58", fill="none", stroke=g, stroke_width=9, stroke_linecap="round"),
            rect(40, 56, 48, 36, 9, fill=g),
            circle(64, 70, 5, fill=face),
            path("M61.5 72 L60 83 H68 L66.5 72 Z", fill=face),
        ]
        items = [group(items[:4])] + [group(items[4:], transform="translate(0 -2)")]
    name = "UI/level_button_locked" if locked else "UI/level_button" + ("" if chapter == 1 else f"_{chapter}")
    write(name, 128, 128, items)


def level_well(k):
    """792x470 well behind a chapter's level grid: its world in soft light, so the level buttons
    in front stay the brightest things on the screen. Drawn at its native size; the rounded
    corners are covered by the panel's colour instead of clipped (nanosvg has no clipping)."""
    w, h, r = 792, 470, 22
    rnd = random.Random(300 + k)
    defs, art = [], []

    def band(base, amps, color, phase=0.0, opacity=None):
        pts = [(0, h)]
        for i in range(0, w // 12 + 1):
            x = i * 12
            pts.append((x, base + sum(a * math.sin(2 * math.pi * f * x / w + phase + j * 1.3) for j, (a, f) in enumerate(amps))))
        pts.append((w, h))
        return poly(pts, fill=color, opacity=opacity)

    def add_glow(gid, *a, **kw):
        g, shape = glow(gid, *a, **kw)
        defs.append(g)
        art.append(shape)

    if k == 1:
        defs.append(lin("wsky1", 0, 0, 0, h, [(0, "#BFD0FF"), (0.6, "#FFE1D2"), (1, "#FFF1D8")]))
        art.append(rect(0, 0, w, h, 0, fill="url(#wsky1)"))
        add_glow("wsun1", 600, 250, 160, 160, "#FFF6DA", peak=0.8)
        art.append(circle(600, 250, 48, fill="#FFF8E4"))
        for x, y, sc in ((60, 40, 0.6), (420, 70, 0.45), (650, 24, 0.5)):
            art += cloud_shapes(x, y, sc, opacity=0.9)
        art += [band(330, [(18, 1), (8, 3)], "#CFC6F4", 0.4), band(380, [(14, 2), (6, 5)], "#A8E0C8", 1.2),
                band(420, [(10, 2), (5, 4)], "#8CD3B4", 2.0)]
    elif k == 2:
        defs.append(lin("wsky2", 0, 0, 0, h, [(0, "#1E1650"), (1, "#4A2A86")]))
        art.append(rect(0, 0, w, h, 0, fill="url(#wsky2)"))
        add_glow("wn21", 240, 160, 300, 110, "#FF6FC8", peak=0.22, rot=-12)
        add_glow("wn22", 560, 300, 280, 90, "#5FE3FF", peak=0.18, rot=8)
        for _ in range(70):
            art.append(circle(rnd.uniform(10, w - 10), rnd.uniform(10, h - 60), rnd.choice([1.4, 2, 2.6]), fill=WHITE,
                              opacity=rnd.uniform(0.35, 0.9)))
        art += planet(560, 380, 40, "#FF9F6B", "#E0603C")  # in the row that chapter 2 leaves open
        art += [band(420, [(16, 2), (8, 5)], "#2A1B5E", 0.5), band(444, [(8, 3), (4, 8)], "#1B1245", 1.7)]
    elif k == 3:
        defs.append(lin("wsky3", 0, 0, 0, h, [(0, "#0B2E38"), (1, "#1A6A74")]))
        art.append(rect(0, 0, w, h, 0, fill="url(#wsky3)"))
        add_glow("wg3", 396, 360, 420, 160, "#5FE3FF", peak=0.22)
        for i in range(12):
            x = 30 + i * 66 + rnd.uniform(-10, 10)
            ln, wd = rnd.uniform(30, 80), rnd.uniform(18, 30)
            art.append(poly([(x - wd / 2, 0), (x + wd / 2, 0), (x + 2, ln), (x - 2, ln)], fill="#072229", opacity=0.8))
        art.append(band(410, [(14, 2), (8, 5)], "#0C3A44", 0.3))
        for x, sc, c in ((70, 1.0, "#5FE3FF"), (160, 0.7, "#FF6FC8"), (640, 1.1, "#B58CFF"), (720, 0.8, "#5FE3FF")):
            art += crystal(x, 440, sc, c)
        art.append(band(452, [(5, 3), (3, 7)], "#072229", 1.1))
    else:
        defs.append(lin("wsky4", 0, 0, 0, h, [(0, "#3A1230"), (0.7, "#8E2A2E"), (1, "#C8502A")]))
        art.append(rect(0, 0, w, h, 0, fill="url(#wsky4)"))
        add_glow("wsun4", 620, 200, 140, 140, "#FFB36B", peak=0.5)
        art.append(circle(620, 200, 40, fill="#FFD08A", opacity=0.7))
        art.append(poly([(0, 420), (120, 250), (180, 300), (260, 200), (330, 420)], fill="#4A1628", opacity=0.9))
        art.append(band(420, [(10, 3), (5, 8)], "#FF8A2A", 0.4))
        art.append(band(440, [(6, 2), (3, 7)], "#3A1226", 1.5))
        for _ in range(30):
            art.append(circle(rnd.uniform(10, w - 10), rnd.uniform(20, 400), rnd.choice([1.8, 2.6, 3.4]), fill="#FFC15A",
                              opacity=rnd.uniform(0.35, 0.85)))
    # soft veil so the grid in front reads first, then the corners in the panel's colour
    art.append(rect(0, 0, w, h, 0, fill=WHITE, opacity=0.12 if k == 1 else 0.06))
    for cx, cy, sx, sy in ((0, 0, 1, 1), (w, 0, -1, 1), (0, h, 1, -1), (w, h, -1, -1)):
        art.append(path(f"M{cx} {cy} H{cx + sx * r} A{r} {r} 0 0 {1 if sx * sy < 0 else 0} {cx} {cy + sy * r} Z", fill=PANEL))
    art += [rect(2, 2, w - 4, h - 4, r - 2, fill="none", stroke=PANEL_SHADE, stroke_width=4),
            rect(4, 4, w - 8, 14, 7, fill=BLACK, opacity=0.10)]
    write(f"UI/level_well_{k}", w, h, art, defs=defs, slices=[28, 28, 28, 28])


def chapter_card(k):
    """400x280 chapter card: art window above, a cream plate below for the level range text."""
    w, h, r = 400, 280, 30
    plate_top = 202
    gid = f"c{k}sky"
    art = []
    defs = []
    x0, x1, y0 = 6, 394, 6
    rnd = random.Random(k * 7)

    def hills(base, amps, color, opacity=None, phase=0.0, step=8):
        pts = [(x0, plate_top + 4)]
        for i in range(0, int((x1 - x0) / step) + 1):
            x = x0 + i * step
            t = (x - x0) / (x1 - x0)
            y = base + sum(a * math.sin(2 * math.pi * (f * t) + phase + j) for j, (a, f) in enumerate(amps))
            pts.append((x, y))
        pts.append((x1, plate_top + 4))
        return poly(pts, fill=color, opacity=opacity)

    if k == 1:  # Dawn skies: sun, clouds, green hills
        defs.append(lin(gid, 0, 6, 0, 210, [(0, "#6F8BFF"), (0.55, "#FFB7A8"), (1, "#FFE3B3")]))
        g, shape = glow("c1sun", 270, 120, 110, 110, "#FFF1C4", peak=0.75)
        defs.append(g)
        art += [shape, circle(270, 120, 36, fill="#FFF6D8")]
        art += cloud_shapes(70, 70, 0.55) + cloud_shapes(286, 50, 0.4)
        art += [hills(170, [(10, 1.2), (6, 2.7)], "#9C8CE6", 0.8), hills(182, [(9, 1.6), (5, 3.3)], "#6CCBA6", phase=1.3),
                hills(194, [(6, 2.2), (3, 4.1)], "#48AE8C", phase=2.1)]
        # the round trees of the level's near layer
        for tx, ty, ts in ((40, 186, 0.8), (74, 190, 0.6), (236, 184, 0.9), (330, 188, 0.7), (362, 186, 0.55)):
            art += [rect(tx - 2.5 * ts, ty - 14 * ts, 5 * ts, 18 * ts, 1.5, fill="#3A6B55"),
                    circle(tx, ty - 22 * ts, 13 * ts, fill="#2F8F6E"), circle(tx - 3 * ts, ty - 25 * ts, 8 * ts, fill="#46B48A")]
        art += mini_player(120, 116, 0.5)
    elif k == 2:  # Nebula drift: night sky, ringed planet, stars
        defs.append(lin(gid, 0, 6, 0, 210, [(0, "#160F3A"), (0.6, "#3F2585"), (1, "#7A3FA8")]))
        for gid, gx, gy, grx, gry, gc, rot in (("c2n1", 130, 80, 130, 46, "#FF6FC8", -15), ("c2n2", 290, 150, 120, 40, "#5FE3FF", 10)):
            g, shape = glow(gid, gx, gy, grx, gry, gc, peak=0.3, rot=rot)
            defs.append(g)
            art.append(shape)
        for _ in range(36):
            x, y = rnd.uniform(20, 380), rnd.uniform(14, 190)
            art.append(circle(x, y, rnd.choice([1.2, 1.6, 2.2]), fill=WHITE, opacity=rnd.uniform(0.5, 1)))
        art += planet(285, 92, 34, "#FF9F6B", "#E0603C")
        art += [poly(star_points(80, 50, 9, 3, 4, rot=0), fill=WHITE), poly(star_points(200, 40, 6, 2, 4, rot=0), fill=WHITE)]
        art += [hills(186, [(12, 1.4), (8, 3.1)], "#2A1B5E", phase=0.5), hills(196, [(6, 2.5), (4, 5)], "#1B1245", phase=2.0)]
        # floating rocks, as in the level's near layer
        for rx, ry, rr in ((40, 150, 12), (196, 172, 9), (350, 160, 14)):
            art += [circle(rx, ry, rr, fill="#3A2A7A"), circle(rx - rr * 0.2, ry - rr * 0.2, rr * 0.8, fill="#4C3A92")]
        art += mini_player(130, 128, 0.5)
    elif k == 3:  # Crystal caverns: stalactites above, glowing crystals below
        defs.append(lin(gid, 0, 6, 0, 210, [(0, "#071D26"), (1, "#15606A")]))
        g, shape = glow("c3g", 200, 140, 190, 90, "#5FE3FF", peak=0.25)
        defs.append(g)
        art.append(shape)
        # stalactites hang from the straight part of the top edge, clear of the rounded corners
        for i, (x, wdt, ln) in enumerate([(48, 34, 50), (96, 26, 34), (150, 40, 64), (214, 28, 40), (262, 36, 56), (318, 30, 44), (358, 22, 30)]):
            art.append(poly([(x - wdt / 2, y0), (x + wdt / 2, y0), (x + 3, y0 + ln), (x - 3, y0 + ln)], fill="#0B2E38"))
            art.append(poly([(x - wdt / 2, y0), (x - wdt / 6, y0), (x - 1, y0 + ln - 6)], fill=WHITE, opacity=0.06))
        art.append(rect(x0 + r, y0, x1 - x0 - 2 * r, 10, fill="#0B2E38"))
        art += [hills(186, [(10, 1.1), (6, 2.9)], "#0E3D47", phase=0.2)]
        for x, s, c in [(70, 1.0, "#5FE3FF"), (112, 0.7, "#FF6FC8"), (300, 1.2, "#5FE3FF"), (342, 0.75, "#B58CFF"), (250, 0.6, "#FF6FC8")]:
            art += crystal(x, 198, s, c)
        art += mini_player(180, 112, 0.5)
    else:  # Ember forge: volcanic dusk, lava glow, embers
        defs.append(lin(gid, 0, 6, 0, 210, [(0, "#2A0C2C"), (0.55, "#8E2A2E"), (1, "#FF7A2A")]))
        g, shape = glow("c4sun", 300, 96, 80, 80, "#FFB36B", peak=0.55)
        g2, shape2 = glow("c4lava", 200, 200, 220, 50, "#FFB03A", peak=0.6)
        g3, shape3 = glow("c4crater", 150, 98, 30, 22, "#FF7A2A", peak=0.8)
        defs += [g, g2, g3]
        art += [shape, circle(300, 96, 26, fill="#FFD08A", opacity=0.7), shape3]
        art += [poly([(x0, 196), (70, 110), (110, 150), (150, 96), (200, 196)], fill="#3A1226"),
                poly([(170, 196), (250, 130), (300, 170), (350, 118), (x1, 160), (x1, 196)], fill="#4A1628")]
        art += [path("M143 98 L151 106 L147 122 L153 140 L158 120 L154 104 L158 98 Z", fill="#FF8A2A", opacity=0.9), shape2]
        art += [hills(192, [(5, 1.5), (3, 3.2)], "#FF8A2A", phase=0.4), hills(198, [(4, 2.1), (2, 4.6)], "#FFD04A", phase=1.7)]
        for _ in range(16):
            x, y = rnd.uniform(30, 370), rnd.uniform(30, 180)
            art.append(circle(x, y, rnd.choice([1.6, 2.2, 3]), fill="#FFC15A", opacity=rnd.uniform(0.5, 0.95)))
        art += mini_player(110, 70, 0.5)

    items = [
        rect(8, 16, 392, 262, r, fill=BLACK, opacity=0.25),
        rect(3, 3, 394, 270, r, fill=f"url(#{gid})"),
    ] + art + [
        # the plate covers the bottom of the art, so no shape needs clipping to the corners
        path(f"M3 {plate_top} H397 V{273 - r} A{r} {r} 0 0 1 {397 - r} 273 H{3 + r} A{r} {r} 0 0 1 3 {273 - r} Z",
             fill=PANEL_SHADE),
        path(f"M6 {plate_top} H394 V{262 - r} A{r - 3} {r - 3} 0 0 1 {397 - r} 259 H{3 + r} A{r - 3} {r - 3} 0 0 1 6 {262 - r} Z",
             fill=PANEL),
        rect(3, plate_top - 3, 394, 6, 0, fill=INK),
        rect(20, plate_top + 10, 360, 5, 2.5, fill=WHITE, opacity=0.8),
        rect(3, 3, 394, 270, r, fill="none", stroke=INK, stroke_width=6),
    ]
    write(f"UI/chapter_card_{k}", w, h, items, defs=defs)


# ---------------------------------------------------------------------------------------------
# Shared little drawings (clouds, planets, crystals, the player in miniature)
# ---------------------------------------------------------------------------------------------
def cloud_shapes(x, y, s, color=WHITE, shade="#E4E2F7", opacity=1.0):
    """A cloud 240*s wide with its flat base at y + 60*s; the shade shows along the bottom."""
    def blob(dy, c, shrink=0):
        return [rect(x + 10 * s, y + (20 + dy) * s, 220 * s, (40 - shrink) * s, 20 * s, fill=c),
                circle(x + 62 * s, y + (30 + dy) * s, (34 - shrink) * s, fill=c),
                circle(x + 118 * s, y + (12 + dy) * s, (44 - shrink) * s, fill=c),
                circle(x + 176 * s, y + (28 + dy) * s, (32 - shrink) * s, fill=c)]
    return [group(blob(0, shade) + blob(-6, color, 2), opacity=opacity if opacity != 1 else None)]


def planet(cx, cy, r, face, shade):
    return [
        ellipse(cx, cy, r * 1.9, r * 0.5, fill="none", stroke="#FFD8B0", stroke_width=r * 0.16, opacity=0.7,
                transform=f"rotate(-18 {cx} {cy})"),
        circle(cx, cy, r, fill=shade),
        circle(cx - r * 0.12, cy - r * 0.12, r * 0.86, fill=face),
        ellipse(cx - r * 0.2, cy + r * 0.25, r * 0.55, r * 0.12, fill=shade, opacity=0.35),
        ellipse(cx - r * 0.35, cy - r * 0.42, r * 0.25, r * 0.12, fill=WHITE, opacity=0.6, transform=f"rotate(-30 {cx - r * 0.35} {cy - r * 0.42})"),
        # the front half of the ring passes in front of the planet
        path(f"M{n(cx - r * 1.85)} {n(cy + r * 0.1)} A{n(r * 1.9)} {n(r * 0.5)} 0 0 0 {n(cx + r * 1.85)} {n(cy - r * 0.1)}",
             fill="none", stroke="#FFD8B0", stroke_width=r * 0.16, opacity=0.9, transform=f"rotate(-18 {cx} {cy})"),
    ]


def crystal(x, base, s, color):
    """A cluster of three crystal columns standing on base; s scales a 40x70 cluster. Scenery
    never ends in a point (docs/style.md): each column has a bevelled, flat top with rounded
    corners, so none of them reads as a spike."""
    def shard(dx, hgt, wdt, lean):
        bx = x + dx * s
        hw = wdt * s / 2
        top = base - hgt * s
        shoulder = base - hgt * s * 0.78
        outline = [(bx - hw, base), (bx - hw, shoulder), (bx - hw * 0.45 + lean * s, top),
                   (bx + hw * 0.45 + lean * s, top), (bx + hw, shoulder), (bx + hw, base)]
        face = [(bx - hw, base), (bx - hw, shoulder), (bx - hw * 0.45 + lean * s, top), (bx + lean * s * 0.5, top),
                (bx + lean * s * 0.3, base)]
        return [path(rounded_poly_path(outline, max(2.0, hw * 0.4)), fill=color, stroke=INK, stroke_width=2.5 * s,
                     stroke_linejoin="round"),
                path(rounded_poly_path(face, max(1.5, hw * 0.3)), fill=WHITE, opacity=0.35)]
    return ([circle(x, base - 26 * s, 34 * s, fill=color, opacity=0.16)] + shard(-14, 36, 18, -3) +
            shard(14, 30, 16, 3) + shard(0, 58, 22, 0))


def mini_player(cx, cy, s):
    """The hero at a small scale for chapter art, with a short flame trail."""
    def t(x, y):
        return cx + (x - 64) * s, cy + (y - 64) * s
    items = [
        ellipse(*t(8, 96), 34 * s, 9 * s, fill="#FFB42E", opacity=0.5, transform=f"rotate(30 {n(t(8, 96)[0])} {n(t(8, 96)[1])})"),
        ellipse(*t(20, 100), 14 * s, 6 * s, fill="#FFF0A8", opacity=0.9, transform=f"rotate(30 {n(t(20, 100)[0])} {n(t(20, 100)[1])})"),
        rect(*t(18, 42), 30 * s, 50 * s, 10 * s, fill=STEEL, stroke=INK, stroke_width=4 * s),
        circle(*t(70, 64), 44 * s, fill="#C9CFEF", stroke=INK, stroke_width=5 * s),
        circle(*t(66, 60), 38 * s, fill="#F6F7FF"),
        rect(*t(54, 40), 52 * s, 38 * s, 19 * s, fill="#28224F"),
        ellipse(*t(72, 58), 5 * s, 8 * s, fill="#6FF0FF"),
        ellipse(*t(90, 58), 5 * s, 8 * s, fill="#6FF0FF"),
    ]
    return [group(items)]


# ---------------------------------------------------------------------------------------------
# UI: the logo, ORVANTIS as stroked letter paths with an orbit around the O
# ---------------------------------------------------------------------------------------------
def logo():
    top, base = 58, 206
    mid = (top + base) / 2
    x = 70
    gap = 50
    # each entry: (width, path builder) with the letter's centre-line path from its left edge
    def O(x0):
        rx, ry = 52, (base - top) / 2
        cx = x0 + rx
        return (f"M{n(cx)} {n(top)} A{n(rx)} {n(ry)} 0 1 1 {n(cx - 0.1)} {n(top)} Z", 2 * rx)

    def R(x0):
        return (f"M{n(x0)} {base} V{top} H{n(x0 + 36)} A36 37 0 0 1 {n(x0 + 36)} {n(top + 74)} H{n(x0)} "
                f"M{n(x0 + 34)} {n(top + 74)} L{n(x0 + 76)} {base}", 76)

    def V(x0):
        return (f"M{n(x0)} {top} L{n(x0 + 44)} {base} L{n(x0 + 88)} {top}", 88)

    def A(x0):
        return (f"M{n(x0)} {base} L{n(x0 + 44)} {top} L{n(x0 + 88)} {base} M{n(x0 + 20)} {n(base - 44)} H{n(x0 + 68)}", 88)

    def N(x0):
        return (f"M{n(x0)} {base} V{top} L{n(x0 + 80)} {base} V{top}", 80)

    def T(x0):
        return (f"M{n(x0)} {top} H{n(x0 + 88)} M{n(x0 + 44)} {top} V{base}", 88)

    def I_(x0):
        return (f"M{n(x0)} {top} V{base}", 0)

    def S(x0):
        return (f"M{n(x0 + 76)} {n(top + 14)} C{n(x0 + 62)} {n(top - 6)} {n(x0 + 4)} {n(top - 8)} {n(x0 + 4)} {n(top + 36)} "
                f"C{n(x0 + 4)} {n(mid + 4)} {n(x0 + 80)} {n(mid - 6)} {n(x0 + 80)} {n(base - 38)} "
                f"C{n(x0 + 80)} {n(base + 10)} {n(x0 + 12)} {n(base + 8)} {n(x0)} {n(base - 16)}", 80)

    ds = []
    for f in (O, R, V, A, N, T, I_, S):
        d, wdt = f(x)
        ds.append(d)
        x += wdt + gap + (12 if f is O else 0)
    width = int(x - gap + 70)
    height = 280
    d_all = " ".join(ds)
    sw = 36
    cx_o, cy_o = 70 + 52, mid
    orbit_back = path(f"M{n(cx_o - 96)} {n(cy_o)} A96 30 0 0 1 {n(cx_o + 96)} {n(cy_o)}", fill="none", stroke=INK,
                      stroke_width=14, stroke_linecap="round", transform=f"rotate(-20 {n(cx_o)} {n(cy_o)})")
    orbit_back2 = path(f"M{n(cx_o - 96)} {n(cy_o)} A96 30 0 0 1 {n(cx_o + 96)} {n(cy_o)}", fill="none", stroke=SHIELD,
                       stroke_width=6, stroke_linecap="round", transform=f"rotate(-20 {n(cx_o)} {n(cy_o)})")
    orbit_front = path(f"M{n(cx_o - 96)} {n(cy_o)} A96 30 0 0 0 {n(cx_o + 96)} {n(cy_o)}", fill="none", stroke=INK,
                       stroke_width=14, stroke_linecap="round", transform=f"rotate(-20 {n(cx_o)} {n(cy_o)})")
    orbit_front2 = path(f"M{n(cx_o - 96)} {n(cy_o)} A96 30 0 0 0 {n(cx_o + 96)} {n(cy_o)}", fill="none", stroke=SHIELD,
                        stroke_width=6, stroke_linecap="round", transform=f"rotate(-20 {n(cx_o)} {n(cy_o)})")
    a = math.radians(-20)
    px, py = cx_o + 96 * math.cos(math.radians(35)), cy_o + 30 * math.sin(math.radians(35))
    px, py = cx_o + (px - cx_o) * math.cos(a) - (py - cy_o) * math.sin(a), cy_o + (px - cx_o) * math.sin(a) + (py - cy_o) * math.cos(a)
    defs = [lin("lg", 0, top - 20, 0, base + 20, [(0, "#FFF0A0"), (0.5, "#FFC23A"), (1, "#FF8A1C")])]
    items = [
        orbit_back, orbit_back2,
        # a lilac rim outside the ink keeps the title apart from the dark night background
        path(d_all, fill="none", stroke="#5A4FA8", stroke_width=sw + 30, stroke_linecap="round", stroke_linejoin="round",
             transform="translate(0 4)"),
        path(d_all, fill="none", stroke=BLACK, stroke_width=sw + 18, stroke_linecap="round", stroke_linejoin="round",
             opacity=0.3, transform="translate(4 14)"),
        path(d_all, fill="none", stroke=INK, stroke_width=sw + 18, stroke_linecap="round", stroke_linejoin="round",
             transform="translate(0 8)"),
        path(d_all, fill="none", stroke=INK, stroke_width=sw + 18, stroke_linecap="round", stroke_linejoin="round"),
        path(d_all, fill="none", stroke=PRIMARY_LIP, stroke_width=sw, stroke_linecap="round", stroke_linejoin="round",
             transform="translate(0 5)"),
        path(d_all, fill="none", stroke="url(#lg)", stroke_width=sw, stroke_linecap="round", stroke_linejoin="round"),
        path(d_all, fill="none", stroke=WHITE, stroke_width=10, stroke_linecap="round", stroke_linejoin="round",
             opacity=0.22, transform="translate(-5 -7)"),
        orbit_front, orbit_front2,
        circle(px, py, 15, fill=ACCENT, stroke=INK, stroke_width=5),
        circle(px - 4, py - 4, 4, fill=WHITE, opacity=0.8),
        poly(star_points(width - 40, 48, 20, 6, 4, rot=0), fill=WHITE),
        poly(star_points(width - 72, 24, 9, 3, 4, rot=0), fill=WHITE, opacity=0.8),
    ]
    write("UI/logo", width, height, items, defs=defs)


# ---------------------------------------------------------------------------------------------
# Game world sprites (sizes in metres: docs/style.md, "World sprites")
# ---------------------------------------------------------------------------------------------
def player_body():
    """128x128, faces right; the jetpack's two nozzles open at (20, 108) and (38, 108)."""
    items = [
        # jetpack behind the body
        path("M12 96 H28 L26 109 H14 Z", fill=STEEL_DARK, stroke=INK, stroke_width=4, stroke_linejoin="round"),
        path("M30 96 H46 L44 109 H32 Z", fill=STEEL_DARK, stroke=INK, stroke_width=4, stroke_linejoin="round"),
        rect(6, 36, 42, 64, 13, fill=STEEL_DARK, stroke=INK, stroke_width=5),
        rect(10, 40, 18, 54, 9, fill=STEEL, opacity=0.9),
        rect(13, 45, 6, 26, 3, fill=WHITE, opacity=0.45),
        rect(6, 80, 42, 8, 0, fill=PRIMARY, opacity=0.9),
        rect(6, 80, 42, 8, 0, fill="none", stroke=INK, stroke_width=3),
        # antenna
        path("M66 24 L58 9", fill="none", stroke=INK, stroke_width=5, stroke_linecap="round"),
        circle(57, 8, 6.5, fill=PRIMARY, stroke=INK, stroke_width=4),
        circle(55, 6, 2, fill=WHITE, opacity=0.9),
        # round body with a lower-right shade
        circle(72, 66, 45, fill="#C3C9EC"),
        circle(68, 62, 39, fill="#F7F8FF"),
        circle(72, 66, 45, fill="none", stroke=INK, stroke_width=5),
        # visor and eyes
        rect(56, 40, 58, 42, 21, fill=INK),
        rect(60, 44, 50, 34, 17, fill="#342D66"),
        ellipse(78, 60, 6, 9, fill="#6FF0FF"),
        ellipse(97, 60, 6, 9, fill="#6FF0FF"),
        circle(80, 56, 2.2, fill=WHITE),
        circle(99, 56, 2.2, fill=WHITE),
        path("M64 52 A14 14 0 0 1 74 45", fill="none", stroke=WHITE, stroke_width=3.5, stroke_linecap="round", opacity=0.55),
        ellipse(104, 88, 7, 4, fill=ACCENT, opacity=0.55),
        # shoulder bolt that holds the jetpack strap
        circle(44, 72, 9, fill=PRIMARY, stroke=INK, stroke_width=4),
        circle(42, 70, 3, fill=WHITE, opacity=0.7),
        # highlight on the dome
        path("M42 42 A34 34 0 0 1 60 27", fill="none", stroke=WHITE, stroke_width=5, stroke_linecap="round"),
    ]
    write("Game/player_body", 128, 128, items)


def flame():
    """48x96, the nozzle end at the top centre (24, 0); stretch it along y for stronger thrust."""
    def tear(w, h, y0):
        return f"M24 {n(y0)} C{n(24 + w)} {n(y0 + h * 0.2)} {n(24 + w * 0.9)} {n(y0 + h * 0.55)} 24 {n(y0 + h)} C{n(24 - w * 0.9)} {n(y0 + h * 0.55)} {n(24 - w)} {n(y0 + h * 0.2)} 24 {n(y0)} Z"
    items = [
        path(tear(22, 94, 1), fill="#FF5A36", opacity=0.45),
        path(tear(17, 80, 2), fill="#FF7A2A"),
        path(tear(12, 58, 3), fill=PRIMARY),
        path(tear(6.5, 34, 3), fill="#FFF3B8"),
    ]
    write("Game/flame", 48, 96, items)


def shield():
    items = [
        circle(96, 96, 90, fill=SHIELD, opacity=0.16),
        circle(96, 96, 90, fill="none", stroke=SHIELD, stroke_width=6, opacity=0.9),
        circle(96, 96, 80, fill="none", stroke=WHITE, stroke_width=3, opacity=0.25),
        path("M36 70 A66 66 0 0 1 82 32", fill="none", stroke=WHITE, stroke_width=10, stroke_linecap="round", opacity=0.75),
        circle(100, 27, 5, fill=WHITE, opacity=0.75),
        path("M150 136 A66 66 0 0 1 118 160", fill="none", stroke=WHITE, stroke_width=5, stroke_linecap="round", opacity=0.35),
    ]
    # a faint hexagon weave, each cell fully inside the bubble
    for q in range(-3, 4):
        for rr in range(-3, 4):
            cx = 96 + 26 * (q + rr / 2)
            cy = 96 + 22.5 * rr
            if math.hypot(cx - 96, cy - 96) < 66:
                hexp = [(cx + 12 * math.cos(math.radians(30 + 60 * i)), cy + 12 * math.sin(math.radians(30 + 60 * i))) for i in range(6)]
                items.insert(1, poly(hexp, fill="none", stroke=WHITE, stroke_width=1.5, opacity=0.16))
    write("Game/shield", 192, 192, items)


def spike():
    """128x128 tile of two spikes standing on a base plate; tiles left to right."""
    items = []
    for bx in (0, 64):
        tri = [(bx + 4, 108), (bx + 32, 14), (bx + 60, 108)]
        items += [
            poly(tri, fill=DANGER_LIP, stroke=INK, stroke_width=5, stroke_linejoin="round"),
            poly([(bx + 8, 106), (bx + 32, 24), (bx + 36, 106)], fill=DANGER),
            poly([(bx + 14, 96), (bx + 30, 38), (bx + 24, 96)], fill=DANGER_HI, opacity=0.8),
            poly([(bx + 32, 14), (bx + 27, 31), (bx + 37, 31)], fill=WHITE, opacity=0.85),
        ]
    items += [
        rect(-4, 104, 136, 22, 0, fill=STEEL_DARK, stroke=INK, stroke_width=5),
        rect(0, 108, 128, 5, 0, fill=STEEL_LIGHT, opacity=0.6),
        circle(16, 117, 3, fill=INK, opacity=0.5), circle(48, 117, 3, fill=INK, opacity=0.5),
        circle(80, 117, 3, fill=INK, opacity=0.5), circle(112, 117, 3, fill=INK, opacity=0.5),
    ]
    write("Game/spike", 128, 128, items)


def wall():
    """128x128 block, 1x1 m; tiles in both directions (each tile reads as one brick of the wall).
    Also nine-sliceable for long walls, border 32 on every side. The meadow's wall; the other
    worlds' come from world_walls."""
    wall_tile("Game/wall", "#5B529E", "#675EAE", WHITE, WHITE, rim_opacity=0.08, sheen_opacity=0.12, details=[
        # two diagonal sheens across the face, cut to the face's straight part
        poly(clip_poly(band, 22, 34, 106, 106), fill=WHITE, opacity=0.07)
        for band in ([(30, 110), (56, 110), (110, 56), (110, 30)], [(66, 110), (76, 110), (110, 76), (110, 66)])
    ])


# The first level's launch pad, drawn at its own size (tools/levels/build_levels.py,
# opening_ground) so that its lights stay round: 11.5 x 0.5 m at 128 px a metre. Its top 0.3 m
# stands above the floor; the rest is set into the floor, drawn over the floor's band.
LAUNCH_PAD_M = (11.5, 0.5)
LAUNCH_PAD_ABOVE_M = 0.3


def launch_pad():
    """The one solid that does not end a run, so it must not look like a wall: no red seam, no
    teeth, none of the walls' violet. A steel deck with a green lit top and a row of green
    landing lights, the friendly colours, and a beacon on its rounded end where the way starts."""
    w, h = round(LAUNCH_PAD_M[0] * 128), round(LAUNCH_PAD_M[1] * 128)
    floor = LAUNCH_PAD_ABOVE_M * 128
    lamp_y = (20 + floor) / 2 + 2
    items = [
        rect(0, 0, w, h, 16, fill=INK),
        rect(4, 4, w - 8, h - 8, 13, fill=STEEL),
        # the deck's lit face; below the floor's line the pad is in the shade of its socket
        rect(4, 20, w - 8, 5, 0, fill=STEEL_LIGHT, opacity=0.5),
        rect(4, floor, w - 8, h - floor - 8, 0, fill=STEEL_DARK),
        rect(4, floor, w - 8, 3, 0, fill=INK, opacity=0.4),
        rect(4, h - 14, w - 8, 6, 0, fill=INK, opacity=0.25),
        # the green deck the robot stands on
        rect(4, 4, w - 8, 16, 12, fill=SUCCESS),
        rect(16, 6.5, w - 32, 4, 2, fill=SUCCESS_HI, opacity=0.9),
        rect(4, 17.5, w - 8, 2.5, 0, fill=SUCCESS_LIP),
    ]
    # panel seams between the lights, a bolt on each side of a seam, the feet in the socket
    for x in range(128, w - 64, 128):
        items += [rect(x - 1.5, 21, 3, floor - 21, 1.5, fill=INK, opacity=0.3),
                  circle(x - 9, lamp_y, 2.4, fill=INK, opacity=0.4), circle(x + 9, lamp_y, 2.4, fill=INK, opacity=0.4),
                  rect(x - 10, floor + 6, 20, h - floor - 16, 4, fill=STEEL, opacity=0.6)]
    # landing lights, one a metre, halfway between the seams
    for x in range(64, w - 96, 128):
        items += [circle(x, lamp_y, 9, fill=SUCCESS_HI, opacity=0.4),
                  circle(x, lamp_y, 6, fill=SUCCESS_HI),
                  circle(x - 1.5, lamp_y - 1.5, 2.4, fill=WHITE)]
    # the beacon on the end of the pad: a bright lamp in a ring of steel
    bx = w - 30
    items += [circle(bx, lamp_y, 11, fill=INK),
              circle(bx, lamp_y, 8.5, fill=SUCCESS),
              circle(bx, lamp_y, 5, fill=SUCCESS_HI),
              circle(bx - 1.5, lamp_y - 1.5, 2.4, fill=WHITE)]
    write("Game/launch_pad", w, h, items)


def wall_tile(rel, face, inner, sheen, rim, details=(), rim_opacity=0.35, sheen_opacity=0.16):
    """A 128x128 wall tile in a world's colours: ink outline, lit top bevel, shaded bottom bevel,
    a red seam, an inner plate and bolts at the corners, nine-sliced with a border of 32. DETAILS
    are drawn on the inner plate (within 22..106)."""
    items = [
        rect(0, 0, 128, 128, 0, fill=INK),
        rect(4, 4, 120, 120, 14, fill=face),
        poly([(4, 18), (18, 4), (110, 4), (124, 18), (110, 18), (18, 18)], fill=WHITE, opacity=0.18),
        rect(4, 4, 120, 120, 14, fill="none", stroke=rim, stroke_width=3, opacity=rim_opacity),
        poly([(4, 110), (18, 124), (110, 124), (124, 110), (110, 110), (18, 110)], fill=BLACK, opacity=0.25),
        # a red seam just inside the outline: walls end a run, and red is what hurts
        rect(10, 10, 108, 108, 10, fill="none", stroke=DANGER, stroke_width=6, opacity=0.9),
        rect(18, 18, 92, 92, 8, fill=inner),
        rect(24, 24, 80, 8, 4, fill=sheen, opacity=sheen_opacity),
    ] + list(details) + [
        circle(14, 14, 3.5, fill=INK, opacity=0.45), circle(114, 14, 3.5, fill=INK, opacity=0.45),
        circle(14, 114, 3.5, fill=INK, opacity=0.45), circle(114, 114, 3.5, fill=INK, opacity=0.45),
    ]
    write(rel, 128, 128, items, slices=[32, 32, 32, 32])


def world_walls():
    """The wall tiles of the space, cave and volcano worlds (the meadow keeps `wall`). Walls
    are nine-sliced over blocks many metres long, so every detail sits in the 32 px border
    (corners and edges) and the middle stays a plain plate that stretches cleanly."""
    # space: a hull plate with running lights in its corners
    wall_tile("Game/wall_2", "#3A4486", "#46529C", "#A9CBFF", SHIELD, [
        rect(22, 22, 84, 4, 2, fill=INK, opacity=0.3),
        circle(24, 104, 5, fill=SHIELD, opacity=0.3), circle(24, 104, 2.6, fill="#CFFBFF"),
        circle(104, 104, 5, fill=SUCCESS, opacity=0.3), circle(104, 104, 2.6, fill=SUCCESS_HI),
    ])
    # crystal cave: teal stone with shards of crystal grown into its corners
    wall_tile("Game/wall_3", "#245E68", "#2C6E79", "#9FF3FF", "#5FE3FF", [
        poly([(20, 108), (25, 88), (30, 108)], fill="#5FE3FF", opacity=0.6),
        poly([(26, 108), (30, 96), (34, 108)], fill="#B58CFF", opacity=0.55),
        poly([(98, 108), (103, 92), (108, 108)], fill="#FF6FC8", opacity=0.5),
        path("M20 30 L28 24 L34 28", fill="none", stroke=INK, stroke_width=3, opacity=0.3, stroke_linecap="round"),
    ])
    # volcano: dark basalt with glowing seams at its corners
    seams = []
    for d in ("M20 104 L27 96 L24 88", "M108 24 L100 30 L104 38", "M108 104 L101 98"):
        seams += [path(d, fill="none", stroke="#FF8A2A", stroke_width=4.5, stroke_linecap="round",
                       stroke_linejoin="round", opacity=0.85),
                  path(d, fill="none", stroke="#FFE08A", stroke_width=1.8, stroke_linecap="round",
                       stroke_linejoin="round")]
    wall_tile("Game/wall_4", "#3A1828", "#47202F", "#FFB36B", "#FF8A2A", seams)


def world_clouds():
    """The drifting pieces of each world's scenery, 256x128 like `cloud`."""
    g1, s1 = glow("nw1", 128, 64, 120, 40, "#FF9AE0", peak=0.6, rot=-8)
    g2, s2 = glow("nw2", 150, 70, 80, 26, "#A9E8FF", peak=0.55, rot=6)
    write("Game/nebula_wisp", 256, 128, [s1, s2, circle(96, 58, 3, fill=WHITE, opacity=0.8),
                                          circle(170, 76, 2, fill=WHITE, opacity=0.7)], defs=[g1, g2])
    g, s = glow("mist", 128, 70, 124, 44, "#9FF3FF", peak=0.45)
    write("Game/cave_mist", 256, 128, [s] + cloud_shapes(28, 40, 0.82, color="#7FD6DE", shade="#4FA7B3", opacity=0.35),
          defs=[g])
    write("Game/smoke", 256, 128, cloud_shapes(8, 36, 1.0, color="#5A2C3C", shade="#3A1628", opacity=0.8) +
          [ellipse(128, 100, 90, 8, fill="#FF8A2A", opacity=0.25)])


def world_decoration():
    """Scenery pieces that build_levels.py scatters over the sections (tools/levels/worlds.py).
    None is ever solid; they keep soft colours and thin outlines so nothing reads as a hazard."""
    # meadow: flowers and grass standing on their base line (y = height), a butterfly, a bird
    def blade(x, h, lean, c, base=64, w=7):
        # a thick stroke with round caps: a leaf, never a point
        return path(f"M{n(x)} {n(base + w / 2)} Q{n(x + lean * 0.4)} {n(base - h * 0.6)} {n(x + lean)} {n(base - h + w / 2)}",
                    fill="none", stroke=c, stroke_width=w, stroke_linecap="round")
    fl = [blade(x, h, l, c) for x, h, l, c in ((14, 30, -6, "#3E8F74"), (30, 40, 4, "#47A186"), (52, 26, -3, "#3E8F74"),
                                                (74, 44, 6, "#47A186"), (96, 30, -5, "#3E8F74"), (114, 36, 5, "#47A186"))]
    for x, y, c in ((30, 24, "#FF9AC8"), (76, 20, "#FFF0A8"), (104, 32, WHITE)):
        fl += [path(f"M{x} 64 L{x} {y}", stroke="#2F8F6E", stroke_width=3, fill="none")]
        fl += [circle(x + 6 * math.cos(a), y + 6 * math.sin(a), 5, fill=c, stroke=INK, stroke_width=1.5)
               for a in (0, 1.26, 2.51, 3.77, 5.03)]
        fl += [circle(x, y, 3.5, fill=PRIMARY, stroke=INK, stroke_width=1.5)]
    write("Game/deco_flowers", 128, 64, fl)
    write("Game/deco_grass", 128, 48, [
        blade(x, h, l, c, base=48, w=8) for x, h, l, c in (
            (10, 26, -5, "#47A186"), (22, 36, 3, "#5BB598"), (36, 22, 6, "#3E8F74"), (50, 32, -4, "#5BB598"),
            (64, 40, 2, "#47A186"), (78, 26, 5, "#3E8F74"), (92, 34, -6, "#5BB598"), (106, 24, 3, "#47A186"),
            (118, 30, -3, "#3E8F74"))])
    write("Game/deco_butterfly", 64, 64, [
        ellipse(22, 26, 16, 13, fill=WHITE, stroke=INK, stroke_width=2.5, transform="rotate(-20 22 26)"),
        ellipse(42, 26, 16, 13, fill=WHITE, stroke=INK, stroke_width=2.5, transform="rotate(20 42 26)"),
        ellipse(24, 42, 11, 9, fill="#E8E4F4", stroke=INK, stroke_width=2.5, transform="rotate(25 24 42)"),
        ellipse(40, 42, 11, 9, fill="#E8E4F4", stroke=INK, stroke_width=2.5, transform="rotate(-25 40 42)"),
        circle(20, 24, 4, fill=WHITE, opacity=0.9), circle(44, 24, 4, fill=WHITE, opacity=0.9),
        rect(29.5, 20, 5, 30, 2.5, fill=INK),
        path("M31 21 Q26 10 22 8 M33 21 Q38 10 42 8", fill="none", stroke=INK, stroke_width=2, stroke_linecap="round"),
    ])
    write("Game/deco_bird", 64, 32, [
        path("M4 12 Q16 2 32 18 Q48 2 60 12 Q48 8 32 26 Q16 8 4 12 Z", fill="#4A3F8A", opacity=0.75)])

    # space: a beacon mast standing on a hull, a twinkle, a comet, a small satellite
    write("Game/deco_beacon", 64, 96, [
        rect(24, 76, 16, 20, 3, fill=STEEL_DARK, stroke=INK, stroke_width=3),
        rect(30, 26, 4, 52, 2, fill=STEEL, stroke=INK, stroke_width=1.5),
        path("M32 44 L18 36 M32 56 L46 48", stroke=STEEL, stroke_width=3, fill="none", stroke_linecap="round"),
        circle(32, 20, 14, fill=SUCCESS, opacity=0.25), circle(32, 20, 7, fill=SUCCESS_HI, stroke=INK, stroke_width=2.5),
        circle(30, 18, 2, fill=WHITE),
    ])
    write("Game/deco_sparkle", 64, 64, [
        circle(32, 32, 20, fill=WHITE, opacity=0.12),
        path("M32 4 Q34 30 60 32 Q34 34 32 60 Q30 34 4 32 Q30 30 32 4 Z", fill=WHITE, opacity=0.95),
        circle(32, 32, 4, fill=WHITE)])
    gc = lin("comet", 0, 32, 176, 32, [(0, "#5FE3FF", 0), (0.75, "#A9E8FF", 0.55), (1, WHITE, 0.9)])
    write("Game/deco_comet", 192, 64, [
        path("M4 30 Q90 22 172 26 Q180 32 172 38 Q90 42 4 34 Z", fill="url(#comet)"),
        circle(174, 32, 13, fill="#A9E8FF", opacity=0.4), circle(174, 32, 8, fill=WHITE)], defs=[gc])
    write("Game/deco_satellite", 144, 96, [
        rect(4, 30, 44, 36, 4, fill="#4D8DFF", stroke=INK, stroke_width=3, opacity=0.85),
        path("M18 30 V66 M32 30 V66 M4 48 H48", stroke="#2F5ECF", stroke_width=2.5, fill="none"),
        rect(96, 30, 44, 36, 4, fill="#4D8DFF", stroke=INK, stroke_width=3, opacity=0.85),
        path("M110 30 V66 M124 30 V66 M96 48 H140", stroke="#2F5ECF", stroke_width=2.5, fill="none"),
        rect(48, 45, 48, 6, 0, fill=STEEL_DARK),
        rect(56, 28, 32, 40, 8, fill=STEEL, stroke=INK, stroke_width=3.5),
        rect(60, 32, 10, 30, 5, fill=WHITE, opacity=0.35),
        path("M72 28 L72 12", stroke=INK, stroke_width=3, fill="none", stroke_linecap="round"),
        circle(72, 10, 5, fill=PRIMARY, stroke=INK, stroke_width=2),
    ])

    # crystal cave: a crystal cluster (white, tinted per piece), glow-worm threads, a mote
    write("Game/deco_crystals", 96, 96, [circle(48, 66, 40, fill=WHITE, opacity=0.14)] +
          crystal(48, 96, 1.25, "#F2FBFF"))
    gw = []
    for x, ln in ((14, 96), (30, 70), (46, 118), (58, 84)):
        gw.append(path(f"M{x} 0 L{x} {ln}", stroke="#9FF3FF", stroke_width=1.6, fill="none", opacity=0.55))
        for i in range(3):
            y = ln - i * 16
            gw.append(circle(x, y, 6 - i * 1.4, fill="#5FE3FF", opacity=0.22))
            gw.append(circle(x, y, 3 - i * 0.6, fill="#CFFBFF"))
    write("Game/deco_glowworms", 64, 128, gw)
    write("Game/deco_mote", 48, 48, [circle(24, 24, 22, fill=WHITE, opacity=0.12), circle(24, 24, 13, fill=WHITE, opacity=0.25),
                                      circle(24, 24, 6, fill=WHITE)])

    # volcano: cinders on the ground, a hanging chain and lantern, an ember, a puff of ash
    cin = []
    for x, w, h in ((20, 30, 18), (52, 40, 26), (84, 26, 14), (108, 30, 20)):
        cin += [path(f"M{x - w / 2} 48 Q{x - w / 2} {48 - h} {x} {48 - h} Q{x + w / 2} {48 - h} {x + w / 2} 48 Z",
                     fill="#2A0C1C", stroke=INK, stroke_width=2),
                path(f"M{x - w / 4} {48 - h * 0.35} L{x} {48 - h * 0.6} L{x + w / 5} {48 - h * 0.3}", fill="none",
                     stroke="#FF8A2A", stroke_width=2.5, stroke_linecap="round", stroke_linejoin="round")]
    write("Game/deco_cinders", 128, 48, cin)
    ch = []
    for i in range(5):
        y = 4 + i * 12
        ch.append(ellipse(24, y + 6, 4, 7, fill="none", stroke=STEEL_DARK, stroke_width=3))
    ch += [rect(14, 66, 20, 6, 2, fill=STEEL_DARK, stroke=INK, stroke_width=2),
           circle(24, 82, 14, fill="#FFB36B", opacity=0.25),
           rect(15, 70, 18, 20, 5, fill="#FFC15A", stroke=INK, stroke_width=2.5),
           rect(19, 74, 4, 12, 2, fill=WHITE, opacity=0.6),
           rect(14, 88, 20, 5, 2, fill=STEEL_DARK, stroke=INK, stroke_width=2)]
    write("Game/deco_lantern", 48, 96, ch)
    write("Game/deco_ember", 32, 32, [circle(16, 16, 15, fill=WHITE, opacity=0.18), circle(16, 16, 8, fill=WHITE, opacity=0.5),
                                       circle(16, 16, 4.5, fill=WHITE)])
    write("Game/deco_ash", 144, 96, cloud_shapes(6, 20, 0.55, color="#6A3A48", shade="#4A2434", opacity=0.55))

    # Inlays: texture set into the middle of large rock outlines, in light and shade of whatever
    # fill they lie on, so they keep the rock looking like rock.
    peb = []
    for x, y, rx, ry in ((22, 40, 14, 9), (52, 28, 18, 11), (86, 42, 13, 8), (110, 26, 10, 7), (70, 52, 8, 5)):
        peb += [ellipse(x + 2, y + 3, rx, ry, fill=BLACK, opacity=0.18), ellipse(x, y, rx, ry, fill=WHITE, opacity=0.14),
                ellipse(x - rx * 0.3, y - ry * 0.35, rx * 0.45, ry * 0.3, fill=WHITE, opacity=0.2)]
    write("Game/deco_pebbles", 128, 64, peb)
    write("Game/deco_crater", 96, 64, [
        ellipse(48, 34, 40, 24, fill=BLACK, opacity=0.2), ellipse(48, 30, 36, 20, fill=WHITE, opacity=0.1),
        ellipse(50, 34, 28, 14, fill=BLACK, opacity=0.22),
        path("M20 30 A28 16 0 0 1 76 26", fill="none", stroke=WHITE, stroke_width=3, opacity=0.25, stroke_linecap="round"),
        circle(84, 50, 5, fill=BLACK, opacity=0.2), circle(14, 48, 3.5, fill=BLACK, opacity=0.18)])
    vein = [path("M6 40 Q40 30 64 36 T122 28", fill="none", stroke=BLACK, stroke_width=6, opacity=0.2, stroke_linecap="round")]
    for x, y, h, c in ((30, 36, 22, "#5FE3FF"), (52, 35, 30, "#B58CFF"), (74, 35, 18, "#5FE3FF"), (98, 31, 24, "#FF6FC8")):
        vein += [circle(x, y - h * 0.4, h * 0.7, fill=c, opacity=0.14),
                 ellipse(x, y - h * 0.3, 6.5, h * 0.32, fill=c, opacity=0.75, stroke=INK, stroke_width=1.5),
                 ellipse(x - 2, y - h * 0.4, 2.5, h * 0.15, fill=WHITE, opacity=0.4)]
    write("Game/deco_vein", 128, 64, vein)
    crack = "M4 36 C20 34 26 30 38 32 S56 40 70 34 S92 28 104 32 S118 36 124 33"
    write("Game/deco_magma", 128, 64, [
        path(crack, fill="none", stroke="#FF8A2A", stroke_width=12, opacity=0.25, stroke_linecap="round", stroke_linejoin="round"),
        path(crack, fill="none", stroke="#FF8A2A", stroke_width=5, opacity=0.9, stroke_linecap="round", stroke_linejoin="round"),
        path(crack, fill="none", stroke="#FFE08A", stroke_width=2, stroke_linecap="round", stroke_linejoin="round"),
        path("M38 32 Q44 42 42 52 M86 31 Q82 22 86 12", fill="none", stroke="#FF8A2A", stroke_width=3, opacity=0.7,
             stroke_linecap="round")])


def saw():
    """256x256 blade, 2 m across; spin it about its centre."""
    c = 128
    teeth = 18
    pts = []
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        b = 2 * math.pi * (i + 0.62) / teeth
        pts.append((c + 100 * math.cos(a), c + 100 * math.sin(a)))
        pts.append((c + 124 * math.cos(b), c + 124 * math.sin(b)))
    items = [
        poly(pts, fill=STEEL_LIGHT, stroke=INK, stroke_width=6, stroke_linejoin="round"),
        circle(c, c, 98, fill=STEEL),
        circle(c, c, 84, fill=DANGER, stroke=INK, stroke_width=5),
        circle(c, c, 70, fill=DANGER_LIP),
    ]
    for i in range(6):
        a = 2 * math.pi * i / 6
        items.append(path(f"M{n(c + 40 * math.cos(a))} {n(c + 40 * math.sin(a))} A40 40 0 0 1 {n(c + 40 * math.cos(a + 0.6))} {n(c + 40 * math.sin(a + 0.6))}",
                          fill="none", stroke=WHITE, stroke_width=6, stroke_linecap="round", opacity=0.35))
        items.append(circle(c + 56 * math.cos(a + 0.3), c + 56 * math.sin(a + 0.3), 7, fill=INK, opacity=0.45))
    items += [
        path(f"M{c - 80} {c - 30} A86 86 0 0 1 {c - 30} {c - 80}", fill="none", stroke=WHITE, stroke_width=7, stroke_linecap="round", opacity=0.5),
        circle(c, c, 26, fill=STEEL_DARK, stroke=INK, stroke_width=5),
        circle(c, c, 10, fill=INK),
        circle(c - 8, c - 8, 4, fill=WHITE, opacity=0.6),
    ]
    write("Game/saw", 256, 256, items)


def moving_block():
    """256x128, 2x1 m, with hazard stripes top and bottom and arrows in the middle."""
    items = [
        rect(2, 2, 252, 124, 18, fill=INK),
        rect(6, 6, 244, 116, 14, fill="#3C4A8E"),
        rect(6, 30, 244, 68, 0, fill="#4E5DAE"),
    ]
    for band in ((14, 22, 242, 30), (14, 98, 242, 114)):
        bx0, by0, bx1, by1 = band
        items.append(rect(bx0, by0, bx1 - bx0, by1 - by0, 4, fill=INK))
        for i in range(-2, 14):
            x = bx0 + i * 22
            stripe = [(x, by1), (x + 11, by1), (x + 11 + (by1 - by0), by0), (x + (by1 - by0), by0)]
            cut = clip_poly(stripe, bx0 + 2, by0, bx1 - 2, by1)
            if len(cut) >= 3:
                items.append(poly(cut, fill=PRIMARY))
    items += [
        rect(20, 36, 216, 5, 2.5, fill=WHITE, opacity=0.15),
    ]
    # The arrows say which way it travels: along its length, or up and down.
    along = [
        poly([(74, 64), (100, 44), (100, 84)], fill=WHITE, opacity=0.9, stroke=WHITE, stroke_width=6, stroke_linejoin="round"),
        poly([(182, 64), (156, 44), (156, 84)], fill=WHITE, opacity=0.9, stroke=WHITE, stroke_width=6, stroke_linejoin="round"),
        rect(112, 54, 32, 20, 10, fill=WHITE, opacity=0.9),
    ]
    across = [
        poly([(128, 36), (110, 56), (146, 56)], fill=WHITE, opacity=0.9, stroke=WHITE, stroke_width=6, stroke_linejoin="round"),
        poly([(128, 92), (110, 72), (146, 72)], fill=WHITE, opacity=0.9, stroke=WHITE, stroke_width=6, stroke_linejoin="round"),
        rect(60, 56, 20, 16, 8, fill=WHITE, opacity=0.6), rect(176, 56, 20, 16, 8, fill=WHITE, opacity=0.6),
    ]
    write("Game/moving_block", 256, 128, items + along)
    write("Game/moving_block_v", 256, 128, items + across)


def laser():
    """Emitter 64x64 (0.5 m) shooting to the right from (60, 32); beam 64x32, 0.25 m thick,
    stretched along x between two emitters (rotate both for a vertical gate)."""
    em = [
        rect(2, 8, 40, 48, 10, fill=STEEL_DARK, stroke=INK, stroke_width=5),
        rect(6, 12, 12, 40, 6, fill=STEEL, opacity=0.8),
        rect(8, 14, 4, 20, 2, fill=WHITE, opacity=0.5),
        rect(36, 18, 18, 28, 6, fill=STEEL, stroke=INK, stroke_width=4),
        circle(56, 32, 13, fill=DANGER, opacity=0.3),
        circle(52, 32, 9, fill=DANGER, stroke=INK, stroke_width=4),
        circle(52, 32, 4, fill=WHITE),
        circle(14, 48, 2.5, fill=SUCCESS),
    ]
    write("Game/laser_emitter", 64, 64, em)
    beam = [
        rect(0, 0, 64, 32, 0, fill=DANGER, opacity=0.22),
        rect(0, 6, 64, 20, 0, fill=DANGER, opacity=0.45),
        rect(0, 11, 64, 10, 0, fill="#FF8A96"),
        rect(0, 14, 64, 4, 0, fill=WHITE),
    ]
    write("Game/laser_beam", 64, 32, beam)


def checkpoint():
    """256x256 ring gate, 2 m; the black hole (black_hole, 192 px) turns inside it."""
    c = 128
    items = [
        circle(c, c, 116, fill="none", stroke=INK, stroke_width=30),
        circle(c, c, 116, fill="none", stroke=STEEL, stroke_width=20),
        path(f"M{c - 108} {c - 20} A110 110 0 0 1 {c - 20} {c - 108}", fill="none", stroke=WHITE, stroke_width=6, stroke_linecap="round", opacity=0.55),
        circle(c, c, 100, fill="none", stroke=INK, stroke_width=4),
        circle(c, c, 96, fill="none", stroke=SHIELD, stroke_width=4, opacity=0.5),
    ]
    for i in range(8):
        a = 2 * math.pi * i / 8 - math.pi / 2
        x, y = c + 116 * math.cos(a), c + 116 * math.sin(a)
        items += [circle(x, y, 10, fill=INK), circle(x, y, 6.5, fill=SUCCESS if i % 2 == 0 else PRIMARY),
                  circle(x - 2, y - 2, 2, fill=WHITE, opacity=0.8)]
    write("Game/checkpoint", 256, 256, items)


def black_hole():
    """192x192 swirl to spin about its centre (clockwise looks like falling in)."""
    c = 96
    g, halo = glow("bhhalo", c, c, 96, 96, "#8A4DFF", peak=0.55)
    items = [halo, circle(c, c, 70, fill="#2A1260", opacity=0.55)]
    arms = 5
    colours = ["#B58CFF", "#FF6FC8", "#5FE3FF", "#B58CFF", "#FF6FC8"]
    for k in range(arms):
        outer, inner = [], []
        for i in range(0, 49):
            t = i / 48
            ang = 2 * math.pi * k / arms + t * 3.4
            rr = 86 - 66 * t
            # thin at the rim, widest a third of the way in, thin again at the core
            wdt = 1 + 11 * math.sin(math.pi * min(1.0, t * 1.5)) * (1 - 0.55 * t)
            outer.append((c + (rr + wdt) * math.cos(ang), c + (rr + wdt) * math.sin(ang)))
            inner.append((c + (rr - wdt) * math.cos(ang), c + (rr - wdt) * math.sin(ang)))
        items.append(poly(outer + inner[::-1], fill=colours[k], opacity=0.8))
    items += [
        circle(c, c, 31, fill="#FFD8FF", opacity=0.14),
        circle(c, c, 25, fill="#0A0620"),
        circle(c, c, 25, fill="none", stroke="#FFD8FF", stroke_width=3, opacity=0.85),
        path(f"M{c - 16} {c - 8} A18 18 0 0 1 {c - 4} {c - 17}", fill="none", stroke=WHITE, stroke_width=2.5,
             stroke_linecap="round", opacity=0.5),
    ]
    write("Game/black_hole", 192, 192, items, defs=[g])


def door(open_):
    """192x256, 1.5x2 m; the player flies into the middle at the end of the level."""
    items = [
        ellipse(96, 248, 86, 8, fill=BLACK, opacity=0.25),
        path("M10 250 V92 A86 86 0 0 1 182 92 V250 Z", fill=STEEL_DARK, stroke=INK, stroke_width=6, stroke_linejoin="round"),
        path("M16 92 A80 80 0 0 1 70 18", fill="none", stroke=WHITE, stroke_width=5, stroke_linecap="round", opacity=0.4),
        path("M30 250 V96 A66 66 0 0 1 162 96 V250 Z", fill=INK),
    ]
    if not open_:
        items += [
            path("M34 250 V96 A62 62 0 0 1 94 34 V250 Z", fill="#4E5DAE"),
            path("M98 250 V34 A62 62 0 0 1 158 96 V250 Z", fill="#4E5DAE"),
            path("M40 240 V98 A54 54 0 0 1 88 42 V60 A40 40 0 0 0 54 98 V240 Z", fill=WHITE, opacity=0.12),
            rect(82, 140, 8, 40, 4, fill=PRIMARY, stroke=INK, stroke_width=3),
            rect(102, 140, 8, 40, 4, fill=PRIMARY, stroke=INK, stroke_width=3),
        ]
    else:
        items += [
            path("M34 250 V96 A62 62 0 0 1 158 96 V250 Z", fill="#FFF3C4"),
            path("M50 250 V104 A46 46 0 0 1 142 104 V250 Z", fill=WHITE),
            path("M34 250 V96 A62 62 0 0 1 46 60 V250 Z", fill="#4E5DAE"),
            path("M158 250 V96 A62 62 0 0 0 146 60 V250 Z", fill="#4E5DAE"),
        ]
    items += [
        poly(star_points(96, 60, 18, 8) if not open_ else star_points(96, 60, 20, 9), fill=GOLD, stroke=INK, stroke_width=4, stroke_linejoin="round"),
        circle(20, 120, 5, fill=SUCCESS if open_ else PRIMARY, stroke=INK, stroke_width=2.5),
        circle(172, 120, 5, fill=SUCCESS if open_ else PRIMARY, stroke=INK, stroke_width=2.5),
        circle(20, 160, 5, fill=SUCCESS if open_ else PRIMARY, stroke=INK, stroke_width=2.5),
        circle(172, 160, 5, fill=SUCCESS if open_ else PRIMARY, stroke=INK, stroke_width=2.5),
        rect(4, 244, 184, 10, 4, fill=STEEL, stroke=INK, stroke_width=4),
    ]
    write("Game/door_open" if open_ else "Game/door", 192, 256, items)


def cloud():
    write("Game/cloud", 256, 128, cloud_shapes(8, 36, 1.0))


def particles():
    write("Game/particle_star", 64, 64, [
        circle(32, 32, 26, fill=WHITE, opacity=0.12), circle(32, 32, 16, fill=WHITE, opacity=0.2),
        path("M32 2 Q35 29 62 32 Q35 35 32 62 Q29 35 2 32 Q29 29 32 2 Z", fill=WHITE)])
    write("Game/particle_dot", 32, 32, [circle(16, 16, 15, fill=WHITE, opacity=0.2), circle(16, 16, 11, fill=WHITE, opacity=0.45),
                                        circle(16, 16, 7.5, fill=WHITE)])
    write("Game/confetti", 32, 16, [rect(1, 1, 30, 14, 3, fill=WHITE), rect(1, 9, 30, 6, 3, fill=BLACK, opacity=0.12)])
    write("Game/ripple", 128, 128, [circle(64, 64, 58, fill="none", stroke=WHITE, stroke_width=7),
                                    circle(64, 64, 46, fill="none", stroke=WHITE, stroke_width=3, opacity=0.45),
                                    circle(64, 64, 58, fill=WHITE, opacity=0.08)])


# ---------------------------------------------------------------------------------------------
# Backdrops: 1920x1080 far layers, and 1920x540 near layers that tile left to right
# ---------------------------------------------------------------------------------------------
BW, BH = 1920, 1080


def ridge(base, amps, color, width=BW, bottom=None, opacity=None, step=24, phase=0.0):
    """A silhouette whose outline repeats every `width` pixels (whole sine periods only), so
    near layers tile without a seam."""
    bottom = BH if bottom is None else bottom
    pts = [(0, bottom)]
    for i in range(0, width // step + 1):
        x = i * step
        y = base + sum(a * math.sin(2 * math.pi * f * x / width + phase + j * 1.7) for j, (a, f) in enumerate(amps))
        pts.append((x, y))
    pts.append((width, bottom))
    return poly(pts, fill=color, opacity=opacity)


# Each world's far backdrop comes in several moods (time of day, weather, palette) and its near
# layer in several set pieces; tools/levels/worlds.py hands them to the levels of the world in
# turn, so that neighbouring levels never look alike. The first mood and set piece of a world keep
# the plain names (background_N, background_N_layer) that the chapter art is drawn after.
MOODS = {
    1: {
        "dawn": dict(sky=[(0, "#5F7CF0"), (0.5, "#B9A4F0"), (0.78, "#FFC2A8"), (1, "#FFE2B4")],
                     sun=(1380, 640, 112, "#FFF6DA", "#FFF1C4"), cloud="#FFFFFF", cloud_shade="#E4E2F7",
                     mountains="#A597E8", rim="#FFFFFF", hills=("#7FC9B0", "#5BB598", "#47A186")),
        "noon": dict(sky=[(0, "#3E7FE8"), (0.6, "#8CC4FF"), (1, "#D9F1FF")],
                     sun=(420, 200, 84, "#FFFCEE", "#FFF6C8"), cloud="#FFFFFF", cloud_shade="#D6E4F7",
                     mountains="#8DA6E6", rim="#FFFFFF", hills=("#92D69A", "#6CC283", "#52AE70")),
        "rain": dict(sky=[(0, "#4F5886"), (0.6, "#8088B0"), (1, "#AEB4CE")], sun=None,
                     cloud="#C5C9DE", cloud_shade="#9399BC", clouds_many=True,
                     mountains="#767AA8", rim=None, hills=("#6AA596", "#559483", "#448272"), rain=True),
        "sunset": dict(sky=[(0, "#3B2E86"), (0.45, "#C25A9E"), (0.75, "#FF8E6B"), (1, "#FFC37A")],
                       sun=(980, 780, 150, "#FFE2A4", "#FFB070"), cloud="#FFD3C4", cloud_shade="#E89AAE",
                       mountains="#7E5AA8", rim="#FFB08A", hills=("#5E9C8A", "#4A8877", "#3A7465")),
        "night": dict(sky=[(0, "#0E1340"), (0.6, "#282C76"), (1, "#4A3E8C")], sun=None, moon=(1480, 230, 72),
                      stars=130, cloud="#5A5F9E", cloud_shade="#3E4280", cloud_opacity=0.55,
                      mountains="#3C3A7A", rim="#9FA8FF", hills=("#2F5E68", "#254F5A", "#1C424C"), fireflies=True),
    },
    2: {
        "violet": dict(sky=[(0, "#0E0A2C"), (0.6, "#2C1A6A"), (1, "#5B2E8F")],
                       glows=(("#FF6FC8", 0.28), ("#5FE3FF", 0.22), ("#B58CFF", 0.25)),
                       planet=(1450, 300, 120, "#FF9F6B", "#E0603C"), moon=(380, 640), ridges=("#23165A", "#170E40")),
        "teal": dict(sky=[(0, "#04141F"), (0.6, "#0B3A55"), (1, "#1B6A7A")],
                     glows=(("#5FE3FF", 0.3), ("#34D488", 0.2), ("#4D8DFF", 0.25)),
                     planet=(420, 280, 150, "#7FB8FF", "#3F6FD0"), moon=(1520, 560), ridges=("#0C2A40", "#071C2E")),
        "ember": dict(sky=[(0, "#1A0820"), (0.6, "#4A1438"), (1, "#8A2E4A")],
                      glows=(("#FFB42E", 0.22), ("#FF5FA8", 0.25), ("#FF8A3D", 0.2)),
                      planet=(1000, 230, 96, "#FFD23F", "#E5961A"), moon=(1680, 700), ridges=("#2E0E2A", "#1E0820")),
        "aurora": dict(sky=[(0, "#050818"), (0.6, "#101E48"), (1, "#1E2F6A")],
                       glows=(("#34D488", 0.3), ("#5FE3FF", 0.2), ("#B58CFF", 0.22)),
                       planet=(1560, 520, 64, "#D5DAF0", "#9AA3CC"), galaxy=(620, 300), ridges=("#0E1636", "#080E26")),
    },
    3: {
        "teal": dict(sky=[(0, "#05161D"), (0.5, "#0C3A44"), (1, "#135A63")], glow="#5FE3FF", back="#0A2A33",
                     ceil="#071E25", ridges=("#0C3540", "#082830"), crystals=("#5FE3FF", "#FF6FC8", "#B58CFF"),
                     motes="#9FF3FF"),
        "amethyst": dict(sky=[(0, "#140A24"), (0.5, "#32185A"), (1, "#4E2A7E")], glow="#B58CFF", back="#241040",
                         ceil="#180A2E", ridges=("#2A1550", "#1E0E3C"), crystals=("#B58CFF", "#FF9AE0", "#8A6CFF"),
                         motes="#D5C2FF"),
        "emerald": dict(sky=[(0, "#041A12"), (0.5, "#0B3E2C"), (1, "#155E42")], glow="#34D488", back="#0A2E22",
                        ceil="#062018", ridges=("#0C3A2A", "#082C20"), crystals=("#9BF0C5", "#FFD23F", "#5FE3FF"),
                        motes="#C8FFB0"),
        "sapphire": dict(sky=[(0, "#040C24"), (0.5, "#0C2A5A"), (1, "#1A4A8A")], glow="#4D8DFF", back="#0A1E44",
                         ceil="#061430", ridges=("#0C2450", "#081A3C"), crystals=("#A9CBFF", "#5FE3FF", "#FFFFFF"),
                         motes="#A9CBFF", waterfall=True),
    },
    4: {
        "dusk": dict(sky=[(0, "#1E0820"), (0.45, "#6A1E34"), (0.8, "#C8402A"), (1, "#FF8A2A")],
                     sun=(1500, 520, 84, "#FFD08A", "#FFB36B"), clouds=("#4A1830", "#2E0E22"),
                     peaks=("#3A1226", "#4A1628"), rim="#FF7A5A", lava=("#FF8A2A", "#FFD04A", "#FFB03A"), embers=70),
        "ash": dict(sky=[(0, "#2A2428"), (0.5, "#5A4A48"), (1, "#9A7A64")], sun=(520, 300, 60, "#F0D8B0", "#D8B890"),
                    clouds=("#6A5A58", "#4A3E3E"), peaks=("#3A2E30", "#4A3A3A"), rim="#C8A080",
                    lava=("#C86A2A", "#E8A04A", "#C87A3A"), embers=16, ash=True),
        "night": dict(sky=[(0, "#08040E"), (0.5, "#200A20"), (1, "#5A1420")], sun=None, stars=90,
                      clouds=("#2A0E20", "#1A0814"), peaks=("#1E0A16", "#2A0E1C"), rim="#FF5A3A",
                      lava=("#FF6A1A", "#FFC04A", "#FF8A2A"), embers=110, eruption=True),
        "forge": dict(sky=[(0, "#2A0A10"), (0.5, "#7A2A1A"), (1, "#E0702A")], sun=(300, 620, 130, "#FFE6A0", "#FFC070"),
                      clouds=("#5A2418", "#3A160E"), peaks=("#4A1A14", "#5A2218"), rim="#FFB06A",
                      lava=("#FFB03A", "#FFF0A0", "#FFC04A"), embers=50),
    },
}

# The light each mood casts on the near layer: its colours multiplied by these, baked into a
# picture of its own (background_N_layer[_piece]_<mood>) rather than tinted as it is drawn, which
# costs the software renderer a third more per frame. Moods not named keep the layer as drawn.
LAYER_LIGHT = {
    (1, 'rain'): (0.8, 0.82, 0.92),
    (1, 'sunset'): (1, 0.84, 0.84),
    (1, 'night'): (0.52, 0.56, 0.86),
    (2, 'teal'): (0.8, 1, 1),
    (2, 'ember'): (1, 0.8, 0.86),
    (2, 'aurora'): (0.75, 0.9, 1),
    (3, 'amethyst'): (0.9, 0.8, 1),
    (3, 'emerald'): (0.8, 1, 0.86),
    (3, 'sapphire'): (0.8, 0.88, 1),
    (4, 'ash'): (0.82, 0.76, 0.74),
    (4, 'night'): (0.72, 0.6, 0.72),
    (4, 'forge'): (1, 0.9, 0.8),
}

# The near layers' set pieces, in the order the levels take them.
SET_PIECES = {1: ("trees", "village", "farm"), 2: ("rocks", "station", "domes"),
              3: ("crystals", "mushrooms", "pools"), 4: ("buttes", "foundry", "vents")}


def backdrop_name(k, mood):
    return f"Game/background_{k}" if mood == next(iter(MOODS[k])) else f"Game/background_{k}_{mood}"


def layer_name(k, piece, mood=None):
    base = f"Game/background_{k}_layer" if piece == SET_PIECES[k][0] else f"Game/background_{k}_layer_{piece}"
    return base if mood is None else f"{base}_{mood}"


def in_light(items, light):
    """ITEMS with every #RRGGBB colour multiplied by LIGHT (r, g, b from 0 to 1)."""
    def mul(m):
        c = m.group(0)
        return "#" + "".join(f"{round(int(c[1 + 2 * i:3 + 2 * i], 16) * light[i]):02X}" for i in range(3))
    return [re.sub(r"#[0-9A-Fa-f]{6}\b", mul, item) for item in items]


def background(k, mood_name):
    mood = MOODS[k][mood_name]
    rnd = random.Random(100 + k)
    items, defs = [], []

    def add_glow(gid, *a, **kw):
        g, shape = glow(gid, *a, **kw)
        defs.append(g)
        items.append(shape)

    def peaks(points, color, rim=None, opacity=None):
        """A mountain range from (x, y) peaks down to the bottom; `rim` lights the right flanks."""
        pts = [(points[0][0], BH)] + points + [(points[-1][0], BH)]
        items.append(poly(pts, fill=color, opacity=opacity))
        if rim:
            for (x0, y0), (x1, y1) in zip(points, points[1:]):
                if y1 > y0:  # a slope going down to the right faces the light
                    items.append(poly([(x0, y0), (x1, y1), (x0 + (x1 - x0) * 0.2, y1)], fill=rim, opacity=0.22))

    def stars(count, top=0.85, size=(1.8, 2.4, 3.2, 4)):
        for _ in range(count):
            x, y = rnd.uniform(0, BW), rnd.uniform(0, BH * top)
            items.append(circle(x, y, rnd.choice(size), fill=WHITE, opacity=rnd.uniform(0.35, 0.95)))

    def moon(x, y, r):
        add_glow("moonglow", x, y, r * 3, r * 3, "#DDE4FF", peak=0.3)
        items.extend([circle(x, y, r, fill="#E9E6FF"), circle(x + r * 0.35, y - r * 0.15, r * 0.85, fill=mood["sky"][0][1]),
                      circle(x - r * 0.45, y + r * 0.2, r * 0.1, fill="#C9C3F0")])

    defs.append(lin("sky", 0, 0, 0, BH, mood["sky"]))
    # past the edges: the picture's border pixels are whole at any raster size, so it stays opaque
    items.append(rect(-4, -4, BW + 8, BH + 8, 0, fill="url(#sky)"))
    if k == 1:  # the meadow: a sky over lilac mountains and green hills
        if mood.get("stars"):
            stars(mood["stars"], top=0.6)
        if mood.get("moon"):
            moon(*mood["moon"])
        if mood.get("sun"):
            x, y, r, face, halo = mood["sun"]
            add_glow("sun", x, y, r * 3.75, r * 3.75, halo, peak=0.7)
            items.append(circle(x, y, r, fill=face))
        op = mood.get("cloud_opacity", 1.0)
        spots = [(120, 160, 1.3, 0.95), (760, 90, 0.9, 0.8), (1500, 230, 1.1, 0.9), (420, 420, 0.8, 0.65), (1100, 380, 0.6, 0.55)]
        if mood.get("clouds_many"):
            spots += [(-60, 40, 1.6, 1.0), (520, 10, 1.7, 1.0), (1180, 30, 1.5, 1.0), (1640, 90, 1.4, 1.0), (880, 230, 1.0, 0.9)]
        for x, y, sc, o in spots:
            items += cloud_shapes(x, y, sc, color=mood["cloud"], shade=mood["cloud_shade"], opacity=o * op)
        peaks([(0, 660), (180, 560), (330, 640), (520, 520), (760, 650), (980, 580), (1180, 690), (1420, 600),
               (1640, 680), (1800, 590), (1920, 640)], mood["mountains"], rim=mood["rim"], opacity=0.9)
        h1, h2, h3 = mood["hills"]
        items += [ridge(800, [(46, 1), (20, 3)], h1, phase=1.0), ridge(890, [(34, 2), (14, 5)], h2, phase=2.4),
                  ridge(980, [(22, 2), (10, 4)], h3, phase=0.6)]
        if mood.get("rain"):
            # slanted streaks of rain in front of everything, soft enough to stay far away
            for _ in range(260):
                x, y = rnd.uniform(-100, BW), rnd.uniform(0, BH)
                ln = rnd.uniform(30, 60)
                items.append(path(f"M{n(x)} {n(y)} l{n(ln * 0.3)} {n(ln)}", stroke="#E6ECFF", stroke_width=2,
                                  stroke_linecap="round", fill="none", opacity=rnd.uniform(0.25, 0.5)))
        if mood.get("fireflies"):
            for _ in range(40):
                x, y = rnd.uniform(0, BW), rnd.uniform(700, 1040)
                items += [circle(x, y, 9, fill="#FFF0A8", opacity=0.18), circle(x, y, 3, fill="#FFF6C8", opacity=0.9)]
    elif k == 2:  # space: a nebula, stars, a planet and a moon
        (c1, p1), (c2, p2), (c3, p3) = mood["glows"]
        add_glow("n1", 560, 360, 760, 240, c1, peak=p1, rot=-14)
        add_glow("n2", 1380, 640, 700, 220, c2, peak=p2, rot=8)
        add_glow("n3", 900, 500, 520, 160, c3, peak=p3, rot=-4)
        stars(150)
        for x, y, s in ((300, 200, 26), (1650, 140, 20), (1100, 300, 14)):
            add_glow(f"st{x}", x, y, s * 2.2, s * 2.2, WHITE, peak=0.35)
            # a twinkle with rounded arms, as the game's own sparkles
            items.append(path(f"M{x} {y - s} Q{n(x + s * 0.14)} {n(y - s * 0.14)} {x + s} {y} Q{n(x + s * 0.14)} {n(y + s * 0.14)} "
                              f"{x} {y + s} Q{n(x - s * 0.14)} {n(y + s * 0.14)} {x - s} {y} Q{n(x - s * 0.14)} {n(y - s * 0.14)} {x} {y - s} Z",
                              fill=WHITE, opacity=0.95))
        if mood.get("galaxy"):
            gx, gy = mood["galaxy"]
            add_glow("gal", gx, gy, 260, 90, "#D5C2FF", peak=0.45, rot=-20)
            add_glow("galcore", gx, gy, 60, 40, WHITE, peak=0.8, rot=-20)
            for arm in (0, 180):
                items.append(path(f"M{gx} {gy} Q{gx + 120} {gy - 80} {gx + 230} {gy - 10}", fill="none", stroke="#B58CFF",
                                  stroke_width=10, opacity=0.3, stroke_linecap="round", transform=f"rotate({arm - 20} {gx} {gy})"))
            # curtains of aurora light across the top
            for i in range(5):
                x0 = 100 + i * 380
                add_glow(f"au{i}", x0, 140 + 40 * math.sin(i), 260, 60, "#34D488", peak=0.22, rot=-8 + 6 * i)
        px, py, pr, face, shade = mood["planet"]
        add_glow("pl", px, py, pr * 1.9, pr * 1.9, face, peak=0.25)
        items += planet(px, py, pr, face, shade)
        if mood.get("moon"):
            mx, my = mood["moon"]
            items += [circle(mx, my, 46, fill="#C9C3F0", opacity=0.9), circle(mx - 12, my - 12, 40, fill="#E9E6FF"),
                      circle(mx + 12, my + 12, 8, fill="#C9C3F0"), circle(mx - 20, my - 20, 5, fill="#C9C3F0")]
        r1, r2 = mood["ridges"]
        items += [ridge(900, [(40, 3), (20, 8)], r1), ridge(960, [(24, 4), (12, 11)], r2, phase=1.5)]
    elif k == 3:  # the crystal cave
        add_glow("cg", 960, 600, 1000, 420, mood["glow"], peak=0.22)

        def ceiling(x):
            return 150 + 50 * math.sin(2 * math.pi * 3 * x / BW) + 26 * math.sin(2 * math.pi * 7 * x / BW + 1.7)
        cpts = [(0, 0)] + [(x, ceiling(x)) for x in range(0, BW + 1, 24)] + [(BW, 0)]
        back = [(0, 0)] + [(x, ceiling(x) + 60 + 30 * math.sin(2 * math.pi * 5 * x / BW)) for x in range(0, BW + 1, 24)] + [(BW, 0)]
        items.append(poly(back, fill=mood["back"]))
        items.append(poly(cpts, fill=mood["ceil"]))
        mood = dict(mood, drip=mood["ceil"])
        for i in range(20):
            x = 50 + i * 96 + rnd.uniform(-24, 24)
            top = ceiling(x) - 8
            ln, wdt = rnd.uniform(70, 200), rnd.uniform(28, 54)
            # a drip with a round end as wide as a third of its root: no point to read as a spike
            tip = wdt / 6
            items.append(path(f"M{n(x - wdt / 2)} {n(top)} L{n(x + wdt / 2)} {n(top)} "
                              f"Q{n(x + tip)} {n(top + ln * 0.45)} {n(x + tip)} {n(top + ln - tip)} "
                              f"A{n(tip)} {n(tip)} 0 0 1 {n(x - tip)} {n(top + ln - tip)} "
                              f"Q{n(x - tip)} {n(top + ln * 0.45)} {n(x - wdt / 2)} {n(top)} Z", fill=mood.get("drip", "#071E25")))
            items.append(path(f"M{n(x - wdt / 2 + 4)} {n(top)} Q{n(x - tip)} {n(top + ln * 0.4)} {n(x - tip * 0.6)} {n(top + ln - tip * 1.5)}",
                              fill="none", stroke="#5FE3FF", stroke_width=3, opacity=0.08, stroke_linecap="round"))
        if mood.get("waterfall"):
            for x in (430, 1370):
                top = ceiling(x)
                add_glow(f"wf{x}", x, 860, 160, 60, "#A9CBFF", peak=0.35)
                items.append(rect(x - 26, top, 52, 860 - top, 20, fill="#A9CBFF", opacity=0.28))
                items.append(rect(x - 12, top, 24, 860 - top, 12, fill=WHITE, opacity=0.22))
        r1, r2 = mood["ridges"]
        items += [ridge(860, [(40, 2), (26, 6)], r1), ridge(940, [(30, 3), (14, 9)], r2, phase=1.2)]
        c1, c2, c3 = mood["crystals"]
        for x, s, c in ((220, 2.4, c1), (520, 1.6, c2), (860, 2.0, c3), (1260, 2.8, c1), (1600, 1.8, c2)):
            add_glow(f"cr{x}", x, 900, 120 * s, 90 * s, c, peak=0.3)
            items += crystal(x, 930 + rnd.uniform(-10, 10), s, c)[1:]
        for _ in range(40):
            x, y = rnd.uniform(0, BW), rnd.uniform(320, 800)
            items.append(circle(x, y, rnd.choice([2, 3, 4]), fill=mood["motes"], opacity=rnd.uniform(0.2, 0.6)))
    else:  # the volcano
        if mood.get("stars"):
            stars(mood["stars"], top=0.5)
        if mood.get("sun"):
            x, y, r, face, halo = mood["sun"]
            add_glow("sun", x, y, r * 4.5, r * 4.5, halo, peak=0.5)
            items.append(circle(x, y, r, fill=face, opacity=0.75))
        c1, c2 = mood["clouds"]
        for x, y, s in ((200, 200, 1.4), (900, 130, 1.1), (1500, 260, 1.0)):
            items += cloud_shapes(x, y, s, color=c1, shade=c2, opacity=0.7)
        lava, bright, glow_c = mood["lava"]
        add_glow("crater", 520, 420, 120, 80, lava, peak=0.7)
        if mood.get("eruption"):
            add_glow("plume", 520, 260, 200, 220, lava, peak=0.45)
            for _ in range(26):
                a = rnd.uniform(-2.4, -0.7)
                d = rnd.uniform(60, 260)
                items.append(circle(520 + d * math.cos(a), 420 + d * math.sin(a), rnd.uniform(3, 7), fill=bright, opacity=0.85))
        p1, p2 = mood["peaks"]
        peaks([(0, 760), (220, 520), (330, 610), (470, 420), (570, 420), (700, 700), (860, 1080)], p1, rim=mood["rim"])
        items.append(path("M486 424 L520 452 L506 520 L530 600 L520 640 L548 560 L532 470 L556 424 Z", fill=lava, opacity=0.9))
        peaks([(900, 1080), (1100, 640), (1240, 720), (1420, 560), (1640, 760), (1920, 620)], p2, rim=mood["rim"])
        add_glow("lava", 960, 1000, 1100, 200, glow_c, peak=0.55)
        items += [ridge(930, [(18, 3), (10, 8)], lava), ridge(970, [(14, 4), (6, 10)], bright, phase=1.4)]
        for _ in range(mood["embers"]):
            x, y = rnd.uniform(0, BW), rnd.uniform(120, 980)
            items.append(circle(x, y, rnd.choice([2.5, 3.5, 5]), fill="#FFC15A", opacity=rnd.uniform(0.35, 0.9)))
        if mood.get("ash"):
            # falling ash: soft grey flakes over the whole sky
            for _ in range(220):
                x, y = rnd.uniform(0, BW), rnd.uniform(0, BH)
                items.append(ellipse(x, y, rnd.uniform(2, 4.5), rnd.uniform(1.5, 3), fill="#D8CCC4", opacity=rnd.uniform(0.2, 0.55)))
    write(backdrop_name(k, mood_name), BW, BH, items, defs=defs)


def background_layer(k, piece):
    """Near layer, 1920x540, transparent above its silhouette; scroll it faster than the far
    layer and repeat it side by side. Only its top shows above a level's floor (from about y 390
    up), so every set piece rises into that part."""
    w, h = BW, 540
    rnd = random.Random(200 + k)
    items = []

    def rg(base, amps, color, phase=0.0, opacity=None):
        return ridge(base, amps, color, width=w, bottom=h, opacity=opacity, phase=phase)

    def ground_y(x, base, amps, phase=0.0):
        return base + sum(a * math.sin(2 * math.pi * f * x / w + phase + j * 1.7) for j, (a, f) in enumerate(amps))

    if piece == "trees":
        items.append(rg(300, [(40, 2), (20, 5)], "#4FA88A"))
        for i in range(16):
            x = 60 + i * 120 + rnd.uniform(-20, 20)
            y = 300 + 40 * math.sin(2 * math.pi * 2 * x / w + 0) + 20 * math.sin(2 * math.pi * 5 * x / w + 1.7)
            s = rnd.uniform(0.8, 1.3)
            items += [rect(x - 5 * s, y - 40 * s, 10 * s, 50 * s, 3, fill="#3A6B55"),
                      circle(x, y - 60 * s, 34 * s, fill="#2F8F6E"), circle(x - 8 * s, y - 68 * s, 22 * s, fill="#46B48A")]
        items.append(rg(400, [(24, 3), (10, 8)], "#3E8F74", phase=0.8))
    elif piece == "village":
        items.append(rg(330, [(24, 2), (12, 5)], "#5AAE8C"))
        for i in range(7):
            x = 140 + i * 270 + rnd.uniform(-30, 30)
            base = ground_y(x, 330, [(24, 2), (12, 5)]) + 12
            bw, bh = rnd.uniform(90, 130), rnd.uniform(60, 80)
            wall_c = rnd.choice(["#FFF1DC", "#FFE2C4", "#F4E6FF"])
            roof_c = rnd.choice(["#E0703A", "#C85A8A", "#5A6ED0"])
            # a cottage with a barrel roof: round, so that nothing in the meadow has a point
            items += [rect(x - bw / 2, base - bh, bw, bh, 6, fill=wall_c, stroke=INK, stroke_width=3),
                      path(f"M{n(x - bw / 2 - 10)} {n(base - bh + 4)} A{n(bw / 2 + 10)} {n(bh * 0.55)} 0 0 1 {n(x + bw / 2 + 10)} {n(base - bh + 4)} Z",
                           fill=roof_c, stroke=INK, stroke_width=3),
                      rect(x - 12, base - 34, 24, 34, 10, fill="#8A5A3A", stroke=INK, stroke_width=2.5),
                      rect(x - bw / 2 + 12, base - bh + 16, 20, 18, 5, fill="#FFE08A", stroke=INK, stroke_width=2.5),
                      rect(x + bw / 2 - 32, base - bh + 16, 20, 18, 5, fill="#FFE08A", stroke=INK, stroke_width=2.5)]
            # a round bush beside it
            bx = x + bw / 2 + 40
            items += [circle(bx, base - 20, 24, fill="#2F8F6E"), circle(bx - 6, base - 26, 14, fill="#46B48A")]
        # a fence along the lane
        for i in range(0, w, 40):
            y = ground_y(i, 330, [(24, 2), (12, 5)]) + 40
            items.append(rect(i + 4, y - 30, 8, 34, 4, fill="#C8A070", stroke=INK, stroke_width=1.5))
        items.append(rect(0, 0, 1, 1, 0, fill="none"))
        items.append(rg(410, [(18, 3), (8, 8)], "#3E8F74", phase=0.8))
    elif piece == "farm":
        # a farm over the hills: round-roofed barns, a silo with a dome, round haystacks; nothing
        # that turns or points, so nothing is taken for a bar or a spike
        items.append(rg(320, [(34, 1), (16, 4)], "#62B48E"))
        for x in (360, 1320):
            base = ground_y(x, 320, [(34, 1), (16, 4)]) + 14
            items += [rect(x - 90, base - 110, 130, 110, 8, fill="#4D8DFF", stroke=INK, stroke_width=3.5),
                      path(f"M{x - 100} {n(base - 104)} A75 56 0 0 1 {x + 50} {n(base - 104)} Z", fill="#FFF1DC", stroke=INK,
                           stroke_width=3.5),
                      rect(x - 52, base - 70, 54, 70, 10, fill="#2F5ECF", stroke=INK, stroke_width=2.5),
                      path(f"M{x - 52} {n(base - 70)} L{x + 2} {n(base)} M{x + 2} {n(base - 70)} L{x - 52} {n(base)}",
                           stroke="#A9CBFF", stroke_width=4, fill="none", stroke_linecap="round"),
                      rect(x + 56, base - 170, 54, 170, 10, fill="#D5DAF0", stroke=INK, stroke_width=3.5),
                      path(f"M{x + 56} {n(base - 166)} A27 30 0 0 1 {x + 110} {n(base - 166)} Z", fill="#9AA3CC", stroke=INK,
                           stroke_width=3.5),
                      rect(x + 62, base - 120, 42, 6, 3, fill="#9AA3CC"), rect(x + 62, base - 70, 42, 6, 3, fill="#9AA3CC")]
        for i in range(10):
            x = 100 + i * 190 + rnd.uniform(-30, 30)
            if any(-150 < x - m < 170 for m in (360, 1320)):
                continue
            base = ground_y(x, 320, [(34, 1), (16, 4)]) + 16
            items += [path(f"M{n(x - 40)} {n(base)} Q{n(x - 40)} {n(base - 60)} {n(x)} {n(base - 62)} Q{n(x + 40)} {n(base - 60)} {n(x + 40)} {n(base)} Z",
                           fill="#FFD26A", stroke=INK, stroke_width=2.5),
                      path(f"M{n(x - 24)} {n(base - 30)} Q{n(x)} {n(base - 40)} {n(x + 24)} {n(base - 30)}", fill="none",
                           stroke="#E5961A", stroke_width=3, stroke_linecap="round")]
        items.append(rg(400, [(20, 3), (10, 8)], "#45977A", phase=0.8))
    elif piece == "rocks":
        items.append(rg(320, [(30, 2), (26, 6)], "#2A1B5E"))
        for i in range(10):
            x = 100 + i * 190 + rnd.uniform(-30, 30)
            y = rnd.uniform(120, 240)
            items += asteroid(x, y, rnd.uniform(26, 60), rnd)
        items.append(rg(420, [(16, 4), (8, 12)], "#1B1245", phase=2))
    elif piece == "station":
        # a few small outposts far off, low over the rocks and pale with distance, so that none
        # stands in the corridor like a block
        items.append(rg(360, [(20, 2), (12, 6)], "#2A1B5E"))
        for i in range(4):
            x = 240 + i * 480  # four to the layer's width, so that it tiles
            y = 300 + 20 * math.sin(i * 1.9)
            parts = [rect(x - 70, y - 3, 140, 6, 3, fill="#6C739E"),
                     rect(x - 34, y - 18, 68, 36, 16, fill="#9AA3CC", stroke=INK, stroke_width=2.5),
                     rect(x - 28, y - 13, 26, 7, 3.5, fill=WHITE, opacity=0.35),
                     circle(x - 12, y + 4, 5, fill="#5FE3FF"), circle(x + 8, y + 4, 5, fill="#5FE3FF"),
                     rect(x - 2, y - 36, 4, 20, 2, fill="#6C739E"), circle(x, y - 38, 5, fill="#34D488")]
            for sx in (-1, 1):
                px = x + sx * 92
                parts += [rect(px - 24, y - 20, 48, 40, 5, fill="#4D8DFF", stroke=INK, stroke_width=2),
                          path(f"M{px} {n(y - 20)} V{n(y + 20)}", stroke="#2F5ECF", stroke_width=2.5, fill="none")]
            items.append(group(parts, opacity=0.75))
        for i in range(5):
            x = 120 + i * 380 + rnd.uniform(-40, 40)
            items += asteroid(x, rnd.uniform(200, 250), rnd.uniform(22, 36), rnd)
        items.append(rg(430, [(14, 4), (8, 12)], "#1B1245", phase=2))
    elif piece == "domes":
        # a moon's grey ground with glass domes and masts topped by lamps
        items.append(rg(340, [(16, 2), (10, 5)], "#6C739E"))
        for i in range(14):
            x = rnd.uniform(0, w)
            y = ground_y(x, 340, [(16, 2), (10, 5)]) + rnd.uniform(30, 120)
            items += [ellipse(x, y, rnd.uniform(18, 40), rnd.uniform(6, 12), fill="#4A5080", opacity=0.7)]
        for i in range(5):
            x = 200 + i * 380 + rnd.uniform(-30, 30)
            base = ground_y(x, 340, [(16, 2), (10, 5)]) + 8
            r = rnd.uniform(60, 90)
            items += [path(f"M{n(x - r)} {n(base)} A{n(r)} {n(r * 0.85)} 0 0 1 {n(x + r)} {n(base)} Z", fill="#5FE3FF", opacity=0.35,
                           stroke=INK, stroke_width=3),
                      path(f"M{n(x - r * 0.6)} {n(base - r * 0.5)} A{n(r * 0.7)} {n(r * 0.6)} 0 0 1 {n(x)} {n(base - r * 0.82)}", fill="none",
                           stroke=WHITE, stroke_width=5, opacity=0.5, stroke_linecap="round"),
                      rect(x - r - 6, base - 10, 2 * r + 12, 14, 6, fill="#9AA3CC", stroke=INK, stroke_width=2.5),
                      circle(x - r * 0.3, base - 24, 8, fill="#FFE08A"), circle(x + r * 0.25, base - 30, 8, fill="#FFE08A")]
            mx = x + r + 50
            items += [rect(mx - 3, base - 120, 6, 120, 3, fill="#9AA3CC", stroke=INK, stroke_width=1.5),
                      circle(mx, base - 124, 10, fill="#34D488", stroke=INK, stroke_width=2)]
        items.append(rg(430, [(10, 4), (6, 9)], "#4A5080", phase=1.2))
    elif piece == "crystals":
        items.append(rg(330, [(30, 3), (18, 7)], "#0C3A44"))
        for i in range(9):
            x = 110 + i * 210 + rnd.uniform(-30, 30)
            items += crystal(x, 400, rnd.uniform(1.4, 2.4), rnd.choice(["#5FE3FF", "#FF6FC8", "#B58CFF"]))
        items.append(rg(430, [(14, 4), (8, 10)], "#072229", phase=1))
    elif piece == "mushrooms":
        items.append(rg(340, [(26, 3), (14, 7)], "#0C3A44"))
        for i in range(12):
            x = 80 + i * 160 + rnd.uniform(-30, 30)
            base = ground_y(x, 340, [(26, 3), (14, 7)]) + 30
            s = rnd.uniform(0.7, 1.4)
            cap = rnd.choice(["#FF9AE0", "#5FE3FF", "#B58CFF", "#9BF0C5"])
            # a glowing mushroom: a round cap on a soft stem
            items += [circle(x, base - 80 * s, 70 * s, fill=cap, opacity=0.14),
                      rect(x - 9 * s, base - 80 * s, 18 * s, 80 * s, 9 * s, fill="#D8F4F0", stroke=INK, stroke_width=2.5),
                      path(f"M{n(x - 52 * s)} {n(base - 76 * s)} Q{n(x - 52 * s)} {n(base - 130 * s)} {n(x)} {n(base - 132 * s)} "
                           f"Q{n(x + 52 * s)} {n(base - 130 * s)} {n(x + 52 * s)} {n(base - 76 * s)} Z",
                           fill=cap, stroke=INK, stroke_width=3, stroke_linejoin="round")]
            items += [circle(x + dx * s, base - dy * s, rr * s, fill=WHITE, opacity=0.7)
                      for dx, dy, rr in ((-22, 100, 7), (8, 116, 6), (26, 94, 5))]
        items.append(rg(440, [(12, 4), (8, 10)], "#072229", phase=1))
    elif piece == "pools":
        items.append(rg(350, [(22, 2), (16, 6)], "#0C3A44"))
        for i in range(8):
            x = 120 + i * 240 + rnd.uniform(-30, 30)
            base = ground_y(x, 350, [(22, 2), (16, 6)]) + 30
            hh = rnd.uniform(90, 170)
            wd = rnd.uniform(44, 64)
            # a stalagmite worn round on top
            items += [path(rounded_poly_path([(x - wd, base), (x - wd * 0.4, base - hh), (x + wd * 0.4, base - hh * 0.94), (x + wd, base)],
                                             wd * 0.4), fill="#0E4450", stroke=INK, stroke_width=3),
                      path(f"M{n(x - wd * 0.5)} {n(base - hh * 0.5)} Q{n(x - wd * 0.3)} {n(base - hh * 0.85)} {n(x - wd * 0.1)} {n(base - hh * 0.9)}",
                           fill="none", stroke="#5FE3FF", stroke_width=4, opacity=0.3, stroke_linecap="round")]
            px = x + 120
            py = ground_y(px, 350, [(22, 2), (16, 6)]) + 36
            items += [ellipse(px, py, 70, 12, fill="#5FE3FF", opacity=0.35), ellipse(px - 14, py - 3, 30, 4, fill=WHITE, opacity=0.4)]
        items.append(rg(440, [(12, 4), (8, 10)], "#072229", phase=1))
    elif piece == "buttes":
        items.append(rg(330, [(44, 3), (22, 8)], "#3A1226"))
        for i in range(8):
            x = 120 + i * 240 + rnd.uniform(-30, 30)
            hh = rnd.uniform(140, 240)
            # a flat-topped butte with round shoulders: scenery has no points
            items += [path(rounded_poly_path([(x - 58, 430), (x - 34, 420 - hh), (x + 30, 420 - hh * 0.9), (x + 58, 430)], 18),
                           fill="#2A0C1C"),
                      path(f"M{n(x - 4)} {n(420 - hh * 0.6)} Q{n(x + 8)} {n(420 - hh * 0.4)} {n(x - 2)} 410", fill="none",
                           stroke="#FF7A2A", stroke_width=5, opacity=0.7, stroke_linecap="round")]
        items += [rg(440, [(12, 4), (6, 10)], "#FF8A2A", phase=0.5), rg(460, [(8, 5), (4, 12)], "#2A0C1C", phase=1.6)]
    elif piece == "foundry":
        items.append(rg(340, [(20, 2), (12, 6)], "#3A1226"))
        for i in range(5):
            x = 180 + i * 390 + rnd.uniform(-30, 30)
            base = ground_y(x, 340, [(20, 2), (12, 6)]) + 40
            bw, bh = rnd.uniform(160, 220), rnd.uniform(90, 130)
            items += [rect(x - bw / 2, base - bh, bw, bh, 14, fill="#2A0C1C", stroke=INK, stroke_width=3)]
            for j in range(3):
                items += [rect(x - bw / 2 + 20 + j * (bw - 40) / 3, base - bh + 24, (bw - 40) / 3 - 12, 34, 10, fill="#FFB03A",
                               opacity=0.85)]
            for cx, ch in ((x - bw / 3, rnd.uniform(110, 170)), (x + bw / 4, rnd.uniform(80, 140))):
                items += [rect(cx - 16, base - bh - ch, 32, ch + 10, 10, fill="#3A1828", stroke=INK, stroke_width=3),
                          rect(cx - 20, base - bh - ch - 8, 40, 16, 8, fill="#4A2030", stroke=INK, stroke_width=2.5),
                          circle(cx - 6, base - bh - ch - 34, 18, fill="#5A2C3C", opacity=0.55),
                          circle(cx + 12, base - bh - ch - 58, 24, fill="#5A2C3C", opacity=0.4)]
            # a round gear on the wall
            gx, gy = x + bw / 2 - 30, base - bh + 70
            items += [circle(gx, gy, 22, fill="none", stroke="#6C739E", stroke_width=8),
                      circle(gx, gy, 6, fill="#6C739E")]
        items += [rg(440, [(12, 4), (6, 10)], "#FF8A2A", phase=0.5), rg(460, [(8, 5), (4, 12)], "#2A0C1C", phase=1.6)]
    else:  # vents: pools of lava along the ground with soft steam rising; round, low, pale
        items.append(rg(330, [(26, 2), (14, 5)], "#3A1226"))
        for i in range(6):
            x = 160 + i * 320  # six to the layer's width, so that it tiles
            base = ground_y(x, 330, [(26, 2), (14, 5)]) + 24
            items += [ellipse(x, base, 74, 14, fill="#FF8A2A", opacity=0.85),
                      ellipse(x - 10, base - 3, 40, 6, fill="#FFE08A", opacity=0.8)]
            for j, (dx, dy, r) in enumerate(((-14, 40, 22), (10, 78, 28), (-6, 120, 34))):
                items.append(circle(x + dx, base - dy, r, fill="#C8A0A0", opacity=0.28 - 0.06 * j))
        items += [rg(440, [(12, 4), (6, 10)], "#FF8A2A", phase=0.5), rg(460, [(8, 5), (4, 12)], "#2A0C1C", phase=1.6)]
    write(layer_name(k, piece), w, h, items)
    for (world, mood), light in LAYER_LIGHT.items():
        if world == k:
            write(layer_name(k, piece, mood), w, h, in_light(items, light))


def asteroid(x, y, rr, rnd):
    """A lumpy rock: an irregular outline, a lit face, a rim of light and two craters."""
    corners = 9
    lumps = [rr * rnd.uniform(0.82, 1.08) for _ in range(corners)]
    outline = [(x + lumps[j] * math.cos(2 * math.pi * j / corners), y + lumps[j] * 0.86 * math.sin(2 * math.pi * j / corners))
               for j in range(corners)]
    face = [(x - rr * 0.12 + (px - x) * 0.82, y - rr * 0.12 + (py - y) * 0.82) for px, py in outline]
    return [path(rounded_poly_path(outline, rr * 0.3), fill="#2E2168"),
            path(rounded_poly_path(face, rr * 0.25), fill="#45358C"),
            path(f"M{n(x - rr * 0.7)} {n(y - rr * 0.1)} A{n(rr * 0.72)} {n(rr * 0.62)} 0 0 1 {n(x + rr * 0.05)} {n(y - rr * 0.68)}",
                 fill="none", stroke="#8E7FD6", stroke_width=rr * 0.09, stroke_linecap="round", opacity=0.6),
            circle(x + rr * 0.22, y + rr * 0.12, rr * 0.2, fill="#35287A"),
            circle(x + rr * 0.2, y + rr * 0.09, rr * 0.15, fill="#2E2168"),
            circle(x - rr * 0.3, y + rr * 0.3, rr * 0.11, fill="#35287A")]


# ---------------------------------------------------------------------------------------------
# Bands: the floor and the ceiling of a section (25 m wide, 5.5 and 6.5 m deep), drawn in one
# picture each instead of a stretched wall tile, so that a tall (4:3) screen sees solid ground
# with some life in it above and below the corridor rather than a flat slab. 64 px a metre. The
# corridor edge keeps the walls' own rim: ink, a lit bevel and the red seam that says it hurts.
# ---------------------------------------------------------------------------------------------
BAND_PPM = 64
BAND_WIDTH = 25 * BAND_PPM
BANDS = {
    1: dict(face="#5B529E", inner="#675EAE", rim=WHITE),
    2: dict(face="#3A4486", inner="#46529C", rim=SHIELD),
    3: dict(face="#245E68", inner="#2C6E79", rim="#5FE3FF"),
    4: dict(face="#3A1828", inner="#47202F", rim="#FF8A2A"),
}


def band_interior(k, w, h, rnd):
    """The inside of a band, with y 0 at the corridor edge and growing away from it."""
    b = BANDS[k]
    # past the edges: the border pixels are whole at any raster size, so the band stays opaque
    # and is copied without blending
    items = [rect(-4, -4, w + 8, h + 8, 0, fill=b["inner"])]
    if k == 1:  # brick courses, staggered, a few round stones and roots
        for row in range(int(h / 34) + 1):
            y = 14 + row * 34
            off = 0 if row % 2 == 0 else -40
            for x in range(off, w, 80):
                shade = rnd.choice([0.0, 0.05, 0.1])
                items.append(rect(x + 3, y + 3, 74, 28, 9, fill=b["face"], stroke=INK, stroke_width=2, stroke_opacity=0.35))
                if shade:
                    items.append(rect(x + 3, y + 3, 74, 28, 9, fill=BLACK, opacity=shade))
                items.append(rect(x + 10, y + 7, 40, 5, 2.5, fill=WHITE, opacity=0.08))
        for _ in range(10):
            x, y = rnd.uniform(40, w - 40), rnd.uniform(60, h - 20)
            r = rnd.uniform(10, 18)
            items += [ellipse(x, y, r * 1.4, r, fill="#7A72C0", stroke=INK, stroke_width=2, stroke_opacity=0.4),
                      ellipse(x - r * 0.4, y - r * 0.35, r * 0.5, r * 0.25, fill=WHITE, opacity=0.2)]
    elif k == 2:  # hull plates with rivets, portholes and a row of running lights
        pw, ph = 200, 96
        for row in range(int(h / ph) + 1):
            y = 16 + row * ph
            off = 0 if row % 2 == 0 else -100
            for i, x in enumerate(range(off, w, pw)):
                items += [rect(x + 4, y + 4, pw - 8, ph - 8, 14, fill=b["face"], stroke=INK, stroke_width=2.5, stroke_opacity=0.4)]
                items += [circle(x + cx, y + cy, 3.5, fill=INK, opacity=0.45) for cx, cy in
                          ((16, 16), (pw - 16, 16), (16, ph - 16), (pw - 16, ph - 16))]
                if (i + row) % 3 == 1:
                    items += [circle(x + pw / 2, y + ph / 2, 22, fill="#9AA3CC", stroke=INK, stroke_width=3),
                              circle(x + pw / 2, y + ph / 2, 15, fill="#2A5A8A"),
                              circle(x + pw / 2 - 5, y + ph / 2 - 5, 5, fill="#A9E8FF", opacity=0.8)]
        for x in range(40, w, 120):
            items += [circle(x, 30, 7, fill=SHIELD, opacity=0.3), circle(x, 30, 3.5, fill="#CFFBFF")]
    elif k == 3:  # wavy strata of stone with crystal geodes grown round in them
        for j in range(8):
            base = 30 + j * 52
            pts = [(x, base + 10 * math.sin(2 * math.pi * (x / w) * 5 + j * 1.3)) for x in range(0, w + 1, 40)]
            items.append(poly(pts + [(w, base + 60), (0, base + 60)], fill=b["face"] if j % 2 == 0 else b["inner"], opacity=0.9))
            items.append(path(pts_path(pts, close=False), fill="none", stroke=INK, stroke_width=2, opacity=0.25))
        for _ in range(12):
            x, y = rnd.uniform(40, w - 40), rnd.uniform(70, h - 30)
            r = rnd.uniform(14, 26)
            c = rnd.choice(["#5FE3FF", "#FF6FC8", "#B58CFF"])
            items += [ellipse(x, y, r * 1.5, r * 1.1, fill="#163E46", stroke=INK, stroke_width=2, stroke_opacity=0.5),
                      ellipse(x, y, r, r * 0.7, fill=c, opacity=0.55),
                      ellipse(x - r * 0.3, y - r * 0.2, r * 0.4, r * 0.22, fill=WHITE, opacity=0.45)]
    else:  # basalt: the tops of hexagonal columns, a few with a glowing seam between them
        s = 34
        hx = s * math.sqrt(3)
        for row in range(int(h / (1.5 * s)) + 2):
            y = 18 + row * 1.5 * s
            off = 0 if row % 2 == 0 else hx / 2
            for x in [off + i * hx for i in range(int(w / hx) + 2)]:
                hexa = [(x + (s - 3) * math.cos(math.radians(30 + 60 * a)), y + (s - 3) * math.sin(math.radians(30 + 60 * a)))
                        for a in range(6)]
                items.append(path(rounded_poly_path(hexa, 6), fill=rnd.choice([b["face"], "#341522", "#42202E"]),
                                  stroke=INK, stroke_width=2.5, stroke_opacity=0.6))
                items.append(path(rounded_poly_path([(px + (x - px) * 0.25, py + (y - py) * 0.25) for px, py in hexa[3:6]], 4),
                                  fill=WHITE, opacity=0.05))
                if rnd.random() < 0.12:
                    items.append(path(rounded_poly_path(hexa, 6), fill="none", stroke="#FF8A2A", stroke_width=3, opacity=0.55))
    # darker with depth, in a few flat steps (no gradient: the roof is this picture mirrored)
    for i, d in enumerate(range(90, h, 70)):
        items.append(rect(0, d, w, h - d, 0, fill=BLACK, opacity=0.1))
    return items


def band_rim(k, w):
    """The corridor edge of a band, as the walls have it, with y 0 at the edge."""
    b = BANDS[k]
    return [rect(0, 0, w, 10, 0, fill=b["face"]),
            rect(0, 2, w, 3, 0, fill=WHITE, opacity=0.18),
            rect(0, 4.5, w, 3.5, 0, fill=DANGER, opacity=0.9),
            rect(0, 9, w, 3, 0, fill=BLACK, opacity=0.25),
            rect(0, 0, w, 2, 0, fill=INK)]


def bands():
    for k in range(1, 5):
        for part, depth in (("floor", 5.5), ("roof", 6.5)):
            w, h = BAND_WIDTH, int(depth * BAND_PPM)
            rnd = random.Random(300 + 10 * k + (part == "roof"))
            inside = band_interior(k, w, h, rnd) + band_rim(k, w)
            # the floor's corridor edge is its top; the roof is drawn the same way, upside down
            items = inside if part == "floor" else [group(inside, transform=f"translate(0 {h}) scale(1 -1)")]
            write(f"Game/band_{k}_{part}", w, h, items)


def debris_detail():
    """The face of a drifting lump of rock, drawn inside its outline (the lump's own shape and
    red rim are the collider's): craters, a rim of light and a glowing crack."""
    write("Game/debris_detail", 128, 128, [
        path("M26 58 A40 40 0 0 1 66 22", fill="none", stroke=WHITE, stroke_width=7, opacity=0.28, stroke_linecap="round"),
        ellipse(78, 74, 20, 14, fill=BLACK, opacity=0.28), ellipse(80, 78, 15, 9, fill="#9A5A74", opacity=0.55),
        ellipse(46, 88, 11, 8, fill=BLACK, opacity=0.25), ellipse(47, 90, 8, 5, fill="#9A5A74", opacity=0.5),
        ellipse(86, 40, 7, 5, fill=BLACK, opacity=0.22),
        path("M30 70 Q44 62 52 70 T74 58 T98 62", fill="none", stroke=DANGER, stroke_width=6, opacity=0.85,
             stroke_linecap="round", stroke_linejoin="round"),
        path("M30 70 Q44 62 52 70 T74 58 T98 62", fill="none", stroke="#FFB36B", stroke_width=2.2,
             stroke_linecap="round", stroke_linejoin="round"),
    ])


def main():
    button("UI/button_primary", PRIMARY, PRIMARY_LIP, PRIMARY_HI)
    button("UI/button_primary_pressed", PRIMARY, PRIMARY_LIP, PRIMARY_HI, pressed=True)
    button("UI/button_secondary", SECONDARY, SECONDARY_LIP, SECONDARY_HI)
    button("UI/button_secondary_pressed", SECONDARY, SECONDARY_LIP, SECONDARY_HI, pressed=True)
    button("UI/button_danger", DANGER, DANGER_LIP, DANGER_HI)
    button("UI/button_danger_pressed", DANGER, DANGER_LIP, DANGER_HI, pressed=True)
    button("UI/button_success", SUCCESS, SUCCESS_LIP, SUCCESS_HI)
    button("UI/button_success_pressed", SUCCESS, SUCCESS_LIP, SUCCESS_HI, pressed=True)
    button("UI/button_disabled", DISABLED, DISABLED_LIP, DISABLED_HI, sparkle=False)
    # white-faced, for the consent dialog, which tints it to the colour the dialog is given
    button("UI/button_plain", WHITE, "#B4B4B4", WHITE)
    round_button("UI/button_round", SECONDARY, SECONDARY_LIP, SECONDARY_HI)
    round_button("UI/button_round_pressed", SECONDARY, SECONDARY_LIP, SECONDARY_HI, pressed=True)
    round_button("UI/button_round_primary", PRIMARY, PRIMARY_LIP, PRIMARY_HI)
    round_button("UI/button_round_primary_pressed", PRIMARY, PRIMARY_LIP, PRIMARY_HI, pressed=True)
    round_button("UI/button_round_danger", DANGER, DANGER_LIP, DANGER_HI)
    round_button("UI/button_round_danger_pressed", DANGER, DANGER_LIP, DANGER_HI, pressed=True)
    panel()
    panel_dark()
    panel_inset()
    hud_chip()
    ribbon()
    toggle(True)
    toggle(False)
    toggle_knob()
    slider()
    dropdown()
    badge()
    toast()
    lock()
    star()
    star("UI/star_empty", empty=True)
    arrow("left")
    arrow("right")
    icons()
    for k in range(1, 5):
        level_button(False, k)
        level_well(k)
    level_button(True)
    for k in range(1, 5):
        chapter_card(k)
    logo()

    player_body()
    flame()
    shield()
    spike()
    wall()
    launch_pad()
    saw()
    moving_block()
    laser()
    checkpoint()
    black_hole()
    door(False)
    door(True)
    cloud()
    particles()
    world_walls()
    world_clouds()
    world_decoration()
    for k in range(1, 5):
        for mood in MOODS[k]:
            background(k, mood)
        for piece in SET_PIECES[k]:
            background_layer(k, piece)
    bands()
    debris_detail()

    with open(os.path.join(OUT, "UI", "slices.json"), "w") as f:
        f.write("{\n" + ",\n".join(f'  "{k}": {json.dumps(v)}' for k, v in sorted(SLICES.items())) + "\n}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
