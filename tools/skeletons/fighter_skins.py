"""The fighter's skins: the four plain colours, one skin per skin set (colours plus the
accessories that make the set recognisable), and one skin per weapon (blade, gun or gloves
with its own slash, muzzle flash and trims). Shapes are drawn in upright frames (x forward,
y up) and turned into bone space."""

import math

import rig
import shapes as sh
from skel import circle, hex_color, polygon, segment, shade, to_frame

OUTLINE = 0.045

# Limb widths.
W_TORSO = 0.30
W_UPPER_ARM = 0.15
W_FOREARM = 0.14
W_THIGH = 0.17
W_SHIN = 0.16
W_FOOT = 0.13
R_HAND = 0.085


class Palette:
    def __init__(self, main, outline, back=None, head=None, hand=None, foot=None, torso=None,
                 eye=0xFFFFFF, pupil=None, legs=None, arms=None):
        self.main = main
        self.outline = outline
        self.back = back if back is not None else shade(main, 0.78)
        self.head = head if head is not None else main
        self.hand = hand if hand is not None else main
        self.foot = foot if foot is not None else shade(main, 0.6)
        self.torso = torso if torso is not None else main
        self.eye = eye
        self.pupil = pupil if pupil is not None else outline
        self.legs = legs
        self.arms = arms


# ---- frames ----------------------------------------------------------------------------------

HEAD_CENTER = rig.TORSO_LEN + rig.HEAD_GAP + rig.HEAD_R   # above the hip, upright


def _shift(shape, dx, dy):
    s = dict(shape)
    t = s['type']
    if t == 'segment':
        s['x1'] += dx
        s['x2'] += dx
        s['y1'] += dy
        s['y2'] += dy
    elif t == 'circle':
        s['x'] += dx
        s['y'] += dy
    else:
        pts = list(s['points'])
        for i in range(0, len(pts), 2):
            pts[i] += dx
            pts[i + 1] += dy
        s['points'] = pts
    return s


def on_head(shape):
    """Shape drawn around the head's centre, upright."""
    return to_frame(_shift(shape, 0, rig.HEAD_R), rig.SETUP['head'])


def on_torso(shape):
    """Shape drawn upright with the origin at the hip (where the torso bone starts)."""
    return to_frame(shape, rig.SETUP['torso'])


def on_hip(shape):
    return shape


def ol(p):
    return dict(outline=p.outline, outline_width=OUTLINE)


def thick_path(points, width, taper_end=1.0):
    """A polygon along a polyline, `width` wide, narrowing to width × taper_end at the end."""
    left, right = [], []
    n = len(points)
    for i, (x, y) in enumerate(points):
        if i == 0:
            dx, dy = points[1][0] - x, points[1][1] - y
        elif i == n - 1:
            dx, dy = x - points[i - 1][0], y - points[i - 1][1]
        else:
            dx, dy = points[i + 1][0] - points[i - 1][0], points[i + 1][1] - points[i - 1][1]
        d = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / d, dx / d
        w = width * (1 + (taper_end - 1) * i / (n - 1)) / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return sh.ccw(left + right[::-1])


# ---- the body --------------------------------------------------------------------------------

