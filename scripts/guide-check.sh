#!/usr/bin/env bash
# Follows the contributor guide of docs/CONTRIBUTING.md ("Adding a table with its screens" and
# its sections) to the letter: every block of code it shows goes where its step says
# (scripts/guide-apply.pl). Then the contributors' trials of scripts/guide-trials/ go in the
# same way (each a change made by the guide's words alone: a column on TimeCardDetail, a code
# table of the organisation with a check box and an amount), and the programs are built once
# with all of them and their tests run: a test that fails and that neither the guide nor a
# trial names shows words the guide lacks.
#
#   bash scripts/guide-check.sh              in a copy of the tree (a temporary folder,
#                                            removed afterwards): builds the record library,
#                                            the desktop program and the test programs of
#                                            the layout, the records and the screens, and
#                                            runs their tests; the tree is not touched
#   bash scripts/guide-check.sh --in-place   in this tree itself, over its build/ (only
#                                            what the steps change is compiled again), then
#                                            every test: for a throw-away clone that has
#                                            just run `bash test.sh`, as CI's; refused
#                                            where the tree holds changes not committed
#
# JOBS sets how many compilers and tests run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"

# The example's screens carry a caption of their own, not the table's name, so that the tests
# are seen to read each screen's own caption.
own_caption() {
  if ! grep -q '\.caption = "Golongan Gaji"' "$1/UI/payrollcodes/frmGolongan.cpp"; then
    echo "guide-check: the guide's screen pair no longer carries a caption of its own (\"Golongan Gaji\")." >&2
    exit 1
  fi
}

# The guide's blocks, then each trial's, into the tree $1.
apply_all() {
  perl scripts/guide-apply.pl docs/CONTRIBUTING.md "$1"
  own_caption "$1"
  for trial in scripts/guide-trials/*.md; do
    echo "guide-check: $trial"
    perl scripts/guide-apply.pl "$trial" "$1"
  done
}

if [ "${1:-}" = "--in-place" ]; then
  if [ -n "$(git status --porcelain)" ]; then
    echo "guide-check --in-place: the tree holds changes not committed; run it without --in-place." >&2
    exit 2
  fi
  apply_all "$PWD"
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$jobs"
  cd build
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" --timeout 600
  echo "The contributor guide's steps and its trials build, and every test passes with them."
  exit 0
fi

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

apply_all "$tree"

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
echo "The contributor guide's steps and its trials build, and the tests of what they touch pass."
