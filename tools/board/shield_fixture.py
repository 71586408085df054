#!/usr/bin/env python3
"""Writes tests/server/fixtures/level1-shield.json: a run of level 1 that reaches the door only
because a shield took a hit. It starts from the shipped trace of level 1 (flown by the service's
`record`), holds thrust longer at one place after another until the replay with a banked shield
reaches the door while the same inputs without one crash. Run it again when level 1 changes.
Usage: shield_fixture.py [build/release/server/orvantis_server]"""
import concurrent.futures, json, os, subprocess, sys, tempfile

from run_trace import steps_of, text_of

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/release/server/orvantis_server")
OUT = os.path.join(ROOT, "tests/server/fixtures/level1-shield.json")


def replay(trace, shield, scratch):
    args = [SERVER, "replay", "1", trace, "--scratch", scratch] + (["--shield"] if shield else [])
    return json.loads(subprocess.run(args, capture_output=True, text=True, check=True).stdout)


def trial(args):
    base, at, length = args
    with tempfile.TemporaryDirectory() as scratch:
        steps = base[:]
        for i in range(at, min(at + length, len(steps))):
            steps[i] = 1
        first = replay(text_of(steps), True, scratch)
        if not first["reachedDoor"]:
            return None
        # The trace ends in the step that reaches the door, as the game records it.
        trace = text_of((steps + [0] * 200)[: first["steps"]])
        shielded, bare = replay(trace, True, scratch), replay(trace, False, scratch)
        if shielded["reachedDoor"] and shielded["steps"] == first["steps"] and not bare["reachedDoor"]:
            return {"ticks": shielded["ticks"], "trace": trace}
    return None


def main():
    with tempfile.TemporaryDirectory() as scratch:
        honest = json.loads(subprocess.run(
            [SERVER, "record", "1", os.path.join(ROOT, "tests/traces/level1.drive"), "--scratch", scratch],
            capture_output=True, text=True, check=True).stdout)
    base = steps_of(honest["trace"])
    trials = [(base, at, length) for at in range(20, len(base), 15) for length in (10, 20, 40)]
    with concurrent.futures.ProcessPoolExecutor(os.cpu_count()) as pool:
        for found in pool.map(trial, trials):
            if found:
                found = {"level": 1, "levelHash": honest["levelHash"], "ticks": found["ticks"], "trace": found["trace"]}
                with open(OUT, "w") as f:
                    json.dump(found, f, indent=1)
                    f.write("\n")
                print(OUT)
                pool.shutdown(cancel_futures=True)
                return 0
    print("no shielded run found", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