def body(p):
    """slot -> shape for the body parts every skin has."""
    o = ol(p)
    arm_f = p.arms if p.arms is not None else p.main
    arm_b = shade(p.arms, 0.78) if p.arms is not None else p.back
    leg_f = p.legs if p.legs is not None else p.main
    leg_b = shade(p.legs, 0.78) if p.legs is not None else p.back
    parts = {
        'torso': segment((0.04, 0), (rig.TORSO_LEN - 0.05, 0), W_TORSO, p.torso, **o),
        'head': circle((rig.HEAD_R, 0), rig.HEAD_R, p.head, **o),
        'upper_arm_front': segment((0, 0), (rig.UPPER_ARM, 0), W_UPPER_ARM, arm_f, **o),
        'lower_arm_front': segment((0, 0), (rig.FOREARM, 0), W_FOREARM, arm_f, **o),
        'hand_front': circle((0.02, 0), R_HAND, p.hand, **o),
        'upper_arm_back': segment((0, 0), (rig.UPPER_ARM, 0), W_UPPER_ARM, arm_b, **o),
        'lower_arm_back': segment((0, 0), (rig.FOREARM, 0), W_FOREARM, arm_b, **o),
        'hand_back': circle((0.02, 0), R_HAND, shade(p.hand, 0.8), **o),
        'thigh_front': segment((0, 0), (rig.THIGH, 0), W_THIGH, leg_f, **o),
        'shin_front': segment((0, 0), (rig.SHIN, 0), W_SHIN, leg_f, **o),
        'foot_front': segment((0, -0.01), (rig.FOOT, -0.01), W_FOOT, p.foot, **o),
        'thigh_back': segment((0, 0), (rig.THIGH, 0), W_THIGH, leg_b, **o),
        'shin_back': segment((0, 0), (rig.SHIN, 0), W_SHIN, leg_b, **o),
        'foot_back': segment((0, -0.01), (rig.FOOT, -0.01), W_FOOT, shade(p.foot, 0.8), **o),
    }
    if p.eye is not None:
        parts['face'] = on_head(polygon(sh.ellipse(0.12, 0.05, 0.075, 0.095, 14), p.eye))
        parts['pupil'] = on_head(circle((0.155, 0.045), 0.042, p.pupil))
    return parts


# ---- skin sets --------------------------------------------------------------------------------

def ninja(p):
    o = ol(p)
    band = 0xD7263D
    return {
        # Face wrap below the eyes, the band on the forehead and its tails.
        'head_1': on_head(polygon(sh.ellipse(0, 0, 0.262, 0.262, 18, -150, 10) + [(0.2, -0.01)],
                                  shade(p.main, 1.25), **o)),
        'head_2': on_head(polygon([(-0.25, 0.12), (0.26, 0.14), (0.25, 0.21), (-0.23, 0.2)], band, **o)),
        'hair_back': on_head(polygon(thick_path([(-0.24, 0.16), (-0.42, 0.1), (-0.6, 0.16)], 0.08, 0.5),
                                     band, **o)),
        'hair_back_2': on_head(polygon(thick_path([(-0.24, 0.14), (-0.4, 0.0), (-0.55, -0.05)], 0.07, 0.5),
                                       shade(band, 0.8), **o)),
        'belt': on_hip(segment((-0.14, 0.06), (0.15, 0.06), 0.09, band, **o)),
        'arm_band': segment((0.12, 0), (0.24, 0), 0.16, band, **o),
    }


def frost(p):
    o = ol(p)
    ice, white = 0xBFEFFF, 0xF4FCFF
    shard = lambda x, y, h, lean: polygon([(x - 0.05, y), (x + 0.05, y), (x + lean, y + h)], ice, **o)
    return {
        'collar': on_torso(polygon(sh.rounded_rect(-0.17, 0.56, 0.17, 0.7, 0.06), white, **o)),
        'back_1': on_torso(polygon(thick_path([(-0.1, 0.64), (-0.32, 0.55), (-0.48, 0.38)], 0.13, 0.6),
                                   white, **o)),
        'back_2': on_torso(shard(-0.12, 0.45, 0.32, -0.22)),
        'torso_1': on_torso(shard(-0.1, 0.3, 0.26, -0.2)),
        'torso_2': on_torso(polygon(sh.star(0.02, 0.3, 0.1, 0.04, 6), white, **o)),
        'head_1': on_head(polygon([(-0.22, 0.15), (-0.12, 0.36), (-0.05, 0.2), (0.04, 0.34), (0.1, 0.2),
                                   (0.19, 0.28), (0.2, 0.17)], ice, **o)),
    }


