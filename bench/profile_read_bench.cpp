// One GetPrivateProfileString of the demo's sequence file, as the loader
// makes it (6 keys plus one per frame at every effect load). The file is read
// afresh on every call.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <iterator>
#include <string>

#include "bench/bench_data.h"
#include "platform/headless/headless.h"

namespace tovik_bench {
namespace {

struct KeyCase {
    const char* label;
    const char* section;
    const char* key;
};

// A key near the start of the file and one at its end.
const KeyCase Keys[] = {
    {"[Index] Speed", "Index", "Speed"},
    {"[Ghost] 04 (last)", "Ghost", "04"},
};

void BM_GetPrivateProfileString(benchmark::State& state) {
    const KeyCase& key = Keys[state.range(0)];
    state.SetLabel(key.label);
    FreshPlatform(1920, 1080, DemoFolder());
    const std::string file = (DemoFolder() / "tovik" / "demo.seq").string();
    char value[256];
    std::string problem;
    for (auto _ : state) {
        int n = GetPrivateProfileString(key.section, key.key, " ", value, 255, file.c_str());
        if (n <= 0) {
            problem = std::string("no value for ") + key.label + " in " + file;
            break;
        }
        benchmark::DoNotOptimize(value);
    }
    if (!FinishedClean(state, problem)) return;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetPrivateProfileString)->DenseRange(0, static_cast<int>(std::size(Keys)) - 1);

}  // namespace
}  // namespace tovik_bench
