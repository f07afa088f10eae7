#!/usr/bin/env bash
# Prints the table of ratios of bench/ratios.tsv from a Google Benchmark JSON
# file: for each pair, both CPU times, their ratio, the goal and whether the
# ratio meets it. Exit code 0 whatever the ratios: figures, not a test.
#
# Usage: bench/ratios.sh BENCH_JSON [RATIOS_TSV]
set -euo pipefail
json=${1:?the benchmark results (JSON)}
table=${2:-$(dirname "${BASH_SOURCE[0]}")/ratios.tsv}

awk -F'\t' '
    # Google Benchmark writes one field a line: the name first, then the times
    # and their unit.
    FNR == NR {
        if (match($0, /"name": "[^"]*"/)) name = substr($0, RSTART + 9, RLENGTH - 10)
        if (match($0, /"cpu_time": [^,]*/)) cpu = substr($0, RSTART + 12, RLENGTH - 12) + 0
        if (match($0, /"time_unit": "[^"]*"/)) {
            unit = substr($0, RSTART + 14, RLENGTH - 15)
            scale = unit == "ms" ? 1e6 : unit == "us" ? 1e3 : unit == "s" ? 1e9 : 1
            ns[name] = cpu * scale
        }
        next
    }
    /^#/ || NF < 4 { next }
    function show(t) { return t >= 1e6 ? sprintf("%.2f ms", t / 1e6) : t >= 1e3 ? sprintf("%.2f us", t / 1e3) : sprintf("%.0f ns", t) }
    BEGIN { printf "%-66s %11s %11s %7s %6s\n", "ratio", "subject", "baseline", "ratio", "goal" }
    {
        if (!($1 in ns) || !($2 in ns) || ns[$2] == 0) {
            printf "%-66s %11s %11s %7s %6s\n", $4, "-", "-", "-", "not run"
            next
        }
        r = ns[$1] / ns[$2]
        verdict = $3 == 0 ? "" : (r <= $3 ? sprintf("<= %.1f", $3) : sprintf("MISSED %.1f", $3))
        printf "%-66s %11s %11s %7.2f %s\n", $4, show(ns[$1]), show(ns[$2]), r, verdict
    }' "$json" "$table"
