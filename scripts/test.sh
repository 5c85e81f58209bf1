#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the normal build, then the
# same tests under AddressSanitizer + UndefinedBehaviorSanitizer, then a short fuzz run. Two
# cheap source checks ride along: SDL and Box2D stay in their sdl_/box2d_ files, and every file
# compiles on its own (both builds are unity builds, which would hide a missing include).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
./scripts/check_layers.sh

# No debug information in this build (the sanitizer build below has line tables): it compiles
# a good deal faster on a small CI machine.
./scripts/build.sh build -DTILEBRAWL_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300
# The builds here are unity builds: check that each file also compiles on its own.
./scripts/check_standalone.sh build-standalone

if [ "${TILEBRAWL_SKIP_SANITIZE:-0}" != 1 ]; then
  ./scripts/build.sh build-asan -DTILEBRAWL_SANITIZE=ON -DTILEBRAWL_BENCH=OFF -DTILEBRAWL_WERROR=ON \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600
fi
# Both builds above replay the fuzz corpus (the fuzz_*_corpus tests). Here each fuzz target
# also runs for a few seconds under libFuzzer, which needs clang.
if [ "${TILEBRAWL_SKIP_FUZZ:-0}" != 1 ]; then
  if command -v clang++ >/dev/null 2>&1; then
    ./scripts/fuzz.sh --seconds 5
  else
    echo "test.sh: clang++ not installed; fuzz smoke skipped"
  fi
fi
echo "test.sh: all tests passed"
