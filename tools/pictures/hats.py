"""Wardrobe icons of the hats, one per hat id, drawn as the hat sits on a head (0..100 box)."""

from raster import Canvas, hex_color as H, with_alpha, arc_points

OUT = H("#1F2430")
WHITE = H("#FFFFFF")
GOLD = H("#FACC15")


def outlined(c, shape, *args, color, width=3.0):
    """Draws a filled shape with a dark outline by drawing it grown first."""
    shape(c, *args, grow=width, color=OUT)
    shape(c, *args, grow=0, color=color)


def dome(c, cx, base, rx, ry, grow=0, color=OUT):
    pts = arc_points(cx, base, 1, 180, 360, 24)
    pts = [(cx + (x - cx) * (rx + grow), base + (y - base) * (ry + grow)) for x, y in pts]
    pts += [(cx + rx + grow, base + grow), (cx - rx - grow, base + grow)]
    c.polygon(pts, color)


def band(c, x0, y0, x1, y1, radius, color):
    c.rrect(x0 - 2.5, y0 - 2.5, x1 + 2.5, y1 + 2.5, radius + 2, OUT)
    c.rrect(x0, y0, x1, y1, radius, color)


def hat_00(c):  # Headband
    band(c, 16, 44, 84, 58, 6, H("#EF4444"))
    c.line(80, 50, 92, 64, 7, H("#EF4444"))
    c.line(80, 50, 94, 52, 7, H("#DC2626"))


def hat_01(c):  # Baseball Cap
    outlined(c, dome, 48, 62, 30, 30, color=H("#2563EB"))
    band(c, 56, 58, 92, 66, 4, H("#1D4ED8"))
    c.circle(48, 32, 3.5, H("#1D4ED8"))


def hat_02(c):  # Beanie
    outlined(c, dome, 50, 62, 32, 32, color=H("#16A34A"))
    for x in range(26, 76, 8):
        c.line(x, 40, x, 58, 2.5, with_alpha(H("#14532D"), 0.5))
    band(c, 16, 56, 84, 70, 6, H("#22C55E"))
    c.circle(50, 24, 9, OUT)
    c.circle(50, 24, 7, WHITE)


def hat_03(c):  # Top Hat
    band(c, 30, 16, 70, 64, 3, H("#111827"))
    c.rect(30, 50, 70, 58, H("#B91C1C"))
    band(c, 14, 62, 86, 70, 4, H("#111827"))


def hat_04(c):  # Cowboy Hat
    c.ellipse(50, 66, 44, 12, OUT)
    c.ellipse(50, 66, 41, 9, H("#A16207"))
    c.polygon([(28, 64), (32, 34), (44, 30), (50, 36), (56, 30), (68, 34), (72, 64)], OUT)
    c.polygon([(31, 62), (34, 37), (44, 33), (50, 39), (56, 33), (66, 37), (69, 62)], H("#CA8A04"))
    c.rect(31, 54, 69, 60, H("#78350F"))


def hat_05(c):  # Crown
    pts = [(18, 70), (18, 34), (34, 52), (50, 24), (66, 52), (82, 34), (82, 70)]
    c.polygon([(x + (x - 50) * 0.06, y + (y - 50) * 0.08) for x, y in pts], OUT)
    c.polygon(pts, GOLD)
    c.rect(18, 60, 82, 70, H("#EAB308"))
    for x, col in ((32, "#EF4444"), (50, "#3B82F6"), (68, "#22C55E")):
        c.circle(x, 65, 4, H(col))
    for x, y in ((18, 34), (50, 24), (82, 34)):
        c.circle(x, y, 4, H("#FDE68A"))


def hat_06(c):  # Viking Helmet
    for side in (-1, 1):
        pts = [(50 + side * 26, 52), (50 + side * 34, 44), (50 + side * 44, 30), (50 + side * 42, 16),
               (50 + side * 36, 34), (50 + side * 28, 42)]
        c.polygon([(x + 1.5 * side, y) for x, y in pts], OUT)
        c.polygon(pts, H("#FEF3C7"))
    outlined(c, dome, 50, 64, 30, 32, color=H("#9CA3AF"))
    band(c, 18, 58, 82, 68, 3, H("#6B7280"))
    c.rect(47, 32, 53, 60, H("#6B7280"))


def hat_07(c):  # Chef Hat
    for x, y, r in ((34, 36, 15), (50, 28, 17), (66, 36, 15)):
        c.circle(x, y, r + 3, OUT)
    for x, y, r in ((34, 36, 15), (50, 28, 17), (66, 36, 15)):
        c.circle(x, y, r, WHITE)
    band(c, 28, 42, 72, 68, 4, H("#F3F4F6"))


