"""The four worlds a level can belong to, one per chapter: meadow (levels 1-10), space (11-22),
crystal cave (23-32) and volcano (33-50). build_levels.py asks this file what a chapter looks
like and never names a sprite or a colour of its own:

    w = worlds.world_of_level(n)          # or worlds.WORLDS[chapter]
    worlds.look_of(w, level)              # the level's mood (far backdrop, tints) and near layer
    worlds.backdrop_overrides(w, level)   # overrides of Prefabs/Level/Parts/Backdrop
    worlds.wall_overrides(w, size)        # the root overrides of one Prefabs/Obstacles/Wall
    worlds.rock_overrides(w, points)      # ... of one Prefabs/Obstacles/Rock
    worlds.spikes_overrides(w, n, outline)  # ... of one Prefabs/Obstacles/Spikes
    worlds.decoration(w, index, shapes, entry_y=None, level=0)  # child nodes for a section
    worlds.dress(w, section_node, index, shapes, entry_y=None, level=0)  # all of the above at once
    worlds.block_sprite(path)             # a moving block's sprite, arrows along its path

Decoration is scenery only: plain sprite nodes without a collider, drawn behind everything solid
(sorting orders between the near layer and the portal), and kept clear of every obstacle, of
where a moving part can be, of the rings, the portal and the door, so it never hides a hazard and
is never taken for one. Only the texture of large rocks (inlays) lies on a solid: wholly inside
one rock, clear of its outline, under every hazard. The sprites are drawn by
tools/contactsheet/draw_sprites.py.
"""

import math
import random
from dataclasses import dataclass, field

# First and last level of each chapter; the game's own table is GameDefine's.
CHAPTERS = ((1, 10), (11, 22), (23, 32), (33, 50))

# Draw order of the scenery: in front of the backdrop (-100), the near layer (-90) and the
# clouds (-80); behind the portal (-10) and every solid (0 and up).
DECOR_ORDER = {"float": -40, "ground": -30, "hang": -30,
               # on the rock it lies in (the rock's own order; drawn after it, as it comes later
               # among the section's children) and under every hazard
               "inlay": 0}

SPRITES = "Sprites/Game/"


@dataclass(frozen=True)
class Decor:
    """One kind of decoration. PLACE is where it goes: "ground" stands on the top of a solid,
    "hang" hangs below the underside of one, "float" sits in open air, "inlay" lies well inside a
    large rock outline, as texture of the rock. SIZE is its world size in
    metres, PIVOT the sprite's pivot (the base of a ground piece, the top of a hanging one)."""
    sprite: str
    place: str
    size: tuple
    weight: float = 1.0
    scale: tuple = (0.8, 1.2)
    bob: float = 0.0          # metres of a slow up-and-down drift (floating pieces)
    tint: tuple = ()          # colours picked at random, "#rrggbb"; none keeps the sprite's own

    @property
    def pivot(self):
        return {"ground": (0.5, 0.0), "hang": (0.5, 1.0)}.get(self.place, (0.5, 0.5))


@dataclass(frozen=True)
class Mood:
    """One look of a world's far backdrop (a time of day, a weather, a palette): its sprite,
    whether the near layers have a picture of their own in its light (LIT: the layer's sprite
    with "_" + NAME after it, drawn by draw_sprites.py's LAYER_LIGHT; a picture, because a tint
    at drawing time costs the software renderer a third more per frame), and the tints (RGBA
    0-1) of the two drifting pieces, the nearer one first."""
    name: str
    backdrop: str
    lit: bool = False
    cloud_color: tuple = ((1, 1, 1, 0.85), (1, 1, 1, 0.7))


@dataclass(frozen=True)
class World:
    chapter: int
    name: str
    backdrop: str          # far backdrop, resource path
    layer: str             # near layer
    wall: str              # wall tile, nine-sliced on every block
    spike: str             # spike tile (hazards stay red in every world)
    rock_fill: str         # fill of rock outlines (cave roofs and floors, slopes)
    rock_edge: str         # their outline
    rock_edge_width: float
    cloud: str             # the two drifting pieces of the Backdrop part
    cloud_color: tuple     # their tints (RGBA 0-1), the nearer one first
    decor: tuple = field(default_factory=tuple)
    ground_every: float = 2.2   # metres of surface per ground piece, on average
    floats: tuple = (2, 4)      # floating pieces per section (least, most)
    # The levels of the world take the moods and the near layers' set pieces in turn, each
    # level the next of both, so that neighbours differ in sky and in foreground alike.
    moods: tuple = ()
    layers: tuple = ()
    band: str = ""              # the floor's and the ceiling's art: BAND + "_floor", "_roof"

    @property
    def sprites(self):
        """Every sprite this world uses, as resource paths."""
        out = [self.backdrop, self.layer, self.wall, self.spike, self.cloud]
        out += [m.backdrop for m in self.moods] + list(self.layers)
        out += [layer + "_" + m.name for layer in self.layers for m in self.moods if m.lit]
        out += [self.band + "_floor", self.band + "_roof"] if self.band else []
        out += [d.sprite for d in self.decor]
        return out


