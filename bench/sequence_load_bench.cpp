// LoadSequence as a whole, as every effect change makes it: 6 profile keys
// plus one per frame, and each frame file read into a device bitmap with
// its palette selected. The demo's 8-frame effects are picked by the seed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <iterator>
#include <string>

#include "anim/state/sequence_state.h"
#include "bench/bench_data.h"
#include "platform/headless/headless.h"
#include "platform/kernel/startup.h"
#include "seqdata/sequence_loader.h"
#include "seqdata/settings.h"

namespace tovik_bench {
namespace {

// The first draw of RandomReal after the seed, as the loader makes it to
// pick the effect.
double FirstDraw(uint32_t seed) {
    return static_cast<uint32_t>(seed * 134775813u + 1u) / 4294967296.0;
}

// A seed after which the loader picks effect index of effects.
uint32_t SeedPicking(long index, long effects) {
    for (uint32_t seed = 0;; ++seed) {
        long picked = std::lround(FirstDraw(seed) * static_cast<double>(effects)) + 1;
        if (picked < 1 || picked > effects) picked = 1;
        if (picked == index) return seed;
    }
}

struct EffectCase {
    const char* label;
    long index;  // in the demo's [Index]
    int frames;  // the effect's Items in the demo's sequence file
    bool asBuilt;
};

const long DemoEffects = 5;
const EffectCase Effects[] = {
    {"Coin: 24 frames 8-bit 192x192, data/", 1, 24, false},
    {"Ball: 16 frames 4-bit 200x200, data/", 2, 16, false},
    {"Coin: 24 frames 8-bit 192x192, as built (Tovik/)", 1, 24, true},
};

void BM_LoadSequence(benchmark::State& state) {
    const EffectCase& effect = Effects[state.range(0)];
    state.SetLabel(effect.label);
    TempFolder scratch("load-sequence");
    const std::filesystem::path home =
        effect.asBuilt ? InstallAsBuilt(scratch.Path()) : DemoFolder();
    FreshPlatform(1920, 1080, home);
    const uint32_t seed = SeedPicking(effect.index, DemoEffects);
    std::string problem;
    {
        OwnDcWindow window;
        // What the saver window's creation sets up before its first load.
        HomeDir = HomeDirectory(platform::ThisTask());
        ScreenW = 1920;
        ScreenH = 1080;
        OldPalette = 0;
        Seq = SequenceState{};
        Seq.X = UnplacedX;
        for (auto _ : state) {
            // Each load frees the bitmaps in the slots it fills and the
            // palette it displaces, as a re-entry's load does.
            RandSeed = seed;
            LoadSequence(window.Window(), Seq);
            if (Seq.EffectIndex != effect.index || Seq.FrameCount != effect.frames ||
                Seq.Bitmaps[effect.frames] == 0) {
                problem = std::string("the loader did not load ") + effect.label + ": effect " +
                          std::to_string(Seq.EffectIndex) + " with " +
                          std::to_string(Seq.FrameCount) + " frames";
                break;
            }
        }
        for (HBITMAP& bitmap : Seq.Bitmaps) {
            if (bitmap != 0) DeleteObject(bitmap);
            bitmap = 0;
        }
        if (OldPalette != 0) SelectPalette(window.Context(), OldPalette, FALSE);
        if (Seq.Palette != 0) DeleteObject(Seq.Palette);
        Seq = SequenceState{};
        OldPalette = 0;
    }
    if (!FinishedClean(state, problem)) return;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadSequence)->DenseRange(0, static_cast<int>(std::size(Effects)) - 1);

}  // namespace
}  // namespace tovik_bench