def hat_08(c):  # Party Hat
    c.polygon([(26, 72), (50, 10), (74, 72)], OUT)
    c.polygon([(30, 69), (50, 16), (70, 69)], H("#EC4899"))
    for y, col in ((34, "#FDE047"), (50, "#38BDF8"), (62, "#FDE047")):
        half = (y - 16) * 20 / 53
        c.line(50 - half, y, 50 + half, y, 4, H(col))
    c.circle(50, 12, 7, OUT)
    c.circle(50, 12, 5, H("#FDE047"))


def hat_09(c):  # Pirate Hat
    pts = [(10, 60), (24, 38), (50, 30), (76, 38), (90, 60), (50, 68)]
    c.polygon([(x + (x - 50) * 0.05, y + (y - 50) * 0.12) for x, y in pts], OUT)
    c.polygon(pts, H("#111827"))
    c.line(18, 58, 82, 58, 3, H("#FACC15"))
    c.circle(50, 46, 7, WHITE)
    c.line(44, 56, 56, 52, 2.5, WHITE)
    c.line(44, 52, 56, 56, 2.5, WHITE)


def hat_10(c):  # Wizard Hat
    c.ellipse(50, 70, 42, 10, OUT)
    c.ellipse(50, 70, 39, 7, H("#312E81"))
    c.polygon([(26, 70), (62, 6), (74, 70)], OUT)
    c.polygon([(30, 68), (61, 12), (71, 68)], H("#4338CA"))
    c.star(52, 46, 7, 3, GOLD)
    c.star(60, 28, 4.5, 2, GOLD)


def hat_11(c):  # Santa Hat
    c.polygon([(22, 66), (46, 18), (82, 36), (78, 66)], OUT)
    c.polygon([(25, 64), (47, 22), (78, 38), (75, 64)], H("#DC2626"))
    c.circle(84, 40, 8, OUT)
    c.circle(84, 40, 6, WHITE)
    band(c, 18, 60, 82, 72, 6, WHITE)


def hat_12(c):  # Bunny Ears
    for x, rot in ((36, -10), (64, 10)):
        c.ellipse(x, 34, 11, 28, OUT, rot)
        c.ellipse(x, 34, 8.5, 25.5, WHITE, rot)
        c.ellipse(x, 36, 4.5, 18, H("#F9A8D4"), rot)
    band(c, 20, 60, 80, 68, 4, H("#F472B6"))


def hat_13(c):  # Cat Ears
    for side in (-1, 1):
        pts = [(50 + side * 12, 62), (50 + side * 34, 22), (50 + side * 36, 62)]
        c.polygon([(x + side * 1.5, y + 2) for x, y in pts], OUT)
        c.polygon(pts, H("#374151"))
        c.polygon([(50 + side * 19, 58), (50 + side * 32, 32), (50 + side * 31, 58)], H("#F9A8D4"))
    band(c, 16, 58, 84, 66, 4, H("#374151"))


def hat_14(c):  # Halo
    c.ellipse(50, 40, 34, 12, with_alpha(GOLD, 0.35))
    c.ellipse(50, 40, 30, 9, OUT)
    c.ellipse(50, 40, 28, 7.5, GOLD)
    c.ellipse(50, 40, 20, 3.5, with_alpha(WHITE, 0.0))
    c.ellipse(50, 40, 21, 4, H("#FEF9C3"))


def hat_15(c):  # Devil Horns
    for side in (-1, 1):
        pts = [(50 + side * 14, 62), (50 + side * 30, 60), (50 + side * 40, 40), (50 + side * 38, 16),
               (50 + side * 30, 40)]
        c.polygon([(x + side * 1.5, y + 1) for x, y in pts], OUT)
        c.polygon(pts, H("#DC2626"))
    band(c, 16, 58, 84, 66, 4, H("#111827"))


def hat_16(c):  # Propeller Cap
    outlined(c, dome, 50, 64, 30, 28, color=H("#F59E0B"))
    c.polygon([(50, 36), (50, 64), (20, 64)], H("#EF4444"))
    c.polygon([(50, 36), (50, 64), (80, 64)], H("#3B82F6"))
    c.line(50, 36, 50, 24, 4, OUT)
    c.ellipse(36, 22, 14, 4, OUT)
    c.ellipse(64, 22, 14, 4, OUT)
    c.ellipse(36, 22, 12, 2.5, H("#FDE047"))
    c.ellipse(64, 22, 12, 2.5, H("#22C55E"))
    c.circle(50, 22, 4, H("#111827"))


