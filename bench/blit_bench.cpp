// The two screen writes of the saver: a frame's BitBlt (a 200x200 sprite,
// the size of the demo's largest frame, onto 1920x1080) and the FillRect of
// the whole screen that blacks it out when the sprite re-enters (1920x1080
// and 3840x2160). Beside each, its floor: memcpy of the same rows between
// buffers of the same strides, and memset of the same bytes.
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

// The floor of the blit and of a saver pass: the sprite's rows copied from
// a packed square buffer (64, 200 or 512 pixels a side) into a 1920x1080 one,
// where the blit puts them.
void BM_MemcpySpriteRows(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto sideSize = static_cast<size_t>(side);
    std::vector<uint32_t> sprite(sideSize * sideSize, 0x123456);
    std::vector<uint32_t> screen(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
    const int x = (ScreenWidth - side) / 2;
    const int y = (ScreenHeight - side) / 2;
    for (auto _ : state) {
        for (int row = 0; row < side; ++row)
            std::memcpy(
                screen.data() + static_cast<size_t>(y + row) * ScreenWidth + static_cast<size_t>(x),
                sprite.data() + static_cast<size_t>(row) * sideSize, sideSize * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * side * side * 4);
}
BENCHMARK(BM_MemcpySpriteRows)->Arg(64)->Arg(SpriteSide)->Arg(512);

void BM_FillRectScreen(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    FreshPlatform(width, height, DemoFolder());
    std::string problem;
    {
        OwnDcWindow window;
        const RECT screen = {0, 0, width, height};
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
    state.SetBytesProcessed(state.iterations() * int64_t{width} * height * 4);
}
BENCHMARK(BM_FillRectScreen)->Args({1920, 1080})->Args({3840, 2160});

// The floor of the fill: memset of the screen's bytes to 0.
void BM_MemsetScreen(benchmark::State& state) {
    const auto bytes = static_cast<size_t>(state.range(0) * state.range(1) * 4);
    std::vector<uint32_t> screen(bytes / 4, 1);
    for (auto _ : state) {
        std::memset(screen.data(), 0, bytes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemsetScreen)->Args({1920, 1080})->Args({3840, 2160});

}  // namespace
}  // namespace tovik_bench
