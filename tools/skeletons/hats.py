"""The hat skeleton: one animation per hat id, named by the id in two digits ("00" ... "24"),
each showing that hat. The origin is the fighter's "hat_tip" bone (the top of the head; the
head's centre is 0.25 below it). Drawn facing right and mirrored by the root like the
fighter."""

import content
import shapes as sh
from fighter_skins import thick_path
from skel import EASE_IN_OUT, Anim, Skeleton, circle, polygon, segment, shade

OUT = 0.04
HEAD_Y = -0.25   # the head's centre
HEAD_R = 0.27

def o(color=0x1B1B1F):
    return dict(outline=color, outline_width=OUT)


def dome(r=0.295, a0=12.0, a1=168.0, cy=HEAD_Y, n=16):
    return sh.ellipse(0.0, cy, r, r, n, a0, a1)


def band_at(y0, y1, r=0.3):
    """A band across the head between two heights (relative to the hat origin)."""
    def half(y):
        d = max(0.0, r * r - (y - HEAD_Y) ** 2)
        return d ** 0.5
    return [(-half(y0), y0), (half(y0), y0), (half(y1), y1), (-half(y1), y1)]


# Each hat: slot -> shape, and optional extra animation keys.

def headband():
    red = 0xE53935
    return {
        'hat_1': polygon(band_at(-0.2, -0.1), red, **o()),
        'hat_back': polygon(thick_path([(-0.26, -0.15), (-0.42, -0.22), (-0.55, -0.16)], 0.08, 0.5), shade(red, 0.8), **o()),
        'hat_2': polygon(thick_path([(-0.26, -0.15), (-0.4, -0.3), (-0.5, -0.36)], 0.07, 0.5), red, **o()),
        'hat_3': circle((-0.27, -0.15), 0.055, shade(red, 0.85), **o()),
    }, None


def baseball_cap():
    blue = 0x1E88E5
    return {
        'hat_1': polygon(dome(0.3, 5, 175), blue, **o()),
        'hat_2': polygon([(0.18, -0.2), (0.52, -0.2), (0.5, -0.14), (0.2, -0.1)], shade(blue, 0.75), **o()),
        'hat_3': circle((0.0, 0.06), 0.04, 0xFFFFFF, **o()),
        'hat_4': polygon(sh.star(0.08, -0.08, 0.07, 0.03), 0xFFFFFF),
    }, None


def beanie():
    green = 0x43A047
    return {
        'hat_1': polygon(dome(0.31, 0, 180), green, **o()),
        'hat_2': polygon(sh.rounded_rect(-0.33, -0.3, 0.33, -0.17, 0.05), shade(green, 1.25), **o()),
        'hat_3': circle((0.0, 0.1), 0.09, 0xFAFAFA, **o()),
    }, None


def top_hat():
    black = 0x222226
    return {
        'hat_1': polygon(sh.rect(-0.2, -0.06, 0.2, 0.46), black, **o(0x000000)),
        'hat_2': polygon(sh.rect(-0.2, -0.02, 0.2, 0.07), 0xC62828),
        'hat_3': segment((-0.33, -0.06), (0.33, -0.06), 0.07, black, **o(0x000000)),
    }, None


def cowboy_hat():
    brown = 0x8D5524
    brim = [(-0.5, 0.0), (-0.38, -0.12), (0.0, -0.15), (0.38, -0.12), (0.5, 0.0), (0.4, -0.06), (0.0, -0.08),
            (-0.4, -0.06)]
    return {
        'hat_1': polygon([(-0.22, -0.09), (0.22, -0.09), (0.2, 0.2), (0.08, 0.26), (0.0, 0.2), (-0.08, 0.26),
                          (-0.2, 0.2)], brown, **o()),
        'hat_2': polygon(sh.rect(-0.22, -0.08, 0.22, -0.01), 0x4E2A12),
        'hat_3': polygon(sh.ccw(brim), shade(brown, 0.85), **o()),
    }, None


