#!/usr/bin/env python3
"""Replays every recorded level trace (tests/traces/level<N>.drive) with the built game, headless,
all of them in ONE process held to one core (the game's --script given once per trace: each trace
is replayed by a fresh game in a fresh data folder of its own), and prints the wall time:

    all traces replayed: 1.76 s wall (50 traces in one process on one core; 0.033 s a replay median, 0.061 s p99; 1.71 s of processor)

--separate replays them instead one process each, one after another on the same core, as the
trace tests do (the start and exit of each process counted too), for the figure beside it:

    all traces replayed, a process each: 2.87 s wall (50 traces one after another on one core; ...)

A replay that fails is named and the script exits 1.

    tools/perf/replay_traces.py [--build build/release] [--separate]
"""
import argparse
import glob
import json
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ENV = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")


def one_core():
    """A preexec function holding the child to the first core this script may use."""
    cpu = min(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else None

    def pin():
        if cpu is not None:
            os.sched_setaffinity(0, {cpu})
    return pin


def p99(values):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(0.99 * (len(ordered) - 1))))] if ordered else 0


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def in_one_process(binary, traces, work):
    """(wall seconds, [seconds of each replay], [failed trace names])."""
    args = [binary, "--headless", "--data-dir", os.path.join(work, "data")]
    for t in traces:
        args += ["--script", t]
    start = time.monotonic()
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=ENV, text=True, timeout=600,
                          preexec_fn=one_core())
    wall = time.monotonic() - start
    each, failed = [], []
    for line in done.stdout.splitlines():
        if not line.startswith('{"script":'):
            continue
        closing = json.loads(line)
        each.append(closing["seconds"])
        if closing["exit"] != 0:
            failed.append(os.path.basename(closing["script"]))
    if len(each) != len(traces):
        failed.append("(the batch ended after %d of %d traces, status %d)" % (len(each), len(traces), done.returncode))
    return wall, each, failed


def a_process_each(binary, traces, work):
    each, failed = [], []
    start = time.monotonic()
    for i, t in enumerate(traces):
        began = time.monotonic()
        status = subprocess.run([binary, "--headless", "--data-dir", os.path.join(work, str(i)), "--script", t],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV, timeout=300,
                                preexec_fn=one_core()).returncode
        each.append(time.monotonic() - began)
        if status != 0:
            failed.append(os.path.basename(t))
    return time.monotonic() - start, each, failed


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--separate", action="store_true", help="a process a trace instead of one for all")
    args = parser.parse_args()
    binary = os.path.join(args.build, "orvantis")
    if not os.access(binary, os.X_OK):
        print("all traces replayed: no game binary at " + binary)
        return 1
    traces = sorted(glob.glob(os.path.join(ROOT, "tests", "traces", "level*.drive")),
                    key=lambda p: int(re.search(r"level(\d+)", p).group(1)))
    work = tempfile.mkdtemp(prefix="orvantis-replay-")
    try:
        cpu0 = children_cpu()
        wall, each, failed = (a_process_each if args.separate else in_one_process)(binary, traces, work)
        cpu = children_cpu() - cpu0
    finally:
        shutil.rmtree(work, ignore_errors=True)
    how = ("all traces replayed, a process each", "one after another on one core") if args.separate else \
          ("all traces replayed", "in one process on one core")
    print("%s: %.2f s wall (%d traces %s; %.3f s a replay median, %.3f s p99; %.2f s of processor)" %
          (how[0], wall, len(traces), how[1], statistics.median(each) if each else 0, p99(each), cpu))
    if failed:
        print("failed: " + " ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
