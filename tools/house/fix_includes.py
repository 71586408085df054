#!/usr/bin/env python3
"""Rewrites code written before the engine's folders and slots to the current spellings.

Engine headers are included relative to src/platform ("scene/GameObject.h"), never through a
"platform/" prefix; headers whose folder was renamed are spelled with their new folder
(tools/house/moved_headers.txt: "app/Engine.h" is "engine/Engine.h", the game's
"services/AdManager.h" is "facades/AdManager.h"); and a subsystem is reached through its engine's
slot (Engine::Get().Find<AudioManager>(), not AudioManager::Current()). Run from the repository
root after rebasing a branch that still spells the old ones:
python3 tools/house/fix_includes.py [paths...] (default: src tests bench tools).
It prints each file it changed and leaves current files untouched.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLE = {}
for line in (ROOT / "tools/house/engine_folders.txt").read_text().splitlines():
    if line.strip() and not line.startswith("#"):
        old, new = line.split()
        TABLE[old] = new

MOVED = {}
for line in (ROOT / "tools/house/moved_headers.txt").read_text().splitlines():
    if line.strip() and not line.startswith("#"):
        old, new = line.split()
        MOVED[old] = new

QUOTED = re.compile(r'(#\s*include\s+")([^"]+)"')
INCLUDE = re.compile(r'(#\s*include\s+")platform/([^"]+)"')
SLOTTED = "IdentityService|ServiceClock|AdMediation|MobileServices|UISystem|Localization|Haptics|Analytics|ServiceConfig|AudioManager|PhysicsWorld|Renderer|Input"
QUALIFIED_CURRENT = re.compile(r"\bov::(" + SLOTTED + r")::Current\(\)")
CURRENT = re.compile(r"(?<![:\w])(" + SLOTTED + r")::Current\(\)")


def use_slots(text):
    new = QUALIFIED_CURRENT.sub(r"ov::Engine::Get().Find<ov::\1>()", text)
    new = CURRENT.sub(r"Engine::Get().Find<\1>()", new)
    if "Engine::Get().Find<" in new and '#include "engine/Engine.h"' not in new:
        lines = new.split("\n")
        quoted = [i for i, line in enumerate(lines) if line.startswith('#include "')]
        if quoted:
            # After a source file's own header, else with the first of its includes.
            at = quoted[1] if len(quoted) > 1 else quoted[0]
            lines.insert(at, '#include "engine/Engine.h"')
        new = "\n".join(lines)
    return new


def rewrite(match):
    rest = match.group(2)
    stem, dot, ext = rest.rpartition(".")
    if "/" not in stem and stem in TABLE:
        rest = TABLE[stem] + dot + ext
    # Test helpers are spelled "platform/..." from the tests root; leave those alone.
    engine = ROOT / "src/platform"
    roots = list(engine.glob("*/include")) + [engine]
    if not any((base / rest).is_file() for base in roots):
        return match.group(0)
    return f'{match.group(1)}{rest}"'


def moved(match):
    return f'{match.group(1)}{MOVED.get(match.group(2), match.group(2))}"'


def main(args):
    targets = [pathlib.Path(a) for a in args] or [ROOT / d for d in ("src", "tests", "bench", "tools")]
    for target in targets:
        files = [target] if target.is_file() else target.rglob("*")
        for path in files:
            if path.suffix not in (".h", ".cpp", ".hpp", ".cc"):
                continue
            text = path.read_text()
            new = QUOTED.sub(moved, INCLUDE.sub(rewrite, text))
            if path.name != "Engine.h":
                new = use_slots(new)
            if new != text:
                path.write_text(new)
                print(path)


if __name__ == "__main__":
    main(sys.argv[1:])
