#!/usr/bin/env bash
# The sanitizer run: builds everything with the address and undefined-behaviour sanitizers
# into build-san/ (beside build/, which it leaves alone) and runs the whole test suite
# there. Every finding is fatal: the sanitizers stop the program at the first one, so the
# test that met it fails, and the run passes only when they find nothing. A heavy build, so
# not part of .ci/run; run it before a change that touches memory or the data layer lands.
#
#   bash scripts/sanitize.sh              all cores
#   JOBS=4 bash scripts/sanitize.sh       fewer cores on a shared machine
#   bash scripts/sanitize.sh -R Layout    only the tests whose names match (ctest -R)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="${JOBS:-$(nproc)}"
# A compiler cache, when there is one, serves the rebuilds.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
fi
san="-fsanitize=address,undefined -fno-sanitize-recover=all"
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$san -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="$san" -DCMAKE_SHARED_LINKER_FLAGS="$san" >/dev/null
cmake --build build-san -j"$jobs"

export QT_QPA_PLATFORM=offscreen
# halt_on_error: the first finding ends the program with a failure; leaks found at exit
# fail it too. Qt's and the system's own libraries keep a few caches to the end of the
# process by design; scripts/lsan.supp names them.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
cd build-san
ctest --output-on-failure -j"$jobs" --timeout 1800 "$@"
