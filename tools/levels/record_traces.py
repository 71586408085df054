#!/usr/bin/env python3
"""Records the traces of several levels with level_solver, a few solvers at a time.

    python3 tools/levels/record_traces.py --solver build/release/tools/levels/level_solver 6-10 12
    options: --parallel P (solvers at once, 3), --jobs J (each solver's simulations at once, 2),
             and any further level_solver options after "--".

Each level's trace goes to tests/traces/level<N>.drive and the solver's report to
build/traces/level<N>.log; levels that could not be recorded are listed at the end (exit 1)."""

import argparse
import os
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHAPTER_MIN_WINDOW = {1: 5}  # frames every input of the chapter allows; the rest of the game 3


def chapter_of(n):
    for i, (a, b) in enumerate([(1, 10), (11, 22), (23, 32), (33, 50)], start=1):
        if a <= n <= b:
            return i
    return 0


def levels_of(ranges):
    out = []
    for item in ranges:
        if "-" in item:
            a, b = item.split("-")
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(item))
    return out


def main(argv):
    extra = []
    if "--" in argv:
        extra = argv[argv.index("--") + 1:]
        argv = argv[:argv.index("--")]
    ap = argparse.ArgumentParser()
    ap.add_argument("--solver", default=os.path.join(ROOT, "build", "release", "tools", "levels", "level_solver"))
    ap.add_argument("--parallel", type=int, default=3)
    ap.add_argument("--max-total", type=int, default=6,
                    help="solvers at once counting those of other record_traces runs on this tree")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("levels", nargs="+")
    args = ap.parse_args(argv)
    logs = os.path.join(ROOT, "build", "traces")
    os.makedirs(logs, exist_ok=True)
    todo = levels_of(args.levels)
    running = {}
    failed = []
    started = {}
    def busy():
        return len([f for f in os.listdir(logs) if f.endswith(".running")])

    while todo or running:
        while todo and len(running) < args.parallel and busy() < args.max_total:
            n = todo.pop(0)
            open(os.path.join(logs, "level%d.running" % n), "w").close()
            window = CHAPTER_MIN_WINDOW.get(chapter_of(n), 3)
            cmd = [args.solver, "--level", str(n), "--jobs", str(args.jobs), "--min-window", str(window),
                   "--out", os.path.join(ROOT, "tests", "traces", "level%d.drive" % n)] + extra
            log = open(os.path.join(logs, "level%d.log" % n), "w")
            running[n] = (subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT), log)
            started[n] = time.time()
        for n, (proc, log) in list(running.items()):
            if proc.poll() is None:
                continue
            log.close()
            del running[n]
            os.remove(os.path.join(logs, "level%d.running" % n))
            took = time.time() - started[n]
            tail = open(os.path.join(logs, "level%d.log" % n)).read().strip().splitlines()[-1:]
            print("level %d: %s in %.0f s: %s" % (n, "recorded" if proc.returncode == 0 else "FAILED", took,
                                                 tail[0] if tail else ""), flush=True)
            if proc.returncode != 0:
                failed.append(n)
        time.sleep(0.5)
    if failed:
        print("not recorded:", " ".join(map(str, failed)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
