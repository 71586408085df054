#!/usr/bin/env python3
"""Synthesises every sound of the game from nothing but code.

Pure standard library (no numpy), deterministic: each sound draws its noise from its own seeded
random generator, so running this twice writes byte-identical files.

    python3 tools/soundgen/soundgen.py            # writes assets/Audio/*.wav
    python3 tools/soundgen/soundgen.py --out DIR  # writes somewhere else
    python3 tools/soundgen/soundgen.py --only click.wav

Signals are plain Python lists of floats in [-1, 1] at SR samples a second.
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

SR = 44100
TAU = 2.0 * math.pi
PEAK_DBFS = -1.0


# --------------------------------------------------------------------------------------------
# Basics


def n_of(seconds):
    return int(round(seconds * SR))


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def silence(seconds):
    return [0.0] * n_of(seconds)


def mix_into(bus, signal, start, gain=1.0, wrap=False):
    """Adds signal into bus from sample `start`. With wrap, what runs past the end re-enters at
    the beginning, which is what keeps a loop seamless: tails of the last bar sound under the
    first one."""
    n = len(bus)
    for i, v in enumerate(signal):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        bus[j] += v * gain


def scale(signal, gain):
    return [v * gain for v in signal]


def multiply(a, b):
    return [x * y for x, y in zip(a, b)]


def add(*signals):
    n = max(len(s) for s in signals)
    out = [0.0] * n
    for s in signals:
        for i, v in enumerate(s):
            out[i] += v
    return out


def ramp(n, start, end, curve=1.0):
    """A glide from start to end over n samples; curve > 1 lingers near the start."""
    if n <= 1:
        return [float(end)] * n
    return [start + (end - start) * (i / (n - 1)) ** curve for i in range(n)]


# --------------------------------------------------------------------------------------------
# Envelopes


def adsr(n, attack, decay, sustain, release, gate):
    """Attack-decay-sustain-release, all in seconds; the release starts when the gate (note length)
    ends. The attack is a raised cosine and the release a squared fall, so neither edge clicks."""
    a_n = max(1, n_of(attack))
    d_tau = max(1e-4, decay / 3.0) * SR
    g_n = n_of(gate)
    r_n = max(1, n_of(release))
    out = [0.0] * n
    held = 0.0
    for i in range(n):
        if i < g_n:
            if i < a_n:
                level = 0.5 - 0.5 * math.cos(math.pi * i / a_n)
            else:
                level = sustain + (1.0 - sustain) * math.exp(-(i - a_n) / d_tau)
            held = level
        else:
            k = i - g_n
            if k >= r_n:
                break
            x = 1.0 - k / r_n
            level = held * x * x
        out[i] = level
    return out


def perc(n, attack, decay_tau):
    """Percussive envelope: a short rise, then an exponential fall with time constant decay_tau."""
    a_n = max(1, n_of(attack))
    tau = decay_tau * SR
    out = [0.0] * n
    for i in range(n):
        if i < a_n:
            out[i] = 0.5 - 0.5 * math.cos(math.pi * i / a_n)
        else:
            out[i] = math.exp(-(i - a_n) / tau)
    return out


def fade_edges(signal, fade_in=0.002, fade_out=0.01):
    """Raised-cosine fades so the first and last samples are exactly zero."""
    out = list(signal)
    n = len(out)
    fi = min(n // 2, max(1, n_of(fade_in)))
    fo = min(n // 2, max(1, n_of(fade_out)))
    for i in range(fi):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(fo):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    return out


# --------------------------------------------------------------------------------------------
# Oscillators. `freq` is either a number or a list with one frequency per sample.


def _freq_reader(freq):
    if isinstance(freq, (int, float)):
        return lambda i: freq
    return freq.__getitem__


def _polyblep(t, dt):
    """Smooths the jump of a naive waveform over one sample either side, removing most aliasing."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def sine(freq, n, phase=0.0):
    f = _freq_reader(freq)
    out = [0.0] * n
    p = phase
    for i in range(n):
        out[i] = math.sin(TAU * p)
        p += f(i) / SR
        p -= math.floor(p)
    return out


def saw(freq, n, phase=0.0):
    f = _freq_reader(freq)
    out = [0.0] * n
    p = phase
    for i in range(n):
        dt = f(i) / SR
        out[i] = 2.0 * p - 1.0 - _polyblep(p, dt)
        p += dt
        p -= math.floor(p)
    return out


