#!/usr/bin/env bash
# Configures and builds into build/: everything, or only the targets named
# (bash scripts/build.sh salvora pindalo). JOBS sets how many compilers run at once
# (JOBS=2 bash scripts/build.sh); every core by default.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -eq 0 ]; then
  cmake --build build -j"${JOBS:-$(nproc)}"
else
  cmake --build build -j"${JOBS:-$(nproc)}" --target "$@"
fi
