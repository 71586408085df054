#!/usr/bin/env python3
"""Checks the game's sound files: each one exists, is a 16-bit PCM WAV the mixer can load, lasts
as long as its use needs, is audible but never clips, carries no DC, starts and ends without a
click, and the music loop joins its end to its start without a jump.

    python3 tools/soundgen/check_sounds.py                 # checks assets/Audio
    python3 tools/soundgen/check_sounds.py --dir DIR
    python3 tools/soundgen/check_sounds.py --regenerate    # also: the committed files are what
                                                           # the generator writes today

Prints one line per check and a closing "sounds: N passed, N failed"; exits 1 on any failure.
"""

import argparse
import math
import filecmp
import os
import struct
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Audio"))

# name -> (shortest, longest in seconds, looping)
EXPECTED = {
    "missile.wav": (0.8, 2.0, True),
    "Dog Cries 4.wav": (0.15, 0.4, False),
    "checkpoint.wav": (0.2, 0.6, False),
    "Loop#1.wav": (8.0, 16.0, True),
    "You Win5.wav": (1.5, 2.5, False),
    "You Lose5.wav": (0.7, 1.3, False),
    "click.wav": (0.005, 0.1, False),
}

# The music's share of loudness above 300 Hz, where a phone's small speaker starts to play: the
# loop must not lean on a bass that such a speaker drops.
SMALL_SPEAKER_FILES = ("Loop#1.wav",)
SMALL_SPEAKER_SHARE = 0.62

RATES = (44100, 22050)
MAX_TOTAL_BYTES = 4 * 1024 * 1024
QUIETEST_PEAK = 0.25   # -12 dBFS: anything quieter means the generator lost a part
MAX_DC = 0.005         # mean as a fraction of full scale
EDGE = 0.01            # one-shots must start and end within 1 % of full scale
SEAM = 0.02            # the loop's last-to-first step, as a fraction of full scale


class Report:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, ok, what):
        if ok:
            self.passed += 1
            print(f"ok    {what}")
        else:
            self.failed += 1
            print(f"FAIL  {what}")
        return ok


def read_wav(path):
    """Returns (rate, channels, frames as lists of floats per channel) or raises ValueError."""
    try:
        with wave.open(path, "rb") as w:
            if w.getcomptype() != "NONE":
                raise ValueError("compressed WAV")
            if w.getsampwidth() != 2:
                raise ValueError(f"{8 * w.getsampwidth()}-bit samples, not 16-bit")
            rate, ch, n = w.getframerate(), w.getnchannels(), w.getnframes()
            raw = w.readframes(n)
    except (wave.Error, EOFError) as e:
        raise ValueError(f"not a readable WAV: {e}") from e
    if len(raw) != n * ch * 2:
        raise ValueError("truncated sample data")
    data = struct.unpack("<%dh" % (n * ch), raw)
    channels = [[v / 32768.0 for v in data[c::ch]] for c in range(ch)]
    return rate, ch, channels


def above_share(samples, rate, cutoff):
    """RMS after two one-pole high passes at CUTOFF over the RMS of the whole."""
    a = 1.0 / (1.0 + 2.0 * math.pi * cutoff / rate)
    out = samples
    for _ in range(2):
        y, prev_x, prev_y = [0.0] * len(out), 0.0, 0.0
        for i, v in enumerate(out):
            prev_y = a * (prev_y + v - prev_x)
            prev_x = v
            y[i] = prev_y
        out = y
    whole = math.sqrt(sum(v * v for v in samples) / len(samples))
    return math.sqrt(sum(v * v for v in out) / len(out)) / whole if whole > 0 else 0.0


def check_file(report, folder, name):
    lo, hi, looping = EXPECTED[name]
    path = os.path.join(folder, name)
    if not report.check(os.path.isfile(path), f"{name}: exists"):
        return
    try:
        rate, ch, channels = read_wav(path)
    except ValueError as e:
        report.check(False, f"{name}: valid 16-bit PCM WAV ({e})")
        return
    report.check(rate in RATES and ch in (1, 2) and channels[0],
                 f"{name}: valid 16-bit PCM WAV ({rate} Hz, {ch} channel(s))")
    if not channels[0]:
        return
    dur = len(channels[0]) / rate
    report.check(lo <= dur <= hi, f"{name}: lasts {dur:.3f} s, within {lo}-{hi} s")

    peak = max(max(abs(v) for v in c) for c in channels)
    report.check(QUIETEST_PEAK <= peak < 32767 / 32768.0,
                 f"{name}: peak {peak:.3f} of full scale, audible and below 0 dBFS")
    dc = max(abs(sum(c) / len(c)) for c in channels)
    report.check(dc <= MAX_DC, f"{name}: DC offset {dc:.5f} at most {MAX_DC}")

    if name in SMALL_SPEAKER_FILES:
        share = above_share(channels[0], rate, 300.0)
        report.check(share >= SMALL_SPEAKER_SHARE,
                     f"{name}: {share:.2f} of its loudness above 300 Hz, at least {SMALL_SPEAKER_SHARE}")

    if looping:
        step = max(abs(c[0] - c[-1]) for c in channels)
        first = max(abs(c[0]) for c in channels)
        report.check(step <= SEAM and first <= SEAM,
                     f"{name}: seamless, last-to-first step {step:.4f}, first sample {first:.4f}")
    else:
        edge = max(max(abs(c[0]), abs(c[-1])) for c in channels)
        report.check(edge <= EDGE, f"{name}: starts and ends at silence (edge {edge:.4f})")


def check_reproducible(report, folder):
    """Regenerates everything into a scratch folder and compares byte for byte."""
    with tempfile.TemporaryDirectory() as tmp:
        gen = subprocess.run([sys.executable, os.path.join(HERE, "soundgen.py"), "--out", tmp],
                             capture_output=True, text=True)
        if not report.check(gen.returncode == 0, "generator runs"):
            print(gen.stderr, end="")
            return
        for name in EXPECTED:
            a, b = os.path.join(folder, name), os.path.join(tmp, name)
            same = os.path.isfile(a) and filecmp.cmp(a, b, shallow=False)
            report.check(same, f"{name}: identical to a fresh generation")


def main(argv=None):
    ap = argparse.ArgumentParser(description="Checks the game's sound files.")
    ap.add_argument("--dir", default=DEFAULT_DIR, help="folder holding the WAV files")
    ap.add_argument("--regenerate", action="store_true",
                    help="also regenerate and compare byte for byte")
    args = ap.parse_args(argv)

    report = Report()
    for name in EXPECTED:
        check_file(report, args.dir, name)
    total = sum(os.path.getsize(os.path.join(args.dir, n)) for n in EXPECTED
                if os.path.isfile(os.path.join(args.dir, n)))
    report.check(total <= MAX_TOTAL_BYTES, f"total size {total / 1e6:.2f} MB within 4 MiB")
    if args.regenerate:
        check_reproducible(report, args.dir)
    print(f"sounds: {report.passed} passed, {report.failed} failed")
    return 1 if report.failed else 0


if __name__ == "__main__":
    sys.exit(main())
