#!/usr/bin/env python3
"""The game in a window under a virtual X server, left alone on each screen a player may leave:
the frames it shows and the share of a core it uses, measured over two seconds after the
screen's beat, and the same while the home screen's hints breathe (the part of the screen those
frames change beside). Machine-readable lines, read by tools/perf/table.py:

    <screen> left alone: F frames shown, C % of a core, in S s
    home screen hints breathing: F frames shown, C % of a core, touched WxH of WxH
    pulsing hint frames touch: A % of the screen

    tools/perf/idle_screens.py [--build build/release]

Without a display it runs itself again under xvfb-run.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def first_launch():
    lines, inside = [], False
    with open(os.path.join(ROOT, "tests", "traces", "first_launch.drive")) as f:
        for line in f:
            line = line.rstrip("\n")
            inside = inside or line == "# first launch: begin"
            if inside and line and not line.startswith("#"):
                lines.append(line)
            if line == "# first launch: end":
                break
    return lines


def level_one_to_the_door():
    lines, started = [], False
    with open(os.path.join(ROOT, "tests", "traces", "level1.drive")) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            started = started or line.startswith("load ")
            if started and line != "quit":
                lines.append(line)
    return lines


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        text = f.read()
    fields = text[text.rindex(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Game:
    def __init__(self, binary, data):
        env = dict(os.environ)
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("ORVANTIS_RENDERER", None)
        env["SDL_AUDIODRIVER"] = "dummy"
        self.proc = subprocess.Popen([binary, "--region", "USA", "--data-dir", data, "--drive"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)

    def ask(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        try:
            return json.loads(answer)
        except ValueError:
            return {}

    def alone(self, seconds):
        """The run answer and the share of a core over SECONDS left alone."""
        c0, t0 = cpu_seconds(self.proc.pid), time.monotonic()
        answer = self.ask("run %g" % seconds)
        c1, t1 = cpu_seconds(self.proc.pid), time.monotonic()
        return answer, 100.0 * (c1 - c0) / max(t1 - t0, 1e-6), t1 - t0

    def close(self):
        try:
            self.ask("quit")
        finally:
            self.proc.wait(timeout=30)


# The driver's frames are of the fixed frame time (`step fixed`), so the level's trace reaches the
# door whatever the load; each screen must be up after its beat, or its line says so.
SCREENS = [
    ("home screen", "UICanvas/UIMain", ["run 12"]),
    ("pause screen", "UICanvas/UILevelPause", ["load 1", "frames 30", "tap 640 360", "release", "frames 20",
                                               "click UICanvas/UILevelMain/PauseBtn", "run 2"]),
    ("game over screen", "UICanvas/UIGameOver", ["load 1", "frames 30", "tap 640 360", "seconds 3", "run 6"]),
    # The confetti's rain falls three seconds, its last pieces live four and a half more.
    ("level complete screen", "UICanvas/UILevelFinish", level_one_to_the_door() + ["run 1", "seconds 8"]),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    opts = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            sys.stderr.write("idle_screens: no display and no xvfb-run\n")
            return 1
        return subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", sys.executable,
                                os.path.abspath(__file__), "--build", opts.build])
    binary = os.path.join(opts.build, "orvantis")
    for name, screen, beat in SCREENS:
        data = tempfile.mkdtemp(prefix="idle_screens_")
        game = Game(binary, data)
        try:
            game.ask("step fixed")
            for line in first_launch():
                game.ask(line)
            if name == "home screen":
                # The hints breathe for eight seconds after the last input.
                answer, cpu, _ = game.alone(3)
                t = answer.get("touched", [0, 0, 0, 0])
                print("home screen hints breathing: %d frames shown, %.1f %% of a core, touched %dx%d of 1280x720"
                      % (answer.get("presented", -1), cpu, t[2], t[3]))
                print("pulsing hint frames touch: %.1f %% of the screen" % (100.0 * t[2] * t[3] / (1280 * 720)))
            for line in beat:
                game.ask(line)
            if not game.ask("find " + screen).get("active"):
                print("%s left alone: not reached" % name)
                continue
            answer, cpu, took = game.alone(2)
            print("%s left alone: %d frames shown, %.2f %% of a core, in %.1f s"
                  % (name, answer.get("presented", -1), cpu, took))
        finally:
            game.close()
            shutil.rmtree(data, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
