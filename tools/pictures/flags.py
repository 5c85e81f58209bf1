"""Flag pictures: simple, recognisable designs of national flags (96 x 64 pixels, drawn in a
150 x 100 box), each with a rounded frame. FLAGS maps a two-letter country code to the flag's
name (the file is "TeamLogo-Backgrounds-01_<name>.png") and its design."""

import math

from raster import Canvas, hex_color as H, with_alpha, rrect_points, rotated_rect, star_points, circle_points

W, Hh = 150.0, 100.0
RED, WHITE, BLUE, GREEN, YELLOW, BLACK = (H("#D52B1E"), H("#FFFFFF"), H("#0039A6"), H("#009246"), H("#FFCD00"),
                                          H("#111111"))
NAVY = H("#0A3161")


def hbands(c, colors, weights=None):
    weights = weights or [1] * len(colors)
    total = float(sum(weights))
    y = 0.0
    for col, w in zip(colors, weights):
        h = Hh * w / total
        c.rect(0, y, W, y + h + 0.01, H(col) if isinstance(col, str) else col)
        y += h


def vbands(c, colors, weights=None):
    weights = weights or [1] * len(colors)
    total = float(sum(weights))
    x = 0.0
    for col, w in zip(colors, weights):
        wd = W * w / total
        c.rect(x, 0, x + wd + 0.01, Hh, H(col) if isinstance(col, str) else col)
        x += wd


def nordic(c, field, cross, inner=None, cx=54):
    c.rect(0, 0, W, Hh, H(field))
    c.rect(cx - 10, 0, cx + 10, Hh, H(cross))
    c.rect(0, 40, W, 60, H(cross))
    if inner:
        c.rect(cx - 5, 0, cx + 5, Hh, H(inner))
        c.rect(0, 45, W, 55, H(inner))


def star(c, x, y, r, color, rot=-90):
    c.star(x, y, r, r * 0.382, color, 5, rot)


def crescent(c, x, y, r, color, bg, offset=0.28):
    c.circle(x, y, r, color)
    c.circle(x + r * offset, y, r * 0.82, bg)


def union_jack(c, x0, y0, x1, y1):
    w, h = x1 - x0, y1 - y0
    c.rect(x0, y0, x1, y1, H("#012169"))
    t = h / 5.0
    for a, b in (((x0, y0), (x1, y1)), ((x0, y1), (x1, y0))):
        c.line(a[0], a[1], b[0], b[1], t * 1.2, WHITE)
        c.line(a[0], a[1], b[0], b[1], t * 0.45, H("#C8102E"))
    c.rect(x0 + w / 2 - t * 0.9, y0, x0 + w / 2 + t * 0.9, y1, WHITE)
    c.rect(x0, y0 + h / 2 - t * 0.9, x1, y0 + h / 2 + t * 0.9, WHITE)
    c.rect(x0 + w / 2 - t * 0.5, y0, x0 + w / 2 + t * 0.5, y1, H("#C8102E"))
    c.rect(x0, y0 + h / 2 - t * 0.5, x1, y0 + h / 2 + t * 0.5, H("#C8102E"))


def maple(c, x, y, s, color):
    pts = [(0, -10), (2, -6), (5, -7), (4, -2), (8, -4), (7, -1), (10, 0), (6, 3), (7, 5), (2, 4), (1, 9), (-1, 9),
           (-2, 4), (-7, 5), (-6, 3), (-10, 0), (-7, -1), (-8, -4), (-4, -2), (-5, -7), (-2, -6)]
    c.polygon([(x + px * s, y + py * s) for px, py in pts], color)


def usa(c):
    for i in range(13):
        c.rect(0, i * Hh / 13, W, (i + 1) * Hh / 13 + 0.01, H("#B22234") if i % 2 == 0 else WHITE)
    c.rect(0, 0, 62, Hh * 7 / 13, H("#3C3B6E"))
    for row in range(5):
        for col in range(6):
            star(c, 6 + col * 10 + (row % 2) * 4, 6 + row * 10.5, 3.0, WHITE)


def uk(c):
    union_jack(c, 0, 0, W, Hh)


def japan(c):
    c.rect(0, 0, W, Hh, WHITE)
    c.circle(75, 50, 30, H("#BC002D"))


def korea(c):
    c.rect(0, 0, W, Hh, WHITE)
    c.circle(75, 50, 25, H("#003478"))
    c.polygon([(x, y) for x, y in circle_points(75, 50, 25, 64) if y <= 50.01] + [(50, 50)], H("#C60C30"))
    c.circle(62.5, 50, 12.5, H("#C60C30"))
    c.circle(87.5, 50, 12.5, H("#003478"))
    for x, y, a in ((28, 22, 33), (122, 78, 33), (122, 22, -33), (28, 78, -33)):
        for k in (-6, 0, 6):
            pts = rotated_rect(x + k * math.cos(math.radians(a + 90)), y + k * math.sin(math.radians(a + 90)), 20, 3.5, a)
            c.polygon(pts, BLACK)


