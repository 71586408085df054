#!/usr/bin/env python3
"""Writes the level templates (assets/Prefabs/Level/LevelN.json), the shared templates they use
(player, obstacles, parts, shield, effects; see prefabs.py) and the physics materials.

    python3 tools/levels/build_levels.py            # write everything
    python3 tools/levels/build_levels.py --check    # exit 1 if a written file would change

Layout rules (docs/levels.md): a section is one screen, centred on its own origin; section k sits
23 (k - 1) m to the right of the first, at the camera's height 0.54. The view is 24 m wide (23 m
on screens between 2.3:1 and 2.4:1) and at least 10 m tall; the HUD covers its top 1.72 m at
2.4:1. So the corridor between the lethal floor and ceiling runs from y -4.7 to 3.1 and the
lethal right wall starts at x 11.35, all of it in view at every aspect ratio from 4:3 to 2.4:1.
The section's checkpoint ring sits in front of that wall at x 11.0. Crossing it moves the camera
23 m on and the player 2.5 m, so the player comes out at x -10.6 to -9.5 of the next section at
the height it entered: that spot is kept clear (a portal marks it).
"""

import json
import math
import os
import random
import sys

import prefabs
import worlds

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

SECTION_WIDTH = 23.0
CAMERA_Y = 0.54
FLOOR_Y = -4.7
CEILING_Y = 3.1
FLOOR_DEPTH = 5.5        # the floor reaches down past the bottom of a 4:3 view
CEILING_DEPTH = 6.5      # and the ceiling up past its top
RIGHT_WALL_X = 11.35
RING_X = 11.0
EXIT_X = -10.0           # where the portal of the next section is drawn
DOOR_X = 9.4
# Where the view ends, in section coordinates, at the narrowest and flattest aspect ratios.
VIEW_HALF_WIDTH = 11.5
VIEW_BOTTOM = -5.0
HUD_BOTTOM = 3.28
# Where the ring can take the player: within the ring's radius plus the player's.
PLAYER_R = 0.31
CATCH = prefabs.RING_RADIUS + PLAYER_R
# The rings' heights keep the whole band at which they catch, and a metre round it, inside the
# corridor on both sides of the jump.
RING_Y_MIN = FLOOR_Y + CATCH + 1.0 + PLAYER_R
RING_Y_MAX = CEILING_Y - CATCH - 1.0 - PLAYER_R
# Reading time: nothing but the frame stands left of this in a section, so a player cruising at
# 4.2 m/s from where it comes out (its collider's front at x -9.14 at most; -8.64 at the start of
# the first section) reaches the section's first obstacle a second after the section appears.
ENTRY_CLEAR_X = -4.4
CRUISE_SPEED = 4.2
ENTRY_FRONT = {1: -9.0 + 0.36}   # the first section: from the player's start
ENTRY_FRONT_LATER = -9.5 + 0.36  # the others: from the furthest spot a ring lets the player out
# A section's first moving hazard can be watched for a whole cycle before it can be touched: the
# player flies forwards at 5 m/s at most.
TOUCH_SPEED = 5.0
# The first level opens on ground that does not kill, up to this x, and its first obstacle
# stands this far on: a newcomer may hold from the tap, press at any moment of the first second or
# do nothing for a second, and still fly through.
OPENING_GROUND_X = -1.0
OPENING_CLEAR_X = 1.0


def backdrop(chapter):
    """The scenery of a section of CHAPTER. Until every chapter has its own world, all of them
    show the first chapter's."""
    look = 1
    return {"template": "Prefabs/Level/Parts/Backdrop",
            "overrides": {"Far": {"components": {"SpriteRenderer": {
                "sprite": "Sprites/Game/background_%d" % look}}},
                "Near": {"components": {"SpriteRenderer": {
                    "sprite": "Sprites/Game/background_%d_layer" % look}}}}}


def bl_start_x():
    return prefabs.PLAYER_START[0]


def r(v):
    return round(float(v), 4)


