"""Fighter blows: the four light attacks, air and high kicks, the charge and its releases, the
special skills and the throw. The "shoot" event sits where a blow lands, a shot leaves, the
throw lets go and a skill strikes; light attacks land within 0.1 s, the charge reads
slowly. Times are on-screen seconds."""

from fighter_poses import (CHARGED, air_arms, arms, aura, combine, fall_pose, flash, guard, hide_weapon, on_ground, slash,
                           tuck)
from rig import Pose, keyed
from skel import EASE_IN, EASE_IN_OUT, EASE_OUT, SNAP


def attack_1(kind):
    g = guard(kind)
    if kind == '':
        hit = guard(kind, torso=76, hip=(0.06, -0.08), arm_f=('at', 0.9, 1.4), arm_b=('at', 0.12, 1.3),
                    leg_f=on_ground(0.3))
        return keyed([(0, g, SNAP), (0.07, hit, None), (0.13, hit, EASE_IN_OUT), (0.28, g, None)],
                     events=[(0.07, 'shoot')])
    if kind == '_punch':
        hit = guard(kind, torso=74, hip=(0.08, -0.09), arm_f=('at', 0.95, 1.42), arm_b=('at', 0.2, 1.45),
                    leg_f=on_ground(0.32))
        return keyed([(0, g, SNAP), (0.07, hit, None), (0.14, hit, EASE_IN_OUT), (0.3, g, None)],
                     events=[(0.07, 'shoot')])
    if kind == '_sword':
        wind = guard(kind, torso=96, arm_f=('at', -0.05, 1.7), arm_b=('at', 0.0, 1.3), wpn=130)
        hit = guard(kind, torso=74, hip=(0.08, -0.1), arm_f=('at', 0.7, 1.2), arm_b=('at', -0.1, 1.2), wpn=-25,
                    leg_f=on_ground(0.34))
        return keyed([(0, g, EASE_OUT), (0.06, wind, SNAP), (0.12, hit, None), (0.18, hit, EASE_IN_OUT), (0.34, g, None)],
                     events=[(0.11, 'shoot')], extra=lambda a: slash(a, 0.07, 0.13, 0.0))
    # gun: one shot with recoil
    aim = guard(kind)
    kick = guard(kind, torso=90, hip=(-0.04, -0.06), **arms(kind, ('at', 0.14, 1.28), wpn=12))
    return keyed([(0, aim, None), (0.04, aim, SNAP), (0.09, kick, EASE_IN_OUT), (0.26, aim, None)],
                 events=[(0.04, 'shoot')], extra=lambda a: flash(a, 0.04))


def attack_2(kind):
    g = guard(kind)
    if kind == '':
        hit = guard(kind, torso=74, hip=(0.08, -0.08), arm_f=('at', 0.2, 1.3), arm_b=('at', 0.92, 1.42),
                    leg_f=on_ground(0.3), leg_b=on_ground(-0.26))
        return keyed([(0, g, SNAP), (0.08, hit, None), (0.15, hit, EASE_IN_OUT), (0.3, g, None)],
                     events=[(0.08, 'shoot')])
    if kind == '_punch':
        low = guard(kind, torso=80, hip=(0.0, -0.16), arm_b=('at', 0.3, 1.05))
        hit = guard(kind, torso=98, hip=(0.08, 0.02), arm_b=('at', 0.55, 1.85), arm_f=('at', 0.3, 1.35),
                    leg_f=on_ground(0.3))
        return keyed([(0, g, EASE_OUT), (0.05, low, SNAP), (0.11, hit, None), (0.17, hit, EASE_IN_OUT), (0.34, g, None)],
                     events=[(0.1, 'shoot')])
    if kind == '_sword':
        low = guard(kind, torso=78, hip=(0.04, -0.12), arm_f=('at', 0.55, 0.95), wpn=-50)
        high = guard(kind, torso=98, hip=(0.08, -0.02), arm_f=('at', 0.35, 1.78), arm_b=('at', -0.1, 1.2), wpn=105,
                     leg_f=on_ground(0.32))
        return keyed([(0, g, EASE_OUT), (0.05, low, SNAP), (0.12, high, None), (0.18, high, EASE_IN_OUT), (0.34, g, None)],
                     events=[(0.1, 'shoot')], extra=lambda a: slash(a, 0.06, 0.13, 0.0, (1.0, -1.0)))
    # gun: the looping continuous fire, two shots a loop
    aim = guard(kind)
    kick = guard(kind, torso=89, hip=(-0.03, -0.06), **arms(kind, ('at', 0.17, 1.27), wpn=8))
    return keyed([(0, aim, None), (0.05, aim, SNAP), (0.09, kick, EASE_OUT), (0.15, aim, None), (0.2, aim, SNAP),
                  (0.24, kick, EASE_OUT), (0.3, aim, None)],
                 events=[(0.05, 'shoot'), (0.2, 'shoot')], extra=combine(lambda a: flash(a, 0.05), lambda a: flash(a, 0.2)))