def _s(name):
    return SPRITES + name


WORLDS = {
    1: World(1, "meadow", _s("background_1"), _s("background_1_layer"), _s("wall"), _s("spike"),
             rock_fill="#5B529E", rock_edge="#A3284E", rock_edge_width=0.09,
             cloud=_s("cloud"), cloud_color=((1, 1, 1, 0.85), (1, 1, 1, 0.7)),
             decor=(
                 Decor(_s("deco_flowers"), "ground", (1.4, 0.7), weight=3),
                 Decor(_s("deco_grass"), "ground", (1.2, 0.45), weight=2),
                 Decor(_s("deco_butterfly"), "float", (0.45, 0.45), bob=0.18,
                       tint=("#FF5FA8", "#FFD23F", "#5FE3FF", "#FFB42E")),
                 Decor(_s("deco_bird"), "float", (0.6, 0.3), bob=0.1, scale=(0.7, 1.0)),
                 Decor(_s("deco_pebbles"), "inlay", (1.2, 0.6), scale=(0.8, 1.4)),
             ), moods=(
                 Mood("dawn", _s("background_1")),
                 Mood("noon", _s("background_1_noon")),
                 Mood("rain", _s("background_1_rain"), True, ((0.85, 0.87, 0.95, 0.9), (0.8, 0.82, 0.92, 0.8))),
                 Mood("sunset", _s("background_1_sunset"), True, ((1, 0.86, 0.8, 0.85), (1, 0.8, 0.78, 0.7))),
                 Mood("night", _s("background_1_night"), True, ((0.45, 0.5, 0.8, 0.6), (0.4, 0.45, 0.75, 0.5))),
             ), layers=(_s("background_1_layer"), _s("background_1_layer_village"), _s("background_1_layer_farm")),
             band=_s("band_1")),
    2: World(2, "space", _s("background_2"), _s("background_2_layer"), _s("wall_2"), _s("spike"),
             rock_fill="#3F4A8E", rock_edge="#A3284E", rock_edge_width=0.09,
             cloud=_s("nebula_wisp"), cloud_color=((1, 1, 1, 0.55), (1, 1, 1, 0.4)),
             decor=(
                 Decor(_s("deco_beacon"), "ground", (0.5, 0.75), weight=1.5),
                 Decor(_s("deco_sparkle"), "float", (0.5, 0.5), weight=3, scale=(0.5, 1.1),
                       tint=("#FFFFFF", "#5FE3FF", "#FFF0A8", "#FFB7E0")),
                 Decor(_s("deco_comet"), "float", (1.5, 0.5), bob=0.0, scale=(0.8, 1.1)),
                 Decor(_s("deco_satellite"), "float", (0.9, 0.6), bob=0.12, scale=(0.8, 1.0)),
                 Decor(_s("deco_crater"), "inlay", (1.0, 0.67), scale=(0.7, 1.6)),
             ), ground_every=3.4, floats=(3, 5), moods=(
                 Mood("violet", _s("background_2"), cloud_color=((1, 1, 1, 0.55), (1, 1, 1, 0.4))),
                 Mood("teal", _s("background_2_teal"), True, ((0.7, 1, 1, 0.55), (0.7, 1, 1, 0.4))),
                 Mood("ember", _s("background_2_ember"), True, ((1, 0.85, 0.7, 0.55), (1, 0.8, 0.7, 0.4))),
                 Mood("aurora", _s("background_2_aurora"), True, ((0.7, 1, 0.85, 0.55), (0.7, 1, 0.85, 0.4))),
             ), layers=(_s("background_2_layer"), _s("background_2_layer_station"), _s("background_2_layer_domes")),
             band=_s("band_2")),
    3: World(3, "crystal cave", _s("background_3"), _s("background_3_layer"), _s("wall_3"), _s("spike"),
             rock_fill="#6A4E9F", rock_edge="#A3284E", rock_edge_width=0.09,
             cloud=_s("cave_mist"), cloud_color=((1, 1, 1, 0.5), (1, 1, 1, 0.35)),
             decor=(
                 Decor(_s("deco_crystals"), "ground", (0.75, 0.75), weight=3,
                       tint=("#5FE3FF", "#FF6FC8", "#B58CFF")),
                 Decor(_s("deco_glowworms"), "hang", (0.5, 1.0), weight=2),
                 Decor(_s("deco_mote"), "float", (0.35, 0.35), weight=3, bob=0.15, scale=(0.6, 1.2),
                       tint=("#9FF3FF", "#FFB7E0", "#D5C2FF")),
                 Decor(_s("deco_vein"), "inlay", (1.4, 0.7), scale=(0.8, 1.3)),
             ), floats=(3, 6), moods=(
                 Mood("teal", _s("background_3"), cloud_color=((1, 1, 1, 0.5), (1, 1, 1, 0.35))),
                 Mood("amethyst", _s("background_3_amethyst"), True, ((0.9, 0.75, 1, 0.5), (0.9, 0.75, 1, 0.35))),
                 Mood("emerald", _s("background_3_emerald"), True, ((0.75, 1, 0.8, 0.5), (0.75, 1, 0.8, 0.35))),
                 Mood("sapphire", _s("background_3_sapphire"), True, ((0.75, 0.85, 1, 0.5), (0.75, 0.85, 1, 0.35))),
             ), layers=(_s("background_3_layer"), _s("background_3_layer_mushrooms"), _s("background_3_layer_pools")),
             band=_s("band_3")),
    4: World(4, "volcano", _s("background_4"), _s("background_4_layer"), _s("wall_4"), _s("spike"),
             rock_fill="#301424", rock_edge="#D2452F", rock_edge_width=0.09,
             cloud=_s("smoke"), cloud_color=((1, 1, 1, 0.6), (1, 1, 1, 0.45)),
             decor=(
                 Decor(_s("deco_cinders"), "ground", (1.0, 0.375), weight=3),
                 Decor(_s("deco_lantern"), "hang", (0.375, 0.75), weight=1.5),
                 Decor(_s("deco_ember"), "float", (0.3, 0.3), weight=3, bob=0.2, scale=(0.6, 1.3),
                       tint=("#FFC15A", "#FF8A2A", "#FFE08A")),
                 Decor(_s("deco_ash"), "float", (0.9, 0.6), bob=0.08, scale=(0.8, 1.2)),
                 Decor(_s("deco_magma"), "inlay", (1.4, 0.7), scale=(0.8, 1.4)),
             ), floats=(3, 6), moods=(
                 Mood("dusk", _s("background_4"), cloud_color=((1, 1, 1, 0.6), (1, 1, 1, 0.45))),
                 Mood("ash", _s("background_4_ash"), True, ((0.9, 0.85, 0.85, 0.7), (0.85, 0.8, 0.8, 0.55))),
                 Mood("night", _s("background_4_night"), True, ((0.6, 0.5, 0.6, 0.6), (0.55, 0.45, 0.55, 0.45))),
                 Mood("forge", _s("background_4_forge"), True, ((1, 0.85, 0.7, 0.6), (1, 0.8, 0.7, 0.45))),
             ), layers=(_s("background_4_layer"), _s("background_4_layer_foundry"), _s("background_4_layer_vents")),
             band=_s("band_4")),
}


