"""The four worlds of tools/levels/worlds.py: which chapter a level belongs to, that every sprite
a world names exists, and that decoration stays scenery: never solid, behind every solid, clear
of hazards, the portal and the door, and the same on every build."""

import json
import math
import os
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))

import build_levels  # noqa: E402
import worlds  # noqa: E402

SOLID_TYPES = {"BoxCollider2D", "CircleCollider2D", "PolygonCollider2D", "EdgeCollider2D", "Rigidbody2D",
               "Obstacle", "CheckPoint"}


def corridor(*extra):
    """A bare section of the shipped kind: floor, ceiling and right wall, plus EXTRA shapes."""
    return [("box", -12.5, 5.6, 12.5, 9.6), ("box", -12.5, -9.6, 12.5, -5.6), ("box", 11.6, -5.6, 13.0, 5.6)] + list(extra)


def art_of(node):
    """The sprite of a decoration node and its world position (its own, or its drifting child's)."""
    comps = node.get("components", [])
    for child in node.get("children", []):
        comps = comps + child.get("components", [])
    sprites = [c for c in comps if c["type"] == "SpriteRenderer"]
    assert len(sprites) == 1, node
    return sprites[0], node["transform"]["position"]


def drawn_box(node):
    """The rectangle a piece covers, from its size and pivot, including the whole drift."""
    art, (x, y) = art_of(node)
    w, h = art["size"]
    px, py = art.get("pivot", [0.5, 0.5])
    drift = 0.0
    for c in node.get("components", []):
        if c["type"] == "Animator":
            drift = max(k[2] for k in c["states"][0]["clip"]["tracks"][0]["keys"])
    return (x - px * w, y - py * h, x + (1 - px) * w, y + (1 - py) * h + drift)


def is_inlay(node):
    art, _ = art_of(node)
    return art["sortingOrder"] >= 0


def overlap(a, b):
    """How deep two rectangles overlap (0 when apart)."""
    dx = min(a[2], b[2]) - max(a[0], b[0])
    dy = min(a[3], b[3]) - max(a[1], b[1])
    return max(0.0, min(dx, dy))


def swept_box(shape):
    """A plain bounding box of everywhere a hazard can be (independent of worlds.py's geometry)."""
    kind = shape[0]
    if kind == "box":
        return shape[1:5]
    if kind in ("saw", "block"):
        x, y = shape[1], shape[2]
        path = shape[4] if kind == "saw" else shape[3]
        hx, hy = (shape[3], shape[3]) if kind == "saw" else (1.0, 0.5)
        xs = [x + p[0] for p in path] or [x]
        ys = [y + p[1] for p in path] or [y]
        return (min(xs) - hx, min(ys) - hy, max(xs) + hx, max(ys) + hy)
    if kind == "laser":
        return (shape[1] - 0.3, shape[2] - 0.3, shape[1] + 0.3, shape[3] + 0.3)
    if kind == "ring":
        return (shape[1] - 1.0, shape[2] - 1.0, shape[1] + 1.0, shape[2] + 1.0)
    return None


def segment_distance(x, y, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy or 1.0)))
    return math.hypot(x - a[0] - t * dx, y - a[1] - t * dy)


def inside_poly(x, y, pts):
    inside = False
    for i in range(len(pts)):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def shipped_sections():
    """(level, Section) for every level build_levels.py knows."""
    for number, builders in sorted(build_levels.LEVELS.items()):
        for s in build_levels.sections_of(builders):
            yield number, s


class ChapterTest(unittest.TestCase):
    def test_levels_belong_to_the_chapters_of_the_level_table(self):
        for level, chapter in ((1, 1), (10, 1), (11, 2), (22, 2), (23, 3), (32, 3), (33, 4), (50, 4),
                               (51, 4), (0, 1)):
            with self.subTest(level=level):
                self.assertEqual(worlds.chapter_of(level), chapter)
                self.assertEqual(worlds.world_of_level(level).chapter, chapter)

    def test_the_chapter_table_matches_the_games_constants(self):
        with open(os.path.join(ROOT, "src", "core", "GameDefine.h"), encoding="utf-8") as f:
            text = f.read()
        for first, last in worlds.CHAPTERS:
            self.assertIn(str(first), text)
            self.assertIn(str(last), text)


