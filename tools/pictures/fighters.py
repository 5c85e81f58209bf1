"""Colour swatches, portraits (avatars) and full-figure icons of the plain colours and the
skin sets. Designs are written in a 0..100 box."""

from raster import Canvas, hex_color as H, mix, with_alpha, circle_points, star_points

OUTLINE = H("#1F2430")
WHITE = H("#FFFFFF")
SKIN = H("#F2D2B0")

# Plain colours: main, dark, light.
COLOURS = {
    "Red": ("#EF4444", "#7F1D1D", "#FECACA"),
    "Blue": ("#3B82F6", "#1E3A8A", "#BFDBFE"),
    "Yellow": ("#FACC15", "#854D0E", "#FEF9C3"),
    "Purple": ("#9B5DE5", "#4C1D95", "#E9D5FF"),
}

# Skin sets: family, head/body colour, backdrop, accessory.
SETS = {
    "Ninja": ("Blue", "#1E293B", "#93C5FD"),
    "Frost": ("Blue", "#A5F3FC", "#E0F2FE"),
    "Astronaut": ("Blue", "#F8FAFC", "#1E3A8A"),
    "Jinx": ("Purple", "#C084FC", "#F5D0FE"),
    "Wizard": ("Purple", "#7C3AED", "#DDD6FE"),
    "Vampire": ("Purple", "#EDE9FE", "#3B0764"),
    "Samurai": ("Red", "#DC2626", "#FEE2E2"),
    "Pirate": ("Red", "#B91C1C", "#BAE6FD"),
    "Devil": ("Red", "#991B1B", "#FDBA74"),
    "Pharaoh": ("Yellow", "#EAB308", "#FDE68A"),
    "Bee": ("Yellow", "#FACC15", "#D9F99D"),
    "Knight": ("Yellow", "#CA8A04", "#E5E7EB"),
}


def darker(color, t=0.55):
    return mix(color, (0, 0, 0, 1), t)


def swatch(main, dark):
    c = Canvas(96, 96, 0.96)
    c.rrect(6, 6, 94, 94, 20, dark)
    c.rrect(11, 11, 89, 89, 16, main)
    c.ellipse(38, 30, 22, 10, with_alpha(WHITE, 0.35), -20)
    return c


def eyes(c, hx, hy, r, look=1.0, angry=False):
    for side in (-1, 1):
        ex = hx + side * r * 0.36
        c.ellipse(ex, hy, r * 0.2, r * 0.27, WHITE)
        c.circle(ex + r * 0.07 * look, hy + r * 0.03, r * 0.12, OUTLINE)
        if angry:
            c.line(ex - r * 0.22, hy - r * 0.42 - side * r * 0.08, ex + r * 0.22, hy - r * 0.42 + side * r * 0.08,
                   r * 0.12, OUTLINE)


def smile(c, hx, hy, r):
    pts = [(hx - r * 0.28, hy + r * 0.42), (hx - r * 0.1, hy + r * 0.54), (hx + r * 0.1, hy + r * 0.54),
           (hx + r * 0.28, hy + r * 0.42)]
    c.polyline(pts, r * 0.1, OUTLINE)


def head(c, hx, hy, r, color, face=True, angry=False):
    c.circle(hx, hy, r + r * 0.12, OUTLINE)
    c.circle(hx, hy, r, color)
    c.ellipse(hx - r * 0.35, hy - r * 0.45, r * 0.35, r * 0.18, with_alpha(WHITE, 0.3), -25)
    if face:
        eyes(c, hx, hy, r, angry=angry)
        smile(c, hx, hy, r)


# ---- set accessories, around a head at (hx, hy) of radius r -----------------------------------

