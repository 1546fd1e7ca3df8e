#!/usr/bin/env bash
# Installs what the benchmark needs, builds the browser and the reference
# programs into build-bench/, and prints the table.
# Usage: bench/run.sh [--quick] [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."

need=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-webengine-dev qt6-qpa-plugins qt6-translations-l10n fonts-noto-cjk
      libx11-dev xvfb xauth xdotool python3)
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

python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
exec "$python" bench/bench.py "$@"
