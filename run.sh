#!/usr/bin/env bash
# Sets up, builds and starts Salvora. build/UI/DATA.mdb is created from db/schema.sql
# when it is absent; an existing one is never touched.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh
exec build/UI/salvora
