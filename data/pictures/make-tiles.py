#!/usr/bin/python3
"""Draw Kelmos's board background tiles as 24-bit BMP files.

Run: /usr/bin/python3 data/pictures/make-tiles.py
Writes kelmos-N-NAME.bmp next to this script. Standard library only, fixed
seeds, so the output is byte-for-byte repeatable.

Every pattern is built from functions periodic over the tile (integer
frequencies, noise lattices that wrap, shapes drawn with wrap-around), so the
right edge runs into the left and the bottom into the top. Colours stay
muted and mid-to-dark: black words on bright blocks must read over them.
"""

import math
import os
import random
import struct

TAU = 2.0 * math.pi
HERE = os.path.dirname(os.path.abspath(__file__))


# ---------------------------------------------------------------- helpers

def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smooth(t):
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def ramp(stops, t):
    """Piecewise-linear colour ramp over (position, colour) stops."""
    t = clamp(t)
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, (t - p0) / (p1 - p0) if p1 > p0 else 0.0)
    return stops[-1][1]


class WrapNoise:
    """Value noise on an nx*ny lattice that wraps, so it tiles by itself."""

    def __init__(self, rng, nx, ny):
        self.nx, self.ny = nx, ny
        self.g = [[rng.random() for _ in range(nx)] for _ in range(ny)]

    def at(self, u, v):
        fx, fy = u * self.nx, v * self.ny
        ix, iy = math.floor(fx), math.floor(fy)
        tx, ty = smooth(fx - ix), smooth(fy - iy)
        x0, x1 = ix % self.nx, (ix + 1) % self.nx
        y0, y1 = iy % self.ny, (iy + 1) % self.ny
        g = self.g
        top = g[y0][x0] + (g[y0][x1] - g[y0][x0]) * tx
        bot = g[y1][x0] + (g[y1][x1] - g[y1][x0]) * tx
        return top + (bot - top) * ty


class Fbm:
    """Sum of wrapping noise octaves, normalised to 0..1."""

    def __init__(self, rng, cells, gain=0.5):
        self.layers = []
        amp = 1.0
        for nx, ny in cells:
            self.layers.append((WrapNoise(rng, nx, ny), amp))
            amp *= gain
        self.total = sum(a for _, a in self.layers)

    def at(self, u, v):
        return sum(n.at(u, v) * a for n, a in self.layers) / self.total


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0.0, 0.0, 0.0)] * w for _ in range(h)]

    def fill(self, fn):
        w, h = self.w, self.h
        for y in range(h):
            row = self.px[y]
            v = (y + 0.5) / h
            for x in range(w):
                row[x] = fn((x + 0.5) / w, v, x, y)

    def blend(self, x, y, colour, alpha):
        """Blend at a pixel position that wraps around the tile."""
        if alpha <= 0.0:
            return
        x %= self.w
        y %= self.h
        self.px[y][x] = mix(self.px[y][x], colour, clamp(alpha))

    def grain(self, rng, amount):
        # Per-pixel grain has no structure, so it cannot break the seams.
        for row in self.px:
            for x, c in enumerate(row):
                d = (rng.random() - 0.5) * 2.0 * amount
                row[x] = (c[0] + d, c[1] + d, c[2] + d)


def soft_dot(cv, cx, cy, radius, colour, alpha):
    r = int(math.ceil(radius + 1))
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            px, py = int(math.floor(cx)) + dx, int(math.floor(cy)) + dy
            d = math.hypot(px + 0.5 - cx, py + 0.5 - cy)
            cov = clamp(radius + 0.5 - d)
            cv.blend(px, py, colour, alpha * cov * cov)