def attack_3(kind):
    g = guard(kind)
    if kind in ('', '_punch'):
        chamber = guard(kind, torso=100, hip=(0.0, -0.02), leg_f=(-10, -120), foot_f=-30)
        kick = guard(kind, torso=108, hip=(0.06, 0.0), leg_f=(-8, -4), foot_f=20, leg_b=on_ground(-0.22))
        return keyed([(0, g, EASE_OUT), (0.07, chamber, SNAP), (0.13, kick, None), (0.22, kick, EASE_IN_OUT),
                      (0.4, g, None)], events=[(0.13, 'shoot')])
    if kind == '_sword':
        up = guard(kind, torso=100, arm_f=('at', 0.1, 1.9), arm_b=('at', 0.05, 1.75), wpn=100)
        chop = guard(kind, torso=70, hip=(0.1, -0.16), arm_f=('at', 0.68, 1.05), arm_b=('at', 0.45, 1.08), wpn=-15,
                     leg_f=on_ground(0.36), leg_b=on_ground(-0.26))
        return keyed([(0, g, EASE_OUT), (0.1, up, SNAP), (0.17, chop, None), (0.25, chop, EASE_IN_OUT), (0.42, g, None)],
                     events=[(0.16, 'shoot')], extra=lambda a: slash(a, 0.11, 0.14, 25.0, (1.1, 1.1)))
    aim = guard(kind)
    kick = guard(kind, torso=90, hip=(-0.04, -0.06), **arms(kind, ('at', 0.15, 1.28), wpn=10))
    return keyed([(0, aim, None), (0.05, aim, SNAP), (0.09, kick, EASE_OUT), (0.15, aim, SNAP), (0.19, kick, EASE_OUT),
                  (0.32, aim, None)],
                 events=[(0.05, 'shoot'), (0.15, 'shoot')], extra=combine(lambda a: flash(a, 0.05), lambda a: flash(a, 0.15)))


def attack_4(kind):
    g = guard(kind)
    if kind in ('', '_punch'):
        spin = guard(kind, torso=110, hip=(0.0, 0.05), body=(0.0, 0.1), leg_f=(10, 20), foot_f=30,
                     leg_b=(-95, -120), arm_f=('at', 0.1, 1.5), arm_b=('at', -0.25, 1.4))
        load = guard(kind, torso=80, hip=(0.0, -0.14), leg_f=(-40, -130))
        return keyed([(0, g, EASE_OUT), (0.1, load, SNAP), (0.2, spin, None), (0.3, spin, EASE_IN_OUT), (0.5, g, None)],
                     events=[(0.2, 'shoot')])
    if kind == '_sword':
        # The blade circles overhead once: two cuts, far enough apart to both count.
        keys = [(0, g, EASE_OUT)]
        for i, a in enumerate((100, 10, -80, -170, -260)):
            p = guard(kind, torso=84 + 8 * (i % 2), hip=(0.06, -0.08), arm_f=(a, a + 10), wpn=a + 10,
                      leg_f=on_ground(0.3))
            keys.append((0.08 + 0.085 * i, p, None))
        keys.append((0.56, g, None))
        return keyed(keys, events=[(0.17, 'shoot'), (0.43, 'shoot')],
                     extra=combine(lambda a: slash(a, 0.1, 0.14, 0.0, (1.2, 1.2)),
                                   lambda a: slash(a, 0.36, 0.14, 180.0, (1.2, -1.2))))
    aim = guard(kind)
    kick = guard(kind, torso=96, hip=(-0.1, -0.04), **arms(kind, ('at', 0.08, 1.32), wpn=20))
    return keyed([(0, aim, None), (0.06, aim, SNAP), (0.12, kick, EASE_IN_OUT), (0.36, aim, None)],
                 events=[(0.06, 'shoot')], extra=lambda a: flash(a, 0.06, 0.07))


