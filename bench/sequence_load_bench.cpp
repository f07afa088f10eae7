// LoadSequence as a whole, as every effect change makes it: 6 profile keys
// plus one per frame, and each frame file read into a device bitmap with
// its palette selected. The demo's 8-frame effects are picked by the seed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "anim/state/sequence_state.h"
#include "bench/bench_data.h"
#include "bench/bench_home.h"
#include "platform/headless/headless.h"
#include "platform/kernel/startup.h"
#include "seqdata/sequence_loader.h"
#include "seqdata/random.h"
#include "seqdata/settings.h"

namespace tovik_bench {
namespace {

// The first draw of RandomReal after the seed, as the loader makes it to
// pick the effect.
double FirstDraw(uint32_t seed) {
    return NextRandomSeed(seed) / 4294967296.0;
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

// Runs body once per iteration with the state a saver window's creation
// sets up before its first load, in a window with its own display context
// on a 1920x1080 screen; frees what the loads left in the slots afterwards.
// body returns a problem to report, or "" to go on.
void LoaderLoop(benchmark::State& state, const std::filesystem::path& home,
                const std::function<std::string(HWND window, HDC context)>& body) {
    FreshPlatform(1920, 1080, home);
    std::string problem;
    {
        OwnDcWindow window;
        HomeDir = HomeDirectory(platform::ThisTask());
        ScreenW = 1920;
        ScreenH = 1080;
        OldPalette = 0;
        Seq = SequenceState{};
        Seq.X = UnplacedX;
        for (auto _ : state) {
            problem = body(window.Window(), window.Context());
            if (!problem.empty()) break;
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

std::string Loaded(long index, int frames, const char* label) {
    if (Seq.EffectIndex == index && Seq.FrameCount == frames && Seq.Bitmaps[frames] != 0) return "";
    return std::string("the loader did not load ") + label + ": effect " +
           std::to_string(Seq.EffectIndex) + " with " + std::to_string(Seq.FrameCount) + " frames";
}

void BM_LoadSequence(benchmark::State& state) {
    const EffectCase& effect = Effects[state.range(0)];
    state.SetLabel(effect.label);
    TempFolder scratch("load-sequence");
    const std::filesystem::path home =
        effect.asBuilt ? InstallAsBuilt(scratch.Path()) : DemoFolder();
    const uint32_t seed = SeedPicking(effect.index, DemoEffects);
    // Each load frees the bitmaps in the slots it fills and the palette it
    // displaces, as a re-entry's load does.
    LoaderLoop(state, home, [&](HWND window, HDC) {
        RandSeed = seed;
        LoadSequence(window, Seq);
        return Loaded(effect.index, effect.frames, effect.label);
    });
}
BENCHMARK(BM_LoadSequence)->DenseRange(0, static_cast<int>(std::size(Effects)) - 1);

// An effect of 39 frames of 24 bits, 96 or 512 pixels a side: its load, and
// its floor, reading the bytes of the same 39 files.
void BM_LoadSequence39(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    TempFolder scratch("load-39-" + std::to_string(side));
    WriteEffectHome(scratch.Path(), EffectHome{39, side, 4, 30, "Spin"});
    LoaderLoop(state, scratch.Path(), [&](HWND window, HDC) {
        LoadSequence(window, Seq);
        return Loaded(1, 39, "the 39-frame effect");
    });
}
BENCHMARK(BM_LoadSequence39)->Arg(96)->Arg(512)->Unit(benchmark::kMicrosecond);

void BM_ReadSequenceFiles39(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    TempFolder scratch("read-39-" + std::to_string(side));
    const auto paths = WriteEffectHome(scratch.Path(), EffectHome{39, side, 4, 30, "Spin"});
    std::vector<char> bytes;
    for (auto _ : state) {
        for (const auto& path : paths) {
            bytes = std::vector<char>();
            benchmark::DoNotOptimize(ReadFileBytes(path, bytes));
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadSequenceFiles39)->Arg(96)->Arg(512)->Unit(benchmark::kMicrosecond);

// The least any load of those 39 files does: read each file's bytes, as
// above, and write its frame's 32-bit pixels (side x side x 4 bytes, by
// memset) into a block of its own. The 39 blocks stay live as the slots'
// bitmaps do, each freed and made anew when its frame is loaded again, so
// that, as in the load, the output (39 MiB at 512) is more than the cache
// holds and goes out to memory.
void BM_ReadAndWriteFrames39(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    TempFolder scratch("read-write-39-" + std::to_string(side));
    const auto paths = WriteEffectHome(scratch.Path(), EffectHome{39, side, 4, 30, "Spin"});
    const size_t output = static_cast<size_t>(side) * static_cast<size_t>(side) * 4u;
    std::vector<void*> frames(paths.size(), nullptr);
    std::vector<char> bytes;
    for (auto _ : state) {
        for (size_t k = 0; k < paths.size(); ++k) {
            bytes = std::vector<char>();
            benchmark::DoNotOptimize(ReadFileBytes(paths[k], bytes));
            std::free(frames[k]);
            frames[k] = std::malloc(output);
            if (frames[k] == nullptr) {
                state.SkipWithError("out of memory");
                break;
            }
            std::memset(frames[k], bytes.empty() ? 0 : bytes.back(), output);
            benchmark::DoNotOptimize(frames[k]);
        }
        benchmark::ClobberMemory();
    }
    for (void* frame : frames) std::free(frame);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadAndWriteFrames39)->Arg(96)->Arg(512)->Unit(benchmark::kMicrosecond);

// A re-entry of the 39-frame 512x512 effect as the loop makes it: the whole
// 1920x1080 screen blacked out, then the next effect's load. The goal is one
// Speed of 30 ms.
void BM_ReEntry39(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    TempFolder scratch("reentry-39-" + std::to_string(side));
    WriteEffectHome(scratch.Path(), EffectHome{39, side, 4, 30, "Spin"});
    LoaderLoop(state, scratch.Path(), [&](HWND window, HDC context) {
        RECT screen{0, 0, ScreenW, ScreenH};
        FillRect(context, &screen, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        LoadSequence(window, Seq);
        return Loaded(1, 39, "the 39-frame effect");
    });
}
BENCHMARK(BM_ReEntry39)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovik_bench
