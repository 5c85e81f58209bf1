"""The end-of-match and chest screens' pictures: the lit and unlit cups, the video badge of the
advertisement buttons, the rating star, the glow behind a prize and the burst of an opening
chest. Designs use a 0..100 box, y down."""

import math

from raster import Canvas, hex_color as H, with_alpha

INK = H("#0F172A")
WHITE = H("#FFFFFF")


def cup(lit, size=256):
    """A big two-handled cup on a plinth: gold with a shine when lit, slate when not."""
    c = Canvas(size, size, size / 100.0)
    if lit:
        rim, body, shade, shine = H("#7C4A03"), H("#FACC15"), H("#EAB308"), with_alpha(WHITE, 0.55)
    else:
        rim, body, shade, shine = H("#1E293B"), H("#94A3B8"), H("#64748B"), with_alpha(WHITE, 0.25)
    for grow, color in ((4.5, rim), (0, body)):
        c.polygon([(22 - grow, 10 - grow), (78 + grow, 10 - grow), (74 + grow, 42 + grow), (58, 58),
                   (42, 58), (26 - grow, 42 + grow)], color)
        c.ring(22, 26, 13 + grow, 6.5 - grow * 0.45, color)
        c.ring(78, 26, 13 + grow, 6.5 - grow * 0.45, color)
        c.rect(43 - grow / 2, 56, 57 + grow / 2, 72, color)
        c.rrect(30 - grow, 72 - grow, 70 + grow, 80 + grow, 3, color)
        c.rrect(24 - grow, 80 - grow, 76 + grow, 92 + grow, 4, color)
    # The shaded right half and the plinth's band.
    c.polygon([(56, 12), (76, 12), (72, 41), (58, 55), (52, 56)], shade)
    c.rect(26, 83, 74, 89, shade)
    c.polygon([(30, 14), (38, 14), (36, 40), (32, 36)], shine)
    if lit:
        c.star(50, 32, 10, 4.4, H("#FFF7CC"))
    return c


def video_badge(size=96):
    """A white film frame with a play triangle: the sign on buttons paid by an advertisement."""
    c = Canvas(size, size, size / 100.0)
    c.rrect(8, 20, 92, 80, 12, INK)
    c.rrect(13, 25, 87, 75, 9, WHITE)
    c.polygon([(40, 36), (40, 64), (66, 50)], INK)
    return c


def star(size=96):
    c = Canvas(size, size, size / 100.0)
    c.star(50, 53, 47, 21, H("#A16207"))
    c.star(50, 53, 40, 17, H("#FACC15"))
    c.star(44, 46, 14, 6, with_alpha(WHITE, 0.5))
    return c


def glow(size=256):
    """Soft rays round a bright middle, drawn behind a prize (turned slowly by the screen)."""
    c = Canvas(size, size, size / 100.0)
    for k in range(12):
        a = math.radians(k * 30)
        b = math.radians(k * 30 + 11)
        c.polygon([(50, 50), (50 + 50 * math.cos(a), 50 + 50 * math.sin(a)),
                   (50 + 50 * math.cos(b), 50 + 50 * math.sin(b))], with_alpha(H("#FFF3B0"), 0.35))
    for r, a in ((34, 0.10), (26, 0.16), (18, 0.24), (10, 0.32)):
        c.circle(50, 50, r, with_alpha(H("#FFFBEB"), a))
    return c


def burst(size=256):
    """Sparks flying out of an opening chest: gold dots and short streaks on a ring."""
    c = Canvas(size, size, size / 100.0)
    for k in range(16):
        a = math.radians(k * 22.5 + (7 if k % 2 else 0))
        r0, r1 = (30, 46) if k % 2 == 0 else (24, 38)
        c.line(50 + r0 * math.cos(a), 50 + r0 * math.sin(a), 50 + r1 * math.cos(a), 50 + r1 * math.sin(a),
               3.2, with_alpha(H("#FDE68A"), 0.95))
        c.circle(50 + (r1 + 4) * math.cos(a), 50 + (r1 + 4) * math.sin(a), 2.2, with_alpha(WHITE, 0.9))
    return c


PICTURES = {
    "sprites/screens/cup_on.png": lambda: cup(True),
    "sprites/screens/cup_off.png": lambda: cup(False),
    "sprites/screens/video.png": video_badge,
    "sprites/screens/star.png": star,
    "sprites/screens/glow.png": glow,
    "sprites/screens/burst.png": burst,
}