class WorldLookTest(unittest.TestCase):
    def test_every_sprite_a_world_names_exists(self):
        for world in worlds.WORLDS.values():
            for sprite in world.sprites:
                with self.subTest(world=world.name, sprite=sprite):
                    self.assertTrue(os.path.isfile(os.path.join(ROOT, "assets", sprite + ".svg")), sprite)

    def test_each_world_has_its_own_backdrop_walls_rocks_and_decoration(self):
        looks = [(w.backdrop, w.layer, w.wall, w.rock_fill, w.cloud) for w in worlds.WORLDS.values()]
        for i in range(5):
            self.assertEqual(len({look[i] for look in looks}), 4, "shared between worlds: %s" % [l[i] for l in looks])
        decor = [frozenset(d.sprite for d in w.decor) for w in worlds.WORLDS.values()]
        for a in range(4):
            for b in range(a + 1, 4):
                self.assertFalse(decor[a] & decor[b])
            places = {d.place for d in list(worlds.WORLDS.values())[a].decor}
            self.assertIn("ground", places)
            self.assertIn("float", places)

    def test_overrides_keep_picture_and_collider_the_same_shape(self):
        w = worlds.WORLDS[3]
        wall = worlds.wall_overrides(w, [2.5, 1.2])[""]["components"]
        self.assertEqual(wall["SpriteRenderer"]["size"], wall["BoxCollider2D"]["size"])
        self.assertEqual(wall["SpriteRenderer"]["sprite"], w.wall)
        pts = [[0, 0], [1, 0], [0, 1]]
        rock = worlds.rock_overrides(w, pts)[""]["components"]
        self.assertEqual(rock["SpriteShape"]["points"], rock["PolygonCollider2D"]["points"])
        self.assertEqual(rock["SpriteShape"]["fillColor"], w.rock_fill)
        back = worlds.backdrop_overrides(w)
        self.assertEqual(back["Far"]["components"]["SpriteRenderer"]["sprite"], w.backdrop)
        self.assertEqual(back["Near"]["components"]["SpriteRenderer"]["sprite"], w.layer)


class VarietyTest(unittest.TestCase):
    def shipped_looks(self):
        """{level: (far backdrop, near layer, near layer's tint)} as the level templates have them."""
        looks = {}
        for number in sorted(build_levels.LEVELS):
            with open(os.path.join(ROOT, "assets", "Prefabs", "Level", "Level%d.json" % number), encoding="utf-8") as f:
                level = json.load(f)
            backdrops = {json.dumps(c["overrides"], sort_keys=True) for sec in level["children"]
                         for c in sec.get("children", []) if c.get("template") == "Prefabs/Level/Parts/Backdrop"}
            self.assertEqual(len(backdrops), 1, "every section of level %d shows the same sky" % number)
            o = json.loads(backdrops.pop())
            near = o["Near"]["components"]["SpriteRenderer"]
            looks[number] = (o["Far"]["components"]["SpriteRenderer"]["sprite"], near["sprite"], tuple(near.get("color", ())))
        return looks

    def test_neighbouring_levels_of_a_world_differ_in_sky_and_foreground(self):
        looks = self.shipped_looks()
        for n in sorted(looks):
            if n + 1 in looks and worlds.chapter_of(n) == worlds.chapter_of(n + 1):
                with self.subTest(level=n):
                    self.assertNotEqual(looks[n][0], looks[n + 1][0], "the same far backdrop as level %d" % (n + 1))
                    self.assertNotEqual(looks[n][1], looks[n + 1][1], "the same near layer as level %d" % (n + 1))
        for world in worlds.WORLDS.values():
            first, last = worlds.CHAPTERS[world.chapter - 1]
            shown = {looks[n][0] for n in range(first, last + 1) if n in looks}
            self.assertEqual(shown, {m.backdrop for m in world.moods}, "%s shows every one of its moods" % world.name)

    def test_a_level_outside_its_world_or_none_takes_the_worlds_first_look(self):
        w = worlds.WORLDS[2]
        for level in (None, 3, 40):
            with self.subTest(level=level):
                self.assertEqual(worlds.look_of(w, level), (w.moods[0], w.layers[0]))
        self.assertEqual(worlds.look_of(w, 12), (w.moods[1], w.layers[1] + "_" + w.moods[1].name),
                         "the second level: the second mood, and the second set piece in its light")


