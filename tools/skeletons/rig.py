"""The stick fighter's rig and the pose solver.

The rig is authored facing right (+x forward, y up, units are world units with the feet at
the origin) and mirrored by the root bone's negative x scale, so the art faces left at
positive scale as the game expects.

A pose gives each body segment's direction in the hip's frame (0 forward, 90 up, -90 down),
or a hand or foot target that two-bone IK turns into directions; the solver turns that into
local bone rotations, which the animations key as offsets from the setup pose.
"""

import math

import skel

# Proportions (world units).
HIP_Y = 0.95
TORSO_LEN = 0.62
HEAD_R = 0.27
HEAD_GAP = 0.03
UPPER_ARM = 0.35
FOREARM = 0.33
THIGH = 0.45
SHIN = 0.44
FOOT = 0.17
SHOULDER = 0.53          # along the torso
SHOULDER_FRONT = -0.02   # across the torso (torso space y points backward)
SHOULDER_BACK = 0.04
HIP_FRONT = (0.03, 0.0)  # where the thighs start, in the hip frame
HIP_BACK = (-0.04, 0.0)

# Bones for effects and for the game's attach points, as (name, parent, x, y).
POINTS = [
    ('hp_tip', 'body', 0.0, 2.75),
    ('gun_tip2', 'body', 0.95, 1.3),   # light strikes, kicks, charged release
    ('gun_tip3', 'body', 0.75, 1.45),  # second combo strike, throw release
    ('gun_tip4', 'body', 1.15, 1.15),  # heavy strikes, skill hits
    ('fx_slash', 'body', 0.2, 1.3),
    ('fx_hands', 'body', 0.62, 1.3),
    ('fx_beam', 'body', 0.62, 1.3),
    ('fx_blast', 'body', 0.0, 1.05),
    ('fx_aura', 'body', 0.0, 1.2),
]

# Setup pose: a relaxed stance (directions in the hip frame).
SETUP = {
    'torso': 90.0, 'head': 90.0,
    'ua_f': -75.0, 'la_f': -40.0, 'ua_b': -105.0, 'la_b': -70.0,
    'th_f': -82.0, 'sh_f': -95.0, 'ft_f': 0.0,
    'th_b': -98.0, 'sh_b': -90.0, 'ft_b': 0.0,
    'wpn': None,
}

LIMBS = {
    # bone: (parent segment key, own key, length)
    'torso': (None, 'torso'),
    'head': ('torso', 'head'),
    'upper_arm_front': ('torso', 'ua_f'),
    'lower_arm_front': ('ua_f', 'la_f'),
    'hand_front': ('la_f', 'hand_f'),
    'upper_arm_back': ('torso', 'ua_b'),
    'lower_arm_back': ('ua_b', 'la_b'),
    'hand_back': ('la_b', 'hand_b'),
    'weapon': ('hand_f', 'wpn'),
    'thigh_front': (None, 'th_f'),
    'shin_front': ('th_f', 'sh_f'),
    'foot_front': ('sh_f', 'ft_f'),
    'thigh_back': (None, 'th_b'),
    'shin_back': ('th_b', 'sh_b'),
    'foot_back': ('sh_b', 'ft_b'),
}