def pulse(freq, n, width=0.5, phase=0.0):
    f = _freq_reader(freq)
    out = [0.0] * n
    p = phase
    for i in range(n):
        dt = f(i) / SR
        v = 1.0 if p < width else -1.0
        v += _polyblep(p, dt)
        q = p - width
        q -= math.floor(q)
        v -= _polyblep(q, dt)
        out[i] = v
        p += dt
        p -= math.floor(p)
    return out


def triangle(freq, n, phase=0.0):
    # Harmonics fall as 1/k^2, so the naive shape aliases very little.
    f = _freq_reader(freq)
    out = [0.0] * n
    p = phase
    for i in range(n):
        out[i] = 4.0 * abs(p - 0.5) - 1.0
        p += f(i) / SR
        p -= math.floor(p)
    return out


def additive(freq, n, amps, phase=0.0):
    """Sum of harmonics k*freq with amplitudes amps[k-1], each dropped above 0.45*SR, so the
    result is strictly band-limited. sin(k*x) comes from the Chebyshev recurrence, one sin and
    one cos a sample."""
    f = _freq_reader(freq)
    nyq = 0.45 * SR
    out = [0.0] * n
    p = phase
    for i in range(n):
        fi = f(i)
        x = TAU * p
        s1 = math.sin(x)
        c2 = 2.0 * math.cos(x)
        s_prev, s_k = 0.0, s1
        acc = 0.0
        for k, a in enumerate(amps, start=1):
            if k * fi > nyq:
                break
            acc += a * s_k
            s_prev, s_k = s_k, c2 * s_k - s_prev
        out[i] = acc
        p += fi / SR
        p -= math.floor(p)
    return out


def noise(n, rng):
    return [rng.random() * 2.0 - 1.0 for _ in range(n)]


def vibrato(base, n, rate, depth_cents, delay=0.0, rise=0.1):
    """Per-sample frequencies: base (number or list) wobbled by a sine LFO that fades in after
    `delay` over `rise` seconds, as a singer's or player's vibrato does."""
    b = _freq_reader(base)
    d0 = n_of(delay)
    r_n = max(1, n_of(rise))
    out = [0.0] * n
    for i in range(n):
        depth = 0.0 if i < d0 else min(1.0, (i - d0) / r_n) * depth_cents
        out[i] = b(i) * 2.0 ** (depth * math.sin(TAU * rate * i / SR) / 1200.0)
    return out


# --------------------------------------------------------------------------------------------
# Filters


def lowpass1(signal, cutoff, state=0.0):
    """One-pole lowpass (6 dB/octave)."""
    a = 1.0 - math.exp(-TAU * cutoff / SR)
    y = state
    out = [0.0] * len(signal)
    for i, x in enumerate(signal):
        y += a * (x - y)
        out[i] = y
    return out


def highpass1(signal, cutoff):
    low = lowpass1(signal, cutoff)
    return [x - l for x, l in zip(signal, low)]


def biquad(signal, kind, freq, q=0.707, gain_db=0.0):
    """Fixed biquad after the RBJ audio-EQ cookbook: lowpass, highpass, bandpass (0 dB peak) or
    peak (a bell of gain_db)."""
    w = TAU * freq / SR
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2.0 * q)
    if kind == "lowpass":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "highpass":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "bandpass":
        b0, b1, b2 = alpha, 0.0, -alpha
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "peak":
        A = 10 ** (gain_db / 40.0)
        b0, b1, b2 = 1 + alpha * A, -2 * cw, 1 - alpha * A
        a0, a1, a2 = 1 + alpha / A, -2 * cw, 1 - alpha / A
    else:
        raise ValueError(kind)
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(signal)
    for i, x in enumerate(signal):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def svf(signal, cutoff, q=0.707, mode="low"):
    """Topology-preserving state-variable filter; stays stable when its cutoff (a number or a
    list, one a sample) moves fast, which sweeps and wah need."""
    fc = _freq_reader(cutoff)
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = [0.0] * len(signal)
    last_f, a1, a2, a3 = None, 0.0, 0.0, 0.0
    for i, v0 in enumerate(signal):
        f = fc(i)
        if f != last_f:
            g = math.tan(math.pi * min(f, 0.49 * SR) / SR)
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
            last_f = f
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "low":
            out[i] = v2
        elif mode == "band":
            out[i] = v1
        else:
            out[i] = v0 - k * v1 - v2
    return out


def circular(process, signal):
    """Runs a filter over a looping signal in its steady state: the signal is fed twice and the
    second pass kept, so the filter's memory at the start is what the end of the loop left."""
    doubled = process(signal + signal)
    return doubled[len(signal):]


