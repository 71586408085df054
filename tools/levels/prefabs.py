"""Templates shared by every level: the player, obstacles, level parts, the shield and the two
particle effects. `build_levels.py` writes them together with the levels, so sizes, sorting
orders and colours stay in one place. World units are metres (docs/levels.md)."""

import math

import worlds

# Draw order of the world, back to front.
ORDER = {
    "backdrop": -100, "layer": -90, "cloud": -80, "portal": -10, "wall": 0, "spike": 1,
    "saw": 2, "block": 2, "pad": 2, "beam": 3, "emitter": 4, "blackhole": 5, "ring": 6, "door": 5,
    "flame": 19, "player": 20, "shield": 21, "fx": 30,
}

INK = "#2A2350"
DANGER = "#FF4D5E"
WALL_FILL = "#5B529E"
PALETTE_FX = ["#FFB42E", "#4D8DFF", "#FF5FA8", "#34D488", "#FFD23F"]


def sprite(path, size, order, pivot=None, color=None, ppu=None, sliced=False, tiled=False):
    c = {"type": "SpriteRenderer", "sprite": "Sprites/Game/" + path, "size": list(size),
         "sortingOrder": ORDER[order] if isinstance(order, str) else order}
    if pivot is not None:
        c["pivot"] = list(pivot)
    if color is not None:
        c["color"] = color
    if ppu is not None:
        c["pixelsPerUnit"] = ppu
    if sliced:
        c["drawMode"] = "Sliced"
    if tiled:
        c["drawMode"] = "Tiled"
    return c


def regular_polygon(radius, corners, centre=(0.0, 0.0), phase=0.0):
    pts = []
    for i in range(corners):
        a = phase + 2 * math.pi * i / corners
        pts.append([round(centre[0] + radius * math.cos(a), 4), round(centre[1] + radius * math.sin(a), 4)])
    return pts


# ---------------------------------------------------------------------------------------------
# Player

# Thrust and body tuning. With a fixed step of 0.02 s: holding adds 36 m/s^2 up and 10 m/s^2 to
# the right, gravity pulls 17.7 m/s^2 down, drag 2 damps both axes (terminal climb about
# 9 m/s, fall about 8.8 m/s, cruise between 3.8 and 5 m/s to the right). Changing any of these
# means re-recording every trace (docs/levels.md).
PLAYER_TUNING = {
    "speedV": 6.0, "accelerateV": 6.0,   # 36 m/s^2 of thrust
    "speedH": 4.0, "accelerateH": 2.5,   # 10 m/s^2 forwards; 4 m/s floor when released
    "initialVH": 2.0,
}
PLAYER_BODY = {"mass": 1.0, "gravityScale": 1.8, "linearDrag": 2.0}
PLAYER_START = (-9.0, 0.54)
# The collider: a little inside the drawn robot (circle of 0.32 at the body's centre of mass).
PLAYER_COLLIDER = regular_polygon(0.31, 8, centre=(0.05, -0.01), phase=math.pi / 8)


def flame_keys(period, phase):
    keys = []
    steps = 8
    for i in range(steps + 1):
        t = period * i / steps
        s = 1.0 + 0.14 * math.sin(2 * math.pi * (i / steps) + phase)
        keys.append([round(t, 4), round(0.92 + 0.08 * (s - 1.0), 4), round(s, 4)])
    return keys


