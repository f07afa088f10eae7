#!/usr/bin/env bash
# A smoke run of every benchmark, as a test: each runs for a moment (a few
# iterations), to show that it still runs to the end on today's code and
# data and leaves nothing behind. No figure is looked at: those are measured
# by hand on a quiet machine (README.md).
#   bench/smoke.sh path/to/tovik_bench
set -uo pipefail
bench=$1
output=$("$bench" --benchmark_min_time=0.001 --benchmark_color=false 2>&1)
status=$?
echo "$output"
if ((status != 0)); then
    echo "bench smoke: $bench ended with status $status" >&2
    exit 1
fi
if grep -q 'ERROR OCCURRED' <<<"$output"; then
    echo "bench smoke: a benchmark reported an error (above)" >&2
    exit 1
fi
ran=$(grep -c '^BM_' <<<"$output")
if ((ran == 0)); then
    echo "bench smoke: no benchmark ran" >&2
    exit 1
fi
echo "bench smoke: $ran benchmarks ran to the end"