def astronaut(p):
    o = ol(p)
    visor = 0x1E3A6E
    return {
        'face': on_head(polygon(sh.rounded_rect(-0.02, -0.08, 0.25, 0.14, 0.08), visor, **o)),
        'pupil': on_head(circle((0.16, 0.07), 0.035, 0xBFE6FF)),
        'head_3': on_head(circle((0, 0.0), 0.34, 0x9FE6FF, alpha=0.28, outline=0xFFFFFF, outline_width=0.03)),
        'back_1': on_torso(polygon(sh.rounded_rect(-0.34, 0.1, -0.08, 0.6, 0.06), 0xB8C2D1, **o)),
        'back_2': on_torso(segment((-0.25, 0.62), (-0.3, 0.9), 0.03, 0x6B778A)),
        'torso_1': on_torso(polygon(sh.rounded_rect(-0.02, 0.2, 0.14, 0.38, 0.03), 0xD6DCE6, **o)),
        'torso_2': on_torso(circle((0.06, 0.33), 0.03, 0xE74C3C)),
        'torso_3': on_torso(segment((0.0, 0.25), (0.12, 0.25), 0.03, 0x2F80ED)),
        'belt': on_hip(segment((-0.14, 0.05), (0.15, 0.05), 0.08, 0x2F80ED, **o)),
    }


def jinx(p):
    o = ol(p)
    hair, bolt = 0x2E5BE6, 0xFF5FC8
    braid = lambda a, b, c: polygon(thick_path([a, b, c], 0.12, 0.55), hair, **o)
    return {
        'hair_back': on_head(braid((-0.18, 0.12), (-0.36, -0.3), (-0.33, -0.9))),
        'hair_back_2': on_head(braid((-0.12, 0.18), (-0.22, -0.32), (-0.15, -0.95))),
        'head_1': on_head(polygon([(-0.27, 0.05), (-0.2, 0.25), (0.0, 0.3), (0.2, 0.22), (0.27, 0.12),
                                   (0.13, 0.15), (0.08, 0.09), (0.01, 0.16), (-0.12, 0.13)], hair, **o)),
        'torso_1': on_torso(polygon([(0.04, 0.5), (-0.06, 0.32), (0.02, 0.32), (-0.04, 0.14), (0.1, 0.36),
                                     (0.03, 0.36), (0.1, 0.5)], bolt, **o)),
        'arm_band': segment((0.1, 0), (0.2, 0), 0.16, bolt, **o),
        'belt': on_hip(segment((-0.14, 0.05), (0.15, 0.05), 0.08, 0x2B1B3A, **o)),
    }


def wizard(p):
    o = ol(p)
    robe, gold, beard = shade(p.main, 0.72), 0xFFCF40, 0xF5F5F5
    return {
        'skirt': on_hip(polygon([(-0.17, 0.12), (0.17, 0.12), (0.27, -0.48), (-0.3, -0.48)], robe, **o)),
        'torso_1': on_torso(polygon([(-0.02, 0.66), (0.1, 0.66), (0.13, 0.1), (0.0, 0.1)], shade(p.main, 1.2), **o)),
        'torso_2': on_torso(polygon(sh.star(0.02, 0.35, 0.085, 0.035), gold, **o)),
        'belt': on_hip(segment((-0.15, 0.08), (0.16, 0.08), 0.06, gold, **o)),
        'head_2': on_head(polygon([(0.03, -0.08), (0.27, -0.1), (0.18, -0.3), (0.06, -0.46), (0.0, -0.26),
                                   (-0.08, -0.14)], beard, **o)),
        'head_1': on_head(segment((0.05, 0.17), (0.22, 0.14), 0.05, beard, **o)),
    }


def vampire(p):
    o = ol(p)
    cape, lining = 0x17111F, 0xB3122E
    return {
        'cape': on_torso(polygon([(-0.12, 0.66), (0.06, 0.66), (-0.1, -0.55), (-0.55, -0.62), (-0.4, 0.1)],
                                 cape, **o)),
        'back_1': on_torso(polygon([(-0.1, 0.58), (0.0, 0.6), (-0.14, -0.45), (-0.42, -0.5), (-0.32, 0.1)],
                                   lining)),
        'hair_back': on_head(polygon([(-0.05, -0.3), (-0.4, -0.12), (-0.46, 0.16), (-0.2, -0.1)], lining, **o)),
        'hair_back_2': on_head(polygon([(0.02, -0.3), (-0.32, -0.2), (-0.38, 0.02), (-0.14, -0.14)], cape)),
        'head_1': on_head(polygon(sh.ellipse(0, 0, 0.275, 0.275, 16, 15, 200) + [(-0.06, 0.12), (0.08, 0.1),
                                                                                  (0.12, 0.2)], 0x1B1224, **o)),
        'head_2': on_head(polygon([(0.16, -0.13), (0.2, -0.13), (0.18, -0.2)], 0xFFFFFF)),
        'collar': on_torso(polygon(sh.star(0.06, 0.62, 0.06, 0.03, 4, 45), lining, **o)),
    }


