#!/usr/bin/env python3
"""The boundary check on small planted trees: each case adds one file to a clean tree.

The dependency-record check is run on what the real compiler wrote for a tiny engine and game.
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_boundary.py"

CLEAN = {
    "src/platform/scene/Scene.h": "#pragma once\n#include <vector>\n",
    "src/platform/scene/include/scene/Handle.h": "#pragma once\n",
    "src/platform/scene/Handle.cpp": '#include "scene/Handle.h"\n',
    "src/platform/scene/Scene.cpp": '#include "scene/Scene.h"\n#include <SDL.h>\n#include "Scene.h"\n',
    "src/platform/data/Prefs.cpp": "#include <sqlite3.h>\n#include <nlohmann/json.hpp>\n",
    "src/core/Gamemanager.h": '#pragma once\n#include "scene/Scene.h"\n',
    "src/core/Gamemanager.cpp": '#include "core/Gamemanager.h"\n#include <string>\n',
    "tests/platform/CoreFixture.h": "#pragma once\n",
    "tests/platform/render/RenderTestSupport.h": '#include <SDL.h>\n#include "platform/CoreFixture.h"\n',
    "tests/core/GameTest.cpp": '#include "platform/CoreFixture.h"\n#include "core/Gamemanager.h"\n',
    "bench/physics_bench.cpp": "#include <box2d/box2d.h>\n",
}

# (file, its text, what the breach line must say); None: the tree stays clean.
CASES = [
    ("src/core/Obstacle.cpp", "#include <SDL.h>\n", "library header <SDL.h>"),
    ("src/core/Obstacle.cpp", "#include <SDL2/SDL_mixer.h>\n", "library header <SDL2/SDL_mixer.h>"),
    ("src/screens/UIMain.cpp", '#  include "box2d/box2d.h"\n', "library header <box2d/box2d.h>"),
    ("src/presentation/A.cpp", "#include <nlohmann/json.hpp>\n", "library header"),
    ("src/selection/B.cpp", "#include <sqlite3.h>\n", "library header"),
    ("tests/core/ObstacleTest.cpp", "#include <box2d/box2d.h>\n", "library header"),
    ("tools/levels/level_solver.cpp", "#include <SDL.h>\n", "library header"),
    ("src/platform/scene/Extra.cpp", '#include "core/Gamemanager.h"\n', "is not an engine header"),
    ("src/platform/Extra.cpp", '#include "../core/Gamemanager.h"\n', "is not an engine header"),
    ("src/platform/scene/Extra.cpp", "#include <core/Gamemanager.h>\n", "is a game header"),
    ("src/platform/scene/Extra.cpp", '#include "platform/scene/Scene.h"\n', "is not an engine header"),
    ("src/core/Extra.cpp", '#include "platform/scene/Scene.h"\n', 'included as "scene/Scene.h"'),
    ("src/core/Extra.cpp", "#include <SDL_ttf.h>\n", "library header"),
    ("src/core/Extra.cpp", "#include <sdlx.h>\n#include <boxes.h>\n", None),
    ("src/core/Extra.cpp", '#include "platform/scene/include/scene/Handle.h"\n', 'included as "scene/Handle.h"'),
    ("src/core/Extra.cpp", '#include "platform/scene/Handle.h"\n', 'included as "scene/Handle.h"'),
    ("src/platform/render/Extra.cpp", '#include "render/Missing.h"\n', "is not an engine header"),
    # npm's packages for the browser tests carry C sources of their own.
    ("tests/web/node_modules/lib/c/interface.c", "#include <emscripten.h>\n", None),
]


def run(tree):
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for name, text in tree.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class BoundaryCheckTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, out = run(CLEAN)
        self.assertEqual((code, out), (0, ""))

    def test_each_planted_include_is_caught(self):
        for name, text, breach in CASES:
            with self.subTest(file=name, text=text):
                code, out = run({**CLEAN, name: text})
                if breach is None:
                    self.assertEqual((code, out), (0, ""))
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(name + ":", out)
                    self.assertIn(breach, out)


# A tiny engine part with a public face and a header of its own, and a game file using the face.
ENGINE = {
    "src/platform/physics/include/physics/Face.h": "#pragma once\n{face}\ninline int Face() {{ return 1; }}\n",
    "src/platform/physics/Helpers.h": "#pragma once\n{helpers}\ninline int Helper() {{ return 2; }}\n",
    "src/platform/physics/Helpers.cpp": '#include "physics/Helpers.h"\n#include <box2d/b2_math.h>\n',
    "src/core/Game.cpp": '#include "physics/Face.h"\n{game}\nint Game() {{ return Face(); }}\n',
}
FACE = "src/platform/physics/include/physics/Face.h"

# (what Face.h, Helpers.h and Game.cpp add, the one breach line's parts); None: clean.
RECORD_CASES = [
    ({}, None),
    ({"face": "#include <nlohmann/json_fwd.hpp>"},
     ["src/core/Game.cpp: reaches library header ", "nlohmann/json_fwd.hpp", ", through " + FACE]),
    ({"face": "#include <box2d/b2_math.h>"}, ["reaches library header ", "box2d/b2_math.h", ", through " + FACE]),
    # Spellings the include roots cannot stop: relative paths and the game's own root.
    ({"face": '#include "../../Helpers.h"'},
     ["src/core/Game.cpp: reaches src/platform/physics/Helpers.h, the engine's own header", ", through " + FACE]),
    ({"game": '#include "platform/physics/Helpers.h"'},
     ["reaches src/platform/physics/Helpers.h", ", through src/core/Game.cpp"]),
    # A library behind the engine's own header is one crossing, reported where it happens.
    ({"game": '#include "../platform/physics/Helpers.h"', "helpers": "#include <box2d/b2_math.h>"},
     ["reaches src/platform/physics/Helpers.h", ", through src/core/Game.cpp"]),
]


def compile_and_check(plants, compile_game=True):
    compiler = os.environ.get("CXX") or shutil.which("c++") or "g++"
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for name, text in ENGINE.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text.format(face=plants.get("face", ""), helpers=plants.get("helpers", ""),
                                        game=plants.get("game", "")))
        build = root / "build"
        sources = [("orvantis_platform", "src/platform/physics/Helpers.cpp", ["-I../src/platform"])]
        if compile_game:
            sources.append(("orvantis_game", "src/core/Game.cpp", ["-I../src"]))
        for target, source, roots in sources:
            obj = f"CMakeFiles/{target}.dir/{source}.o"
            (build / obj).parent.mkdir(parents=True, exist_ok=True)
            subprocess.run([compiler, "-std=c++20", *roots, "-I../src/platform/physics/include", "-MD", "-MT", obj,
                            "-MF", obj + ".d", "-c", "../" + source, "-o", obj], cwd=build, check=True)
        done = subprocess.run([sys.executable, CHECKER, "--depfiles", build, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class DependencyRecordTest(unittest.TestCase):
    def test_each_crossing_in_the_record_is_one_breach_line(self):
        for plants, parts in RECORD_CASES:
            with self.subTest(plants=plants):
                code, out = compile_and_check(plants)
                if parts is None:
                    self.assertEqual((code, out), (0, ""))
                    continue
                self.assertEqual(code, 1, out)
                self.assertEqual(len(out.splitlines()), 1, out)
                for part in parts:
                    self.assertIn(part, out)

    def test_a_game_file_without_a_record_fails(self):
        code, out = compile_and_check({}, compile_game=False)
        self.assertEqual(code, 1, out)
        self.assertIn("src/core/Game.cpp: no dependency record", out)


if __name__ == "__main__":
    unittest.main()