def air_kick_1(kind):
    start = tuck(kind, 0.6)
    if kind == '_gun':
        shot = start.but(**arms(kind, ('at', 0.3, 1.15), wpn=-30))
        return keyed([(0, start, SNAP), (0.08, shot, None), (0.22, shot, None)], events=[(0.08, 'shoot')],
                     extra=lambda a: flash(a, 0.08))
    if kind == '_sword':
        cut = Pose(torso=74, leg_f=(-40, -110), leg_b=(-120, -160), arm_f=('at', 0.7, 0.95), arm_b=(-150, -120),
                   wpn=-40)
        return keyed([(0, start.but(arm_f=('at', 0.0, 1.8), wpn=120), SNAP), (0.1, cut, None), (0.22, cut, None)],
                     events=[(0.1, 'shoot')], extra=lambda a: slash(a, 0.04, 0.14, 10.0))
    # Bare hands and gloves: the take-off of the dive, no blow of its own. The dive hits on contact
    # (and the gloves' landing kick), so a key here would add a light attack at the combo step.
    kick = Pose(torso=100, leg_f=(-20, -15), foot_f=10, leg_b=(-120, -160), foot_b=-60, **air_arms(kind, -0.6))
    return keyed([(0, start, SNAP), (0.1, kick, None), (0.22, kick, None)])


def air_kick_2(kind):
    if kind == '_gun':
        a = Pose(torso=80, leg_f=(-60, -120), leg_b=(-120, -150), foot_f=-30, foot_b=-50,
                 **arms(kind, ('at', 0.32, 1.1), wpn=-45))
        b = a.but(**arms(kind, ('at', 0.28, 1.13), wpn=-38))
        return keyed([(0, a, None), (0.05, a, SNAP), (0.1, b, EASE_OUT), (0.2, a, SNAP), (0.25, b, EASE_OUT), (0.3, a, None)],
                     events=[(0.05, 'shoot'), (0.2, 'shoot')], extra=combine(lambda x: flash(x, 0.05), lambda x: flash(x, 0.2)))
    if kind == '_punch':
        a = Pose(torso=60, hr=-20, leg_f=(-120, -150), leg_b=(-140, -170), foot_f=-50, foot_b=-60,
                 arm_f=('at', 0.55, 0.75), arm_b=('at', 0.45, 0.8))
        b = a.but(arm_f=('at', 0.58, 0.7))
        return keyed([(0, a, EASE_IN_OUT), (0.15, b, EASE_IN_OUT), (0.3, a, None)], events=[(0.15, 'shoot')])
    # The dive kick: leading foot down and forward.
    a = Pose(torso=108, hr=-22, leg_f=(-36, -34), foot_f=-5, leg_b=(-95, -165), foot_b=-70,
             **air_arms(kind, -0.8))
    b = a.but(leg_f=(-38, -36), hr=-25)
    return keyed([(0, a, EASE_IN_OUT), (0.15, b, EASE_IN_OUT), (0.3, a, None)])


