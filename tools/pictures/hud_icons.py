"""The match HUD's pictures: the round button face and the white control icons (arrows, jump,
throw), the stopwatch of the clock and the trophy of the win counts. Designs use a 0..100 box,
y down; icons are white with a dark outline so they read on any arena."""

import math

from raster import Canvas, hex_color as H, with_alpha, arc_points

INK = H("#0F172A")
WHITE = H("#FFFFFF")
GOLD = H("#FACC15")
GOLD_DARK = H("#A16207")


def _outlined(c, shapes, width=4.0):
    """Each shape is ('poly', points) or ('line', x0, y0, x1, y1, w) or ('polyline', points, w):
    drawn first grown in ink, then in white."""
    for grow, color in ((width, INK), (0.0, WHITE)):
        for s in shapes:
            if s[0] == "poly":
                pts = s[1]
                if grow:
                    # A stroke around the closed contour, round at the corners.
                    c.polyline(pts + [pts[0]], grow * 2, color)
                    for x, y in pts:
                        c.circle(x, y, grow, color)
                c.polygon(pts, color)
            elif s[0] == "line":
                _, x0, y0, x1, y1, w = s
                c.line(x0, y0, x1, y1, w + grow * 1.6, color)
            elif s[0] == "polyline":
                _, pts, w = s
                c.polyline(pts, w + grow * 1.6, color)
                for x, y in pts[1:-1]:
                    c.circle(x, y, (w + grow * 1.6) / 2, color)


def button_face(size=256):
    """A round button: translucent dark face, a light rim and a soft highlight at the top.
    Tinting the widget colours the whole face."""
    c = Canvas(size, size, size / 100.0)
    c.circle(50, 50, 49.5, with_alpha(WHITE, 0.85))
    c.circle(50, 50, 45.5, with_alpha(H("#1E293B"), 0.62))
    c.circle(50, 54, 42, with_alpha(H("#0B1220"), 0.35))
    c.ellipse(50, 26, 30, 13, with_alpha(WHITE, 0.16))
    return c


def pill_face(w=256, h=96):
    """A rounded panel for the clock and the win counts (tinted per use)."""
    c = Canvas(w, h, 1.0)
    c.rrect(1, 1, w - 1, h - 1, h / 2 - 1, with_alpha(WHITE, 0.9))
    c.rrect(5, 5, w - 5, h - 5, h / 2 - 5, with_alpha(H("#0F172A"), 0.82))
    c.rrect(12, 9, w - 12, h * 0.45, h / 4, with_alpha(WHITE, 0.10))
    return c


def card_face(w=200, h=104):
    """A rounded colour card (the widget's colour shows through): a darker rim, a light top."""
    c = Canvas(w, h, 1.0)
    c.rrect(1, 1, w - 1, h - 1, h / 2 - 1, H("#5B6270"))
    c.rrect(6, 6, w - 6, h - 6, h / 2 - 6, H("#E8EBF0"))
    c.rrect(6, 6, w - 6, h * 0.52, h / 4, H("#FFFFFF"))
    return c


def band(w=8, h=128):
    """A dark band, clear at its top and bottom edges and deepest in the middle (stretched
    behind the start banner)."""
    c = Canvas(w, h, 1.0)
    for y in range(h):
        t = abs((y + 0.5) / h - 0.5) * 2  # 0 in the middle, 1 at the edges
        a = 0.5 * (1 - t * t) ** 1.5
        c.rect(0, y, w, y + 1, with_alpha(H("#050A1A"), a))
    return c


def arrow(right, size=128):
    c = Canvas(size, size, size / 100.0)
    pts = [(28, 38), (52, 38), (52, 20), (82, 50), (52, 80), (52, 62), (28, 62)]
    if not right:
        pts = [(100 - x, y) for x, y in pts]
    _outlined(c, [("poly", pts)])
    return c


