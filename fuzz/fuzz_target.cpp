#include "fuzz/fuzz_target.h"

#include <cstdio>
#include <cstdlib>

#include "anim/state/sequence_state.h"
#include "app/saver_window.h"
#include "platform/backend/surface.h"
#include "platform/headless/headless.h"
#include "platform/kernel/startup.h"
#include "platform/leftovers/leftovers.h"
#include "platform/test_support.h"

namespace tovik_fuzz {

namespace {

constexpr uint64_t kBitmapBudget = uint64_t{256} << 10;

}  // namespace

void StartRun() {
    // A small screen: clearing and filling it costs little, so the time
    // goes to the code under test.
    headless::Reset(64, 48);
    headless::SetModulePath(MemoryFolder() + "/tovik");
    // A small bitmap budget: a header that claims a large frame is refused
    // at a quarter of a megabyte instead of at hundreds, by the same test, so
    // that a run spends its time on the reading and not on painting pixels.
    platform::SetBitmapBudgetForTest(kBitmapBudget);
}

namespace {

// The saver's window procedure but for WM_CREATE, whose load of an effect
// from the program folder would cost more than the frame under test.
LRESULT CALLBACK FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) return 0;
    return CallWindowProc(WndProc, window, message, wParam, lParam);
}

}  // namespace

HWND OpenFrameWindow() {
    // What WM_CREATE would have set up before its load.
    Seq = SequenceState{};
    OldBitmap = 0;
    OldPalette = 0;
    HInstance = platform::ThisTask();
    RegisterSaverClass(FrameWindowProc);
    HWND window = CreateSaverWindow();
    if (!window) Fail("the saver window could not be made");
    return window;
}

void ExpectBitmapSize(HBITMAP bitmap, LONG width, LONG height) {
    const platform::Surface* surface = platform::BitmapSurface(bitmap);
    if (!surface) Fail("a bitmap handed back names no bitmap");
    const LONG rows = height < 0 ? -height : height;
    if (surface->width != width || surface->height != rows) {
        Fail("the size reported is " + std::to_string(width) + "x" + std::to_string(height) +
             ", the bitmap is " + std::to_string(surface->width) + "x" +
             std::to_string(surface->height));
    }
}

void ExpectNothingLeft(const char* target) {
    const platform::LeftBehind left = platform::Leftovers();
    if (!left.Clean()) Fail(std::string(target) + ": " + left.Describe());
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace tovik_fuzz
