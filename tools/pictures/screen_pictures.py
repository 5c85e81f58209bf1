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


def lock(size=64):
    """A padlock on a dark disc: the mark of a wardrobe item not owned yet."""
    c = Canvas(size, size, size / 100.0)
    c.circle(50, 50, 48, INK)
    c.ring(50, 40, 17, 9, H("#CBD5E1"))
    c.rect(33, 40, 67, 42, INK)
    c.rrect(28, 42, 72, 78, 7, H("#FACC15"))
    c.circle(50, 56, 6, INK)
    c.rect(47, 58, 53, 69, INK)
    return c


def check(size=64):
    """A white tick on a green disc: the item is worn."""
    c = Canvas(size, size, size / 100.0)
    c.circle(50, 50, 48, H("#14532D"))
    c.circle(50, 50, 42, H("#22C55E"))
    c.polyline([(29, 52), (44, 67), (72, 36)], 11, WHITE)
    return c


def heart(size=64):
    """Health."""
    c = Canvas(size, size, size / 100.0)
    for grow, color in ((6, INK), (0, H("#F43F5E"))):
        c.circle(32, 38, 20 + grow, color)
        c.circle(68, 38, 20 + grow, color)
        c.polygon([(13 - grow, 45), (87 + grow, 45), (50, 88 + grow)], color)
    c.circle(31, 33, 7, with_alpha(WHITE, 0.55))
    return c


def attack(size=64):
    """Attack: a short blade with a gold guard."""
    c = Canvas(size, size, size / 100.0)
    c.line(24, 76, 78, 22, 20, INK)
    c.line(28, 72, 76, 24, 11, H("#E2E8F0"))
    c.line(16, 62, 38, 84, 16, INK)
    c.line(19, 65, 35, 81, 9, H("#F59E0B"))
    c.line(12, 88, 22, 78, 12, INK)
    return c


def hanger(size=128):
    """The wardrobe button: a shirt on a hanger."""
    c = Canvas(size, size, size / 100.0)
    c.ring(50, 18, 9, 4, WHITE)
    c.line(50, 27, 50, 33, 5, WHITE)
    for grow, color in ((5, INK), (0, WHITE)):
        c.polygon([(35 - grow, 30 - grow), (65 + grow, 30 - grow), (90 + grow, 46), (80 + grow, 60 + grow),
                   (70, 54), (70 + grow, 88 + grow), (30 - grow, 88 + grow), (30, 54), (20 - grow, 60 + grow),
                   (10 - grow, 46)], color)
    c.polygon([(42, 30), (58, 30), (50, 40)], INK)
    c.rect(46, 50, 54, 56, H("#F59E0B"))
    return c


WHEEL_COLOURS = ("#EF4444", "#F59E0B", "#22C55E", "#3B82F6", "#A855F7", "#EC4899", "#14B8A6", "#FACC15")


def wheel(size=128):
    """The lucky spin button: a prize wheel with a pointer."""
    c = Canvas(size, size, size / 100.0)
    c.circle(50, 54, 44, INK)
    for k, colour in enumerate(WHEEL_COLOURS):
        a0 = math.radians(k * 45 - 90)
        pts = [(50, 54)]
        for j in range(7):
            a = a0 + math.radians(45) * j / 6
            pts.append((50 + 38 * math.cos(a), 54 + 38 * math.sin(a)))
        c.polygon(pts, H(colour))
    c.circle(50, 54, 9, WHITE)
    c.circle(50, 54, 5, INK)
    c.polygon([(38, 2), (62, 2), (50, 22)], INK)
    c.polygon([(42, 5), (58, 5), (50, 17)], H("#FACC15"))
    return c


PICTURES.update({
    "sprites/screens/lock.png": lock,
    "sprites/screens/check.png": check,
    "sprites/screens/heart.png": heart,
    "sprites/screens/attack.png": attack,
    "sprites/screens/wardrobe.png": hanger,
    "sprites/screens/wheel.png": wheel,
})
