#!/usr/bin/env python3
"""Writes every skeleton of the game into assets/skeletons from the definitions in this
folder (rig, poses, keyframes, palettes).

    python3 tools/skeletons/generate.py           rewrite the files
    python3 tools/skeletons/generate.py --check   fail if a committed file differs

The output depends only on the definitions, so a rerun with no change rewrites the same
bytes.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import fighter  # noqa: E402
import hats  # noqa: E402
import props  # noqa: E402

DEFAULT_OUT = os.path.normpath(os.path.join(HERE, '..', '..', 'assets', 'skeletons'))


def skeletons():
    return {
        'fighter.json': fighter.build(),
        'hat.json': hats.build(),
        'bullet.json': props.bullet(),
        'chest.json': props.chest(),
        'ready.json': props.ready(),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', default=DEFAULT_OUT, help='folder to write (default: assets/skeletons)')
    parser.add_argument('--check', action='store_true', help='compare with the files instead of writing')
    args = parser.parse_args()

    stale = []
    for name, skeleton in skeletons().items():
        text = skeleton.to_json()
        path = os.path.join(args.out, name)
        if args.check:
            try:
                with open(path, encoding='utf-8') as f:
                    if f.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
            continue
        os.makedirs(args.out, exist_ok=True)
        with open(path, 'w', encoding='utf-8', newline='\n') as f:
            f.write(text)
        print('wrote %s (%d animations, %d skins, %d KB)' % (
            os.path.relpath(path), len(skeleton.animations), len(skeleton.skins), len(text) // 1024))
    if stale:
        print('out of date (rerun tools/skeletons/generate.py): ' + ', '.join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
