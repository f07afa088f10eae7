// tovik-check on a sequence of many effects, each with one frame file: the
// checker runs the saver's loader once for each effect, on a platform started
// afresh each time, so what one effect costs must not grow with the number
// of effects.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_data.h"
#include "bench/bench_home.h"
#include "tools/check/home_check.h"

namespace tovik_bench {
namespace {

// CheckHome of a home of N effects (the home written once, before the
// timing); effects_per_second stays the same for every N.
void BM_CheckListedEffects(benchmark::State& state) {
    const int effects = static_cast<int>(state.range(0));
    const TempFolder folder("tovik-bench-check");
    WriteManyEffectsHome(folder.Path(), effects);
    check::CheckOptions options;
    options.home = folder.Path().string();
    options.userLayer = false;
    std::string problem;
    for (auto _ : state) {
        const check::Report report = check::CheckHome(options);
        if (report.effects.size() != static_cast<size_t>(effects)) {
            problem = "the check loaded " + std::to_string(report.effects.size()) + " effects of " +
                      std::to_string(effects);
            break;
        }
        benchmark::DoNotOptimize(report);
    }
    if (!FinishedClean(state, problem)) return;
    state.counters["effects_per_second"] = benchmark::Counter(
        static_cast<double>(effects), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CheckListedEffects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovik_bench
