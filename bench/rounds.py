#!/usr/bin/env python3
"""Two (or more) builds of tovik_bench measured in turns on a shared machine.

    bench/rounds.py ROUNDS FILTER BENCH_BINARY...

Each round runs every binary once on the benchmarks FILTER names
(--benchmark_min_time=0.1), one after the other, so that all of them meet the
same load. Prints each benchmark's median CPU time per binary, and for each
pair of bench/ratios.tsv whose two benchmarks ran, the median over the rounds
of the ratio taken within one run.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

UNITS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    rounds, bench_filter, binaries = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    times = {b: {} for b in binaries}
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "run.json")
        for _ in range(rounds):
            for binary in binaries:
                subprocess.run([binary, f"--benchmark_filter={bench_filter}",
                                "--benchmark_min_time=0.1", f"--benchmark_out={out}",
                                "--benchmark_out_format=json"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
                with open(out) as f:
                    for run in json.load(f)["benchmarks"]:
                        times[binary].setdefault(run["name"], []).append(
                            run["cpu_time"] * UNITS[run["time_unit"]])
    names = sorted({n for b in binaries for n in times[b]})
    print(f"{'':44s}" + "".join(f"{b[-20:]:>22s}" for b in binaries))
    for n in names:
        print(f"{n:44s}" + "".join(
            f"{statistics.median(times[b][n]) / 1e3:19.1f} us" if n in times[b] else f"{'-':>22s}"
            for b in binaries))
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ratios.tsv")
    with open(table) as f:
        pairs = [line.rstrip("\n").split("\t") for line in f if not line.startswith("#")]
    for fields in pairs:
        if len(fields) < 4:
            continue
        subject, baseline, goal, what = fields[:4]
        if not all(subject in times[b] and baseline in times[b] for b in binaries):
            continue
        ratios = [statistics.median(s / f for s, f in zip(times[b][subject], times[b][baseline]))
                  for b in binaries]
        print(f"{what:66s}" + "".join(f"{r:8.2f}" for r in ratios) +
              (f"   goal {goal}" if goal != "0" else ""))


if __name__ == "__main__":
    main()