def leaf(cv, cx, cy, length, width, ang, colour, rib_colour, alpha):
    """Lens-shaped leaf with a darker midrib, wrapped around the tile."""
    ca, sa = math.cos(ang), math.sin(ang)
    r = int(length) + 2
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            px, py = int(cx) + dx, int(cy) + dy
            ox, oy = px + 0.5 - cx, py + 0.5 - cy
            lx, ly = ox * ca + oy * sa, -ox * sa + oy * ca
            if abs(lx) >= length:
                continue
            cov = clamp(width * (1.0 - (lx / length) ** 2) - abs(ly) + 0.5)
            rib = clamp(0.8 - abs(ly)) * (abs(lx) < length * 0.85)
            cv.blend(px, py, mix(colour, rib_colour, 0.5 * rib), alpha * cov)


def write_bmp(path, cv):
    w, h = cv.w, cv.h
    stride = (w * 3 + 3) & ~3
    pad = b"\0" * (stride - w * 3)
    body = bytearray()
    for y in range(h - 1, -1, -1):  # BMP stores the bottom row first
        for r, g, b in cv.px[y]:
            body += bytes((int(round(clamp(b, 0, 255))),
                           int(round(clamp(g, 0, 255))),
                           int(round(clamp(r, 0, 255)))))
        body += pad
    offset = 14 + 40
    head = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body),
                       2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + bytes(body))


# ----------------------------------------------------------------- tiles

def aamu():
    """Dawn: dusty rose fading into peach, with slow low swells."""
    rng = random.Random(1101)
    cv = Canvas(192, 96)
    n = Fbm(rng, [(3, 2), (6, 4), (12, 8)])
    haze = Fbm(rng, [(6, 2), (12, 4)])
    stops = [(0.0, (112, 92, 122)), (0.45, (140, 106, 122)),
             (1.0, (162, 124, 114))]

    def f(u, v, x, y):
        wob = 0.07 * math.sin(TAU * u) + 0.03 * math.sin(TAU * (2 * u + v))
        t = 0.5 + 0.5 * math.cos(TAU * (v + wob + 0.1 * n.at(u, v)))
        c = ramp(stops, 0.75 * smooth(t) + 0.25 * n.at(u, v))
        # Faint lighter haze streaks, like thin morning cloud.
        h = smooth(clamp((haze.at(u, v) - 0.55) / 0.35))
        return mix(c, (176, 142, 128), 0.3 * h)

    cv.fill(f)
    cv.grain(rng, 1.5)
    return cv


def meri():
    """Deep sea: dark blue-teal with faint rippling light lines."""
    rng = random.Random(2202)
    cv = Canvas(128, 128)
    warp = Fbm(rng, [(4, 4), (8, 8)])
    ripple = Fbm(rng, [(4, 4), (8, 8)], gain=0.4)
    depth = Fbm(rng, [(2, 2), (4, 4)])

    def f(u, v, x, y):
        base = mix((14, 36, 66), (26, 72, 96), depth.at(u, v))
        wu = u + 0.08 * (warp.at(u, v) - 0.5)
        wv = v + 0.08 * (warp.at(v, u) - 0.5)
        r = 1.0 - abs(2.0 * ripple.at(wu, wv) - 1.0)  # ridges = light lines
        light = r ** 6
        swell = 0.5 + 0.5 * math.sin(TAU * (3 * v + 0.15 * math.sin(TAU * u)))
        c = mix(base, (60, 120, 140), 0.35 * light)
        return mix(c, (10, 30, 56), 0.18 * swell)

    cv.fill(f)
    cv.grain(rng, 1.5)
    return cv


def metsa():
    """Forest: soft dark canopy of overlapping leaves and dappled light."""
    rng = random.Random(3303)
    cv = Canvas(128, 128)
    shade = Fbm(rng, [(4, 4), (8, 8), (16, 16)], gain=0.6)

    def f(u, v, x, y):
        return ramp([(0.0, (20, 40, 26)), (0.5, (32, 60, 36)),
                     (1.0, (52, 82, 44))], (shade.at(u, v) - 0.2) / 0.6)

    cv.fill(f)
    greens = [(44, 78, 42), (56, 90, 48), (34, 64, 36), (66, 96, 52)]
    for _ in range(70):
        length = rng.uniform(6.0, 10.0)
        leaf(cv, rng.uniform(0, cv.w), rng.uniform(0, cv.h), length,
             length * rng.uniform(0.35, 0.45), rng.uniform(0, math.pi),
             rng.choice(greens), (24, 46, 28), rng.uniform(0.35, 0.55))
    cv.grain(rng, 1.5)
    return cv


