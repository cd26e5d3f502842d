#!/usr/bin/env python3
"""Draws the kit level's pictures (assets/textures/Kit*.png): the ground's two
layers, walls, metal, wood, the barrel, the targets and the bullet-hole atlas.
Every picture is made here from value noise with a fixed seed, so each run
writes the same files. tools/kit_scene.py declares the texture assets. Run
this after changing a picture:

    python3 tools/make_kit_textures.py
"""
import math
import random

from make_textures import write_png


def value_noise(size, cells, seed):
    """A tiling noise field in [0, 1]: random values on a cells x cells grid, smoothly interpolated."""
    rng = random.Random(seed)
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = x * cells / size, y * cells / size
        x0, y0 = int(fx) % cells, int(fy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        tx, ty = fx - int(fx), fy - int(fy)
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        top = grid[y0][x0] * (1 - tx) + grid[y0][x1] * tx
        bottom = grid[y1][x0] * (1 - tx) + grid[y1][x1] * tx
        return top * (1 - ty) + bottom * ty
    return at


def octaves(size, seed, cells=(4, 8, 16, 32)):
    fields = [value_noise(size, c, seed + i) for i, c in enumerate(cells)]
    weights = [0.5 ** i for i in range(len(cells))]
    total = sum(weights)
    return lambda x, y: sum(w * f(x, y) for w, f in zip(weights, fields)) / total


def mix(a, b, t):
    return tuple(round(p + (q - p) * max(0.0, min(1.0, t))) for p, q in zip(a, b))


def picture(name, size, shade):
    """shade(x, y) -> (r, g, b) or (r, g, b, a) for each pixel, rows top to bottom."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            c = shade(x, y)
            row.append(c if len(c) == 4 else (*c, 255))
        rows.append(row)
    write_png(name, size, size, rows)


def grass():
    n, fine = octaves(128, 10), value_noise(128, 64, 19)
    picture("KitGrass", 128, lambda x, y: mix((58, 92, 40), (104, 140, 62), 1.6 * n(x, y) - 0.3 + 0.25 * fine(x, y)))


def dirt():
    n, pebbles = octaves(128, 30), value_noise(128, 48, 37)
    def shade(x, y):
        base = mix((96, 72, 48), (146, 118, 82), 1.5 * n(x, y) - 0.25)
        return mix(base, (170, 160, 140), (pebbles(x, y) - 0.78) * 6)
    picture("KitDirt", 128, shade)


def concrete():
    n = octaves(128, 50)
    def shade(x, y):
        c = mix((120, 120, 116), (168, 166, 160), 1.4 * n(x, y) - 0.2)
        # Form-work seams every 32 pixels.
        return mix(c, (84, 84, 82), 0.8 if x % 64 in (0, 1) or y % 32 == 0 else 0)
    picture("KitConcrete", 128, shade)


def metal():
    n, streak = octaves(64, 70), value_noise(64, 32, 77)
    picture("KitMetal", 64, lambda x, y: mix((70, 78, 86), (130, 138, 146), n(x, y) + 0.3 * streak(x, y * 0.1) - 0.2))


def wood():
    n = octaves(64, 90)
    def shade(x, y):
        grain = 0.5 + 0.5 * math.sin(x * 0.35 + 6 * n(x, y))
        c = mix((104, 68, 36), (156, 108, 62), grain)
        return mix(c, (60, 38, 20), 0.9 if y % 16 == 0 else 0)  # planks
    picture("KitWood", 64, shade)


def barrel():
    n = octaves(64, 110)
    def shade(x, y):
        c = mix((150, 30, 24), (196, 52, 36), n(x, y))
        if 14 <= y <= 17 or 46 <= y <= 49:  # the hoops
            return mix(c, (60, 60, 64), 0.8)
        if 26 <= y <= 37 and 20 <= x <= 44:  # a warning band
            return mix((220, 190, 40), (30, 30, 30), 1.0 if (x + y) % 8 < 4 else 0.0)
        return c
    picture("KitBarrel", 64, shade)


def target():
    """Rings on a pale board."""
    def shade(x, y):
        d = math.hypot(x - 31.5, y - 31.5) / 32
        ring = int(d * 5)
        return (200, 40, 30) if ring % 2 == 0 and d < 1 else (236, 230, 214)
    picture("KitTarget", 64, shade)


def bullet_holes():
    """A 2 x 2 atlas of dark holes with a lighter rim, on transparency."""
    rng = random.Random(130)
    centres = [(32 + 64 * i + rng.uniform(-3, 3), 32 + 64 * j + rng.uniform(-3, 3)) for j in range(2) for i in range(2)]
    radii = [rng.uniform(7, 11) for _ in centres]
    def shade(x, y):
        cx, cy = centres[(y // 64) * 2 + x // 64]
        r = radii[(y // 64) * 2 + x // 64]
        d = math.hypot(x - cx, y - cy)
        if d < r:
            return (20, 18, 16, 255)
        if d < r * 2.2:
            return (60, 56, 50, round(200 * (1 - (d - r) / (r * 1.2))))
        return (0, 0, 0, 0)
    picture("KitBulletHoles", 128, shade)


def icon(name, boxes):
    """A 32 x 32 white-on-clear HUD icon made of (x0, y0, x1, y1) boxes, y down."""
    def shade(x, y):
        inside = any(x0 <= x < x1 and y0 <= y < y1 for x0, y0, x1, y1 in boxes)
        return (255, 255, 255, 255) if inside else (0, 0, 0, 0)
    picture(name, 32, shade)


def hud_icons():
    """The fire modes (one round, a row of them) and the ammunition kinds."""
    icon("KitModeSingle", [(13, 6, 19, 26)])
    icon("KitModeAuto", [(3, 6, 9, 26), (13, 6, 19, 26), (23, 6, 29, 26)])
    icon("KitAmmoRifle", [(12, 4, 20, 10), (11, 10, 21, 28)])
    icon("KitAmmoSlug", [(9, 4, 23, 12), (8, 12, 24, 28)])
    icon("KitAmmoRocket", [(13, 2, 19, 6), (11, 6, 21, 24), (7, 20, 11, 30), (21, 20, 25, 30)])
    icon("KitAmmoBolt", [(15, 2, 17, 30), (12, 4, 20, 8), (12, 24, 14, 30), (18, 24, 20, 30)])


def main():
    for draw in (grass, dirt, concrete, metal, wood, barrel, target, bullet_holes, hud_icons):
        draw()


if __name__ == "__main__":
    main()
