#!/usr/bin/env python3
"""Runs the performance benchmarks and prints one line per row of the performance table:
what, the measured figure, the goal, and whether it `holds` or `misses`.

Each row names the benchmark that measures it (a binary in the build folder and its arguments),
how to read its figures from the benchmark's machine-readable lines, and the goal for each figure.
A row holds only when every one of its figures meets its goal. A row whose benchmark is missing,
or whose benchmark did not print the line the row reads, prints `misses (not measured)`.

    tools/perf/table.py                      # every row, build/release
    tools/perf/table.py --build build/other  # another build folder
    tools/perf/table.py --only frame         # rows whose "what" contains the word
    tools/perf/table.py --list               # the rows and their benchmarks, nothing run
    tools/perf/table.py --show 2>run.log     # every benchmark's output on standard error
    tools/perf/table.py --log run.log        # that run judged again, nothing run

A figure whose goal is None is shown beside the others (a floor, a p99, a bare program's own
figure) and never judged; when its line is missing it is left out.

Each benchmark command runs once per call, however many rows read it.
"""
import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# One figure of a row: the regular expression whose first group is the number, its unit, and the
# goal it must stay at or under. `label` tells apart several figures of one row.
def figure(pattern, unit, at_most, label=""):
    """AT_MOST None: a figure shown beside the others (a p99, a floor) that the verdict does not read."""
    return {"pattern": pattern, "unit": unit, "at_most": at_most, "label": label}


def physics_row(level):
    """A shipped level flown by its recorded trace: the whole flight's engine step against the
    b2World::Step inside it, and the per-step ratio's median and p99."""
    at = r"^level %d physics step in place: " % level
    return {
        "what": "physics step in place, level %d flown by its trace" % level,
        "bench": "physics_trace_bench",
        "args": [],
        "figures": [
            figure(at + r"([0-9.]+) x", "x b2World::Step over the flight", 1.2),
            figure(at + r".*\(per step: median ([0-9.]+)", "x a step, median", 1.2, "median"),
            figure(at + r".*\(per step: median [0-9.]+, p99 ([0-9.]+)", "x p99", None, "p99"),
            figure(at + r"[0-9.]+ x b2World::Step, ([0-9.]+) x it and Box2D's own calls",
                   "x it and Box2D's own calls beside", None, "own calls"),
        ],
    }


# The rows, in the table's order. `bench` is None while no benchmark measures the row yet; a
# `bench` under tools/ is a script of the source tree, given the build folder as --build;
# `args` go to the benchmark binary (a Google Benchmark filter keeps a run short).
PHONE = ["--size", "2340x1080"]


def frame_row(what, line, size, args, median, p99, ratio):
    """A software frame row of game_frame_bench: median and p99 at SIZE, and the ratio to the
    same work done by a bare SDL loop."""
    at = re.escape("%s at %s" % (line, size))
    return {
        "what": "%s, %s" % (what, size),
        "bench": "game_frame_bench",
        "args": args,
        "figures": [
            figure(r"^%s: ([0-9.]+) ms median" % at, "ms median", median),
            figure(r"^%s: [0-9.]+ ms median, ([0-9.]+) ms p99" % at, "ms p99", p99, "p99"),
            figure(r"^%s / the same work in SDL: ([0-9.]+)" % at, "x same work", ratio, "same work"),
            figure(r"^%s, floor \(one screen-sized copy\): ([0-9.]+) ms median" % at, "ms floor median", None, "floor"),
        ],
    }


def idle_row(screen):
    return {
        "what": "window, %s left alone 2 s after its beat" % screen,
        "bench": "tools/perf/idle_screens.py",
        "args": [],
        "figures": [
            figure(r"^%s left alone: ([0-9]+) frames shown" % screen, "frames shown", 0),
            figure(r"^%s left alone: [0-9]+ frames shown, ([0-9.]+) %%" % screen, "% of a core", 1, "cpu"),
        ],
    }


def load_rows(size, args):
    """The first click on level 1 from its grid, and the menu frames meanwhile, at SIZE."""
    click = re.escape("click to level 1 on screen at %s, first time: " % size)
    menus = re.escape("menu frames at %s while pictures are made ahead / made on demand, longest: " % size)
    return [
        {
            "what": "window, click on level 1 in its grid to it on screen, first time, %s" % size,
            "bench": "tools/perf/load_levels.py",
            "args": args,
            "figures": [
                figure(r"^%s([0-9.]+) ms in a fresh" % click, "ms fresh data folder", 50),
                figure(r"^%s[0-9.]+ ms in a fresh data folder, ([0-9.]+) ms" % click, "ms rasters kept", 50, "kept"),
            ],
        },
        {
            "what": "window, menu frames while a level's pictures are made ahead, %s" % size,
            "bench": "tools/perf/load_levels.py",
            "args": args,
            "figures": [figure(r"^%s([0-9.]+)" % menus, "x made on demand", 1.25)],
        },
    ]


