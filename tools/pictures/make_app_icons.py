#!/usr/bin/env python3
"""Draws the desktop icons (48, 128 and 256 pixels) from the game's own portrait art: the
Samurai set's avatar, as the wardrobe shows it, drawn at each size rather than scaled. Run
from anywhere:

    python3 tools/pictures/make_app_icons.py

The output is the same on every run; commit it so the build needs no generator.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import fighters  # noqa: E402
import raster  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "packaging", "icons"))
SIZES = (48, 128, 256)
SET = "Samurai"


def main():
    family, body, backdrop = fighters.SETS[SET]
    dark = raster.hex_color(fighters.COLOURS[family][1])
    for size in SIZES:
        picture = fighters.avatar(body, backdrop, SET, dark, size=size)
        path = os.path.join(OUT, f"{size}x{size}", "tilebrawl.png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raster.write_if_changed(path, picture.png_bytes())
        print(path)


if __name__ == "__main__":
    main()
