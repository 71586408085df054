#!/usr/bin/env python3
"""Prints a level's recorded trace cut at a point of its flight, with a screenshot there:

    cut_trace.py TRACE FRACTION PNG

FRACTION (0 to 1) is how far between the tap to start and the door the picture is taken, by
frames; the lines before the tap (first launch, load) are played whole. The run continues no
further: the script ends with `quit`. A trace is a driver script (docs/driver.md)."""
import re
import sys


def frames_of(line):
    m = re.match(r"frames (\d+)\s*$", line)
    if m:
        return int(m.group(1))
    m = re.match(r"seconds ([0-9.]+)\s*$", line)
    if m:
        return int(round(float(m.group(1)) * 120))
    return 0


def cut(lines, fraction, png):
    tap = next((i for i, l in enumerate(lines) if l.startswith("tap ")), None)
    if tap is None:
        raise SystemExit("cut_trace: no tap to start in the trace")
    # The recorded flight: everything after the tap but the closing wait for the finish screen.
    flight = lines[tap + 1:]
    total = sum(frames_of(l) for l in flight[:-1]) if flight else 0
    target = max(1, int(total * fraction))
    out = lines[:tap + 1]
    done = 0
    for line in flight:
        n = frames_of(line)
        if n and done + n >= target:
            if target - done > 0:
                out.append("frames %d" % (target - done))
            break
        out.append(line)
        done += n
    out += ["screenshot " + png, "quit"]
    return out


if __name__ == "__main__":
    trace, fraction, png = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    with open(trace, encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f if l.strip()]
    print("\n".join(cut(lines, fraction, png)))
