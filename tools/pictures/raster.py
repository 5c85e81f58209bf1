"""A small anti-aliased vector rasteriser and PNG writer (Python standard library only).

Shapes are filled as polygons with the non-zero winding rule: coverage is exact across each
scanline and sampled SUB times per pixel row, so edges come out smooth and the output is the
same on every machine.
"""

import math
import struct
import zlib

SUB = 4  # scanline samples per pixel row


def hex_color(text, alpha=1.0):
    text = text.lstrip("#")
    r, g, b = (int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    return (r, g, b, alpha)


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def with_alpha(color, alpha):
    return (color[0], color[1], color[2], alpha)


class Canvas:
    """RGBA picture of w x h pixels; drawing units are pixels scaled by `unit` (so designs can
    be written in a 0..100 box)."""

    def __init__(self, w, h, unit=1.0):
        self.w, self.h, self.unit = w, h, unit
        self.r = [0.0] * (w * h)
        self.g = [0.0] * (w * h)
        self.b = [0.0] * (w * h)
        self.a = [0.0] * (w * h)

    # ---- coverage -------------------------------------------------------------------------
    def coverage(self, contours):
        """Per-pixel coverage (0..1) of the contours as {index: value}."""
        pts = [[(x * self.unit, y * self.unit) for x, y in c] for c in contours if len(c) >= 3]
        if not pts:
            return {}
        ys = [p[1] for c in pts for p in c]
        xs = [p[0] for c in pts for p in c]
        y0 = max(0, int(math.floor(min(ys))))
        y1 = min(self.h, int(math.ceil(max(ys))))
        x_lo = max(0.0, min(xs))
        x_hi = min(float(self.w), max(xs))
        edges = []
        for c in pts:
            for i in range(len(c)):
                ax, ay = c[i]
                bx, by = c[(i + 1) % len(c)]
                if ay != by:
                    edges.append((ax, ay, bx, by))
        cov = {}
        step = 1.0 / SUB
        for py in range(y0, y1):
            for s in range(SUB):
                sy = py + (s + 0.5) * step
                hits = []
                for ax, ay, bx, by in edges:
                    if (ay <= sy < by) or (by <= sy < ay):
                        x = ax + (sy - ay) * (bx - ax) / (by - ay)
                        hits.append((x, 1 if by > ay else -1))
                if not hits:
                    continue
                hits.sort()
                wind = 0
                for i in range(len(hits) - 1):
                    wind += hits[i][1]
                    if wind == 0:
                        continue
                    xa = max(hits[i][0], x_lo)
                    xb = min(hits[i + 1][0], x_hi)
                    if xb <= xa:
                        continue
                    self._span(cov, py, xa, xb, step)
        return cov

    def _span(self, cov, py, xa, xb, weight):
        ia, ib = int(xa), int(xb)
        row = py * self.w
        if ia == ib:
            cov[row + ia] = cov.get(row + ia, 0.0) + (xb - xa) * weight
            return
        cov[row + ia] = cov.get(row + ia, 0.0) + (ia + 1 - xa) * weight
        for x in range(ia + 1, min(ib, self.w)):
            cov[row + x] = cov.get(row + x, 0.0) + weight
        if ib < self.w and xb > ib:
            cov[row + ib] = cov.get(row + ib, 0.0) + (xb - ib) * weight

    # ---- painting -------------------------------------------------------------------------
    def fill(self, contours, color):
        cr, cg, cb, ca = color
        r, g, b, a = self.r, self.g, self.b, self.a
        for i, c in self.coverage(contours).items():
            s = ca * (c if c < 1.0 else 1.0)
            if s <= 0:
                continue
            da = a[i] * (1.0 - s)
            oa = s + da
            r[i] = (cr * s + r[i] * da) / oa
            g[i] = (cg * s + g[i] * da) / oa
            b[i] = (cb * s + b[i] * da) / oa
            a[i] = oa

    def mask(self, contours):
        """Keeps only what lies inside the contours (alpha times their coverage)."""
        cov = self.coverage(contours)
        for i in range(self.w * self.h):
            c = cov.get(i, 0.0)
            self.a[i] *= c if c < 1.0 else 1.0

    def polygon(self, points, color):
        self.fill([points], color)

    def circle(self, cx, cy, radius, color):
        self.fill([circle_points(cx, cy, radius)], color)

    def ring(self, cx, cy, outer, inner, color):
        self.fill([circle_points(cx, cy, outer), list(reversed(circle_points(cx, cy, inner)))], color)

    def ellipse(self, cx, cy, rx, ry, color, rotation=0.0):
        self.fill([ellipse_points(cx, cy, rx, ry, rotation)], color)

    def rect(self, x0, y0, x1, y1, color):
        self.fill([[(x0, y0), (x1, y0), (x1, y1), (x0, y1)]], color)

    def rrect(self, x0, y0, x1, y1, radius, color):
        self.fill([rrect_points(x0, y0, x1, y1, radius)], color)

    def line(self, x0, y0, x1, y1, width, color):
        self.fill([capsule_points(x0, y0, x1, y1, width / 2.0)], color)

    def polyline(self, points, width, color):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            self.line(x0, y0, x1, y1, width, color)

    def star(self, cx, cy, outer, inner, color, points=5, rotation=-90.0):
        self.fill([star_points(cx, cy, outer, inner, points, rotation)], color)

    # ---- output ---------------------------------------------------------------------------
    def png_bytes(self):
        rows = []
        for y in range(self.h):
            row = bytearray([0])
            for x in range(self.w):
                i = y * self.w + x
                row += bytes((_byte(self.r[i]), _byte(self.g[i]), _byte(self.b[i]), _byte(self.a[i])))
            rows.append(bytes(row))
        raw = b"".join(rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))

    def save(self, path):
        with open(path, "wb") as f:
            f.write(self.png_bytes())


