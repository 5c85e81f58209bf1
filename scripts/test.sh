#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the normal build (gcc, unity
# batches), then one clang build that does three jobs at once: it compiles every file on its
# own (no unity batches, which would hide a missing include), runs the same tests under
# AddressSanitizer + UndefinedBehaviorSanitizer, and builds the fuzz targets for libFuzzer,
# which then each run for a few seconds. A cheap source check rides along: SDL and Box2D stay
# in their sdl_/box2d_ files. Without clang, a gcc sanitizer build and a compile-only pass
# over every file stand in for that build, and the fuzz run is skipped.
# Prints the seconds of each stage at the end ("stages: ...").
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
stages=()
started=$SECONDS
stage() {  # stage NAME: closes the stage that ran since the last call
  stages+=("$1 $((SECONDS - started))s")
  started=$SECONDS
}

./scripts/check_layers.sh

# No debug information in this build (the sanitizer build below has line tables): it compiles
# a good deal faster on a small CI machine.
./scripts/build.sh build -DTILEBRAWL_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
stage build
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300
stage tests

sanitize=1
[ "${TILEBRAWL_SKIP_SANITIZE:-0}" = 1 ] && sanitize=0
if command -v clang++ >/dev/null 2>&1; then
  if [ "$sanitize" = 1 ]; then
    # A tree left by a gcc configure cannot change compiler: start it again.
    if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' build-asan/CMakeCache.txt; then
      rm -rf build-asan
    fi
    linker=()
    command -v ld.lld >/dev/null 2>&1 && linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
    # The game's code at -O1 (the tests run three times slower at -O0), the test sources at
    # -O0 (they are more than half of what this build compiles, and need no speed).
    # Its test programs run whole, one process each: a sanitized process is slow to start,
    # and the normal build above already runs every test case in a process of its own.
    CC=clang CXX=clang++ ./scripts/build.sh build-asan -DTILEBRAWL_UNITY=OFF -DTILEBRAWL_SANITIZE=ON \
      -DTILEBRAWL_LIBFUZZER=ON -DTILEBRAWL_BENCH=OFF -DTILEBRAWL_WERROR=ON -DTILEBRAWL_TEST_WHOLE_PROGRAMS=ON \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTILEBRAWL_TEST_FLAGS=-O0 "${linker[@]}"
    stage sanitizer-build
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600
    stage sanitizer-tests
  else
    ./scripts/check_standalone.sh build-standalone
    stage standalone
  fi
  # Both builds above replay the fuzz corpus (the fuzz_*_corpus tests); here each target
  # also runs for a few seconds under libFuzzer.
  if [ "${TILEBRAWL_SKIP_FUZZ:-0}" != 1 ]; then
    if [ "$sanitize" = 1 ]; then
      ./scripts/fuzz.sh --dir build-asan --seconds 5
    else
      ./scripts/fuzz.sh --seconds 5
    fi
    stage fuzz
  fi
else
  # No clang: the gcc unity builds hide a missing include, so check each file on its own.
  ./scripts/check_standalone.sh build-standalone
  stage standalone
  if [ "$sanitize" = 1 ]; then
    if [ -f build-asan/CMakeCache.txt ] && grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' build-asan/CMakeCache.txt; then
      rm -rf build-asan
    fi
    ./scripts/build.sh build-asan -DTILEBRAWL_SANITIZE=ON -DTILEBRAWL_BENCH=OFF -DTILEBRAWL_WERROR=ON \
      -DTILEBRAWL_TEST_WHOLE_PROGRAMS=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
    stage sanitizer-build
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600
    stage sanitizer-tests
  fi
  echo "test.sh: clang++ not installed; fuzz smoke skipped"
fi
echo "test.sh: stages: ${stages[*]}"
echo "test.sh: all tests passed"