def behind(c, name, hx, hy, r):
    """Parts drawn before the head."""
    if name == "Jinx":
        for side in (-1, 1):
            x0 = hx + side * r * 0.85
            c.line(x0, hy, x0 + side * r * 0.5, hy + r * 2.0, r * 0.42, OUTLINE)
            c.line(x0, hy, x0 + side * r * 0.5, hy + r * 2.0, r * 0.3, H("#2563EB"))
            for k in (0.6, 1.1, 1.6):
                c.circle(x0 + side * r * 0.25 * k, hy + r * 1.2 * k, r * 0.12, H("#F472B6"))
    elif name == "Pharaoh":
        pts = [(hx - r * 1.05, hy - r * 0.6), (hx + r * 1.05, hy - r * 0.6), (hx + r * 1.45, hy + r * 1.6),
               (hx - r * 1.45, hy + r * 1.6)]
        c.polygon(pts, OUTLINE)
        c.polygon([(x * 0.96 + hx * 0.04, y * 0.97 + hy * 0.03) for x, y in pts], H("#F59E0B"))
        for k in range(5):
            y = hy - r * 0.3 + k * r * 0.4
            c.line(hx - r * 1.3, y, hx + r * 1.3, y, r * 0.14, H("#1D4ED8"))
    elif name == "Astronaut":
        c.circle(hx, hy, r * 1.45, with_alpha(H("#E2E8F0"), 0.9))
        c.circle(hx, hy, r * 1.3, with_alpha(H("#0F172A"), 0.85))
    elif name == "Bee":
        for side in (-1, 1):
            c.ellipse(hx + side * r * 1.2, hy + r * 0.9, r * 0.7, r * 0.42, with_alpha(H("#E0F2FE"), 0.85),
                      side * 30)
    elif name == "Vampire":
        for side in (-1, 1):
            c.polygon([(hx + side * r * 0.4, hy + r * 0.7), (hx + side * r * 1.6, hy - r * 0.2),
                       (hx + side * r * 1.3, hy + r * 1.6)], H("#7F1D1D"))