def china(c):
    c.rect(0, 0, W, Hh, H("#EE1C25"))
    star(c, 25, 25, 15, H("#FFFF00"))
    for x, y in ((50, 10), (60, 20), (60, 33), (50, 43)):
        star(c, x, y, 5, H("#FFFF00"), -90 + math.degrees(math.atan2(y - 25, x - 25)))


def vietnam(c):
    c.rect(0, 0, W, Hh, H("#DA251D"))
    star(c, 75, 52, 30, H("#FFFF00"))


def india(c):
    hbands(c, ["#FF9933", "#FFFFFF", "#138808"])
    c.ring(75, 50, 13, 11, H("#000080"))
    c.circle(75, 50, 3, H("#000080"))
    for k in range(12):
        a = math.radians(k * 15)
        c.line(75 - 11 * math.cos(a), 50 - 11 * math.sin(a), 75 + 11 * math.cos(a), 50 + 11 * math.sin(a), 0.8,
               H("#000080"))


def brazil(c):
    c.rect(0, 0, W, Hh, H("#009C3B"))
    c.polygon([(75, 10), (138, 50), (75, 90), (12, 50)], H("#FFDF00"))
    c.circle(75, 50, 22, H("#002776"))
    c.polygon([(53, 44), (97, 52), (97, 57), (53, 49)], WHITE)


def argentina(c):
    hbands(c, ["#74ACDF", "#FFFFFF", "#74ACDF"])
    c.star(75, 50, 12, 8, H("#F6B40E"), 16, 0)
    c.circle(75, 50, 7, H("#F6B40E"))


def mexico(c):
    vbands(c, ["#006847", "#FFFFFF", "#CE1126"])
    c.circle(75, 50, 12, H("#8C6239"))
    c.ellipse(75, 56, 12, 5, H("#4CAF50"))


def canada(c):
    vbands(c, ["#FF0000", "#FFFFFF", "#FF0000"], [1, 2, 1])
    maple(c, 75, 50, 3.2, H("#FF0000"))


def australia(c):
    c.rect(0, 0, W, Hh, H("#00008B"))
    union_jack(c, 0, 0, 75, 50)
    c.star(37, 75, 11, 5, WHITE, 7)
    for x, y, r in ((112, 20, 6), (95, 45, 6), (128, 42, 6), (112, 82, 6), (118, 58, 3)):
        c.star(x, y, r, r * 0.45, WHITE, 7)


def newzealand(c):
    c.rect(0, 0, W, Hh, H("#00247D"))
    union_jack(c, 0, 0, 75, 50)
    for x, y, r in ((112, 18, 7), (96, 46, 7), (126, 42, 6), (112, 80, 8)):
        star(c, x, y, r + 2, WHITE)
        star(c, x, y, r, H("#CC142B"))


def turkey(c):
    c.rect(0, 0, W, Hh, H("#E30A17"))
    crescent(c, 58, 50, 25, WHITE, H("#E30A17"))
    star(c, 88, 50, 12, WHITE, 0)


def pakistan(c):
    c.rect(0, 0, W, Hh, H("#01411C"))
    c.rect(0, 0, 38, Hh, WHITE)
    crescent(c, 92, 52, 24, WHITE, H("#01411C"), 0.3)
    star(c, 105, 38, 9, WHITE, -60)


def singapore(c):
    hbands(c, ["#EF3340", "#FFFFFF"])
    crescent(c, 30, 25, 16, WHITE, H("#EF3340"), 0.35)
    for k in range(5):
        a = math.radians(-90 + k * 72)
        star(c, 45 + 8 * math.cos(a), 25 + 8 * math.sin(a), 3.2, WHITE)


def israel(c):
    c.rect(0, 0, W, Hh, WHITE)
    c.rect(0, 10, W, 22, H("#0038B8"))
    c.rect(0, 78, W, 90, H("#0038B8"))
    for rot in (-90, 90):
        tri = [(75 + 20 * math.cos(math.radians(rot + k * 120)), 50 + 20 * math.sin(math.radians(rot + k * 120)))
               for k in range(3)]
        inner = [(75 + 15 * math.cos(math.radians(rot + k * 120)), 50 + 15 * math.sin(math.radians(rot + k * 120)))
                 for k in range(3)]
        c.fill([tri, list(reversed(inner))], H("#0038B8"))