def samurai(p):
    o = ol(p)
    plate, gold, hair = 0x7D1A12, 0xE8B33A, 0x15100E
    return {
        'torso_1': on_torso(polygon(sh.rounded_rect(-0.13, 0.22, 0.16, 0.58, 0.05), plate, **o)),
        'torso_2': on_torso(segment((-0.1, 0.4), (0.13, 0.4), 0.035, gold)),
        'torso_3': on_torso(polygon([(-0.2, 0.62), (0.1, 0.66), (0.16, 0.45), (-0.18, 0.42)], shade(plate, 1.2), **o)),
        'belt': on_hip(segment((-0.15, 0.06), (0.16, 0.06), 0.1, 0xF1ECE2, **o)),
        'skirt': on_hip(polygon([(-0.18, 0.02), (0.18, 0.02), (0.22, -0.3), (-0.22, -0.3)], plate, **o)),
        'head_1': on_head(polygon(sh.ellipse(0, 0, 0.28, 0.28, 14, 30, 190) + [(-0.1, 0.16)], hair, **o)),
        'hair_back': on_head(circle((-0.2, 0.28), 0.09, hair, **o)),
        'head_2': on_head(polygon([(-0.27, 0.13), (0.25, 0.16), (0.26, 0.22), (-0.24, 0.2)], 0xF4F1EA, **o)),
    }


def pirate(p):
    o = ol(p)
    stripe = 0xFAF3E6
    return {
        'torso_1': on_torso(segment((-0.1, 0.2), (0.13, 0.2), 0.06, stripe)),
        'torso_2': on_torso(segment((-0.1, 0.34), (0.13, 0.34), 0.06, stripe)),
        'torso_3': on_torso(segment((-0.1, 0.48), (0.13, 0.48), 0.06, stripe)),
        'belt': on_hip(polygon([(-0.16, 0.0), (0.17, 0.02), (0.17, 0.12), (-0.16, 0.12)], 0x2B2B2B, **o)),
        'collar': on_hip(polygon(sh.rounded_rect(0.05, 0.02, 0.15, 0.11, 0.02), 0xF2C14E, **o)),
        'head_1': on_head(circle((0.15, 0.05), 0.085, 0x151515, **o)),
        'head_2': on_head(segment((0.1, 0.08), (-0.26, 0.17), 0.03, 0x151515)),
        'head_3': on_head(polygon(sh.ellipse(0.0, 0.0, 0.272, 0.272, 12, -120, -10) + [(0.18, -0.12),
                                                                                     (0.02, -0.15)], 0x5A2E1A)),
    }


def devil(p):
    o = ol(p)
    horn, dark = 0xF2E6C9, 0x3D0508
    horn_shape = lambda x: polygon([(x - 0.06, 0.2), (x + 0.05, 0.23), (x + 0.06, 0.42)], horn, **o)
    tail_pts = [(-0.1, 0.02), (-0.35, -0.12), (-0.5, -0.05), (-0.62, 0.12)]
    return {
        'head_1': on_head(horn_shape(0.12)),
        'head_2': on_head(horn_shape(-0.1)),
        'head_3': on_head(polygon([(0.1, -0.2), (0.2, -0.2), (0.14, -0.33)], dark, **o)),
        'tail': on_hip(polygon(thick_path(tail_pts, 0.07, 0.7), p.main, **o)),
        'back_1': on_hip(polygon([(-0.62, 0.06), (-0.55, 0.18), (-0.7, 0.25)], p.main, **o)),
        'torso_1': on_torso(polygon([(0.02, 0.2), (0.1, 0.2), (0.06, 0.5)], dark)),
    }


