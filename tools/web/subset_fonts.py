#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters its text can show, for the web package.

The characters are those of every string in the localization tables and templates under the
assets folder, plus printable ASCII (numbers, times and names typed into labels at run time).
Layout tables are kept whole, so Arabic joining forms and CJK variants reached through them stay.
Each output keeps the file name and, for collections, the order of the faces the game opens
(the first COLLECTION_FACES of the Debian file), so the game finds them under the same path and
index. The faces of a collection are cut to one glyph set, the union of what each needs, so that
they share one outline table: cut apart, each kept its own copy, which brotli's long window
found again but gzip's 32 KiB one did not (a CJK collection was 1.19 MB gzipped, 0.3 MB as
brotli).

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


# src/platform/text/FontSet.cpp opens faces 0 to 3 of the CJK collections (Japanese, Korean,
# simplified and traditional Chinese); the Hong Kong and monospaced faces after them go.
COLLECTION_FACES = 4


def options() -> subset.Options:
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    # The hints stay: without them FreeType's auto-hinter draws glyphs wider than the layout
    # measured them, and a paragraph wrapped to fit ran past its box's right edge.
    options.hinting = True
    return options


def cut(font: TTFont, chars: set, glyphs=()) -> None:
    sub = subset.Subsetter(options())
    sub.populate(glyphs=sorted(glyphs), unicodes=[ord(c) for c in chars])
    sub.subset(font)


def glyphs_needed(font: TTFont, chars: set) -> set:
    """The glyphs cutting FONT to CHARS keeps (layout substitutions and composites included)."""
    sub = subset.Subsetter(options())
    sub.populate(unicodes=[ord(c) for c in chars])
    sub._prune_pre_subset(font)
    sub._closure_glyphs(font)
    return set(sub.glyphs_retained)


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
            coll.fonts = coll.fonts[:COLLECTION_FACES]
            # Worked out on a copy: the subsetter's first steps change the font they look at.
            union = set().union(*(glyphs_needed(face, chars) for face in TTCollection(str(src)).fonts[:COLLECTION_FACES]))
            for face in coll.fonts:
                cut(face, chars, union)
            coll.save(str(dst), shareTables=True)
        else:
            font = TTFont(str(src))
            cut(font, chars)
            font.save(str(dst))
        print(f"subset_fonts: {rel}: {src.stat().st_size} -> {dst.stat().st_size} bytes", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