def greece(c):
    for i in range(9):
        c.rect(0, i * Hh / 9, W, (i + 1) * Hh / 9 + 0.01, H("#0D5EAF") if i % 2 == 0 else WHITE)
    c.rect(0, 0, Hh * 5 / 9, Hh * 5 / 9, H("#0D5EAF"))
    s = Hh / 9
    c.rect(2 * s, 0, 3 * s, 5 * s, WHITE)
    c.rect(0, 2 * s, 5 * s, 3 * s, WHITE)


def switzerland(c):
    c.rect(0, 0, W, Hh, H("#DA291C"))
    c.rect(68, 25, 82, 75, WHITE)
    c.rect(50, 43, 100, 57, WHITE)


def czech(c):
    hbands(c, ["#FFFFFF", "#D7141A"])
    c.polygon([(0, 0), (75, 50), (0, 100)], H("#11457E"))


def philippines(c):
    hbands(c, ["#0038A8", "#CE1126"])
    c.polygon([(0, 0), (86, 50), (0, 100)], WHITE)
    c.star(28, 50, 12, 6, H("#FCD116"), 8, 0)
    for x, y in ((9, 12), (9, 88), (68, 50)):
        star(c, x, y, 4.5, H("#FCD116"))


def southafrica(c):
    c.rect(0, 0, W, 50, H("#E03C31"))
    c.rect(0, 50, W, Hh, H("#001489"))
    c.fill([[(0, 0), (20, 0), (70, 38), (W, 38), (W, 62), (70, 62), (20, 100), (0, 100)]], WHITE)
    c.fill([[(0, 8), (10, 0), (62, 42), (W, 42), (W, 58), (62, 58), (10, 100), (0, 92)]], H("#007749"))
    c.polygon([(0, 20), (42, 50), (0, 80)], H("#FFB81C"))
    c.polygon([(0, 27), (33, 50), (0, 73)], BLACK)


def jamaica(c):
    c.rect(0, 0, W, Hh, H("#009B3A"))
    c.polygon([(0, 8), (64, 50), (0, 92)], BLACK)
    c.polygon([(W, 8), (86, 50), (W, 92)], BLACK)
    c.line(0, 0, W, Hh, 14, H("#FED100"))
    c.line(0, Hh, W, 0, 14, H("#FED100"))


def egypt(c):
    hbands(c, ["#CE1126", "#FFFFFF", "#000000"])
    c.polygon([(75, 38), (84, 46), (80, 62), (70, 62), (66, 46)], H("#C09300"))


def colombia(c):
    hbands(c, ["#FCD116", "#003893", "#CE1126"], [2, 1, 1])


def chile(c):
    hbands(c, ["#FFFFFF", "#D52B1E"])
    c.rect(0, 0, 50, 50, H("#0039A6"))
    star(c, 25, 26, 11, WHITE)


def ghana(c):
    hbands(c, ["#CE1126", "#FCD116", "#006B3F"])
    star(c, 75, 52, 14, BLACK)


def senegal(c):
    vbands(c, ["#00853F", "#FDEF42", "#E31B23"])
    star(c, 75, 52, 13, H("#00853F"))


def morocco(c):
    c.rect(0, 0, W, Hh, H("#C1272D"))
    outer = star_points(75, 52, 24, 9.2, 5, -90)
    inner = star_points(75, 52, 19, 7.3, 5, -90)
    c.fill([outer, list(reversed(inner))], H("#006233"))


def bangladesh(c):
    c.rect(0, 0, W, Hh, H("#006A4E"))
    c.circle(68, 50, 28, H("#F42A41"))


def portugal(c):
    vbands(c, ["#006600", "#FF0000"], [2, 3])
    c.ring(60, 50, 18, 13, H("#FFE900"))
    c.rrect(52, 40, 68, 60, 4, WHITE)
    c.rrect(55, 43, 65, 57, 3, H("#FF0000"))


def spain(c):
    hbands(c, ["#AA151B", "#F1BF00", "#AA151B"], [1, 2, 1])
    c.rrect(38, 38, 52, 62, 4, H("#AA151B"))
    c.rect(41, 34, 49, 38, H("#C8B100"))