def pharaoh(p):
    o = ol(p)
    blue, gold, white = 0x1F4FB4, 0xF4C430, 0xF8F4E6
    return {
        'hair_back': on_head(polygon([(-0.05, 0.3), (-0.32, 0.2), (-0.42, -0.45), (-0.12, -0.42), (-0.1, -0.1)],
                                     gold, **o)),
        'hair_back_2': on_head(polygon([(-0.16, 0.18), (-0.3, 0.12), (-0.36, -0.4), (-0.26, -0.4)], blue)),
        'head_1': on_head(polygon(sh.ellipse(0, 0.0, 0.29, 0.29, 12, 26, 154), blue, **o)),
        'head_2': on_head(polygon([(0.22, 0.2), (0.32, 0.24), (0.28, 0.36), (0.24, 0.28)], gold, **o)),
        'head_3': on_head(segment((0.2, 0.04), (0.29, 0.08), 0.025, 0x101010)),
        'collar': on_torso(polygon(sh.ellipse(0.0, 0.62, 0.22, 0.15, 12, 180, 360), blue, **o)),
        'torso_1': on_torso(polygon(sh.ellipse(0.0, 0.62, 0.16, 0.09, 10, 180, 360), gold)),
        'skirt': on_hip(polygon([(-0.16, 0.08), (0.17, 0.08), (0.26, -0.32), (-0.22, -0.32)], white, **o)),
        'belt': on_hip(segment((-0.15, 0.07), (0.16, 0.07), 0.07, gold, **o)),
    }


def bee(p):
    o = ol(p)
    black, wing = 0x1E1E1E, 0xD8F1FF
    antenna = lambda x, tip: segment((x, 0.2), tip, 0.035, black)
    return {
        'torso_1': on_torso(segment((-0.13, 0.22), (0.14, 0.22), 0.09, black)),
        'torso_2': on_torso(segment((-0.13, 0.42), (0.14, 0.42), 0.09, black)),
        'back_1': on_torso(polygon(sh.rotate(sh.ellipse(-0.33, 0.68, 0.3, 0.13, 16), 35, -0.1, 0.5), wing,
                                   alpha=0.6, outline=0xFFFFFF, outline_width=0.03)),
        'back_2': on_torso(polygon(sh.rotate(sh.ellipse(-0.3, 0.5, 0.22, 0.1, 16), 15, -0.1, 0.45), wing,
                                   alpha=0.6, outline=0xFFFFFF, outline_width=0.03)),
        'head_1': on_head(antenna(0.05, (0.18, 0.44))),
        'head_2': on_head(circle((0.18, 0.44), 0.05, black)),
        'head_3': on_head(antenna(-0.06, (-0.02, 0.46))),
        'tail': on_hip(polygon([(-0.12, -0.02), (-0.12, 0.1), (-0.32, 0.0)], black, **o)),
    }


def knight(p):
    o = ol(p)
    plume, gold, slit = 0xF4C430, 0xE0A81E, 0x1B1F27
    return {
        'face': on_head(polygon(sh.rounded_rect(-0.02, 0.0, 0.27, 0.07, 0.03), slit)),
        'head_1': on_head(polygon(thick_path([(0.02, 0.26), (-0.12, 0.38), (-0.32, 0.36), (-0.44, 0.2)],
                                             0.16, 0.35), plume, **o)),
        'head_2': on_head(segment((0.18, -0.05), (0.18, -0.18), 0.03, shade(p.main, 0.7))),
        'torso_1': on_torso(polygon([(-0.02, 0.5), (0.1, 0.5), (0.12, 0.3), (0.04, 0.18), (-0.04, 0.3)], gold, **o)),
        'collar': on_torso(polygon(sh.rounded_rect(-0.16, 0.56, 0.17, 0.68, 0.04), shade(p.main, 0.85), **o)),
        'belt': on_hip(segment((-0.15, 0.06), (0.16, 0.06), 0.08, 0x6B4423, **o)),
    }


