// The saver's window covers every monitor (or a copy's monitor alone), but
// the program draws on its own monitor alone: the window's display context
// is clipped to that monitor, the primary or a copy's, so that a sprite
// leaving its edge is cut there instead of being drawn onto the monitor
// beside it, where nothing would ever erase it. Only the window's
// background is painted everywhere, black, so that every other monitor the
// window covers stays black.
#include "platform/win32/port.h"

namespace win32 {

namespace {

// The program's monitor in the window's own device pixels, as last clipped
// to.
RECT MonitorArea = {0, 0, 0, 0};

void SelectMonitorClip(HDC context) {
    HRGN region =
        CreateRectRgn(MonitorArea.left, MonitorArea.top, MonitorArea.right, MonitorArea.bottom);
    if (region == nullptr) return;
    SelectClipRgn(context, region);  // the context keeps a copy
    DeleteObject(region);
}

}  // namespace

void ClipToMonitor(HDC context, const SaverScreen& screen) {
    // The monitor lies at its corner less the window's in the window; the
    // program's screen covers its width x height pixels, each scale display
    // pixels wide.
    MonitorArea.left = screen.monitor.left - screen.window.left;
    MonitorArea.top = screen.monitor.top - screen.window.top;
    MonitorArea.right = MonitorArea.left + screen.width * screen.scale;
    MonitorArea.bottom = MonitorArea.top + screen.height * screen.scale;
    SelectMonitorClip(context);
}

LRESULT EraseEveryMonitor(WNDPROC program, HWND window, WPARAM wParam, LPARAM lParam) {
    HDC context = reinterpret_cast<HDC>(wParam);
    SelectClipRgn(context, nullptr);
    const LRESULT result = CallWindowProcA(program, window, WM_ERASEBKGND, wParam, lParam);
    SelectMonitorClip(context);
    return result;
}

}  // namespace win32
