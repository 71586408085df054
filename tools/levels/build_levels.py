#!/usr/bin/env python3
"""Writes the level templates (assets/Prefabs/Level/LevelN.json), the shared templates they use
(player, obstacles, parts, shield, effects; see prefabs.py) and the physics materials.

    python3 tools/levels/build_levels.py            # write everything
    python3 tools/levels/build_levels.py --check    # exit 1 if a written file would change

Layout rules (docs/levels.md): a section is one screen, 24 x 13.5 m, centred on its own origin;
section k sits 24 (k - 1) m to the right of the first, at the camera's height 0.54. The corridor
between the lethal floor and ceiling runs from y -5.6 to 5.6; the right edge is a lethal wall
from x 11.6 with the section's checkpoint ring in front of it at x 11.2. Crossing the ring moves
the camera 24 m on and the player 2.5 m, so the player comes out at x -11.4 to -10.5 of the next
section at the height it entered: keep that spot clear (a portal marks it).
"""

import json
import os
import sys

import prefabs

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

SECTION_WIDTH = 24.0
CAMERA_Y = 0.54
FLOOR_Y = -5.6
CEILING_Y = 5.6
FRAME_DEPTH = 4.0        # floor and ceiling reach 4 m beyond the corridor (tall screens)
RIGHT_WALL_X = 11.6
RING_X = 11.2
EXIT_X = -11.0           # where the portal of the next section is drawn


def bl_start_x():
    return prefabs.PLAYER_START[0]


def r(v):
    return round(float(v), 4)


class Section:
    """Builds one section's children in its own coordinates."""

    def __init__(self, index, entry_y=None, chapter=1):
        self.index = index
        self.entry_y = entry_y
        self.children = []
        self.counts = {}
        self.shapes = []  # (kind, ...) in section coordinates, for sketch checks of a layout
        self.children.append({"template": "Prefabs/Level/Parts/Backdrop",
                              "overrides": {"Far": {"components": {"SpriteRenderer": {
                                  "sprite": "Sprites/Game/background_%d" % chapter}}},
                                  "Near": {"components": {"SpriteRenderer": {
                                      "sprite": "Sprites/Game/background_%d_layer" % chapter}}}}})
        if entry_y is not None:
            self.children.append({"template": "Prefabs/Level/Parts/Portal", "name": "Portal",
                                  "transform": {"position": [EXIT_X, r(entry_y)]}})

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
        top = CEILING_Y + FRAME_DEPTH
        self.rock([[pts[-1][0], top], [pts[0][0], top]] + [list(p) for p in pts])

    def floor_profile(self, pts):
        """Cave floor: PTS are (x, y) along its top from left to right."""
        bottom = FLOOR_Y - FRAME_DEPTH
        self.rock([[pts[0][0], bottom], [pts[-1][0], bottom]] + [list(p) for p in reversed(pts)])

    def frame(self, floor=True, ceiling=True):
        """The lethal floor, ceiling and right edge every section has."""
        if ceiling:
            self.wall(-12.5, CEILING_Y, 12.5, CEILING_Y + FRAME_DEPTH)
        if floor:
            self.wall(-12.5, FLOOR_Y - FRAME_DEPTH, 12.5, FLOOR_Y)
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
        self.shapes.append(("saw", x, y, 0.84 * scale, path or [], speed, wrap))
        node = {"template": "Prefabs/Obstacles/Saw", "name": self.name("Saw"),
                "transform": {"position": [r(x), r(y)], "scale": r(scale)}}
        if path:
            node["overrides"] = {"": {"components": {"SplineFollower": {
                "points": [[r(p[0]), r(p[1])] for p in path], "speed": r(speed), "wrapMode": wrap}}}}
        self.children.append(node)

    def block(self, x, y, path, speed=2.0, wrap="PingPong", distance=0.0):
        self.shapes.append(("block", x, y, path, speed, wrap, distance))
        self.children.append({
            "template": "Prefabs/Obstacles/MovingBlock", "name": self.name("MovingBlock"),
            "transform": {"position": [r(x), r(y)]},
            "overrides": {"": {"components": {"SplineFollower": {
                "points": [[r(p[0]), r(p[1])] for p in path], "speed": r(speed), "wrapMode": wrap,
                "distance": r(distance)}}}},
        })

    def laser(self, x, y0, y1, period=2.4, on=1.0, phase=None):
        """A vertical laser gate from Y0 to Y1, lethal ON of every PERIOD seconds of play. A
        section's moving parts start when the section is shown, so the time a player needs to
        reach the gate is nearly the same on every run; without PHASE the gate is timed to be in
        the middle of its pause then, at a cruise of 4.2 m/s from the section's entry."""
        if phase is None:
            entry = bl_start_x() if self.index == 1 else -11.0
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

    # -- checkpoints ----------------------------------------------------------------------------

    def checkpoint(self, y, section_id, final=False, x=RING_X):
        self.shapes.append(("ring", x, y, final))
        self.children.append({
            "template": "Prefabs/Level/Parts/CheckPoint", "name": "CheckPoint",
            "transform": {"position": [r(x), r(y)]},
            "overrides": {"": {"components": {"CheckPoint": {
                "sectionId": section_id, "isFinal": final,
                "addCameraPos": [0, 0, 0] if final else [SECTION_WIDTH, 0, 0]}}}},
        })
        self.exit_y = y

    def door(self, x, y):
        self.children.append({"template": "Prefabs/Level/Parts/Door", "name": "Door",
                              "transform": {"position": [r(x), r(y)]}})

    def node(self):
        return {"name": "Section%d" % self.index, "active": self.index == 1,
                "transform": {"position": [r(SECTION_WIDTH * (self.index - 1)), CAMERA_Y]},
                "components": [{"type": "Rigidbody2D", "bodyType": "Static"}],
                "children": self.children}


