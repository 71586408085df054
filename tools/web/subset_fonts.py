#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters its text can show, for the web package.

The characters are those of every string in the localization tables and templates under the
assets folder, plus printable ASCII (numbers, times and names typed into labels at run time).
Layout tables are kept whole, so Arabic joining forms and CJK variants reached through them stay.
Each output keeps the file name and, for collections, the face order of the Debian file it was
cut from, so the game finds it under the same path.

usage: subset_fonts.py ASSETS_DIR FONT_ROOT OUT_ROOT RELATIVE_FONT_PATH...
"""
import json
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield from strings_in(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings_in(v)


def characters(assets: pathlib.Path) -> set:
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sorted(assets.rglob("*.json")):
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as err:
            print(f"subset_fonts: skipping {path}: {err}", file=sys.stderr)
            continue
        for s in strings_in(data):
            chars.update(s)
    return {c for c in chars if c.isprintable() or c == " "}


def cut(font: TTFont, chars: set) -> None:
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    # The hints stay: without them FreeType's auto-hinter draws glyphs wider than the layout
    # measured them, and a paragraph wrapped to fit ran past its box's right edge.
    options.hinting = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)


def main(argv) -> int:
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    assets, root, out = (pathlib.Path(a) for a in argv[1:4])
    chars = characters(assets)
    for rel in argv[4:]:
        src, dst = root / rel, out / rel
        dst.parent.mkdir(parents=True, exist_ok=True)
        if src.suffix.lower() == ".ttc":
            coll = TTCollection(str(src))
            for face in coll.fonts:
                cut(face, chars)
            coll.save(str(dst))
        else:
            font = TTFont(str(src))
            cut(font, chars)
            font.save(str(dst))
        print(f"subset_fonts: {rel}: {src.stat().st_size} -> {dst.stat().st_size} bytes", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
