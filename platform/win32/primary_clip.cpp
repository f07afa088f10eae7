// The saver's window covers every monitor, but the program draws on the
// primary one alone: its window's display context is clipped to the primary
// monitor, so that a sprite leaving the primary's edge is cut there instead
// of being drawn onto the monitor beside it, where nothing would ever erase
// it. Only the window's background is painted everywhere, black, so that
// every other monitor stays black.
#include "platform/win32/port.h"

namespace win32 {

namespace {

// The primary monitor in the window's own device pixels, as last clipped to.
RECT PrimaryArea = {0, 0, 0, 0};

void SelectPrimaryClip(HDC context) {
    HRGN region =
        CreateRectRgn(PrimaryArea.left, PrimaryArea.top, PrimaryArea.right, PrimaryArea.bottom);
    if (region == nullptr) return;
    SelectClipRgn(context, region);  // the context keeps a copy
    DeleteObject(region);
}

}  // namespace

void ClipToPrimary(HDC context, const SaverScreen& screen) {
    // The primary monitor lies at 0, 0 of the screen, so at minus the
    // virtual screen's corner in the window; the program's screen covers
    // its width x height pixels, each scale display pixels wide.
    PrimaryArea.left = -screen.virtualScreen.left;
    PrimaryArea.top = -screen.virtualScreen.top;
    PrimaryArea.right = PrimaryArea.left + screen.width * screen.scale;
    PrimaryArea.bottom = PrimaryArea.top + screen.height * screen.scale;
    SelectPrimaryClip(context);
}

LRESULT EraseEveryMonitor(WNDPROC program, HWND window, WPARAM wParam, LPARAM lParam) {
    HDC context = reinterpret_cast<HDC>(wParam);
    SelectClipRgn(context, nullptr);
    const LRESULT result = CallWindowProcA(program, window, WM_ERASEBKGND, wParam, lParam);
    SelectPrimaryClip(context);
    return result;
}

}  // namespace win32