SIMPLE = {
    "france": lambda c: vbands(c, ["#0055A4", "#FFFFFF", "#EF4135"]),
    "germany": lambda c: hbands(c, ["#000000", "#DD0000", "#FFCE00"]),
    "italy": lambda c: vbands(c, ["#009246", "#FFFFFF", "#CE2B37"]),
    "netherlands": lambda c: hbands(c, ["#AE1C28", "#FFFFFF", "#21468B"]),
    "belgium": lambda c: vbands(c, ["#000000", "#FDDA24", "#EF3340"]),
    "ireland": lambda c: vbands(c, ["#169B62", "#FFFFFF", "#FF883E"]),
    "russia": lambda c: hbands(c, ["#FFFFFF", "#0039A6", "#D52B1E"]),
    "ukraine": lambda c: hbands(c, ["#0057B7", "#FFD700"]),
    "poland": lambda c: hbands(c, ["#FFFFFF", "#DC143C"]),
    "austria": lambda c: hbands(c, ["#ED2939", "#FFFFFF", "#ED2939"]),
    "hungary": lambda c: hbands(c, ["#CE2939", "#FFFFFF", "#477050"]),
    "romania": lambda c: vbands(c, ["#002B7F", "#FCD116", "#CE1126"]),
    "bulgaria": lambda c: hbands(c, ["#FFFFFF", "#00966E", "#D62612"]),
    "estonia": lambda c: hbands(c, ["#0072CE", "#000000", "#FFFFFF"]),
    "lithuania": lambda c: hbands(c, ["#FDB913", "#006A44", "#C1272D"]),
    "latvia": lambda c: hbands(c, ["#9E3039", "#FFFFFF", "#9E3039"], [2, 1, 2]),
    "indonesia": lambda c: hbands(c, ["#CE1126", "#FFFFFF"]),
    "thailand": lambda c: hbands(c, ["#A51931", "#F4F5F8", "#2D2A4A", "#F4F5F8", "#A51931"], [1, 1, 2, 1, 1]),
    "nigeria": lambda c: vbands(c, ["#008751", "#FFFFFF", "#008751"]),
    "peru": lambda c: vbands(c, ["#D91023", "#FFFFFF", "#D91023"]),
    "ivorycoast": lambda c: vbands(c, ["#F77F00", "#FFFFFF", "#009E60"]),
    "sweden": lambda c: nordic(c, "#006AA7", "#FECC00"),
    "norway": lambda c: nordic(c, "#BA0C2F", "#FFFFFF", "#00205B"),
    "denmark": lambda c: nordic(c, "#C8102E", "#FFFFFF"),
    "finland": lambda c: nordic(c, "#FFFFFF", "#002F6C"),
    "iceland": lambda c: nordic(c, "#02529C", "#FFFFFF", "#DC1E35"),
}

# code -> (flag name, design)
FLAGS = {
    "us": ("usa", usa), "gb": ("uk", uk), "fr": ("france", None), "de": ("germany", None), "it": ("italy", None),
    "es": ("spain", spain), "pt": ("portugal", portugal), "nl": ("netherlands", None), "be": ("belgium", None),
    "ie": ("ireland", None), "ru": ("russia", None), "ua": ("ukraine", None), "pl": ("poland", None),
    "se": ("sweden", None), "no": ("norway", None), "dk": ("denmark", None), "fi": ("finland", None),
    "is": ("iceland", None), "ch": ("switzerland", switzerland), "at": ("austria", None), "gr": ("greece", greece),
    "tr": ("turkey", turkey), "jp": ("japan", japan), "kr": ("korea", korea), "cn": ("china", china),
    "vn": ("vietnam", vietnam), "in": ("india", india), "id": ("indonesia", None), "th": ("thailand", None),
    "ph": ("philippines", philippines), "sg": ("singapore", singapore), "br": ("brazil", brazil),
    "ar": ("argentina", argentina), "mx": ("mexico", mexico), "ca": ("canada", canada),
    "au": ("australia", australia), "nz": ("newzealand", newzealand), "co": ("colombia", colombia),
    "cl": ("chile", chile), "pe": ("peru", None), "eg": ("egypt", egypt), "ng": ("nigeria", None),
    "za": ("southafrica", southafrica), "cz": ("czech", czech), "hu": ("hungary", None), "ro": ("romania", None),
    "bg": ("bulgaria", None), "ee": ("estonia", None), "lt": ("lithuania", None), "lv": ("latvia", None),
    "il": ("israel", israel), "bd": ("bangladesh", bangladesh), "pk": ("pakistan", pakistan),
    "ma": ("morocco", morocco), "gh": ("ghana", ghana), "ci": ("ivorycoast", None), "sn": ("senegal", senegal),
    "jm": ("jamaica", jamaica),
}


def flag_picture(name, design):
    design = design or SIMPLE[name]
    c = Canvas(96, 64, 0.64)
    design(c)
    frame = rrect_points(0.5, 0.5, W - 0.5, Hh - 0.5, 12)
    c.mask([frame])
    inner = rrect_points(3.5, 3.5, W - 3.5, Hh - 3.5, 9)
    c.fill([frame, list(reversed(inner))], with_alpha(H("#000000"), 0.22))
    return c