def ilta():
    """Evening: indigo to plum dusk with streaky cloud and faint stars."""
    rng = random.Random(4404)
    cv = Canvas(150, 150)  # odd row length keeps the padding path honest
    cloud = Fbm(rng, [(2, 6), (4, 12), (8, 24)])

    def f(u, v, x, y):
        sky = 0.5 + 0.5 * math.cos(TAU * v)
        c = mix((40, 34, 72), (92, 50, 84), smooth(sky))
        k = cloud.at(u, v)
        return mix(c, (110, 72, 100), 0.35 * smooth(clamp((k - 0.45) / 0.4)))

    cv.fill(f)
    for _ in range(14):
        soft_dot(cv, rng.uniform(0, cv.w), rng.uniform(0, cv.h),
                 rng.uniform(0.5, 1.0), (170, 160, 190), rng.uniform(0.3, 0.5))
    cv.grain(rng, 1.5)
    return cv


def talvi():
    """Winter: slate blue snow drifts with soft falling flakes."""
    rng = random.Random(5505)
    cv = Canvas(128, 128)
    drift = Fbm(rng, [(2, 2), (4, 4), (8, 8)])
    frost = Fbm(rng, [(16, 16), (32, 32)])

    def f(u, v, x, y):
        h = 0.1 * math.sin(TAU * u) + 0.06 * math.sin(TAU * 2 * u + 1.0)
        band = 0.5 + 0.5 * math.sin(TAU * (2 * v + h + 0.2 * drift.at(u, v)))
        c = mix((92, 106, 128), (118, 132, 152), smooth(band))
        return mix(c, (132, 142, 160), 0.25 * frost.at(u, v))

    cv.fill(f)
    for _ in range(36):
        soft_dot(cv, rng.uniform(0, cv.w), rng.uniform(0, cv.h),
                 rng.uniform(0.7, 1.8), (176, 186, 202), rng.uniform(0.25, 0.45))
    cv.grain(rng, 1.5)
    return cv


def syksy():
    """Autumn: fallen rust, ochre and red leaves on dark earth."""
    rng = random.Random(6606)
    cv = Canvas(144, 144)
    earth = Fbm(rng, [(4, 4), (8, 8), (16, 16)])

    def f(u, v, x, y):
        return mix((58, 40, 28), (84, 58, 36), earth.at(u, v))

    cv.fill(f)
    colours = [(132, 70, 38), (136, 100, 44), (118, 50, 38), (104, 80, 40)]
    for _ in range(40):
        length = rng.uniform(7.0, 12.0)
        leaf(cv, rng.uniform(0, cv.w), rng.uniform(0, cv.h), length,
             length * rng.uniform(0.38, 0.5), rng.uniform(0, math.pi),
             rng.choice(colours), (70, 40, 26), rng.uniform(0.5, 0.7))
    cv.grain(rng, 2.0)
    return cv


TILES = [("aamu", aamu), ("meri", meri), ("metsa", metsa),
         ("ilta", ilta), ("talvi", talvi), ("syksy", syksy)]


def main():
    for i, (name, make) in enumerate(TILES, 1):
        path = os.path.join(HERE, "kelmos-%d-%s.bmp" % (i, name))
        cv = make()
        write_bmp(path, cv)
        print("%s  %dx%d  %d bytes" % (os.path.basename(path), cv.w, cv.h,
                                       os.path.getsize(path)))


if __name__ == "__main__":
    main()