def crown():
    gold = 0xFFC107
    pts = [(-0.24, -0.08), (0.24, -0.08), (0.27, 0.22), (0.14, 0.08), (0.0, 0.28), (-0.14, 0.08), (-0.27, 0.22)]
    return {
        'hat_1': polygon(pts, gold, **o(0x6D4C00)),
        'hat_2': circle((0.0, 0.0), 0.05, 0xE53935, **o(0x6D4C00)),
        'hat_3': circle((0.15, -0.01), 0.035, 0x1E88E5, **o(0x6D4C00)),
        'hat_4': circle((-0.15, -0.01), 0.035, 0x1E88E5, **o(0x6D4C00)),
        'hat_5': circle((0.0, 0.28), 0.035, 0xFFF59D, **o(0x6D4C00)),
    }, None


def viking_helmet():
    grey, horn = 0x9EA7B0, 0xF5F0E1
    return {
        'hat_1': polygon(dome(0.31, 0, 180), grey, **o()),
        'hat_2': segment((-0.31, -0.24), (0.31, -0.24), 0.08, 0x795548, **o()),
        'hat_3': polygon(thick_path([(0.24, -0.12), (0.42, -0.08), (0.5, 0.12), (0.46, 0.3)], 0.12, 0.2), horn, **o()),
        'hat_back': polygon(thick_path([(-0.24, -0.12), (-0.42, -0.08), (-0.5, 0.12), (-0.46, 0.3)], 0.12, 0.2),
                            shade(horn, 0.85), **o()),
        'hat_4': segment((0.0, -0.22), (0.0, 0.04), 0.06, shade(grey, 0.8)),
    }, None


def chef_hat():
    white = 0xFAFAFA
    return {
        'hat_1': circle((-0.13, 0.16), 0.16, white, **o()),
        'hat_2': circle((0.13, 0.16), 0.16, white, **o()),
        'hat_3': circle((0.0, 0.26), 0.18, white, **o()),
        'hat_4': polygon(sh.rounded_rect(-0.24, -0.1, 0.24, 0.12, 0.03), white, **o()),
        'hat_5': segment((-0.12, 0.12), (-0.1, 0.0), 0.02, 0xDDDDDD),
    }, None


def party_hat():
    pink, yellow = 0xE91E63, 0xFFEB3B
    return {
        'hat_1': polygon([(-0.2, -0.06), (0.2, -0.06), (0.02, 0.5)], pink, **o()),
        'hat_2': polygon([(-0.14, 0.1), (0.15, 0.1), (0.12, 0.18), (-0.11, 0.18)], yellow),
        'hat_3': polygon([(-0.07, 0.28), (0.09, 0.28), (0.07, 0.35), (-0.04, 0.35)], yellow),
        'hat_4': circle((0.02, 0.52), 0.07, 0x29B6F6, **o()),
    }, None


def pirate_hat():
    black = 0x1C1C1C
    shape = [(-0.45, -0.02), (-0.3, -0.1), (0.0, -0.12), (0.3, -0.1), (0.45, -0.02), (0.28, 0.05), (0.2, 0.2),
             (0.0, 0.27), (-0.2, 0.2), (-0.28, 0.05)]
    return {
        'hat_1': polygon(sh.ccw(shape), black, **o(0x000000)),
        'hat_2': segment((-0.36, -0.05), (0.36, -0.05), 0.035, 0xFFC107),
        'hat_3': circle((0.0, 0.1), 0.065, 0xFAFAFA),
        'hat_4': circle((-0.025, 0.1), 0.018, black),
        'hat_5': circle((0.025, 0.1), 0.018, black),
    }, None


def wizard_hat():
    purple, star = 0x5E35B1, 0xFFD54F
    return {
        'hat_1': polygon([(-0.22, -0.04), (0.22, -0.04), (0.06, 0.42), (-0.18, 0.64), (-0.08, 0.4)], purple, **o()),
        'hat_2': polygon(sh.ccw(sh.ellipse(0.0, -0.06, 0.44, 0.07, 18)), shade(purple, 0.8), **o()),
        'hat_3': polygon(sh.star(0.02, 0.14, 0.07, 0.03), star),
        'hat_4': polygon(sh.star(-0.1, 0.38, 0.045, 0.02), star),
        'hat_5': circle((-0.18, 0.64), 0.04, star, **o()),
    }, None


