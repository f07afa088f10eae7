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

// Subclasses the preview window the moment it exists.
LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && SaverProcedure == nullptr) {
        HWND window = reinterpret_cast<HWND>(wParam);
        SaverProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PreviewProcedure)));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

HWND CreatePreviewWindow(CreateWindowExFunction create, DWORD exStyle, LPCSTR className,
                         LPCSTR title, DWORD style, HMENU menu, HINSTANCE instance,
                         LPVOID parameter) {
    RECT area = {0, 0, 0, 0};
    GetClientRect(PreviewParent, &area);
    style = (style & ~static_cast<DWORD>(WS_POPUP | WS_MAXIMIZE)) | WS_CHILD;
    // The window's first messages (creation, activation) must already meet
    // the preview's procedure: it is put in place as soon as the window
    // exists, before any message reaches it.
    HHOOK hook = SetWindowsHookExA(WH_CBT, &CreationHook, nullptr, GetCurrentThreadId());
    HWND window = create(exStyle, className, title, style, 0, 0, area.right, area.bottom,
                         PreviewParent, menu, instance, parameter);
    if (hook != nullptr) UnhookWindowsHookEx(hook);
    if (window != nullptr) SetTimer(window, ParentCheck, ParentCheckMilliseconds, nullptr);
    return window;
}

}  // namespace win32
