#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer in build-asan and runs the whole test suite.
# Any sanitizer report fails the run.
#
#   bash scripts/sanitize.sh            # JOBS=<n> to limit the build
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-asan"
jobs="${JOBS:-$(nproc)}"
start=$SECONDS

generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUORVIL_SANITIZE=ON -DQUORVIL_BUILD_TESTS=ON
else
    cmake "$build" -DQUORVIL_SANITIZE=ON >/dev/null
fi
cmake --build "$build" -j "$jobs"
built=$SECONDS

# abort_on_error and halt_on_error turn the first report into a crash of the
# test, so CTest counts it as failed; exitcode covers the leak check at exit.
# intercept_strndup=0: libxkbcommon-x11 (Debian 12) hands X's unterminated
# keymap names to strndup, which ASan's check reads past; the program itself
# calls no strndup. Without it no test on the xcb platform can start.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:exitcode=23:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:print_summary=1:intercept_strndup=0"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:report_error_type=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

# Chromium inside Qt WebEngine deletes some of its own objects with the size
# of a base class; ASan cannot suppress that by library, so only the tests
# that start the engine (label "engine") run without the size check of delete.
# The intranet stage (label "intranet") runs on the normal build only: it
# tests the pane against real servers, which a sanitized build adds nothing to.
set +e
(cd "$build" && ctest --output-on-failure -j "$jobs" -LE 'engine|intranet') 2>&1 | tee "$build/sanitize.log"
status=${PIPESTATUS[0]}
(cd "$build" && ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0" \
    ctest --output-on-failure -j "$jobs" -L engine -LE 'gl|intranet') 2>&1 | tee -a "$build/sanitize.log"
engine_status=${PIPESTATUS[0]}
# Tests that draw through X's OpenGL driver (label "gl"): the driver is
# unloaded before exit, so what it keeps shows as leaks from an unknown
# module that no suppression can name. They run with every check but that.
(cd "$build" && ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0:detect_leaks=0" \
    ctest --output-on-failure -j "$jobs" -L gl -LE intranet) 2>&1 | tee -a "$build/sanitize.log"
gl_status=${PIPESTATUS[0]}
set -e
for s in $engine_status $gl_status; do
    if [[ $s -ne 0 ]]; then
        status=$s
    fi
done

reports=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$build/sanitize.log" || true)
echo
echo "sanitize: build $((built - start)) s, tests $((SECONDS - built)) s, sanitizer reports: $reports"
if [[ $status -ne 0 || $reports -ne 0 ]]; then
    echo "sanitize: FAILED (see $build/sanitize.log)"
    exit 1
fi
echo "sanitize: all tests passed with no sanitizer report"
