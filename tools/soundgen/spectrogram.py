#!/usr/bin/env python3
"""Draws a WAV file as a spectrogram PNG (time left to right, frequency bottom to top on a
log axis, loudness as brightness) with its waveform underneath, to look at a sound without
speakers. Standard library only.

    python3 tools/soundgen/spectrogram.py "assets/Audio/Dog Cries 4.wav" /tmp/dog.png
    python3 tools/soundgen/spectrogram.py assets/Audio/Loop#1.wav /tmp/loop.png --seconds 4
"""

import argparse
import cmath
import math
import struct
import sys
import wave
import zlib

FFT_SIZE = 2048
F_LOW, F_HIGH = 40.0, 20000.0
HEIGHT = 300
WAVE_HEIGHT = 80
FLOOR_DB = -90.0


def read_mono(path):
    with wave.open(path, "rb") as w:
        rate, ch, width, n = w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes()
        raw = w.readframes(n)
    if width != 2:
        raise SystemExit(f"{path}: only 16-bit PCM is drawn")
    data = struct.unpack("<%dh" % (n * ch), raw)
    return [sum(data[i * ch:(i + 1) * ch]) / (ch * 32768.0) for i in range(n)], rate


def fft(x):
    n = len(x)
    if n == 1:
        return list(x)
    even, odd = fft(x[0::2]), fft(x[1::2])
    tw = [cmath.exp(-2j * math.pi * k / n) * odd[k] for k in range(n // 2)]
    return [even[k] + tw[k] for k in range(n // 2)] + [even[k] - tw[k] for k in range(n // 2)]


def png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(tag, data):
        c = tag + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def heat(v):
    """0..1 to a black-blue-red-yellow-white ramp."""
    stops = [(0, 0, 0), (30, 20, 120), (200, 30, 40), (250, 200, 30), (255, 255, 255)]
    x = max(0.0, min(1.0, v)) * (len(stops) - 1)
    i = min(int(x), len(stops) - 2)
    t = x - i
    return tuple(int(a + (b - a) * t) for a, b in zip(stops[i], stops[i + 1]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("wav")
    ap.add_argument("png")
    ap.add_argument("--seconds", type=float, help="draw only the first SECONDS")
    ap.add_argument("--width", type=int, default=800)
    args = ap.parse_args()

    x, rate = read_mono(args.wav)
    if args.seconds:
        x = x[: int(args.seconds * rate)]
    width = args.width
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / FFT_SIZE) for i in range(FFT_SIZE)]
    padded = [0.0] * (FFT_SIZE // 2) + x + [0.0] * FFT_SIZE
    bins = FFT_SIZE // 2
    cols = []
    for c in range(width):
        start = int(c * len(x) / width)
        frame = [padded[start + i] * window[i] for i in range(FFT_SIZE)]
        coeffs = fft(frame)
        col = []
        for r in range(HEIGHT):
            f = F_LOW * (F_HIGH / F_LOW) ** (r / (HEIGHT - 1))
            k = min(bins - 1, int(round(f * FFT_SIZE / rate)))
            mag = abs(coeffs[k]) / (FFT_SIZE / 4)
            db = 20 * math.log10(max(mag, 1e-12))
            col.append((db - FLOOR_DB) / -FLOOR_DB)
        cols.append(col)

    rows = []
    for r in range(HEIGHT - 1, -1, -1):
        row = bytearray()
        for c in range(width):
            row += bytes(heat(cols[c][r]))
        rows.append(row)
    per_col = max(1, len(x) // width)
    for r in range(WAVE_HEIGHT):
        level = 1.0 - 2.0 * (r + 0.5) / WAVE_HEIGHT
        row = bytearray()
        for c in range(width):
            seg = x[c * per_col:(c + 1) * per_col] or [0.0]
            lo, hi = min(seg), max(seg)
            row += b"\x60\xd0\x60" if lo <= level <= hi else b"\x10\x10\x10"
        rows.append(row)
    png(args.png, width, HEIGHT + WAVE_HEIGHT, rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
