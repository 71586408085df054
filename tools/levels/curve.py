#!/usr/bin/env python3
"""The difficulty curve as the player model measures it: reads the tries level_player wrote
(--out FILE), checks the curve's bounds, writes the win table into docs/levels.md (between its
curve markers) and draws the curve (docs/levels_curve.png, with matplotlib).

    build/release/tools/levels/level_player --tries 20 --jobs 8 --out build/curve.tsv
    python3 tools/levels/curve.py build/curve.tsv            # table, plot, bounds
    python3 tools/levels/curve.py --check build/curve.tsv    # bounds only; exit 1 when one fails

The bounds, in wins per 10 tries: every level of the first chapter at 8 or more for the slowest
skill; within a chapter the first level no harder than the last for any skill (and easier in
all), and no level more than 2 below both of its neighbours for any skill; each chapter opening
no harder than the one before it ends for any skill (and easier in all); level 50 the hardest of
the game for the practised skill."""

import csv
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHAPTERS = [(1, 10), (11, 22), (23, 32), (33, 50)]
BEGIN, END = "<!-- curve: begin -->", "<!-- curve: end -->"


def chapter_of(n):
    for i, (a, b) in enumerate(CHAPTERS, start=1):
        if a <= n <= b:
            return i
    return 0


def read(path):
    """{level: {skill: (wins, tries)}} and the skills in the order they appear."""
    table, skills = {}, []
    with open(path, newline="") as f:
        for row in csv.DictReader(f, delimiter="\t"):
            level, skill = int(row["level"]), row["skill"]
            if skill not in skills:
                skills.append(skill)
            wins, tries = table.setdefault(level, {}).get(skill, (0, 0))
            table[level][skill] = (wins + int(row["won"]), tries + 1)
    return table, skills


def per10(cell):
    wins, tries = cell
    return 10.0 * wins / tries if tries else 0.0


def faults(table, skills):
    out = []
    slowest, practised = skills[0], skills[-1]
    rate = {n: {s: per10(table[n][s]) for s in skills} for n in table}
    total = {n: sum(rate[n].values()) for n in table}
    for n in sorted(table):
        if chapter_of(n) == 1 and rate[n][slowest] < 8:
            out.append("level %d: the %s wins %.1f of 10 (at least 8 in the first chapter)" % (n, slowest, rate[n][slowest]))
    for c, (a, b) in enumerate(CHAPTERS, start=1):
        levels = [n for n in range(a, b + 1) if n in table]
        if len(levels) < 2:
            continue
        first, last = levels[0], levels[-1]
        for s in skills:
            if rate[first][s] < rate[last][s]:
                out.append("chapter %d: level %d is harder than level %d for the %s" % (c, first, last, s))
        if total[first] <= total[last]:
            out.append("chapter %d: its first level is not easier than its last" % c)
        for i in range(1, len(levels) - 1):
            m = levels[i]
            for s in skills:
                if rate[m][s] < rate[levels[i - 1]][s] - 2 and rate[m][s] < rate[levels[i + 1]][s] - 2:
                    out.append("level %d: %.1f of 10 for the %s, more than 2 below both neighbours (%.1f, %.1f)" %
                               (m, rate[m][s], s, rate[levels[i - 1]][s], rate[levels[i + 1]][s]))
        if c > 1:
            prev_last = CHAPTERS[c - 2][1]
            if prev_last in table:
                for s in skills:
                    if rate[first][s] < rate[prev_last][s]:
                        out.append("chapter %d opens harder than chapter %d ends for the %s" % (c, c - 1, s))
                if total[first] <= total[prev_last]:
                    out.append("chapter %d does not open easier than chapter %d ends" % (c, c - 1))
    if 50 in table:
        hardest = min(rate[n][practised] for n in table if n != 50) if len(table) > 1 else 11
        if rate[50][practised] >= hardest:
            out.append("level 50 (%.1f of 10) is not the hardest for the %s (another level: %.1f)" %
                       (rate[50][practised], practised, hardest))
    return out


def markdown(table, skills, problems):
    tries = max(t for cells in table.values() for (_, t) in cells.values())
    lines = ["| level | chapter | " + " | ".join(skills) + " |", "|---|---|" + "---|" * len(skills)]
    for n in sorted(table):
        lines.append("| %d | %d | " % (n, chapter_of(n)) + " | ".join(
            "%d/%d" % table[n][s] for s in skills) + " |")
    lines.append("")
    lines.append("Wins of %d seeded tries per level and skill." % tries)
    lines.append("")
    if problems:
        lines.append("Bounds that do not hold:")
        lines.extend("- " + p for p in problems)
    else:
        lines.append("Every bound of the curve holds (checked by `tools/levels/curve.py --check`).")
    return "\n".join(lines)


def plot(table, skills, path):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("curve.py: no matplotlib here (Debian's python3-matplotlib, run with /usr/bin/python3); no plot drawn")
        return False
    levels = sorted(table)
    fig, ax = plt.subplots(figsize=(12, 4.5), dpi=100)
    for a, b in CHAPTERS[1::2]:
        ax.axvspan(a - 0.5, b + 0.5, color="#EEF0F6")
    colours = ["#D1495B", "#EDAE49", "#00798C"]
    for s, colour in zip(skills, colours):
        ax.plot(levels, [per10(table[n][s]) for n in levels], marker="o", ms=4, lw=1.8, color=colour, label=s)
    for c, (a, b) in enumerate(CHAPTERS, start=1):
        ax.text((a + b) / 2, 10.35, "chapter %d" % c, ha="center", fontsize=9, color="#444")
    ax.axhline(8, color="#999", lw=0.8, ls="--")
    ax.set_xlim(0.5, 50.5)
    ax.set_ylim(-0.3, 10.8)
    ax.set_xticks(range(1, 51, 1))
    ax.tick_params(axis="x", labelsize=7)
    ax.set_xlabel("level")
    ax.set_ylabel("wins per 10 tries")
    ax.set_title("The player model's wins per level and skill")
    ax.legend(loc="lower left", fontsize=9)
    fig.tight_layout()
    fig.savefig(path)
    return True


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    if len(args) != 1:
        print(__doc__)
        return 2
    table, skills = read(args[0])
    if not table:
        print("curve.py: no tries in %s" % args[0])
        return 2
    problems = faults(table, skills)
    for p in problems:
        print(p)
    if not check:
        doc = os.path.join(ROOT, "docs", "levels.md")
        text = open(doc, encoding="utf-8").read()
        if BEGIN in text and END in text:
            head, rest = text.split(BEGIN, 1)
            _, tail = rest.split(END, 1)
            text = head + BEGIN + "\n" + markdown(table, skills, problems) + "\n" + END + tail
            open(doc, "w", encoding="utf-8").write(text)
        plot(table, skills, os.path.join(ROOT, "docs", "levels_curve.png"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