def jump(size=128):
    c = Canvas(size, size, size / 100.0)
    _outlined(c, [
        ("poly", [(50, 14), (78, 44), (60, 44), (60, 66), (40, 66), (40, 44), (22, 44)]),
        ("line", 26, 82, 74, 82, 7),
    ])
    return c


def throw(size=128):
    """A weapon leaving the hand: a curved flight path ending in an arrow head."""
    c = Canvas(size, size, size / 100.0)
    path = arc_points(50, 78, 34, 200, 320, 14)
    end = path[-1]
    head_dir = math.radians(320 + 90)
    hx, hy = math.cos(head_dir), math.sin(head_dir)
    px, py = -hy, hx
    tip = (end[0] + hx * 16, end[1] + hy * 16)
    head = [tip, (end[0] + px * 13, end[1] + py * 13), (end[0] - px * 13, end[1] - py * 13)]
    _outlined(c, [("polyline", path, 9), ("poly", head)])
    c.circle(path[0][0], path[0][1], 9, INK)
    c.circle(path[0][0], path[0][1], 6, GOLD)
    return c


def stopwatch(size=96):
    c = Canvas(size, size, size / 100.0)
    c.circle(50, 56, 38, INK)
    c.circle(50, 56, 32, WHITE)
    c.rect(43, 8, 57, 20, INK)
    c.rect(46, 11, 54, 19, WHITE)
    c.line(50, 56, 50, 34, 7, INK)
    c.line(50, 56, 64, 62, 7, INK)
    c.circle(50, 56, 5, H("#EF4444"))
    return c


def trophy(size=64):
    c = Canvas(size, size, size / 100.0)
    for grow, color in ((5, GOLD_DARK), (0, GOLD)):
        c.polygon([(24 - grow, 14 - grow), (76 + grow, 14 - grow), (70 + grow, 46 + grow), (56, 60),
                   (44, 60), (30 - grow, 46 + grow)], color)
        c.ring(24, 30, 14 + grow, 7 - grow * 0.4, color)
        c.ring(76, 30, 14 + grow, 7 - grow * 0.4, color)
        c.rect(44 - grow / 2, 58, 56 + grow / 2, 76, color)
        c.rrect(28 - grow, 76 - grow, 72 + grow, 90 + grow, 4, color)
    c.rect(30, 18, 38, 44, with_alpha(WHITE, 0.45))
    return c


def mark(shape, size=64):
    """A fighter colour's mark: a white shape with a dark rim, tinted by the widget. Each colour
    has its own shape, so the four fighters differ also to a colour-blind eye."""
    from raster import circle_points, star_points
    c = Canvas(size, size, size / 100.0)
    if shape == "circle":
        pts = circle_points(50, 50, 34, 40)
    elif shape == "star":
        pts = star_points(50, 54, 44, 19)
    elif shape == "triangle":
        pts = [(50, 12), (90, 84), (10, 84)]
    else:  # diamond
        pts = [(50, 8), (88, 50), (50, 92), (12, 50)]
    _outlined(c, [("poly", pts)], width=7.0)
    return c


PICTURES = {
    "sprites/hud/button.png": button_face,
    "sprites/hud/pill.png": pill_face,
    "sprites/hud/card.png": card_face,
    "sprites/hud/band.png": band,
    "sprites/hud/arrow_left.png": lambda: arrow(False),
    "sprites/hud/arrow_right.png": lambda: arrow(True),
    "sprites/hud/jump.png": jump,
    "sprites/hud/throw.png": throw,
    "sprites/hud/stopwatch.png": stopwatch,
    "sprites/hud/trophy.png": trophy,
    "sprites/hud/mark_red.png": lambda: mark("circle"),
    "sprites/hud/mark_yellow.png": lambda: mark("star"),
    "sprites/hud/mark_blue.png": lambda: mark("triangle"),
    "sprites/hud/mark_purple.png": lambda: mark("diamond"),
}