def sections_of(builders):
    """The Section objects of a level, built (for the templates and for sketch checks)."""
    sections = []
    entry = None
    for i, build in enumerate(builders, start=1):
        s = Section(i, entry)
        build(s)
        entry = getattr(s, "exit_y", None)
        sections.append(s)
    return sections


def level(number, builders):
    """BUILDERS: one function per section taking (Section); the last one must set a final
    checkpoint and the door."""
    sections = sections_of(builders)
    n = len(sections)
    return {
        "name": "Level%d" % number,
        "components": [{"type": "LevelController", "totalSections": n, "door": "Section%d/Door" % n}],
        "children": [s.node() for s in sections],
    }


def finale(s, y):
    """The last stretch: the final ring at x 8 and the door behind it, on a low plinth."""
    plinth = FLOOR_Y + 0.5
    s.checkpoint(y, s.index, final=True, x=8.0)
    s.door(10.4, plinth + 1.0)
    s.wall(9.3, FLOOR_Y, RIGHT_WALL_X, plinth)


# =============================================================================================
# Level 1: three open screens; one kind of obstacle at a time, wide gaps.

def l1_s1(s):
    s.frame()
    s.spikes(-5, 3)
    s.pillar_up(0.5, -1.8)
    s.spikes(4, 4)
    s.pillar_down(6.5, 2.6)
    s.checkpoint(0.0, 1)


def l1_s2(s):
    s.frame()
    s.pillar_down(-5, 0.8, width=1.4)
    s.spikes(-3, 3)
    s.pillar_up(2.5, -0.8, width=1.4)
    s.spikes(6, 3, y=CEILING_Y, down=True)
    s.checkpoint(1.0, 2)


def l1_s3(s):
    s.frame()
    s.saw(-3.5, -2.2, scale=1.1)
    s.spikes(-6, 2)
    s.spikes(0, 4, y=CEILING_Y, down=True)
    s.saw(3.5, 2.6, scale=0.9)
    finale(s, 0.5)


# =============================================================================================
# Level 2: four screens; the first moving parts, gaps of about 4.5 m.

def l2_s1(s):
    s.frame()
    s.pillar_up(-4, -1.0)
    s.pillar_down(0.5, 1.4)
    s.pillar_up(5, -0.6)
    s.spikes(-2, 2)
    s.checkpoint(1.5, 1)


def l2_s2(s):
    s.frame()
    s.block(-3, -2.5, [[0, 0], [0, 5]], speed=2.2)
    s.spikes(-8, 3)
    s.saw(4, -3.2, scale=1.2)
    s.pillar_down(4, 2.4)
    s.checkpoint(-0.5, 2)


def l2_s3(s):
    s.frame()
    s.saw(-4, 1.5, scale=1.0, path=[[0, 0], [0, -4]], speed=2.0)
    s.pillar_up(1, -2.2)
    s.pillar_down(1, 3.2)
    s.spikes(3, 5)
    s.block(6.5, 2.5, [[0, 0], [0, -3.5]], speed=2.0)
    s.checkpoint(0.5, 3)


