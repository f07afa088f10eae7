// The saver's full-screen window on Windows: it covers every monitor, and
// the program's screen is the primary monitor (as on Linux), the others
// staying black. On a display scaled above 150 %, where the sprites of the
// 1990s would be tiny, each of the program's pixels is shown as N x N of the
// display's by the Linux build's rule: N is the display's width divided by
// 1920, rounded down, at least 1.
#include "platform/win32/port.h"

namespace win32 {

namespace {

// Measured through the system's own entry: the port answers the program's
// GetSystemMetrics with the scaled screen.
int Metric(int index) {
    static const auto metrics = SystemEntry<int(WINAPI*)(int)>("user32.dll", "GetSystemMetrics");
    return metrics(index);
}

// The display's dots per inch: 96 at 100 %.
int DisplayDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi;
}

constexpr int ScaledAbove = 144;  // 150 %
constexpr int ScaleUnit = 1920;

WNDPROC ProgramProcedure = nullptr;

// A change of the display (a mode, a monitor come or gone) leaves a window
// where it was: the saver's is made to cover the new virtual screen and
// draws through the primary monitor's new place, painted again all over;
// then the program hears of it, and its sprites take the new screen's
// edges.
LRESULT CALLBACK FullScreenProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DISPLAYCHANGE) {
        const SaverScreen screen = MeasureSaverScreen();
        const RECT& all = screen.virtualScreen;
        SetWindowPos(window, HWND_TOPMOST, all.left, all.top, all.right - all.left,
                     all.bottom - all.top, SWP_NOACTIVATE);
        PresentOnPrimary(window, screen);
        InvalidateRect(window, nullptr, TRUE);
    }
    if (message == WM_ERASEBKGND)
        return EraseEveryMonitor(ProgramProcedure, window, wParam, lParam);
    return CallWindowProcA(ProgramProcedure, window, message, wParam, lParam);
}

}  // namespace

SaverScreen MeasureSaverScreen() {
    SaverScreen screen{};
    screen.virtualScreen.left = Metric(SM_XVIRTUALSCREEN);
    screen.virtualScreen.top = Metric(SM_YVIRTUALSCREEN);
    screen.virtualScreen.right = screen.virtualScreen.left + Metric(SM_CXVIRTUALSCREEN);
    screen.virtualScreen.bottom = screen.virtualScreen.top + Metric(SM_CYVIRTUALSCREEN);
    const int width = Metric(SM_CXSCREEN);
    const int height = Metric(SM_CYSCREEN);
    screen.scale = 1;
    if (DisplayDpi() > ScaledAbove && width >= 2 * ScaleUnit) screen.scale = width / ScaleUnit;
    screen.width = width / screen.scale;
    screen.height = height / screen.scale;
    return screen;
}

// The window's class keeps one display context for the window (CS_OWNDC),
// so its mapping and clip hold for every later GetDC and BeginPaint: the
// primary monitor, at 0, 0 of the screen, lies at minus the virtual screen's
// corner in the window, and a pixel there is scale display pixels wide.
void PresentOnPrimary(HWND window, const SaverScreen& screen) {
    HDC context = GetDC(window);
    if (context == nullptr) return;
    if (screen.scale > 1) {
        SetMapMode(context, MM_ANISOTROPIC);
        SetWindowExtEx(context, 1, 1, nullptr);
        SetViewportExtEx(context, screen.scale, screen.scale, nullptr);
        SetStretchBltMode(context, COLORONCOLOR);
    } else {
        SetMapMode(context, MM_TEXT);
    }
    SetViewportOrgEx(context, -screen.virtualScreen.left, -screen.virtualScreen.top, nullptr);
    ClipToPrimary(context, screen);
    ReleaseDC(window, context);
}

void FollowDisplayChanges(HWND window) {
    ProgramProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FullScreenProcedure)));
}

}  // namespace win32