class BandTest(unittest.TestCase):
    def test_only_the_floor_and_the_ceiling_wear_the_band_and_keep_their_colliders(self):
        bands = 0
        for number in sorted(build_levels.LEVELS):
            with open(os.path.join(ROOT, "assets", "Prefabs", "Level", "Level%d.json" % number), encoding="utf-8") as f:
                level = json.load(f)
            world = worlds.world_of_level(number)
            for sec in level["children"]:
                for c in sec.get("children", []):
                    if c.get("template") != "Prefabs/Obstacles/Wall":
                        continue
                    comps = c["overrides"][""]["components"]
                    art = comps["SpriteRenderer"]
                    self.assertEqual(art["size"], comps["BoxCollider2D"]["size"], "level %d %s" % (number, c["name"]))
                    if art["sprite"].startswith(world.band):
                        bands += 1
                        self.assertGreaterEqual(art["size"][0], worlds.BAND_WIDTH)
                        self.assertEqual(art["drawMode"], "Simple")
                        self.assertEqual(art["sortingOrder"], worlds.BAND_ORDER)
                        y = c["transform"]["position"][1]
                        edge = y + art["size"][1] / 2 if y < 0 else y - art["size"][1] / 2
                        self.assertEqual(art["sprite"].endswith("_floor"), y < 0)
                        self.assertAlmostEqual(edge, build_levels.FLOOR_Y if y < 0 else build_levels.CEILING_Y, places=3)
                    else:
                        self.assertEqual(art["sprite"], world.wall)
        self.assertGreater(bands, 100)


class DebrisTest(unittest.TestCase):
    def test_the_lumps_face_and_craters_lie_inside_its_outline_and_are_not_solid(self):
        template = build_levels.prefabs.debris()
        parts = {c["name"]: c for c in template["children"]}
        self.assertEqual(set(parts), {"Face", "Detail"})
        for child in parts.values():
            self.assertFalse({c["type"] for c in child["components"]} & SOLID_TYPES)
        lumps = 0
        for number, s in shipped_sections():
            for shape in s.shapes:
                if shape[0] != "debris":
                    continue
                lumps += 1
                pts = shape[3]
                o = worlds.debris_overrides(pts)
                for x, y in o["Face"]["components"]["SpriteShape"]["points"]:
                    self.assertTrue(inside_poly(x, y, pts), "level %d: face corner %s outside %s" % (number, (x, y), pts))
                side = o["Detail"]["components"]["SpriteRenderer"]["size"][0]
                # the craters' picture keeps within a circle of 0.45 of its side
                inner = min(segment_distance(0, 0, pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts)))
                self.assertLessEqual(0.45 * side, inner - 0.05, "level %d" % number)
        self.assertGreater(lumps, 0)


class SceneryStyleTest(unittest.TestCase):
    """The rule of docs/style.md: scenery never wears the hazards' red and never ends in a point."""
    DANGER = {"#FF4D5E", "#C42B45", "#FF9AA4"}

    def scenery_files(self):
        game = os.path.join(ROOT, "assets", "Sprites", "Game")
        for name in sorted(os.listdir(game)):
            if name.startswith(("deco_", "background_")):
                yield os.path.join(game, name)

    def test_no_scenery_wears_the_hazards_red(self):
        for path in self.scenery_files():
            with open(path, encoding="utf-8") as f:
                text = f.read().upper()
            with self.subTest(sprite=os.path.basename(path)):
                self.assertFalse([c for c in self.DANGER if c in text])

    @staticmethod
    def sharp_tips(svg):
        """Opaque polygons' top or bottom corners sharper than 60 degrees: the outline of a spike."""
        import re
        tips = []
        for m in re.finditer(r'<polygon points="([^"]+)"([^>]*)>', svg):
            op = re.search(r'opacity="([0-9.]+)"', m.group(2))
            if op and float(op.group(1)) < 0.5:
                continue
            pts = [tuple(map(float, p.split(","))) for p in m.group(1).split()]
            ys = [p[1] for p in pts]
            for i, (x, y) in enumerate(pts):
                if y not in (min(ys), max(ys)):
                    continue
                (ax, ay), (bx, by) = pts[i - 1], pts[(i + 1) % len(pts)]
                u, v = (ax - x, ay - y), (bx - x, by - y)
                lu, lv = math.hypot(*u), math.hypot(*v)
                if lu > 4 and lv > 4:
                    angle = math.degrees(math.acos(max(-1, min(1, (u[0] * v[0] + u[1] * v[1]) / (lu * lv)))))
                    if angle < 60:
                        tips.append((x, y, round(angle)))
        return tips

    def test_no_scenery_ends_in_a_point(self):
        for path in self.scenery_files():
            with open(path, encoding="utf-8") as f:
                with self.subTest(sprite=os.path.basename(path)):
                    self.assertEqual(self.sharp_tips(f.read()), [])

    def test_the_point_check_sees_a_spike(self):
        with open(os.path.join(ROOT, "assets", "Sprites", "Game", "spike.svg"), encoding="utf-8") as f:
            self.assertTrue(self.sharp_tips(f.read()), "the spike tile's teeth are tips")


