#!/usr/bin/env python3
"""Writes the kit level's sounds (assets/sounds/kit/*.wav) and their clip
assets (assets/assets/kit_sounds.json), synthesised with the building blocks
of make_sounds.py; fixed seeds make every run write the same files. Run it
after changing a sound:

    python3 tools/make_kit_sounds.py
"""
import json
import math
import os
import random

from make_sounds import (ASSETS, add_at, decay, faded_out, filtered, frames, noise, normalised, oscillator,
                         scale, silence, sweep_low_pass, times, write_wav)


def step(rng, low, high, weight):
    """A footstep: a soft thud under a band of grit, `low`..`high` Hz."""
    thud = times(oscillator(lambda t: 70 * weight + 40 * math.exp(-t / 0.02), 0.14), decay(0.14, 0.03))
    grit = times(filtered("high", filtered("low", noise(0.14, rng), high), low), decay(0.14, 0.025, 0.001))
    return normalised([1.4 * a + 0.8 * b for a, b in zip(thud, grit)], 0.55)


def metal_step(rng, pitch):
    """A step on a rung: a short ring over a knock."""
    ring = sum_of([times(oscillator(lambda t, f=f: f, 0.35), decay(0.35, 0.09)) for f in (pitch, pitch * 2.76)])
    knock = times(filtered("band", noise(0.35, rng), 900, 2), decay(0.35, 0.02, 0.0005))
    return normalised([0.5 * a + b for a, b in zip(ring, knock)], 0.55)


def sum_of(signals):
    return [sum(values) for values in zip(*signals)]


def jump(rng):
    """The push off: cloth and a breath."""
    breath = times(filtered("band", noise(0.25, rng), 1400, 1.2), decay(0.25, 0.08, 0.03))
    return normalised(breath, 0.45)


def land(rng):
    """Boots meeting the ground: a low thump and a scuff."""
    thump = times(oscillator(lambda t: 55 + 60 * math.exp(-t / 0.03), 0.3), decay(0.3, 0.07, 0.001))
    scuff = times(filtered("low", noise(0.3, rng), 1800), decay(0.3, 0.05, 0.002))
    return normalised([1.3 * a + 0.7 * b for a, b in zip(thump, scuff)], 0.7)


def rifle_shot(rng):
    """A sharp crack with a short tail."""
    crack = times(filtered("high", noise(0.45, rng), 1200), decay(0.45, 0.03, 0.0003))
    body = times(filtered("low", noise(0.45, rng), 700), decay(0.45, 0.11, 0.001))
    return normalised([a + 1.2 * b for a, b in zip(crack, body)], 0.9)


def slug_shot(rng):
    """The heavy round: lower and longer than the rifle's crack."""
    boom = times(sweep_low_pass(noise(0.7, rng), lambda t: 200 + 3000 * math.exp(-t / 0.05)), decay(0.7, 0.16, 0.001))
    return normalised(boom, 0.92)


def launcher(rng):
    """A rocket leaving the tube: a thump, then a hiss that fades."""
    thump = times(oscillator(lambda t: 60 + 80 * math.exp(-t / 0.04), 0.9), decay(0.9, 0.08, 0.001))
    hiss = times(filtered("band", noise(0.9, rng), 2500, 0.8), decay(0.9, 0.35, 0.02))
    return normalised([1.2 * a + 0.6 * b for a, b in zip(thump, hiss)], 0.85)


def bow(rng):
    """A string let go: a twang that drops in pitch, and a whoosh."""
    twang = times(oscillator(lambda t: 180 - 40 * min(1.0, t / 0.3), 0.45, "saw"), decay(0.45, 0.1, 0.001))
    whoosh = times(filtered("band", noise(0.45, rng), 600, 1.5), decay(0.45, 0.15, 0.05))
    return normalised([0.7 * a + 0.5 * b for a, b in zip(filtered("low", twang, 1500), whoosh)], 0.7)


def impact(rng, band):
    """A round hitting something: a click filtered by what it hit."""
    hit = times(filtered("band", noise(0.2, rng), band, 1.5), decay(0.2, 0.03, 0.0005))
    return normalised(hit, 0.7)


def reload(rng):
    """Magazine out, magazine in, the bolt."""
    out = silence(0.9)
    for start, band in ((0.05, 1800), (0.45, 2400), (0.7, 3200)):
        clack = times(filtered("band", noise(0.12, rng), band, 3), decay(0.12, 0.02, 0.0005))
        add_at(out, clack, frames(start))
    return normalised(out, 0.6)


def pain(rng):
    """A short grunt."""
    grunt = times(filtered("band", oscillator(lambda t: 140 - 30 * t, 0.3, "saw"), 700, 1.5), decay(0.3, 0.1, 0.01))
    breath = times(filtered("band", noise(0.3, rng), 1200, 1), decay(0.3, 0.06, 0.01))
    return normalised([a + 0.4 * b for a, b in zip(grunt, breath)], 0.7)