def player():
    def doubled(phase):
        first = flame_keys(0.32, phase)
        return first + [[round(0.32 + k[0], 4), k[1], k[2]] for k in first[1:]]
    fly = {
        "duration": 0.64, "loop": True,
        "tracks": [
            {"target": "FireL", "property": "scale", "keys": doubled(0.0)},
            {"target": "FireR", "property": "scale", "keys": doubled(2.1)},
            {"target": "Body", "property": "position", "keys": [[0, 0, 0], [0.32, 0, 0.03], [0.64, 0, 0]]},
        ],
    }
    nozzle_y = round(0.45 - 108 / 128 * 0.9, 3)
    return {
        "name": "Player", "tag": "Player",
        "transform": {"position": [PLAYER_START[0], PLAYER_START[1], 0]},
        "components": [
            dict({"type": "PlayerController", "spriteList": ["Body", "FireL", "FireR"],
                  "playerAnimator": "", "fireL": "FireL", "fireR": "FireR", "BuffRoot": "BuffRoot",
                  "DeadFeedbacks": ""}, **PLAYER_TUNING),
            dict({"type": "Rigidbody2D", "bodyType": "Dynamic", "constraints": "FreezeRotation",
                  "angularDrag": 0.05}, **PLAYER_BODY),
            {"type": "PolygonCollider2D", "points": PLAYER_COLLIDER, "material": "Physics/Player"},
            {"type": "Animator", "states": [{"name": "Fly", "clip": fly}], "state": "Fly"},
            {"type": "FeedbackPlayer", "feedbacks": [
                {"type": "Flash", "sprite": "Body", "color": [1, 0.35, 0.4, 1], "duration": 0.25},
                {"type": "CameraShake", "duration": 0.3, "strength": [0.25, 0.2, 0]},
            ]},
        ],
        "children": [
            {"name": "FireL", "transform": {"position": [round(20 / 128 * 0.9 - 0.45, 3), nozzle_y], "rotation": -28},
             "components": [sprite("flame", (0.3, 0.6), "flame", pivot=(0.5, 1), color=[1, 1, 1, 0])]},
            {"name": "FireR", "transform": {"position": [round(38 / 128 * 0.9 - 0.45, 3), nozzle_y], "rotation": -22},
             "components": [sprite("flame", (0.26, 0.52), "flame", pivot=(0.5, 1), color=[1, 1, 1, 0])]},
            {"name": "Body", "components": [sprite("player_body", (0.9, 0.9), "player")]},
            {"name": "BuffRoot"},
        ],
    }


# ---------------------------------------------------------------------------------------------
# Obstacles. Each has an Obstacle component on the object of its solid collider. Static ones
# become fixtures of their section's static body; moving ones carry a kinematic body.

def wall():
    """A lethal block: the wall tile nine-sliced to SIZE (override SpriteRenderer.size and
    BoxCollider2D.size together)."""
    return {
        "name": "Wall",
        "components": [
            sprite("wall", (1, 1), "wall", ppu=128, sliced=True),
            {"type": "BoxCollider2D", "size": [1, 1]},
            {"type": "Obstacle"},
        ],
    }


def ground():
    """Solid ground that does not kill: the launch pad the first level opens on, where a robot
    that was let fall lands and slides until its first press. It wears its own picture, a steel deck
    with a green top and landing lights, never the wall tile, so it cannot be read as one. The
    picture is drawn at the pad's size (draw_sprites.py, LAUNCH_PAD_M): override
    SpriteRenderer.size and BoxCollider2D.size together, and redraw it when they change."""
    return {
        "name": "Ground",
        "components": [
            # over the floor's band: its foot is set into the floor
            sprite("launch_pad", (1, 1), "pad", ppu=128),
            {"type": "BoxCollider2D", "size": [1, 1], "material": "Physics/Player"},
        ],
    }


def rock():
    """A lethal wall of any simple outline (slopes, stalactites): a sprite shape that turns red
    where the player struck it. Override SpriteShape.points and PolygonCollider2D.points together."""
    square = [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]
    return {
        "name": "Rock",
        "components": [
            {"type": "SpriteShape", "points": square, "fillColor": WALL_FILL, "edgeColor": INK,
             "edgeWidth": 0.07, "sortingOrder": ORDER["wall"]},
            {"type": "PolygonCollider2D", "points": square},
            {"type": "Obstacle"},
            {"type": "SpriteShapeEdge"},
        ],
    }


# Spike rows: tiles of 1 m, two teeth each, bottom centre of the row on the object's position.
# Teeth rise from 0.16 to 0.89 m in the picture; the collider keeps a little inside them.
SPIKE_TIP_Y = 0.8
SPIKE_BASE_Y = 0.17


def spike_outline(count):
    """The zigzag outline of COUNT tiles, centred on x = 0, counter-clockwise."""
    w = float(count)
    left = -w / 2
    pts = [[round(left, 4), 0.02], [round(-left, 4), 0.02]]
    # Along the teeth from right to left.
    for i in reversed(range(count)):
        x = left + i
        for a, tip, b in ((0.56, 0.75, 0.94), (0.06, 0.25, 0.44)):
            pts.append([round(x + b, 4), SPIKE_BASE_Y])
            pts.append([round(x + tip, 4), SPIKE_TIP_Y])
            pts.append([round(x + a, 4), SPIKE_BASE_Y])
    pts.insert(2, [round(-left, 4), SPIKE_BASE_Y])
    pts.append([round(left, 4), SPIKE_BASE_Y])
    return pts