class LaunchPadTest(unittest.TestCase):
    """Level 1's launch pad, the one solid that does not end a run: its own picture, at its size."""
    SVG = os.path.join(ROOT, "assets", "Sprites", "Game", "launch_pad.svg")

    def test_the_pad_wears_its_own_picture_drawn_at_its_size_over_the_floor(self):
        import re
        with open(os.path.join(ROOT, "assets", "Prefabs", "Level", "Level1.json"), encoding="utf-8") as f:
            level = json.load(f)
        pads = [c for sec in level["children"] for c in sec.get("children", [])
                if c.get("template") == "Prefabs/Level/Parts/Ground"]
        self.assertEqual(len(pads), 1)
        size = pads[0]["overrides"][""]["components"]["SpriteRenderer"]["size"]
        art = next(c for c in build_levels.prefabs.ground()["components"] if c["type"] == "SpriteRenderer")
        self.assertEqual(art["sprite"], "Sprites/Game/launch_pad")
        self.assertNotIn(art.get("drawMode", "Simple"), ("Sliced", "Tiled"), "the picture is drawn unstretched")
        self.assertNotIn("color", art, "no tint: the colours are the picture's")
        self.assertGreater(art["sortingOrder"], worlds.BAND_ORDER, "its foot is set into the floor's band")
        with open(self.SVG, encoding="utf-8") as f:
            head = f.read(300)
        w, h = (float(re.search(r'%s="([0-9.]+)"' % k, head).group(1)) for k in ("width", "height"))
        # redraw the picture (draw_sprites.py, LAUNCH_PAD_M) when the pad changes size
        self.assertEqual((w / art["pixelsPerUnit"], h / art["pixelsPerUnit"]), tuple(size))
        top = pads[0]["transform"]["position"][1] + size[1] / 2
        self.assertAlmostEqual(top - build_levels.FLOOR_Y, 0.3, places=3, msg="the deck the picture draws above the floor")

    def test_the_pad_wears_neither_the_hazards_red_nor_a_point(self):
        with open(self.SVG, encoding="utf-8") as f:
            svg = f.read()
        self.assertFalse([c for c in SceneryStyleTest.DANGER if c in svg.upper()])
        self.assertNotIn("#5B529E", svg.upper(), "the wall's violet")
        self.assertEqual(SceneryStyleTest.sharp_tips(svg), [])