def santa_hat():
    red, white = 0xD32F2F, 0xFAFAFA
    return {
        'hat_1': polygon([(-0.25, -0.06), (0.25, -0.06), (0.05, 0.36), (-0.3, 0.3), (-0.12, 0.26)], red, **o()),
        'hat_2': polygon(sh.rounded_rect(-0.31, -0.14, 0.31, 0.0, 0.06), white, **o()),
        'hat_3': circle((-0.32, 0.28), 0.08, white, **o()),
    }, None


def bunny_ears():
    white, pink = 0xFAFAFA, 0xF8BBD0
    ear = sh.ccw(sh.ellipse(0.0, 0.28, 0.085, 0.28, 18))
    inner = sh.ccw(sh.ellipse(0.0, 0.28, 0.04, 0.2, 14))
    parts = {
        'hat_1': segment((-0.25, -0.08), (0.25, -0.08), 0.05, 0xEC407A, **o()),
        'ear_b': polygon(ear, shade(white, 0.85), **o()),
        'ear_b_in': polygon(inner, shade(pink, 0.85)),
        'ear_f': polygon(ear, white, **o()),
        'ear_f_in': polygon(inner, pink),
    }

    def wiggle(a):
        for bone, x, base in (('ear_f', 0.09, -12.0), ('ear_b', -0.07, 14.0)):
            a.translate(bone, 0, x, -0.06)
            for t, d in ((0, 0.0), (0.5, 6.0), (1.0, 0.0), (1.5, -4.0), (2.0, 0.0)):
                a.rotate(bone, t, base + d, EASE_IN_OUT)
    return parts, wiggle


def cat_ears():
    black, pink = 0x2B2B2B, 0xF48FB1
    ear = [(-0.1, 0.0), (0.1, 0.0), (0.02, 0.22)]
    inner = [(-0.05, 0.02), (0.06, 0.02), (0.02, 0.14)]
    parts = {
        'ear_b': polygon(ear, shade(black, 1.3), **o(0x000000)),
        'ear_b_in': polygon(inner, shade(pink, 0.85)),
        'ear_f': polygon(ear, black, **o(0x000000)),
        'ear_f_in': polygon(inner, pink),
    }

    def place(a):
        for bone, x, r in (('ear_f', 0.14, -18.0), ('ear_b', -0.12, 16.0)):
            a.translate(bone, 0, x, -0.08)
            a.rotate(bone, 0, r)
            a.rotate(bone, 1.0, r - 4, EASE_IN_OUT)
            a.rotate(bone, 1.2, r)
    return parts, place


def halo():
    gold = 0xFFD54F
    parts = {'halo': circle((0.0, 0.0), 0.26, gold, alpha=0.0, outline=gold, outline_width=0.07)}

    def bob(a):
        a.scale('float', 0, 1.0, 0.32)
        for t, y in ((0, 0.16), (1.0, 0.22), (2.0, 0.16)):
            a.translate('float', t, 0.0, y, EASE_IN_OUT)
    return parts, bob


def devil_horns():
    red = 0xC62828
    return {
        'hat_1': polygon(thick_path([(0.1, -0.12), (0.2, -0.02), (0.24, 0.16)], 0.13, 0.1), red, **o()),
        'hat_back': polygon(thick_path([(-0.1, -0.1), (-0.18, 0.0), (-0.2, 0.15)], 0.12, 0.1), shade(red, 0.8), **o()),
    }, None


def propeller_cap():
    parts = {
        'hat_1': polygon(dome(0.3, 0, 180), 0xE53935, **o()),
        'hat_2': polygon([(0.1, -0.22)] + dome(0.3, 65, 115, n=6) + [(-0.1, -0.22)], 0xFFEB3B),
        'hat_3': polygon([(0.2, -0.2), (0.46, -0.2), (0.44, -0.15), (0.22, -0.12)], 0x1E88E5, **o()),
        'hat_4': segment((0.0, 0.04), (0.0, 0.14), 0.04, 0x616161),
        'spin_1': polygon(sh.ccw(sh.ellipse(0.0, 0.0, 0.26, 0.04, 14)), 0x26C6DA, **o()),
        'spin_2': circle((0.0, 0.0), 0.035, 0xE53935, **o()),
    }

    def spin(a):
        a.translate('spin', 0, 0.0, 0.15)
        for i in range(41):
            a.scale('spin', i * 0.05, 1.0 if i % 2 == 0 else 0.15, 1.0)
    return parts, spin


