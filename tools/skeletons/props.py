"""The other skeletons: the bullet, the victory chest and the countdown banner."""

import math

import shapes as sh
from skel import BACK_OUT, EASE_IN, EASE_IN_OUT, EASE_OUT, Anim, Skeleton, circle, polygon, segment, shade


# ---- bullet --------------------------------------------------------------------------------------

def bullet():
    """"gun_shoot_2" while flying (a glowing tracer), "gun_shoot_3" when it bursts. The origin is
    the bullet's centre; the tracer is symmetric, so it reads right whichever way it flies."""
    s = Skeleton('bullet')
    s.bone('root', scale=(-1.0, 1.0))
    s.bone('tracer', 'root')
    s.bone('burst', 'root')
    s.bone('sparks', 'root')
    for slot, bone in (('glow', 'tracer'), ('core', 'tracer'), ('hot', 'tracer'), ('ring', 'burst'),
                       ('flash', 'burst'), ('spark_1', 'sparks'), ('spark_2', 'sparks'), ('spark_3', 'sparks'),
                       ('spark_4', 'sparks')):
        s.slot(slot, bone)
    s.attach('default', 'glow', 'glow', polygon(sh.ccw(sh.ellipse(0, 0, 0.34, 0.12, 18)), 0xFFC94A, alpha=0.45))
    s.attach('default', 'core', 'core', segment((-0.17, 0), (0.17, 0), 0.11, 0xFFE27A, outline=0xE08A00,
                                                 outline_width=0.025))
    s.attach('default', 'hot', 'hot', segment((-0.1, 0), (0.14, 0), 0.05, 0xFFFFFF))
    s.attach('default', 'ring', 'ring', circle((0, 0), 0.3, 0xFFE27A, alpha=0.0, outline=0xFF9800, outline_width=0.08))
    s.attach('default', 'flash', 'flash', polygon(sh.star(0, 0, 0.34, 0.13, 8, 0), 0xFFF3B0))
    for i in range(4):
        a = 45 + 90 * i
        d = (math.cos(math.radians(a)), math.sin(math.radians(a)))
        s.attach('default', 'spark_%d' % (i + 1), 'spark',
                 segment((d[0] * 0.25, d[1] * 0.25), (d[0] * 0.45, d[1] * 0.45), 0.05, 0xFFD54F))

    fly = Anim(duration=0.2)
    for slot in ('glow', 'core', 'hot'):
        fly.attachment(slot, 0, slot)
    for t, sx, sy in ((0, 1.0, 1.0), (0.1, 1.12, 0.85), (0.2, 1.0, 1.0)):
        fly.scale('tracer', t, sx, sy, EASE_IN_OUT)
    fly.color('glow', 0, 0xFFFFFF, 1.0, EASE_IN_OUT)
    fly.color('glow', 0.1, 0xFFFFFF, 0.6, EASE_IN_OUT)
    fly.color('glow', 0.2, 0xFFFFFF, 1.0)
    s.animation('gun_shoot_2', fly)

    burst = Anim(duration=0.32)
    burst.attachment('flash', 0, 'flash')
    burst.attachment('flash', 0.12, None)
    burst.attachment('ring', 0, 'ring')
    for i in range(4):
        burst.attachment('spark_%d' % (i + 1), 0, 'spark')
    burst.scale('burst', 0, 0.3, 0.3, EASE_OUT)
    burst.scale('burst', 0.3, 1.6, 1.6)
    burst.scale('sparks', 0, 0.5, 0.5, EASE_OUT)
    burst.scale('sparks', 0.3, 1.7, 1.7)
    burst.rotate('sparks', 0, 0)
    burst.rotate('sparks', 0.3, 25)
    for slot in ('ring', 'spark_1', 'spark_2', 'spark_3', 'spark_4'):
        burst.color(slot, 0, 0xFFFFFF, 1.0, EASE_IN)
        burst.color(slot, 0.32, 0xFFFFFF, 0.0)
    s.animation('gun_shoot_3', burst)
    return s


# ---- chest ----------------------------------------------------------------------------------------

