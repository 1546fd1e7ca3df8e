#!/usr/bin/env bash
# Configures and builds into build/ (or $QUORVIL_BUILD_DIR), with the build
# tool's own number of jobs (every core) or $QUORVIL_JOBS.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${QUORVIL_BUILD_DIR:-build}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$dir" --parallel ${QUORVIL_JOBS:+"$QUORVIL_JOBS"}
