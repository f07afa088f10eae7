// Reading one frame file into a device bitmap (LoadDIBFile), for each frame
// depth of the bundled demo and for files of every depth written here at
// 96x96, 640x480 and 2048x2048. Each iteration also frees the bitmap and puts
// the window's initial palette back, as the saver frees a frame before
// loading the next one in its slot, so that nothing piles up from one load
// to the next.
//
// Beside it, on the same written files, the two baselines: what an SDL
// program would do (SDL_LoadBMP, then SDL_ConvertSurfaceFormat to the
// screen's 32-bit format), and a plain read of the file's bytes.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "anim/state/sequence_state.h"
#include "bench/bench_data.h"
#include "platform/headless/headless.h"
#include "seqdata/dib_file.h"
#include "tools/bmp/bmp_file.h"

namespace tovik_bench {
namespace {

struct DemoFrame {
    const char* label;
    const char* file;  // under the sequence folder
};

const DemoFrame DemoFrames[] = {
    {"8-bit 192x192 (coin01)", "coin/coin01.bmp"},
    {"4-bit 200x200 (ball01)", "ball/ball01.bmp"},
    {"1-bit 128x144 (ghost01)", "ghost/ghost01.bmp"},
    {"24-bit 400x208 (planet01)", "planet/planet01.bmp"},
};

const int Depths[] = {1, 4, 8, 16, 24, 32};
const int Sides[][2] = {{96, 96}, {640, 480}, {2048, 2048}};

// A written file: argument = depth index * 3 + size index.
struct Written {
    int bits;
    int width;
    int height;
    std::string Label() const {
        return std::to_string(bits) + "-bit " + std::to_string(width) + "x" +
               std::to_string(height);
    }
};

Written WrittenCase(int64_t argument) {
    const int depth = Depths[argument / 3];
    const auto& side = Sides[argument % 3];
    return Written{depth, side[0], side[1]};
}

// Every pixel different, so that no decoder can take a shortcut.
void WriteFrame(const std::filesystem::path& file, const Written& w) {
    bmpfile::Layout layout;
    layout.bits = w.bits;
    layout.width = w.width;
    layout.height = w.height;
    if (w.bits <= 8) {
        for (int i = 0; i < (1 << w.bits); ++i)
            layout.colors.push_back(static_cast<uint32_t>(i * 0x010305u) & 0xFFFFFF);
    }
    const int bits = w.bits;
    layout.pixel = [bits](int x, int y) {
        const auto v = static_cast<uint32_t>(x * 7 + y * 13);
        return bits <= 8 ? v : (v * 0x9E3779B1u) & 0xFFFFFF;
    };
    bmpfile::WriteBytes(file, bmpfile::EncodeFile(layout));
}

// The written file of a benchmark's argument, in a scratch folder of its
// own, with the benchmark labelled by its depth and size.
class WrittenFrame {
public:
    explicit WrittenFrame(benchmark::State& state) : scratch_("dib-frame") {
        const Written w = WrittenCase(state.range(0));
        state.SetLabel(w.Label());
        WriteFrame(Path(), w);
    }
    std::filesystem::path Path() const { return scratch_.Path() / "frame.bmp"; }

private:
    TempFolder scratch_;
};

int64_t FileBytes(const std::filesystem::path& file) {
    std::error_code ec;
    return static_cast<int64_t>(std::filesystem::file_size(file, ec));
}

void TimeLoads(benchmark::State& state, const std::filesystem::path& file) {
    const Text path = MakeText(file.string().c_str());
    FreshPlatform(1920, 1080, DemoFolder());
    std::string problem;
    {
        OwnDcWindow window;
        OldPalette = 0;
        for (auto _ : state) {
            HPALETTE palette = 0;
            LONG width = 0;
            LONG height = 0;
            HBITMAP bitmap = LoadDIBFile(path, window.Window(), palette, width, height, true);
            if (bitmap == 0) {
                problem = "cannot load " + file.string();
                break;
            }
            DeleteObject(bitmap);
            // The frame's palette is selected in the window's context: the
            // initial one goes back in first, and then it can be deleted.
            if (palette != 0) {
                SelectPalette(window.Context(), OldPalette, FALSE);
                DeleteObject(palette);
            }
        }
        OldPalette = 0;
    }
    if (!FinishedClean(state, problem)) return;
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * FileBytes(file));
}

void BM_LoadDIBFile(benchmark::State& state) {
    const DemoFrame& frame = DemoFrames[state.range(0)];
    state.SetLabel(frame.label);
    // Named as it is on disk, so that the figure is the reader's own and not
    // that of a case-insensitive lookup.
    TimeLoads(state, DemoFolder() / "tovik" / frame.file);
}
BENCHMARK(BM_LoadDIBFile)->DenseRange(0, static_cast<int>(std::size(DemoFrames)) - 1);

void BM_LoadDIBFileWritten(benchmark::State& state) {
    const WrittenFrame frame(state);
    TimeLoads(state, frame.Path());
}

// SDL_LoadBMP and a conversion to the 32-bit screen format.
void BM_SdlLoadAndConvert(benchmark::State& state) {
    const WrittenFrame frame(state);
    const std::filesystem::path file = frame.Path();
    for (auto _ : state) {
        SDL_Surface* loaded = SDL_LoadBMP(file.c_str());
        if (!loaded) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        benchmark::DoNotOptimize(converted);
        SDL_FreeSurface(converted);
        SDL_FreeSurface(loaded);
    }
    state.SetBytesProcessed(state.iterations() * FileBytes(file));
}

// The floor: open, read the whole file into a buffer made for it, close.
void BM_ReadFileBytes(benchmark::State& state) {
    const WrittenFrame frame(state);
    const std::filesystem::path file = frame.Path();
    std::vector<char> bytes;
    for (auto _ : state) {
        // A fresh buffer each time, as the loader allocates one per file.
        bytes = std::vector<char>();
        benchmark::DoNotOptimize(ReadFileBytes(file, bytes));
    }
    state.SetBytesProcessed(state.iterations() * FileBytes(file));
}

// The floor of any load, whatever the file's depth: writing its 32-bit
// output, a fresh block of the bitmap's bytes (as each load makes one)
// filled by memset.
void BM_WriteBitmapBytes(benchmark::State& state) {
    const Written w = WrittenCase(state.range(0));
    state.SetLabel(w.Label());
    const size_t bytes = static_cast<size_t>(w.width) * static_cast<size_t>(w.height) * 4u;
    for (auto _ : state) {
        void* block = std::malloc(bytes);
        if (block == nullptr) {
            state.SkipWithError("out of memory");
            break;
        }
        std::memset(block, 0x5A, bytes);
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
        std::free(block);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

constexpr int WrittenCases = static_cast<int>(std::size(Depths) * std::size(Sides));
BENCHMARK(BM_LoadDIBFileWritten)->DenseRange(0, WrittenCases - 1);
BENCHMARK(BM_SdlLoadAndConvert)->DenseRange(0, WrittenCases - 1);
BENCHMARK(BM_ReadFileBytes)->DenseRange(0, WrittenCases - 1);
BENCHMARK(BM_WriteBitmapBytes)->DenseRange(0, WrittenCases - 1);

}  // namespace
}  // namespace tovik_bench