def hat_17(c):  # Sombrero
    c.ellipse(50, 64, 48, 14, OUT)
    c.ellipse(50, 64, 45, 11, H("#EAB308"))
    c.ellipse(50, 66, 22, 6, H("#CA8A04"))
    outlined(c, dome, 50, 64, 20, 34, color=H("#FACC15"))
    for x, col in ((38, "#EF4444"), (50, "#22C55E"), (62, "#EF4444")):
        c.circle(x, 56, 3.5, H(col))


def hat_18(c):  # Graduation Cap
    outlined(c, dome, 50, 66, 24, 20, color=H("#111827"))
    c.polygon([(8, 38), (50, 22), (92, 38), (50, 54)], OUT)
    c.polygon([(13, 38), (50, 25), (87, 38), (50, 51)], H("#1F2937"))
    c.circle(50, 38, 3, GOLD)
    c.polyline([(50, 38), (76, 46), (78, 64)], 3, GOLD)
    c.rect(75, 62, 81, 72, GOLD)


def hat_19(c):  # Knight Helmet
    c.rrect(20, 18, 80, 84, 26, OUT)
    c.rrect(23, 21, 77, 81, 23, H("#9CA3AF"))
    c.rrect(28, 46, 72, 54, 3, H("#111827"))
    c.line(50, 58, 50, 76, 4, H("#6B7280"))
    c.ellipse(56, 14, 16, 7, OUT, -15)
    c.ellipse(56, 14, 14, 5, H("#EF4444"), -15)


def hat_20(c):  # Flower Crown
    c.ellipse(50, 56, 38, 10, OUT)
    c.ellipse(50, 56, 36, 8, H("#16A34A"))
    c.ellipse(50, 56, 28, 3, H("#15803D"))
    for x, y, col in ((18, 54, "#F472B6"), (34, 48, "#FDE047"), (50, 46, "#F87171"), (66, 48, "#A78BFA"),
                      (82, 54, "#F472B6")):
        for k in range(5):
            import math
            a = math.radians(k * 72)
            c.circle(x + 5 * math.cos(a), y + 5 * math.sin(a), 4, H(col))
        c.circle(x, y, 3, H("#FEF3C7"))


def hat_21(c):  # Samurai Helmet
    c.polygon([(10, 70), (20, 56), (80, 56), (90, 70)], OUT)
    c.polygon([(14, 68), (22, 58), (78, 58), (86, 68)], H("#7F1D1D"))
    outlined(c, dome, 50, 60, 28, 30, color=H("#1F2937"))
    c.polyline([(30, 38), (50, 50), (70, 38)], 5, GOLD)
    c.polygon([(28, 34), (36, 38), (20, 12)], GOLD)
    c.polygon([(72, 34), (64, 38), (80, 12)], GOLD)
    c.circle(50, 48, 5, H("#DC2626"))


def hat_22(c):  # Fez
    c.polygon([(28, 70), (34, 26), (66, 26), (72, 70)], OUT)
    c.polygon([(31, 67), (37, 29), (63, 29), (69, 67)], H("#B91C1C"))
    c.polyline([(50, 28), (62, 34), (66, 56)], 3, OUT)
    c.circle(66, 58, 4, H("#111827"))


def hat_23(c):  # Bowler Hat
    c.ellipse(50, 64, 40, 9, OUT)
    c.ellipse(50, 64, 37, 6.5, H("#111827"))
    outlined(c, dome, 50, 62, 26, 30, color=H("#1F2937"))
    c.rect(24, 54, 76, 60, H("#4B5563"))
    c.ellipse(40, 42, 8, 4, with_alpha(WHITE, 0.25), -20)


def hat_24(c):  # Antlers
    brown = H("#92400E")
    for side in (-1, 1):
        main = [(50 + side * 12, 66), (50 + side * 22, 46), (50 + side * 34, 26), (50 + side * 40, 10)]
        tines = [[(50 + side * 22, 46), (50 + side * 36, 44), (50 + side * 44, 36)],
                 [(50 + side * 30, 32), (50 + side * 24, 18)],
                 [(50 + side * 34, 26), (50 + side * 46, 20)]]
        c.polyline(main, 9, OUT)
        for t in tines:
            c.polyline(t, 8, OUT)
        c.polyline(main, 6, brown)
        for t in tines:
            c.polyline(t, 5, brown)
    band(c, 22, 62, 78, 70, 4, H("#78350F"))


DESIGNS = {i: globals()["hat_%02d" % i] for i in range(25)}


def hat_picture(hat_id):
    c = Canvas(96, 96, 0.96)
    DESIGNS[hat_id](c)
    return c
