#!/usr/bin/env python3
"""Writes the game's sounds (assets/sounds/*.wav) and the clip assets that
name them (assets/assets/sounds.json), all synthesised here from noise,
oscillators and filters, so that nothing in them comes from elsewhere. The
output is the same on every run (fixed random seeds). Also writes the tone
that the window tests play (tests/data/window/sounds/tone.wav). Run it after
changing a sound:

    python3 tools/make_sounds.py
"""
import json
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
WINDOW_TEST_DATA = os.path.join(HERE, "..", "tests", "data", "window")
RATE = 22050
TAU = 2 * math.pi


# --- Building blocks: signals are lists of floats at RATE -----------------------------------

def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def noise(seconds, rng):
    return [rng.uniform(-1, 1) for _ in range(frames(seconds))]


def decay(seconds, time_constant, attack=0.002):
    """An envelope: a short linear rise, then an exponential fall."""
    n, a = frames(seconds), max(1, frames(attack))
    return [min(1.0, i / a) * math.exp(-i / RATE / time_constant) for i in range(n)]


def swell(seconds, rise, fall):
    """An envelope that rises over `rise` seconds and falls over the last `fall`."""
    n = frames(seconds)
    out = []
    for i in range(n):
        t = i / RATE
        up = min(1.0, t / rise) if rise > 0 else 1.0
        down = min(1.0, (seconds - t) / fall) if fall > 0 else 1.0
        out.append(math.sin(0.5 * math.pi * up) * math.sin(0.5 * math.pi * max(0.0, down)))
    return out


