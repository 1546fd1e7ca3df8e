#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ through CMake with clang (address,
# leak and undefined behaviour sanitizers) in build-fuzz, and runs each one
# for a short time from its seed corpus in fuzz/corpus/<target>. Any crash, hang, leak or failed
# check fails the run; what the fuzzer found is kept in build-fuzz/artifacts.
#
#   bash scripts/fuzz.sh                      # 30 s per target
#   FUZZ_SECONDS=3600 bash scripts/fuzz.sh    # a longer run, one hour each
#   FUZZ_TARGETS=regfile bash scripts/fuzz.sh # one target only
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-30}"
targets=(${FUZZ_TARGETS:-numberatstart regfile settingsfile})

bash "$root/scripts/install-packages.sh" clang-14 libclang-rt-14-dev
generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DQUORVIL_FUZZ=ON
fi
echo "fuzz: building ${targets[*]}"
cmake --build "$build" --target "${targets[@]/%/_fuzzer}"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
failed=0
summary=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"
    log="$build/$target.log"
    echo "fuzz: running $target for $seconds s"
    set +e
    "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts" \
        "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1
    status=$?
    set -e
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
    corpus_size=$(ls "$corpus" | wc -l)
    if [[ $status -ne 0 ]]; then
        failed=1
        summary+=("$target: FAILED (exit $status) after $runs executions; see $log and $artifacts")
        tail -n 40 "$log"
    else
        summary+=("$target: $runs executions in $seconds s, no crash, hang or leak; corpus $corpus_size inputs")
    fi
done

echo
for line in "${summary[@]}"; do
    echo "fuzz: $line"
done
exit $failed