SPIKES_DEFAULT = 3


def spikes():
    """A row of spike tiles (3 by default): override SpriteRenderer.size [n, 1] and
    PolygonCollider2D.points (spike_outline(n)) together."""
    return {
        "name": "Spikes",
        "components": [
            dict(sprite("spike", (SPIKES_DEFAULT, 1), "spike", pivot=(0.5, 0), ppu=128), drawMode="Tiled"),
            {"type": "PolygonCollider2D", "points": spike_outline(SPIKES_DEFAULT)},
            {"type": "Obstacle"},
        ],
    }


def saw():
    """A spinning saw of 2 m; scale the instance for other sizes. It follows SplineFollower.points
    (offsets from where it is placed) while a run is on; without points it stays put."""
    return {
        "name": "Saw",
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "CircleCollider2D", "radius": 0.84},
            {"type": "Obstacle"},
            {"type": "SplineFollower", "points": [], "speed": 2, "wrapMode": "PingPong"},
            {"type": "SplineFollowControl"},
        ],
        "children": [
            {"name": "Blade", "components": [sprite("saw", (2, 2), "saw"), {"type": "Rotate", "speed": -4}]},
        ],
    }


def moving_block():
    return {
        "name": "MovingBlock",
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "BoxCollider2D", "size": [1.9, 0.86]},
            {"type": "Obstacle"},
            sprite("moving_block", (2, 1), "block"),
            {"type": "SplineFollower", "points": [[0, 0], [0, 3]], "speed": 2, "wrapMode": "PingPong"},
            {"type": "SplineFollowControl"},
        ],
    }


def laser_clip(period, on_time, length, warn=0.45):
    """The beam is lethal for ON_TIME seconds of each PERIOD; while off it is parked far below the
    world (so its collider leaves the play area without being rebuilt as a degenerate shape).
    Its line stays drawn dimly all the time, so the gate reads as a gate when it is off, and
    flickers brighter for WARN seconds before the beam returns."""
    off = -400.0
    t_off = on_time
    keys_pos = [[0, 0, 0], [t_off, 0, 0], [t_off, 0, off], [period, 0, off], [period, 0, 0]]
    keys_alpha = [[0, 1], [t_off - 0.001, 1], [t_off, 0], [period, 0]]
    warn_keys = [[0, LASER_DIM], [period - warn, LASER_DIM]]
    n = 4
    for i in range(n):
        t0 = period - warn + warn * i / n
        warn_keys.append([round(t0, 4), 0.95])
        warn_keys.append([round(t0 + warn / n / 2, 4), 0.5])
    warn_keys.append([period, LASER_DIM])
    return {"duration": period, "loop": True, "tracks": [
        {"target": "Beam", "property": "position", "keys": [[round(k[0], 4), k[1], k[2]] for k in keys_pos]},
        {"target": "Beam", "property": "alpha", "keys": [[round(k[0], 4), k[1]] for k in keys_alpha]},
        {"target": "Warn", "property": "alpha", "keys": warn_keys},
    ]}


# How bright a laser's line is drawn while the gate is off.
LASER_DIM = 0.35


def laser_gate_parts(length):
    """Children of a vertical gate of LENGTH metres between its two emitters (centre at 0)."""
    half = length / 2
    beam_len = max(length - 0.5, 0.5)
    return [
        {"name": "Warn", "transform": {"rotation": 90},
         "components": [sprite("laser_beam", (beam_len, 0.12), "beam", color=[1, 1, 1, LASER_DIM])]},
        {"name": "Beam", "transform": {"rotation": 90},
         "components": [sprite("laser_beam", (beam_len, 0.25), "beam"),
                        {"type": "BoxCollider2D", "size": [beam_len, 0.12]},
                        {"type": "Obstacle"}]},
        {"name": "EmitterTop", "transform": {"position": [0, half], "rotation": -90},
         "components": [sprite("laser_emitter", (0.5, 0.5), "emitter"),
                        {"type": "BoxCollider2D", "size": [0.4, 0.4]}, {"type": "Obstacle"}]},
        {"name": "EmitterBottom", "transform": {"position": [0, -half], "rotation": 90},
         "components": [sprite("laser_emitter", (0.5, 0.5), "emitter"),
                        {"type": "BoxCollider2D", "size": [0.4, 0.4]}, {"type": "Obstacle"}]},
    ]