def front(c, name, hx, hy, r):
    """Parts drawn over the head."""
    if name == "Ninja":
        c.rrect(hx - r * 0.95, hy - r * 0.32, hx + r * 0.95, hy + r * 0.32, r * 0.2, SKIN)
        eyes(c, hx, hy, r * 0.9, angry=True)
        c.line(hx + r * 0.8, hy - r * 0.5, hx + r * 1.6, hy - r * 0.1, r * 0.2, H("#2563EB"))
        c.line(hx + r * 0.8, hy - r * 0.5, hx + r * 1.5, hy + r * 0.35, r * 0.2, H("#2563EB"))
        c.line(hx - r * 0.9, hy - r * 0.5, hx + r * 0.9, hy - r * 0.5, r * 0.22, H("#2563EB"))
    elif name == "Frost":
        for k, (dx, h) in enumerate([(-0.6, 0.7), (-0.3, 1.0), (0.0, 1.3), (0.3, 1.0), (0.6, 0.7)]):
            x = hx + dx * r
            base = hy - r * (0.82 - abs(dx) * 0.35)
            col = WHITE if k % 2 == 0 else H("#67E8F9")
            c.polygon([(x - r * 0.16, base), (x, base - r * h), (x + r * 0.16, base)], col)
        eyes(c, hx, hy + r * 0.05, r)
        smile(c, hx, hy, r)
    elif name == "Astronaut":
        c.ring(hx, hy, r * 1.45, r * 1.3, H("#F8FAFC"))
        c.ellipse(hx - r * 0.5, hy - r * 0.7, r * 0.45, r * 0.2, with_alpha(WHITE, 0.5), -30)
        c.line(hx + r * 0.9, hy - r * 1.1, hx + r * 1.3, hy - r * 1.7, r * 0.12, H("#CBD5E1"))
        c.circle(hx + r * 1.3, hy - r * 1.7, r * 0.18, H("#EF4444"))
    elif name == "Jinx":
        c.polygon([(hx - r * 1.0, hy - r * 0.1), (hx - r * 0.8, hy - r * 0.9), (hx, hy - r * 1.15),
                   (hx + r * 0.8, hy - r * 0.9), (hx + r * 1.0, hy - r * 0.1), (hx + r * 0.5, hy - r * 0.55),
                   (hx + r * 0.1, hy - r * 0.3), (hx - r * 0.3, hy - r * 0.6)], H("#1D4ED8"))
        c.ellipse(hx - r * 0.36, hy + r * 0.05, r * 0.2, r * 0.27, H("#F9A8D4"))
        c.ellipse(hx + r * 0.36, hy + r * 0.05, r * 0.2, r * 0.27, H("#F9A8D4"))
        c.circle(hx - r * 0.3, hy + r * 0.08, r * 0.1, OUTLINE)
        c.circle(hx + r * 0.42, hy + r * 0.08, r * 0.1, OUTLINE)
    elif name == "Wizard":
        c.polygon([(hx - r * 0.3, hy + r * 0.35), (hx + r * 0.3, hy + r * 0.35), (hx + r * 0.7, hy + r * 0.6),
                   (hx, hy + r * 1.6), (hx - r * 0.7, hy + r * 0.6)], H("#F8FAFC"))
        c.ellipse(hx, hy - r * 0.75, r * 1.35, r * 0.28, H("#312E81"))
        c.polygon([(hx - r * 0.85, hy - r * 0.8), (hx + r * 0.85, hy - r * 0.8), (hx + r * 0.3, hy - r * 2.4)],
                  H("#4338CA"))
        c.star(hx - r * 0.1, hy - r * 1.3, r * 0.25, r * 0.1, H("#FDE047"))
        c.star(hx + r * 0.3, hy - r * 1.85, r * 0.15, r * 0.06, H("#FDE047"))
    elif name == "Vampire":
        c.polygon([(hx - r * 1.02, hy - r * 0.1), (hx - r * 0.9, hy - r * 0.8), (hx, hy - r * 1.15),
                   (hx + r * 0.9, hy - r * 0.8), (hx + r * 1.02, hy - r * 0.1), (hx + r * 0.4, hy - r * 0.55),
                   (hx, hy - r * 0.25), (hx - r * 0.4, hy - r * 0.55)], H("#111827"))
        for side in (-1, 1):
            x = hx + side * r * 0.12
            c.polygon([(x - r * 0.07, hy + r * 0.47), (x + r * 0.07, hy + r * 0.47), (x, hy + r * 0.7)], WHITE)
    elif name == "Samurai":
        c.circle(hx + r * 0.1, hy - r * 1.15, r * 0.3, OUTLINE)
        c.rect(hx - r * 0.95, hy - r * 0.62, hx + r * 0.95, hy - r * 0.36, WHITE)
        c.circle(hx, hy - r * 0.49, r * 0.12, H("#DC2626"))
    elif name == "Pirate":
        c.polygon([(hx - r * 1.02, hy - r * 0.25), (hx - r * 0.7, hy - r * 0.95), (hx, hy - r * 1.15),
                   (hx + r * 0.7, hy - r * 0.95), (hx + r * 1.02, hy - r * 0.25)], H("#1F2937"))
        for k in range(-2, 3):
            c.circle(hx + k * r * 0.35, hy - r * 0.65, r * 0.07, WHITE)
        c.line(hx + r * 0.9, hy - r * 0.5, hx + r * 1.4, hy + r * 0.1, r * 0.18, H("#1F2937"))
        c.line(hx - r * 0.95, hy - r * 0.35, hx + r * 0.95, hy + r * 0.1, r * 0.08, OUTLINE)
        c.circle(hx + r * 0.36, hy + r * 0.02, r * 0.26, OUTLINE)
    elif name == "Devil":
        for side in (-1, 1):
            x = hx + side * r * 0.55
            c.polygon([(x - r * 0.25, hy - r * 0.75), (x + r * 0.25, hy - r * 0.85),
                       (x + side * r * 0.45, hy - r * 1.6)], H("#FDE68A"))
        c.polygon([(hx - r * 0.18, hy + r * 0.75), (hx + r * 0.18, hy + r * 0.75), (hx, hy + r * 1.15)], OUTLINE)
    elif name == "Pharaoh":
        c.rect(hx - r * 1.0, hy - r * 0.75, hx + r * 1.0, hy - r * 0.5, H("#FDE047"))
        c.polygon([(hx - r * 0.12, hy - r * 0.8), (hx + r * 0.12, hy - r * 0.8), (hx, hy - r * 1.2)], H("#16A34A"))
        c.line(hx - r * 0.6, hy - r * 0.02, hx - r * 0.2, hy - r * 0.02, r * 0.07, OUTLINE)
        c.line(hx + r * 0.2, hy - r * 0.02, hx + r * 0.6, hy - r * 0.02, r * 0.07, OUTLINE)
    elif name == "Bee":
        for side in (-1, 1):
            c.line(hx + side * r * 0.3, hy - r * 0.9, hx + side * r * 0.7, hy - r * 1.6, r * 0.1, OUTLINE)
            c.circle(hx + side * r * 0.7, hy - r * 1.6, r * 0.16, OUTLINE)
        c.line(hx - r * 0.9, hy - r * 0.55, hx + r * 0.9, hy - r * 0.55, r * 0.16, with_alpha(OUTLINE, 0.85))
    elif name == "Knight":
        c.rrect(hx - r * 1.02, hy - r * 1.05, hx + r * 1.02, hy + r * 0.95, r * 0.45, H("#9CA3AF"))
        c.rrect(hx - r * 0.8, hy - r * 0.18, hx + r * 0.8, hy + r * 0.08, r * 0.1, OUTLINE)
        c.line(hx, hy + r * 0.2, hx, hy + r * 0.8, r * 0.1, H("#6B7280"))
        c.ellipse(hx + r * 0.1, hy - r * 1.35, r * 0.55, r * 0.28, H("#FACC15"), -15)


