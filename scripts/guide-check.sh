#!/usr/bin/env bash
# Follows the contributor guide of README.md ("Adding a table with its screens") to the
# letter in a copy of the source tree: every block of code it shows goes where its step
# says (scripts/guide-apply.pl), then the targets those steps touch are built (the record
# library, the desktop program and the test programs of the layout, the record library
# and the screens; not the terminal, its tests or the benchmarks) and every test of those
# programs runs. The copy and its build live in a temporary folder that is removed
# afterwards; the tree itself is not touched. JOBS sets how many compilers and tests run
# at once.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
work=$(mktemp -d "${TMPDIR:-/tmp}/guide-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir "$tree"

# The tree as it stands, changes not yet committed included.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -xf - -C "$tree"
else
  tar --exclude=./build --exclude=./build-san -cf - . | tar -xf - -C "$tree"
fi

perl scripts/guide-apply.pl README.md "$tree"

# A compiler cache, where one is set up, serves a later check from an earlier one's
# objects: paths inside the copy are taken as relative to it.
export CCACHE_BASEDIR="$tree" CCACHE_NOHASHDIR=1
# The build folder inside the copy, as build/ is inside the tree: the tests find
# db/schema.sql in a folder above their own.
cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$tree/build" -j"$jobs" --target salvora test_ado test_rekamor test_salvora
cd "$tree/build"
# The test programs not built here each stand in the list as one placeholder ("..._NOT_BUILT").
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" --timeout 600 -E '_NOT_BUILT$'
echo "The contributor guide's steps build, and the tests of what they touch pass."