LASER_DEFAULT = {"length": 4.0, "period": 2.4, "on": 1.4}


def laser_gate():
    """A vertical laser gate of 4 m: emitters at both ends and a blinking beam between them.
    Levels override the emitters' positions, the beam's size and the Animator's clip for other
    lengths and rhythms; Animator.stateTime sets the phase."""
    d = LASER_DEFAULT
    return {
        "name": "LaserGate",
        "components": [
            {"type": "Animator", "states": [{"name": "Blink", "clip": laser_clip(d["period"], d["on"], d["length"])}],
             "state": "Blink"},
            {"type": "ObstacleAnimControl"},
        ],
        "children": laser_gate_parts(d["length"]),
    }


def laser_overrides(length, period, on, phase):
    beam_len = max(length - 0.5, 0.5)
    half = length / 2
    return {
        "": {"components": {"Animator": {"states": [{"name": "Blink", "clip": laser_clip(period, on, length)}],
                                         "stateTime": phase}}},
        "Warn": {"components": {"SpriteRenderer": {"size": [beam_len, 0.12]}}},
        "Beam": {"components": {"SpriteRenderer": {"size": [beam_len, 0.25]},
                                "BoxCollider2D": {"size": [beam_len, 0.12]}}},
        "EmitterTop": {"transform": {"position": [0, half]}},
        "EmitterBottom": {"transform": {"position": [0, -half]}},
    }


# ---------------------------------------------------------------------------------------------
# Moving machinery of the later chapters. Each is an Animator (its clip set per instance) with
# ObstacleAnimControl, so it stands still before the tap to start, while paused and after the
# run, and moves with its section's clock; the lethal parts carry kinematic bodies, and their
# pictures are children of the moving objects, so what the player sees is where the collider is.

def spin_clip(period, turns=1.0):
    """A steady turn of TURNS full circles (negative: clockwise) every PERIOD seconds."""
    return {"duration": period, "loop": True, "tracks": [
        {"target": "Arm", "property": "rotation", "keys": [[0, 0], [period, round(360.0 * turns, 4)]]}]}


def swing_clip(period, amplitude, centre=0.0, keys=24):
    """A swing of +-AMPLITUDE degrees round CENTRE, once every PERIOD seconds."""
    pts = []
    for i in range(keys + 1):
        t = period * i / keys
        pts.append([round(t, 4), round(centre + amplitude * math.sin(2 * math.pi * i / keys), 4)])
    return {"duration": period, "loop": True, "tracks": [
        {"target": "Arm", "property": "rotation", "keys": pts}]}


def crush_clip(period, travel, closed_for=0.35, open_for=None):
    """Top and Bottom jaws meet (each moves TRAVEL metres towards the other), stay shut for
    CLOSED_FOR seconds and open again; they rest open for the rest of PERIOD."""
    move = 0.35 * (period - closed_for) if open_for is None else (period - closed_for - open_for) / 2
    t1 = round(period - closed_for - 2 * move, 4)
    t2 = round(t1 + move, 4)
    t3 = round(t2 + closed_for, 4)
    return {"duration": period, "loop": True, "tracks": [
        {"target": "Top", "property": "position", "keys": [[0, 0, 0], [t1, 0, 0], [t2, 0, -travel], [t3, 0, -travel], [period, 0, 0]]},
        {"target": "Bottom", "property": "position", "keys": [[0, 0, 0], [t1, 0, 0], [t2, 0, travel], [t3, 0, travel], [period, 0, 0]]},
    ]}


def hazard_bar(name, length, thick, position=(0.0, 0.0)):
    """A red striped bar of LENGTH along x, lethal where it is drawn."""
    return {"name": name, "transform": {"position": [round(position[0], 4), round(position[1], 4)]},
            "components": [sprite("hazard_bar", (length, thick), "block", ppu=128, tiled=True),
                           {"type": "BoxCollider2D", "size": [round(length - 0.04, 4), round(thick - 0.08, 4)]},
                           {"type": "Obstacle"}]}