def l2_s4(s):
    s.frame()
    s.pillar_down(-5, -0.5)
    s.spikes(-7, 5)
    s.pillar_up(-0.5, -1.0)
    s.saw(3.5, 3.4, scale=0.9)
    s.spikes(2, 4)
    finale(s, 0.0)


# =============================================================================================
# Level 3: four screens; laser gates and narrower passages of about 4 m.

def l3_s1(s):
    s.frame()
    s.laser(-3, FLOOR_Y, CEILING_Y, period=2.6, on=1.3)
    s.pillar_up(2, -1.6)
    s.pillar_down(2, 2.6)
    s.spikes(5, 4)
    s.checkpoint(-1.0, 1)


def l3_s2(s):
    s.frame()
    s.pillar_up(-6, -2.8)
    s.pillar_down(-6, 1.4)
    s.block(-1, 3.0, [[0, 0], [0, -6]], speed=3.0)
    s.laser(4, -3.0, CEILING_Y, period=2.4, on=1.2)
    s.spikes(2, 6)
    s.checkpoint(-3.5, 2)


def l3_s3(s):
    s.frame()
    s.ceiling_profile([[-12.5, 2.8], [-8, 2.2], [-5, 3.6], [-1, 0.8], [3, 2.4], [7, 3.4], [12.5, 3.0]])
    s.floor_profile([[-12.5, -5.0], [-7, -1.6], [-3, -3.4], [1, -3.2], [4, -1.2], [8, -3.0], [12.5, -2.4]])
    s.wall(RIGHT_WALL_X, -2.5, RIGHT_WALL_X + 1.4, 3.1)
    s.saw(-3, -1.0, scale=0.7, path=[[0, 0], [0, 2.6]], speed=1.6)
    s.laser(6, -1.8, 3.0, period=2.2, on=0.8)
    s.checkpoint(0.5, 3)


def l3_s4(s):
    s.frame()
    s.laser(-6, FLOOR_Y, CEILING_Y, period=2.0, on=1.0)
    s.block(-1.5, -4.0, [[0, 0], [0, 7]], speed=3.5)
    s.pillar_down(3, 0.8)
    s.spikes(1, 5)
    finale(s, -1.5)


# =============================================================================================
# Level 4: five screens; caves, moving saws and gates together, passages of about 3.5 m.

def l4_s1(s):
    s.frame()
    s.pillar_up(-5, -0.5)
    s.pillar_down(-1, 1.0)
    s.saw(3, -2.5, scale=0.9, path=[[0, 0], [0, 5]], speed=3.0)
    s.pillar_up(7, -1.0)
    s.spikes(-3, 2)
    s.checkpoint(1.5, 1)


def l4_s2(s):
    s.frame()
    s.ceiling_profile([[-12.5, 3.6], [-8, 4.2], [-4, 1.2], [0, 2.6], [4, 0.4], [8, 2.2], [12.5, 3.4]])
    s.floor_profile([[-12.5, -2.4], [-8, -1.2], [-4, -2.6], [0, -1.4], [4, -3.6], [8, -1.6], [12.5, -1.2]])
    s.wall(RIGHT_WALL_X, -1.4, RIGHT_WALL_X + 1.4, 3.5)
    s.saw(0.2, 0.4, scale=0.55)
    s.laser(6, -1.8, 1.7, period=2.0, on=0.9)
    s.checkpoint(1.0, 2)


def l4_s3(s):
    s.frame()
    s.block(-6, 3.5, [[0, 0], [0, -7]], speed=3.5)
    s.block(-1, -3.5, [[0, 0], [0, 7]], speed=3.5)
    s.laser(4, FLOOR_Y, CEILING_Y, period=2.2, on=0.8)
    s.pillar_down(8, 2.0)
    s.pillar_up(8, -2.0)
    s.checkpoint(0.0, 3)


def l4_s4(s):
    s.frame()
    s.saw(-6, 0.0, scale=1.2, path=[[0, 3.5], [0, -3.5]], speed=3.0)
    s.pillar_up(-1.5, -2.0)
    s.pillar_down(-1.5, 1.5)
    s.saw(3.5, 3.0, scale=0.8, path=[[0, 0], [3, -5.5]], speed=2.5)
    s.spikes(1, 8)
    s.checkpoint(-1.5, 4)