# --------------------------------------------------------------------------------------------
# Dynamics and output


def soft_clip(signal, drive=1.0):
    """tanh saturation, normalised so a full-scale input stays full scale."""
    norm = math.tanh(drive)
    return [math.tanh(drive * v) / norm for v in signal]


def peak(signal):
    return max(abs(v) for v in signal) if signal else 0.0


def rms(signal):
    return math.sqrt(sum(v * v for v in signal) / len(signal)) if signal else 0.0


def normalise(signal, peak_dbfs=PEAK_DBFS):
    p = peak(signal)
    return scale(signal, db_to_gain(peak_dbfs) / p) if p > 0 else list(signal)


def finish(signal, dc_cutoff=20.0, fade_in=0.002, fade_out=0.01, peak_dbfs=PEAK_DBFS):
    """Last stage of every one-shot: strip DC and rumble below hearing, fade both edges to zero,
    then bring the peak to the target level."""
    out = highpass1(signal, dc_cutoff)
    out = fade_edges(out, fade_in, fade_out)
    return normalise(out, peak_dbfs)


def write_wav(path, signal, rate=SR):
    frames = bytearray()
    for v in signal:
        v = max(-1.0, min(1.0, v))
        frames += struct.pack("<h", int(round(v * 32767.0)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


# --------------------------------------------------------------------------------------------
# missile.wav: the thrust hiss


def make_missile(rng):
    """Jet hiss over a throaty rumble, as a seamless loop: the sound group loops it for as long
    as the thrust is held and the release stops it. Every layer is filtered in its steady state
    and the slow wobbles run a whole number of cycles, so the end flows into the start."""
    dur = 1.2
    n = n_of(dur)
    white = noise(n, rng)
    # The hiss breathes a little, twice a loop, like a nozzle under a steady push.
    hiss_fc = [2100.0 + 500.0 * math.sin(TAU * 2.0 * i / n) for i in range(n)]
    hiss = circular(lambda x: svf(x, hiss_fc + hiss_fc, q=0.6, mode="band"), white)
    air = circular(lambda x: biquad(highpass1(x, 5000.0), "lowpass", 11000.0), white)

    rumble = circular(lambda x: svf(x, 90.0, q=1.6, mode="low"), noise(n, rng))
    rumble = scale(soft_clip(scale(rumble, 6.0), 1.5), 0.35)
    # A growl at a whole number of cycles per loop (55 Hz: 66 cycles) under a slow noise swell.
    growl = multiply(sine(55.0, n), circular(lambda x: lowpass1(x, 40.0), noise(n, rng)))
    # The rumble again an octave and a fifth up, so a phone's small speaker still hears weight.
    body_hi = circular(lambda x: svf(x, 260.0, q=1.2, mode="band"), noise(n, rng))

    crackle = [0.0] * n
    for i in range(n):
        if rng.random() < 0.004:
            crackle[i] = rng.random() * 2.0 - 1.0
    crackle = circular(lambda x: biquad(x, "bandpass", 1800.0, q=2.0), crackle)

    body = add(scale(hiss, 1.3), scale(air, 0.35), rumble, scale(growl, 6.0), scale(body_hi, 0.8),
               scale(crackle, 0.8))
    body = circular(lambda x: highpass1(x, 25.0), body)
    # Noise is seldom near zero: look a little further for a quiet place to begin.
    return normalise(start_at_quiet_point(body, search_seconds=0.05), PEAK_DBFS)


# --------------------------------------------------------------------------------------------
# checkpoint.wav: a section passed


def make_checkpoint(rng):
    """Two quick rising bell notes over a soft whoosh: bright, short, and clear of the thrust's
    hiss, so it is heard while the player keeps flying."""
    out = silence(0.42)
    mix_into(out, bell_voice(88, 0.30, 1.0), 0, 0.6)          # E6
    mix_into(out, bell_voice(95, 0.34, 1.0), n_of(0.07), 0.7)  # B6
    mix_into(out, lead_voice(76, 0.06, 0.5), 0, 0.25)
    n = n_of(0.25)
    whoosh = multiply(svf(noise(n, rng), ramp(n, 900.0, 3500.0), q=0.9, mode="band"), perc(n, 0.03, 0.06))
    mix_into(out, whoosh, 0, 0.3)
    return finish(out, dc_cutoff=120.0, fade_in=0.001, fade_out=0.05)


# --------------------------------------------------------------------------------------------
# Dog Cries 4.wav: a small dog's yelp and whimper


def _pitch_contour(n, f_start, f_peak, f_end, peak_at, rng, jitter=0.012):
    """Quick rise to a peak, then a long sagging fall, plus a slow random waver: a voiced cry
    rather than a synthesiser glide."""
    p_n = max(1, int(n * peak_at))
    out = [0.0] * n
    wander = 0.0
    for i in range(n):
        if i < p_n:
            x = i / p_n
            f = f_start + (f_peak - f_start) * math.sin(0.5 * math.pi * x)
        else:
            x = (i - p_n) / max(1, n - p_n)
            f = f_peak + (f_end - f_peak) * (x ** 1.4)
        wander += (rng.random() - 0.5) * 0.002
        wander *= 0.999
        out[i] = f * (1.0 + jitter * math.tanh(wander * 20.0))
    return out


def _whine(rng, dur, f_start, f_peak, f_end, peak_at, vib_rate, vib_cents, breath, bright):
    """One voiced cry of the dog."""
    n = n_of(dur)
    f0 = _pitch_contour(n, f_start, f_peak, f_end, peak_at, rng)
    f0 = vibrato(f0, n, vib_rate, vib_cents, delay=0.04, rise=0.15)

    # A breathy glottal source: strong fundamental, soft upper partials.
    amps = [1.0, 0.55 * bright, 0.3 * bright, 0.18 * bright, 0.1, 0.06, 0.04, 0.025]
    voice = additive(f0, n, amps)

    # The small muzzle's resonances: a nasal band that closes down as the cry goes on ("eee-ooo")
    # and a fixed upper one, over some of the bare source.
    f1 = ramp(n, 2700.0, 1500.0, 0.8)
    formant = add(scale(voice, 0.35),
                  scale(svf(voice, f1, q=3.0, mode="band"), 1.4),
                  scale(biquad(voice, "bandpass", 4300.0, q=4.0), 0.6))

    # Breath rides the voice and grows as the cry weakens toward its end.
    air = svf(noise(n, rng), 3600.0, q=1.2, mode="band")
    air_level = ramp(n, breath, breath * 2.2, 2.0)
    body = add(formant, multiply(air, air_level))

    # The voice wavers in loudness with the vibrato, as a whimper does.
    trem = [1.0 - 0.22 * (0.5 + 0.5 * math.sin(TAU * vib_rate * i / SR + 1.0)) for i in range(n)]
    env = adsr(n, attack=0.02, decay=dur * 0.6, sustain=0.55, release=dur * 0.35, gate=dur * 0.65)
    return multiply(multiply(body, env), trem)


def _inhale(rng, dur):
    n = n_of(dur)
    air = biquad(noise(n, rng), "bandpass", 5200.0, q=1.5)
    env = [math.sin(math.pi * i / n) ** 2 for i in range(n)]
    return scale(multiply(air, env), 0.15)


def make_dog_cry(rng):
    """The hit: one sharp yelp on a dull thump, a quarter of a second. The game over sting that
    follows it carries the rest, so the two sound as one hit and one short sting."""
    out = silence(0.28)
    yelp = _whine(rng, 0.16, 1150.0, 1750.0, 1100.0, 0.3, vib_rate=0.0, vib_cents=0.0,
                  breath=0.10, bright=1.3)
    mix_into(out, yelp, 0, 1.0)
    n = n_of(0.12)
    thump = multiply(sine(ramp(n, 180.0, 70.0), n), perc(n, 0.001, 0.03))
    mix_into(out, thump, 0, 0.6)
    out = highpass1(out, 120.0)
    return finish(soft_clip(normalise(out, 0.0), 1.2), dc_cutoff=100.0, fade_in=0.001,
                  fade_out=0.03)


# --------------------------------------------------------------------------------------------
# Instruments shared by the tune and the stings


def kick(rng, vel=1.0):
    n = n_of(0.35)
    pitch = [58.0 + 115.0 * math.exp(-i / (0.028 * SR)) for i in range(n)]
    body = multiply(sine(pitch, n), perc(n, 0.001, 0.11))
    # The beater's knock, an octave and more above the body: what a small speaker plays of it.
    knock = multiply(sine([2.5 * f for f in pitch], n), perc(n, 0.0008, 0.025))
    click = multiply(highpass1(noise(n, rng), 1500.0), perc(n, 0.0005, 0.003))
    return scale(soft_clip(add(body, scale(knock, 0.45), scale(click, 0.35)), 1.6), vel)


def snare(rng, vel=1.0):
    n = n_of(0.22)
    tone = add(sine(185.0, n), scale(sine(330.0, n), 0.5))
    tone = multiply(tone, perc(n, 0.001, 0.045))
    rattle = biquad(highpass1(noise(n, rng), 1200.0), "lowpass", 9000.0)
    rattle = multiply(rattle, perc(n, 0.001, 0.07))
    return scale(add(scale(tone, 0.55), rattle), vel)


def hihat(rng, vel=1.0, open_=False):
    n = n_of(0.25 if open_ else 0.06)
    hiss = biquad(noise(n, rng), "highpass", 7000.0, q=0.9)
    hiss = biquad(hiss, "peak", 10000.0, q=1.0, gain_db=4.0)
    env = perc(n, 0.0005, 0.09 if open_ else 0.014)
    return scale(fade_edges(multiply(hiss, env), 0.0005, 0.005), vel)


def crash(rng, vel=1.0):
    n = n_of(1.6)
    hiss = biquad(noise(n, rng), "highpass", 4500.0, q=0.7)
    hiss = lowpass1(hiss, 12000.0)
    return scale(fade_edges(multiply(hiss, perc(n, 0.002, 0.45)), 0.001, 0.05), vel)


def bass_voice(note, gate, vel=1.0):
    """Plucky saw bass with a sine under it for weight, and a saturated octave above it: a
    phone's small speaker drops the fundamental, and the ear rebuilds it from those overtones."""
    n = n_of(gate + 0.08)
    f = midi_hz(note)
    tone = add(saw(f, n), scale(sine(f, n), 0.6))
    env_f = perc(n, 0.002, 0.09)
    cutoff = [520.0 + 1400.0 * e for e in env_f]
    tone = svf(tone, cutoff, q=1.3)
    overtones = soft_clip(scale(svf(saw(2 * f, n, phase=0.25), 1400.0, q=0.9), 1.6), 2.0)
    tone = add(tone, scale(overtones, 0.45))
    env = adsr(n, 0.003, 0.15, 0.6, 0.06, gate)
    return scale(multiply(tone, env), vel)


def arp_voice(note, gate, vel=1.0):
    n = n_of(gate + 0.12)
    tone = pulse(midi_hz(note), n, width=0.3)
    tone = lowpass1(lowpass1(tone, 3200.0), 5000.0)
    env = adsr(n, 0.002, 0.1, 0.25, 0.1, gate)
    return scale(multiply(tone, env), vel)


def pad_voice(note, gate, vel=1.0):
    """Two detuned saws, darkened: a soft chord bed."""
    n = n_of(gate + 0.35)
    f = midi_hz(note)
    tone = add(saw(f * 2 ** (7 / 1200), n), saw(f * 2 ** (-7 / 1200), n, phase=0.37))
    tone = lowpass1(lowpass1(tone, 1300.0), 2200.0)
    env = adsr(n, 0.12, 0.4, 0.8, 0.3, gate)
    return scale(multiply(tone, env), vel * 0.5)


def lead_voice(note, gate, vel=1.0):
    """Square-ish lead with a touch of saw, a filter that opens on each note and a delayed
    vibrato on long notes."""
    n = n_of(gate + 0.12)
    f = vibrato(midi_hz(note), n, rate=5.5, depth_cents=14.0, delay=0.18, rise=0.15)
    tone = add(pulse(f, n, width=0.42), scale(saw(f, n), 0.35))
    env_f = perc(n, 0.004, 0.12)
    tone = svf(tone, [1800.0 + 3200.0 * e for e in env_f], q=0.9)
    env = adsr(n, 0.006, 0.2, 0.7, 0.1, gate)
    return scale(multiply(tone, env), vel)


def brass_voice(note, gate, vel=1.0, bright=1.0):
    """Detuned saws whose filter swells open, for the victory chord."""
    n = n_of(gate + 0.5)
    f = vibrato(midi_hz(note), n, rate=5.0, depth_cents=10.0, delay=0.25, rise=0.3)
    f2 = [x * 2 ** (6 / 1200) for x in f]
    tone = add(saw(f, n), saw(f2, n, phase=0.5))
    env = adsr(n, 0.03, 0.5, 0.75, 0.5, gate)
    tone = svf(tone, [600.0 + 4200.0 * bright * e for e in env], q=0.8)
    return scale(multiply(tone, env), vel * 0.5)


def bell_voice(note, dur, vel=1.0):
    """Two-operator FM bell for sparkle."""
    n = n_of(dur)
    fc = midi_hz(note)
    mod = sine(fc * 3.5, n)
    env = perc(n, 0.001, dur / 4)
    freqs = [fc * (1.0 + 0.6 * m * e) for m, e in zip(mod, env)]
    return scale(multiply(sine(freqs, n), env), vel)


# --------------------------------------------------------------------------------------------
# Loop#1.wav: the in-game tune


class Sequencer:
    """Places notes on a 16th-note grid of a looping pattern. Every track is its own bus so the
    mix can be balanced per part; notes ringing past the end wrap round to the start."""

    def __init__(self, bpm, bars):
        self.step = SR * 60.0 / bpm / 4.0
        self.steps = bars * 16
        self.length = int(round(self.step * self.steps))
        self.tracks = {}

    def seconds(self, steps):
        return steps * self.step / SR

    def place(self, track, at_step, signal, gain=1.0):
        bus = self.tracks.setdefault(track, [0.0] * self.length)
        mix_into(bus, signal, int(round(at_step * self.step)), gain, wrap=True)

    def note(self, track, voice, at_step, length_steps, note, vel=1.0, legato=0.9):
        self.place(track, at_step, voice(note, self.seconds(length_steps) * legato, vel))


# C major: I - V - vi - IV twice, the last bar turning round through V back to I.
CHORDS = {
    "C": [60, 64, 67], "G": [59, 62, 67], "Am": [57, 60, 64], "F": [57, 60, 65],
}
ROOTS = {"C": 48, "G": 43, "Am": 45, "F": 41}
HARMONY = [  # (bar, beat, chord, beats)
    (0, 0, "C", 4), (1, 0, "G", 4), (2, 0, "Am", 4), (3, 0, "F", 4),
    (4, 0, "C", 4), (5, 0, "G", 4), (6, 0, "Am", 4), (7, 0, "F", 2), (7, 2, "G", 2),
]

# Lead melody, one bar a line: (midi note or None for a rest, length in 16ths).
MELODY = [
    [(76, 4), (79, 2), (76, 2), (74, 2), (72, 2), (74, 4)],
    [(74, 2), (71, 2), (74, 2), (79, 2), (79, 4), (74, 4)],
    [(72, 4), (76, 2), (81, 2), (79, 4), (76, 4)],
    [(77, 2), (76, 2), (74, 2), (72, 2), (69, 4), (72, 4)],
    [(76, 2), (79, 2), (84, 4), (83, 2), (79, 2), (76, 4)],
    [(74, 4), (79, 2), (83, 2), (81, 4), (79, 4)],
    [(81, 2), (79, 2), (76, 2), (72, 2), (76, 4), (79, 2), (81, 2)],
    [(77, 2), (79, 2), (81, 4), (79, 6), (None, 2)],
]

KICK_STEPS = [0, 8, 10]
SNARE_STEPS = [4, 12]
ARP_ORDER = [0, 1, 2, 3, 2, 1, 2, 3]


def _tune_drums(seq, rng):
    for bar in range(8):
        base = bar * 16
        for s in KICK_STEPS:
            seq.place("kick", base + s, kick(rng, 1.0 if s != 10 else 0.7))
        for s in SNARE_STEPS:
            seq.place("snare", base + s, snare(rng))
        for s in range(0, 16, 2):
            if bar in (3, 7) and s == 14:
                seq.place("hat", base + s, hihat(rng, 0.9, open_=True))
            else:
                seq.place("hat", base + s, hihat(rng, 1.0 if s % 4 == 2 else 0.55))
        for s in range(1, 16, 2):
            seq.place("hat", base + s, hihat(rng, 0.25))
    # A snare run in the last half-bar hands the loop back to its first downbeat.
    for i, s in enumerate(range(7 * 16 + 12, 8 * 16)):
        seq.place("snare", s, snare(rng, 0.35 + 0.15 * i))
    seq.place("crash", 0, crash(rng))


def _tune_harmony(seq):
    for bar, beat, chord, beats in HARMONY:
        start = bar * 16 + beat * 4
        steps = beats * 4
        root = ROOTS[chord]
        for e in range(steps // 2):  # octave-jumping eighths
            note = root + (12 if e % 2 else 0)
            seq.note("bass", bass_voice, start + 2 * e, 2, note, 1.0 if e % 2 == 0 else 0.8,
                     legato=0.75)
        for nt in CHORDS[chord]:
            seq.note("pad", pad_voice, start, steps, nt, legato=0.95)
        tones = CHORDS[chord] + [CHORDS[chord][0] + 12]
        for s in range(steps):
            vel = 1.0 if s % 4 == 0 else 0.7
            seq.note("arp", arp_voice, start + s, 1, tones[ARP_ORDER[s % 8]], vel, legato=0.6)


def _tune_melody(seq):
    for bar, line in enumerate(MELODY):
        assert sum(length for _, length in line) == 16, f"melody bar {bar + 1} is not 16 steps"
        step = bar * 16
        for note, length in line:
            if note is not None:
                seq.note("lead", lead_voice, step, length, note, legato=0.92)
            step += length


def echo(signal, delay_samples, feedback, taps=4):
    """Circular multi-tap echo: the repeats of the loop's end fall onto its start."""
    n = len(signal)
    out = list(signal)
    for k in range(1, taps + 1):
        g = feedback ** k
        d = k * delay_samples
        for i in range(n):
            out[i] += g * signal[(i - d) % n]
    return out


def sidechain(signal, step, depth=0.3, tau=0.09):
    """Dips a bus on every beat as if pushed by the kick: the pulse of dance-pop."""
    beat = 4.0 * step
    out = [0.0] * len(signal)
    for i, v in enumerate(signal):
        t = (i % beat) / SR
        out[i] = v * (1.0 - depth * math.exp(-t / tau))
    return out


TUNE_MIX = {  # linear gains per bus
    "kick": 0.45, "snare": 0.5, "hat": 0.2, "crash": 0.14,
    "bass": 0.4, "pad": 0.16, "arp": 0.17, "lead": 0.2,
}


def start_at_quiet_point(loop, search_seconds=0.003):
    """Rotates a loop so it begins at its quietest, flattest sample within the few milliseconds
    before the downbeat. Rotation keeps the loop seamless, and the first play, which starts from
    silence, does not click. The downbeat moves later by at most search_seconds."""
    n = len(loop)
    best, best_cost = 0, abs(loop[0]) + abs(loop[0] - loop[-1])
    for back in range(1, n_of(search_seconds)):
        i = n - back
        cost = abs(loop[i]) + abs(loop[i] - loop[i - 1])
        if cost < best_cost:
            best, best_cost = i, cost
    return loop[best:] + loop[:best]


def make_tune(rng):
    seq = Sequencer(bpm=126, bars=8)
    _tune_drums(seq, rng)
    _tune_harmony(seq)
    _tune_melody(seq)

    t = seq.tracks
    t["lead"] = echo(t["lead"], int(round(3 * seq.step)), 0.32, taps=3)
    t["lead"] = circular(lambda s: lowpass1(s, 7000.0), t["lead"])
    for name in ("pad", "arp", "bass"):
        t[name] = sidechain(t[name], seq.step, depth=0.35 if name != "bass" else 0.2)

    master = [0.0] * seq.length
    for name, bus in t.items():
        mix_into(master, bus, 0, TUNE_MIX[name])
    # Below 60 Hz a phone's speaker plays nothing; leaving it out leaves headroom for the
    # overtones it can play.
    master = circular(lambda s: biquad(biquad(s, "highpass", 60.0), "highpass", 60.0), master)
    master = soft_clip(normalise(master, 0.0), 0.8)  # rounds off the odd snare peak only
    return normalise(start_at_quiet_point(master), PEAK_DBFS)


# --------------------------------------------------------------------------------------------
# You Win5.wav and You Lose5.wav: the end-of-level stings


def make_win(rng):
    """A fanfare: a quick climbing arpeggio into a bright, held C major chord with sparkles."""
    out = silence(2.2)
    arp = [60, 64, 67, 72, 76]
    for i, nt in enumerate(arp):
        at = n_of(0.075 * i)
        tone = lead_voice(nt, 0.12, 0.7 + 0.06 * i)
        mix_into(out, tone, at, 0.55)
        mix_into(out, bass_voice(nt - 24, 0.1, 0.6), at, 0.25)
    chord_at = n_of(0.40)
    for nt in (48, 55, 60, 64, 67, 72, 76, 79):
        mix_into(out, brass_voice(nt, 1.05, 1.0, bright=1.0 if nt >= 60 else 0.5), chord_at, 0.2)
    mix_into(out, bass_voice(36, 1.0, 1.0), chord_at, 0.45)
    mix_into(out, kick(rng, 1.0), chord_at, 0.6)
    mix_into(out, crash(rng), chord_at, 0.25)
    for i, nt in enumerate([96, 91, 88, 100, 96, 91]):
        mix_into(out, bell_voice(nt, 0.6), chord_at + n_of(0.05 + 0.12 * i), 0.07)
    return finish(soft_clip(normalise(out, 0.0), 1.2), fade_in=0.001, fade_out=0.08)


def _sad_horn(note, dur, wah_rate, slump_cents=0.0):
    """Muted-trombone note: a saw through a resonant lowpass that opens and closes like a
    plunger, "wah". With wah_rate > 0 it keeps wobbling, "wah-wah-wah"."""
    n = n_of(dur + 0.15)
    g = n_of(dur)
    base = midi_hz(note)
    contour = [base * 2 ** (-slump_cents * (min(i, g) / g) ** 2 / 1200.0) for i in range(n)]
    f = vibrato(contour, n, rate=5.0, depth_cents=18.0 if wah_rate else 0.0, delay=0.15,
                rise=0.3)
    tone = add(saw(f, n), scale(pulse(f, n, 0.5), 0.3))
    cutoff = [0.0] * n
    for i in range(n):
        x = min(1.0, i / g)
        opening = math.sin(math.pi * min(1.0, x * 1.4)) ** 1.5 if not wah_rate else \
            (0.5 - 0.5 * math.cos(TAU * wah_rate * i / SR)) * (1.0 - 0.5 * x)
        cutoff[i] = 320.0 + 1500.0 * opening
    tone = svf(tone, cutoff, q=3.0)
    env = adsr(n, 0.03, 0.2, 0.85, 0.15, dur)
    return multiply(tone, env)


def make_lose(rng):
    """A short sad sting: two falling muted-trombone notes onto an A minor chord, under a
    second. It waits a fifth of a second, so the hit's yelp is heard first and the two read as
    one event."""
    out = silence(1.15)
    start = 0.2
    line = [(65, 46, start, 0.16), (64, 45, start + 0.19, 0.5)]
    for horn, tuba, at, dur in line:
        mix_into(out, _sad_horn(horn, dur, 0.0 if dur < 0.3 else 5.0, slump_cents=0 if dur < 0.3 else 45.0),
                 n_of(at), 0.6)
        mix_into(out, bass_voice(tuba, dur, 0.8), n_of(at), 0.3)
    for nt in (45, 52, 57, 60):
        mix_into(out, pad_voice(nt, 0.45, 1.0), n_of(start + 0.19), 0.2)
    return finish(soft_clip(normalise(out, 0.0), 1.1), fade_in=0.002, fade_out=0.12)


# --------------------------------------------------------------------------------------------
# click.wav: UI button


def make_click(rng):
    """A soft wooden pop: a sine that drops from 2.2 kHz to 900 Hz in a few milliseconds, with
    a faint breath of noise on the attack."""
    n = n_of(0.045)
    pitch = [900.0 + 1300.0 * math.exp(-i / (0.0025 * SR)) for i in range(n)]
    pop = multiply(sine(pitch, n), perc(n, 0.0004, 0.007))
    tick = multiply(biquad(noise(n, rng), "bandpass", 4000.0, q=1.2), perc(n, 0.0002, 0.0012))
    body = lowpass1(add(pop, scale(tick, 0.5)), 7000.0)
    return finish(body, dc_cutoff=60.0, fade_in=0.0003, fade_out=0.008)


# --------------------------------------------------------------------------------------------

SOUNDS = {  # file name -> (maker, seed)
    "missile.wav": (make_missile, 101),
    "Dog Cries 4.wav": (make_dog_cry, 202),
    "Loop#1.wav": (make_tune, 303),
    "You Win5.wav": (make_win, 404),
    "You Lose5.wav": (make_lose, 505),
    "click.wav": (make_click, 606),
    "checkpoint.wav": (make_checkpoint, 707),
}


def default_out_dir():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, "..", "..", "assets", "Audio"))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=default_out_dir(), help="output folder")
    ap.add_argument("--only", action="append", help="generate just this file (repeatable)")
    args = ap.parse_args(argv)

    names = args.only or list(SOUNDS)
    unknown = [n for n in names if n not in SOUNDS]
    if unknown:
        ap.error("unknown sound(s): " + ", ".join(unknown))
    os.makedirs(args.out, exist_ok=True)
    for name in names:
        maker, seed = SOUNDS[name]
        signal = maker(random.Random(seed))
        path = os.path.join(args.out, name)
        write_wav(path, signal)
        level = 20 * math.log10(max(rms(signal), 1e-9))
        print(f"{name}: {len(signal) / SR:.3f} s, rms {level:.1f} dBFS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