def chapter_of(level):
    """The chapter (1-4) of a level number; levels past the table belong to the last one."""
    for k, (_, last) in enumerate(CHAPTERS, start=1):
        if level <= last:
            return k
    return len(CHAPTERS)


def world_of_level(level):
    return WORLDS[chapter_of(level)]


# ---------------------------------------------------------------------------------------------
# Overrides of the shared templates (prefabs.py)

def look_of(world, level=None):
    """The mood and the near layer (in the mood's light) of LEVEL in WORLD: each level of the
    world takes the next mood and the next set piece, so that two neighbouring levels never share
    a sky or a foreground. Without a level (or for one outside the world's chapter), the world's
    first of each."""
    first, last = CHAPTERS[world.chapter - 1]
    i = level - first if level is not None and first <= level <= last else 0
    mood = world.moods[i % len(world.moods)] if world.moods else Mood("", world.backdrop, cloud_color=world.cloud_color)
    layer = world.layers[i % len(world.layers)] if world.layers else world.layer
    return mood, layer + "_" + mood.name if mood.lit else layer


def backdrop_overrides(world, level=None):
    """Overrides of a Prefabs/Level/Parts/Backdrop instance for LEVEL of WORLD (see look_of)."""
    mood, layer = look_of(world, level)
    near, far = mood.cloud_color
    return {
        "Far": {"components": {"SpriteRenderer": {"sprite": mood.backdrop}}},
        "Near": {"components": {"SpriteRenderer": {"sprite": layer}}},
        "CloudA": {"components": {"SpriteRenderer": {"sprite": world.cloud, "color": list(near)}}},
        "CloudB": {"components": {"SpriteRenderer": {"sprite": world.cloud, "color": list(far)}}},
    }


