#!/usr/bin/env python3
"""Checks the wall between the engine (src/platform) and the game above it.

Two checks, one wall:

check_boundary.py REPO_ROOT
    reads the include lines of the source tree:
    - Only the engine includes the libraries beneath it (SDL, Box2D, SQLite, JSON, FriBidi). The
      engine's own tests and benchmarks may too; game code, game tests, fuzz targets and tools
      may not.
    - The engine never includes a game header: every quoted include in src/platform resolves
      inside src/platform, and no angle include names a game file.
    - Engine headers are spelled from their part ("scene/GameObject.h"), never through
      "platform/", so there is one name for each.

check_boundary.py --depfiles BUILD_DIR REPO_ROOT
    reads the compiler's own record of what each game file included (the .d dependency files
    next to the objects), so a library or an engine part's own header reached through any chain
    of headers is caught, however it was spelled:
    - a game file reaches no library header;
    - a game file reaches only the public face of the engine, the headers in
      src/platform/<part>/include/ (the rest of src/platform is the engine's own);
    - every game source file has a record (a build that compiled none proves nothing).
    The build runs this after the game and its tests are compiled; a breach fails the build.

The compiler enforces most of the engine's side (its include roots hold no game header) and the
public face (the game's include roots hold no private engine header); the library rule cannot be
left to it, because Debian puts these headers on the default search path.
Prints one line per breach and exits 1 if there is any.
"""
import os
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c", ".inl"}
COMPILED_SUFFIXES = {".cpp", ".cc", ".c"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LIBRARY = re.compile(r"^(SDL2?(/|_|\.h$)|box2d/|nlohmann/|sqlite3|fribidi|emscripten)", re.IGNORECASE)
# A library header by where it lies: Debian's include folders of the libraries, or (for the web
# build) the same names in the toolchain's system root.
LIBRARY_PATH = re.compile(r"/(SDL2|box2d|nlohmann|fribidi|emscripten)/|/sqlite3(ext)?\.h$")
# Where library headers and the engine's own headers are allowed, relative to the repository root.
ENGINE_SIDE = ("src/platform", "tests/platform", "bench")
# Trees whose includes are checked.
CHECKED = ("src", "tests", "bench", "tools/levels")
PUBLIC_HEADER = re.compile(r"^src/platform/([^/]+)/include/\1/")


def under(path, prefix):
    return path == prefix or path.startswith(prefix + "/")


def includes(path):
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        m = INCLUDE.match(line)
        if m:
            yield number, m.group(1), m.group(2)


def engine_roots(engine):
    """The engine's include roots: each part's public folder, then its private root."""
    return sorted(engine.glob("*/include")) + [engine]


def engine_header(engine, name):
    for base in engine_roots(engine):
        if (base / name).is_file():
            return (base / name).resolve()
    return None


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
            # Packages npm installs for the browser tests are not the project's code.
            if "node_modules" in path.relative_to(root).parts:
                continue
            in_engine = under(rel, "src/platform")
            for number, kind, name in includes(path):
                where = f"{rel}:{number}: "
                if LIBRARY.match(name) and not any(under(rel, p) for p in ENGINE_SIDE):
                    breaches.append(where + f"library header <{name}> outside the engine")
                    continue
                if in_engine:
                    local = (path.parent / name).resolve() if kind == '"' else None
                    inside = [c for c in (local, engine_header(engine, name)) if c is not None and c.is_file()]
                    game = (root / "src" / name).resolve()
                    if kind == '"' and not any(under(c.as_posix(), engine.as_posix()) for c in inside):
                        breaches.append(where + f'"{name}" is not an engine header')
                    elif kind == "<" and game.is_file() and not under(game.as_posix(), engine.as_posix()):
                        breaches.append(where + f"<{name}> is a game header")
                elif kind == '"' and name.startswith("platform/"):
                    own = (path.parent / name).is_file() or (under(rel, "tests") and (root / "tests" / name).is_file())
                    short = name[len("platform/"):]
                    public = re.match(r"^([^/]+)/include/(\1/.+)$", short)
                    short = public.group(2) if public else short
                    if not own and engine_header(engine, short) is not None:
                        breaches.append(where + f'"{name}": engine headers are included as "{short}"')
    return breaches


def read_depfile(path):
    """The prerequisites of a make-style dependency file, as written (escaped blanks undone)."""
    text = path.read_text(errors="replace").replace("\\\n", " ")
    names = []
    for rule in text.splitlines():
        if ":" not in rule:
            continue
        # The first colon followed by a blank ends the target (a path may hold "C:" only on Windows).
        target_end = re.search(r":(\s|$)", rule)
        if not target_end:
            continue
        body = rule[target_end.end():]
        for word in re.split(r"(?<!\\)\s+", body.strip()):
            if word:
                names.append(word.replace("\\ ", " "))
        break  # GCC's phony rules (-MP) that follow repeat the same headers
    return names


def game_side(rel):
    if under(rel, "src") or under(rel, "tests") or under(rel, "tools"):
        return not any(under(rel, p) for p in ENGINE_SIDE)
    return False


def includer_of(header, spelled_in, root):
    """The project file among SPELLED_IN whose include line names HEADER, for the message."""
    for path in spelled_in:
        for _, kind, name in includes(path):
            if header.endswith("/" + name.lstrip("./")) and not name.startswith(".."):
                return path.relative_to(root).as_posix()
            if kind == '"' and os.path.normpath(path.parent / name) == header:
                return path.relative_to(root).as_posix()
    return None


def check_depfiles(build, root):
    build = pathlib.Path(build).resolve()
    root = pathlib.Path(root).resolve()
    breaches = []
    recorded = set()
    for depfile in sorted(build.rglob("*.d")):
        # The compiler ran in the folder that holds the target's CMakeFiles; its paths are relative to it.
        text = depfile.as_posix()
        cwd = pathlib.Path(text.split("/CMakeFiles/")[0]) if "/CMakeFiles/" in text else build
        paths = [pathlib.Path(os.path.normpath(cwd / name)) for name in read_depfile(depfile)]
        sources = [p for p in paths if p.suffix in COMPILED_SUFFIXES]
        if not sources or not under(sources[0].as_posix(), root.as_posix()) or not sources[0].is_file():
            continue  # not ours, or the record of a source file since removed
        source = sources[0].relative_to(root).as_posix()
        if not game_side(source):
            continue
        recorded.add(source)
        ours = [p for p in paths if under(p.as_posix(), root.as_posix()) and p.is_file()]
        wrong = {}
        for dep in paths[1:]:
            full = dep.as_posix()
            if under(full, root.as_posix()):
                rel = dep.relative_to(root).as_posix()
                if under(rel, "src/platform") and not PUBLIC_HEADER.match(rel):
                    wrong[full] = f"reaches {rel}, the engine's own header (not in its part's include/)"
            elif LIBRARY_PATH.search(full):
                wrong[full] = f"reaches library header {full}"
        # One line where the wall is crossed, not one for each header behind the crossing.
        allowed = [p for p in ours if p.as_posix() not in wrong]
        entries = [(full, includer_of(full, allowed, root)) for full in wrong]
        entries = [(full, via) for full, via in entries if via] or list(entries)[:1]
        for full, via in entries:
            breaches.append(f"{source}: {wrong[full]}" + (f", through {via}" if via else ""))
    for top in ("src",):
        for path in sorted((root / top).rglob("*")):
            rel = path.relative_to(root).as_posix()
            if path.suffix in COMPILED_SUFFIXES and game_side(rel) and rel not in recorded:
                breaches.append(f"{rel}: no dependency record in {build} (is the game built there?)")
    return breaches


def main(argv):
    if len(argv) > 1 and argv[1] == "--depfiles":
        if len(argv) != 4:
            print("usage: check_boundary.py --depfiles BUILD_DIR REPO_ROOT", file=sys.stderr)
            return 2
        breaches = check_depfiles(argv[2], argv[3])
    else:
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