def air_kick_3(kind):
    land = guard(kind, hip=(0.0, -0.28), torso=70, leg_f=on_ground(0.26), leg_b=on_ground(-0.26))
    if kind == '_punch':
        slam = guard(kind, hip=(0.05, -0.3), torso=62, arm_f=('at', 0.7, 0.25), arm_b=('at', 0.55, 0.3),
                     leg_f=on_ground(0.3), leg_b=on_ground(-0.3))
        return keyed([(0, slam, None), (0.12, slam, EASE_IN_OUT), (0.3, guard(kind), None)], events=[(0.03, 'shoot')])
    return keyed([(0, land, None), (0.1, land, EASE_IN_OUT), (0.3, guard(kind), None)])


def charge_pose(kind, depth=1.0):
    wind = {
        '': dict(arm_f=('at', -0.25, 1.2), arm_b=('at', 0.3, 1.35)),
        '_punch': dict(arm_f=('at', -0.25, 1.25), arm_b=('at', 0.32, 1.42)),
        '_sword': dict(arm_f=('at', -0.3, 1.1), arm_b=('at', 0.25, 1.25), wpn=170),
        '_gun': arms(kind, ('at', 0.2, 1.22), wpn=2),
    }[kind]
    return guard(kind, hip=(-0.04 * depth, -0.12 - 0.06 * depth), torso=84 - 8 * depth, leg_f=on_ground(0.3),
                 leg_b=on_ground(-0.28), **wind)


def power_1(kind):
    return keyed([(0, guard(kind), EASE_OUT), (0.3, charge_pose(kind, 0.7), None)])


def power_2(kind):
    a, b = charge_pose(kind, 0.7), charge_pose(kind, 1.0)
    return keyed([(0, a, EASE_IN_OUT), (0.17, b, EASE_IN_OUT), (0.35, a.but(hip=(-0.05, -0.2)), None)],
                 extra=lambda x: aura(x, [(0, 0.45, 0.5), (0.17, 0.85, 0.8), (0.35, 0.65, 0.7)]))


def power_3(kind):
    a = charge_pose(kind, 1.0)
    b = a.but(hip=(-0.06, -0.2), body=(0.015, 0.0))
    return keyed([(0, a, None), (0.1, b, None), (0.2, a, None), (0.3, b, None), (0.4, a, None)],
                 extra=lambda x: aura(x, [(0, 1.0, 1.0), (0.2, 0.8, 1.2), (0.4, 1.0, 1.0)], CHARGED))


def strike_pose(kind, power):
    reach = 0.95 + 0.1 * power
    if kind == '_sword':
        return guard(kind, torso=70, hip=(0.12, -0.16), arm_f=('at', 0.85, 1.2), arm_b=('at', -0.2, 1.2), wpn=0,
                     leg_f=on_ground(0.42), leg_b=on_ground(-0.32))
    if kind == '_gun':
        return guard(kind, torso=92, hip=(-0.1, -0.08), **arms(kind, ('at', 0.1, 1.3), wpn=16))
    return guard(kind, torso=70, hip=(0.12, -0.14), arm_f=('at', reach, 1.38), arm_b=('at', 0.0, 1.25),
                 leg_f=on_ground(0.42), leg_b=on_ground(-0.32))


def power_4(kind):
    hit = strike_pose(kind, 0)
    extra = None
    if kind == '_sword':
        extra = lambda a: slash(a, 0.06, 0.16, -10.0, (1.25, 0.7))
    if kind == '_gun':
        extra = lambda a: flash(a, 0.1, 0.08)
    return keyed([(0, charge_pose(kind, 1.0), SNAP), (0.1, hit, None), (0.2, hit, EASE_IN_OUT), (0.4, guard(kind), None)],
                 events=[(0.1, 'shoot')], extra=extra)


def power_5(kind):
    hit = strike_pose(kind, 1).but(body=(0.25, 0.0))
    extra = lambda a: aura(a, [(0, 0.9, 1.0), (0.15, 0.6, 1.6), (0.3, 0.0, 2.0)])
    if kind == '_sword':
        extra = combine(extra, lambda a: slash(a, 0.1, 0.18, -10.0, (1.6, 0.8)))
    if kind == '_gun':
        extra = combine(extra, lambda a: flash(a, 0.15, 0.1))
    return keyed([(0, charge_pose(kind, 1.0), EASE_IN), (0.08, charge_pose(kind, 1.1), SNAP), (0.15, hit, None),
                  (0.3, hit, EASE_IN_OUT), (0.55, guard(kind), None)],
                 events=[(0.15, 'shoot')], extra=extra)


