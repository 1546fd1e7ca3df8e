#!/usr/bin/env bash
# Installs what the benchmark needs, builds the browser and the reference
# programs into build-bench/, prints the table and, on a full run, writes it
# into docs/benchmarks.md. Falkon and surf, Debian's packages, are installed
# as context rows when the package archive can be reached; without them their
# rows say they were skipped. ffmpeg makes the test videos; without it the
# video rows are left out.
# Usage: bench/run.sh [--quick] [--runs N] [--no-build] [--build-only] [--no-growth]
# The programs started inherit the CPU affinity this script runs with, so
#   taskset -c 12-14 bash bench/run.sh
# keeps the measurement off the CPUs that other work uses.
set -euo pipefail
cd "$(dirname "$0")/.."

need=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-webengine-dev qt6-qpa-plugins qt6-translations-l10n fonts-noto-cjk
      libx11-dev libxext-dev libxtst-dev xvfb xauth xdotool python3 python3-matplotlib)
optional=(falkon surf ffmpeg)
bash scripts/install-packages.sh "${need[@]}"
bash scripts/install-packages.sh "${optional[@]}" ||
    echo "note: ${optional[*]} could not all be installed; the rows of those absent are skipped"

python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
exec "$python" bench/bench.py "$@"
