"""Tile pictures and sky backdrops for the arenas, drawn pixel by pixel (standard library only).

Tiles are 32 x 32 with simple shading and seamless edges where they repeat (ground, dirt,
stone, lava). Skies are 480 x 270 gradients with a sun or moon, clouds or stars and far
hills; the game stretches them over the screen.
"""

import math
import struct
import zlib

TILE = 32


# ---- PNG -------------------------------------------------------------------------------

def png_bytes(width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) floats in 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((_byte(r), _byte(g), _byte(b), _byte(a)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def _byte(v):
    return max(0, min(255, int(round(v * 255))))


# ---- helpers ---------------------------------------------------------------------------

def hexc(text, a=1.0):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4)) + (a,)


def mix(c1, c2, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(c1, c2))


def shade(c, f):
    return (min(1.0, c[0] * f), min(1.0, c[1] * f), min(1.0, c[2] * f), c[3])


def over(dst, src):
    """src drawn over dst (straight alpha)."""
    sa = src[3]
    da = dst[3] * (1 - sa)
    a = sa + da
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * sa + dst[i] * da) / a for i in range(3)) + (a,)


def noise(x, y, seed, period=TILE):
    """Deterministic value in 0..1 per integer cell, repeating every `period` pixels."""
    x %= period
    y %= period
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def smooth_noise(x, y, seed, cell, period=TILE):
    """Bilinear value noise with cells of `cell` pixels, tileable over `period`."""
    gx, gy = x / cell, y / cell
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = gx - x0, gy - y0
    p = period // cell

    def v(i, j):
        return noise(i % p, j % p, seed, period=p)

    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    top = v(x0, y0) * (1 - fx) + v(x0 + 1, y0) * fx
    bot = v(x0, y0 + 1) * (1 - fx) + v(x0 + 1, y0 + 1) * fx
    return top * (1 - fy) + bot * fy


