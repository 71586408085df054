#!/usr/bin/env python3
"""The boundary check on small planted trees: each case adds one file to a clean tree."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_boundary.py"

CLEAN = {
    "src/platform/scene/Scene.h": "#pragma once\n#include <vector>\n",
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
    ("src/platform/render/Extra.cpp", '#include "render/Missing.h"\n', "is not an engine header"),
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


if __name__ == "__main__":
    unittest.main()
