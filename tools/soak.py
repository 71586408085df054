#!/usr/bin/env python3
"""Long play on demand: resident memory of one game process over many runs (docs/reliability.md).

    tools/soak.py retries [--cycles 10000] [--ads]     headless (in a window with --window): crash in
                                                       level 1 and retry, with a watched ad at each
                                                       game over when --ads
    tools/soak.py levels [--levels 1000]               a window (under xvfb-run when there is no
                                                       display): level after level (1 to 50, again
                                                       and again), each started and left to fall
                                                       until it crashes, at most 2 s

Drives the built game (build/release/orvantis) through the driver on its standard input, drains
the event journal as it goes (so the journal's own bound is not what is measured), and prints the
resident memory (VmRSS) every --every runs: the first figure after --warm runs, then the growth
from it over --cycles retries or --levels levels.
Not part of the test suite: 10,000 retries take a few minutes, 1000 levels in a window longer."""
import argparse, json, os, shutil, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Game:
    def __init__(self, binary, data_dir, window):
        args = [binary, "--drive", "--data-dir", data_dir]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        if not window:
            args.insert(1, "--headless")
            env["SDL_VIDEODRIVER"] = "offscreen"
        elif not os.environ.get("DISPLAY"):
            args = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"] + args
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, env=env, bufsize=1)
        self.pid = None

    def run(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        if line.startswith("#") or not line.strip():
            return {}
        answer = self.proc.stdout.readline()
        if not answer:
            sys.exit(f"the game ended at: {line}")
        return json.loads(answer)

    def game_pid(self):
        # Under xvfb-run the game is a grandchild: the process of that name among the descendants.
        if self.pid is None:
            self.pid = self.proc.pid
            if self.proc.args[0] == "xvfb-run":
                out = subprocess.run(["pgrep", "-P", str(self.proc.pid)], capture_output=True, text=True).stdout.split()
                for child in out:
                    for pid in [child] + subprocess.run(["pgrep", "-P", child], capture_output=True,
                                                        text=True).stdout.split():
                        if open(f"/proc/{pid}/comm").read().strip() == "orvantis":
                            self.pid = int(pid)
        return self.pid

    def rss_kb(self):
        for line in open(f"/proc/{self.game_pid()}/status"):
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
        return 0

    def close(self):
        try:
            self.run("quit")
        except (BrokenPipeError, SystemExit):
            pass
        self.proc.wait(timeout=30)


def first_launch(game):
    inside = False
    for line in open(os.path.join(ROOT, "tests/traces/first_launch.drive")):
        line = line.rstrip("\n")
        inside = inside or line == "# first launch: begin"
        if inside and not line.startswith("#"):
            game.run(line)
        if line == "# first launch: end":
            break


def exists(game, path):
    a = game.run("find " + path)
    return a.get("exists") and a.get("active")


def wait_for(game, path, frames):
    for _ in range(frames // 10):
        if exists(game, path):
            return True
        game.run("frames 10")
    return exists(game, path)


def report(label, start, game, runs, seconds):
    rss = game.rss_kb()
    print(f"{label} {runs:6d}: {rss / 1024:8.1f} MB resident, {(rss - start) / 1024:+7.2f} MB since warm, "
          f"{(rss - start) * 1024 / max(runs, 1):+7.1f} bytes a run, {seconds:6.0f} s", flush=True)


def retries(game, args):
    game.run("load 1")
    game.run("frames 30")
    start, began, warm = 0, time.time(), args.warm
    for cycle in range(1, warm + args.cycles + 1):
        game.run("click UICanvas/UIStart/StartBtn")
        if not wait_for(game, "UICanvas/UIGameOver", 1200):
            sys.exit(f"no game over at cycle {cycle}")
        game.run("frames 80")
        if args.ads:
            game.run("click UICanvas/UIGameOver/Panel/AdBtn")
            game.run("frames 2")
            if exists(game, "AdOverlay"):
                game.run("service ads close reward")
            game.run("frames 10")
        game.run("click UICanvas/UIGameOver/Panel/RetryBtn")
        game.run("frames 4")
        if cycle % 100 == 0:
            game.run("events")
        if cycle == warm:
            start = game.rss_kb()
            report("warm after", start, game, cycle, time.time() - began)
        elif cycle > warm and cycle % args.every == 0:
            report("retries", start, game, cycle - warm, time.time() - began)


def levels(game, args):
    start, began, warm = 0, time.time(), args.warm
    for n in range(1, warm + args.levels + 1):
        level = (n - 1) % 50 + 1
        game.run(f"load {level}")
        game.run("frames 30")
        game.run("click UICanvas/UIStart/StartBtn")
        wait_for(game, "UICanvas/UIGameOver", 240)  # a crash, or 2 s of flight
        if n % 50 == 0:
            game.run("events")
        if n == warm:
            start = game.rss_kb()
            report("warm after", start, game, n, time.time() - began)
        elif n > warm and n % args.every == 0:
            report("levels", start, game, n - warm, time.time() - began)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("mode", choices=["retries", "levels"])
    p.add_argument("--cycles", type=int, default=10000)
    p.add_argument("--ads", action="store_true")
    p.add_argument("--window", action="store_true", help="retries in a window too")
    p.add_argument("--levels", type=int, default=1000)
    p.add_argument("--every", type=int, default=1000)
    p.add_argument("--warm", type=int, default=100,
                   help="runs before the first figure (bounded caches fill up meanwhile)")
    p.add_argument("--binary", default=os.path.join(ROOT, "build/release/orvantis"))
    args = p.parse_args()
    data = tempfile.mkdtemp(prefix="orvantis-soak-")
    game = Game(args.binary, data, window=args.mode == "levels" or args.window)
    try:
        first_launch(game)
        (retries if args.mode == "retries" else levels)(game, args)
    finally:
        game.close()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