def rotating_bar():
    """A bar spinning round its middle. Override Arm/Bar sizes with rotating_bar_overrides."""
    return {
        "name": "RotatingBar",
        "components": [{"type": "Animator", "states": [{"name": "Spin", "clip": spin_clip(4.0)}], "state": "Spin"},
                       {"type": "ObstacleAnimControl"}],
        "children": [
            {"name": "Arm", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
             "children": [hazard_bar("Bar", 4.0, 0.5),
                          {"name": "Hub", "components": [sprite("hub", (0.7, 0.7), "emitter")]}]},
        ],
    }


def rotating_bar_overrides(length, period, turns, phase):
    start = round(360.0 * turns * (phase % period) / period, 4)  # drawn as it will stand at the tap
    return {"": {"components": {"Animator": {"states": [{"name": "Spin", "clip": spin_clip(period, turns)}],
                                             "stateTime": phase}}},
            "Arm": {"transform": {"rotation": start}},
            "Arm/Bar": {"components": {"SpriteRenderer": {"size": [length, 0.5]},
                                       "BoxCollider2D": {"size": [round(length - 0.04, 4), 0.42]}}}}


def pendulum():
    """A saw on a rod swinging from a pivot (the object's position). Override with
    pendulum_overrides."""
    return {
        "name": "Pendulum",
        "components": [{"type": "Animator", "states": [{"name": "Swing", "clip": swing_clip(3.0, 50)}], "state": "Swing"},
                       {"type": "ObstacleAnimControl"}],
        "children": [
            {"name": "Arm", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
             "children": [
                 {"name": "Rod", "transform": {"position": [0, -1.5], "rotation": 90},
                  "components": [sprite("pendulum_rod", (3.0, 0.25), "spike", ppu=128, tiled=True)]},
                 {"name": "Bob", "transform": {"position": [0, -3.0]},
                  "components": [{"type": "CircleCollider2D", "radius": 0.6}, {"type": "Obstacle"}],
                  "children": [{"name": "Blade", "components": [sprite("saw", (1.43, 1.43), "saw"),
                                                                {"type": "Rotate", "speed": -5}]}]},
                 {"name": "Pivot", "components": [sprite("hub", (0.5, 0.5), "emitter")]},
             ]},
        ],
    }


def pendulum_overrides(length, radius, period, amplitude, phase):
    blade = round(2 * radius / 0.84, 4)  # the saw picture's teeth reach 0.84 of its half size
    start = round(amplitude * math.sin(2 * math.pi * (phase % period) / period), 4)
    return {"": {"components": {"Animator": {"states": [{"name": "Swing", "clip": swing_clip(period, amplitude)}],
                                             "stateTime": phase}}},
            "Arm": {"transform": {"rotation": start}},
            "Arm/Rod": {"transform": {"position": [0, round(-length / 2, 4)]},
                        "components": {"SpriteRenderer": {"size": [round(length, 4), 0.25]}}},
            "Arm/Bob": {"transform": {"position": [0, round(-length, 4)]},
                        "components": {"CircleCollider2D": {"radius": round(radius, 4)}}},
            "Arm/Bob/Blade": {"components": {"SpriteRenderer": {"size": [blade, blade]}}}}


def crusher():
    """Two jaws that close and open: Top hangs from above the gap, Bottom stands below it.
    Override with crusher_overrides."""
    return {
        "name": "Crusher",
        "components": [{"type": "Animator", "states": [{"name": "Crush", "clip": crush_clip(3.0, 1.5)}], "state": "Crush"},
                       {"type": "ObstacleAnimControl"}],
        "children": [
            {"name": "Top", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
             "children": [{"name": "Jaw", "transform": {"position": [0, 2.5]},
                           "components": [sprite("crusher_jaw", (1.6, 5.0), "block", ppu=80, tiled=True),
                                          {"type": "BoxCollider2D", "size": [1.5, 4.92]}, {"type": "Obstacle"}]}]},
            {"name": "Bottom", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
             "children": [{"name": "Jaw", "transform": {"position": [0, -2.5], "rotation": 180},
                           "components": [sprite("crusher_jaw", (1.6, 5.0), "block", ppu=80, tiled=True),
                                          {"type": "BoxCollider2D", "size": [1.5, 4.92]}, {"type": "Obstacle"}]}]},
        ],
    }


