#!/usr/bin/env bash
# frame_allocs.sh [--from N] [--exe PATH] -- ARGS...: every malloc, calloc and realloc the game
# makes after its Nth frame (default 60), each with its call stack, then a count per stack.
# Needs gdb. For the figure alone (no stacks), tests/app/steady_match_test.cpp counts frames
# 60 to 600 of a match and of practice in-process.
#   scripts/frame_allocs.sh -- --headless --scene game --seed 1 --frames 600
# Allocations made while the program exits come last; they are no frame's.
set -euo pipefail
cd "$(dirname "$0")/.."
from=60
exe=build/src/app/tilebrawl
while [ $# -gt 0 ]; do
  case "$1" in
    --from) from=$2; shift 2 ;;
    --exe) exe=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [--from N] [--exe PATH] -- ARGS..." >&2; exit 2 ;;
  esac
done
command -v gdb >/dev/null || { echo "frame_allocs: needs gdb (apt-get install gdb)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/cmds" <<GDB
set pagination off
set confirm off
set print frame-arguments none
break tb::Engine::Frame
ignore 1 $from
run
delete 1
$(for f in malloc calloc realloc; do printf 'break %s\ncommands\nsilent\nbt 24\ncontinue\nend\n' "$f"; done)
continue
GDB
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  gdb -q -batch -x "$work/cmds" --args "$exe" --data-dir "$work/data" "$@" > "$work/trace" 2>&1 || true
# One line per distinct stack (the game's frames only), most frequent first.
awk '
  /^#0 / { if (stack != "") count[stack]++; stack = ""; n = 0; next }
  /^#[0-9]+ / { if ($0 ~ / in tb::/ && n < 4) { sub(/^.* in /, ""); sub(/\(.*/, ""); stack = stack (n ? " < " : "") $0; n++ } next }
  { if (stack != "") { count[stack]++; stack = "" } n = 0 }
  END { if (stack != "") count[stack]++; for (s in count) printf "%6d  %s\n", count[s], s }
' "$work/trace" | sort -rn