def sombrero():
    straw, band = 0xE0B04A, 0xD32F2F
    brim = [(-0.62, -0.02), (-0.4, -0.14), (0.0, -0.17), (0.4, -0.14), (0.62, -0.02), (0.45, -0.07), (0.0, -0.09),
            (-0.45, -0.07)]
    return {
        'hat_1': polygon([(-0.2, -0.1), (0.2, -0.1), (0.16, 0.2), (0.0, 0.27), (-0.16, 0.2)], straw, **o(0x5D4037)),
        'hat_2': polygon([(-0.2, -0.08), (-0.13, 0.0), (-0.06, -0.08), (0.01, 0.0), (0.08, -0.08), (0.15, 0.0),
                          (0.2, -0.08), (0.19, 0.03), (-0.19, 0.03)], band),
        'hat_3': polygon(sh.ccw(brim), shade(straw, 0.9), **o(0x5D4037)),
    }, None


def graduation_cap():
    black, gold = 0x212121, 0xFFC107
    parts = {
        'hat_1': polygon(dome(0.29, 10, 170), black, **o(0x000000)),
        'hat_2': polygon([(-0.42, 0.05), (0.0, -0.02), (0.42, 0.05), (0.0, 0.13)], shade(black, 1.4), **o(0x000000)),
        'hat_3': circle((0.0, 0.06), 0.03, gold),
        'tassel_1': segment((0.0, 0.0), (0.0, -0.22), 0.025, gold),
        'tassel_2': polygon([(-0.04, -0.2), (0.04, -0.2), (0.03, -0.3), (-0.03, -0.3)], gold),
    }

    def sway(a):
        a.translate('tassel', 0, 0.33, 0.06)
        for t, r in ((0, 4.0), (1.0, -6.0), (2.0, 4.0)):
            a.rotate('tassel', t, r, EASE_IN_OUT)
    return parts, sway


def knight_helmet():
    steel = 0xB0BEC5
    helm = [(-0.3, -0.55), (0.3, -0.55), (0.31, -0.2), (0.24, -0.02), (0.0, 0.06), (-0.24, -0.02), (-0.31, -0.2)]
    return {
        'hat_1': polygon(helm, steel, **o(0x37474F)),
        'hat_2': polygon(sh.rounded_rect(0.02, -0.3, 0.31, -0.24, 0.02), 0x263238),
        'hat_3': segment((0.0, 0.02), (0.0, -0.5), 0.04, shade(steel, 0.8)),
        'hat_back': polygon(thick_path([(0.0, 0.04), (-0.14, 0.18), (-0.36, 0.14), (-0.46, -0.02)], 0.14, 0.3),
                            0xD32F2F, **o()),
    }, None


def flower_crown():
    parts = {'hat_1': segment((-0.27, -0.12), (0.27, -0.1), 0.05, 0x66BB6A, **o(0x2E7D32))}
    colors = [0xF48FB1, 0xFFF176, 0xFFFFFF, 0xCE93D8, 0xFFB74D]
    for i, x in enumerate((-0.24, -0.12, 0.0, 0.12, 0.24)):
        parts['hat_%d' % (i + 2)] = circle((x, -0.1 + 0.02 * (i % 2)), 0.06, colors[i], **o(0x8E5A7A))
    parts['hat_7'] = circle((0.0, -0.08), 0.025, 0xFFA000)
    return parts, None


def samurai_helmet():
    lacquer, gold = 0x2B2D42, 0xF2B134
    return {
        'hat_back': polygon([(-0.3, -0.3), (-0.05, -0.22), (-0.16, -0.5), (-0.44, -0.46)], shade(lacquer, 1.3), **o()),
        'hat_1': polygon(dome(0.315, -10, 190), lacquer, **o(0x0D0E14)),
        'hat_2': polygon(thick_path([(0.16, -0.1), (0.24, 0.1), (0.42, 0.3)], 0.07, 0.4), gold, **o()),
        'hat_3': polygon(thick_path([(0.14, -0.1), (0.1, 0.14), (0.14, 0.38)], 0.07, 0.4), gold, **o()),
        'hat_4': circle((0.17, -0.1), 0.05, 0xC62828, **o()),
    }, None


