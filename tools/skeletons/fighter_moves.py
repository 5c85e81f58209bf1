"""Fighter animations that are not blows: standing, walking and running, jumps, get-hits,
falls and death, for each weapon kind. Times are on-screen seconds."""

from fighter_poses import GUARD, air_arms, arms, fall_pose, flinch_arms, guard, on_ground, tuck
from rig import Pose, keyed
from skel import EASE_IN, EASE_IN_OUT, EASE_OUT, SNAP


def idle(kind):
    base = guard(kind)
    g = GUARD[kind]
    breathe = base.but(hip=(0.0, -0.085), torso=84)
    if kind != '_gun':
        f, b = g['arm_f'], g['arm_b']
        breathe = breathe.but(arm_f=('at', f[1] - 0.02, f[2] - 0.04), arm_b=('at', b[1] - 0.02, b[2] - 0.04))
    else:
        breathe = breathe.but(**arms(kind, ('at', 0.24, 1.22)))
    return keyed([(0, base, EASE_IN_OUT), (0.6, breathe, EASE_IN_OUT), (1.2, base, None)])


def cycle_arms(kind, phase, amount):
    """Arm swing for run and walk; phase 0 or 1 (which leg is forward)."""
    if kind == '_gun':
        return arms(kind, ('at', 0.28, 1.2 + (0.03 if phase else 0.0)))
    if kind == '_sword':
        return {'arm_f': (-60 + 30 * amount * (1 if phase else -1), 10), 'arm_b': (-90 - 50 * amount * (1 if phase else -1), -40),
                'wpn': 150}
    if kind == '_punch':
        lift = 0.04 if phase else 0.0
        return {'arm_f': ('at', 0.36, 1.36 + lift), 'arm_b': ('at', 0.24, 1.42 - lift)}
    s = 1 if phase else -1
    return {'arm_f': (-90 - 55 * amount * s, -90 - 55 * amount * s + 70),
            'arm_b': (-90 + 55 * amount * s, -90 + 55 * amount * s + 70)}


def run(kind):
    lean = 76
    contact_a = dict(leg_f=(-52, -82), leg_b=(-128, -165), foot_f=8, foot_b=-60)
    pass_a = dict(leg_f=(-98, -112), leg_b=(-80, -150), foot_f=-5, foot_b=-40)
    contact_b = dict(leg_f=(-128, -165), leg_b=(-52, -82), foot_f=-60, foot_b=8)
    pass_b = dict(leg_f=(-80, -150), leg_b=(-98, -112), foot_f=-40, foot_b=-5)
    keys = []
    for t, legs, phase, dy in ((0, contact_a, 0, -0.07), (0.125, pass_a, 0, 0.02), (0.25, contact_b, 1, -0.07),
                               (0.375, pass_b, 1, 0.02), (0.5, contact_a, 0, -0.07)):
        p = Pose(torso=lean, head=82, hip=(0.0, dy), **legs, **cycle_arms(kind, phase, 1.0))
        keys.append((t, p, None))
    return keyed(keys)


def walk(kind):
    keys = []
    contact_a = dict(leg_f=(-68, -80), leg_b=(-112, -118), foot_f=10, foot_b=-25)
    pass_a = dict(leg_f=(-92, -98), leg_b=(-84, -125), foot_f=0, foot_b=-30)
    contact_b = dict(leg_f=(-112, -118), leg_b=(-68, -80), foot_f=-25, foot_b=10)
    pass_b = dict(leg_f=(-84, -125), leg_b=(-92, -98), foot_f=-30, foot_b=0)
    for t, legs, phase, dy in ((0, contact_a, 0, -0.04), (0.225, pass_a, 0, 0.0), (0.45, contact_b, 1, -0.04),
                               (0.675, pass_b, 1, 0.0), (0.9, contact_a, 0, -0.04)):
        p = Pose(torso=86, hip=(0.0, dy), **legs, **cycle_arms(kind, phase, 0.45))
        keys.append((t, p, EASE_IN_OUT))
    return keyed(keys)


def jump_1(kind):
    crouch = guard(kind, hip=(0.0, -0.26), torso=72, head=82, leg_f=on_ground(0.24), leg_b=on_ground(-0.22),
                   **air_arms(kind, -0.6))
    # Short: the jump leaves the ground when this completes.
    return keyed([(0, guard(kind), EASE_OUT), (0.05, crouch, EASE_IN), (0.08, crouch.but(hip=(0.0, -0.18)), None)])


