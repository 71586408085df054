#!/usr/bin/env python3
"""The game in a window under a virtual X server: the click on a level to its first frame shown
the first time the level is played, the menu frames while its pictures are made ahead, and the
memory of the whole game played in one sitting. Machine-readable lines, read by
tools/perf/table.py:

    click to level 1 on screen at WxH, first time: A ms in a fresh data folder, B ms with its rasters kept (made on demand: C ms, D ms)
    menu frames at WxH while pictures are made ahead / made on demand, longest: R (home X / x ms, chapter screen Y / y ms, level grid Z / z ms)
    RSS after level N: M MB
    fifty levels RSS / after level 1: R (A MB after level 1, B MB at most after a later level)

The first time: a data folder past the first launch (no level played, no rasters kept), the game
started in a window, the player going home -> chapter screen -> the first chapter's grid (each
screen's frames timed while the pictures are made meanwhile), then a click on level 1, timed to
the first frame shown. The same again in the same data folder gives the second figure (its big
rasters read back from the folder). Medians of --rounds rounds.

The sitting: one window process, every level open, each level clicked from the menus (the
driver's `load`), started and flown for a second and a half, paused, left for home; the resident
memory (VmRSS) is read a second after each return home, when the next level's pictures have been
made ahead.

    tools/perf/load_levels.py [--build build/release] [--rounds 3] [--levels 50] [--size 1280x720]

--size gives the window's size (a phone's 2340x1080); --levels 0 leaves out the sitting.

Without a display it runs itself again under xvfb-run.
"""
import argparse
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import idle_screens  # noqa: E402  (the first-launch block, the driven game)
from idle_screens import first_launch  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PLAY = "click UICanvas/UIMain/PlayBtn"
CHAPTER_1 = "click UICanvas/UILevelChoose/PageList/Content/ChapterPage_0/Root/Item1/Image"
LEVEL_1 = "click UICanvas/UILevelChooseDetail/Panel/PageList/Content/LevelPage_0/Root/Item1/Image"
PAUSE = "click UICanvas/UILevelMain/PauseBtn"
HOME = "click UICanvas/UILevelPause/Panel/HomeBtn"
RETRY = "click UICanvas/UIGameOver/Panel/RetryBtn"


