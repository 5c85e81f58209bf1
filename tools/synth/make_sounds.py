#!/usr/bin/env python3
"""Writes every game sound into assets/sounds/ and the sound table assets/data/sounds.json.

    python3 tools/synth/make_sounds.py            # everything, then the level report
    python3 tools/synth/make_sounds.py Jump Die   # just these (the table is rewritten too)

The output is the same byte for byte on every run: each sound draws its noise from its own
generator seeded with its name, so changing one recipe leaves the other files alone.
"""

import argparse
import json
import random
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import dsp  # noqa: E402
import effects  # noqa: E402
import mixing  # noqa: E402
import music  # noqa: E402

REPO = HERE.parent.parent

# Every AudioType in the enumeration's order: (name, file stem, recipe).
CATALOGUE = [
    ("Run", "run", effects.run),
    ("Jump", "jump", effects.jump),
    ("Die", "die", effects.die),
    ("PickAppleGold", "pick_apple_gold", effects.pick_apple_gold),
    ("PickApple", "pick_apple", effects.pick_apple),
    ("PickGun", "pick_gun", effects.pick_gun),
    ("PickSword", "pick_sword", effects.pick_sword),
    ("AttackNormal_1", "attack_normal_1", effects.attack_normal_1),
    ("AttackNormal_2", "attack_normal_2", effects.attack_normal_2),
    ("AttackNormal_3", "attack_normal_3", effects.attack_normal_3),
    ("AttackNormal_4", "attack_normal_4", effects.attack_normal_4),
    ("Slash_1", "slash_1", effects.slash_1),
    ("Slash_2", "slash_2", effects.slash_2),
    ("Slash_3", "slash_3", effects.slash_3),
    ("Slash_4", "slash_4", effects.slash_4),
    ("JumpNormalAtack", "jump_normal_attack", effects.jump_normal_attack),
    ("DoubleJumpAttack", "double_jump_attack", effects.double_jump_attack),
    ("GunNormal", "gun_normal", effects.gun_normal),
    ("GunCombo", "gun_combo", effects.gun_combo),
    ("Ultimate_1", "ultimate_1", effects.ultimate_1),
    ("Ultimate_2", "ultimate_2", effects.ultimate_2),
    ("JumpSlash", "jump_slash", effects.jump_slash),
    ("DoubleJumpSlash", "double_jump_slash", effects.double_jump_slash),
    ("Background_1", "background_1", None),
    ("Background_2", "background_2", None),
    ("Background_3", "background_3", None),
    ("TimeUp", "time_up", effects.time_up),
    ("NormalClick", "normal_click", effects.normal_click),
    ("ClickStart", "click_start", effects.click_start),
    ("ClickNextMatch", "click_next_match", effects.click_next_match),
    ("Win", "win", effects.win),
    ("Lose", "lose", effects.lose),
    ("SkillKame", "skill_kame", effects.skill_kame),
    ("SkillRasengan", "skill_rasengan", effects.skill_rasengan),
    ("SkillDenied", "skill_denied", effects.skill_denied),
]


def rng_for(name):
    return random.Random(zlib.crc32(("tilebrawl sound " + name).encode("utf-8")))


def render(name):
    """The finished samples of one sound: recipe, edges, level of its group."""
    recipe = next(r for n, _, r in CATALOGUE if n == name)
    group = mixing.group_of(name)
    measure, target, ceiling, _ = mixing.GROUPS[group]
    if group == "music":
        sig = music.render(music.TRACKS[name], rng_for(name))
    else:
        sig = effects.finish(recipe(rng_for(name)))
    return dsp.master(sig, target, dsp.loudness_rms if measure == "rms" else dsp.loudness,
                      ceiling)


def table_entry(name, stem):
    group = mixing.group_of(name)
    return {
        "audioType": name,
        "clip": f"sounds/{stem}.wav",
        "volume": mixing.GROUPS[group][3],
        "pitch": 1.0,
        "loop": group == "music",
    }


def table_text():
    """The table, one entry a line so a change reads clearly in a diff."""
    lines = [json.dumps(table_entry(name, stem)) for name, stem, _ in CATALOGUE]
    return "[\n  " + ",\n  ".join(lines) + "\n]\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("names", nargs="*", help="AudioType names to make (default: all)")
    parser.add_argument("--assets", type=Path, default=REPO / "assets",
                        help="assets folder to write into (default: the repository's)")
    parser.add_argument("--quiet", action="store_true", help="no level report")
    args = parser.parse_args(argv)

    known = [n for n, _, _ in CATALOGUE]
    unknown = [n for n in args.names if n not in known]
    if unknown:
        parser.error("unknown sound(s): " + ", ".join(unknown))
    wanted = args.names or known

    sounds = args.assets / "sounds"
    sounds.mkdir(parents=True, exist_ok=True)
    (args.assets / "data").mkdir(parents=True, exist_ok=True)

    rows = []
    for name, stem, _ in CATALOGUE:
        if name not in wanted:
            continue
        sig = render(name)
        dsp.write_wav(sounds / f"{stem}.wav", sig)
        rows.append((name, sig))
        if not args.quiet:
            print(f"  made {stem}.wav", file=sys.stderr)

    if not args.names:
        # A renamed sound must not leave its old file behind.
        made = {f"{stem}.wav" for _, stem, _ in CATALOGUE}
        for old in sounds.glob("*.wav"):
            if old.name not in made:
                old.unlink()
    (args.assets / "data" / "sounds.json").write_text(table_text(), encoding="utf-8")

    if not args.quiet:
        print(f"{'sound':18} {'group':6} {'secs':>6} {'peak':>7} {'rms':>7} {'level':>7} "
              f"{'>300Hz':>7}")
        for name, sig in rows:
            print(f"{name:18} {mixing.group_of(name):6} {len(sig) / dsp.SAMPLE_RATE:6.3f} "
                  f"{dsp.db(dsp.peak(sig)):7.1f} {dsp.db(dsp.rms(sig)):7.1f} "
                  f"{dsp.db(dsp.loudness(sig)):7.1f} {dsp.db(dsp.speaker_level(sig)):7.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
