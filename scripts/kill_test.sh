#!/usr/bin/env bash
# kill_test.sh [KILLS] [BUILD_DIR]: plays headless matches on one data folder and kills the
# game (SIGKILL) at a random moment, KILLS times (default 200). After every kill the profile
# must pass SQLite's integrity check, no counter may have gone back (matches played, scenes
# started, level, purse) and none may be negative; the next run must hold the folder (a
# killed run gives its lock back) and must find nothing to move aside. Ends with one line of
# figures. Not part of the test suite (it runs for a few minutes); needs the sqlite3 shell.
set -uo pipefail
cd "$(dirname "$0")/.."
kills=${1:-200}
build=${2:-build}
exe=$build/src/app/tilebrawl
[ -x "$exe" ] || { echo "kill_test: no $exe; build first (scripts/build.sh $build)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "kill_test: needs the sqlite3 shell (apt-get install sqlite3)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
mkdir -p "$data"

# Counters that only grow while the autopilot plays (it never spends coins), and those
# that must merely stay at 0 or more.
growing="PlayedMatchAmount LastPlayTurn PlayerData_Level Coin"
counters="$growing PlayerData_RankPoint PlayerWinMatchForChest PlayerSkill1 PlayerSkill2 PlayerData_UpgradeLevel"

value() {  # value KEY: the stored integer, or the default 0 when it is missing
  local v
  v=$(sqlite3 -readonly "$data/prefs.db" "SELECT value FROM prefs WHERE key = '$1'" 2>/dev/null)
  echo "${v:-0}"
}

declare -A last
for key in $growing; do last[$key]=0; done
failures=0 matches=0 early=0
fail() { failures=$((failures + 1)); echo "kill_test: kill $1: $2"; }

start=$(date +%s)
for ((i = 1; i <= kills; ++i)); do
  "$exe" --headless --matches 1000000 --seed "$i" --data-dir "$data" > "$work/out.txt" 2> "$work/err.txt" &
  pid=$!
  # Anywhere from the start-up to a few matches in: 0.05 to 2 s.
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.05 + (r % 1950) / 1000 }')"
  if ! kill -KILL "$pid" 2>/dev/null; then early=$((early + 1)); fi
  wait "$pid" 2>/dev/null
  matches=$((matches + $(grep -c '^match: ' "$work/out.txt")))

  grep -q 'in use by another copy' "$work/err.txt" && fail "$i" "the folder was still held by a killed run"
  grep -E 'is unusable|moved it to|cannot open' "$work/err.txt" | head -2 | while read -r line; do
    echo "kill_test: kill $i: $line"
  done
  grep -qE 'is unusable|moved it to|cannot open' "$work/err.txt" && failures=$((failures + 1))
  ls "$data" | grep -q 'broken-' && { fail "$i" "a profile was moved aside"; break; }
  [ -f "$data/prefs.db" ] || continue

  check=$(sqlite3 -readonly "$data/prefs.db" "PRAGMA integrity_check" 2>&1)
  [ "$check" = ok ] || fail "$i" "integrity check: $check"
  for key in $counters; do
    v=$(value "$key")
    [[ "$v" =~ ^[0-9]+$ ]] || fail "$i" "$key is $v"
  done
  for key in $growing; do
    v=$(value "$key")
    [ "$v" -ge "${last[$key]}" ] 2>/dev/null || fail "$i" "$key went back from ${last[$key]} to $v"
    last[$key]=$v
  done
done

# The profile opens without a word of damage and plays on.
"$exe" --headless --frames 60 --data-dir "$data" > /dev/null 2> "$work/err.txt" || fail final "the last run failed"
grep -E 'PlayerPrefs|Profile:' "$work/err.txt" | head -3 | while read -r line; do echo "kill_test: final: $line"; done
grep -qE 'PlayerPrefs|Profile:' "$work/err.txt" && failures=$((failures + 1))

echo "kill_test: kills=$kills matches=$matches ended_before_kill=$early failures=$failures" \
  "played=$(value PlayedMatchAmount) scenes=$(value LastPlayTurn) level=$(value PlayerData_Level)" \
  "coins=$(value Coin) wall_seconds=$(($(date +%s) - start))"
[ "$failures" -eq 0 ]