PLAIN = {
    'Blue': Palette(0x2F80ED, 0x0E2A52),
    'Purple': Palette(0x9B51E0, 0x31124F),
    'Red': Palette(0xE8413C, 0x521210),
    'Yellow': Palette(0xF5C518, 0x5A3F00, back=0xD9A70F),
}

SETS = {
    'Ninja': (Palette(0x2B3A55, 0x0B111C, pupil=0x0B111C), ninja),
    'Frost': (Palette(0x8ED8F8, 0x17557E, head=0xDFF6FF, hand=0xDFF6FF), frost),
    'Astronaut': (Palette(0xF1F4F9, 0x2E3B55, back=0xC9D2E0, foot=0x8A96A8, hand=0xD6DCE6), astronaut),
    'Jinx': (Palette(0xC04BD8, 0x3E0F52, pupil=0xE0348F), jinx),
    'Wizard': (Palette(0x6D3FC0, 0x241046, head=0xEED9C4), wizard),
    'Vampire': (Palette(0x3C2A52, 0x120A1C, head=0xE6E0F0, hand=0xE6E0F0, pupil=0xC0102A), vampire),
    'Samurai': (Palette(0xC0392B, 0x4A0F0A, head=0xF0D2B0, hand=0xF0D2B0, foot=0x2A1B14), samurai),
    'Pirate': (Palette(0xD9483B, 0x4D120C, head=0xF0C9A0, hand=0xF0C9A0, foot=0x2B1A12, legs=0x35302B), pirate),
    'Devil': (Palette(0xB3141F, 0x3D0508, pupil=0xF0C020, eye=0xFFE9A0), devil),
    'Pharaoh': (Palette(0xE8B52A, 0x5C3D00, head=0xC68642, hand=0xC68642, foot=0xC68642), pharaoh),
    'Bee': (Palette(0xF7C600, 0x3A2A00, arms=0x2B2B2B, legs=0x2B2B2B, foot=0x1A1A1A, hand=0x2B2B2B), bee),
    'Knight': (Palette(0xB7BFCB, 0x323844, back=0x949DAA, foot=0x7D8694), knight),
}


def body_skins():
    """skin name -> slot -> shape."""
    out = {}
    for name, p in PLAIN.items():
        out[name] = body(p)
    for name, (p, accessories) in SETS.items():
        parts = body(p)
        extras = accessories(p)
        band = extras.pop('arm_band', None)
        if band is not None:
            extras['arm_band_front'] = band
            extras['arm_band_back'] = dict(band, color=hex_color(shade(int(band['color'][:6], 16), 0.8)))
        parts.update(extras)
        if name == 'Knight':
            parts.pop('pupil', None)
        out[name] = parts
    return out


# ---- weapons --------------------------------------------------------------------------------

def sword(blade, edge, guard, grip, length=1.0, width=0.12, tip=0.14, curve=0.0, pommel=None,
          detail=None, glow=None, slash=0xFFFFFF, outline=0x1F232B):
    """A sword along +x from the hand: grip under the hand, guard, blade, optional details."""
    o = dict(outline=outline, outline_width=OUTLINE)
    b0 = 0.13
    half = width / 2
    top, bottom = [], []
    steps = 6
    for i in range(steps + 1):
        t = i / steps
        x = b0 + (length - tip) * t
        bend = curve * (t * t)
        top.append((x, half + bend))
        bottom.append((x, -half * (1 - 0.15 * t) + bend))
    point = (b0 + length, curve * 1.2)
    blade_pts = bottom + [point] + top[::-1]
    parts = {
        'weapon': polygon(blade_pts, blade, **o),
        'weapon_1': segment((0.12, -0.14), (0.12, 0.14), 0.07, guard, **o),
        'weapon_2': segment((-0.14, 0), (0.1, 0), 0.075, grip, **o),
        'weapon_3': segment((b0 + 0.08, 0.005 + curve * 0.05), (b0 + length - tip - 0.05, curve * 0.8 + 0.005),
                            0.025, edge),
        'slash': polygon(sh.crescent(1.15, 0.32, -70, 80, 18), slash, alpha=0.85),
    }
    if pommel is not None:
        parts['weapon_1'] = segment((0.12, -0.14), (0.12, 0.14), 0.07, guard, **o)
        parts['weapon_3'] = circle((-0.17, 0), 0.05, pommel, **o)
    if detail is not None:
        parts['weapon_3'] = detail
    if glow is not None:
        parts['weapon_4'] = glow
    return parts


