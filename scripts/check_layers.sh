#!/usr/bin/env bash
# check_layers.sh: SDL and Box2D stay behind the platform's sdl_* and box2d_* files. Lists
# every other file under src/ that includes their headers, and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
found=$(grep -rlE '^\s*#\s*include\s*[<"](SDL[^">]*|box2d/[^">]*)[">]' src |
  grep -vE '^src/platform/.*/(sdl|box2d)_[^/]*$' || true)
if [ -n "$found" ]; then
  echo "check_layers: SDL or Box2D headers outside sdl_*/box2d_* files:" >&2
  echo "$found" >&2
  exit 1
fi
echo "check_layers: SDL and Box2D only in sdl_*/box2d_* files"

# Game modules include only modules below them (the link graph is checked at configure time;
# this catches a header used without a link, which unity builds can hide).
game=(common progression sound match services fighters bots hud screens app)
bad=""
for ((i = 0; i < ${#game[@]}; ++i)); do
  above=$(IFS='|'; echo "${game[*]:i+1}")
  [ -n "$above" ] || continue
  hits=$(grep -rnE "^\s*#\s*include\s*\"($above)/" "src/${game[i]}" 2>/dev/null || true)
  [ -n "$hits" ] && bad+="$hits"$'\n'
done
platform_hits=$(grep -rnE "^\s*#\s*include\s*\"($(IFS='|'; echo "${game[*]}"))/" src/platform || true)
[ -n "$platform_hits" ] && bad+="$platform_hits"$'\n'
if [ -n "$bad" ]; then
  echo "check_layers: includes of a module above (see docs/modules.md):" >&2
  printf '%s' "$bad" >&2
  exit 1
fi
echo "check_layers: every module includes only modules below it"