def chest():
    """The victory chest: "idle" loops (a gentle bob and a glint), "open" plays once, firing the
    event "open" when the lid flies up. The origin is the bottom centre; about 2 units wide."""
    wood, wood_dark, gold, gold_dark, out = 0xB5651D, 0x8A4A12, 0xFFC83D, 0xD49A12, 0x4A2508
    o = dict(outline=out, outline_width=0.06)
    s = Skeleton('chest')
    s.bone('root')
    s.bone('body', 'root')
    s.bone('base', 'body', y=0.0)
    s.bone('lid', 'body', x=-0.95, y=1.0)   # the hinge at the back top edge
    s.bone('lock', 'body', x=0.0, y=0.95)
    s.bone('rays', 'body', x=0.0, y=1.1)
    s.bone('shine', 'body', x=-0.6, y=0.5)
    s.event('open')
    slots = [('rays', 'rays'), ('inside', 'base'), ('base', 'base'), ('base_band_l', 'base'), ('base_band_r', 'base'),
             ('base_trim', 'base'), ('shine', 'shine'), ('lid', 'lid'), ('lid_band_l', 'lid'), ('lid_band_r', 'lid'),
             ('lid_trim', 'lid'), ('lock', 'lock'), ('keyhole', 'lock')]
    for slot, bone in slots:
        s.slot(slot, bone, slot if slot not in ('rays', 'inside') else None)
    att = {
        'base': polygon(sh.rounded_rect(-1.0, 0.0, 1.0, 1.0, 0.08), wood, **o),
        'base_band_l': polygon(sh.rect(-0.72, 0.0, -0.52, 1.0), gold_dark, **o),
        'base_band_r': polygon(sh.rect(0.52, 0.0, 0.72, 1.0), gold_dark, **o),
        'base_trim': segment((-1.0, 0.98), (1.0, 0.98), 0.1, gold, **o),
        'shine': segment((0.0, 0.0), (0.25, 0.25), 0.06, 0xFFFFFF, alpha=0.6),
        # Lid drawn in the hinge's space: it spans from the hinge forward.
        'lid': polygon(sh.ellipse(0.95, 0.0, 1.0, 0.6, 18, 0, 180), shade(wood, 1.08), **o),
        'lid_band_l': polygon([(0.23, 0.0), (0.43, 0.0), (0.43, 0.58), (0.23, 0.52)], gold_dark, **o),
        'lid_band_r': polygon([(1.47, 0.0), (1.67, 0.0), (1.67, 0.52), (1.47, 0.58)], gold_dark, **o),
        'lid_trim': segment((-0.05, 0.02), (1.95, 0.02), 0.1, gold, **o),
        'lock': polygon(sh.rounded_rect(-0.17, -0.22, 0.17, 0.16, 0.05), gold, **o),
        'keyhole': polygon([(-0.035, -0.12), (0.035, -0.12), (0.02, -0.02), (0.05, 0.03), (0.0, 0.07), (-0.05, 0.03),
                            (-0.02, -0.02)], out),
        'inside': polygon(sh.ellipse(0.0, 1.0, 0.92, 0.22, 16, 0, 180), 0xFFF3B0, outline=out, outline_width=0.04),
        'rays': polygon(_rays(12, 2.4, 0.16), 0xFFF3B0, alpha=0.7),
    }
    for slot, shape in att.items():
        s.attach('default', slot, slot, shape)

    idle = Anim(duration=1.6)
    for t, sy in ((0, 1.0), (0.8, 0.96), (1.6, 1.0)):
        idle.scale('body', t, 1.0 / sy ** 0.5, sy, EASE_IN_OUT)
    idle.rotate('lid', 0, 0)
    idle.rotate('lid', 0.8, -2.5, EASE_IN_OUT)
    idle.rotate('lid', 1.6, 0)
    for t, x in ((0, -0.6), (0.9, -0.6), (1.3, 0.5), (1.6, 0.5)):
        idle.translate('shine', t, x + 0.6, 0.0, EASE_IN_OUT if t == 0.9 else None)
    idle.color('shine', 0, 0xFFFFFF, 0.0)
    idle.color('shine', 0.9, 0xFFFFFF, 0.0)
    idle.color('shine', 1.1, 0xFFFFFF, 1.0)
    idle.color('shine', 1.3, 0xFFFFFF, 0.0)
    s.animation('idle', idle)

    open_ = Anim(duration=1.4)
    # Shake, then the lid bursts up, the light pours out and turns slowly.
    for i, t in enumerate((0, 0.08, 0.16, 0.24, 0.32, 0.4, 0.48)):
        open_.rotate('body', t, (-3.0 if i % 2 else 3.0) if 0 < i < 6 else 0.0)
        open_.scale('body', t, 1.0 + 0.03 * (i % 2), 1.0 - 0.03 * (i % 2))
    open_.rotate('body', 0.55, 0)
    open_.scale('body', 0.5, 1.08, 0.9, EASE_OUT)
    open_.scale('body', 0.62, 0.96, 1.06, EASE_IN_OUT)
    open_.scale('body', 0.8, 1.0, 1.0)
    open_.rotate('lid', 0, 0)
    open_.rotate('lid', 0.5, 0, BACK_OUT)
    open_.rotate('lid', 0.7, 112)
    open_.translate('lock', 0, 0, 0)
    open_.translate('lock', 0.5, 0, 0, EASE_IN)
    open_.translate('lock', 0.75, 0.1, -0.6)
    open_.color('lock', 0.5, 0xFFFFFF, 1.0)
    open_.color('lock', 0.75, 0xFFFFFF, 0.0)
    open_.color('keyhole', 0.5, 0xFFFFFF, 1.0)
    open_.color('keyhole', 0.75, 0xFFFFFF, 0.0)
    open_.attachment('inside', 0.52, 'inside')
    open_.attachment('rays', 0.52, 'rays')
    open_.scale('rays', 0.52, 0.2, 0.2, EASE_OUT)
    open_.scale('rays', 0.9, 1.0, 1.0)
    open_.rotate('rays', 0.52, 0)
    open_.rotate('rays', 1.4, 40)
    open_.color('rays', 0.52, 0xFFFFFF, 0.0, EASE_OUT)
    open_.color('rays', 0.75, 0xFFFFFF, 1.0)
    open_.event(0.55, 'open')
    s.animation('open', open_)
    return s


