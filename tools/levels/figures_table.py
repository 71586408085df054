#!/usr/bin/env python3
"""Writes the table of every level's figures into docs/levels.md, from the "# Figures:" line the
solver puts in each trace's header (tests/tools/LevelFiguresTest.cpp measures a sample again and
checks that the header tells the truth).

    python3 tools/levels/figures_table.py            # rewrite the table
    python3 tools/levels/figures_table.py --check    # exit 1 if the table is out of date"""

import os
import re
import sys

import build_levels as bl

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DOC = os.path.join(ROOT, "docs", "levels.md")
BEGIN = "<!-- figures: begin -->"
END = "<!-- figures: end -->"
LINE = re.compile(r"Figures: (\d+) sections, ([\d.]+) s, clearance (-?[\d.]+) m, tightest window (\d+) frames")
BOUND = {1: 5}


def table():
    rows = ["| level | chapter | difficulty | sections | pieces | length (s) | clearance (m) | "
            "tightest window (frames) | bound |",
            "|---|---|---|---|---|---|---|---|---|"]
    for n in sorted(bl.LEVELS):
        builders = bl.LEVELS[n]
        chapter = bl.chapter_of(n)
        pieces = ", ".join(dict.fromkeys(b.pattern for b in builders))
        trace = os.path.join(ROOT, "tests", "traces", "level%d.drive" % n)
        m = LINE.search(open(trace).read()) if os.path.exists(trace) else None
        figures = ("%s | %s | %s | %s" % (m.group(1), m.group(2), m.group(3), m.group(4))) if m else \
            "%d | not recorded | | " % len(builders)
        rows.append("| %d | %d | %.2f | %s | %s | %s |" % (
            n, chapter, bl.level_difficulty(bl.ORDER[n]), figures.split(" | ")[0], pieces,
            " | ".join(figures.split(" | ")[1:]) + " | %d" % BOUND.get(chapter, 3)))
    return "\n".join(rows) + "\n"


def main(argv):
    text = open(DOC, encoding="utf-8").read()
    a, b = text.index(BEGIN) + len(BEGIN), text.index(END)
    new = text[:a] + "\n" + table() + text[b:]
    if "--check" in argv:
        return 0 if new == text else 1
    with open(DOC, "w", encoding="utf-8") as f:
        f.write(new)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
