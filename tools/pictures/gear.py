"""Icons of the weapons, the pickups and the special skills (0..100 box)."""

import math

from raster import Canvas, hex_color as H, with_alpha, rotated_rect, star_points

OUT = H("#1F2430")
WHITE = H("#FFFFFF")
GOLD = H("#FACC15")
GOLD_DARK = H("#B45309")

# Swords: blade, blade edge light, guard, grip, blade length factor, curve.
SWORDS = {
    "wood_sword": ("#A16207", "#CA8A04", "#78350F", "#78350F", 1.0),
    "iron_sword": ("#9CA3AF", "#E5E7EB", "#4B5563", "#374151", 1.0),
    "knife_sword": ("#6B7280", "#D1D5DB", "#111827", "#111827", 0.6),
    "sword": ("#CBD5E1", "#F8FAFC", "#1D4ED8", "#1E3A8A", 1.05),
    "ura_sword": ("#7C3AED", "#C4B5FD", "#0F766E", "#134E4A", 1.1),
    "fire_sword": ("#EA580C", "#FDE047", "#7F1D1D", "#450A0A", 1.1),
    "diamond_sword": ("#22D3EE", "#CFFAFE", "#0E7490", "#164E63", 1.15),
    "sword_ad": ("#EAB308", "#FEF08A", "#B45309", "#78350F", 1.1),
}
GUNS = {
    "gun": ("#374151", "#92400E", "#111827"),
    "gun2": ("#E2E8F0", "#38BDF8", "#0F172A"),
    "gun_ad": ("#EAB308", "#FDE68A", "#92400E"),
}
GLOVES = {
    "punch": ("#2563EB", "#93C5FD", "#F8FAFC"),
    "punch2": ("#1F2937", "#FACC15", "#FACC15"),
    "punch_ad": ("#EAB308", "#FEF9C3", "#B45309"),
}


def along(x0, y0, x1, y1, t):
    return (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)


def sword(c, blade, edge, guard, grip, length):
    # The blade runs from the guard (lower left) to the tip (upper right).
    gx, gy = 32, 68
    tx, ty = gx + 47 * length, gy - 47 * length
    ux, uy = (tx - gx), (ty - gy)
    n = math.hypot(ux, uy)
    ux, uy = ux / n, uy / n
    px, py = -uy, ux
    w = 7
    tip = (tx + ux * 6, ty + uy * 6)
    blade_pts = [(gx + px * w, gy + py * w), (tx + px * w, ty + py * w), tip, (tx - px * w, ty - py * w),
                 (gx - px * w, gy - py * w)]
    grown = [(x + (x - (gx + tx) / 2) * 0.06, y + (y - (gy + ty) / 2) * 0.06) for x, y in blade_pts]
    c.polygon(grown, OUT)
    c.polygon(blade_pts, H(blade))
    c.polygon([(gx + px * 2, gy + py * 2), (tx + px * 2, ty + py * 2), tip, (tx + px * w * 0.8, ty + py * w * 0.8),
               (gx + px * w * 0.8, gy + py * w * 0.8)], H(edge))
    # Grip, guard, pommel.
    ex, ey = gx - ux * 20, gy - uy * 20
    c.line(gx, gy, ex, ey, 10, OUT)
    c.line(gx, gy, ex, ey, 6.5, H(grip))
    c.line(gx + px * 15, gy + py * 15, gx - px * 15, gy - py * 15, 11, OUT)
    c.line(gx + px * 14, gy + py * 14, gx - px * 14, gy - py * 14, 7, H(guard))
    c.circle(ex - ux * 3, ey - uy * 3, 6.5, OUT)
    c.circle(ex - ux * 3, ey - uy * 3, 4.5, H(guard))


def flames(c):
    for x, y, s in ((60, 28, 1.0), (72, 18, 0.8), (50, 40, 0.7)):
        c.polygon([(x - 6 * s, y + 6 * s), (x, y - 12 * s), (x + 6 * s, y + 6 * s)], with_alpha(H("#F97316"), 0.9))
        c.polygon([(x - 3 * s, y + 5 * s), (x, y - 5 * s), (x + 3 * s, y + 5 * s)], H("#FDE047"))


def sparkle(c, x, y, s):
    c.polygon([(x, y - s), (x + s * 0.25, y - s * 0.25), (x + s, y), (x + s * 0.25, y + s * 0.25), (x, y + s),
               (x - s * 0.25, y + s * 0.25), (x - s, y), (x - s * 0.25, y - s * 0.25)], WHITE)


def gun(c, body, accent, dark, laser=False):
    # Stock, body, barrel, magazine, grip.
    if laser:
        c.rrect(10, 40, 80, 58, 8, OUT)
        c.rrect(13, 43, 77, 55, 6, H(body))
        c.rrect(70, 45, 94, 53, 3, OUT)
        c.rrect(72, 46.5, 92, 51.5, 2, H(accent))
        c.circle(94, 49, 5, with_alpha(H(accent), 0.6))
        c.rect(24, 46, 60, 50, H(accent))
        c.polygon([(36, 54), (48, 54), (44, 74), (34, 74)], OUT)
        c.polygon([(38, 56), (46, 56), (42.5, 71), (36.5, 71)], H(dark))
        return
    c.polygon([(6, 44), (26, 42), (28, 56), (10, 62)], OUT)
    c.polygon([(9, 46), (25, 45), (26, 54), (12, 59)], H(accent))
    c.rrect(24, 38, 70, 56, 3, OUT)
    c.rrect(27, 41, 67, 53, 2, H(body))
    c.rect(66, 42, 94, 49, OUT)
    c.rect(68, 43.5, 92, 47.5, H(dark))
    c.rect(84, 36, 88, 44, OUT)
    c.polygon([(44, 52), (56, 52), (62, 76), (50, 78)], OUT)
    c.polygon([(46.5, 54), (54, 54), (59, 74), (52, 75.5)], H(dark))
    c.polygon([(30, 52), (40, 52), (38, 70), (28, 70)], OUT)
    c.polygon([(32, 54), (38, 54), (36.5, 67.5), (30.5, 67.5)], H(accent))
    c.rect(60, 44, 72, 50, H(accent))