def build_bones(s):
    s.bone('root', scale=(-1.0, 1.0))
    s.bone('body', 'root')
    s.bone('hip', 'body', y=HIP_Y)
    s.bone('torso', 'hip', rotation=SETUP['torso'], length=TORSO_LEN)
    s.bone('head', 'torso', x=TORSO_LEN + HEAD_GAP, rotation=SETUP['head'] - SETUP['torso'], length=2 * HEAD_R)
    s.bone('hat_tip', 'head', x=2 * HEAD_R - 0.03)
    for side, across in (('back', SHOULDER_BACK), ('front', SHOULDER_FRONT)):
        k = 'f' if side == 'front' else 'b'
        s.bone('upper_arm_' + side, 'torso', x=SHOULDER, y=across,
               rotation=SETUP['ua_' + k] - SETUP['torso'], length=UPPER_ARM)
        s.bone('lower_arm_' + side, 'upper_arm_' + side, x=UPPER_ARM,
               rotation=SETUP['la_' + k] - SETUP['ua_' + k], length=FOREARM)
        s.bone('hand_' + side, 'lower_arm_' + side, x=FOREARM)
    s.bone('weapon', 'hand_front')
    s.bone('gun_tip5', 'weapon', x=0.86, y=0.07)
    for side, (hx, hy) in (('back', HIP_BACK), ('front', HIP_FRONT)):
        k = 'f' if side == 'front' else 'b'
        s.bone('thigh_' + side, 'hip', x=hx, y=hy, rotation=SETUP['th_' + k], length=THIGH)
        s.bone('shin_' + side, 'thigh_' + side, x=THIGH, rotation=SETUP['sh_' + k] - SETUP['th_' + k], length=SHIN)
        s.bone('foot_' + side, 'shin_' + side, x=SHIN, rotation=SETUP['ft_' + k] - SETUP['sh_' + k], length=FOOT)
    for name, parent, x, y in POINTS:
        s.bone(name, parent, x=x, y=y)


# Slots in draw order, back to front: (slot, bone, setup attachment, group).
SLOTS = [
    ('aura', 'fx_aura', None, None),
    ('cape', 'torso', 'cape', None),
    ('back_1', 'torso', 'back_1', None),
    ('back_2', 'torso', 'back_2', None),
    ('tail', 'hip', 'tail', None),
    ('hair_back', 'head', 'hair_back', None),
    ('hair_back_2', 'head', 'hair_back_2', None),
    ('upper_arm_back', 'upper_arm_back', 'upper_arm_back', 'arm_back'),
    ('lower_arm_back', 'lower_arm_back', 'lower_arm_back', 'arm_back'),
    ('hand_back', 'hand_back', 'hand_back', 'arm_back'),
    ('glove_back', 'hand_back', 'glove', 'arm_back'),
    ('glove_detail_back', 'hand_back', 'glove_detail', None),
    ('arm_band_back', 'lower_arm_back', 'arm_band', None),
    ('thigh_back', 'thigh_back', 'thigh_back', 'leg_back'),
    ('shin_back', 'shin_back', 'shin_back', 'leg_back'),
    ('foot_back', 'foot_back', 'foot_back', 'leg_back'),
    ('torso', 'torso', 'torso', None),
    ('torso_1', 'torso', 'torso_1', None),
    ('torso_2', 'torso', 'torso_2', None),
    ('torso_3', 'torso', 'torso_3', None),
    ('belt', 'hip', 'belt', None),
    ('skirt', 'hip', 'skirt', None),
    ('thigh_front', 'thigh_front', 'thigh_front', 'leg_front'),
    ('shin_front', 'shin_front', 'shin_front', 'leg_front'),
    ('foot_front', 'foot_front', 'foot_front', 'leg_front'),
    ('collar', 'torso', 'collar', None),
    ('head', 'head', 'head', None),
    ('face', 'head', 'face', None),
    ('pupil', 'head', 'pupil', None),
    ('head_1', 'head', 'head_1', None),
    ('head_2', 'head', 'head_2', None),
    ('head_3', 'head', 'head_3', None),
    ('weapon_4', 'weapon', 'weapon_4', None),
    ('weapon', 'weapon', 'weapon', 'weapon'),
    ('weapon_1', 'weapon', 'weapon_1', 'weapon'),
    ('weapon_2', 'weapon', 'weapon_2', 'weapon'),
    ('weapon_3', 'weapon', 'weapon_3', None),
    ('upper_arm_front', 'upper_arm_front', 'upper_arm_front', 'arm_front'),
    ('lower_arm_front', 'lower_arm_front', 'lower_arm_front', 'arm_front'),
    ('hand_front', 'hand_front', 'hand_front', 'arm_front'),
    ('glove_front', 'hand_front', 'glove', 'arm_front'),
    ('glove_detail_front', 'hand_front', 'glove_detail', None),
    ('arm_band_front', 'lower_arm_front', 'arm_band', None),
    ('slash', 'fx_slash', None, None),
    ('muzzle', 'gun_tip5', None, None),
    ('kame_ball', 'fx_hands', None, None),
    ('kame_beam', 'fx_beam', None, None),
    ('rasengan_ring', 'fx_blast', None, None),
    ('rasengan_ball', 'fx_hands', None, None),
]