def _rays(n, radius, half_angle):
    """A star of n thin rays as one outline: each ray's tip at `radius`, its base close to the
    centre, `half_angle` radians either side."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        pts.append((0.15 * math.cos(a - half_angle), 0.15 * math.sin(a - half_angle)))
        pts.append((radius * math.cos(a), radius * math.sin(a)))
        pts.append((0.15 * math.cos(a + half_angle), 0.15 * math.sin(a + half_angle)))
    return sh.ccw(pts)


# ---- countdown banner -------------------------------------------------------------------------------

# Stroke letters on a grid 1 wide, 1.4 tall: lists of polylines.
LETTERS = {
    'R': [[(0, 0), (0, 1.4), (0.65, 1.4), (0.85, 1.2), (0.85, 0.9), (0.65, 0.7), (0, 0.7)], [(0.45, 0.7), (0.9, 0)]],
    'E': [[(0.85, 1.4), (0, 1.4), (0, 0), (0.85, 0)], [(0, 0.7), (0.65, 0.7)]],
    'A': [[(0, 0), (0.45, 1.4), (0.9, 0)], [(0.17, 0.5), (0.73, 0.5)]],
    'D': [[(0, 0), (0, 1.4), (0.5, 1.4), (0.85, 1.1), (0.85, 0.3), (0.5, 0), (0, 0)]],
    'Y': [[(0, 1.4), (0.45, 0.7), (0.9, 1.4)], [(0.45, 0.7), (0.45, 0)]],
    'G': [[(0.85, 1.2), (0.6, 1.4), (0.3, 1.4), (0, 1.1), (0, 0.3), (0.3, 0), (0.6, 0), (0.9, 0.3), (0.9, 0.65),
           (0.5, 0.65)]],
    'O': [[(0.3, 0), (0, 0.3), (0, 1.1), (0.3, 1.4), (0.6, 1.4), (0.9, 1.1), (0.9, 0.3), (0.6, 0), (0.3, 0)]],
    '!': [[(0.2, 1.4), (0.2, 0.45)], [(0.2, 0.02), (0.2, 0.0)]],
}
ADVANCE = {'!': 0.55}


def _word(s, text, bone, color, outline, size, width, group):
    """Adds one slot per stroke segment of `text`, centred on its bone; returns the slot names."""
    total = sum(ADVANCE.get(c, 1.25) for c in text) - 0.25
    x = -total / 2
    slots = []
    for c in text:
        for stroke in LETTERS[c]:
            for i in range(len(stroke) - 1):
                name = '%s_%d' % (group, len(slots))
                s.slot(name, bone, name, group)
                (x1, y1), (x2, y2) = stroke[i], stroke[i + 1]
                s.attach('default', name, name, segment(((x + x1) * size, (y1 - 0.7) * size),
                                                        ((x + x2) * size, (y2 - 0.7) * size), width, color,
                                                        outline=outline, outline_width=width * 0.32))
                slots.append(name)
        x += ADVANCE.get(c, 1.25)
    return slots


def ready():
    """The countdown banner's "ready" animation (about 1.8 s, once): the banner swings in,
    READY pops up, gives way to GO!, and everything fades. The origin is the banner's centre; it
    is about 8 units wide."""
    s = Skeleton('ready')
    s.bone('root')
    s.bone('banner', 'root')
    s.bone('ready', 'banner')
    s.bone('go', 'banner')
    s.bone('burst', 'banner')
    s.slot('burst', 'burst', 'burst')
    s.slot('shadow', 'banner', 'shadow')
    s.slot('ribbon', 'banner', 'ribbon')
    s.slot('ribbon_trim', 'banner', 'ribbon_trim')
    ready_slots = _word(s, 'READY', 'ready', 0xFFFFFF, 0x1A237E, 0.62, 0.22, 'r')
    go_slots = _word(s, 'GO!', 'go', 0xFFEB3B, 0x8A2E00, 0.78, 0.28, 'g')
    ribbon = [(-4.2, -0.75), (4.2, -0.75), (3.7, 0.0), (4.2, 0.75), (-4.2, 0.75), (-3.7, 0.0)]
    s.attach('default', 'shadow', 'shadow', polygon(sh.translate(ribbon, 0.12, -0.14), 0x000000, alpha=0.3))
    s.attach('default', 'ribbon', 'ribbon', polygon(ribbon, 0x3949AB, outline=0x1A237E, outline_width=0.08))
    s.attach('default', 'ribbon_trim', 'ribbon_trim', segment((-3.5, -0.52), (3.5, -0.52), 0.06, 0x7986CB))
    s.attach('default', 'burst', 'burst', polygon(sh.star(0, 0, 2.2, 1.2, 12, 0), 0xFFD54F, alpha=0.85))

    a = Anim(duration=1.8)
    a.scale('banner', 0, 0.0, 0.2, BACK_OUT)
    a.scale('banner', 0.25, 1.0, 1.0)
    a.scale('banner', 1.55, 1.0, 1.0, EASE_IN)
    a.scale('banner', 1.8, 1.25, 0.0)
    a.rotate('banner', 0, -8, EASE_OUT)
    a.rotate('banner', 0.25, 0)
    a.scale('ready', 0, 0.0, 0.0)
    a.scale('ready', 0.12, 0.0, 0.0, BACK_OUT)
    a.scale('ready', 0.32, 1.0, 1.0)
    a.scale('ready', 0.8, 1.06, 1.06, EASE_IN)
    a.scale('ready', 0.95, 0.0, 0.0)
    for slot in ready_slots:
        a.attachment(slot, 0.96, None)
    for slot in go_slots:
        a.attachment(slot, 0, None)
        a.attachment(slot, 0.95, slot)
    a.scale('go', 0, 0.0, 0.0)
    a.scale('go', 0.95, 0.0, 0.0, BACK_OUT)
    a.scale('go', 1.15, 1.0, 1.0)
    a.attachment('burst', 0, None)
    a.attachment('burst', 0.95, 'burst')
    a.scale('burst', 0.95, 0.3, 0.3, EASE_OUT)
    a.scale('burst', 1.3, 1.0, 1.0)
    a.rotate('burst', 0.95, 0)
    a.rotate('burst', 1.8, 30)
    a.color('burst', 0.95, 0xFFFFFF, 1.0)
    a.color('burst', 1.3, 0xFFFFFF, 0.8, EASE_IN)
    a.color('burst', 1.6, 0xFFFFFF, 0.0)
    s.animation('ready', a)
    return s

