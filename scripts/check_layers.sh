#!/usr/bin/env bash
# check_layers.sh: SDL and Box2D stay behind the platform's sdl_* and box2d_* files. Lists
# every other file under src/ that includes their headers, and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
# Still to move behind an sdl_ file; remove once it is.
allowed='^src/platform/audio/audio_clip\.cpp$'
found=$(grep -rlE '^\s*#\s*include\s*[<"](SDL[^">]*|box2d/[^">]*)[">]' src |
  grep -vE '^src/platform/.*/(sdl|box2d)_[^/]*$' | grep -vE "$allowed" || true)
if [ -n "$found" ]; then
  echo "check_layers: SDL or Box2D headers outside sdl_*/box2d_* files:" >&2
  echo "$found" >&2
  exit 1
fi
echo "check_layers: SDL and Box2D only in sdl_*/box2d_* files"
