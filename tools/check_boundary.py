#!/usr/bin/env python3
"""Checks the wall between the engine (src/platform) and the game above it.

- Only the engine includes the libraries beneath it (SDL, Box2D, SQLite, JSON, FriBidi). The
  engine's own tests and benchmarks may too; game code, game tests and tools may not.
- The engine never includes a game header: every quoted include in src/platform resolves inside
  src/platform, and no angle include names a game file.
- Engine headers are spelled from the engine's root ("scene/GameObject.h"), never through
  "platform/", so there is one name for each.

The compiler enforces most of the second rule (the engine's include root is src/platform alone);
the first cannot be left to it, because Debian puts these headers on the default search path.
Usage: check_boundary.py REPO_ROOT. Prints one line per breach and exits 1 if there is any.
"""
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LIBRARY = re.compile(r"^(SDL2?(/|_|\.h$)|box2d/|nlohmann/|sqlite3|fribidi)", re.IGNORECASE)
# Where library headers are allowed, relative to the repository root.
ENGINE_SIDE = ("src/platform", "tests/platform", "bench")
# Trees whose includes are checked.
CHECKED = ("src", "tests", "bench", "tools/levels")


def under(path, prefix):
    return path == prefix or path.startswith(prefix + "/")


def includes(path):
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        m = INCLUDE.match(line)
        if m:
            yield number, m.group(1), m.group(2)


def check(root):
    root = pathlib.Path(root).resolve()
    engine = root / "src" / "platform"
    breaches = []
    for top in CHECKED:
        base = root / top
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            in_engine = under(rel, "src/platform")
            for number, kind, name in includes(path):
                where = f"{rel}:{number}: "
                if LIBRARY.match(name) and not any(under(rel, p) for p in ENGINE_SIDE):
                    breaches.append(where + f"library header <{name}> outside the engine")
                    continue
                if in_engine:
                    local = (path.parent / name).resolve() if kind == '"' else None
                    from_root = (engine / name).resolve()
                    inside = [c for c in (local, from_root) if c is not None and c.is_file()]
                    game = (root / "src" / name).resolve()
                    if kind == '"' and not any(under(c.as_posix(), engine.as_posix()) for c in inside):
                        breaches.append(where + f'"{name}" is not an engine header')
                    elif kind == "<" and game.is_file() and not under(game.as_posix(), engine.as_posix()):
                        breaches.append(where + f"<{name}> is a game header")
                elif kind == '"' and name.startswith("platform/"):
                    own = (path.parent / name).is_file() or (under(rel, "tests") and (root / "tests" / name).is_file())
                    if not own and (root / "src" / name).is_file():
                        breaches.append(where + f'"{name}": engine headers are included as "{name[len("platform/"):]}"')
    return breaches


def main(argv):
    root = argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[1]
    breaches = check(root)
    for line in breaches:
        print(line)
    if breaches:
        print(f"{len(breaches)} include(s) cross the engine boundary", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
