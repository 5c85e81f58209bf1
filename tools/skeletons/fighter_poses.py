"""Shared pieces of the fighter's key poses: the stance and guard of each weapon kind ('' bare
hands, '_sword', '_gun', '_punch'), arms that hold a gun with both hands, airborne and
flinching arms, and the effect keys (slashes, muzzle flashes, the charge aura).

Times are on-screen seconds (fighter.py doubles them for the file)."""

import math

from rig import Pose

GROUND = 0.075  # ankle height with the foot flat on the ground

KINDS = ['', '_sword', '_gun', '_punch']


def on_ground(x):
    return ('at', x, GROUND)


# Guard: where the arms and the weapon are at rest, per weapon kind.
GUARD = {
    '': dict(arm_f=('at', 0.48, 1.3), arm_b=('at', 0.2, 1.52)),
    '_sword': dict(arm_f=('at', 0.3, 1.12), arm_b=('at', 0.14, 1.18), wpn=58),
    '_gun': dict(arm_f=('at', 0.24, 1.25), arm_b=('at', 0.56, 1.27), wpn=2),
    '_punch': dict(arm_f=('at', 0.5, 1.34), arm_b=('at', 0.22, 1.56)),
}

STANCE = dict(leg_f=on_ground(0.2), leg_b=on_ground(-0.2), hip=(0.0, -0.06), torso=86)


def guard(kind, **changes):
    d = dict(STANCE)
    d.update(GUARD[kind])
    d.update(changes)
    return Pose(**d)


def arms(kind, f, b=None, wpn=None):
    """Arm targets for a kind: the gun keeps both hands on the gun (b is then ignored and the
    support hand follows the grip)."""
    d = {'arm_f': f}
    if kind == '_gun':
        angle = wpn if wpn is not None else 2.0
        r = math.radians(angle)
        d['arm_b'] = ('at', f[1] + 0.33 * math.cos(r) - 0.02 * math.sin(r), f[2] + 0.33 * math.sin(r) + 0.02)
        d['wpn'] = angle
    else:
        if b is not None:
            d['arm_b'] = b
        if wpn is not None:
            d['wpn'] = wpn
    return d


def slash(anim, start, length=0.14, rotation=0.0, scale=(1.0, 1.0)):
    """A slash arc shown from `start` for `length` seconds, fading out."""
    anim.attachment('slash', start, 'slash')
    anim.attachment('slash', start + length, None)
    anim.color('slash', start, 0xFFFFFF, 1.0)
    anim.color('slash', start + length, 0xFFFFFF, 0.0)
    anim.rotate('fx_slash', start, rotation, 'stepped')
    anim.scale('fx_slash', start, scale[0] * 0.85, scale[1] * 0.85)
    anim.scale('fx_slash', start + length, scale[0] * 1.08, scale[1] * 1.08, 'stepped')


def flash(anim, at, length=0.05):
    anim.attachment('muzzle', at, 'muzzle')
    anim.attachment('muzzle', at + length, None)
    anim.scale('gun_tip5', at, 1.3, 1.3)
    anim.scale('gun_tip5', at + length, 0.6, 0.6, 'stepped')


CHARGING = 0xFFD23F   # the glow while the charge builds
CHARGED = 0x7FEFFF    # the glow once the charge is full: a different colour, not just a brighter one


def aura(anim, keys, tint=CHARGING):
    """The charge glow: (time, alpha, size) keys, in the given colour."""
    anim.attachment('aura', keys[0][0], 'aura')
    for t, a, s in keys:
        anim.color('aura', t, tint, a)
        anim.scale('fx_aura', t, s, s)


def hide_weapon(anim, at):
    for slot in ('weapon', 'weapon_1', 'weapon_2', 'weapon_3', 'weapon_4', 'glove_front', 'glove_back',
                 'glove_detail_front', 'glove_detail_back', 'cuff_front', 'cuff_back'):
        anim.attachment(slot, at, None)


def combine(*extras):
    def run(anim):
        for e in extras:
            if e:
                e(anim)
    return run


def air_arms(kind, up):
    """Arms while airborne: up > 0 raised, < 0 spread for balance."""
    if kind == '_gun':
        return arms(kind, ('at', 0.26, 1.3 + 0.05 * up))
    if kind == '_sword':
        return {'arm_f': (-20 + 40 * up, 40 + 30 * up), 'arm_b': (-150 + 20 * up, -100), 'wpn': 70 + 30 * up}
    if kind == '_punch':
        return {'arm_f': ('at', 0.42, 1.45 + 0.05 * up), 'arm_b': ('at', 0.3, 1.52 + 0.05 * up)}
    return {'arm_f': (-30 + 45 * up, 10 + 50 * up), 'arm_b': (-160 + 10 * up, -120 + 10 * up)}


def tuck(kind, up=1.0):
    return Pose(torso=84, leg_f=(-25, -110), leg_b=(-110, -160), foot_f=-20, foot_b=-60, hip=(0.0, 0.05),
                **air_arms(kind, up))


def fall_pose(kind, spread=1.0):
    return Pose(torso=92, head=86, leg_f=(-70, -100), leg_b=(-112, -120), foot_f=-15, foot_b=-30,
                **air_arms(kind, -0.3 * spread))


def flinch_arms(kind, amount):
    if kind == '_gun':
        return arms(kind, ('at', 0.0, 1.4 + 0.1 * amount), wpn=30 * amount)
    if kind == '_sword':
        return {'arm_f': (-150 + 40 * amount, -110 + 40 * amount), 'arm_b': (-160, -120), 'wpn': 120}
    return {'arm_f': (-140 + 20 * amount, -80 + 30 * amount), 'arm_b': (-160, -100)}
