#!/usr/bin/env bash
# Installs what the benchmark needs, builds the browser and the reference
# programs into build-bench/, prints the table and, on a full run, writes it
# into docs/benchmarks.md. Falkon and surf, Debian's packages, are installed
# as context rows when the package archive can be reached; without them their
# rows say they were skipped.
# Usage: bench/run.sh [--quick] [--runs N] [--no-build] [--build-only] [--no-growth]
# The programs started inherit the CPU affinity this script runs with, so
#   taskset -c 12-14 bash bench/run.sh
# keeps the measurement off the CPUs that other work uses.
set -euo pipefail
cd "$(dirname "$0")/.."

need=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-webengine-dev qt6-qpa-plugins qt6-translations-l10n fonts-noto-cjk
      libx11-dev libxtst-dev xvfb xauth xdotool python3)
optional=(falkon surf)
missing=()
for pkg in "${need[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
absent=()
for pkg in "${optional[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || absent+=("$pkg")
done
if [ ${#absent[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing the context browsers: ${absent[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${absent[@]}" ||
        echo "note: ${absent[*]} could not be installed; their rows are skipped"
fi

python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
exec "$python" bench/bench.py "$@"