class BlockSpriteTest(unittest.TestCase):
    def test_a_blocks_arrows_point_the_way_it_travels(self):
        for path, sprite in (([[0, 0], [0, 5]], "moving_block_v"), ([[0, 0], [4, 0]], "moving_block"),
                             ([[0, 0], [3, -5.5]], "moving_block_v"), ([[0, 0], [3, 1], [0, 2]], "moving_block"),
                             ([], "moving_block")):
            with self.subTest(path=path):
                self.assertEqual(worlds.block_sprite(path), "Sprites/Game/" + sprite)
                self.assertTrue(os.path.isfile(os.path.join(ROOT, "assets", worlds.block_sprite(path) + ".svg")))

    def test_every_block_of_the_game_shows_the_arrows_of_its_own_path(self):
        seen = set()
        for number, builders in sorted(build_levels.LEVELS.items()):
            for section in build_levels.level(number, builders)["children"]:
                for c in section.get("children", []):
                    if c.get("template") != "Prefabs/Obstacles/MovingBlock":
                        continue
                    comps = c["overrides"][""]["components"]
                    sprite = comps["SpriteRenderer"]["sprite"]
                    self.assertEqual(sprite, worlds.block_sprite(comps["SplineFollower"]["points"]),
                                     "level %d %s" % (number, c["name"]))
                    seen.add(sprite)
        self.assertIn("Sprites/Game/moving_block_v", seen, "the game has blocks going up and down")


class DressTest(unittest.TestCase):
    def test_dressing_a_built_level_changes_its_look_and_nothing_it_is_made_of(self):
        number = min(build_levels.LEVELS)
        sections = build_levels.sections_of(build_levels.LEVELS[number])
        for world in worlds.WORLDS.values():
            with self.subTest(world=world.name):
                node = build_levels.level(number, build_levels.LEVELS[number])
                before = json.loads(json.dumps(node))
                for child, s in zip(node["children"], sections):
                    worlds.dress(world, child, s.index, s.shapes, s.entry_y, level=number)
                kinds = set()
                for old, new in zip(before["children"], node["children"]):
                    self.assertEqual(new["children"][:len(old["children"])][0]["template"], old["children"][0]["template"])
                    for o, c in zip(old["children"], new["children"]):
                        t = c.get("template", "")
                        kinds.add(t)
                        comps = c.get("overrides", {}).get("", {}).get("components", {})
                        ocomps = o.get("overrides", {}).get("", {}).get("components", {})
                        if t == "Prefabs/Obstacles/Wall":
                            band = ocomps["SpriteRenderer"]["size"][0] >= worlds.BAND_WIDTH
                            floor = c["transform"]["position"][1] < 0
                            self.assertEqual(comps["SpriteRenderer"]["sprite"],
                                             world.band + ("_floor" if floor else "_roof") if band else world.wall)
                            self.assertEqual(comps["SpriteRenderer"]["size"], ocomps["SpriteRenderer"]["size"])
                            self.assertEqual(comps["BoxCollider2D"], ocomps["BoxCollider2D"])
                        elif t == "Prefabs/Obstacles/Debris":
                            self.assertEqual(comps, ocomps, "the lump's outline and collider stay as built")
                            self.assertEqual(set(c["overrides"]) - set(o["overrides"]), {"Face", "Detail"})
                        elif t == "Prefabs/Obstacles/Rock":
                            self.assertEqual(comps["SpriteShape"]["fillColor"], world.rock_fill)
                            self.assertEqual(comps["SpriteShape"]["points"], ocomps["SpriteShape"]["points"])
                            self.assertEqual(comps["PolygonCollider2D"], ocomps["PolygonCollider2D"])
                        elif t == "Prefabs/Obstacles/Spikes":
                            self.assertEqual(comps["SpriteRenderer"]["sprite"], world.spike)
                            self.assertEqual(comps["SpriteRenderer"]["size"], ocomps["SpriteRenderer"]["size"])
                            self.assertEqual(comps["PolygonCollider2D"], ocomps["PolygonCollider2D"])
                        elif t == "Prefabs/Level/Parts/Backdrop":
                            self.assertEqual(c["overrides"], worlds.backdrop_overrides(world, number))
                        else:
                            self.assertEqual(c, o, "a part the world does not dress is left alone")
                    added = new["children"][len(old["children"]):]
                    self.assertTrue(all(a["name"].startswith("Decor") for a in added))
                self.assertIn("Prefabs/Obstacles/Wall", kinds)


