// The two screen writes of the saver at 1920x1080: a frame's BitBlt (a
// 200x200 sprite, the size of the demo's largest frame) and the FillRect of
// the whole screen that blacks it out when the sprite re-enters.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_data.h"
#include "platform/headless/headless.h"

namespace tovik_bench {
namespace {

const int ScreenWidth = 1920;
const int ScreenHeight = 1080;
const int SpriteSide = 200;

void BM_BitBltSprite(benchmark::State& state) {
    FreshPlatform(ScreenWidth, ScreenHeight, DemoFolder());
    std::string problem;
    {
        OwnDcWindow window;
        // The platform reads a bitmap's header and bits only inside the
        // global memory block that holds them, as the loader hands them on.
        const std::vector<BYTE> dib = PackedDib24(SpriteSide, SpriteSide);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(dib.size()));
        auto* start = static_cast<BYTE*>(GlobalLock(block));
        std::memcpy(start, dib.data(), dib.size());
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(start);
        HBITMAP sprite =
            CreateDIBitmap(window.Context(), header, CBM_INIT, start + sizeof(BITMAPINFOHEADER),
                           reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
        GlobalUnlock(block);
        GlobalFree(block);
        HDC memory = CreateCompatibleDC(window.Context());
        HGDIOBJ initial = SelectObject(memory, sprite);
        const int x = (ScreenWidth - SpriteSide) / 2;
        const int y = (ScreenHeight - SpriteSide) / 2;
        if (sprite == 0) problem = "cannot make the sprite";
        for (auto _ : state) {
            if (!problem.empty()) break;
            if (!BitBlt(window.Context(), x, y, SpriteSide, SpriteSide, memory, 0, 0, SRCCOPY)) {
                problem = "BitBlt failed";
                break;
            }
        }
        SelectObject(memory, initial);
        DeleteDC(memory);
        DeleteObject(sprite);
    }
    if (!FinishedClean(state, problem)) return;
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * SpriteSide * SpriteSide * 4);
}
BENCHMARK(BM_BitBltSprite);

void BM_FillRectScreen(benchmark::State& state) {
    FreshPlatform(ScreenWidth, ScreenHeight, DemoFolder());
    std::string problem;
    {
        OwnDcWindow window;
        const RECT screen = {0, 0, ScreenWidth, ScreenHeight};
        const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        for (auto _ : state) {
            if (!FillRect(window.Context(), &screen, black)) {
                problem = "FillRect failed";
                break;
            }
        }
    }
    if (!FinishedClean(state, problem)) return;
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t{ScreenWidth} * ScreenHeight * 4);
}
BENCHMARK(BM_FillRectScreen);

}  // namespace
}  // namespace tovik_bench
