#!/usr/bin/env bash
# Sets up, builds and starts the browser.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh run
bash scripts/build.sh
exec "${QUORVIL_BUILD_DIR:-build}/src/quorvil" "$@"