class DecorationTest(unittest.TestCase):
    def every_piece(self):
        for number, s in shipped_sections():
            for world in worlds.WORLDS.values():
                for node in worlds.decoration(world, s.index, s.shapes, s.entry_y, level=number):
                    yield number, s, world, node

    def test_decoration_is_never_solid_and_is_drawn_behind_every_solid(self):
        count = 0
        for number, s, world, node in self.every_piece():
            count += 1
            types = {c["type"] for c in node.get("components", [])}
            for child in node.get("children", []):
                types |= {c["type"] for c in child.get("components", [])}
            self.assertFalse(types & SOLID_TYPES, node)
            art, _ = art_of(node)
            if is_inlay(node):
                # texture inside a rock: on the rock's order, under every hazard (spikes are 1)
                self.assertEqual(art["sortingOrder"], 0, node)
            else:
                self.assertLess(art["sortingOrder"], -10, "in front of the portal or a solid: %s" % node)
                self.assertGreater(art["sortingOrder"], -90, "behind the near layer: %s" % node)
        self.assertGreater(count, 0)

    def test_an_inlay_lies_well_inside_one_rock_and_nothing_else_is_near(self):
        inlays = 0
        for number, s, world, node in self.every_piece():
            if not is_inlay(node):
                continue
            inlays += 1
            box = drawn_box(node)
            corners = [(box[0] + fx * (box[2] - box[0]), box[1] + fy * (box[3] - box[1])) for fx in (0, 1) for fy in (0, 1)]
            rocks = [sh for sh in s.shapes if sh[0] == "poly" and all(inside_poly(x, y, sh[1]) for x, y in corners)]
            self.assertEqual(len(rocks), 1, (number, s.index, world.name, node))
            pts = rocks[0][1]
            for x, y in corners:
                edge = min(segment_distance(x, y, pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts)))
                self.assertGreater(edge, 0.3, (number, s.index, world.name, node))
            for shape in s.shapes:
                hazard = swept_box(shape)
                if hazard is not None:
                    self.assertEqual(overlap(box, hazard), 0, (number, s.index, world.name, node, shape[:5]))
        self.assertGreater(inlays, 0, "the shipped caves get some texture")

    def test_no_piece_covers_a_hazard_a_ring_or_the_inside_of_a_rock(self):
        for number, s, world, node in self.every_piece():
            if is_inlay(node):
                continue  # lies in a rock on purpose (the test above)
            box = drawn_box(node)
            cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
            for shape in s.shapes:
                if shape[0] == "poly":
                    self.assertFalse(inside_poly(cx, cy, shape[1]), (number, s.index, world.name, node["name"]))
                    continue
                hazard = swept_box(shape)
                if hazard is None:
                    continue
                # A standing or hanging piece reaches a little into the solid it grows from.
                allowed = 0.1 if shape[0] == "box" else 0.0
                self.assertLessEqual(overlap(box, hazard), allowed,
                                     (number, s.index, world.name, node["name"], shape[:5]))

    def test_pieces_keep_off_the_portal_the_start_and_the_door(self):
        for number, s, world, node in self.every_piece():
            box = drawn_box(node)
            if s.entry_y is not None:
                self.assertEqual(overlap(box, (-12.2, s.entry_y - 1.2, -9.8, s.entry_y + 1.2)), 0, node)
            if s.index == 1:
                self.assertEqual(overlap(box, (-10.2, -1.2, -7.8, 1.2)), 0, node)
            finals = [sh for sh in s.shapes if sh[0] == "ring" and sh[3]]
            if finals:
                self.assertLessEqual(box[2], finals[0][1] - 1.0 + 1e-6, node)

    def test_a_moving_saw_clears_its_whole_path_of_scenery(self):
        # A saw sweeping the middle of the screen from bottom to top: nothing floats in its way.
        saw = ("saw", 0.0, -4.0, 0.84, [[0, 0], [0, 8]], 2.0, "PingPong")
        for world in worlds.WORLDS.values():
            nodes = []
            for index in range(2, 12):
                nodes += worlds.decoration(world, index, corridor(saw), entry_y=0.0, level=99)
            self.assertTrue(nodes)
            for node in nodes:
                self.assertEqual(overlap(drawn_box(node), (-0.84, -4.84, 0.84, 4.84)), 0, (world.name, node))

    def test_ground_pieces_stand_on_a_solid_top_and_spare_the_spikes(self):
        section = build_levels.Section(2, 0.0)
        section.frame()
        section.spikes(-4, 4)
        for world in worlds.WORLDS.values():
            grounded = 0
            for index in range(2, 8):
                for node in worlds.decoration(world, index, section.shapes, entry_y=0.0, level=7):
                    art, (x, y) = art_of(node)
                    if art.get("pivot") == [0.5, 0.0]:
                        grounded += 1
                        self.assertAlmostEqual(y, build_levels.FLOOR_Y - worlds.SINK, places=3)
                        half = art["size"][0] / 2
                        self.assertTrue(x + half < -4.0 or x - half > 0.0, (world.name, node))
            self.assertGreater(grounded, 0, world.name)

    def test_only_small_pieces_grow_on_a_pillar(self):
        # A pillar standing free and one hanging free: 1.2 m tops and bottoms, far from the rest.
        shapes = corridor(("box", -2.6, -5.6, -1.4, -1.0), ("box", 3.4, 1.0, 4.6, 5.6))
        for world in worlds.WORLDS.values():
            for index in range(2, 40):
                for node in worlds.decoration(world, index, shapes, entry_y=0.0, level=3):
                    art, (x, y) = art_of(node)
                    on_pillar = (-2.6 <= x <= -1.4 and abs(y - (-1.0 - worlds.SINK)) < 1e-3) or \
                                (3.4 <= x <= 4.6 and abs(y - (1.0 + worlds.SINK)) < 1e-3)
                    if on_pillar:
                        self.assertLessEqual(art["size"][1], worlds.TALL, (world.name, node))

    def test_the_same_section_is_dressed_the_same_on_every_build(self):
        _, s = next(iter(shipped_sections()))
        for world in worlds.WORLDS.values():
            a = worlds.decoration(world, s.index, s.shapes, s.entry_y, level=1)
            b = worlds.decoration(world, s.index, list(s.shapes), s.entry_y, level=1)
            self.assertEqual(json.dumps(a, sort_keys=True), json.dumps(b, sort_keys=True))
            other = worlds.decoration(world, s.index + 1, s.shapes, s.entry_y, level=1)
            self.assertNotEqual(json.dumps(a, sort_keys=True), json.dumps(other, sort_keys=True))

    def test_a_section_with_no_room_gets_no_decoration(self):
        full = corridor(("box", -12.5, -5.6, 12.5, 5.6))
        for world in worlds.WORLDS.values():
            self.assertEqual(worlds.decoration(world, 2, full, entry_y=0.0), [])


