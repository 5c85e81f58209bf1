#!/usr/bin/env python3
"""Draws the match HUD's pictures into assets/sprites/hud, the end-of-match and chest
screens' pictures into assets/sprites/screens and the menu's into assets/sprites/menu. Run from anywhere:

    python3 tools/pictures/make_hud_icons.py

The output is the same on every run; commit it so the build needs no generator.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import hud_icons  # noqa: E402
import menu_icons  # noqa: E402
import screen_pictures  # noqa: E402
import raster  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))


def main():
    pictures = dict(hud_icons.PICTURES)
    pictures.update(screen_pictures.PICTURES)
    pictures.update(menu_icons.PICTURES)
    for relative, design in sorted(pictures.items()):
        raster.write_if_changed(os.path.join(ASSETS, relative), design().png_bytes())
    print("make_hud_icons: %d pictures" % len(pictures))


if __name__ == "__main__":
    main()
