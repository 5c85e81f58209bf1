#!/usr/bin/env bash
# check_standalone.sh [DIR]: every source file compiles on its own, as in a non-unity build.
# Unity builds hide a missing include whenever an earlier file of the same batch had it. The
# test command's clang sanitizer build is not a unity build and checks this by itself; this
# script stands in when that build does not run (no clang, or TILEBRAWL_SKIP_SANITIZE=1). It
# runs each compile of a non-unity configure with -fsyntax-only (no code generation, no
# linking): a fraction of a real non-unity build.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-standalone}
jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DTILEBRAWL_UNITY=OFF -DTILEBRAWL_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-DNDEBUG" >/dev/null
else
  cmake -S . -B "$dir" >/dev/null
fi
# Ninja's compile lines, minus their object and dependency outputs, plus -fsyntax-only.
commands=$(ninja -C "$dir" -t commands | grep -E ' -c [^ ]+\.(cpp|cc|cxx)$' |
  sed -E 's/ -MD -MT [^ ]+ -MF [^ ]+//; s/ -o [^ ]+ -c / -fsyntax-only -c /')
count=$(printf '%s\n' "$commands" | grep -c .)
cd "$dir"
printf '%s\n' "$commands" | xargs -d '\n' -P "$jobs" -I CMD sh -c CMD
echo "check_standalone: $count files compile on their own"