class DistanceTest(unittest.TestCase):
    def test_distances_to_each_kind_of_shape(self):
        cases = [
            (("box", 0, 0, 2, 1), (3, 0.5), 1.0),
            (("box", 0, 0, 2, 1), (1, 0.5), 0.0),
            (("poly", [(0, 0), (4, 0), (0, 4)]), (1, 1), 0.0),
            (("poly", [(0, 0), (4, 0), (0, 4)]), (3, 3), math.sqrt(2)),
            (("saw", 0, 0, 1.0, [[0, 0], [4, 0]], 2, "Loop"), (2, 3), 2.0),
            (("saw", 0, 0, 1.0, [], 2, "Loop"), (0, 3), 2.0),
            (("laser", 5, -2, 2, 2.4, 1, 0), (6, 0), 0.7),
            (("ring", 0, 0, False), (3, 0), 2.0),
            (("area", 0, 0, 2, 2), (1, 5), 3.0),
            # kinds of obstacle this file does not know are given a wide berth
            (("pendulum", 0, 0, 3.0, 1.2), (6, 0), 2.0),
            (("bar", [(0, 0), (4, 0)], 90), (2, 5), 3.0),
            (("mystery",), (50, 50), 0.0),
            # a position and points of its own frame: the position still counts
            (("debris", 8, 0, [(-0.5, -0.5), (0.5, 0.5)], [[0, 0], [0, 3]]), (8, 3), 0.0),
            (("debris", 8, 0, [(-0.5, -0.5), (0.5, 0.5)], [[0, 0], [0, 3]]), (14, 0), 2.0),
        ]
        for shape, (x, y), want in cases:
            with self.subTest(shape=shape[0], point=(x, y)):
                self.assertAlmostEqual(worlds.shape_distance(x, y, shape), want, places=4)


if __name__ == "__main__":
    unittest.main()
