"""The menu's and the upgrade screen's pictures: the wardrobe shirt, the upgrade arrow, the
lucky wheel, the sound on and off, the settings cog, the pencil of the name, the close cross,
the sword and heart beside attack and health, and the match history's chart and play sign.
Designs use a 0..100 box, y down; white with a dark
outline like the HUD's icons, the wheel and the stat signs in colour."""

import math

from raster import Canvas, hex_color as H, with_alpha

from hud_icons import _outlined

INK = H("#0F172A")
WHITE = H("#FFFFFF")


def shirt(size=128):
    c = Canvas(size, size, size / 100.0)
    _outlined(c, [("poly", [(34, 18), (42, 24), (58, 24), (66, 18), (88, 32), (80, 48), (70, 43), (70, 84),
                            (30, 84), (30, 43), (20, 48), (12, 32)])])
    c.line(44, 25, 50, 34, 4, INK)
    c.line(56, 25, 50, 34, 4, INK)
    return c


def upgrade_arrow(size=128):
    c = Canvas(size, size, size / 100.0)
    _outlined(c, [("poly", [(50, 12), (82, 46), (62, 46), (62, 72), (38, 72), (38, 46), (18, 46)]),
                  ("line", 34, 86, 66, 86, 7)])
    return c


def wheel(size=128):
    """The lucky wheel: six coloured slices, a gold rim and the pointer on top."""
    c = Canvas(size, size, size / 100.0)
    colours = ["#EF4444", "#F59E0B", "#22C55E", "#3B82F6", "#A855F7", "#EC4899"]
    c.circle(50, 54, 40, INK)
    for k, colour in enumerate(colours):
        a0, a1 = math.radians(k * 60 - 90), math.radians(k * 60 - 30)
        pts = [(50, 54)] + [(50 + 35 * math.cos(a0 + (a1 - a0) * t / 8), 54 + 35 * math.sin(a0 + (a1 - a0) * t / 8))
                            for t in range(9)]
        c.polygon(pts, H(colour))
    c.ring(50, 54, 38, 34, H("#FACC15"))
    c.circle(50, 54, 8, INK)
    c.circle(50, 54, 5, H("#FACC15"))
    for grow, colour in ((3.5, INK), (0, WHITE)):
        c.polygon([(50 - 9 - grow, 6 - grow), (50 + 9 + grow, 6 - grow), (50, 24 + grow)], colour)
    return c


def speaker(on, size=128):
    c = Canvas(size, size, size / 100.0)
    shapes = [("poly", [(16, 38), (32, 38), (52, 20), (52, 80), (32, 62), (16, 62)])]
    if on:
        shapes.append(("polyline", [(62 + 8 * math.cos(math.radians(a)), 50 + 14 * math.sin(math.radians(a)))
                                    for a in range(-60, 61, 15)], 6))
        shapes.append(("polyline", [(64 + 18 * math.cos(math.radians(a)), 50 + 26 * math.sin(math.radians(a)))
                                    for a in range(-60, 61, 10)], 6))
    else:
        shapes.append(("line", 62, 36, 86, 64, 7))
        shapes.append(("line", 86, 36, 62, 64, 7))
    _outlined(c, shapes)
    return c


def cog(size=128):
    """The settings: a wheel of eight teeth around a hole."""
    c = Canvas(size, size, size / 100.0)
    pts = []
    for k in range(8):
        base = math.radians(k * 45)
        for da, r in ((-13, 30), (-8, 42), (8, 42), (13, 30)):
            a = base + math.radians(da)
            pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    _outlined(c, [("poly", pts)])
    c.circle(50, 50, 15, INK)
    return c


def pencil(size=96):
    c = Canvas(size, size, size / 100.0)
    _outlined(c, [("poly", [(70, 14), (86, 30), (38, 78), (18, 84), (24, 62)])])
    c.line(62, 22, 78, 38, 4, INK)
    c.polygon([(18, 84), (24, 70), (32, 78)], INK)
    return c


def cross(size=96):
    c = Canvas(size, size, size / 100.0)
    _outlined(c, [("line", 28, 28, 72, 72, 12), ("line", 72, 28, 28, 72, 12)])
    return c


def sword_sign(size=64):
    c = Canvas(size, size, size / 100.0)
    for grow, blade, guard in ((5, INK, INK), (0, H("#E2E8F0"), H("#F59E0B"))):
        c.polygon([(78 + grow, 10 - grow), (90 + grow, 22 - grow * 0 + grow * 0), (40 + grow * 0.7, 70 + grow),
                   (30 - grow * 0.7, 60 - grow)], blade)
        c.line(22, 52, 48, 78, 9 + grow * 2, guard)
        c.line(30, 70, 14, 86, 8 + grow * 2, guard)
    return c


def heart(size=64):
    c = Canvas(size, size, size / 100.0)
    for grow, colour in ((5, INK), (0, H("#EF4444"))):
        c.circle(33, 38, 20 + grow, colour)
        c.circle(67, 38, 20 + grow, colour)
        c.polygon([(14 - grow, 44), (86 + grow, 44), (50, 88 + grow)], colour)
    c.circle(30, 32, 7, with_alpha(WHITE, 0.5))
    return c


def history_chart(size=128):
    """The match history: four bars in the result colours on a base line."""
    c = Canvas(size, size, size / 100.0)
    bars = [(14, 58, "#22C55E"), (36, 40, "#EF4444"), (58, 22, "#22C55E"), (80, 48, "#F59E0B")]
    for grow, ink in ((5, True), (0, False)):
        for x, top, colour in bars:
            c.polygon([(x - 8 - grow, top - grow), (x + 8 + grow, top - grow), (x + 8 + grow, 84 + grow),
                       (x - 8 - grow, 84 + grow)], INK if ink else H(colour))
    _outlined(c, [("line", 6, 88, 94, 88, 6)])
    return c


def play_triangle(size=96):
    """Watch a replay: a play sign."""
    c = Canvas(size, size, size / 100.0)
    _outlined(c, [("poly", [(30, 18), (82, 50), (30, 82)])], width=5.0)
    return c


PICTURES = {
    "sprites/menu/wardrobe.png": shirt,
    "sprites/menu/upgrade.png": upgrade_arrow,
    "sprites/menu/spin.png": wheel,
    "sprites/menu/sound_on.png": lambda: speaker(True),
    "sprites/menu/sound_off.png": lambda: speaker(False),
    "sprites/menu/pencil.png": pencil,
    "sprites/menu/settings.png": cog,
    "sprites/menu/close.png": cross,
    "sprites/menu/attack.png": sword_sign,
    "sprites/menu/health.png": heart,
    "sprites/menu/history.png": history_chart,
    "sprites/menu/watch.png": play_triangle,
}
