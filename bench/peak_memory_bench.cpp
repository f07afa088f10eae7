// The process's peak resident memory after a long saver run (10,000 passes
// at 1920x1080 on the bundled demo data). The peak is the process's own, so
// it includes whatever ran before in the same process: run this benchmark
// alone (--benchmark_filter=PeakMemory) for the saver's figure.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/bench_data.h"
#include "bench/saver_session.h"

namespace tovik_bench {
namespace {

const long Passes = 10000;

double PeakResidentBytes() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux counts ru_maxrss in kibibytes.
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void BM_SaverPeakMemory(benchmark::State& state) {
    const double before = PeakResidentBytes();
    for (auto _ : state) {
        FreshPlatform(1920, 1080, DemoFolder());
        SessionResult run = RunSaverPasses(Passes);
        if (!FinishedClean(state, !run.ended || run.exitCode != 0 || run.passes != Passes
                                      ? "the saver did not make its passes"
                                      : ""))
            return;
    }
    state.SetItemsProcessed(state.iterations() * Passes);
    state.counters["peak_rss_before"] =
        benchmark::Counter(before, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["peak_rss"] = benchmark::Counter(
        PeakResidentBytes(), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}
BENCHMARK(BM_SaverPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovik_bench
