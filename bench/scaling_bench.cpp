// Integer scaling of the screen surface on its way to the display: the
// sprite's rectangle of one pass and the whole screen, at 2 (a 3840x2160
// display showing a 1920x1080 screen, nearest neighbour) and shrunk by 4 (a
// 320x200 preview showing a 1280x800 screen, each pixel the average of 4 x
// 4). The display gets this after every frame, besides the upload itself.
#include <benchmark/benchmark.h>

#include "platform/backend/scaling.h"

namespace tovik_bench {
namespace {

using platform::PixelRect;
using platform::PixelScale;

struct ScaleCase {
    int up, down;
    int surfaceWidth, surfaceHeight;
    PixelRect changed;  // in surface pixels
};

const ScaleCase kCases[] = {
    {2, 1, 1920, 1080, {860, 440, 1060, 640}},  // a 200x200 sprite at 2
    {2, 1, 1920, 1080, {0, 0, 1920, 1080}},     // the whole screen at 2
    {1, 4, 1280, 800, {540, 300, 740, 500}},    // a 200x200 sprite shrunk by 4
    {1, 4, 1280, 800, {0, 0, 1280, 800}},       // the whole screen shrunk by 4
};

void BM_ScaleInto(benchmark::State& state) {
    const ScaleCase& c = kCases[state.range(0)];
    const PixelScale scale{c.up, c.down};
    platform::Surface surface, display;
    surface.Resize(c.surfaceWidth, c.surfaceHeight);
    for (size_t i = 0; i < surface.pixels.size(); ++i)
        surface.pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    display.Resize(c.surfaceWidth * c.up / c.down, c.surfaceHeight * c.up / c.down);
    const PixelRect target = platform::DisplayRect(scale, c.changed);
    for (auto _ : state) {
        platform::ScaleInto(surface, display, scale, target);
        display.ClearDirty();
        benchmark::DoNotOptimize(display.pixels.data());
    }
    const int64_t pixels =
        static_cast<int64_t>(target.right - target.left) * (target.bottom - target.top);
    state.SetItemsProcessed(state.iterations() * pixels);
    state.SetBytesProcessed(state.iterations() * pixels * 4);
}
BENCHMARK(BM_ScaleInto)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tovik_bench