def times(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(a, k):
    return [x * k for x in a]


def add_at(target, signal, start=0, wrap=False):
    """Adds `signal` into `target` from frame `start`; past the end it wraps round or is dropped."""
    n = len(target)
    for i, v in enumerate(signal):
        j = start + i
        if wrap:
            target[j % n] += v
        elif j < n:
            target[j] += v
    return target


def oscillator(freq_at, seconds, shape="sine", phase=0.0):
    """A tone whose frequency may change: freq_at(t) in Hz."""
    out, p = [], phase
    for i in range(frames(seconds)):
        p += TAU * freq_at(i / RATE) / RATE
        x = (p / TAU) % 1.0
        if shape == "sine":
            out.append(math.sin(p))
        elif shape == "saw":
            out.append(2 * x - 1)
        elif shape == "square":
            out.append(1.0 if x < 0.5 else -1.0)
        else:  # triangle
            out.append(4 * abs(x - 0.5) - 1)
    return out


class Biquad:
    """A second-order filter (low pass, high pass or band pass) of the usual cookbook form."""

    def __init__(self, kind, freq, q=0.707):
        w = TAU * min(freq, RATE * 0.45) / RATE
        alpha, c = math.sin(w) / (2 * q), math.cos(w)
        if kind == "low":
            b = [(1 - c) / 2, 1 - c, (1 - c) / 2]
        elif kind == "high":
            b = [(1 + c) / 2, -(1 + c), (1 + c) / 2]
        else:  # band pass, 0 dB at the centre
            b = [alpha, 0.0, -alpha]
        a0 = 1 + alpha
        self.b = [x / a0 for x in b]
        self.a = [-2 * c / a0, (1 - alpha) / a0]
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def run(self, signal):
        out = []
        b0, b1, b2 = self.b
        a1, a2 = self.a
        for x in signal:
            y = b0 * x + b1 * self.x1 + b2 * self.x2 - a1 * self.y1 - a2 * self.y2
            self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
            out.append(y)
        return out


def filtered(kind, signal, freq, q=0.707):
    return Biquad(kind, freq, q).run(signal)


def sweep_low_pass(signal, freq_at):
    """A one-pole low pass whose cut-off follows freq_at(t)."""
    out, y = [], 0.0
    for i, x in enumerate(signal):
        k = 1 - math.exp(-TAU * freq_at(i / RATE) / RATE)
        y += k * (x - y)
        out.append(y)
    return out


def faded_out(signal, seconds=0.005):
    """Ends a one-off sound at silence, so that it stops without a click."""
    n = min(len(signal), frames(seconds))
    return signal[:len(signal) - n] + [x * (n - 1 - i) / n for i, x in enumerate(signal[len(signal) - n:])]


def normalised(signal, peak):
    top = max(1e-9, max(abs(x) for x in signal))
    return [x * peak / top for x in signal]


def voice(freq_at, seconds, formants, rng, breath=0.15):
    """A voiced sound: a buzzing source shaped by formant resonances, with some breath noise."""
    source = oscillator(freq_at, seconds, "saw")
    source = [s + breath * rng.uniform(-1, 1) for s in source]
    out = [0.0] * len(source)
    for freq, q, gain in formants:
        add_at(out, scale(filtered("band", source, freq, q), gain))
    return out


# --- The sounds ------------------------------------------------------------------------------

def gunshot(rng):
    length = 0.45
    crack = times(filtered("high", noise(length, rng), 900), decay(length, 0.018, 0.0005))
    body = times(filtered("low", noise(length, rng), 1800), decay(length, 0.06, 0.001))
    thump = times(oscillator(lambda t: 45 + 110 * math.exp(-t / 0.03), length), decay(length, 0.07, 0.001))
    tail = times(filtered("band", noise(length, rng), 700, 0.8), decay(length, 0.16, 0.01))
    mix = [0.9 * a + 0.8 * b + 0.9 * c + 0.25 * d for a, b, c, d in zip(crack, body, thump, tail)]
    return normalised(mix, 0.9)


def zombie_groan(rng):
    length = 1.4
    pitch = lambda t: 78 + 10 * math.sin(TAU * 0.7 * t) - 14 * t + 3 * math.sin(TAU * 5.5 * t)
    formants = [(420, 5, 1.0), (850, 6, 0.6), (2300, 8, 0.15)]
    growl = voice(pitch, length, formants, rng, breath=0.35)
    # A slow rough flutter in the throat.
    flutter = [0.7 + 0.3 * math.sin(TAU * 23 * i / RATE + 2 * math.sin(TAU * 3 * i / RATE))
               for i in range(len(growl))]
    mix = times(times(growl, flutter), swell(length, 0.25, 0.5))
    return normalised(filtered("low", mix, 2500), 0.85)


def hurt(rng):
    length = 0.5
    pitch = lambda t: 230 - 160 * t
    grunt = voice(pitch, length, [(650, 5, 1.0), (1100, 6, 0.5), (2500, 8, 0.12)], rng, breath=0.25)
    grunt = times(grunt, times(swell(length, 0.02, 0.3), decay(length, 0.35, 0.005)))
    hit = times(filtered("low", noise(length, rng), 400), decay(length, 0.03, 0.001))
    return normalised([g + 0.6 * h for g, h in zip(grunt, hit)], 0.85)


def explosion(rng):
    length = 1.8
    rumble = sweep_low_pass(noise(length, rng), lambda t: 60 + 2600 * math.exp(-t / 0.12))
    rumble = times(rumble, decay(length, 0.45, 0.003))
    sub = times(oscillator(lambda t: 38 + 50 * math.exp(-t / 0.15), length), decay(length, 0.5, 0.004))
    crack = times(filtered("high", noise(length, rng), 1500), decay(length, 0.03, 0.0005))
    mix = [3.0 * r + 0.8 * s + 0.5 * c for r, s, c in zip(rumble, sub, crack)]
    # Debris: small crackles scattered over the first second.
    for _ in range(28):
        start = frames(rng.uniform(0.08, 1.1))
        pop = times(filtered("band", noise(0.03, rng), rng.uniform(1200, 4000), 2), decay(0.03, 0.006, 0.0005))
        add_at(mix, scale(pop, rng.uniform(0.1, 0.35) * math.exp(-start / RATE / 0.6)), start)
    return normalised(mix, 0.92)


def pickup(rng):
    # Two quick rising notes, a bright square softened by a low pass.
    out = silence(0.32)
    for start, freq in ((0.0, 987.8), (0.08, 1318.5)):
        note = oscillator(lambda t, f=freq: f, 0.24, "square")
        note = times(filtered("low", note, 3500), decay(0.24, 0.07, 0.003))
        add_at(out, scale(note, 0.6), frames(start))
        add_at(out, scale(times(oscillator(lambda t, f=freq: 2 * f, 0.24), decay(0.24, 0.05)), 0.25), frames(start))
    return normalised(out, 0.8)


def click(rng):
    length = 0.06
    tick = times(oscillator(lambda t: 2200, length), decay(length, 0.006, 0.0003))
    snap = times(filtered("high", noise(length, rng), 3000), decay(length, 0.002, 0.0002))
    return normalised([a + 0.5 * b for a, b in zip(tick, snap)], 0.7)


def footstep(rng, weight):
    length = 0.22
    thud = times(filtered("low", noise(length, rng), 300 * weight), decay(length, 0.025, 0.002))
    grit = times(filtered("band", noise(length, rng), 2500 * weight, 1.2), decay(length, 0.04, 0.008))
    return normalised([2.0 * a + 0.4 * b for a, b in zip(thud, grit)], 0.6)


def music_loop(rng):
    """Eight bars at 120 beats a minute in A minor: bass, a pad, kick and hats. Notes that ring
    past the end wrap round to the start, so the loop joins without a seam."""
    beat = 0.5
    bars = 8
    out = [0.0] * frames(bars * 4 * beat)
    midi = lambda n: 440.0 * 2 ** ((n - 69) / 12)
    chords = [(57, 60, 64), (53, 57, 60), (48, 52, 55), (55, 59, 62)]  # Am F C G
    for bar in range(bars):
        root, third, fifth = chords[bar % 4]
        bar_start = bar * 4 * beat
        # Pad: the triad, soft and slowly swelling.
        for n in (root + 12, third + 12, fifth + 12):
            tone = oscillator(lambda t, f=midi(n): f * (1 + 0.002 * math.sin(TAU * 0.5 * t)), 4 * beat, "triangle")
            add_at(out, scale(times(filtered("low", tone, 1400), swell(4 * beat, 0.6, 0.8)), 0.07),
                   frames(bar_start), wrap=True)
        # Bass: root on the beat, the fifth on the off-beat of beats two and four.
        for step in range(8):
            n = root - 12 if step % 2 == 0 else (fifth - 12 if step in (3, 7) else None)
            if n is None:
                continue
            note = oscillator(lambda t, f=midi(n): f, 0.45, "saw")
            note = times(filtered("low", note, 420), decay(0.45, 0.16, 0.004))
            add_at(out, scale(note, 0.32), frames(bar_start + step * beat / 2), wrap=True)
        # Drums: kick on one and three, hats on every eighth.
        for step in range(8):
            t0 = bar_start + step * beat / 2
            if step in (0, 4) or (step == 7 and bar % 2 == 1):
                kick = times(oscillator(lambda t: 45 + 90 * math.exp(-t / 0.025), 0.3), decay(0.3, 0.09, 0.001))
                add_at(out, scale(kick, 0.55), frames(t0), wrap=True)
            hat = times(filtered("high", noise(0.06, rng), 7000), decay(0.06, 0.012 if step % 2 else 0.02, 0.0005))
            add_at(out, scale(hat, 0.12 if step % 2 else 0.18), frames(t0), wrap=True)
    return normalised(out, 0.6)


def tone(rng):
    """The window tests' sound: a plain 440 Hz tone, a whole number of cycles long so that it loops."""
    del rng
    return scale(oscillator(lambda t: 440, 0.5), 0.5)


# --- Writing ---------------------------------------------------------------------------------

# Clip asset name, file under assets/sounds, how it is made. Only the music is played looping.
SOUNDS = [
    ("Shot", "gunshot.wav", gunshot),
    ("Growl", "zombie_groan.wav", zombie_groan),
    ("Hurt", "hurt.wav", hurt),
    ("Burst", "explosion.wav", explosion),
    ("PickupChime", "pickup.wav", pickup),
    ("ButtonClick", "click.wav", click),
    ("Footstep1", "footstep_1.wav", lambda rng: footstep(rng, 1.0)),
    ("Footstep2", "footstep_2.wav", lambda rng: footstep(rng, 1.25)),
    ("MusicLoop", "music_loop.wav", music_loop),
]


def write_wav(path, signal):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pcm = struct.pack("<%dh" % len(signal), *(int(round(max(-1.0, min(1.0, x)) * 32767)) for x in signal))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm)


def main():
    clips = []
    for index, (name, file, make) in enumerate(SOUNDS):
        signal = make(random.Random(1000 + index))
        write_wav(os.path.join(ASSETS, "sounds", file), signal if name == "MusicLoop" else faded_out(signal))
        clips.append({"class": "AudioClip", "name": name, "fields": {"file": "sounds/" + file}})
    with open(os.path.join(ASSETS, "assets", "sounds.json"), "w") as f:
        json.dump({"assets": clips}, f, indent=1)
        f.write("\n")
    write_wav(os.path.join(WINDOW_TEST_DATA, "sounds", "tone.wav"), tone(random.Random(0)))


if __name__ == "__main__":
    main()
