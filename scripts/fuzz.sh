#!/usr/bin/env bash
# fuzz.sh [--seconds N] [--replay] [--dir DIR] [TARGET...]: builds the fuzz targets with clang
# and libFuzzer (under AddressSanitizer + UndefinedBehaviorSanitizer, in build-fuzz) and runs
# each for N seconds (default 600), one process each, all at once. New inputs go to
# DIR/corpus/<target>, seeded from fuzz/corpus/<target>; a crash leaves its input in
# DIR/findings/<target> and the script fails. --replay only runs the committed corpus.
# --dir builds in another tree configured with TILEBRAWL_LIBFUZZER (the test command's
# sanitizer build) instead of build-fuzz.
# Targets: tiled_map skeleton catalogue settings remote_config audio_clip picture events_file
# (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
replay=0
dir=build-fuzz
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --seconds=*) seconds=${1#*=}; shift ;;
    --replay) replay=1; shift ;;
    --dir) dir=$2; shift 2 ;;
    --dir=*) dir=${1#*=}; shift ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(tiled_map skeleton catalogue settings remote_config audio_clip picture events_file)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is not installed; no fuzzing" >&2
  exit 3
fi
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ "$dir" != build-fuzz ]; then
  if ! grep -q '^TILEBRAWL_LIBFUZZER:BOOL=ON' "$dir/CMakeCache.txt" 2>/dev/null; then
    echo "fuzz.sh: $dir is not a tree configured with TILEBRAWL_LIBFUZZER=ON" >&2
    exit 2
  fi
elif [ ! -f "$dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" "${generator[@]}" -DTILEBRAWL_LIBFUZZER=ON -DTILEBRAWL_SANITIZE=ON \
    -DTILEBRAWL_TESTS=OFF -DTILEBRAWL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
fi
build=()
for t in "${targets[@]}"; do build+=("fuzz_$t"); done
cmake --build "$dir" -j "$jobs" --target "${build[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
pids=()
for t in "${targets[@]}"; do
  exe="$dir/fuzz/fuzz_$t"
  seeds="fuzz/corpus/$t"
  mkdir -p "$dir/corpus/$t" "$dir/findings/$t"
  if [ "$replay" = 1 ]; then
    "$exe" -runs=0 "$seeds" >"$dir/fuzz_$t.log" 2>&1 &
  else
    # Inputs up to 64 KiB: the shipped files are smaller; a nesting overflow needs less.
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$dir/findings/$t/" "$dir/corpus/$t" "$seeds" >"$dir/fuzz_$t.log" 2>&1 &
  fi
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/fuzz_$t.log" | tail -1 | grep -o '[0-9]*$' || true)
    echo "fuzz $t: ok${runs:+, $runs inputs run}"
  else
    failed=1
    echo "fuzz $t: FAILED (log: $dir/fuzz_$t.log, inputs: $dir/findings/$t)" >&2
    grep -m5 -E 'ERROR|runtime error|check failed|SUMMARY' "$dir/fuzz_$t.log" >&2 || true
  fi
done
exit $failed
