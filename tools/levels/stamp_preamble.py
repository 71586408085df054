#!/usr/bin/env python3
"""Copies the first-launch block of tests/traces/first_launch.drive into every level trace.

Every tests/traces/level<N>.drive holds, after its header comments, the lines between
"# first launch: begin" and "# first launch: end" (both included). This replaces that block with
the one in first_launch.drive; a trace without a block gets it after its header comments, where
a leading "frames N" line of the old fixed preamble is taken as the block it replaces.

A 1/120 s frame and the 0.02 s physics step line up every 12 frames, so the level part after the
block replays exactly only when the block lasts as many frames as before, modulo 12. The script
counts the block's frames (frames N: N, tap and click: 2, hold/release/pointer: 0) and refuses a
block whose count differs from the one it replaces modulo 12; "seconds" is refused outright.

    tools/levels/stamp_preamble.py            # stamp every trace
    tools/levels/stamp_preamble.py --check    # only report traces whose block differs (exit 1)
"""
import argparse
import pathlib
import re
import sys

BEGIN = "# first launch: begin"
END = "# first launch: end"
ROOT = pathlib.Path(__file__).resolve().parents[2]
TRACES = ROOT / "tests" / "traces"


def block_of(lines):
    """(start, end) indexes of the block, end included, or None."""
    try:
        start = lines.index(BEGIN)
        end = lines.index(END, start)
    except ValueError:
        return None
    return start, end


def frame_count(block):
    frames = 0
    for line in block:
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "frames":
            frames += int(words[1])
        elif words[0] in ("tap", "click"):
            frames += 2
        elif words[0] == "seconds":
            raise ValueError("the first-launch block must count frames, not seconds")
    return frames


def stamp(text, block):
    lines = text.split("\n")
    found = block_of(lines)
    if found:
        start, end = found
        old = lines[start:end + 1]
    else:
        start = 0
        while start < len(lines) and lines[start].startswith("#"):
            start += 1
        end = start - 1
        if start < len(lines) and re.fullmatch(r"frames \d+", lines[start]):
            end = start
        old = lines[start:end + 1]
    if frame_count(old) % 12 != frame_count(block) % 12:
        raise ValueError("the block lasts %d frames and the one it replaces %d: the level part would step out of "
                         "phase (they must agree modulo 12)" % (frame_count(block), frame_count(old)))
    return "\n".join(lines[:start] + block + lines[end + 1:])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="report traces whose block differs; change nothing")
    args = parser.parse_args()
    source = (TRACES / "first_launch.drive").read_text().split("\n")
    found = block_of(source)
    if not found:
        sys.exit("first_launch.drive has no '%s' ... '%s' block" % (BEGIN, END))
    block = source[found[0]:found[1] + 1]
    stale = []
    for trace in sorted(TRACES.glob("level*.drive")):
        text = trace.read_text()
        try:
            stamped = stamp(text, block)
        except ValueError as e:
            sys.exit("%s: %s" % (trace.name, e))
        if stamped != text:
            stale.append(trace.name)
            if not args.check:
                trace.write_text(stamped)
    if args.check and stale:
        print("traces whose first-launch block differs: " + ", ".join(stale))
        sys.exit(1)
    for name in stale:
        print("stamped " + name)


if __name__ == "__main__":
    main()
