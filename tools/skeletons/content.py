"""The game's content names the skeletons must provide (the equipment catalogues use the same
names: weapon suffixes and skin names, skin sets, hat ids)."""

COLORS = ['Blue', 'Purple', 'Red', 'Yellow']

# id, animation suffix, weapon skin name ('' for bare hands).
WEAPONS = [
    ('default', '', ''),
    ('wood_sword', '_sword', 'wood_sword'),
    ('iron_sword', '_sword', 'iron_sword'),
    ('knife_sword', '_sword', 'knife'),
    ('sword', '_sword', 'steel_sword'),
    ('ura_sword', '_sword', 'ura_sword'),
    ('fire_sword', '_sword', 'fire_sword'),
    ('diamond_sword', '_sword', 'diamond_sword'),
    ('sword_ad', '_sword', 'golden_sword'),
    ('gun', '_gun', 'ak47'),
    ('gun2', '_gun', 'laser_gun'),
    ('gun_ad', '_gun', 'golden_gun'),
    ('punch', '_punch', 'blue_gloves'),
    ('punch2', '_punch', 'thunder_gloves'),
    ('punch_ad', '_punch', 'golden_gloves'),
]

SUFFIXES = ['', '_sword', '_gun', '_punch']

# Skin sets by colour family.
SETS = {
    'Blue': ['Ninja', 'Frost', 'Astronaut'],
    'Purple': ['Jinx', 'Wizard', 'Vampire'],
    'Red': ['Samurai', 'Pirate', 'Devil'],
    'Yellow': ['Pharaoh', 'Bee', 'Knight'],
}

HATS = [
    'Headband', 'Baseball Cap', 'Beanie', 'Top Hat', 'Cowboy Hat', 'Crown', 'Viking Helmet',
    'Chef Hat', 'Party Hat', 'Pirate Hat', 'Wizard Hat', 'Santa Hat', 'Bunny Ears', 'Cat Ears',
    'Halo', 'Devil Horns', 'Propeller Cap', 'Sombrero', 'Graduation Cap', 'Knight Helmet',
    'Flower Crown', 'Samurai Helmet', 'Fez', 'Bowler Hat', 'Antlers',
]


def hat_anim_name(hat_id):
    return '%02d' % hat_id


# Base animation names of the fighter, and the ones composed with a weapon suffix.
COMPOSED_BASES = (
    ['idle', 'run', 'walk'] + ['jump_%d' % i for i in range(1, 5)] +
    ['attack_%d' % i for i in range(1, 5)] + ['air_kick_%d' % i for i in range(1, 4)] +
    ['power_%d' % i for i in range(1, 6)] + ['high_kick_%d' % i for i in range(1, 4)] +
    ['get_hit_%d' % i for i in range(1, 4)] + ['fall_1', 'fall_2', 'fall_3', 'fall_5', 'die'])
PLAIN_ONLY = ['skill_active', 'skill_kame_1', 'skill_kame_2', 'skill_rasengan_1',
              'skill_rasengan_2', 'throw']