BAND_WIDTH = 20.0   # metres; a wall this wide is the section's floor or ceiling
BAND_ORDER = 1      # over walls and rocks (0), with the spikes that stand on it, under the rest


def band_overrides(world, size, floor):
    """The SpriteRenderer override that draws a section's floor (FLOOR) or ceiling of SIZE in
    the world's band art instead of a stretched wall tile: scenery that fills the screen's top and
    bottom on tall screens, in the same place and at the same cost as the plain slab."""
    # Drawn over the section's other walls and rocks (order 0): where a pillar stands on the floor
    # or a cave roof reaches into the ceiling, the band's rim runs across it as the edge of the
    # ground, rather than the rock's flat fill lying over the band.
    return {"sprite": world.band + ("_floor" if floor else "_roof"), "drawMode": "Simple", "size": list(size),
            "sortingOrder": BAND_ORDER}


def debris_overrides(points):
    """Overrides of a Prefabs/Obstacles/Debris instance with outline POINTS (local): its lit face
    shrunk inside the outline toward the light, and its craters sized to the space inside."""
    inner = min(_seg_dist(0.0, 0.0, *points[i], *points[(i + 1) % len(points)]) for i in range(len(points)))
    face = [[_r(x * DEBRIS_FACE_SCALE + DEBRIS_LIGHT[0]), _r(y * DEBRIS_FACE_SCALE + DEBRIS_LIGHT[1])] for x, y in points]
    detail = _r(max(0.2, 2 * (inner - DEBRIS_RIM)))
    return {"Face": {"components": {"SpriteShape": {"points": face}}},
            "Detail": {"components": {"SpriteRenderer": {"size": [detail, detail]}}}}


# A drifting lump's look, for prefabs.debris: the rock, its lit face, its craters and glowing
# crack, all inside the outline so that the red rim (the collider's edge) stays whole.
DEBRIS_FILL = "#5A2E44"
DEBRIS_FACE = "#7E4660"
DEBRIS_FACE_SCALE = 0.74
DEBRIS_LIGHT = (-0.05, 0.05)   # metres the face sits toward the light (up and left)
DEBRIS_RIM = 0.12              # metres of the outline the craters keep clear of


def debris_parts(order):
    """The children of the Debris template: a lit face and the craters, drawn at ORDER."""
    square = [[-0.35, -0.35], [0.35, -0.35], [0.35, 0.35], [-0.35, 0.35]]
    return [
        {"name": "Face", "components": [{"type": "SpriteShape", "points": square, "fillColor": DEBRIS_FACE,
                                         "edgeWidth": 0, "sortingOrder": order}]},
        {"name": "Detail", "components": [{"type": "SpriteRenderer", "sprite": _s("debris_detail"),
                                           "size": [0.5, 0.5], "sortingOrder": order}]},
    ]


def wall_overrides(world, size):
    """Root overrides of a Prefabs/Obstacles/Wall instance of SIZE [w, h] metres."""
    return {"": {"components": {"SpriteRenderer": {"sprite": world.wall, "size": list(size)},
                                "BoxCollider2D": {"size": list(size)}}}}


def rock_overrides(world, points):
    """Root overrides of a Prefabs/Obstacles/Rock instance with outline POINTS (local)."""
    return {"": {"components": {"SpriteShape": {"points": points, "fillColor": world.rock_fill,
                                                "edgeColor": world.rock_edge,
                                                "edgeWidth": world.rock_edge_width},
                                "PolygonCollider2D": {"points": points}}}}