def high_kick_1(kind):
    crouch = guard(kind, hip=(0.0, -0.3), torso=76, leg_f=on_ground(0.25), leg_b=on_ground(-0.22))
    return keyed([(0, guard(kind), EASE_OUT), (0.15, crouch, None)])


def high_kick_2(kind):
    up = Pose(torso=116, head=104, leg_f=(70, 76), foot_f=90, leg_b=(-105, -112), foot_b=-40, **air_arms(kind, -0.6))
    up2 = up.but(leg_f=(76, 82))
    return keyed([(0, up, EASE_IN_OUT), (0.15, up2, EASE_IN_OUT), (0.3, up, None)])


def high_kick_3(kind):
    keys = []
    for i, hr in enumerate((0, 90, 180, 270, 360)):
        p = tuck(kind, 0.4).but(hr=hr, hip=(0.0, 0.15 * (1 if 0 < i < 4 else 0)))
        keys.append((0.085 * i, p, None))
    keys.append((0.4, fall_pose(kind), None))
    return keyed(keys)


def skill_active():
    power = Pose(torso=90, head=96, hip=(0.0, -0.12), leg_f=on_ground(0.3), leg_b=on_ground(-0.3),
                 arm_f=(-20, -60), arm_b=(-160, -120))
    flex = power.but(arm_f=(-10, 70), arm_b=(-170, 110), hip=(0.0, -0.16))
    return keyed([(0, guard(''), EASE_OUT), (0.15, power, EASE_IN_OUT), (0.3, flex, EASE_OUT), (0.45, flex, None)],
                 extra=lambda a: aura(a, [(0, 0.0, 0.4), (0.2, 0.8, 1.2), (0.45, 0.4, 1.4)]))


def kame_charge_pose(lift=0.0):
    return Pose(torso=96, head=88, hip=(-0.05, -0.18 - lift), leg_f=on_ground(0.32), leg_b=on_ground(-0.32),
                arm_f=('at', -0.2, 1.1), arm_b=('at', -0.22, 1.15))


def kame_fire_pose():
    return Pose(torso=80, head=84, hip=(0.08, -0.18), leg_f=on_ground(0.38), leg_b=on_ground(-0.34),
                arm_f=('at', 0.62, 1.3), arm_b=('at', 0.6, 1.36))


def skill_kame_1():
    def fx(a):
        a.attachment('kame_ball', 0.05, 'kame_ball')
        a.translate('fx_hands', 0, -0.84, -0.17)
        a.translate('fx_hands', 0.6, -0.84, -0.19)
        for t, s in ((0.05, 0.2), (0.3, 0.8), (0.45, 0.7), (0.6, 1.0)):
            a.scale('fx_hands', t, s, s)
    return keyed([(0, guard(''), EASE_OUT), (0.2, kame_charge_pose(), EASE_IN_OUT), (0.4, kame_charge_pose(0.03), EASE_IN_OUT),
                  (0.6, kame_charge_pose(0.05), None)], extra=fx)