def crusher_overrides(gap, reach, width, period, closed_for, phase):
    """GAP metres open between the jaws, each jaw REACH metres long (down from the top or up from
    the bottom edge of the gap), closing to nothing."""
    travel = round(gap / 2, 4)
    h = round(reach, 4)
    size = [round(width, 4), h]
    col = [round(width - 0.1, 4), round(h - 0.08, 4)]
    ppu = round(128 / width, 4)  # one tile across the jaw
    return {"": {"components": {"Animator": {"states": [{"name": "Crush", "clip": crush_clip(period, travel, closed_for)}],
                                             "stateTime": phase}}},
            "Top/Jaw": {"transform": {"position": [0, round(gap / 2 + h / 2, 4)]},
                        "components": {"SpriteRenderer": {"size": size, "pixelsPerUnit": ppu}, "BoxCollider2D": {"size": col}}},
            "Bottom/Jaw": {"transform": {"position": [0, round(-gap / 2 - h / 2, 4)]},
                           "components": {"SpriteRenderer": {"size": size, "pixelsPerUnit": ppu}, "BoxCollider2D": {"size": col}}}}


def sweep_laser():
    """An emitter whose beam, always lethal, sweeps to and fro (the beam points along the arm's
    +x). Override with sweep_laser_overrides."""
    return {
        "name": "SweepLaser",
        "components": [{"type": "Animator", "states": [{"name": "Sweep", "clip": swing_clip(3.0, 40, 90)}], "state": "Sweep"},
                       {"type": "ObstacleAnimControl"}],
        "children": [
            {"name": "Arm", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
             "children": [
                 {"name": "Beam", "transform": {"position": [2.25, 0]},
                  "components": [sprite("laser_beam", (4.0, 0.25), "beam"),
                                 {"type": "BoxCollider2D", "size": [4.0, 0.12]}, {"type": "Obstacle"}]},
                 {"name": "Emitter", "components": [sprite("laser_emitter", (0.6, 0.6), "emitter"),
                                                    {"type": "BoxCollider2D", "size": [0.5, 0.5]}, {"type": "Obstacle"}]},
             ]},
        ],
    }


def sweep_laser_overrides(length, period, amplitude, centre, phase):
    start = round(centre + amplitude * math.sin(2 * math.pi * (phase % period) / period), 4)
    return {"": {"components": {"Animator": {"states": [{"name": "Sweep", "clip": swing_clip(period, amplitude, centre)}],
                                             "stateTime": phase}}},
            "Arm": {"transform": {"rotation": start}},
            "Arm/Beam": {"transform": {"position": [round(0.25 + length / 2, 4), 0]},
                         "components": {"SpriteRenderer": {"size": [round(length, 4), 0.25]},
                                        "BoxCollider2D": {"size": [round(length, 4), 0.12]}}}}


def debris():
    """A lump of rock drifting along SplineFollower.points during play, red-rimmed like every
    hazard. Override SpriteShape.points and PolygonCollider2D.points together."""
    square = [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]
    return {
        "name": "Debris",
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "SpriteShape", "points": square, "fillColor": DEBRIS_FILL, "edgeColor": DANGER,
             "edgeWidth": 0.12, "sortingOrder": ORDER["block"]},
            {"type": "PolygonCollider2D", "points": square},
            {"type": "Obstacle"},
            {"type": "SplineFollower", "points": [], "speed": 1, "wrapMode": "PingPong"},
            {"type": "SplineFollowControl"},
        ],
        "children": worlds.debris_parts(ORDER["block"]),
    }


DEBRIS_FILL = worlds.DEBRIS_FILL


# ---------------------------------------------------------------------------------------------
# Level parts

# The checkpoint ring: its trigger is exactly as large as the ring drawn (the picture's outer
# edge lies at 131/128 of half its size). The final ring, in the doorway, is wider, so that it
# covers the whole door a player aims at.
RING_RADIUS = 1.0
FINAL_RING_RADIUS = 1.0
RING_PICTURE_EDGE = 131.0 / 128.0


def ring_parts(radius):
    """Overrides of a CheckPoint instance for a ring of RADIUS metres."""
    size = round(2 * radius / RING_PICTURE_EDGE, 4)
    hole = round(size * 0.75, 4)
    return {"": {"components": {"CircleCollider2D": {"radius": radius}}},
            "Ring": {"components": {"SpriteRenderer": {"size": [size, size]}}},
            "BlackHole": {"components": {"SpriteRenderer": {"size": [hole, hole]}}}}


