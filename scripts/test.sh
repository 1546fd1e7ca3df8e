#!/usr/bin/env bash
# Sets up, builds and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh test
bash scripts/build.sh
ctest --test-dir "${QUORVIL_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" --timeout 600
for extra in scripts/sanitize.sh scripts/fuzz.sh; do
    if [ -f "$extra" ]; then
        echo "== $extra"
        bash "$extra"
    fi
done
