"""Every fighter animation, by name: each base name for each weapon kind (bare hands '', '_sword',
'_gun', '_punch'; a base name played with a weapon is the base name plus the suffix), and the
skills and the throw, which have no weapon versions."""

import content
import fighter_attacks as a
import fighter_moves as m
from fighter_poses import KINDS

BUILDERS = {
    'idle': m.idle, 'run': m.run, 'walk': m.walk,
    'jump_1': m.jump_1, 'jump_2': m.jump_2, 'jump_3': m.jump_3, 'jump_4': m.jump_4,
    'attack_1': a.attack_1, 'attack_2': a.attack_2, 'attack_3': a.attack_3, 'attack_4': a.attack_4,
    'air_kick_1': a.air_kick_1, 'air_kick_2': a.air_kick_2, 'air_kick_3': a.air_kick_3,
    'power_1': a.power_1, 'power_2': a.power_2, 'power_3': a.power_3, 'power_4': a.power_4, 'power_5': a.power_5,
    'high_kick_1': a.high_kick_1, 'high_kick_2': a.high_kick_2, 'high_kick_3': a.high_kick_3,
    'get_hit_1': lambda k: m.get_hit(k, 1), 'get_hit_2': lambda k: m.get_hit(k, 2),
    'get_hit_3': lambda k: m.get_hit(k, 3),
    'fall_1': m.fall_1, 'fall_2': m.fall_2, 'fall_3': m.fall_3, 'fall_5': m.fall_5, 'die': m.die,
}

PLAIN = {
    'skill_active': a.skill_active, 'skill_kame_1': a.skill_kame_1, 'skill_kame_2': a.skill_kame_2,
    'skill_rasengan_1': a.skill_rasengan_1, 'skill_rasengan_2': a.skill_rasengan_2, 'throw': a.throw,
}


def all_animations():
    assert sorted(BUILDERS) == sorted(content.COMPOSED_BASES)
    assert sorted(PLAIN) == sorted(content.PLAIN_ONLY)
    out = {}
    for base, build in BUILDERS.items():
        for kind in KINDS:
            out[base + kind] = build(kind)
    for name, build in PLAIN.items():
        out[name] = build()
    return out