def spikes_overrides(world, count, outline):
    """Root overrides of a Prefabs/Obstacles/Spikes row of COUNT tiles with collider OUTLINE."""
    return {"": {"components": {"SpriteRenderer": {"sprite": world.spike, "size": [count, 1]},
                                "PolygonCollider2D": {"points": outline}}}}


def _root_components(child):
    return child.setdefault("overrides", {}).setdefault("", {}).setdefault("components", {})


def dress(world, node, index, shapes, entry_y=None, level=0):
    """Puts a built section NODE (the dict of Section.node()) into WORLD, in place: its Backdrop
    gets the mood and near layer of LEVEL (look_of) and the drifting pieces, every Wall the
    world's tile (the floor and the ceiling its band art), every Rock its colours, every Spikes
    row its spike tile, every Debris its lit face sized to its outline (sizes, outlines and
    colliders stay as they are), and the section's decoration is added after its other
    children. Returns NODE."""
    for child in node.get("children", []):
        template = child.get("template", "")
        if template == "Prefabs/Level/Parts/Backdrop":
            child["overrides"] = backdrop_overrides(world, level)
        elif template == "Prefabs/Obstacles/Wall":
            art = _root_components(child).setdefault("SpriteRenderer", {})
            size = art.get("size", [1, 1])
            if world.band and size[0] >= BAND_WIDTH:
                art.update(band_overrides(world, size, child.get("transform", {}).get("position", [0, 0])[1] < 0))
            else:
                art["sprite"] = world.wall
        elif template == "Prefabs/Obstacles/Debris":
            points = _root_components(child).get("SpriteShape", {}).get("points")
            if points:
                child["overrides"].update(debris_overrides(points))
        elif template == "Prefabs/Obstacles/Rock":
            _root_components(child).setdefault("SpriteShape", {}).update(
                fillColor=world.rock_fill, edgeColor=world.rock_edge, edgeWidth=world.rock_edge_width)
        elif template == "Prefabs/Obstacles/Spikes":
            _root_components(child).setdefault("SpriteRenderer", {})["sprite"] = world.spike
    node.setdefault("children", []).extend(decoration(world, index, shapes, entry_y, level))
    return node


def block_sprite(path):
    """The moving block's sprite for a block that follows PATH (offsets, as Section.block takes
    them): its arrows point along the way it mostly travels, sideways or up and down."""
    xs = [p[0] for p in path] or [0.0]
    ys = [p[1] for p in path] or [0.0]
    vertical = (max(ys) - min(ys)) > (max(xs) - min(xs))
    return _s("moving_block_v" if vertical else "moving_block")


# ---------------------------------------------------------------------------------------------
# Free space of a section. SHAPES is the list Section keeps (build_levels.py): ("box", x0, y0,
# x1, y1), ("poly", points), ("saw", x, y, radius, path, speed, wrap), ("block", x, y, path,
# speed, wrap, distance), ("laser", x, y0, y1, period, on, phase), ("ring", x, y, final), all in
# section coordinates, and ("area", x0, y0, x1, y1) for anything else scenery must keep out of.
# Moving parts count with everywhere their path can take them; a kind not listed here keeps a wide
# berth (see _unknown_distance).

VIEW_X = (-11.6, 11.4)     # where scenery may go: the screen, short of the right wall
VIEW_Y = (-6.6, 6.6)       # a 16:9 screen; a wider one shows less, a 4:3 one more
BLOCK_HALF = (0.95, 0.43)  # half the moving block's collider
RING_RADIUS = 1.0          # the ring as drawn
PORTAL_CLEAR = 1.3         # around the spot the player comes out at
START = (-9.0, 0.0)        # the player's start in the first section (section coordinates)
DOOR_ZONE = 1.0            # metres before the final ring from which the door's stretch begins
UNKNOWN_CLEAR = 4.0        # metres kept round a shape of a kind not known here


def _seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def _box_dist(px, py, x0, y0, x1, y1):
    dx = max(x0 - px, 0.0, px - x1)
    dy = max(y0 - py, 0.0, py - y1)
    return math.hypot(dx, dy)


def _inside(px, py, pts):
    inside = False
    n = len(pts)
    for i in range(n):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def _edge_dist(px, py, pts):
    n = len(pts)
    return min(_seg_dist(px, py, *pts[i], *pts[(i + 1) % n]) for i in range(n))


def _poly_dist(px, py, pts):
    if _inside(px, py, pts):
        return 0.0
    return _edge_dist(px, py, pts)


