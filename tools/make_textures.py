#!/usr/bin/env python3
"""Draws the game's pictures (assets/textures/*.png): the item icons, the
round joystick parts, the hit marker and the scope's lens. The window finds
a texture asset's image by its name (textures/<name>.png); tools/make_scenes.py
declares the assets. Run this after changing a picture:

    python3 tools/make_textures.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures")


def write_png(name, width, height, pixels):
    """pixels: rows top to bottom, each a list of (r, g, b, a) bytes."""
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, name + ".png"), "wb") as f:
        f.write(png)


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


def coverage(distance, pixel):
    """How much of a pixel lies inside a shape at that signed distance (negative inside)."""
    return min(1.0, max(0.0, 0.5 - distance / pixel))


def render(name, size, layers):
    """layers: (signed distance function of (x, y) in [0, 1] with y up, colour, alpha), painted in order."""
    pixel = 1.0 / size
    rows = []
    for row in range(size):
        y = 1 - (row + 0.5) * pixel
        line = []
        for column in range(size):
            x = (column + 0.5) * pixel
            r = g = b = a = 0.0
            for shape, colour, alpha in layers:
                k = coverage(shape(x, y), pixel) * alpha
                if k <= 0:
                    continue
                # "Over" compositing with straight alpha.
                out = k + a * (1 - k)
                r, g, b = ((c * k + old * a * (1 - k)) / out for c, old in zip(colour, (r, g, b)))
                a = out
            line.append((round(r), round(g), round(b), round(a * 255)))
        rows.append(line)
    write_png(name, size, size, rows)


# --- Shapes as signed distances (negative inside) ----------------------------------------

def box(x0, y0, x1, y1):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    return lambda x, y: max(abs(x - cx) - hx, abs(y - cy) - hy)


def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def ring(cx, cy, radius, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - width / 2


def ellipse(cx, cy, rx, ry):
    # Scaled distance: close enough to the true one for edges a pixel wide.
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def segment(x0, y0, x1, y1, width):
    def d(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) - width / 2
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def outside(shape):
    return lambda x, y: -shape(x, y)


def main():
    white = (255, 255, 255)
    # Icons: one silhouette per item kind, in the kind's own colours.
    render("RifleIcon", 64, [
        (union(box(0.08, 0.50, 0.94, 0.57), box(0.30, 0.44, 0.70, 0.62)), rgb("#C8CCD2"), 1),
        (union(box(0.06, 0.36, 0.30, 0.58), segment(0.10, 0.38, 0.30, 0.46, 0.06)), rgb("#B07840"), 1),
        (union(box(0.48, 0.24, 0.56, 0.45), box(0.62, 0.30, 0.68, 0.45)), rgb("#8E949C"), 1),
        (box(0.36, 0.64, 0.56, 0.68), rgb("#8E949C"), 1),
    ])
    render("PistolIcon", 64, [
        (box(0.18, 0.56, 0.82, 0.72), rgb("#A8B0F4"), 1),
        (union(segment(0.66, 0.56, 0.60, 0.24, 0.16)), rgb("#6C74C0"), 1),
        (ring(0.50, 0.50, 0.07, 0.03), rgb("#6C74C0"), 1),
    ])
    render("GrenadeIcon", 64, [
        (ellipse(0.50, 0.42, 0.24, 0.30), rgb("#62A844"), 1),
        (union(box(0.26, 0.40, 0.74, 0.43), box(0.485, 0.13, 0.515, 0.71)), rgb("#3E7028"), 1),
        (box(0.42, 0.70, 0.58, 0.80), rgb("#A0A4A8"), 1),
        (segment(0.58, 0.78, 0.74, 0.56, 0.05), rgb("#A0A4A8"), 1),
        (ring(0.36, 0.82, 0.06, 0.025), rgb("#D0D4D8"), 1),
    ])
    # Round joystick parts, tinted by their images: a filled disc, and a
    # base whose rim stands out from its body.
    render("Disc", 128, [(circle(0.5, 0.5, 0.48), white, 1)])
    render("StickBase", 128, [(circle(0.5, 0.5, 0.48), white, 0.45), (ring(0.5, 0.5, 0.465, 0.03), white, 1)])
    # The hit marker: four ticks round the middle, pointing at it.
    ticks = [segment(0.5 + sx * 0.18, 0.5 + sy * 0.18, 0.5 + sx * 0.42, 0.5 + sy * 0.42, 0.09)
             for sx in (-1, 1) for sy in (-1, 1)]
    render("HitMarker", 64, [(union(*ticks), white, 1)])
    # The scope: dark round the lens, a rim, and a fine reticle with a gap in the middle.
    reticle = union(box(0.02, 0.4975, 0.46, 0.5025), box(0.54, 0.4975, 0.98, 0.5025),
                    box(0.4975, 0.02, 0.5025, 0.46), box(0.4975, 0.54, 0.5025, 0.98))
    black = (0, 0, 0)
    render("ScopeLens", 512, [(outside(circle(0.5, 0.5, 0.49)), black, 1), (ring(0.5, 0.5, 0.49, 0.012), black, 1),
                              (reticle, black, 0.85), (circle(0.5, 0.5, 0.004), (220, 30, 30), 1)])


if __name__ == "__main__":
    main()