def death(rng):
    """A longer, falling groan and a thud."""
    groan = times(filtered("band", oscillator(lambda t: 150 - 60 * t, 0.9, "saw"), 600, 1.2), decay(0.9, 0.3, 0.02))
    thud = times(oscillator(lambda t: 50, 0.9), decay(0.9, 0.08))
    add_at(groan, scale(thud[:frames(0.3)], 0.8), frames(0.55))
    return normalised([a + 0.2 * b for a, b in zip(groan, noise(0.9, rng))], 0.75)


def respawn(rng):
    """A rising shimmer."""
    del rng
    tones = [times(oscillator(lambda t, f=f: f * (1 + 0.5 * t), 0.6), decay(0.6, 0.25, 0.15)) for f in (523, 659, 784)]
    return normalised(sum_of(tones), 0.5)


def rocket_flight(rng):
    """A rocket's motor, a whole second that loops: a rough roar."""
    roar = filtered("low", filtered("band", noise(1.0, rng), 900, 0.7), 3000)
    return normalised(roar, 0.5)


def crash(rng):
    """Pieces of a barrel landing: a few metallic knocks."""
    out = silence(0.8)
    for start, pitch in ((0.0, 380), (0.18, 520), (0.35, 300), (0.5, 610)):
        add_at(out, metal_step(rng, pitch)[:frames(0.3)], frames(start))
    return normalised(out, 0.65)


def swing(rng):
    """A blade cutting the air: a short whoosh that rises and falls."""
    whoosh = times(sweep_low_pass(noise(0.3, rng), lambda t: 800 + 12000 * t), decay(0.3, 0.08, 0.04))
    return normalised(filtered("band", whoosh, 1800, 0.9), 0.6)


def pickup(rng):
    """Something taken up: two quick clicks and a soft rattle."""
    out = silence(0.35)
    for start, band in ((0.0, 2600), (0.09, 3400)):
        add_at(out, times(filtered("band", noise(0.08, rng), band, 4), decay(0.08, 0.015, 0.0005)), frames(start))
    return normalised(out, 0.55)


def grenade_bounce(rng):
    """A grenade knocking on the ground."""
    return normalised(metal_step(rng, 240)[:frames(0.2)], 0.6)


# Clip asset name, file under assets/sounds/kit, how it is made.
SOUNDS = [
    ("KitGrassStep1", "grass_step_1.wav", lambda rng: step(rng, 1500, 6000, 1.0)),
    ("KitGrassStep2", "grass_step_2.wav", lambda rng: step(rng, 1700, 6500, 1.1)),
    ("KitDirtStep1", "dirt_step_1.wav", lambda rng: step(rng, 400, 2500, 1.2)),
    ("KitDirtStep2", "dirt_step_2.wav", lambda rng: step(rng, 500, 2800, 1.3)),
    ("KitHardStep1", "hard_step_1.wav", lambda rng: step(rng, 2500, 9000, 0.9)),
    ("KitHardStep2", "hard_step_2.wav", lambda rng: step(rng, 2800, 9500, 0.95)),
    ("KitRung1", "rung_1.wav", lambda rng: metal_step(rng, 610)),
    ("KitRung2", "rung_2.wav", lambda rng: metal_step(rng, 690)),
    ("KitJump", "jump.wav", jump),
    ("KitLand", "land.wav", land),
    ("KitRifleShot", "rifle_shot.wav", rifle_shot),
    ("KitSlugShot", "slug_shot.wav", slug_shot),
    ("KitLauncher", "launcher.wav", launcher),
    ("KitBow", "bow.wav", bow),
    ("KitReload", "reload.wav", reload),
    ("KitImpactHard", "impact_hard.wav", lambda rng: impact(rng, 3500)),
    ("KitImpactSoft", "impact_soft.wav", lambda rng: impact(rng, 700)),
    ("KitImpactMetal", "impact_metal.wav", lambda rng: metal_step(rng, 1200)),
    ("KitPain", "pain.wav", pain),
    ("KitDeath", "death.wav", death),
    ("KitRespawn", "respawn.wav", respawn),
    ("KitCrash", "crash.wav", crash),
    ("KitRocketFlight", "rocket_flight.wav", rocket_flight),
    ("KitKnifeSwing", "knife_swing.wav", swing),
    ("KitPickup", "pickup.wav", pickup),
    ("KitGrenadeBounce", "grenade_bounce.wav", grenade_bounce),
    ("KitShellHit", "shell_hit.wav", lambda rng: normalised(metal_step(rng, 3100)[:frames(0.12)], 0.3)),
]


def main():
    clips = []
    for index, (name, file, make) in enumerate(SOUNDS):
        signal = make(random.Random(5000 + index))
        write_wav(os.path.join(ASSETS, "sounds", "kit", file), faded_out(signal))
        clips.append({"class": "AudioClip", "name": name, "fields": {"file": "sounds/kit/" + file}})
    with open(os.path.join(ASSETS, "assets", "kit_sounds.json"), "w") as f:
        json.dump({"assets": clips}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
