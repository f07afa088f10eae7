// The saver's full-screen window on Windows: it covers every monitor, and
// the program's screen is the primary monitor (as on Linux), the others
// staying black; a copy for another monitor ("--monitor N") covers that
// monitor alone, which is its screen. On a display scaled above 150 %, where the sprites of the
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
// where it was: the saver's is made to cover the new virtual screen (a
// copy's, its monitor's new place) and draws through its monitor's new
// place, painted again all over; then the program hears of it, and its
// sprites take the new screen's edges. In a group of monitors' savers the
// first stays below the copies' windows, and the activation going from one
// of them to another is no user leaving.
LRESULT CALLBACK FullScreenProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DISPLAYCHANGE) {
        const SaverScreen screen = MeasureSaverScreen();
        const RECT& all = screen.window;
        const UINT keepOrder = InMonitorGroup() && SaverMonitor == 0 ? SWP_NOZORDER : 0;
        SetWindowPos(window, HWND_TOPMOST, all.left, all.top, all.right - all.left,
                     all.bottom - all.top, SWP_NOACTIVATE | keepOrder);
        PresentOnMonitor(window, screen);
        InvalidateRect(window, nullptr, TRUE);
    }
    if (message == WM_ACTIVATEAPP && wParam == FALSE && InMonitorGroup() &&
        IsSaverActivation(static_cast<DWORD>(lParam))) {
        KeepForeground(window);
        return 0;
    }
    if (IsKeepForeground(message)) return 0;
    if (message == WM_ERASEBKGND)
        return EraseEveryMonitor(ProgramProcedure, window, wParam, lParam);
    return CallWindowProcA(ProgramProcedure, window, message, wParam, lParam);
}

// A copy's monitor as last found: after a change of the display that took
// it away, the copy keeps its last place.
RECT CopyMonitor = {0, 0, 0, 0};

}  // namespace

SaverScreen MeasureSaverScreen() {
    SaverScreen screen{};
    if (SaverMonitor > 0) {
        const std::vector<RECT> monitors = MonitorAreas();
        if (static_cast<size_t>(SaverMonitor) <= monitors.size())
            CopyMonitor = monitors[static_cast<size_t>(SaverMonitor) - 1];
        screen.window = CopyMonitor;
        screen.monitor = CopyMonitor;
    } else {
        screen.window.left = Metric(SM_XVIRTUALSCREEN);
        screen.window.top = Metric(SM_YVIRTUALSCREEN);
        screen.window.right = screen.window.left + Metric(SM_CXVIRTUALSCREEN);
        screen.window.bottom = screen.window.top + Metric(SM_CYVIRTUALSCREEN);
        screen.monitor = {0, 0, Metric(SM_CXSCREEN), Metric(SM_CYSCREEN)};
    }
    const int width = screen.monitor.right - screen.monitor.left;
    const int height = screen.monitor.bottom - screen.monitor.top;
    screen.scale = 1;
    if (DisplayDpi() > ScaledAbove && width >= 2 * ScaleUnit) screen.scale = width / ScaleUnit;
    screen.width = width / screen.scale;
    screen.height = height / screen.scale;
    return screen;
}

// The window's class keeps one display context for the window (CS_OWNDC),
// so its mapping and clip hold for every later GetDC and BeginPaint: the
// program's monitor lies at its corner less the window's in the window, and
// a pixel there is scale display pixels wide.
void PresentOnMonitor(HWND window, const SaverScreen& screen) {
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
    SetViewportOrgEx(context, screen.monitor.left - screen.window.left,
                     screen.monitor.top - screen.window.top, nullptr);
    ClipToMonitor(context, screen);
    ReleaseDC(window, context);
}

void FollowDisplayChanges(HWND window) {
    ProgramProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FullScreenProcedure)));
}

}  // namespace win32