def avatar(body_hex, backdrop_hex, set_name=None, family_dark=None, size=128):
    body = H(body_hex)
    c = Canvas(size, size, size / 100)
    c.circle(50, 50, 48, H(backdrop_hex))
    hx, hy, r = 50, 44, 20
    if set_name:
        behind(c, set_name, hx, hy, r)
    # Shoulders: the fighter's thick limbs in its colour.
    c.ellipse(50, 96, 33, 24, OUTLINE)
    c.ellipse(50, 96, 30, 21, body)
    face = set_name not in ("Ninja", "Jinx", "Knight", "Frost")
    head(c, hx, hy, r, body, face=face, angry=set_name in ("Devil", "Samurai"))
    if set_name:
        front(c, set_name, hx, hy, r)
    c.mask([circle_points(50, 50, 48, 96)])
    c.ring(50, 50, 48, 45, family_dark or darker(body))
    return c


def figure(body_hex, set_name=None):
    """A full standing fighter for the set's wardrobe icon."""
    body = H(body_hex)
    c = Canvas(96, 96, 0.96)
    limbs = [((50, 42), (50, 64)), ((50, 46), (33, 58)), ((50, 46), (67, 58)), ((50, 64), (40, 88)),
             ((50, 64), (60, 88))]
    hx, hy, r = 50, 26, 12
    if set_name:
        behind(c, set_name, hx, hy, r)
    for a, b in limbs:
        c.line(a[0], a[1], b[0], b[1], 11, OUTLINE)
    for a, b in limbs:
        c.line(a[0], a[1], b[0], b[1], 7.5, body)
    face = set_name not in ("Ninja", "Jinx", "Knight", "Frost")
    head(c, hx, hy, r, body, face=face, angry=set_name in ("Devil", "Samurai"))
    if set_name:
        front(c, set_name, hx, hy, r)
    return c


def colour_pictures():
    """(swatch, avatar) canvases per colour name."""
    out = {}
    for name, (main, dark, light) in COLOURS.items():
        out[name] = (swatch(H(main), H(dark)), avatar(main, light, None, H(dark)))
    return out


def set_pictures():
    """(avatar, icon) canvases per set name."""
    out = {}
    for name, (family, body, backdrop) in SETS.items():
        dark = H(COLOURS[family][1])
        out[name] = (avatar(body, backdrop, name, dark), figure(body, name))
    return out


__all__ = ["colour_pictures", "set_pictures", "COLOURS", "SETS", "star_points"]
