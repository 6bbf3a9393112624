#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; GUI tests run on
# private X servers (Xvfb) with Mesa's OpenGL. Set VORBEL_SANITIZE=1 to also run the
# whole suite in an AddressSanitizer/UBSan build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

run_suite() {
  local dir=$1
  shift
  "$root/scripts/build.sh" "$dir" "$@"
  # GUI test processes start an X server of their own (tests/support/run-with-xvfb.sh).
  (cd "$dir" && ctest --output-on-failure -j"$(nproc)" --timeout 180)
}

if [ "${VORBEL_SANITIZE:-0}" = "1" ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export LSAN_OPTIONS=suppressions="$root/tests/lsan.supp":print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite "$root/build-asan" -DVORBEL_SANITIZE=ON -DVORBEL_BUILD_BENCH=OFF
fi
run_suite "$root/build"