def fez():
    red = 0xC62828
    parts = {
        'hat_1': polygon([(-0.19, -0.06), (0.19, -0.06), (0.14, 0.25), (-0.14, 0.25)], red, **o()),
        'tassel_1': segment((0.0, 0.0), (-0.12, -0.22), 0.03, 0x212121),
        'tassel_2': polygon([(-0.15, -0.2), (-0.08, -0.22), (-0.12, -0.34), (-0.18, -0.32)], 0x212121),
    }

    def sway(a):
        a.translate('tassel', 0, 0.0, 0.25)
        for t, r in ((0, 0.0), (1.0, 8.0), (2.0, 0.0)):
            a.rotate('tassel', t, r, EASE_IN_OUT)
    return parts, sway


def bowler_hat():
    black = 0x262626
    return {
        'hat_1': polygon(sh.ellipse(0.0, -0.08, 0.24, 0.26, 16, 0, 180), black, **o(0x000000)),
        'hat_2': polygon(sh.rect(-0.24, -0.08, 0.24, -0.02), 0x5D4037),
        'hat_3': segment((-0.32, -0.09), (0.32, -0.09), 0.05, black, **o(0x000000)),
    }, None


def antlers():
    brown = 0x8D6E63
    def antler(side, color):
        s = 1 if side > 0 else -1
        return {
            'main': polygon(thick_path([(0.06 * s, -0.05), (0.14 * s, 0.12), (0.26 * s, 0.3), (0.42 * s, 0.4)], 0.07, 0.5),
                            color, **o(0x3E2723)),
            'tine': segment((0.18 * s, 0.18), (0.1 * s, 0.34), 0.05, color, **o(0x3E2723)),
        }
    f, b = antler(1, brown), antler(-1, shade(brown, 0.82))
    return {'hat_1': f['main'], 'hat_2': f['tine'], 'hat_back': b['main'], 'hat_3': b['tine']}, None


HATS = [headband, baseball_cap, beanie, top_hat, cowboy_hat, crown, viking_helmet, chef_hat, party_hat, pirate_hat,
        wizard_hat, santa_hat, bunny_ears, cat_ears, halo, devil_horns, propeller_cap, sombrero, graduation_cap,
        knight_helmet, flower_crown, samurai_helmet, fez, bowler_hat, antlers]


def build():
    assert len(HATS) == len(content.HATS)
    s = Skeleton('hat')
    s.bone('root', scale=(-1.0, 1.0))
    s.bone('hat', 'root')
    s.bone('float', 'hat')
    s.bone('spin', 'hat')
    s.bone('tassel', 'hat')
    s.bone('ear_b', 'hat')
    s.bone('ear_f', 'hat')
    bones = {'halo': 'float', 'spin_1': 'spin', 'spin_2': 'spin', 'tassel_1': 'tassel', 'tassel_2': 'tassel',
             'ear_b': 'ear_b', 'ear_b_in': 'ear_b', 'ear_f': 'ear_f', 'ear_f_in': 'ear_f'}
    order = ['hat_back', 'ear_b', 'ear_b_in', 'tassel_1', 'tassel_2', 'hat_1', 'hat_2', 'hat_3', 'hat_4', 'hat_5',
             'hat_6', 'hat_7', 'hat_8', 'spin_1', 'spin_2', 'halo', 'ear_f', 'ear_f_in']
    for slot in order:
        s.slot(slot, bones.get(slot, 'hat'))
    for hat_id, make in enumerate(HATS):
        name = content.hat_anim_name(hat_id)
        parts, extra = make()
        animated = extra is not None
        anim = Anim(duration=2.0 if animated else 1.0)
        for slot, shape in sorted(parts.items()):
            attachment = name + '_' + slot
            s.attach('default', slot, attachment, shape)
            anim.attachment(slot, 0, attachment)
        if extra:
            extra(anim)
        s.animation(name, anim)
    return s
