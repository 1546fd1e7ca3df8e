#!/usr/bin/env bash
# Sets up, builds and runs every test; exits non-zero on any failure.
#   the test suite on the normal build (CTest), warnings as errors
#   the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#   short libFuzzer runs of the number reader and the registry file parser
#   the Debian package: install, start under Xvfb, remove
# With --quick, only the CTest suite on the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
case "${1:-}" in
--quick) quick=true ;;
"") ;;
*)
    echo "usage: scripts/test.sh [--quick]" >&2
    exit 2
    ;;
esac

bash scripts/setup-debian.sh test
bash scripts/build.sh -DQUORVIL_WERROR=ON

dir=${QUORVIL_BUILD_DIR:-build}
log=$(mktemp)
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 600 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1 || true)
rm -f "$log"
[ "$status" -eq 0 ] || exit "$status"
$quick && exit 0

for stage in sanitize fuzz package-test; do
    echo
    echo "== scripts/$stage.sh"
    bash "scripts/$stage.sh"
done

echo
echo "All stages passed. The test suite on the normal build:"
echo "$summary"
