#!/usr/bin/env python3
"""Draws every picture the catalogues name and the flag pictures, and writes the country-code
table of the flags. Run from anywhere:

    python3 tools/pictures/make_pictures.py

It reads the records under assets/data to learn which pictures to make and where, so a new
record needs a design here (the run fails naming the record otherwise). The output is the
same on every run; commit it so the build needs no generator.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import fighters  # noqa: E402
import flags  # noqa: E402
import gear  # noqa: E402
import hats  # noqa: E402
import raster  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
FLAG_PREFIX = "TeamLogo-Backgrounds-01_"


def records(folder):
    out = []
    root = os.path.join(ASSETS, "data", folder)
    for name in sorted(os.listdir(root)):
        if name.endswith(".json"):
            with open(os.path.join(root, name)) as f:
                doc = json.load(f)
            out += doc if isinstance(doc, list) else [doc]
    return out


def load(name):
    with open(os.path.join(ASSETS, "data", name)) as f:
        return json.load(f)


written = []


def save(canvas, relative):
    raster.write_if_changed(os.path.join(ASSETS, relative), canvas.png_bytes())
    written.append(relative)


def main():
    colours = fighters.colour_pictures()
    for rec in records("Color"):
        swatch, avatar = colours[rec["skinColor"]]
        save(swatch, rec["sprite"])
        save(avatar, rec["avatar"])

    sets = fighters.set_pictures()
    for rec in records("Skin"):
        if rec["name"] not in sets:
            sys.exit("no design for skin set %r" % rec["name"])
        avatar, icon = sets[rec["name"]]
        save(avatar, rec["avatar"])
        save(icon, rec["icon"])

    for rec in records("Hat"):
        if rec["id"] not in hats.DESIGNS:
            sys.exit("no design for hat %r" % rec["id"])
        save(hats.hat_picture(rec["id"]), rec["icon"])

    for rec in load("weapons.json"):
        save(gear.weapon_picture(rec["id"]), rec["sp"])
    for rec in load("items.json"):
        if rec["sp"] not in written:
            save(gear.item_picture(rec["itemType"]), rec["sp"])
    for rec in load("skills.json"):
        save(gear.skill_picture(rec["characterSkill"]), rec["sp"])

    table = {}
    for code, (name, design) in sorted(flags.FLAGS.items()):
        flag = FLAG_PREFIX + name
        save(flags.flag_picture(name, design), "flags/%s.png" % flag)
        table[code] = flag
    with open(os.path.join(ASSETS, "data", "country_flags.json"), "w") as f:
        f.write(json.dumps(table, indent=2, sort_keys=True) + "\n")

    print("make_pictures: %d pictures, %d flags" % (len(written), len(table)))


if __name__ == "__main__":
    main()
