#!/usr/bin/env python3
"""A quick feasibility check of the level layouts without building the game: a point model of
the player (the controller's velocity rule, gravity and drag integrated as Box2D does, a circle
of the collider's size) flown through each level's shapes by a small beam search. Every solid
thing is lethal, so no contact response is needed. It is a sketch: the recorded traces come from
tools/levels/level_solver, which runs the real game. It models the first chapter's pieces
(walls, rocks, spikes, saws, blocks, laser gates, sweeping lasers); the machinery of the later chapters (bars,
pendulums, crushers, debris) is left out, so there it only checks the rest.

    python3 tools/levels/sketch_check.py [LEVEL...]
"""

import math
import random
import sys

import build_levels as bl
import prefabs

DT = 0.02
R = 0.31          # the player's collider
RING_R = 0.8
G = -9.81 * prefabs.PLAYER_BODY["gravityScale"]
DRAG = prefabs.PLAYER_BODY["linearDrag"]
T = prefabs.PLAYER_TUNING
THRUST_V = T["speedV"] * T["accelerateV"]
THRUST_H = T["speedH"] * T["accelerateH"]
FLOOR_H = T["speedH"]
FRAMES_PER_DECISION = 8
FRAME = 1 / 120


def path_offset(path, speed, wrap, d):
    if len(path) < 2:
        return (0.0, 0.0)
    pts = list(path) + ([path[0]] if wrap == "Loop" else [])
    segs = [math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1)]
    total = sum(segs)
    if total <= 0:
        return tuple(path[0])
    if wrap == "PingPong":
        d = d % (2 * total)
        if d > total:
            d = 2 * total - d
    elif wrap == "Loop":
        d = d % total
    else:
        d = min(max(d, 0), total)
    for i, L in enumerate(segs):
        if d <= L or i == len(segs) - 1:
            f = d / L if L else 0
            return (pts[i][0] + (pts[i + 1][0] - pts[i][0]) * f, pts[i][1] + (pts[i + 1][1] - pts[i][1]) * f)
        d -= L
    return tuple(pts[-1])


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    L = dx * dx + dy * dy
    t = 0 if L == 0 else max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / L))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def inside(px, py, pts):
    c = False
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
            c = not c
    return c


def poly_hit(px, py, pts):
    if inside(px, py, pts):
        return True
    n = len(pts)
    return any(seg_dist(px, py, *pts[i], *pts[(i + 1) % n]) < R for i in range(n))


def box_hit(px, py, x0, y0, x1, y1):
    cx = min(max(px, x0), x1)
    cy = min(max(py, y0), y1)
    return math.hypot(px - cx, py - cy) < R


def hit(section, px, py, t):
    for s in section.shapes:
        k = s[0]
        if k == "box":
            if box_hit(px, py, *s[1:5]):
                return True
        elif k == "poly":
            if poly_hit(px, py, s[1]):
                return True
        elif k == "saw":
            _, x, y, rad, path, speed, wrap = s
            ox, oy = path_offset(path, speed, wrap, speed * t)
            if math.hypot(px - x - ox, py - y - oy) < rad + R:
                return True
        elif k == "block":
            _, x, y, path, speed, wrap, dist = s
            ox, oy = path_offset(path, speed, wrap, dist + speed * t)
            if box_hit(px, py, x + ox - 0.95, y + oy - 0.43, x + ox + 0.95, y + oy + 0.43):
                return True
        elif k == "laser":
            _, x, y0, y1, period, on, phase = s
            for ey in (y0, y1):
                if box_hit(px, py, x - 0.2, ey - 0.2, x + 0.2, ey + 0.2):
                    return True
            if (phase + t) % period < on and box_hit(px, py, x - 0.06, y0 + 0.25, x + 0.06, y1 - 0.25):
                return True
        elif k == "sweep":
            _, x, y, length, period, amplitude, centre, phase = s
            a = math.radians(centre + amplitude * math.sin(2 * math.pi * (phase + t) / period))
            ca, sa = math.cos(a), math.sin(a)
            if math.hypot(px - x, py - y) < 0.35 + R:
                return True
            if seg_dist(px, py, x + 0.25 * ca, y + 0.25 * sa, x + (0.25 + length) * ca,
                        y + (0.25 + length) * sa) < 0.06 + R:
                return True
    return False


def ring(section):
    for s in section.shapes:
        if s[0] == "ring":
            return s
    return None