def checkpoint():
    """The trigger that closes a section: a ring round a spinning black hole. CheckPoint's
    sectionId, isFinal and addCameraPos are set by each level."""
    size = round(2 * RING_RADIUS / RING_PICTURE_EDGE, 4)
    hole = round(size * 0.75, 4)
    return {
        "name": "CheckPoint",
        "components": [
            {"type": "CircleCollider2D", "isTrigger": True, "radius": RING_RADIUS},
            {"type": "CheckPoint", "sectionId": 1, "isFinal": False, "addCameraPos": [23, 0, 0]},
        ],
        "children": [
            {"name": "BlackHole", "components": [sprite("black_hole", (hole, hole), "blackhole"),
                                                 {"type": "Rotate", "speed": -2.5}]},
            {"name": "Ring", "components": [sprite("checkpoint", (size, size), "ring")]},
        ],
    }


def portal():
    """Where the player comes out of the black hole in the next section (decoration)."""
    return {
        "name": "Portal",
        "components": [sprite("black_hole", (1.2, 1.2), "portal", color=[1, 1, 1, 0.75]),
                       {"type": "Rotate", "speed": 2.5}],
    }


def door():
    """The level's end: the object's position is the middle of the doorway, where the finish
    animation takes the player; the picture stands on the ground 1 m below it."""
    return {
        "name": "Door",
        "children": [
            {"name": "Frame", "transform": {"position": [0, -1.0]},
             "components": [sprite("door_open", (1.5, 2), "door", pivot=(0.5, 0))]},
        ],
    }


def backdrop(chapter=1):
    """A section's scenery: the chapter's far backdrop filling the view (and a 4:3 screen), its
    near layer on the ground, and a few clouds."""
    return {
        "name": "Backdrop",
        "children": [
            {"name": "Far", "components": [sprite("background_%d" % chapter, (32, 18), "backdrop")]},
            {"name": "Near", "transform": {"position": [0, -6.6]},
             "components": [sprite("background_%d_layer" % chapter, (24, 6.75), "layer", pivot=(0.5, 0))]},
            {"name": "CloudA", "transform": {"position": [-6.5, 4.4]},
             "components": [sprite("cloud", (2.4, 1.2), "cloud", color=[1, 1, 1, 0.85])]},
            {"name": "CloudB", "transform": {"position": [5.5, 3.2], "scale": 0.7},
             "components": [sprite("cloud", (2.4, 1.2), "cloud", color=[1, 1, 1, 0.7])]},
        ],
    }


def defense_buff():
    """The shield bubble on the player. "Idle" breathes; the bool "Destroy" moves it to "Destroy",
    which swells and fades it out within the second before the buff manager removes it."""
    idle = {"duration": 1.2, "loop": True, "tracks": [
        {"target": "Bubble", "property": "scale", "keys": [[0, 1], [0.6, 1.06], [1.2, 1]]},
        {"target": "Bubble", "property": "alpha", "keys": [[0, 0.9], [0.6, 0.75], [1.2, 0.9]]},
    ]}
    destroy = {"duration": 0.6, "loop": False, "tracks": [
        {"target": "Bubble", "property": "scale", "keys": [[0, 1], [0.15, 1.25], [0.6, 1.6]]},
        {"target": "Bubble", "property": "alpha", "keys": [[0, 1], [0.1, 1], [0.6, 0]]},
        {"target": "Bubble", "property": "color", "keys": [[0, 1, 1, 1], [0.1, 1, 0.6, 0.7], [0.6, 1, 1, 1]]},
    ]}
    return {
        "name": "DefenseBuff",
        "components": [
            {"type": "Animator", "states": [{"name": "Idle", "clip": idle}, {"name": "Destroy", "clip": destroy}],
             "transitions": [{"from": "Idle", "to": "Destroy", "bool": "Destroy", "value": True}],
             "parameters": [{"name": "Destroy", "value": False}], "state": "Idle"},
        ],
        "children": [
            {"name": "Bubble", "components": [sprite("shield", (1.35, 1.35), "shield")]},
        ],
    }


# ---------------------------------------------------------------------------------------------
# Effects

