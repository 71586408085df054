#!/usr/bin/env python3
"""Replays every recorded level trace (tests/traces/level<N>.drive) with the built game, headless,
each in a fresh data folder as the trace tests do, and prints the wall time of the whole batch:

    all traces replayed: 2.47 s wall (50 traces, 1 at once on one core; 0.05 s a replay, 0.02 s of it start and exit)

The replays run one after another on one core (each process is held to the core this script
starts on), so the figure is what the replays cost, not how many cores the machine lends them;
--jobs N runs N side by side instead (still on one core each, not the same one). A replay that
fails is named and the script exits 1. The start-and-exit figure is the median of a few runs of a
script that only quits.

    tools/perf/replay_traces.py [--build build/release] [--jobs N]
"""
import argparse
import concurrent.futures
import glob
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def one_core(cpu):
    """A preexec function holding the child to CPU (where the platform allows it)."""
    def pin():
        if hasattr(os, "sched_setaffinity"):
            os.sched_setaffinity(0, {cpu})
    return pin


CORES = sorted(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else [0]


def replay(binary, script, slot=0):
    """Runs SCRIPT in a fresh data folder, on one core: (seconds, exit status)."""
    work = tempfile.mkdtemp(prefix="orvantis-replay-")
    try:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
        start = time.monotonic()
        status = subprocess.run([binary, "--headless", "--data-dir", os.path.join(work, "data"), "--script", script],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, timeout=300,
                                preexec_fn=one_core(CORES[slot % len(CORES)])).returncode
        return time.monotonic() - start, status
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--jobs", type=int, default=1)
    args = parser.parse_args()
    binary = os.path.join(args.build, "orvantis")
    if not os.access(binary, os.X_OK):
        print("all traces replayed: no game binary at " + binary)
        return 1
    traces = sorted(glob.glob(os.path.join(ROOT, "tests", "traces", "level*.drive")),
                    key=lambda p: int(re.search(r"level(\d+)", p).group(1)))
    with tempfile.TemporaryDirectory() as tmp:
        quit_script = os.path.join(tmp, "quit.drive")
        with open(quit_script, "w") as f:
            f.write("quit\n")
        start_exit = statistics.median(replay(binary, quit_script)[0] for _ in range(5))
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(lambda it: replay(binary, it[1], it[0] % max(1, args.jobs)), enumerate(traces)))
    wall = time.monotonic() - start
    failed = [os.path.basename(t) for t, (_, status) in zip(traces, results) if status != 0]
    each = statistics.median(s for s, _ in results) if results else 0
    print("all traces replayed: %.2f s wall (%d traces, %d at once on one core each; %.2f s a replay, "
          "%.2f s of it start and exit)" % (wall, len(traces), args.jobs, each, start_exit))
    if failed:
        print("failed: " + " ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