def _path_dist(px, py, x, y, path, half_x, half_y):
    """Distance from a point to the area a shape of half extents (HALF_X, HALF_Y) sweeps along
    PATH (offsets from (x, y)); an empty path is the shape standing still."""
    pts = [(x + p[0], y + p[1]) for p in path] or [(x, y)]
    if len(pts) == 1:
        pts = pts * 2
    best = math.inf
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        # the swept box, as the box round the segment grown by the half extents
        best = min(best, _box_dist(px, py, min(ax, bx) - half_x, min(ay, by) - half_y,
                                   max(ax, bx) + half_x, max(ay, by) + half_y))
    return best


def shape_distance(px, py, shape):
    """Metres from (PX, PY) to SHAPE, 0 inside it."""
    kind = shape[0]
    if kind == "box":
        return _box_dist(px, py, *shape[1:5])
    if kind == "poly":
        return _poly_dist(px, py, shape[1])
    if kind == "saw":
        _, x, y, radius, path = shape[:5]
        return _path_dist(px, py, x, y, path, radius, radius)
    if kind == "block":
        _, x, y, path = shape[:4]
        return _path_dist(px, py, x, y, path, *BLOCK_HALF)
    if kind == "laser":
        _, x, y0, y1 = shape[:4]
        return max(0.0, _seg_dist(px, py, x, y0, x, y1) - 0.3)
    if kind == "ring":
        _, x, y = shape[:3]
        return max(0.0, math.hypot(px - x, py - y) - RING_RADIUS)
    if kind == "area":
        return _box_dist(px, py, *shape[1:5])
    return _unknown_distance(px, py, shape)


def _unknown_distance(px, py, shape):
    """A kind of shape this file does not know yet (a new obstacle): kept clear by UNKNOWN_CLEAR
    round its position and by half that round the box of any points it lists (whether they are
    its own or offsets, both are kept clear); with neither, nothing in the section is clear. New
    kinds belong in shape_distance, or can add an ("area", x0, y0, x1, y1) of where they reach."""
    best = math.inf
    if len(shape) >= 3 and all(isinstance(v, (int, float)) for v in shape[1:3]):
        best = max(0.0, math.hypot(px - shape[1], py - shape[2]) - UNKNOWN_CLEAR)
    points = [p for f in shape[1:] if isinstance(f, (list, tuple)) for p in f
              if isinstance(p, (list, tuple)) and len(p) == 2]
    if points:
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        best = min(best, max(0.0, _box_dist(px, py, min(xs), min(ys), max(xs), max(ys)) - UNKNOWN_CLEAR / 2))
    return 0.0 if best == math.inf else best


class FreeSpace:
    """What of a section is open to scenery: away from every shape, the portal, the start and
    the door."""

    def __init__(self, shapes, index, entry_y=None):
        self.shapes = list(shapes)
        self.keep_out = []  # (x, y, radius)
        if entry_y is not None:
            self.keep_out.append((-11.0, entry_y, PORTAL_CLEAR))
        if index == 1:
            self.keep_out.append((START[0], START[1], PORTAL_CLEAR))
        finals = [s for s in self.shapes if s[0] == "ring" and s[3]]
        # The door stands behind the final ring: its stretch of the section stays bare.
        self.door_x = min(s[1] for s in finals) - DOOR_ZONE if finals else math.inf

    def clearance(self, x, y, skip=None):
        """Metres from (X, Y) to the nearest shape (SKIP: one shape to leave out, the one a
        piece stands on)."""
        best = math.inf
        for s in self.shapes:
            if s is not skip:
                best = min(best, shape_distance(x, y, s))
        for kx, ky, kr in self.keep_out:
            best = min(best, max(0.0, math.hypot(x - kx, y - ky) - kr))
        return best

    def in_view(self, x0, y0, x1, y1):
        return (VIEW_X[0] <= x0 and x1 <= min(VIEW_X[1], self.door_x)
                and VIEW_Y[0] <= y0 and y1 <= VIEW_Y[1])

    def box_clear(self, x0, y0, x1, y1, margin, skip=None):
        """Whether the box, sampled at its corners, edges and centre, keeps MARGIN from every
        shape but SKIP and lies in view."""
        if not self.in_view(x0, y0, x1, y1):
            return False
        for fx in (0.0, 0.5, 1.0):
            for fy in (0.0, 0.5, 1.0):
                if self.clearance(x0 + fx * (x1 - x0), y0 + fy * (y1 - y0), skip) < margin:
                    return False
        return True

    def surfaces(self, facing):
        """Nearly level stretches of solid that face up ("ground") or down ("hang"): tuples
        (x0, y0, x1, y1, shape), x0 < x1, from box tops and bottoms and from the gentle edges of
        outlines."""
        out = []
        for s in self.shapes:
            if s[0] == "box":
                _, x0, y0, x1, y1 = s
                y = y1 if facing == "ground" else y0
                out.append((x0, y, x1, y, s))
            elif s[0] == "poly":
                pts = s[1]
                n = len(pts)
                for i in range(n):
                    a, b = sorted((pts[i], pts[(i + 1) % n]))
                    if b[0] - a[0] < 0.6 or abs(b[1] - a[1]) > 0.25 * (b[0] - a[0]):
                        continue
                    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
                    probe = 0.05 if facing == "ground" else -0.05
                    # open on the facing side, solid on the other
                    if not _inside(mx, my + probe, pts) and _inside(mx, my - probe, pts):
                        out.append((a[0], a[1], b[0], b[1], s))
        return out


