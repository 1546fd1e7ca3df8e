#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address, leak and undefined
# behaviour sanitizers) in build-fuzz and runs each one for a short time from
# its seed corpus in fuzz/corpus/<target>. Any crash, hang, leak or failed
# check fails the run; what the fuzzer found is kept in build-fuzz/artifacts.
#
#   bash scripts/fuzz.sh                      # 30 s per target
#   FUZZ_SECONDS=3600 bash scripts/fuzz.sh    # a longer run, one hour each
#   FUZZ_TARGETS=regfile bash scripts/fuzz.sh # one target only
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-30}"
targets=(${FUZZ_TARGETS:-numberatstart regfile})

cxx="$(command -v clang++-14 || command -v clang++ || true)"
fuzzer_lib="$(ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2>/dev/null | head -n1 || true)"
if [[ -z "$cxx" || -z "$fuzzer_lib" ]]; then
    echo "fuzz: installing clang and its fuzzer runtime"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo_cmd=(sudo)
    fi
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends \
        clang-14 libclang-rt-14-dev
    cxx="$(command -v clang++-14)"
fi

mkdir -p "$build"
flags=(-std=c++20 -g -O1 -fPIC -Wall -Wextra -Wpedantic
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
       -I"$root/src" -I"$root/tests/randomwalk")
read -r -a qt_cflags <<<"$(pkg-config --cflags Qt6Core)"
read -r -a qt_libs <<<"$(pkg-config --libs Qt6Core)"

build_target() {
    local name=$1
    shift
    echo "fuzz: building $name"
    "$cxx" "${flags[@]}" "$@" -o "$build/${name}_fuzzer"
}

for target in "${targets[@]}"; do
    case $target in
    numberatstart)
        build_target numberatstart "${qt_cflags[@]}" "$root/fuzz/numberatstart_fuzzer.cpp" \
            "$root/src/platform/numberatstart.cpp" "$root/tests/randomwalk/walkmodel.cpp" \
            "$root/tests/randomwalk/walkaction.cpp" "${qt_libs[@]}"
        ;;
    regfile)
        build_target regfile "$root/fuzz/regfile_fuzzer.cpp" \
            "$root/src/platform/registry/regfile.cpp"
        ;;
    *)
        echo "fuzz: unknown target $target" >&2
        exit 2
        ;;
    esac
done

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
    "$build/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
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
