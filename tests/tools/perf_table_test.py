#!/usr/bin/env python3
"""The performance table script on planted benchmarks: a figure under its goal holds, one over it
misses, and a benchmark that is absent, fails or prints no figure is reported as not measured."""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "tools" / "perf" / "table.py"
ROW = "software frame, level 1 in play + HUD, 1280x720"


def table(build, only=ROW):
    done = subprocess.run([sys.executable, str(SCRIPT), "--build", build, "--only", only],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    rows = [l for l in done.stdout.splitlines()[1:] if l.strip()]
    return {l.split("|")[0].strip(): [c.strip() for c in l.split("|")[1:]] for l in rows}


def plant(folder, name, body):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(path, 0o755)


class PerfTableTest(unittest.TestCase):
    F = "level 1 frame at 1280x720"
    CASES = [
        # (what the planted benchmark does, the verdict, the measured column)
        ("echo '%s: 0.5 ms median, 2.0 ms p99'; echo '%s / the same work in SDL: 1.12'\n" % (F, F),
         "holds", "0.5 ms median, 2 ms p99, 1.12 x same work"),
        ("echo '%s: 1.5 ms median, 2.0 ms p99'; echo '%s / the same work in SDL: 1.12'\n" % (F, F),
         "misses", "1.5 ms median, 2 ms p99, 1.12 x same work"),
        ("echo '%s: 0.5 ms median, 2.6 ms p99'; echo '%s / the same work in SDL: 1.12'\n" % (F, F),
         "misses", "0.5 ms median, 2.6 ms p99, 1.12 x same work"),
        ("echo '%s: 0.5 ms median, 2.0 ms p99'; echo '%s / the same work in SDL: 1.31'\n" % (F, F),
         "misses", "0.5 ms median, 2 ms p99, 1.31 x same work"),
        ("echo '%s: 0.5 ms median, 2.0 ms p99'\n" % F, "misses (not measured)", "-"),
        # Colour codes of a benchmark's table before its closing lines.
        ("printf '\\033[0;32mBM\\033[m\\n\\033[m%s: 0.5 ms median, 2.0 ms p99\\n'; "
         "echo '%s / the same work in SDL: 1.1'\n" % (F, F), "holds", "0.5 ms median, 2 ms p99, 1.1 x same work"),
        ("echo '%s: 0.5 ms median, 2.0 ms p99'; echo '%s / the same work in SDL: 1.0'; exit 3\n" % (F, F),
         "misses (not measured)", "-"),
        # A floor is shown beside the game's figures and never judged, however large.
        ("echo '%s: 0.5 ms median, 2.0 ms p99'; echo '%s / the same work in SDL: 1.12'; "
         "echo '%s, floor (one screen-sized copy): 9.5 ms median, 9.9 ms p99'\n" % (F, F, F),
         "holds", "0.5 ms median, 2 ms p99, 1.12 x same work, 9.5 ms floor median"),
    ]

    def test_verdicts_follow_the_figures_and_their_goals(self):
        for body, verdict, measured in self.CASES:
            with self.subTest(body=body), tempfile.TemporaryDirectory() as build:
                plant(build, "game_frame_bench", body)
                got = table(build)[ROW]
                self.assertEqual(got[0], measured)
                self.assertEqual(got[1], "<= 1 ms median, <= 2.5 ms p99, <= 1.3 x same work")
                self.assertEqual(got[2], verdict)

    def test_a_run_s_log_is_judged_again_without_running_anything(self):
        with tempfile.TemporaryDirectory() as build:
            log = os.path.join(build, "log")
            with open(log, "w") as f:
                f.write("running game_frame_bench \n%s: 0.5 ms median, 2.0 ms p99\n"
                        "%s / the same work in SDL: 1.4\n" % (self.F, self.F))
            done = subprocess.run([sys.executable, str(SCRIPT), "--build", build, "--only", ROW, "--log", log],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertNotIn("running", done.stderr, "nothing is run")
        line = [l for l in done.stdout.splitlines() if l.startswith(ROW)][0]
        self.assertEqual([c.strip() for c in line.split("|")[1:]][::2],
                         ["0.5 ms median, 2 ms p99, 1.4 x same work", "misses"])

    def test_every_row_without_its_benchmark_is_not_measured(self):
        with tempfile.TemporaryDirectory() as build:
            rows = table(build, only="")
        self.assertIn(ROW, rows)
        self.assertGreaterEqual(len(rows), 11)
        for what, (measured, goal, verdict) in rows.items():
            self.assertEqual((measured, verdict), ("-", "misses (not measured)"), what)
            self.assertTrue(goal.startswith("<= "), what)

    def test_one_run_serves_every_row_that_reads_it(self):
        with tempfile.TemporaryDirectory() as build:
            count = os.path.join(build, "runs")
            plant(build, "game_frame_bench", "echo run >> '%s'\n"
                  "echo 'home screen frame at 1280x720: 0.5 ms median, 1.0 ms p99'\n"
                  "echo 'home screen frame at 1280x720 / the same work in SDL: 1.1'\n" % count)
            rows = table(build, only="1280x720")
            with open(count) as f:
                self.assertEqual(f.read().count("run"), 1)
        self.assertEqual(rows["software frame, home screen, 1280x720"][2], "holds")
        self.assertEqual(rows[ROW][2], "misses (not measured)")


if __name__ == "__main__":
    unittest.main()