def _height(surface, x):
    x0, y0, x1, y1 = surface[:4]
    return y0 if x1 == x0 else y0 + (y1 - y0) * (x - x0) / (x1 - x0)


# ---------------------------------------------------------------------------------------------
# Placing decoration

MARGIN = {"ground": 0.45, "hang": 0.45, "float": 0.9, "inlay": 0.6}
SINK = 0.06   # how far a standing or hanging piece reaches into its solid, so it looks rooted
INLAY_EDGE = 0.35   # metres an inlay keeps inside its rock's outline, so the edge stays whole
INLAY_EVERY = 7.0   # square metres of visible rock per inlay
INLAY_MOST = 6      # inlays per section at most
INLAY_PER_ROCK = 3  # and per rock, so a roof and a floor share them
INLAY_TOP = 4.6     # metres; none under the HUD, where they would only be half seen
TALL = 0.5    # metres; pieces taller than this stand or hang only on surfaces of LONG_SURFACE
LONG_SURFACE = 4.0


def _r(v):
    return round(float(v), 3)


def _node(name, d, x, y, scale, rnd):
    art = {"type": "SpriteRenderer", "sprite": d.sprite, "size": [_r(d.size[0] * scale), _r(d.size[1] * scale)],
           "pivot": list(d.pivot), "sortingOrder": DECOR_ORDER[d.place]}
    if d.tint:
        c = rnd.choice(d.tint)
        art["color"] = [_r(int(c[i:i + 2], 16) / 255) for i in (1, 3, 5)] + [1]
    if d.place in ("ground", "inlay") and rnd.random() < 0.5:
        art["flipX"] = True
    node = {"name": name, "transform": {"position": [_r(x), _r(y)]}}
    if d.bob > 0:
        period = _r(rnd.uniform(2.4, 3.6))
        amp = _r(d.bob * rnd.uniform(0.7, 1.0))
        node["components"] = [{"type": "Animator", "state": "Drift", "states": [{"name": "Drift", "clip": {
            "duration": period, "loop": True, "tracks": [{"target": "Art", "property": "position", "keys": [
                [0, 0, 0], [_r(period / 2), 0, amp], [period, 0, 0]]}]}}],
            "stateTime": _r(rnd.uniform(0, period))}]
        node["children"] = [{"name": "Art", "components": [art]}]
    else:
        node["components"] = [art]
    return node