def star_burst():
    """The click effect: a few tinted stars and a ring at the touch point (removed after 1 s by
    the effect manager)."""
    ripple = {"duration": 0.35, "loop": False, "tracks": [
        {"target": "Ripple", "property": "scale", "keys": [[0, 1], [0.35, 2]]},
        {"target": "Ripple", "property": "alpha", "keys": [[0, 0.8], [0.35, 0]]},
    ]}
    return {
        "name": "Star_A",
        "components": [
            {"type": "ParticleSystem", "duration": 0.5, "looping": False, "burstCount": 7, "rate": 0,
             "lifetime": [0.35, 0.6], "speed": [1.2, 2.8], "angle": 90, "spread": 360, "radius": 0.05,
             "gravity": [0, -2], "drag": 2.5, "startRotation": [0, 360], "angularVelocity": [-240, 240],
             "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0], "palette": ["#FFD23F", "#5FE3FF", "#FF5FA8"],
             "startSize": 0.26, "endSize": 0.06, "sprite": "Sprites/Game/particle_star",
             "sortingOrder": ORDER["fx"], "maxParticles": 16, "seed": 7},
            {"type": "Animator", "states": [{"name": "Pop", "clip": ripple}], "state": "Pop"},
        ],
        "children": [
            {"name": "Ripple", "transform": {"scale": 1},
             "components": [sprite("ripple", (0.8, 0.8), "fx", color=[1, 1, 1, 0.8])]},
        ],
    }


def confetti():
    """The level finish: a burst from the middle of the view and confetti raining over the whole
    screen from above it (the effect sits at the camera's position)."""
    def rain(x, seed):
        return {"name": "Rain%d" % seed, "transform": {"position": [x, 7.6]},
                "components": [{"type": "ParticleSystem", "duration": 1, "looping": True, "burstCount": 0,
                                "rate": 26, "lifetime": [3.5, 4.5], "speed": [1, 3], "angle": -90, "spread": 50,
                                "radius": 4.2, "gravity": [0, -2.2], "drag": 0.4, "startRotation": [0, 360],
                                "angularVelocity": [-400, 400], "startColor": [1, 1, 1, 1],
                                "endColor": [1, 1, 1, 0.6], "palette": PALETTE_FX, "startSize": 0.2,
                                "endSize": 0.16, "sprite": "Sprites/Game/confetti",
                                "sortingOrder": ORDER["fx"], "maxParticles": 160, "seed": seed}]}
    return {
        "name": "Background_04_confetti",
        "components": [
            {"type": "ParticleSystem", "duration": 1, "looping": False, "burstCount": 70, "rate": 0,
             "lifetime": [1.6, 2.6], "speed": [5, 11], "angle": 90, "spread": 140, "radius": 0.4,
             "gravity": [0, -9], "drag": 1.2, "startRotation": [0, 360], "angularVelocity": [-500, 500],
             "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0], "palette": PALETTE_FX,
             "startSize": 0.24, "endSize": 0.18, "sprite": "Sprites/Game/confetti",
             "sortingOrder": ORDER["fx"], "maxParticles": 80, "seed": 3},
        ],
        "children": [rain(-8, 11), rain(0, 12), rain(8, 13)],
    }


# Resource path (without the assets/ prefix and .json) -> builder.
PREFABS = {
    "Prefabs/Player": player,
    "Prefabs/Obstacles/Wall": wall,
    "Prefabs/Obstacles/Rock": rock,
    "Prefabs/Obstacles/Spikes": spikes,
    "Prefabs/Obstacles/Saw": saw,
    "Prefabs/Obstacles/MovingBlock": moving_block,
    "Prefabs/Obstacles/LaserGate": laser_gate,
    "Prefabs/Obstacles/RotatingBar": rotating_bar,
    "Prefabs/Obstacles/Pendulum": pendulum,
    "Prefabs/Obstacles/Crusher": crusher,
    "Prefabs/Obstacles/SweepLaser": sweep_laser,
    "Prefabs/Obstacles/Debris": debris,
    "Prefabs/Level/Parts/CheckPoint": checkpoint,
    "Prefabs/Level/Parts/Portal": portal,
    "Prefabs/Level/Parts/Door": door,
    "Prefabs/Level/Parts/Ground": ground,
    "Prefabs/Level/Parts/Backdrop": backdrop,
    "Prefabs/Buff/DefenseBuff": defense_buff,
    "Effect/Prefabs/Star_A": star_burst,
    "Effect/Prefabs/Background_04_confetti": confetti,
}

MATERIALS = {
    # The player controller sets these at creation anyway; the file keeps the template honest.
    "Physics/Player": {"bounciness": 0.2, "friction": 0},
}
