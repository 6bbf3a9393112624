#!/bin/bash
# Runs one fuzz target for a given time: fuzz/run.sh TARGET SECONDS [PROCESSES]
# Builds the target in build-fuzz (or $VORBEL_FUZZ_BUILD) first. Seeds: the
# files in fuzz/seeds/TARGET, the inputs kept as regression tests in
# tests/*/*/fuzz/TARGET, and for FreemindFuzz the real maps of the interop
# folder. New inputs go to the corpus in the build folder; crashes, hangs and
# sanitizer reports are written to its fuzz/artifacts/TARGET/.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [PROCESSES]" >&2
  exit 2
fi
target=$1
seconds=$2
processes=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORBEL_FUZZ_BUILD:-$root/build-fuzz}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DVORBEL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORBEL_BUILD_TESTS=OFF -DVORBEL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target "$target" >/dev/null

corpus=$build/fuzz/corpus/$target
artifacts=$build/fuzz/artifacts/$target
mkdir -p "$corpus" "$artifacts"
seeds=()
for dir in "$root/fuzz/seeds/$target" "$root"/tests/*/*/fuzz/"$target"; do
  [ -d "$dir" ] && seeds+=("$dir")
done
if [ "$target" = FreemindFuzz ] && [ -d "$root/../shared/interop/freemind" ]; then
  seeds+=("$root/../shared/interop/freemind")
fi

options=(-max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1
  -artifact_prefix="$artifacts/")
if [ "$processes" -gt 1 ]; then
  options+=(-fork="$processes" -ignore_crashes=1)
fi
exec "$build/fuzz/$target" "${options[@]}" "$corpus" "${seeds[@]}"
