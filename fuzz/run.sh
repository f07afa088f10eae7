#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them all at once for SECONDS each,
# each in JOBS processes. Prints a table of executions per target. Inputs
# that crash, leak or hang are copied into fuzz/regressions/TARGET/, where
# the test suite replays them from then on; commit them with their fix.
#
# Usage: fuzz/run.sh [SECONDS] [JOBS]    (defaults: 600 and 3)
# FUZZ_JOBS_TARGET (FUZZ_JOBS_profile=4, say) gives one target more or fewer
# processes than JOBS: the slower targets need more for as many executions.
set -euo pipefail
seconds=${1:-600}
jobs=${2:-3}
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
cd "$root"

command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed" >&2; exit 1; }
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
flags+=" -fsanitize-coverage-ignorelist=$root/fuzz/coverage.ignore"
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVIK_FUZZ=ON \
    -DTOVIK_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" >/dev/null
targets=()
for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    targets+=("$name")
done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz-}" >/dev/null

# Seeds beside each target's growing corpus: its committed corpus and the
# inputs that once made it fail.
seeds() {
    local name=$1
    [ -d "fuzz/corpus/$name" ] && echo "fuzz/corpus/$name"
    [ -d "fuzz/regressions/$name" ] && echo "fuzz/regressions/$name"
    return 0
}

# No allocation stacks while fuzzing (recording them costs a tenth of the
# time); the test suite's sanitised replay of a found input prints them.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:malloc_context_size=0
for name in "${targets[@]}"; do
    work="$build/corpus/$name"
    artifacts="$build/artifacts/$name"
    mkdir -p "$work" "$artifacts" "$build/logs"
    own="FUZZ_JOBS_$name"
    # shellcheck disable=SC2046
    "$build/fuzz-$name" -fork="${!own:-$jobs}" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$artifacts/" "$work" $(seeds "$name") \
        >"$build/logs/$name.log" 2>&1 &
done
wait

printf '%-10s %10s %14s %12s %8s\n' target seconds executions "exec/s" found
for name in "${targets[@]}"; do
    log="$build/logs/$name.log"
    total=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
    total=${total:-0}
    found=0
    for artifact in "$build/artifacts/$name"/*; do
        [ -f "$artifact" ] || continue
        mkdir -p "fuzz/regressions/$name"
        cp "$artifact" "fuzz/regressions/$name/"
        found=$((found + 1))
    done
    printf '%-10s %10d %14d %12d %8d\n' "$name" "$seconds" "$total" $((total / seconds)) "$found"
done
