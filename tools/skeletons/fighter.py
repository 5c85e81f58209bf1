"""The fighter skeleton: rig, skins and every animation."""

import content
import fighter_anims
import fighter_skins
import rig
import skel


def attachment_name(slot):
    for name, _bone, setup, _group in rig.SLOTS:
        if name == slot:
            return setup or name
    raise KeyError(slot)


def build():
    s = skel.Skeleton('fighter')
    rig.build_bones(s)
    rig.build_slots(s)
    s.event('shoot')

    def dress(skin, parts):
        for slot, shape in sorted(parts.items()):
            s.attach(skin, slot, attachment_name(slot), shape)

    dress('default', fighter_skins.default_skin())
    bodies = fighter_skins.body_skins()
    for name in content.COLORS + [n for family in content.SETS.values() for n in family]:
        dress(name, bodies[name])
    weapons = fighter_skins.weapon_skins()
    for _id, _suffix, skin in content.WEAPONS:
        if skin:
            dress(skin, weapons[skin])

    for name, anim in fighter_anims.all_animations().items():
        s.animation(name, anim)
    return s