def coverage(inside, x, y, samples=4):
    """Fraction of a pixel's samples for which inside(px, py) holds."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                hits += 1
    return hits / float(samples * samples)


def canvas(w, h, fill=(0.0, 0.0, 0.0, 0.0)):
    return [[fill for _ in range(w)] for _ in range(h)]


# ---- tiles -----------------------------------------------------------------------------

DIRT = hexc("#8B5A2B")
DIRT_DARK = hexc("#6B4220")
GRASS = hexc("#5CB85C")
GRASS_LIGHT = hexc("#8EE07A")
GRASS_DARK = hexc("#3C8D40")
STONE = hexc("#8A939E")
MORTAR = hexc("#4B535D")
LAVA_HOT = hexc("#FFD54A")
LAVA = hexc("#FF7A1A")
LAVA_DEEP = hexc("#C62A0E")
METAL = hexc("#D5DBE3")
METAL_DARK = hexc("#6C7683")
WOOD = hexc("#B7793F")
WOOD_DARK = hexc("#7A4A22")
OUTLINE = hexc("#2A2F3A")


def dirt_pixel(x, y):
    n = smooth_noise(x, y, 3, 8)
    c = mix(DIRT, DIRT_DARK, 0.25 + 0.5 * n)
    if noise(x, y, 11) > 0.93:
        c = shade(c, 0.72)
    elif noise(x, y, 17) > 0.96:
        c = shade(c, 1.25)
    return c


def tile_dirt():
    return [[dirt_pixel(x, y) for x in range(TILE)] for y in range(TILE)]


def tile_grass():
    img = tile_dirt()
    for y in range(TILE):
        for x in range(TILE):
            # A wavy lower edge of the turf, repeating across tiles.
            edge = 9 + 2.0 * math.sin(x / TILE * 2 * math.pi * 2) + 1.2 * math.sin(x / TILE * 2 * math.pi * 5 + 1)
            if y < edge:
                t = y / edge
                c = mix(GRASS_LIGHT, GRASS, min(1.0, t * 2.5)) if y > 1 else GRASS_LIGHT
                if y >= edge - 2:
                    c = GRASS_DARK
                img[y][x] = c
            elif y < edge + 2:
                img[y][x] = shade(img[y][x], 0.75)  # shadow under the turf
    return img


def tile_stone():
    img = canvas(TILE, TILE)
    for y in range(TILE):
        row = y // 16
        for x in range(TILE):
            bx = (x + (8 if row % 2 else 0)) % 16
            by = y % 16
            if by in (0, 15) or bx in (0, 15):
                c = MORTAR
            else:
                n = smooth_noise(x, y, 5, 8)
                c = shade(STONE, 0.9 + 0.2 * n)
                if by <= 2 or bx <= 1:
                    c = shade(c, 1.18)  # lit top-left bevel
                elif by >= 13 or bx >= 14:
                    c = shade(c, 0.78)
            img[y][x] = c
    return img


def tile_lava(surface=True):
    img = canvas(TILE, TILE)
    bubbles = [(7, 17, 2.6), (22, 24, 3.2), (15, 28, 1.8), (27, 12, 1.6)]
    for y in range(TILE):
        for x in range(TILE):
            n = smooth_noise(x, y, 9, 8)
            if surface:
                c = mix(LAVA, LAVA_DEEP, y / TILE * 0.8 + 0.25 * n)
            else:
                c = mix(LAVA_DEEP, shade(LAVA_DEEP, 0.8), 0.3 + 0.5 * n)
            wave = 4 + 1.5 * math.sin(x / TILE * 2 * math.pi * 2)
            if surface and y < wave:
                c = mix(LAVA_HOT, LAVA, y / max(wave, 1))
            for bx, by, r in bubbles:
                d = math.hypot(x + 0.5 - bx, y + 0.5 - by)
                if d < r:
                    c = mix(LAVA_HOT if surface else LAVA, c, d / r)
            img[y][x] = c
    return img


def tile_trap():
    img = canvas(TILE, TILE)
    for y in range(TILE):
        for x in range(TILE):
            c = (0.0, 0.0, 0.0, 0.0)
            if y >= 24:
                c = shade(METAL_DARK, 0.9 if y < 30 else 0.7)
                if y == 24:
                    c = shade(METAL_DARK, 1.3)
            for i in range(4):
                cx = 4 + i * 8

                def inside(px, py, cx=cx):
                    return 6 <= py <= 24 and abs(px - cx) <= (py - 6) * 3.6 / 18

                cov = coverage(inside, x, y)
                if cov > 0:
                    lit = x + 0.5 < cx
                    spike = METAL if lit else shade(METAL, 0.72)
                    c = over(c, spike[:3] + (cov,))
            img[y][x] = c
    return img


def tile_die():
    img = canvas(TILE, TILE)
    for y in range(TILE):
        for x in range(TILE):
            c = mix(hexc("#1B1030"), hexc("#3A1F5C"), smooth_noise(x, y, 21, 8))
            if (x + y) % 8 == 0:
                c = shade(c, 1.4)
            img[y][x] = c
    return img


def tile_wood():
    img = canvas(TILE, TILE)
    for y in range(TILE):
        for x in range(TILE):
            if y < 3 or y > 12:
                c = (0.0, 0.0, 0.0, 0.0)
                if y > 12 and y < 16 and (x % 16) in (3, 4, 11, 12):
                    c = WOOD_DARK  # posts under the plank
                img[y][x] = c
                continue
            grain = 0.85 + 0.15 * math.sin((x + 3 * math.sin(y)) / 3.0)
            c = shade(WOOD, grain)
            if y == 3:
                c = shade(WOOD, 1.25)
            if y == 12 or x % 16 == 0:
                c = WOOD_DARK
            img[y][x] = c
    return img


def tile_marker(color, arrow):
    """Navigation tiles: a tinted square with an arrow (seen in the map editor only)."""
    img = canvas(TILE, TILE)
    for y in range(TILE):
        for x in range(TILE):
            edge = x < 2 or y < 2 or x >= TILE - 2 or y >= TILE - 2
            img[y][x] = color[:3] + (0.85 if edge else 0.35,)

    def up(px, py):
        return (6 <= py <= 14 and abs(px - 16) <= (py - 6) * 1.1) or (abs(px - 16) < 3 and 14 <= py <= 26)

    def fall(px, py):
        u, v = (px - 16) + (py - 16), (py - 16) - (px - 16)
        return (abs(v) < 3 and -12 < u < 4) or (u >= 4 and u <= 12 and abs(v) <= (12 - u) * 1.1)

    def back(px, py):
        return (abs(py - 16) < 3 and 10 <= px <= 26) or (px >= 5 and px <= 12 and abs(py - 16) <= (px - 5) * 1.1)

    shape = {"up": up, "fall": fall, "back": back}[arrow]
    for y in range(TILE):
        for x in range(TILE):
            cov = coverage(shape, x, y)
            if cov > 0:
                img[y][x] = over(img[y][x], (1.0, 1.0, 1.0, cov))
    return img


TILES = {
    # file name: (tile name, picture)
    "ground_top": ("ground_top", tile_grass),
    "ground": ("ground", tile_dirt),
    "platform": ("platform", tile_wood),
    "wall": ("wall", tile_stone),
    "lava": ("lava", tile_lava),
    "lava_deep": ("lava_deep", lambda: tile_lava(surface=False)),
    "trap": ("trap", tile_trap),
    "die": ("die", tile_die),
    "nav_jump": ("jump", lambda: tile_marker(hexc("#2FBF71"), "up")),
    "nav_jump_fall": ("jump_fall", lambda: tile_marker(hexc("#F2B233"), "fall")),
    "nav_back": ("back", lambda: tile_marker(hexc("#E5484D"), "back")),
}


# ---- skies -----------------------------------------------------------------------------

SKY_W, SKY_H = 480, 270


def gradient(stops, t):
    for i in range(len(stops) - 1):
        t0, c0 = stops[i]
        t1, c1 = stops[i + 1]
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0)
    return stops[-1][1]


def hills(img, base, amplitude, color, seed, freq):
    for x in range(SKY_W):
        h = base + amplitude * (0.6 * math.sin(x / SKY_W * math.pi * freq + seed) +
                                0.4 * math.sin(x / SKY_W * math.pi * freq * 2.3 + seed * 1.7))
        top = SKY_H - h
        for y in range(max(0, int(top) - 1), SKY_H):
            cov = max(0.0, min(1.0, y + 1 - top))
            img[y][x] = over(img[y][x], color[:3] + (cov * color[3],))


def glow(img, cx, cy, radius, color, halo):
    for y in range(max(0, int(cy - halo)), min(SKY_H, int(cy + halo) + 1)):
        for x in range(max(0, int(cx - halo)), min(SKY_W, int(cx + halo) + 1)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d < radius:
                a = min(1.0, radius - d)
                img[y][x] = over(img[y][x], color[:3] + (a,))
            elif d < halo:
                a = 0.35 * (1 - (d - radius) / (halo - radius)) ** 2
                img[y][x] = over(img[y][x], color[:3] + (a,))


def cloud(img, cx, cy, scale, color):
    puffs = [(-1.6, 0.3, 0.9), (-0.7, -0.3, 1.2), (0.4, -0.5, 1.3), (1.4, 0.1, 1.0), (0.0, 0.4, 1.1)]
    for y in range(max(0, int(cy - 2 * scale)), min(SKY_H, int(cy + 2 * scale))):
        for x in range(max(0, int(cx - 3.5 * scale)), min(SKY_W, int(cx + 3.5 * scale))):
            inside = 0.0
            for px, py, r in puffs:
                d = math.hypot(x + 0.5 - (cx + px * scale), y + 0.5 - (cy + py * scale)) / (r * scale)
                inside = max(inside, min(1.0, (1 - d) * scale * 0.8))
            if inside > 0:
                shadeF = 1.0 - 0.12 * max(0.0, (y - cy) / scale)
                img[y][x] = over(img[y][x], shade(color, shadeF)[:3] + (inside * color[3],))


def stars(img, count, seed):
    for i in range(count):
        x = int(noise(i, 1, seed, 100000) * SKY_W)
        y = int(noise(i, 2, seed, 100000) * SKY_H * 0.7)
        b = 0.4 + 0.6 * noise(i, 3, seed, 100000)
        img[y][x] = over(img[y][x], (1.0, 1.0, 0.95, b))
        if b > 0.9:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if 0 <= x + dx < SKY_W and 0 <= y + dy < SKY_H:
                    img[y + dy][x + dx] = over(img[y + dy][x + dx], (1.0, 1.0, 0.95, 0.35))


def sky(stops):
    return [[gradient(stops, y / (SKY_H - 1)) for _ in range(SKY_W)] for y in range(SKY_H)]


def sky_day():
    img = sky([(0, hexc("#3D8BE0")), (0.65, hexc("#8CC8F5")), (1, hexc("#D8F0FF"))])
    glow(img, 390, 58, 22, hexc("#FFF6C8"), 70)
    for cx, cy, s in ((90, 60, 14), (250, 40, 10), (330, 105, 12), (40, 140, 8)):
        cloud(img, cx, cy, s, hexc("#FFFFFF", 0.95))
    hills(img, 70, 14, hexc("#9CCFA5"), 0.3, 3)
    hills(img, 45, 10, hexc("#6FB57C"), 1.9, 5)
    return img


def sky_sunset():
    img = sky([(0, hexc("#2B1B4A")), (0.45, hexc("#A4306B")), (0.8, hexc("#F27B4B")), (1, hexc("#FFC46B"))])
    glow(img, 160, 205, 34, hexc("#FFE08A"), 110)
    for cx, cy, s in ((330, 70, 12), (420, 120, 9), (70, 95, 10)):
        cloud(img, cx, cy, s, hexc("#F5A3B5", 0.75))
    hills(img, 60, 16, hexc("#5B2A58"), 2.2, 3)
    hills(img, 38, 9, hexc("#3A1B3F"), 0.7, 6)
    return img


def sky_night():
    img = sky([(0, hexc("#070B1F")), (0.6, hexc("#18244D")), (1, hexc("#34487A"))])
    stars(img, 260, 7)
    glow(img, 110, 62, 18, hexc("#F4F1DE"), 60)
    # A crescent: cover part of the disk with the sky colour.
    for y in range(30, 95):
        for x in range(80, 145):
            d = math.hypot(x + 0.5 - 118, y + 0.5 - 56)
            if d < 16:
                img[y][x] = over(img[y][x], gradient([(0, hexc("#070B1F")), (0.6, hexc("#18244D"))], y / SKY_H)[:3] +
                                 (min(1.0, 16 - d),))
    hills(img, 55, 12, hexc("#1E2B52"), 1.1, 4)
    hills(img, 32, 8, hexc("#121A38"), 2.5, 7)
    return img


def sky_dawn():
    img = sky([(0, hexc("#7FB8E8")), (0.55, hexc("#C9D8F0")), (0.85, hexc("#F7D6D0")), (1, hexc("#FCE7C8"))])
    glow(img, 300, 230, 28, hexc("#FFF1D0"), 95)
    for cx, cy, s in ((120, 80, 11), (400, 55, 9), (220, 125, 8)):
        cloud(img, cx, cy, s, hexc("#FFFFFF", 0.8))
    hills(img, 66, 12, hexc("#A9BFD9"), 0.9, 4)
    hills(img, 40, 9, hexc("#8FA9C6"), 2.9, 6)
    return img


SKIES = {
    "sky_day": sky_day,
    "sky_sunset": sky_sunset,
    "sky_night": sky_night,
    "sky_dawn": sky_dawn,
}