def past_first_launch(binary, all_open=False):
    data = tempfile.mkdtemp(prefix="load_levels_")
    script = data + ".drive"
    with open(script, "w") as f:
        f.write("\n".join(first_launch() + ["quit", ""]))
    subprocess.run([binary, "--headless", "--region", "USA", "--data-dir", data, "--script", script],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    os.remove(script)
    if all_open:
        with sqlite3.connect(os.path.join(data, "prefs.db")) as db:
            db.execute("INSERT OR REPLACE INTO prefs(key, kind, ival) VALUES ('ORVANTIS_OPEN_LEVEL', 1, 50)")
    return data


class Game(idle_screens.Game):
    size = None  # the window's WxH when not the game's default

    def __init__(self, binary, data, ahead=True):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", ORVANTIS_PREPARE_AHEAD="on" if ahead else "off")
        for name in ("SDL_VIDEODRIVER", "ORVANTIS_RENDERER"):
            env.pop(name, None)
        size = ["--size", Game.size] if Game.size else []
        self.proc = subprocess.Popen([binary, "--region", "USA", "--data-dir", data, "--drive"] + size,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, env=env)

    def timed(self, *lines):
        t0 = time.monotonic()
        for line in lines:
            self.ask(line)
        return (time.monotonic() - t0) * 1000

    def click(self, line):
        """Whether the click landed on the element it names."""
        answer = self.ask(line)
        return answer.get("ok") and answer.get("hit") == line.split(" ", 1)[1]

    def go_home(self):
        """From a level in play or lost, back to the home screen."""
        for _ in range(3):
            if self.click(PAUSE):
                self.ask("frames 20")
                if self.click(HOME):
                    return True
            self.click(RETRY)  # a lost run: its screen has no way home but through a new run
            self.ask("frames 30")
        return False

    def longest_frame(self, frames):
        return max(self.timed("frames 1") for _ in range(frames))

    def rss_mb(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
        return 0.0


def first_time(binary, data, ahead):
    """(click to level 1 on screen in ms, longest frame of each menu screen in ms)."""
    game = Game(binary, data, ahead)
    try:
        game.ask("frames 1")
        # The home screen under its loading overlay, then each screen for a quarter of a second:
        # the pictures are being made meanwhile.
        home = game.longest_frame(140)
        chapters = grid = float("nan")
        if game.click(PLAY):
            chapters = game.longest_frame(30)
            if game.click(CHAPTER_1):
                grid = game.longest_frame(30)
        game.ask("run 1")
        t0 = time.monotonic()
        if not game.click(LEVEL_1):
            raise RuntimeError("the level grid did not take the click on level 1")
        game.ask("frames 1")
        return (time.monotonic() - t0) * 1000, (home, chapters, grid)
    finally:
        game.close()


def sitting(binary, levels):
    data = past_first_launch(binary, all_open=True)
    game = Game(binary, data)
    rss = []
    try:
        game.ask("frames 140")
        game.ask("run 1")
        for level in range(1, levels + 1):
            if not game.ask("load %d" % level).get("ok"):
                raise RuntimeError("level %d did not load" % level)
            game.ask("frames 30")
            game.ask("tap 640 360")
            game.ask("release")
            game.ask("frames 60")
            if not game.go_home():
                raise RuntimeError("no way home from level %d" % level)
            game.ask("run 1")
            rss.append(game.rss_mb())
            print("RSS after level %d: %.1f MB" % (level, rss[-1]), flush=True)
    finally:
        game.close()
        shutil.rmtree(data, ignore_errors=True)
    return rss


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--levels", type=int, default=50, help="levels of the sitting (0: none)")
    parser.add_argument("--size", default="1280x720", help="the window's size, WxH")
    opts = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            sys.stderr.write("load_levels: no display and no xvfb-run\n")
            return 1
        return subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 %sx24" % opts.size, sys.executable,
                                os.path.abspath(__file__), "--build", opts.build, "--rounds", str(opts.rounds),
                                "--levels", str(opts.levels), "--size", opts.size])
    binary = os.path.join(opts.build, "orvantis")
    Game.size = opts.size
    click = {True: ([], []), False: ([], [])}  # by ahead: (fresh, kept)
    menus = {True: [], False: []}
    for _ in range(max(1, opts.rounds)):
        for ahead in (True, False):
            data = past_first_launch(binary)
            try:
                for kept in (0, 1):
                    ms, frames = first_time(binary, data, ahead)
                    click[ahead][kept].append(ms)
                    menus[ahead].append(frames)
            finally:
                shutil.rmtree(data, ignore_errors=True)
        sys.stderr.write("round: first time %.1f / %.1f ms, rasters kept %.1f / %.1f ms (ahead / on demand)\n"
                         % (click[True][0][-1], click[False][0][-1], click[True][1][-1], click[False][1][-1]))
    median = statistics.median
    print("click to level 1 on screen at %s, first time: %.1f ms in a fresh data folder, %.1f ms with its rasters "
          "kept (made on demand: %.1f ms, %.1f ms)" % (opts.size, median(click[True][0]), median(click[True][1]),
                                                        median(click[False][0]), median(click[False][1])))
    longest = {a: [median([m[i] for m in menus[a]]) for i in range(3)] for a in (True, False)}
    worst = max(longest[True][i] / longest[False][i] for i in range(3))
    print("menu frames at %s while pictures are made ahead / made on demand, longest: %.3f (home %.1f / %.1f ms, "
          "chapter screen %.1f / %.1f ms, level grid %.1f / %.1f ms)"
          % ((opts.size, worst) + tuple(v for i in range(3) for v in (longest[True][i], longest[False][i]))))
    rss = sitting(binary, opts.levels) if opts.levels > 0 else []
    if rss:
        later = max(rss[1:]) if len(rss) > 1 else rss[0]
        print("fifty levels RSS / after level 1: %.3f (%.1f MB after level 1, %.1f MB at most after a later level)"
              % (later / rss[0], rss[0], later))
    return 0


if __name__ == "__main__":
    sys.exit(main())