def fire_glow(length):
    pts = [(0.14, -0.1)]
    n = 7
    for i in range(n):
        x = 0.18 + (length - 0.1) * (i + 0.5) / n
        pts.append((x, -0.13 - 0.04 * (i % 2)))
    pts.append((length + 0.28, 0.0))
    for i in reversed(range(n)):
        x = 0.18 + (length - 0.1) * (i + 0.5) / n
        pts.append((x, 0.16 + 0.08 * ((i + 1) % 2)))
    pts.append((0.14, 0.1))
    return polygon(pts, 0xFF8A00, alpha=0.75)


def rifle(body_c, stock, mag, barrel, accent=None, flash=0xFFD54A, glow=None, outline=0x15171A, long_barrel=0.0):
    o = dict(outline=outline, outline_width=OUTLINE)
    parts = {
        'weapon': polygon([(-0.12, 0.02), (0.5, 0.02), (0.52, 0.14), (-0.1, 0.15)], body_c, **o),
        'weapon_1': polygon([(-0.12, 0.03), (-0.12, 0.14), (-0.46, 0.11), (-0.5, -0.05), (-0.4, -0.05)], stock, **o),
        'weapon_2': polygon([(0.16, 0.03), (0.3, 0.03), (0.34, -0.2), (0.22, -0.24)], mag, **o),
        'weapon_4': segment((0.45, 0.08), (0.84 + long_barrel, 0.08), 0.05, barrel, **o),  # behind the body
        'muzzle': polygon(sh.star(0.06, 0.0, 0.2, 0.07, 6, 0), flash, alpha=0.95),
    }
    # Trims and glows go on top.
    if accent is not None:
        parts['weapon_3'] = accent
    if glow is not None:
        parts['weapon_3'] = glow
    return parts


def gloves(main, cuff, detail=None, outline=0x14161C):
    o = dict(outline=outline, outline_width=OUTLINE)
    mitt = sh.ccw(sh.ellipse(0.07, 0.0, 0.185, 0.16, 18))
    parts = {
        'glove_front': polygon(mitt, main, **o),
        'glove_back': polygon(mitt, shade(main, 0.82), **o),
        'cuff_front': segment((rig.FOREARM - 0.1, 0), (rig.FOREARM - 0.04, 0), 0.2, cuff, **o),
        'cuff_back': segment((rig.FOREARM - 0.1, 0), (rig.FOREARM - 0.04, 0), 0.2, shade(cuff, 0.85), **o),
    }
    if detail is not None:
        parts['glove_detail_front'] = detail
        parts['glove_detail_back'] = detail
    return parts


def bolt(color):
    return polygon(sh.scale([(0.1, 0.1), (0.0, 0.0), (0.06, 0.0), (-0.02, -0.1), (0.1, 0.02), (0.04, 0.02)], 1.5),
                   color)