class Section:
    """Builds one section's children in its own coordinates."""

    def __init__(self, index, entry_y=None, chapter=1, seed=0):
        self.index = index
        self.seed = seed
        # Speeds of the machinery are multiplied (and its periods divided) by this, so that a
        # section's first moving hazard shows a whole cycle before it can be reached.
        self.tempo = 1.0
        # and the paths of the ones that travel are scaled by this.
        self.span = 1.0
        self.entry_y = entry_y
        self.children = []
        self.counts = {}
        self.chapter = chapter
        self.rng = random.Random(seed)
        self.shapes = []  # (kind, ...) in section coordinates, for sketch checks of a layout
        self.children.append(backdrop(chapter))
        if entry_y is not None:
            self.children.append({"template": "Prefabs/Level/Parts/Portal", "name": "Portal",
                                  "transform": {"position": [EXIT_X, r(entry_y)]}})
        self.backdrop_chapter = chapter

    def name(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return "%s%d" % (kind, self.counts[kind])

    # -- geometry -------------------------------------------------------------------------------

    def wall(self, x0, y0, x1, y1):
        """A lethal rectangular block between the two corners."""
        x0, x1 = sorted((x0, x1))
        y0, y1 = sorted((y0, y1))
        size = [r(x1 - x0), r(y1 - y0)]
        self.shapes.append(("box", x0, y0, x1, y1))
        self.children.append({
            "template": "Prefabs/Obstacles/Wall", "name": self.name("Wall"),
            "transform": {"position": [r((x0 + x1) / 2), r((y0 + y1) / 2)]},
            "overrides": {"": {"components": {"SpriteRenderer": {"size": size}, "BoxCollider2D": {"size": size}}}},
        })

    def rock(self, points):
        """A lethal wall of any simple outline, in section coordinates."""
        cx = sum(p[0] for p in points) / len(points)
        cy = sum(p[1] for p in points) / len(points)
        local = [[r(p[0] - cx), r(p[1] - cy)] for p in points]
        self.shapes.append(("poly", [tuple(p) for p in points]))
        self.children.append({
            "template": "Prefabs/Obstacles/Rock", "name": self.name("Rock"),
            "transform": {"position": [r(cx), r(cy)]},
            "overrides": {"": {"components": {"SpriteShape": {"points": local},
                                              "PolygonCollider2D": {"points": local}}}},
        })

    def ceiling_profile(self, pts):
        """Cave roof: PTS are (x, y) along its underside from left to right."""
        top = CEILING_Y + 0.5
        self.rock([[pts[-1][0], top], [pts[0][0], top]] + [list(p) for p in pts])

    def floor_profile(self, pts):
        """Cave floor: PTS are (x, y) along its top from left to right."""
        bottom = FLOOR_Y - 0.5
        self.rock([[pts[0][0], bottom], [pts[-1][0], bottom]] + [list(p) for p in reversed(pts)])

    def frame(self, floor=True, ceiling=True):
        """The lethal floor, ceiling and right edge every section has."""
        if ceiling:
            self.wall(-12.5, CEILING_Y, 12.5, CEILING_Y + CEILING_DEPTH)
        if floor:
            self.wall(-12.5, FLOOR_Y - FLOOR_DEPTH, 12.5, FLOOR_Y)
        self.wall(RIGHT_WALL_X, FLOOR_Y, RIGHT_WALL_X + 1.4, CEILING_Y)

    def pillar_up(self, x, top, width=1.2):
        """A block standing on the floor up to TOP."""
        self.wall(x - width / 2, FLOOR_Y, x + width / 2, top)

    def pillar_down(self, x, bottom, width=1.2):
        """A block hanging from the ceiling down to BOTTOM."""
        self.wall(x - width / 2, bottom, x + width / 2, CEILING_Y)

    # -- hazards --------------------------------------------------------------------------------

    def spikes(self, x0, count, y=FLOOR_Y, down=False):
        """A row of COUNT spike tiles from X0 rightwards, on the ground at Y (or hanging from Y)."""
        sign = -1 if down else 1
        self.shapes.append(("poly", [(x0 + count / 2 + sign * p[0], y + sign * p[1])
                                     for p in prefabs.spike_outline(count)]))
        node = {"template": "Prefabs/Obstacles/Spikes", "name": self.name("Spikes"),
                "transform": {"position": [r(x0 + count / 2), r(y)]},
                "overrides": {"": {"components": {
                    "SpriteRenderer": {"size": [count, 1]},
                    "PolygonCollider2D": {"points": prefabs.spike_outline(count)}}}}}
        if down:
            node["transform"]["rotation"] = 180
        self.children.append(node)

    def saw(self, x, y, scale=1.0, path=None, speed=2.0, wrap="PingPong"):
        speed = speed * self.tempo if path else speed
        path = [[p[0] * self.span, p[1] * self.span] for p in path] if path else path
        self.shapes.append(("saw", x, y, 0.84 * scale, path or [], speed, wrap))
        node = {"template": "Prefabs/Obstacles/Saw", "name": self.name("Saw"),
                "transform": {"position": [r(x), r(y)], "scale": r(scale)}}
        if path:
            node["overrides"] = {"": {"components": {"SplineFollower": {
                "points": [[r(p[0]), r(p[1])] for p in path], "speed": r(speed), "wrapMode": wrap}}}}
        self.children.append(node)

    def block(self, x, y, path, speed=2.0, wrap="PingPong", distance=0.0):
        speed *= self.tempo
        path = [[p[0] * self.span, p[1] * self.span] for p in path]
        distance = distance * self.span
        self.shapes.append(("block", x, y, path, speed, wrap, distance))
        self.children.append({
            "template": "Prefabs/Obstacles/MovingBlock", "name": self.name("MovingBlock"),
            "transform": {"position": [r(x), r(y)]},
            "overrides": {"": {"components": {
                "SplineFollower": {"points": [[r(p[0]), r(p[1])] for p in path], "speed": r(speed),
                                   "wrapMode": wrap, "distance": r(distance)},
                "SpriteRenderer": {"sprite": worlds.block_sprite(path)}}}},
        })

    def laser(self, x, y0, y1, period=2.4, on=1.0, phase=None):
        """A vertical laser gate from Y0 to Y1, lethal ON of every PERIOD seconds of play. A
        section's moving parts start when the section is shown, so the time a player needs to
        reach the gate is nearly the same on every run; without PHASE the gate is timed to be in
        the middle of its pause then, at a cruise of 4.2 m/s from the section's entry."""
        period, on = period / self.tempo, on / self.tempo
        if phase is None:
            entry = bl_start_x() if self.index == 1 else EXIT_X
            arrival = (x - entry) / 4.2
            phase = (on + (period - on) / 2 - arrival) % period
        y0, y1 = sorted((y0, y1))
        length = y1 - y0
        self.shapes.append(("laser", x, y0, y1, period, on, phase))
        self.children.append({
            "template": "Prefabs/Obstacles/LaserGate", "name": self.name("LaserGate"),
            "transform": {"position": [r(x), r((y0 + y1) / 2)]},
            "overrides": prefabs.laser_overrides(r(length), r(period), r(on), r(phase)),
        })

    # -- machinery of the later chapters --------------------------------------------------------

    def rotating_bar(self, x, y, length, period=4.0, turns=1.0, phase=0.0):
        """A bar of LENGTH spinning round (X, Y), TURNS turns every PERIOD seconds of play."""
        period /= self.tempo
        self.shapes.append(("bar", x, y, length, period, turns, phase))
        self.children.append({
            "template": "Prefabs/Obstacles/RotatingBar", "name": self.name("RotatingBar"),
            "transform": {"position": [r(x), r(y)]},
            "overrides": prefabs.rotating_bar_overrides(r(length), r(period), r(turns), r(phase))})

    def pendulum(self, x, length, radius=0.65, period=3.0, amplitude=50.0, phase=0.0, y=None):
        """A saw of RADIUS on a chain of LENGTH hanging from the ceiling at X."""
        y = CEILING_Y if y is None else y
        period /= self.tempo
        amplitude *= self.span
        self.shapes.append(("pendulum", x, y, length, radius, period, amplitude, phase))
        self.children.append({
            "template": "Prefabs/Obstacles/Pendulum", "name": self.name("Pendulum"),
            "transform": {"position": [r(x), r(y)]},
            "overrides": prefabs.pendulum_overrides(r(length), r(radius), r(period), r(amplitude), r(phase))})

    def crusher(self, x, y, gap, period=3.0, closed_for=0.35, phase=0.0, width=1.5):
        """Jaws from the ceiling and the floor that meet at height Y, open GAP metres apart."""
        reach = max(CEILING_Y + 0.6 - y, y - (FLOOR_Y - 0.6))
        self.shapes.append(("crusher", x, y, gap, period, closed_for, phase, width))
        self.children.append({
            "template": "Prefabs/Obstacles/Crusher", "name": self.name("Crusher"),
            "transform": {"position": [r(x), r(y)]},
            "overrides": prefabs.crusher_overrides(r(gap), r(reach), r(width), r(period), r(closed_for), r(phase))})

    def sweep_laser(self, x, y, length, period=3.0, amplitude=40.0, centre=90.0, phase=0.0):
        """An emitter at (X, Y) whose always-lethal beam of LENGTH sweeps +-AMPLITUDE degrees
        round CENTRE (90 points up, -90 down)."""
        amplitude *= self.span
        self.shapes.append(("sweep", x, y, length, period, amplitude, centre, phase))
        self.children.append({
            "template": "Prefabs/Obstacles/SweepLaser", "name": self.name("SweepLaser"),
            "transform": {"position": [r(x), r(y)]},
            "overrides": prefabs.sweep_laser_overrides(r(length), r(period), r(amplitude), r(centre), r(phase))})

    def debris(self, x, y, size, path, speed=1.0, wrap="PingPong", distance=0.0, seed=0):
        """A lump of rock about SIZE across drifting along PATH (offsets from (X, Y))."""
        rng = random.Random(seed)
        speed *= self.tempo
        path = [[p[0] * self.span, p[1] * self.span] for p in path]
        distance = distance * self.span
        corners = 7
        pts = []
        for i in range(corners):
            a = 2 * math.pi * i / corners + rng.uniform(-0.2, 0.2)
            rad = size / 2 * rng.uniform(0.78, 1.0)
            pts.append([r(rad * math.cos(a)), r(rad * math.sin(a))])
        self.shapes.append(("debris", x, y, pts, path, speed, wrap, distance))
        self.children.append({
            "template": "Prefabs/Obstacles/Debris", "name": self.name("Debris"),
            "transform": {"position": [r(x), r(y)]},
            "overrides": {"": {"components": {
                "SpriteShape": {"points": pts}, "PolygonCollider2D": {"points": pts},
                "SplineFollower": {"points": [[r(p[0]), r(p[1])] for p in path], "speed": r(speed),
                                   "wrapMode": wrap, "distance": r(distance)}}}}})

    # -- checkpoints ----------------------------------------------------------------------------

    def checkpoint(self, y, section_id, final=False, x=RING_X):
        radius = prefabs.FINAL_RING_RADIUS if final else prefabs.RING_RADIUS
        self.shapes.append(("ring", x, y, final))
        overrides = prefabs.ring_parts(radius)
        overrides[""]["components"]["CheckPoint"] = {
            "sectionId": section_id, "isFinal": final,
            "addCameraPos": [0, 0, 0] if final else [SECTION_WIDTH, 0, 0]}
        self.children.append({
            "template": "Prefabs/Level/Parts/CheckPoint", "name": "CheckPoint",
            "transform": {"position": [r(x), r(y)]}, "overrides": overrides})
        self.exit_y = y

    def door(self, x, y):
        self.children.append({"template": "Prefabs/Level/Parts/Door", "name": "Door",
                              "transform": {"position": [r(x), r(y)]}})

    def areas(self):
        """Where the machinery can reach, as ("area", x0, y0, x1, y1) boxes, for the scenery to
        keep out of."""
        out = []
        for sh in self.shapes:
            k = sh[0]
            if k == "bar":
                _, x, y, length = sh[:4]
                out.append(("area", x - length / 2, y - length / 2, x + length / 2, y + length / 2))
            elif k == "pendulum":
                _, x, y, length, radius = sh[:5]
                out.append(("area", x - length - radius, y - length - radius, x + length + radius, y))
            elif k == "crusher":
                _, x, y, gap, period, closed, phase, width = sh
                out.append(("area", x - width / 2, FLOOR_Y, x + width / 2, CEILING_Y))
            elif k == "sweep":
                _, x, y, length = sh[:4]
                reach = length + 0.3
                out.append(("area", x - reach, min(y, y - reach if y > MID_Y else y), x + reach,
                            max(y, y + reach if y < MID_Y else y)))
            elif k == "debris":
                _, x, y, pts, path = sh[:5]
                size = max(max(abs(p[0]), abs(p[1])) for p in pts)
                xs = [x + p[0] for p in path] + [x]
                ys = [y + p[1] for p in path] + [y]
                out.append(("area", min(xs) - size, min(ys) - size, max(xs) + size, max(ys) + size))
        return out

    def node(self):
        return {"name": "Section%d" % self.index, "active": self.index == 1,
                "transform": {"position": [r(SECTION_WIDTH * (self.index - 1)), CAMERA_Y]},
                "components": [{"type": "Rigidbody2D", "bodyType": "Static"}],
                "children": self.children}


def sections_of(builders, number=0):
    """The Section objects of a level, built (for the templates and for sketch checks). A level's
    sections are seeded by its recipe (the number it was planned as), so a level keeps its
    layout wherever the order puts it."""
    sections = []
    entry = None
    number = getattr(builders[0], "recipe", number) if builders else number
    chapter = chapter_of(number) if number else 1
    for i, build in enumerate(builders, start=1):
        s = Section(i, entry, chapter, seed=number * 100 + i)
        build(s)
        entry = getattr(s, "exit_y", None)
        sections.append(s)
    return sections


def level(number, builders):
    """BUILDERS: one function per section taking (Section); the last one must set a final
    checkpoint and the door."""
    sections = sections_of(builders, number)
    n = len(sections)
    world = worlds.world_of_level(number)
    nodes = [worlds.dress(world, s.node(), s.index, s.shapes + s.areas(), entry_y=s.entry_y, level=number)
             for s in sections]
    return {
        "name": "Level%d" % number,
        "components": [{"type": "LevelController", "totalSections": n, "door": "Section%d/Door" % n}],
        "children": nodes,
    }


def finale(s, y):
    """The last stretch: the door, with the final ring in its doorway, so flying into the door
    is what ends the level; nothing lethal stands within reach of a player aiming at it."""
    s.checkpoint(y, s.index, final=True, x=DOOR_X)
    s.door(DOOR_X, y)


# =============================================================================================
# The pieces a section is made of. Each pattern fills the stretch between X0 and X1 of a section
# at difficulty D (0 gentle .. 1 the hardest of the game); everything it places keeps left of
# X1 and right of X0, so the section's entry and the way to its ring stay clear.

MID_Y = (FLOOR_Y + CEILING_Y) / 2
HEIGHT = CEILING_Y - FLOOR_Y
CRUISE = 4.2  # m/s: how fast a player drifts through a section, for timing gates and crushers


def gap(d):
    """The narrowest opening at difficulty D: 4.4 m at the start of the game, 2.4 m at its end."""
    return 4.4 - 2.0 * d


def spots(x0, x1, n):
    """N x positions spread evenly over [X0, X1]."""
    if n == 1:
        return [(x0 + x1) / 2]
    return [x0 + (x1 - x0) * i / (n - 1) for i in range(n)]


def count_for(x0, x1, spacing):
    return max(1, min(4, int((x1 - x0) / spacing) + 1))


def entry_time(s, x):
    """Seconds a cruising player needs from the section's entry to X."""
    entry = bl_start_x() if s.index == 1 else EXIT_X
    return (x - entry) / CRUISE


def p_pillars(s, d, x0, x1):
    rng = s.rng
    # Pillars alternate between floor and ceiling, so the player weaves: from the second chapter
    # on they stand further apart and leave more room, or the weave outruns the thrust.
    weave = d > 0.3
    xs = spots(x0 + 0.8, x1 - 0.8, count_for(x0, x1, 5.6 if weave else 4.6 - 1.0 * d))
    up = rng.random() < 0.5
    for x in xs:
        g = gap(d) + rng.uniform(0.0, 0.5) + (0.9 if weave else 0.0)
        w = rng.uniform(1.1, 1.5)
        if up:
            s.pillar_up(x, CEILING_Y - g, width=w)
        else:
            s.pillar_down(x, FLOOR_Y + g, width=w)
        up = not up
    if d > 0.15 and len(xs) > 1:
        mid = (xs[0] + xs[1]) / 2
        s.spikes(mid - 1, 2)


def p_windows(s, d, x0, x1):
    rng = s.rng
    xs = spots(x0 + 0.7, x1 - 0.7, count_for(x0, x1, 4.4 - 1.0 * d))
    g = gap(d) + 0.3
    c = rng.uniform(FLOOR_Y + g / 2 + 0.8, CEILING_Y - g / 2 - 0.8)
    for x in xs:
        w = rng.uniform(1.0, 1.4)
        s.pillar_up(x, c - g / 2, width=w)
        s.pillar_down(x, c + g / 2, width=w)
        c = min(max(c + rng.uniform(-2.6, 2.6), FLOOR_Y + g / 2 + 0.7), CEILING_Y - g / 2 - 0.7)


def p_saws(s, d, x0, x1, moving=False):
    rng = s.rng
    xs = spots(x0 + 1.0, x1 - 1.0, count_for(x0, x1, 4.4 - 0.8 * d))
    low = rng.random() < 0.5
    for x in xs:
        scale = rng.uniform(0.8, 1.05)
        rad = 0.84 * scale
        g = gap(d) + 0.3
        if moving:
            travel = HEIGHT - 2 * rad - 1.4
            y = FLOOR_Y + 0.7 + rad
            dist = rng.uniform(0, travel)
            s.saw(x, y, scale=scale * 0.85, path=[[0, 0], [0, travel]], speed=1.6 + 1.6 * max(0.0, d))
            s.children[-1]["overrides"][""]["components"]["SplineFollower"]["distance"] = r(dist)
        elif low:
            s.saw(x, CEILING_Y - g - rad, scale=scale)
            s.spikes(x - 1.5, 3)
        else:
            s.saw(x, FLOOR_Y + g + rad, scale=scale)
            s.spikes(x - 1.5, 3, y=CEILING_Y, down=True)
        low = not low


def p_moving_saws(s, d, x0, x1):
    p_saws(s, d, x0, x1, moving=True)


def p_blocks(s, d, x0, x1, speed=None):
    """Blocks going up and down, in turn from the ceiling and from the floor; SPEED in m/s
    instead of the difficulty's."""
    rng = s.rng
    xs = spots(x0 + 1.0, x1 - 1.0, count_for(x0, x1, 4.0 - 0.6 * d))
    travel = HEIGHT - 1.6
    for i, x in enumerate(xs):
        down = i % 2 == 0
        y = CEILING_Y - 0.8 if down else FLOOR_Y + 0.8
        s.block(x, y, [[0, 0], [0, -travel if down else travel]], speed=speed or 1.8 + 1.8 * max(0.0, d),
                distance=rng.uniform(0, travel))
    if d > 0.25:
        s.spikes((xs[0] + xs[-1]) / 2 - 1, 2)


def p_lasers(s, d, x0, x1, on_share=None):
    """Laser gates, on for ON_SHARE of their period (by default more of it the harder)."""
    rng = s.rng
    n = 2 if x1 - x0 > 10 else 1
    xs = spots(x0 + 1.0, x1 - 1.0, n)
    period = 2.7 - 0.7 * max(0.0, d)
    share = on_share if on_share is not None else 0.38 + 0.12 * d
    for x in xs:
        s.laser(x, FLOOR_Y, CEILING_Y, period=period, on=round(period * share, 3))
    if n == 2 and d > 0.1:
        g = gap(d) + 0.6
        c = rng.uniform(FLOOR_Y + g / 2 + 0.8, CEILING_Y - g / 2 - 0.8)
        x = (xs[0] + xs[1]) / 2
        s.pillar_up(x, c - g / 2)
        s.pillar_down(x, c + g / 2)


def p_gate_sequence(s, d, x0, x1):
    """Gates in a row, each timed to be off when a player cruising through reaches it."""
    n = count_for(x0, x1, 3.6)
    period = 2.4 - 0.4 * max(0.0, d)
    for x in spots(x0 + 0.6, x1 - 0.6, n):
        s.laser(x, FLOOR_Y, CEILING_Y, period=period, on=round(period * 0.45, 3))


def wave(rng, x0, x1, opening, step=2.6, swing=1.6, start=None):
    """Points of a cave's middle line between X0 and X1, and the opening round it."""
    pts = []
    n = max(2, int((x1 - x0) / step) + 1)
    c = MID_Y if start is None else start
    for i in range(n):
        x = x0 + (x1 - x0) * i / (n - 1)
        lo = FLOOR_Y + opening / 2 + 0.35
        hi = CEILING_Y - opening / 2 - 0.35
        c = min(max(c + rng.uniform(-swing, swing), lo), hi)
        pts.append((x, c))
    return pts


def cave(s, x0, x1, middles, openings):
    """A roof and a floor of rock that leave OPENINGS round the MIDDLES between X0 and X1; at X0
    and X1 they meet the frame."""
    roof = [[x0, CEILING_Y]] + [[x, c + o / 2] for (x, c), o in zip(middles, openings)] + [[x1, CEILING_Y]]
    ground = [[x0, FLOOR_Y]] + [[x, c - o / 2] for (x, c), o in zip(middles, openings)] + [[x1, FLOOR_Y]]
    s.ceiling_profile([[round(x, 3), round(min(y, CEILING_Y), 3)] for x, y in roof])
    s.floor_profile([[round(x, 3), round(max(y, FLOOR_Y), 3)] for x, y in ground])


def p_cave(s, d, x0, x1):
    rng = s.rng
    g = gap(d) + 0.5
    mids = wave(rng, x0 + 1.5, x1 - 1.5, g)
    cave(s, x0, x1, mids, [g + rng.uniform(0, 0.6) for _ in mids])
    if d > 0.2:
        x, c = mids[len(mids) // 2]
        s.saw(x, c, scale=0.4, path=[[0, -g / 2 + 0.55], [0, g / 2 - 0.55]], speed=1.2 + max(0.0, d))


def p_tunnel(s, d, x0, x1):
    """A tunnel that narrows to its tightest in the middle and opens again."""
    rng = s.rng
    g = gap(d) + 0.3
    mids = wave(rng, x0 + 1.2, x1 - 1.2, g, step=2.2, swing=1.0)
    n = len(mids)
    openings = []
    for i in range(n):
        t = abs(i - (n - 1) / 2) / ((n - 1) / 2)
        openings.append(g + (HEIGHT - 1.2 - g) * t * t)
    cave(s, x0, x1, mids, openings)


def p_rotating_bars(s, d, x0, x1, wider=0.0):
    """Bars turning round hubs in the middle of the corridor; WIDER: metres added to the room
    between a bar's tip and the floor or the ceiling."""
    rng = s.rng
    n = count_for(x0, x1, 6.5)
    for i, x in enumerate(spots(x0 + 2.6, x1 - 2.6, n)):
        y = MID_Y + rng.uniform(-0.8, 0.8)
        room = 1.6 - 0.6 * d + wider
        half = min(y - FLOOR_Y, CEILING_Y - y) - room
        s.rotating_bar(x, y, 2 * half, period=round(5.5 - 1.8 * max(0.0, d), 3), turns=1 if i % 2 == 0 else -1,
                       phase=round(rng.uniform(0, 4), 3))


def p_debris(s, d, x0, x1):
    rng = s.rng
    cols = count_for(x0, x1, 3.4 - 0.5 * d)
    for i, x in enumerate(spots(x0 + 0.9, x1 - 0.9, cols)):
        size = rng.uniform(1.0, 1.5)
        span = rng.uniform(2.0, 3.6)
        y = rng.uniform(FLOOR_Y + size / 2 + 0.4, CEILING_Y - size / 2 - 0.4 - span)
        s.debris(x, y, size, [[0, 0], [rng.uniform(-0.6, 0.6), span]], speed=round(0.7 + 0.9 * max(0.0, d), 3),
                 distance=round(rng.uniform(0, span), 3), seed=rng.randrange(1000))


def p_saw_loops(s, d, x0, x1):
    rng = s.rng
    n = count_for(x0, x1, 6.5)
    for x in spots(x0 + 2.4, x1 - 2.4, n):
        rad = rng.uniform(1.5, 2.0)
        y = MID_Y + rng.uniform(-0.6, 0.6)
        loop = [[r(rad * math.cos(2 * math.pi * k / 8)), r(rad * math.sin(2 * math.pi * k / 8))] for k in range(8)]
        s.saw(x - rad, y, scale=0.55, path=[[p[0] + rad, p[1]] for p in loop], speed=2.2 + 1.6 * max(0.0, d), wrap="Loop")
        s.children[-1]["overrides"][""]["components"]["SplineFollower"]["distance"] = r(rng.uniform(0, 10))
        if d > 0.3:
            s.spikes(x - 1, 2)


def p_pendulums(s, d, x0, x1):
    rng = s.rng
    radius = rng.uniform(0.6, 0.75)
    under = max(1.7, gap(d) - 0.4)
    length = HEIGHT - under - radius
    amplitude = rng.uniform(42, 56)
    # The swing keeps inside the stretch: the saw's widest reach is length sin(amplitude).
    side = (length + radius) * math.sin(math.radians(amplitude)) + 0.2
    n = count_for(x0 + side, x1 - side, 5.5)
    for x in spots(x0 + side, x1 - side, n):
        s.pendulum(x, length, radius=radius, period=round(3.4 - 0.9 * max(0.0, d), 3), amplitude=round(amplitude, 2),
                   phase=round(rng.uniform(0, 3), 3))
    if d > 0.3:
        s.spikes(x0 + 1.0, 2)


def p_crushers(s, d, x0, x1, step=None, wider=0.0, period=None):
    """Crushers, each open when a cruising player reaches it. STEP: the most the openings of two
    neighbours differ in height (by default anything the corridor allows); WIDER: metres added to
    the openings; PERIOD: seconds per stroke instead of the difficulty's."""
    rng = s.rng
    n = count_for(x0, x1, 5.0)
    last = None
    stroke = period
    for x in spots(x0 + 1.0, x1 - 1.0, n):
        g = gap(d) + 0.7 + wider
        y = rng.uniform(FLOOR_Y + g / 2 + 0.6, CEILING_Y - g / 2 - 0.6)
        if step is not None and last is not None:
            y = max(last - step, min(last + step, y))
        last = y
        period = round((stroke if stroke is not None else 3.2 - 0.6 * max(0.0, d)) / s.tempo, 3)
        closed = round((0.3 + 0.15 * d) / s.tempo, 3)
        move = 0.25 * (period - closed)
        open_mid = (period - closed - 2 * move) / 2
        phase = round((open_mid - entry_time(s, x)) % period, 3)
        s.crusher(x, y, g, period=period, closed_for=closed, phase=phase)


def p_sweep_lasers(s, d, x0, x1, timed=False):
    """Beams from the floor and the ceiling in turn, sweeping to and fro. TIMED: each beam leans
    furthest from the way on when a player cruising from the entry passes it (the first one back,
    towards the entry, the next one on), so the way from over one beam to under the next stays
    open; without it each beam starts at a random phase, which can close that way for good."""
    rng = s.rng
    top = rng.random() < 0.5
    room = max(1.8, gap(d) - 0.3)
    length = HEIGHT - room - 0.6
    amplitude = rng.uniform(38, 52)
    side = (length + 0.3) * math.sin(math.radians(amplitude)) + 0.3
    n = count_for(x0 + side, x1 - side, 6.0)
    period = round((3.6 - 0.9 * max(0.0, d)) / s.tempo, 3)
    # The angle is centre + amplitude sin(2 pi (t + phase) / period): a floor beam leans back
    # (left) and a ceiling beam on (right) at a quarter period, the other way at three quarters.
    quarter = period / 4 if not top else 3 * period / 4
    for x in spots(x0 + side, x1 - side, n):
        y = CEILING_Y - 0.35 if top else FLOOR_Y + 0.35
        phase = round(rng.uniform(0, 3), 3)
        if timed:
            phase = round((quarter - entry_time(s, x)) % period, 3)
        s.sweep_laser(x, y, length, period=period, amplitude=round(amplitude, 2),
                      centre=-90 if top else 90, phase=phase)
        top = not top


PATTERNS = {
    "pillars": p_pillars, "windows": p_windows, "saws": p_saws, "moving_saws": p_moving_saws,
    "blocks": p_blocks, "lasers": p_lasers, "cave": p_cave, "gates": p_gate_sequence,
    "tunnel": p_tunnel, "bars": p_rotating_bars, "debris": p_debris, "loops": p_saw_loops,
    "pendulums": p_pendulums, "crushers": p_crushers, "sweeps": p_sweep_lasers,
}


def path_length(path, wrap):
    pts = [tuple(p) for p in path] + ([tuple(path[0])] if wrap == "Loop" and path else [])
    length = sum(math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1))
    return length if wrap == "Loop" else 2 * length


def first_mover(shapes):
    """The moving hazard of SHAPES that can be reached first: (the left edge of everywhere it can
    be, the seconds of one cycle of its motion), or None when nothing moves."""
    found = []
    for sh in shapes:
        k = sh[0]
        if k == "saw" and sh[4]:
            _, x, y, rad, path, speed, wrap = sh
            found.append((x + min(p[0] for p in path) - rad, path_length(path, wrap) / speed, 0.35))
        elif k == "block":
            _, x, y, path, speed, wrap, _ = sh
            found.append((x + min(p[0] for p in path) - 1.0, path_length(path, wrap) / speed, 0.35))
        elif k == "debris":
            _, x, y, pts, path, speed, wrap, _ = sh
            size = max(math.hypot(*p) for p in pts)
            found.append((x + min(p[0] for p in path) - size, path_length(path, wrap) / speed, 0.35))
        elif k == "laser":
            found.append((sh[1] - 0.4, sh[4], 0.0))
        elif k == "bar":
            _, x, y, length, period, turns, _ = sh
            # A bar through its hub looks the same after half a turn.
            found.append((x - length / 2 - 0.3, period / abs(turns) / 2, 0.0))
        elif k == "pendulum":
            _, x, y, length, radius, period, amplitude, _ = sh
            found.append((x - (length + radius) * math.sin(math.radians(amplitude)) - radius - 0.1, period, 0.65))
        elif k == "crusher":
            found.append((sh[1] - sh[7] / 2 - 0.2, sh[4], 0.0))
        elif k == "sweep":
            _, x, y, length, period, amplitude = sh[:6]
            found.append((x - (length + 0.3) * math.sin(math.radians(amplitude)) - 1.0, period, 0.65))
    return min(found) if found else None


def entry_front(index):
    return ENTRY_FRONT.get(index, ENTRY_FRONT_LATER)


TEMPOS = []  # (section seed, pattern, tempo) of the sections whose machinery had to run faster


def place_pattern(s, pattern, d, x0, x1, options):
    """Builds PATTERN over [X0, X1] of S so that the section's first moving hazard can be watched
    for a whole cycle before it can be touched: the pattern moves right, leaving the stretch
    before it open (pillars there blocked the way round the machinery), and where even that is
    too close its paths and swings shrink and then its rhythm quickens."""
    front = entry_front(s.index)
    margin = 0.3
    lead, tempo, span = x0, 1.0, 1.0
    for _ in range(12):
        trial = Section(s.index, s.entry_y, s.chapter, seed=s.seed)
        trial.tempo, trial.span = tempo, span
        PATTERNS[pattern](trial, d, lead, x1, **(options or {}))
        first = first_mover(trial.shapes)
        if first is None:
            break
        reach, cycle, travels = first
        need = front + TOUCH_SPEED * cycle + margin
        if reach >= need - 1e-6:
            break
        if lead < x1 - 4.0 - 1e-6:
            lead = min(lead + need - reach, x1 - 4.0)
            continue
        # Too close even at the far end: a shorter path, or a quicker rhythm.
        factor = max(0.5, reach - front - margin) / (TOUCH_SPEED * cycle)
        # A path may shrink to a third, a swing to two thirds; then the rhythm quickens.
        if travels and span > travels + 1e-6:
            span = max(travels, span * min(0.97, factor))
        else:
            tempo *= max(1.02, 1 / factor)
    if tempo > 1.0 or span < 1.0:
        TEMPOS.append((s.seed, pattern, round(tempo, 2), round(span, 2)))
    s.rng = random.Random(s.seed)
    s.tempo, s.span = tempo, span
    PATTERNS[pattern](s, d, lead, x1, **(options or {}))


def opening_ground(s):
    """The first level's launch pad, over the lethal floor from the left edge to OPENING_GROUND_X."""
    top = FLOOR_Y + 0.3
    size = [r(OPENING_GROUND_X + 12.5), r(top - FLOOR_Y + 0.2)]
    s.children.append({"template": "Prefabs/Level/Parts/Ground", "name": "Ground",
                       "transform": {"position": [r((OPENING_GROUND_X - 12.5) / 2), r((top + FLOOR_Y - 0.2) / 2)]},
                       "overrides": {"": {"components": {"SpriteRenderer": {"size": size},
                                                         "BoxCollider2D": {"size": size}}}}})
    s.shapes.append(("box", -12.5, FLOOR_Y, OPENING_GROUND_X, top))


def section(pattern, d, ring_y=None, options=None, opening=False):
    """A section builder: the frame, PATTERN at difficulty D (with the pattern's keyword
    OPTIONS), and the ring (or, in the last section, the door). OPENING: the first level's first
    section, on its launch pad."""
    def build(s, final=False):
        s.frame()
        # The way from the last obstacle to the ring (or the door) is long enough to line up.
        x1 = 5.8 if final else 7.6
        x0 = ENTRY_CLEAR_X
        if opening:
            opening_ground(s)
            x0 = OPENING_CLEAR_X
        place_pattern(s, pattern, d, x0, x1, options)
        if final:
            y = ring_y if ring_y is not None else s.rng.uniform(MID_Y - 0.8, MID_Y + 0.8)
            finale(s, y)
        else:
            y = ring_y if ring_y is not None else s.rng.uniform(MID_Y - 0.8, MID_Y + 0.8)
            s.checkpoint(round(y, 2), s.index)
    build.pattern = pattern
    build.difficulty = d
    return build


def final(build):
    def last(s):
        build(s, final=True)
    last.pattern = build.pattern
    last.difficulty = build.difficulty
    return last


# =============================================================================================
# The fifty levels. Each chapter opens more gently than the last one ended and closes with its
# hardest level; the difficulty of a section sets its openings, speeds and rhythms (gap()).

CHAPTERS = [(1, 10), (11, 22), (23, 32), (33, 50)]


def chapter_of(number):
    for i, (a, b) in enumerate(CHAPTERS, start=1):
        if a <= number <= b:
            return i
    return 1


# Sections per level, in order.
SECTIONS = {
    1: [3, 4, 4, 5, 6, 5, 6, 6, 7, 7],
    2: [5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 8],
    3: [5, 6, 6, 6, 7, 7, 7, 8, 8, 9],
    4: [5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 7, 8, 8, 8, 8, 9, 9, 10],
}
# Difficulty at the first and the last level of each chapter.
CURVE = {1: (-1.0, -0.7), 2: (-0.3, 0.45), 3: (-0.1, 0.6), 4: (0.0, 0.95)}
# What each chapter builds its sections from: its own new pieces and the ones it keeps.
NEW = {1: [], 2: ["bars", "debris", "loops"], 3: ["tunnel", "pendulums", "crushers"], 4: ["sweeps", "gates"]}
OLD = {1: ["pillars", "windows", "saws", "moving_saws", "blocks", "lasers", "cave"],
       2: ["pillars", "windows", "blocks", "lasers", "saws", "moving_saws"],
       3: ["windows", "cave", "lasers", "bars", "debris", "loops", "moving_saws"],
       4: ["crushers", "pendulums", "tunnel", "bars", "loops", "lasers", "blocks", "debris"]}
# The first levels teach one kind of piece at a time.
INTRO = {
    1: ["pillars", "windows", "saws"],
    2: ["pillars", "blocks", "moving_saws", "windows"],
    3: ["lasers", "windows", "cave", "blocks"],
    4: ["cave", "lasers", "blocks", "moving_saws", "windows"],
    5: ["pillars", "cave", "blocks", "lasers", "moving_saws", "saws"],
}


# Pattern options by level. The sweeping lasers of the last levels swing in step (see
# p_sweep_lasers); the levels before them keep the phases their traces were recorded with.
# The finale's crushers keep their openings within reach of each other, and level 48's last
# laser gates pause a little longer: both passed within centimetres of their traces otherwise.
RETUNED = {n: {"sweeps": {"timed": True}} for n in (39, 48, 49, 50)}
RETUNED[48]["lasers"] = {"on_share": 0.4}
# Levels 12, 19 and 23 scraped past a block or a bar by a few centimetres.
RETUNED[12] = {"blocks": {"speed": 1.9}}
RETUNED[19] = {"bars": {"wider": 0.4}}
RETUNED[23] = {"bars": {"wider": 0.4}}
RETUNED[50]["crushers"] = {"step": 1.4, "wider": 0.4, "period": 2.9}


# Recipes whose drawn pieces made a wall for the player model, chosen by hand instead (level 10
# set a moving saw just before a ring that sat in its path).
KINDS = {10: ["lasers", "windows", "pillars", "moving_saws", "cave", "windows", "lasers"]}
# Recipes that the player model found far harder (or easier) than their neighbours, eased.
EASED = {8: -0.15, 10: -0.2, 45: -0.15, 19: -0.15, 21: -0.2, 47: -0.15, 28: -0.15, 31: -0.2, 48: -0.15, 49: -0.35, 50: -0.15}


def level_difficulty(number):
    c = chapter_of(number)
    a, b = CHAPTERS[c - 1]
    lo, hi = CURVE[c]
    return lo + (hi - lo) * (number - a) / (b - a) + EASED.get(number, 0.0)


def plan(number):
    """The section builders of level NUMBER."""
    c = chapter_of(number)
    a, _ = CHAPTERS[c - 1]
    n = SECTIONS[c][number - a]
    d = level_difficulty(number)
    rng = random.Random(number * 7919)
    if number in INTRO:
        kinds = INTRO[number]
    elif number in KINDS:
        kinds = KINDS[number]
    else:
        kinds = []
        new, old = NEW[c], OLD[c]
        for i in range(n):
            # Half the sections or more show the chapter's own pieces.
            share = 2 if c < 4 else 3
            pool = new if (new and (i % share == 0 or rng.random() < 0.25)) else old
            k = rng.choice(pool)
            while kinds and k == kinds[-1] and len(pool) > 1:
                k = rng.choice(pool)
            kinds.append(k)
        if new:
            # A chapter's first level starts with its first new piece, alone.
            if number == a:
                kinds[0] = new[0]
    builders = []
    for i, k in enumerate(kinds):
        # Within a level the sections rise gently towards its end.
        ds = max(-1.0, min(1.0, d - 0.08 + 0.16 * i / max(1, n - 1)))
        builders.append(section(k, round(ds, 3), options=RETUNED.get(number, {}).get(k), opening=number == 1 and i == 0))
    builders[-1] = final(builders[-1])
    return builders


# The order the levels are played in: ORDER[k] is the recipe (the plan) played as level k. Within
# each chapter the levels are sorted by how often the player model wins them (docs/levels.md), so
# each chapter falls from its easiest to its hardest; level 50 stays the finale.
ORDER = {n: n for n in range(1, 51)}
ORDER_BY_CHAPTER = {
    1: [1, 2, 3, 4, 5, 7, 9, 6, 10, 8],
    2: [12, 13, 19, 15, 14, 11, 22, 17, 18, 21, 16, 20],
    3: [28, 23, 24, 25, 27, 26, 29, 30, 32, 31],
    4: [35, 36, 43, 33, 34, 38, 40, 37, 42, 44, 41, 39, 46, 47, 45, 49, 48, 50],
}
for _c, _recipes in ORDER_BY_CHAPTER.items():
    _a, _b = CHAPTERS[_c - 1]
    assert sorted(_recipes) == list(range(_a, _b + 1))
    for _k, _recipe in enumerate(_recipes):
        ORDER[_a + _k] = _recipe


def planned(slot):
    builders = plan(ORDER[slot])
    builders[0].recipe = ORDER[slot]
    return builders


LEVELS = {n: planned(n) for n in range(1, 51)}


def outputs():
    files = {}
    for path, build in prefabs.PREFABS.items():
        files[path] = build()
    for path, material in prefabs.MATERIALS.items():
        files[path] = material
    for n, builders in LEVELS.items():
        files["Prefabs/Level/Level%d" % n] = level(n, builders)
    return files


def text_of(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


def main(argv):
    check = "--check" in argv
    changed = []
    for path, obj in outputs().items():
        file = os.path.join(ASSETS, path + ".json")
        text = text_of(obj)
        old = open(file, encoding="utf-8").read() if os.path.exists(file) else None
        if old == text:
            continue
        changed.append(path)
        if not check:
            os.makedirs(os.path.dirname(file), exist_ok=True)
            with open(file, "w", encoding="utf-8") as f:
                f.write(text)
    for path in changed:
        print(("would change " if check else "wrote ") + path)
    return 1 if check and changed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
