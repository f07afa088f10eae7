// The preview: the saver's window as a child of the settings' little
// monitor. It draws exactly as the full-screen saver does, but the user's
// input belongs to the settings around it, and it ends when its parent goes.
#include "platform/win32/port.h"

namespace win32 {

HWND PreviewParent = nullptr;

namespace {

const UINT_PTR ParentCheck = 1;
const UINT ParentCheckMilliseconds = 250;

WNDPROC SaverProcedure = nullptr;

LRESULT CALLBACK PreviewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Keys, buttons and movements over the preview, and activation
        // changes, are the settings dialog's: the preview carries on.
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_ACTIVATEAPP:
        case WM_SYSCOMMAND:
            return 0;
        case WM_TIMER:
            // A parent in another process does not always take its children
            // with it when it goes; then the preview ends itself.
            if (wParam != ParentCheck) break;
            if (!IsWindow(PreviewParent)) DestroyWindow(window);
            return 0;
        default:
            break;
    }
    return CallWindowProcA(SaverProcedure, window, message, wParam, lParam);
}

}  // namespace

void WatchPreview(HWND window) {
    SaverProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PreviewProcedure)));
    SetTimer(window, ParentCheck, ParentCheckMilliseconds, nullptr);
}

}  // namespace win32
