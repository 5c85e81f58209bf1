#!/usr/bin/env bash
# soak_matches.sh [MATCHES] [SEED] [BUILD_DIR]: plays MATCHES (default 1000) headless matches
# in a row with the autopilot, and reports the crashes, the stuck matches and the slowest
# match. Not part of the test suite (it runs for a while). A run that crashes is reported and
# the rest of the matches go on in a new run with the next seed.
set -uo pipefail
cd "$(dirname "$0")/.."
wanted=${1:-1000}
seed=${2:-1}
build=${3:-build}
exe=$build/src/app/tilebrawl
[ -x "$exe" ] || { echo "soak: no $exe; build first (scripts/build.sh $build)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lines=$work/matches.txt
: > "$lines"
left=$wanted crashes=0 stuck=0 wins=0 runs=0
start=$(date +%s.%N)
while [ "$left" -gt 0 ]; do
  runs=$((runs + 1))
  t0=$(date +%s.%N)
  "$exe" --headless --matches "$left" --seed "$seed" > "$work/out.txt" 2> "$work/err.txt"
  rc=$?
  t1=$(date +%s.%N)
  got=$(grep -c '^match: ' "$work/out.txt")
  grep '^match: ' "$work/out.txt" >> "$lines"
  summary=$(grep '^summary: ' "$work/out.txt" | tail -1)
  echo "soak: run $runs (seed $seed): $got matches in $(echo "$t1 - $t0" | bc) s, exit $rc"
  if [ "$rc" -ne 0 ] || [ -z "$summary" ]; then
    crashes=$((crashes + 1))
    echo "soak: crash after $got matches of run $runs (exit $rc); last lines of its stderr:"
    tail -5 "$work/err.txt" | sed 's/^/    /'
    if [ "$got" -eq 0 ] && [ "$crashes" -ge 3 ]; then
      echo "soak: three crashes without a match; giving up" >&2
      break
    fi
  else
    s=$(sed -n 's/.* stuck=\([0-9]*\).*/\1/p' <<< "$summary")
    w=$(sed -n 's/.* wins=\([0-9]*\).*/\1/p' <<< "$summary")
    stuck=$((stuck + s)) wins=$((wins + w))
    grep -i 'undecided' "$work/err.txt" | sed 's/^/    /'
    grep '^series: ' "$work/err.txt" | sed 's/^/    /'
  fi
  left=$((left - got))
  seed=$((seed + 1))
done
end=$(date +%s.%N)
played=$(wc -l < "$lines")
slowest=$(awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^seconds=/) { s = substr($i, 9) + 0; if (s > best) { best = s; at = NR; line = $0 } } }
               END { printf "%.1f s of game (match %d: %s)", best, at, line }' "$lines")
echo "soak: matches=$played wins=$wins crashes=$crashes stuck=$stuck wall_seconds=$(echo "$end - $start" | bc)"
echo "soak: slowest match: $slowest"
[ "$crashes" -eq 0 ] && [ "$stuck" -eq 0 ]