def glove(c, main, light, cuff, bolt=False):
    c.rrect(22, 18, 82, 70, 24, OUT)
    c.rrect(25, 21, 79, 67, 21, H(main))
    c.ellipse(26, 48, 11, 15, OUT, 20)
    c.ellipse(26, 48, 8.5, 12.5, H(main), 20)
    c.ellipse(44, 32, 14, 7, with_alpha(H(light), 0.7), -15)
    c.rrect(30, 64, 76, 86, 5, OUT)
    c.rrect(33, 67, 73, 83, 3, H(cuff))
    if bolt:
        c.polygon([(56, 26), (44, 48), (54, 48), (46, 64), (66, 40), (56, 40), (62, 26)], GOLD)


def fist(c):
    skin = H("#F2D2B0")
    c.rrect(26, 26, 78, 74, 18, OUT)
    c.rrect(29, 29, 75, 71, 15, skin)
    for y in (40, 51, 62):
        c.line(34, y, 62, y, 3, with_alpha(OUT, 0.6))
    c.ellipse(30, 56, 10, 14, OUT, 30)
    c.ellipse(30, 56, 7.5, 11.5, skin, 30)


def weapon_picture(weapon_id):
    c = Canvas(96, 96, 0.96)
    if weapon_id == "default":
        fist(c)
    elif weapon_id in SWORDS:
        sword(c, *SWORDS[weapon_id])
        if weapon_id == "fire_sword":
            flames(c)
        if weapon_id in ("diamond_sword", "sword_ad"):
            sparkle(c, 76, 20, 8)
    elif weapon_id in GUNS:
        gun(c, *GUNS[weapon_id], laser=weapon_id == "gun2")
        if weapon_id == "gun_ad":
            sparkle(c, 84, 28, 7)
    elif weapon_id in GLOVES:
        glove(c, *GLOVES[weapon_id], bolt=weapon_id == "punch2")
        if weapon_id == "punch_ad":
            sparkle(c, 78, 20, 7)
    else:
        raise KeyError("no design for weapon " + weapon_id)
    return c


def apple(golden):
    c = Canvas(96, 96, 0.96)
    body = H("#FACC15") if golden else H("#DC2626")
    shade = H("#CA8A04") if golden else H("#991B1B")
    c.circle(38, 56, 28, OUT)
    c.circle(62, 56, 28, OUT)
    c.circle(38, 56, 25.5, body)
    c.circle(62, 56, 25.5, body)
    c.ellipse(50, 70, 30, 14, with_alpha(shade, 0.35))
    c.ellipse(36, 44, 8, 12, with_alpha(WHITE, 0.5), 20)
    c.line(50, 34, 54, 14, 5, OUT)
    c.ellipse(64, 20, 12, 6, OUT, -25)
    c.ellipse(64, 20, 10, 4.2, H("#16A34A"), -25)
    if golden:
        sparkle(c, 78, 40, 8)
        sparkle(c, 22, 78, 6)
    return c


def coin():
    c = Canvas(96, 96, 0.96)
    c.circle(50, 50, 40, OUT)
    c.circle(50, 50, 37, GOLD)
    c.ring(50, 50, 30, 26, GOLD_DARK)
    c.star(50, 51, 16, 7, GOLD_DARK)
    c.ellipse(36, 32, 10, 5, with_alpha(WHITE, 0.5), -35)
    return c


def item_picture(item_type):
    return {"Apple": lambda: apple(False), "GoldendApple": lambda: apple(True), "Coin": coin}[item_type]()


def kame():
    c = Canvas(96, 96, 0.96)
    c.circle(50, 50, 44, H("#0C4A6E"))
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        c.line(50, 50, 50 + 40 * math.cos(a), 50 + 40 * math.sin(a), 5, with_alpha(H("#7DD3FC"), 0.6))
    c.circle(50, 50, 26, with_alpha(H("#38BDF8"), 0.7))
    c.circle(50, 50, 17, H("#BAE6FD"))
    c.circle(50, 50, 9, WHITE)
    c.ring(50, 50, 44, 40, H("#0EA5E9"))
    return c


def rasengan():
    c = Canvas(96, 96, 0.96)
    c.circle(50, 50, 44, H("#1E1B4B"))
    for k in range(4):
        r0 = 36 - k * 7
        pts = []
        for i in range(40):
            a = math.radians(i * 9 + k * 50)
            rr = r0 - i * 0.35
            pts.append((50 + rr * math.cos(a), 50 + rr * math.sin(a)))
        c.polyline(pts, 4.5, with_alpha(H("#A5B4FC") if k % 2 else H("#E0E7FF"), 0.9))
    c.circle(50, 50, 8, WHITE)
    c.ring(50, 50, 44, 40, H("#6366F1"))
    return c


def skill_picture(skill):
    return {"Kame": kame, "Rasengan": rasengan}[skill]()
