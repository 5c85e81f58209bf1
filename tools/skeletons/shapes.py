"""Point lists for the shapes the art is made of (all simple polygons, counter-clockwise)."""

import math


def ellipse(cx, cy, rx, ry, n=20, start=0.0, end=360.0):
    """Points on an ellipse; a partial arc when start/end are given (degrees)."""
    full = abs(end - start) >= 360
    count = n if full else n + 1
    pts = []
    for i in range(count):
        a = math.radians(start + (end - start) * i / (n if not full else n))
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def rounded_rect(x0, y0, x1, y1, r, n=4):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(n + 1):
            a = math.radians(a0 + 90 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r_out, r_in, points=5, rotation=90.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + 180.0 * i / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def crescent(radius, thickness, start, end, n=16, taper=True):
    """A slash arc around the origin from angle start to end (degrees): thick in the middle,
    pointed at both ends when tapered."""
    outer, inner = [], []
    for i in range(n + 1):
        t = i / n
        a = math.radians(start + (end - start) * t)
        w = thickness * (math.sin(math.pi * t) if taper else 1.0)
        outer.append((radius * math.cos(a), radius * math.sin(a)))
        inner.append(((radius - w) * math.cos(a), (radius - w) * math.sin(a)))
    pts = outer + inner[::-1][1:-1] if taper else outer + inner[::-1]
    return pts if end > start else pts[::-1]


def translate(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


def scale(pts, sx, sy=None):
    sy = sx if sy is None else sy
    return [(x * sx, y * sy) for x, y in pts]


def rotate(pts, degrees, cx=0.0, cy=0.0):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


def mirror_x(pts):
    """Mirrored left to right, order reversed so the winding stays counter-clockwise."""
    return [(-x, y) for x, y in reversed(pts)]


def ccw(pts):
    area = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
               for i in range(len(pts)))
    return pts if area > 0 else pts[::-1]