# The rows, in the table's order. `bench` is None while no benchmark measures the row yet; a
# `bench` under tools/ is a script of the source tree, given the build folder as --build;
# `args` go to the benchmark binary (a Google Benchmark filter keeps a run short).
ROWS = [
    idle_row("home screen"),
    idle_row("pause screen"),
    idle_row("game over screen"),
    idle_row("level complete screen"),
    {
        "what": "window, home screen hints breathing",
        "bench": "tools/perf/idle_screens.py",
        "args": [],
        "figures": [
            figure(r"^home screen hints breathing: [0-9]+ frames shown, ([0-9.]+) %", "% of a core", 5),
            figure(r"^pulsing hint frames touch: ([0-9.]+) %", "% of the screen", 25, "touched"),
        ],
    },
    {
        "what": "window, idle home screen, CPU",
        "bench": "window_bench",
        "args": [],
        "figures": [figure(r"idle home screen CPU: ([0-9.]+) %", "% of a core", 5)],
    },
    {
        "what": "label textures made, home screen breathing (396 frames)",
        "bench": "game_frame_bench",
        "args": [],
        "figures": [figure(r"label textures made: ([0-9]+) on the home screen", "textures", 10)],
    },
    {
        "what": "label textures made, level 1 and its end",
        "bench": "game_frame_bench",
        "args": [],
        "figures": [figure(r"label textures made: [0-9]+ on the home screen \([0-9]+ frames\), ([0-9]+) in level 1",
                           "textures", 100)],
    },
    frame_row("software frame, level 1 in play + HUD", "level 1 frame", "1280x720", [], 1.0, 2.5, 1.3),
    frame_row("software frame, level 1 in play + HUD", "level 1 frame", "2340x1080", PHONE, 2.0, 4.0, 1.3),
    frame_row("software frame, level complete + confetti", "level complete frame", "1280x720", [], 1.0, 2.5, 1.3),
    frame_row("software frame, level complete + confetti", "level complete frame", "2340x1080", PHONE, 2.0, 4.0,
              1.3),
    frame_row("software frame, home screen", "home screen frame", "1280x720", [], 1.0, 2.5, 1.3),
    frame_row("software frame, home screen", "home screen frame", "2340x1080", PHONE, 2.0, 4.0, 1.3),
    {
        "what": "window, level 1 in play, CPU per frame",
        "bench": "window_bench",
        "args": [],
        "figures": [
            figure(r"level 1 frame CPU, game / the same frames in bare SDL software: ([0-9.]+)",
                   "x the same frames in bare SDL", 1.3),
            figure(r"level 1 frame CPU, game / the same frames in bare SDL software: [0-9.]+ \(([0-9.]+) ms",
                   "ms game", None, "game"),
            figure(r"level 1 frame CPU, game / the same frames in bare SDL software: [0-9.]+ \([0-9.]+ ms, ([0-9.]+) ms",
                   "ms bare", None, "bare"),
        ],
    },
    {
        "what": "window, click to level 1 on screen, after 12 s on the home screen",
        "bench": "window_bench",
        "args": [],
        "figures": [
            figure(r"click to level 1 on screen: ([0-9.]+) ms", "ms", 50),
            figure(r"click to level 1 on screen: [0-9.]+ ms \(first in its data folder: ([0-9.]+) ms", "ms first",
                   50, "first"),
        ],
    },
    *load_rows("1280x720", []),
    *load_rows("2340x1080", PHONE + ["--levels", "0"]),
    {
        "what": "window start, spawn to first presented frame",
        "bench": "window_bench",
        "args": [],
        "figures": [figure(r"window start: ([0-9.]+) ms", "ms", 250)],
    },
    {
        "what": "window play, peak RSS",
        "bench": "window_bench",
        "args": [],
        "figures": [
            figure(r"peak RSS, game / bare SDL software holding the same pictures: ([0-9.]+)",
                   "x bare SDL holding the same pictures", 1.3),
            figure(r"peak RSS, game / bare SDL software holding the same pictures: [0-9.]+ \(([0-9.]+) MB",
                   "MB game", None, "game"),
            figure(r"peak RSS, game / bare SDL software holding the same pictures: [0-9.]+ \([0-9.]+ MB, ([0-9.]+) MB",
                   "MB bare", None, "bare"),
        ],
    },
    {
        "what": "physics step in place, every level flown by its trace",
        "bench": "physics_trace_bench",
        "args": [],
        "figures": [
            figure(r"^every level physics step in place, worst: ([0-9.]+) x", "x b2World::Step, worst level", 1.2),
            figure(r"^every level physics step in place, worst: .*median of levels ([0-9.]+)",
                   "x median of levels", None, "median"),
            figure(r"^every level physics step in place, worst: .*a step's median at most ([0-9.]+)",
                   "x a step's median, worst level", 1.2, "step"),
        ],
    },
    physics_row(45),
    physics_row(48),
    physics_row(50),
    {
        "what": "window, all fifty levels in one sitting, RSS",
        "bench": "tools/perf/load_levels.py",
        "args": [],
        "figures": [figure(r"^fifty levels RSS / after level 1: ([0-9.]+)", "x after level 1", 1.3)],
    },
    {
        "what": "physics step, 3,000 fixtures",
        "bench": "perfcore_bench",
        "args": ["fixtures"],
        "figures": [figure(r"3000 fixtures, engine / bare: ([0-9.]+)", "x bare world", 1.5)],
    },
    {
        "what": "headless frame, level 5 replay, UI input share",
        "bench": "perfcore_bench",
        "args": ["level"],
        "figures": [figure(r"UI input share of a frame: ([0-9.]+) %", "% of a frame", 10)],
    },
    {
        "what": "replay of all level traces, in one process on one core",
        "bench": "tools/perf/replay_traces.py",
        "args": [],
        "figures": [figure(r"all traces replayed: ([0-9.]+) s", "s wall", 3)],
    },
    {
        "what": "300-object template instantiation",
        "bench": "perfcore_bench",
        "args": ["template"],
        "figures": [figure(r"^instantiate 300 objects: .*ratio ([0-9.]+)", "x built in code", 3)],
    },
]


