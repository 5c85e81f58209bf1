#!/usr/bin/env bash
# startup_bench.sh [RUNS] [GAME ARGS...]: exec to window and to first drawn frame, the game
# beside a raw SDL + text window, on a virtual X display; prints each run and the medians.
# Needs a build in build/ (./scripts/build.sh build) and the X probe from ../shared/tools;
# installs xvfb and libx11-dev when missing (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}; shift || true
probe_src=../shared/tools/xprobe.c
[ -f "$probe_src" ] || { echo "startup_bench: $probe_src not found"; exit 1; }
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
[ -f /usr/include/X11/Xlib.h ] || need+=(libx11-dev)
if [ ${#need[@]} -gt 0 ]; then
  run=(); [ "$(id -u)" = 0 ] || run=(sudo)
  "${run[@]}" apt-get install -y -q --no-install-recommends "${need[@]}" >/dev/null
fi
game=build/src/app/tilebrawl raw=build/bench/bench_startup_raw
[ -x "$game" ] && [ -x "$raw" ] || { echo "startup_bench: build first (./scripts/build.sh build)"; exit 1; }
probe=build/xprobe
[ "$probe" -nt "$probe_src" ] || gcc -O2 "$probe_src" -o "$probe" -lX11

disp=""
for n in $(seq 150 199); do [ -e "/tmp/.X$n-lock" ] || { disp=":$n"; break; }; done
Xvfb "$disp" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 0.5
export DISPLAY=$disp SDL_AUDIODRIVER=dummy

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
gw=() gf=() rw=() rf=()
for i in $(seq "$runs"); do
  # Alternate the two so that load on the machine falls on both alike.
  # Each probe is waited for to its end: a window still lingering on the display would show
  # through the next one before that draws, and pass for its first frame.
  read -r _ _ _ w _ f <<<"$("$probe" 0.2 "$raw" 2>/dev/null | head -n 1)"
  rw+=("$w") rf+=("$f")
  read -r _ _ _ w _ f <<<"$("$probe" 0.2 "$game" --data-dir "$(mktemp -d)" "$@" 2>/dev/null | head -n 1)"
  gw+=("$w") gf+=("$f")
  echo "run $i: game window ${gw[-1]} ms, first frame ${gf[-1]} ms; raw window ${rw[-1]} ms, first frame ${rf[-1]} ms"
done
g=$(printf '%s\n' "${gf[@]}" | median) r=$(printf '%s\n' "${rf[@]}" | median)
echo "startup: game_window_ms=$(printf '%s\n' "${gw[@]}" | median) game_first_frame_ms=$g raw_window_ms=$(printf '%s\n' "${rw[@]}" | median) raw_first_frame_ms=$r ratio=$(awk -v a="$g" -v b="$r" 'BEGIN {printf "%.2f", a / b}')"