def build_slots(s):
    for name, bone, attachment, group in SLOTS:
        s.slot(name, bone, attachment, group)


# Direction (in the hip frame) of each bone at setup: shapes are drawn upright and turned
# into bone space with these.
def setup_directions():
    d = {
        'torso': SETUP['torso'], 'head': SETUP['head'],
        'upper_arm_front': SETUP['ua_f'], 'lower_arm_front': SETUP['la_f'], 'hand_front': SETUP['la_f'],
        'upper_arm_back': SETUP['ua_b'], 'lower_arm_back': SETUP['la_b'], 'hand_back': SETUP['la_b'],
        'thigh_front': SETUP['th_f'], 'shin_front': SETUP['sh_f'], 'foot_front': SETUP['ft_f'],
        'thigh_back': SETUP['th_b'], 'shin_back': SETUP['sh_b'], 'foot_back': SETUP['ft_b'],
        'hip': 0.0, 'body': 0.0, 'weapon': SETUP['la_f'],
    }
    return d


# ---- poses ---------------------------------------------------------------------------------

def _dir(a):
    r = math.radians(a)
    return math.cos(r), math.sin(r)


def _ik(origin, target, l1, l2, bend):
    """Directions of two segments from origin reaching target; bend +1 puts the middle joint
    on the counter-clockwise side of the line (knees forward for legs pointing down)."""
    dx, dy = target[0] - origin[0], target[1] - origin[1]
    d = math.hypot(dx, dy)
    d = max(abs(l1 - l2) + 1e-4, min(l1 + l2 - 1e-4, d))
    base = math.degrees(math.atan2(dy, dx))
    cos_a = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    a = math.degrees(math.acos(max(-1.0, min(1.0, cos_a))))
    a1 = base + bend * a
    jx = origin[0] + l1 * math.cos(math.radians(a1))
    jy = origin[1] + l1 * math.sin(math.radians(a1))
    a2 = math.degrees(math.atan2(origin[1] + dy - jy, origin[0] + dx - jx))
    return a1, a2


