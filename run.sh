#!/usr/bin/env bash
# Sets up, builds the programs (not the tests and benchmarks) and starts Salvora.
# build/UI/DATA.mdb is created from db/schema.sql whenever it is absent or empty (0 bytes,
# or a database without tables), on every run; one that holds anything is never touched.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh salvora pindalo mkdatabase
build/db/mkdatabase db/schema.sql build/UI/DATA.mdb
exec build/UI/salvora