def l4_s5(s):
    s.frame()
    s.laser(-6.5, FLOOR_Y, CEILING_Y, period=1.8, on=0.9)
    s.pillar_down(-2, 0.0)
    s.pillar_up(2, -1.0)
    s.block(5, 3.0, [[0, 0], [0, -3.0]], speed=2.5)
    s.spikes(3, 4)
    finale(s, 0.5)


# =============================================================================================
# Level 5: six screens; everything together, passages of about 3 m and quicker rhythms.

def l5_s1(s):
    s.frame()
    s.pillar_up(-6, -1.6)
    s.pillar_down(-6, 1.8)
    s.saw(-1.5, 0.0, scale=0.8, path=[[0, 3.2], [0, -3.2]], speed=3.2)
    s.pillar_up(3, 0.0)
    s.pillar_down(7, 0.8)
    s.spikes(4, 2)
    s.checkpoint(-2.5, 1)


def l5_s2(s):
    s.frame()
    s.ceiling_profile([[-12.5, 0.6], [-9, 0.4], [-6, 2.6], [-3, 0.6], [0, 1.8], [3, -0.6], [6, 1.2], [9, 2.0], [12.5, 1.4]])
    s.floor_profile([[-12.5, -5.0], [-9, -3.2], [-6, -1.2], [-3, -2.8], [0, -1.6], [3, -4.0], [6, -1.8], [9, -1.2], [12.5, -2.4]])
    s.wall(RIGHT_WALL_X, -2.6, RIGHT_WALL_X + 1.4, 1.5)
    s.laser(4.5, -4.0, -0.6, period=1.8, on=0.6)
    s.checkpoint(-0.5, 2)


def l5_s3(s):
    s.frame()
    s.block(-7, -3.5, [[0, 0], [0, 6.5]], speed=4.0)
    s.block(-3, 3.0, [[0, 0], [0, -6.5]], speed=4.0)
    s.laser(1, FLOOR_Y, CEILING_Y, period=1.8, on=0.8)
    s.saw(5.5, 0.0, scale=0.9, path=[[0, -3.5], [0, 3.5]], speed=3.5)
    s.spikes(7, 3)
    s.checkpoint(1.5, 3)


def l5_s4(s):
    s.frame()
    s.pillar_down(-7, 2.6)
    s.pillar_up(-7, -0.6)
    s.pillar_down(-2.5, -0.5)
    s.pillar_up(-2.5, -3.7)
    s.laser(2, -3.0, 4.0, period=1.6, on=0.7)
    s.pillar_down(6.5, 0.3)
    s.pillar_up(6.5, -2.9)
    s.spikes(3, 3)
    s.checkpoint(-1.5, 4)


def l5_s5(s):
    s.frame()
    s.ceiling_profile([[-12.5, 1.6], [-8, 0.6], [-5, 2.8], [-2, 1.4], [1, 3.2], [4, 0.4], [8, 2.2], [12.5, 2.6]])
    s.floor_profile([[-12.5, -3.6], [-8, -2.6], [-5, -0.8], [-2, -2.0], [1, -0.6], [4, -2.8], [8, -1.0], [12.5, -0.6]])
    s.wall(RIGHT_WALL_X, -0.7, RIGHT_WALL_X + 1.4, 2.7)
    s.saw(-2, 0.0, scale=0.45, path=[[0, -1.4], [0, 1.0]], speed=1.5)
    s.saw(6, 0.9, scale=0.45, path=[[0, 0.9], [0, -1.6]], speed=1.5)
    s.checkpoint(1.0, 5)


def l5_s6(s):
    s.frame()
    s.laser(-7.5, FLOOR_Y, CEILING_Y, period=1.6, on=0.7)
    s.block(-3.5, 3.5, [[0, 0], [0, -7.5]], speed=4.5)
    s.saw(0.5, -3.0, scale=0.9, path=[[0, 0], [0, 6]], speed=3.5)
    s.pillar_down(4, 1.6)
    s.pillar_up(4, -2.0)
    s.spikes(5, 3)
    finale(s, 0.0)


LEVELS = {
    1: [l1_s1, l1_s2, l1_s3],
    2: [l2_s1, l2_s2, l2_s3, l2_s4],
    3: [l3_s1, l3_s2, l3_s3, l3_s4],
    4: [l4_s1, l4_s2, l4_s3, l4_s4, l4_s5],
    5: [l5_s1, l5_s2, l5_s3, l5_s4, l5_s5, l5_s6],
}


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
