#!/usr/bin/env python3
"""Fills a running leaderboard service with verified runs of one level from a few made-up
players, for looking at the boards (the screenshots in docs/leaderboards.md). The runs are the
shipped trace of the level and variants of it with a step or two changed, each one replayed
first so that only runs that reach the door are sent; the service verifies them again.
Usage: demo_runs.py URL [LEVEL] [PLAYERS]"""
import json, os, random, subprocess, sys, tempfile, urllib.request

from run_trace import steps_of, text_of

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.path.join(ROOT, "build/release/server/orvantis_server")
NAMES = ["Nova", "Kestrel", "Ada", "Tomo", "Vega", "Rin", "Pilot_7", "Juno", "Orbit", "Lumi", "Zed", "Mika"]


def main():
    url = sys.argv[1].rstrip("/")
    level = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    players = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    rng = random.Random(level)
    with tempfile.TemporaryDirectory() as scratch:
        honest = json.loads(subprocess.run(
            [SERVER, "record", str(level), os.path.join(ROOT, f"tests/traces/level{level}.drive"), "--scratch", scratch],
            capture_output=True, text=True, check=True).stdout)
        base = steps_of(honest["trace"])
        sent = 0
        while sent < players:
            steps = base[:]
            for _ in range(rng.randint(0, 5)):
                steps[rng.randrange(1, len(steps) - 1)] ^= 1
            r = json.loads(subprocess.run([SERVER, "replay", str(level), text_of(steps), "--scratch", scratch],
                                          capture_output=True, text=True, check=True).stdout)
            if not r["reachedDoor"]:
                continue
            steps = (steps + [0] * 200)[: r["steps"]]
            run = dict(honest, ticks=r["ticks"], trace=text_of(steps), id=f"demo-{level}-{sent:04d}", name=NAMES[sent % len(NAMES)])
            secret = "%032x" % rng.getrandbits(128)
            req = urllib.request.Request(url + "/v1/runs", data=json.dumps(run).encode(),
                                         headers={"X-Orvantis-Player": secret, "Content-Type": "application/json"})
            with urllib.request.urlopen(req) as answer:
                print(run["name"], run["ticks"], answer.status)
            sent += 1


if __name__ == "__main__":
    main()