def skill_kame_2():
    hits = [0.15, 0.3, 0.45, 0.6, 0.75]

    def fx(a):
        a.attachment('kame_ball', 0, 'kame_ball')
        a.attachment('kame_beam', 0.06, 'kame_beam')
        a.attachment('kame_beam', 0.95, None)
        a.scale('fx_beam', 0.06, 0.02, 0.6, EASE_OUT)
        a.scale('fx_beam', 0.16, 1.0, 1.1)
        for i, t in enumerate(hits):
            a.scale('fx_beam', t + 0.07, 1.0, 0.92 if i % 2 else 1.12)
        a.scale('fx_beam', 0.85, 1.0, 1.0, EASE_IN)
        a.scale('fx_beam', 0.95, 1.0, 0.05)
        a.color('kame_beam', 0.85, 0xFFFFFF, 1.0)
        a.color('kame_beam', 0.95, 0xFFFFFF, 0.0)
        a.scale('fx_hands', 0, 1.2, 1.2)
        a.scale('fx_hands', 0.95, 1.2, 1.2)
        a.scale('fx_hands', 1.0, 0.1, 0.1)
    fire = kame_fire_pose()
    return keyed([(0, kame_charge_pose(0.05), SNAP), (0.06, fire, None), (0.85, fire.but(hip=(0.06, -0.16)), EASE_IN_OUT),
                  (1.0, guard(''), None)], events=[(t, 'shoot') for t in hits], extra=fx)


def rasengan_raise_pose():
    return Pose(torso=90, head=94, hip=(0.0, -0.1), leg_f=on_ground(0.28), leg_b=on_ground(-0.28),
                arm_f=('at', 0.3, 2.0), arm_b=('at', 0.0, 1.25))


def skill_rasengan_1():
    def fx(a):
        a.attachment('rasengan_ball', 0.1, 'rasengan_ball')
        a.translate('fx_hands', 0, -0.32, 0.82)
        a.translate('fx_hands', 0.6, -0.32, 0.82)
        for t, s in ((0.1, 0.2), (0.3, 0.9), (0.4, 0.75), (0.5, 1.05), (0.6, 1.0)):
            a.scale('fx_hands', t, s, s)
    raise_ = rasengan_raise_pose()
    return keyed([(0, guard(''), EASE_OUT), (0.2, raise_, EASE_IN_OUT), (0.6, raise_.but(hip=(0.0, -0.13)), None)], extra=fx)


def skill_rasengan_2():
    hits = [0.15, 0.3, 0.45, 0.6]

    def fx(a):
        a.attachment('rasengan_ball', 0, 'rasengan_ball')
        a.attachment('rasengan_ball', 0.12, None)
        a.translate('fx_hands', 0, -0.32, 0.82, EASE_IN)
        a.translate('fx_hands', 0.1, 0.1, -0.3)
        a.attachment('rasengan_ring', 0.1, 'rasengan_ring')
        a.attachment('rasengan_ring', 0.8, None)
        a.scale('fx_blast', 0.1, 0.3, 0.3, EASE_OUT)
        a.scale('fx_blast', 0.55, 7.0, 7.0)
        a.color('rasengan_ring', 0.1, 0xFFFFFF, 1.0)
        a.color('rasengan_ring', 0.55, 0xFFFFFF, 0.8, EASE_IN)
        a.color('rasengan_ring', 0.8, 0xFFFFFF, 0.0)
    slam = Pose(torso=66, head=74, hip=(0.1, -0.3), leg_f=on_ground(0.4), leg_b=on_ground(-0.34),
                arm_f=('at', 0.72, 0.7), arm_b=('at', -0.2, 1.4))
    return keyed([(0, rasengan_raise_pose(), SNAP), (0.1, slam, None), (0.65, slam, EASE_IN_OUT), (0.9, guard(''), None)],
                 events=[(t, 'shoot') for t in hits], extra=fx)


def throw():
    wind = Pose(torso=100, head=92, hip=(-0.06, -0.08), leg_f=on_ground(0.3), leg_b=on_ground(-0.26),
                arm_f=('at', -0.35, 1.75), arm_b=('at', 0.35, 1.35), wpn=140)
    release = Pose(torso=72, head=80, hip=(0.1, -0.12), leg_f=on_ground(0.38), leg_b=on_ground(-0.3),
                   arm_f=('at', 0.75, 1.45), arm_b=('at', -0.25, 1.2), wpn=10)
    return keyed([(0, guard(''), EASE_OUT), (0.14, wind, SNAP), (0.22, release, None), (0.3, release, EASE_IN_OUT),
                  (0.45, guard(''), None)], events=[(0.2, 'shoot')], extra=lambda a: hide_weapon(a, 0.2))