def decoration(world, index, shapes, entry_y=None, level=0):
    """Child nodes of scenery for section INDEX of a level of WORLD, placed in the free space
    that SHAPES leave (see FreeSpace). ENTRY_Y is the height the player comes out at (None in
    the first section). The same arguments always give the same nodes."""
    rnd = random.Random("%s/%d/%d" % (world.name, level, index))
    free = FreeSpace(shapes, index, entry_y)
    nodes = []
    taken = []  # boxes already used, so pieces do not pile up

    def fits(x0, y0, x1, y1, margin, skip=None):
        if any(not (x1 < a0 or b1 < x0 or y1 < a1 or b3 < y0) for a0, a1, b1, b3 in taken):
            return False
        return free.box_clear(x0, y0, x1, y1, margin, skip)

    def pick(place):
        kinds = [d for d in world.decor if d.place == place]
        if not kinds:
            return None
        return rnd.choices(kinds, weights=[d.weight for d in kinds])[0]

    # Pieces on the ground and under the roofs, spread along each level stretch.
    for place in ("ground", "hang"):
        for surface in sorted(free.surfaces(place), key=lambda s: s[:4]):
            x0, x1, support = surface[0], surface[2], surface[4]
            length = x1 - x0
            count = int(length / world.ground_every + rnd.random())
            for _ in range(count):
                d = pick(place)
                if d is None:
                    break
                scale = rnd.uniform(*d.scale)
                w, h = d.size[0] * scale, d.size[1] * scale
                if length < w + 0.4:
                    break
                # A tall piece on a pillar would look like more pillar and seem to narrow the
                # way: tall ones grow only on long stretches (floors, roofs, wide rocks).
                if h > TALL and length < LONG_SURFACE:
                    continue
                x = rnd.uniform(x0 + w / 2 + 0.2, x1 - w / 2 - 0.2)
                ends = (_height(surface, x - w / 2), _height(surface, x + w / 2))
                # On a slope the piece is set into the solid at its deeper side (it is drawn
                # behind the solid, so that part is hidden) and never floats off the other.
                if place == "ground":
                    base = min(ends) - SINK
                    box = (x - w / 2, max(ends) + 0.12, x + w / 2, base + h)
                else:
                    base = max(ends) + SINK
                    box = (x - w / 2, base - h, x + w / 2, min(ends) - 0.12)
                if box[3] > box[1] and fits(*box, MARGIN[place], skip=support):
                    taken.append(box)
                    nodes.append(_node("Decor%d" % (len(nodes) + 1), d, x, base, scale, rnd))

    # A few pieces in open air, tried at random spots until enough fit.
    want = rnd.randint(*world.floats)
    placed = 0
    for _ in range(60):
        if placed >= want:
            break
        d = pick("float")
        if d is None:
            break
        scale = rnd.uniform(*d.scale)
        w, h = d.size[0] * scale, d.size[1] * scale + 2 * d.bob
        x = rnd.uniform(VIEW_X[0] + w, VIEW_X[1] - w)
        y = rnd.uniform(-4.6, 4.4)
        box = (x - w / 2, y - h / 2, x + w / 2, y + h / 2)
        if fits(*box, MARGIN["float"]):
            taken.append(box)
            nodes.append(_node("Decor%d" % (len(nodes) + 1), d, x, y, scale, rnd))
            placed += 1
    # Inlays, from a stream of their own so that they leave the pieces above as they are.
    inlays = [d for d in world.decor if d.place == "inlay"]
    rin = random.Random("%s/%d/%d/inlay" % (world.name, level, index))
    placed = 0
    for rock in (s for s in free.shapes if s[0] == "poly"):
        if not inlays or placed >= INLAY_MOST:
            break
        pts = rock[1]
        x0 = max(min(p[0] for p in pts), VIEW_X[0])
        x1 = min(max(p[0] for p in pts), VIEW_X[1], free.door_x)
        y0 = max(min(p[1] for p in pts), VIEW_Y[0])
        y1 = min(max(p[1] for p in pts), INLAY_TOP)
        if x1 - x0 < 1.0 or y1 - y0 < 0.6:
            continue
        # the visible area of the rock, counted on a grid of 0.5 m
        cells = [(x0 + 0.25 + 0.5 * i, y0 + 0.25 + 0.5 * j)
                 for i in range(int((x1 - x0) / 0.5)) for j in range(int((y1 - y0) / 0.5))]
        area = 0.25 * sum(1 for cx, cy in cells if _inside(cx, cy, pts))
        want = min(INLAY_MOST - placed, INLAY_PER_ROCK, int(area / INLAY_EVERY))
        for _ in range(30 * want):
            if want <= 0:
                break
            d = rin.choice(inlays)
            scale = rin.uniform(*d.scale)
            w, h = d.size[0] * scale, d.size[1] * scale
            x, y = rin.uniform(x0, x1), rin.uniform(y0, y1)
            box = (x - w / 2, y - h / 2, x + w / 2, y + h / 2)
            corners = [(box[0] + fx * w, box[1] + fy * h) for fx in (0, 0.5, 1) for fy in (0, 0.5, 1)]
            if not all(_inside(cx, cy, pts) and _edge_dist(cx, cy, pts) >= INLAY_EDGE for cx, cy in corners):
                continue
            if fits(*box, MARGIN["inlay"], skip=rock):
                taken.append(box)
                nodes.append(_node("Decor%d" % (len(nodes) + 1), d, x, y, scale, rin))
                want -= 1
                placed += 1
    return nodes