def weapon_skins():
    """weapon skin name -> slot -> shape (slot names double as attachment names, except the
    gloves, whose slots show the attachments "glove" and "glove_detail")."""
    return {
        'wood_sword': sword(0xC08A52, 0xE0B27E, 0x7A4E25, 0x5A3A1E, length=0.9, width=0.14, tip=0.1,
                            slash=0xF8E8CC, outline=0x3E240E),
        'iron_sword': sword(0xA3ACB6, 0x6F7882, 0x4D545C, 0x6B4423, length=1.0, slash=0xDDE3E8),
        'knife': sword(0xD5DBE1, 0x9AA4AE, 0x202225, 0x202225, length=0.5, width=0.11, tip=0.12,
                       slash=0xFFFFFF),
        'steel_sword': sword(0xEEF3F7, 0xA9C4DB, 0x2F6FD6, 0x1F3A6B, length=1.15, width=0.12, pommel=0xF2C14E,
                             slash=0xCFE6FF),
        'ura_sword': sword(0x3B2453, 0xE040FB, 0x111111, 0xB0182A, length=1.12, width=0.1, tip=0.2, curve=0.14,
                           slash=0xF3B3FF, glow=polygon(sh.translate(sh.ellipse(0.0, 0.0, 0.62, 0.12, 18), 0.75, 0.06),
                                                        0xE040FB, alpha=0.35)),
        'fire_sword': sword(0xFF5A1F, 0xFFD23F, 0x6E1008, 0x2B0C06, length=1.05, width=0.14, slash=0xFFD27A,
                            glow=fire_glow(1.05), outline=0x5A1003),
        'diamond_sword': sword(0x4FE3F0, 0x1FA7C0, 0x138A9E, 0x0E3B47, length=1.1, width=0.17, tip=0.18,
                               slash=0xC8FAFF, outline=0x0C4F5C,
                               detail=polygon([(0.2, 0.0), (0.6, 0.065), (1.0, 0.0), (0.6, -0.06)], 0xB8F6FF)),
        'golden_sword': sword(0xFFD046, 0xFFF1A8, 0xC8901A, 0x7A1F1F, length=1.1, width=0.13, slash=0xFFF0A8,
                              outline=0x6B4A00, detail=circle((0.12, 0.0), 0.05, 0xE0282E)),
        'ak47': rifle(0x3A3D42, 0x9B5A2B, 0x2B2D31, 0x2B2D31,
                      accent=polygon([(0.3, 0.035), (0.49, 0.035), (0.49, 0.125), (0.3, 0.125)], 0x9B5A2B)),
        'laser_gun': rifle(0xE8EDF3, 0xC4CDD8, 0x2A3140, 0x2A3140, flash=0x5CF2FF, long_barrel=0.06,
                           glow=segment((-0.05, 0.09), (0.5, 0.09), 0.04, 0x30E3FF)),
        'golden_gun': rifle(0xF2C230, 0xB8860B, 0xB8860B, 0x8A6508, flash=0xFFB02E, outline=0x4F3A00,
                            accent=segment((-0.05, 0.12), (0.45, 0.12), 0.02, 0xFFF1A8)),
        'blue_gloves': gloves(0x2F80ED, 0xF2F6FC, detail=segment((0.02, 0.07), (0.12, 0.08), 0.03, 0xFFFFFF)),
        'thunder_gloves': gloves(0x2B2A3A, 0xFFE23D, detail=bolt(0xFFE23D)),
        'golden_gloves': gloves(0xFFC83D, 0xFFF3C4, detail=circle((0.09, 0.05), 0.04, 0xFFFFFF, alpha=0.8),
                                outline=0x5C4300),
    }


# ---- effects in the default skin ---------------------------------------------------------------

def default_skin():
    return {
        # White so that the animation's tint colours it; the dark rim keeps it readable on
        # light and warm skies, the fill on the night one.
        'aura': circle((0, 0), 0.8, 0xFFFFFF, alpha=0.5, outline=0x2A1A05, outline_width=0.07),
        'slash': polygon(sh.crescent(1.15, 0.3, -70, 80, 18), 0xFFFFFF, alpha=0.85),
        'kame_ball': circle((0, 0), 0.28, 0xBFF6FF, outline=0x39C6FF, outline_width=0.08),
        'kame_beam': polygon(sh.rounded_rect(0.0, -0.55, 21.5, 0.55, 0.5, 4), 0xC9F7FF,
                             outline=0x2EB8FF, outline_width=0.18),
        'rasengan_ball': circle((0, 0), 0.3, 0x8FD8FF, outline=0x2F80ED, outline_width=0.06),
        'rasengan_ring': circle((0, 0), 1.0, 0x8FD8FF, alpha=0.22, outline=0x5CC8FF, outline_width=0.07),
    }
