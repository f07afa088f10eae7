// Reading one frame file into a device bitmap (LoadDIBFile), for each frame
// depth of the bundled demo and for a large 24-bit file. Each iteration
// also frees the bitmap and puts the window's initial palette back, as the
// saver frees a frame before loading the next one in its slot, so that
// nothing piles up from one load to the next.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

#include "anim/state/sequence_state.h"
#include "bench/bench_data.h"
#include "platform/headless/headless.h"
#include "seqdata/dib_file.h"

namespace tovik_bench {
namespace {

struct FrameFile {
    const char* label;
    const char* demoFile;  // under the sequence folder; null: the large file written here
};

const FrameFile Frames[] = {
    {"8-bit 96x96 (coin01)", "coin/coin01.bmp"},
    {"4-bit 84x84 (ball01)", "ball/ball01.bmp"},
    {"1-bit 64x72 (ghost01)", "ghost/ghost01.bmp"},
    {"24-bit 200x104 (planet01)", "planet/planet01.bmp"},
    {"24-bit 1024x1024 (written)", nullptr},
};
const int LargeSide = 1024;

void BM_LoadDIBFile(benchmark::State& state) {
    const FrameFile& frame = Frames[state.range(0)];
    state.SetLabel(frame.label);
    TempFolder scratch("dib-load");
    std::filesystem::path file;
    if (frame.demoFile) {
        // Named as it is on disk, so that the figure is the reader's own
        // and not that of a case-insensitive lookup.
        file = DemoFolder() / "tovik" / frame.demoFile;
    } else {
        file = scratch.Path() / "large.bmp";
        WriteBmp24(file, LargeSide, LargeSide);
    }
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
    std::error_code ec;
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(file, ec)));
}
BENCHMARK(BM_LoadDIBFile)->DenseRange(0, static_cast<int>(std::size(Frames)) - 1);

}  // namespace
}  // namespace tovik_bench