ANSI = re.compile(r"\x1b\[[0-9;]*m")


def run_bench(build, bench, args, timeout):
    """The benchmark's output, or None with the reason when it could not be run."""
    path = os.path.join(build, bench)
    if bench.startswith("tools/"):
        # A script of the source tree that runs the built game itself.
        path = os.path.join(ROOT, bench)
        args = args + ["--build", build]
    if not os.access(path, os.X_OK):
        return None, "no " + os.path.relpath(path, ROOT)
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    try:
        done = subprocess.run([path] + args, cwd=ROOT, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, "%s ran past %d s" % (bench, timeout)
    if done.returncode != 0:
        sys.stderr.write(done.stdout)
        return None, "%s exited %d" % (bench, done.returncode)
    # Google Benchmark colours its table even into a pipe; the colour codes would stand before
    # the closing lines.
    return ANSI.sub("", done.stdout), ""


def judge(row, output):
    """(measured text, goal text, verdict) of one row."""
    goals = ", ".join("<= %g %s" % (f["at_most"], f["unit"]) for f in row["figures"] if f["at_most"] is not None)
    if output is None:
        return "-", goals, "misses (not measured)"
    measured, holds = [], True
    for f in row["figures"]:
        m = re.search(f["pattern"], output, re.MULTILINE)
        if not m and f["at_most"] is None:
            continue  # a figure shown beside the others, when the benchmark prints it
        if not m:
            return "-", goals, "misses (not measured)"
        value = float(m.group(1))
        measured.append("%g %s" % (value, f["unit"]))
        holds = holds and (f["at_most"] is None or value <= f["at_most"])
    return ", ".join(measured), goals, "holds" if holds else "misses"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"),
                        help="build folder holding the benchmark binaries")
    parser.add_argument("--only", default="", help="only rows whose 'what' contains this")
    parser.add_argument("--list", action="store_true", help="print the rows and their benchmarks")
    parser.add_argument("--timeout", type=int, default=900, help="seconds a benchmark may run")
    parser.add_argument("--show", action="store_true", help="also print each benchmark's output")
    parser.add_argument("--log", help="judge the outputs a --show run wrote to standard error, running nothing")
    opts = parser.parse_args()

    rows = [r for r in ROWS if opts.only.lower() in r["what"].lower()]
    if opts.list:
        for r in rows:
            print("%s: %s %s" % (r["what"], r["bench"] or "(no benchmark yet)", " ".join(r["args"])))
        return 0

    outputs = {}
    if opts.log:
        # "running BENCH ARGS" then its output, for each benchmark of that run.
        with open(opts.log) as f:
            key = None
            for line in f:
                if line.startswith("running "):
                    words = line.split()
                    key = (words[1], tuple(words[2:]))
                    outputs[key] = ""
                elif key is not None:
                    outputs[key] += ANSI.sub("", line)
    for r in rows:
        if r["bench"] is None or opts.log:
            continue
        key = (r["bench"], tuple(r["args"]))
        if key in outputs:
            continue
        sys.stderr.write("running %s %s\n" % (key[0], " ".join(key[1])))
        out, why = run_bench(opts.build, r["bench"], list(r["args"]), opts.timeout)
        if out is None:
            sys.stderr.write("  %s\n" % why)
        elif opts.show:
            sys.stderr.write(out)
        outputs[key] = out

    lines = []
    for r in rows:
        out = None if r["bench"] is None else outputs.get((r["bench"], tuple(r["args"])))
        lines.append((r["what"],) + judge(r, out))
    widths = [max(len(l[i]) for l in lines + [("what", "measured", "goal", "")]) for i in range(3)]
    print("%-*s | %-*s | %-*s | %s" % (widths[0], "what", widths[1], "measured", widths[2], "goal", "verdict"))
    for l in lines:
        print("%-*s | %-*s | %-*s | %s" % (widths[0], l[0], widths[1], l[1], widths[2], l[2], l[3]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
