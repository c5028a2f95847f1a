#!/usr/bin/env python3
"""Generates the three effect sounds of Verbarium.

correct.wav  a bright rising two-note chime (G5 then C6), for a right answer
bad.wav      a soft, low, descending two-tone (E flat 4 then C4), for a wrong answer
popup.wav    a single gentle bell "ding" (A5), when a word pops up

All are 16-bit PCM mono WAV files at 44100 Hz, shorter than 0.6 seconds, with a
smooth attack and decay so that they start and end without a click. The output
is deterministic: running the script again gives the same files.

Usage: python3 make_sounds.py [output folder]   (default: the script's folder)
Only the Python standard library is used.
"""

import math
import os
import struct
import sys
import wave

RATE = 44100


def tone(freq, start, length, partials, attack, total):
    """One note as a list of `total` seconds of samples.

    partials: (frequency ratio, amplitude, decay time constant in seconds).
    The note starts at `start` seconds, rises over `attack` seconds with a
    raised cosine and ends with a raised-cosine fade over its last 30 per cent
    (at least 40 ms), so it is exactly silent at `start + length`.
    """
    n_total = int(round(total * RATE))
    out = [0.0] * n_total
    first = int(round(start * RATE))
    count = min(int(round(length * RATE)), n_total - first)
    fade = max(int(0.040 * RATE), int(0.30 * count))
    n_attack = max(1, int(attack * RATE))
    for i in range(count):
        t = i / RATE
        value = 0.0
        for ratio, amp, tau in partials:
            value += amp * math.exp(-t / tau) * math.sin(2.0 * math.pi * freq * ratio * t)
        if i < n_attack:
            value *= 0.5 - 0.5 * math.cos(math.pi * i / n_attack)
        left = count - 1 - i
        if left < fade:
            value *= 0.5 - 0.5 * math.cos(math.pi * left / fade)
        out[first + i] += value
    return out


def mix(*tracks):
    return [sum(values) for values in zip(*tracks)]


def normalize(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples)
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(frames)


# A clear bell: harmonic partials that fade faster the higher they are, plus a
# faint slightly inharmonic one for shimmer.
BELL = [(1.0, 1.0, 0.16), (2.0, 0.30, 0.08), (3.0, 0.10, 0.05), (4.16, 0.05, 0.03)]
# A mellow, rounder tone for the wrong answer: mostly fundamental.
SOFT = [(1.0, 1.0, 0.20), (2.0, 0.18, 0.10), (3.0, 0.05, 0.06)]
# A longer-ringing bell for the popup.
DING = [(1.0, 1.0, 0.22), (2.0, 0.22, 0.10), (3.0, 0.07, 0.06), (4.2, 0.04, 0.04)]


def correct():
    total = 0.50
    return normalize(mix(tone(783.99, 0.000, 0.20, BELL, 0.008, total),
                         tone(1046.50, 0.110, 0.39, BELL, 0.008, total)), 0.60)


def bad():
    total = 0.55
    return normalize(mix(tone(311.13, 0.000, 0.24, SOFT, 0.015, total),
                         tone(261.63, 0.200, 0.35, SOFT, 0.015, total)), 0.62)


def popup():
    total = 0.55
    return normalize(tone(880.00, 0.000, 0.55, DING, 0.008, total), 0.55)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, make in (("correct.wav", correct), ("bad.wav", bad), ("popup.wav", popup)):
        write_wav(os.path.join(folder, name), make())


if __name__ == "__main__":
    main()