def jump_2(kind):
    a = tuck(kind, 1.0)
    b = a.but(leg_f=(-32, -118), leg_b=(-104, -152))
    return keyed([(0, a, EASE_IN_OUT), (0.2, b, EASE_IN_OUT), (0.4, a, None)])


def jump_3(kind):
    # The turn at the top of a jump, quick: a whole jump lasts about half a second.
    return keyed([(0, tuck(kind, 0.8), EASE_IN_OUT), (0.1, fall_pose(kind), None)])


def jump_4(kind):
    a = fall_pose(kind)
    b = a.but(leg_f=(-76, -96), leg_b=(-106, -124), **air_arms(kind, -0.5))
    return keyed([(0, a, EASE_IN_OUT), (0.2, b, EASE_IN_OUT), (0.4, a, None)])


def get_hit(kind, level):
    back = 0.06 + 0.05 * level
    hit = guard(kind, torso=100 + 8 * level, head=112 + 8 * level, hip=(-back, -0.04 - 0.03 * level),
                leg_f=on_ground(0.22), leg_b=on_ground(-0.24 - 0.04 * level), **flinch_arms(kind, level / 3))
    length = {1: 0.3, 2: 0.4, 3: 0.5}[level]
    keys = [(0, guard(kind), SNAP), (0.05, hit, None), (length * 0.55, hit.but(torso=96 + 6 * level), EASE_IN_OUT),
            (length, guard(kind), None)]
    if level == 3:
        bent = guard(kind, torso=60, head=70, hip=(-back, -0.2), **flinch_arms(kind, 0.2))
        keys = [(0, guard(kind), SNAP), (0.05, hit, None), (0.2, bent, EASE_IN_OUT), (0.5, guard(kind), None)]
    return keyed(keys)


def tumble(kind, tilt):
    return Pose(torso=96, head=110, hr=tilt, leg_f=(-50, -90), leg_b=(-120, -160), foot_f=0, foot_b=-40,
                **flinch_arms(kind, 1.0))


def fall_1(kind):
    return keyed([(0, get_hit_pose(kind), SNAP), (0.12, tumble(kind, 30), EASE_OUT), (0.3, tumble(kind, 55), None)])


def get_hit_pose(kind):
    return guard(kind, torso=108, head=118, hip=(-0.12, -0.06), **flinch_arms(kind, 0.5))


def fall_2(kind):
    a, b = tumble(kind, 55), tumble(kind, 68).but(leg_f=(-40, -70), leg_b=(-130, -170))
    return keyed([(0, a, EASE_IN_OUT), (0.2, b, EASE_IN_OUT), (0.4, a, None)])


def lying(kind, lift=0.0):
    # On the back: the body turned a quarter back, the hip near the ground.
    return Pose(torso=92, head=96, hr=90, hip=(-0.35, -0.78 + lift), body=(0.0, 0.0), leg_f=(-70, -80),
                leg_b=(-95, -100), foot_f=-80, foot_b=-80, **flinch_arms(kind, 0.2))


def fall_3(kind):
    return keyed([(0, tumble(kind, 70), EASE_IN), (0.12, lying(kind, 0.05), EASE_OUT), (0.2, lying(kind, 0.12), EASE_IN),
                  (0.35, lying(kind), None)])


def fall_5(kind):
    kneel = guard(kind, torso=70, hip=(0.0, -0.45), leg_f=on_ground(0.3), leg_b=('at', -0.3, 0.09, 1),
                  **flinch_arms(kind, 0.0))
    return keyed([(0, lying(kind), EASE_IN_OUT), (0.2, kneel.but(hr=35, hip=(-0.15, -0.55)), EASE_IN_OUT),
                  (0.35, kneel, EASE_OUT), (0.5, guard(kind), None)])


def die(kind):
    keys = []
    for i, hr in enumerate((0, 90, 180, 270, 360)):
        p = Pose(torso=90, head=100, hr=hr, leg_f=(-60, -70), leg_b=(-120, -130), arm_f=(-20, 10),
                 arm_b=(-170, -200), wpn=60)
        keys.append((0.125 * i, p, None))
    return keyed(keys)