def write_if_changed(path, data):
    """Writes `data` to `path` unless the file already holds exactly it (keeps the tree clean)."""
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = None
    if os.path.exists(path):
        with open(path, "rb") as f:
            old = f.read()
    if old != data:
        with open(path, "wb") as f:
            f.write(data)


def _byte(v):
    return max(0, min(255, int(round(v * 255))))


def circle_points(cx, cy, radius, segments=None):
    n = segments or max(24, int(radius * 1.6))
    return [(cx + radius * math.cos(2 * math.pi * i / n), cy + radius * math.sin(2 * math.pi * i / n))
            for i in range(n)]


def ellipse_points(cx, cy, rx, ry, rotation=0.0, segments=48):
    ca, sa = math.cos(math.radians(rotation)), math.sin(math.radians(rotation))
    out = []
    for i in range(segments):
        t = 2 * math.pi * i / segments
        x, y = rx * math.cos(t), ry * math.sin(t)
        out.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return out


def arc_points(cx, cy, radius, start_deg, end_deg, segments=12):
    return [(cx + radius * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / segments)),
             cy + radius * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / segments)))
            for i in range(segments + 1)]


def rrect_points(x0, y0, x1, y1, radius):
    radius = min(radius, (x1 - x0) / 2, (y1 - y0) / 2)
    pts = []
    pts += arc_points(x1 - radius, y0 + radius, radius, -90, 0, 6)
    pts += arc_points(x1 - radius, y1 - radius, radius, 0, 90, 6)
    pts += arc_points(x0 + radius, y1 - radius, radius, 90, 180, 6)
    pts += arc_points(x0 + radius, y0 + radius, radius, 180, 270, 6)
    return pts


def capsule_points(x0, y0, x1, y1, half):
    angle = math.degrees(math.atan2(y1 - y0, x1 - x0))
    pts = arc_points(x1, y1, half, angle - 90, angle + 90, 8)
    pts += arc_points(x0, y0, half, angle + 90, angle + 270, 8)
    return pts


def star_points(cx, cy, outer, inner, points=5, rotation=-90.0):
    out = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        t = math.radians(rotation + 180.0 * i / points)
        out.append((cx + radius * math.cos(t), cy + radius * math.sin(t)))
    return out


def rotated_rect(cx, cy, length, width, angle_deg):
    ca, sa = math.cos(math.radians(angle_deg)), math.sin(math.radians(angle_deg))
    hl, hw = length / 2.0, width / 2.0
    corners = [(-hl, -hw), (hl, -hw), (hl, hw), (-hl, hw)]
    return [(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in corners]