def step(state, hold):
    sec, x, y, vx, vy, t, entered = state
    if hold:
        vy = vy + DT * THRUST_V
        a = DT * THRUST_H
        if vx < -10:
            a *= 10
        vx = vx + a
    else:
        vx = vx - DT * THRUST_H
        if vx <= FLOOR_H:
            vx = FLOOR_H
    vy += DT * G
    k = 1 / (1 + DT * DRAG)
    vx *= k
    vy *= k
    return (sec, x + DT * vx, y + DT * vy, vx, vy, t + DT, entered)


def advance(state, hold, acc, sections):
    """One decision: FRAMES_PER_DECISION frames of 1/120 s, a fixed step whenever 0.02 s of
    frame time has gathered, as the engine does. Returns (state, acc, outcome)."""
    s = state
    for _ in range(FRAMES_PER_DECISION):
        acc += FRAME
        while acc >= DT - 1e-9:
            acc -= DT
            s = step(s, hold)
            sec = sections[s[0]]
            # A section's moving parts start when it is shown (at the checkpoint before it).
            if hit(sec, s[1], s[2], s[5] - s[6]):
                return s, acc, "dead"
            rg = ring(sec)
            if rg and math.hypot(s[1] - rg[1], s[2] - rg[2]) < RING_R + R:
                if rg[3]:
                    return s, acc, "done"
                s = (s[0] + 1, s[1] + 2.5 - bl.SECTION_WIDTH, s[2], s[3], s[4], s[5], s[5])
    return s, acc, "alive"


def select(uniq, sections, beam, rng):
    """The next beam: the furthest section first; near its ring, half by closeness to the ring's
    height; the rest spread evenly over height and vertical speed."""
    top = max(c[0][0][0] for c in uniq)
    lead = [c for c in uniq if c[0][0][0] == top]
    if len(lead) <= beam:
        return lead
    rg = ring(sections[top])

    def dx(c):
        return rg[1] - c[0][0][1]
    near = [c for c in lead if dx(c) < 6]
    near.sort(key=lambda c: abs(rg[2] - c[0][0][2]))
    chosen = near[:beam // 2]
    taken = set(id(c) for c in chosen)
    rest = [c for c in lead if id(c) not in taken]
    rest.sort(key=lambda c: (c[0][0][2], c[0][0][4]))
    need = beam - len(chosen)
    if need > 0 and rest:
        step = len(rest) / need
        chosen += [rest[int(i * step)] for i in range(min(need, len(rest)))]
    return chosen


def solve(number, beam=48, seed=1):
    sections = bl.sections_of(bl.LEVELS[number], number)
    rng = random.Random(seed)
    # The opening: 42 frames, the tap's press giving one step of thrust from rest.
    start = step((0, prefabs.PLAYER_START[0], prefabs.PLAYER_START[1] - bl.CAMERA_Y, 0.0, 0.0, 0.0, 0.0), True)
    start = start[:5] + (0.0, 0.0)
    states = [((start, (42 * FRAME) % DT), [])]
    for depth in range(3000):
        children = []
        for (st, acc), plan in states:
            for hold in (False, True):
                s, a, outcome = advance(st, hold, acc, sections)
                if outcome == "done":
                    return plan + [hold], depth
                if outcome == "alive":
                    children.append(((s, a), plan + [hold]))
        cells = {}
        for c in children:
            s = c[0][0]
            key = (s[0], int(s[1] // 0.25), int(s[2] // 0.2), int(s[4] // 0.75))
            cells.setdefault(key, c)
        uniq = list(cells.values())
        if not uniq:
            best = max(children or states, key=lambda c: (c[0][0][0], c[0][0][1]))[0][0]
            return None, (depth, best)
        states = select(uniq, sections, beam, rng)
    return None, None


def trace(number, plan):
    """The plan as a driver script with the solver's opening."""
    lines = ["frames 10", "load %d" % number, "frames 30", "tap 640 360"]
    for hold in plan:
        lines += ["hold" if hold else "release", "frames %d" % FRAMES_PER_DECISION]
    return "\n".join(lines + ["release", "frames 240"]) + "\n"


def main(argv):
    levels = [int(a) for a in argv if a.isdigit()] or sorted(bl.LEVELS)
    bad = 0
    for n in levels:
        plan, info = solve(n)
        if plan:
            print("level %d: reachable, %.1f s" % (n, len(plan) * FRAMES_PER_DECISION * FRAME))
            if "--traces" in sys.argv:
                open("/tmp/sketch_level%d.drive" % n, "w").write(trace(n, plan))
        else:
            depth, best = info
            bad += 1
            print("level %d: NOT reached; furthest: section %d x %.1f y %.1f at %.1f s" %
                  (n, best[0] + 1, best[1], best[2], best[5]))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