class Pose:
    """A key pose. Angles in degrees in the hip frame; positions in the body frame.

    hip: (dx, dy) offset of the hip; hr: hip rotation (tumbles and flips turn everything);
    body: (dx, dy) offset of the whole figure (lunges, hops);
    torso, head: directions (head defaults to the torso's);
    arm_f / arm_b: (upper, lower) directions, or hand target ('at', x, y[, bend]);
    leg_f / leg_b: (thigh, shin) directions, or foot target ('at', x, y[, bend]);
    foot_f / foot_b: foot directions (0 flat forward);
    wpn: weapon direction (None: along the forearm).
    """

    def __init__(self, torso=88.0, head=None, arm_f=(-75, -40), arm_b=(-105, -70),
                 leg_f=(-82, -95), leg_b=(-98, -90), foot_f=0.0, foot_b=0.0, hip=(0.0, 0.0),
                 hr=0.0, body=(0.0, 0.0), wpn=None, hand_f=None, hand_b=None):
        self.torso, self.head = torso, head
        self.arm_f, self.arm_b = arm_f, arm_b
        self.leg_f, self.leg_b = leg_f, leg_b
        self.foot_f, self.foot_b = foot_f, foot_b
        self.hip, self.hr, self.body = hip, hr, body
        self.wpn = wpn
        self.hand_f, self.hand_b = hand_f, hand_b

    def but(self, **changes):
        p = Pose()
        p.__dict__.update(self.__dict__)
        p.__dict__.update(changes)
        return p

    # Body frame -> hip frame.
    def _to_hip(self, x, y):
        hx, hy = self.hip[0], HIP_Y + self.hip[1]
        c, s = math.cos(math.radians(-self.hr)), math.sin(math.radians(-self.hr))
        px, py = x - hx, y - hy
        return px * c - py * s, px * s + py * c

    def _arm(self, spec, across):
        if spec[0] != 'at':
            return float(spec[0]), float(spec[1])
        bend = spec[3] if len(spec) > 3 else -1
        tx, ty = self._to_hip(spec[1], spec[2])
        ux, uy = _dir(self.torso)
        # Torso space y points backward: rotate (SHOULDER, across) by the torso direction.
        sx = ux * SHOULDER - uy * across
        sy = uy * SHOULDER + ux * across
        return _ik((sx, sy), (tx, ty), UPPER_ARM, FOREARM, bend)

    def _leg(self, spec, root):
        if spec[0] != 'at':
            return float(spec[0]), float(spec[1])
        bend = spec[3] if len(spec) > 3 else 1
        tx, ty = self._to_hip(spec[1], spec[2])
        return _ik(root, (tx, ty), THIGH, SHIN, bend)

    def directions(self):
        d = {'torso': self.torso, 'head': self.head if self.head is not None else self.torso}
        d['ua_f'], d['la_f'] = self._arm(self.arm_f, SHOULDER_FRONT)
        d['ua_b'], d['la_b'] = self._arm(self.arm_b, SHOULDER_BACK)
        d['th_f'], d['sh_f'] = self._leg(self.leg_f, HIP_FRONT)
        d['th_b'], d['sh_b'] = self._leg(self.leg_b, HIP_BACK)
        d['ft_f'], d['ft_b'] = self.foot_f, self.foot_b
        d['hand_f'] = self.hand_f if self.hand_f is not None else d['la_f']
        d['hand_b'] = self.hand_b if self.hand_b is not None else d['la_b']
        d['wpn'] = self.wpn if self.wpn is not None else d['hand_f']
        return d


def _setup_locals():
    p = Pose(torso=SETUP['torso'], head=SETUP['head'], arm_f=(SETUP['ua_f'], SETUP['la_f']),
             arm_b=(SETUP['ua_b'], SETUP['la_b']), leg_f=(SETUP['th_f'], SETUP['sh_f']),
             leg_b=(SETUP['th_b'], SETUP['sh_b']))
    return local_rotations(p)


def local_rotations(pose):
    d = pose.directions()
    out = {}
    for bone, (parent, own) in LIMBS.items():
        out[bone] = d[own] - (d[parent] if parent else 0.0)
    return out


_SETUP_LOCALS = None


def rotation_offsets(pose):
    """Rotate offsets from the setup pose for every limb bone, and the hip's rotation."""
    global _SETUP_LOCALS
    if _SETUP_LOCALS is None:
        _SETUP_LOCALS = _setup_locals()
    loc = local_rotations(pose)
    out = {b: loc[b] - _SETUP_LOCALS[b] for b in loc}
    out['hip'] = pose.hr
    return out


def _unwrap(prev, value):
    while value - prev > 180:
        value -= 360
    while value - prev < -180:
        value += 360
    return value


def keyed(keys, duration=None, events=(), extra=None):
    """An animation from key poses: keys are (time, Pose, curve); every limb bone, the hip and
    the body get a key at every key time. `extra(anim)` adds effect keys."""
    anim = skel.Anim(duration)
    last = {}
    for time, pose, curve in keys:
        offsets = rotation_offsets(pose)
        for bone, value in offsets.items():
            value = _unwrap(last.get(bone, 0.0), value)
            last[bone] = value
            anim.rotate(bone, time, value, curve)
        anim.translate('hip', time, pose.hip[0], pose.hip[1], curve)
        anim.translate('body', time, pose.body[0], pose.body[1], curve)
    for time, name in events:
        anim.event(time, name)
    if extra:
        extra(anim)
    return anim
