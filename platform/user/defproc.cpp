// DefWindowProc: what a window does with the messages its own procedure
// leaves to the platform.
#include "platform/user/user_state.h"

namespace {

// Fills the client area with the class brush; the context is the one
// BeginPaint passes in wParam, or a borrowed one when there is none.
LRESULT EraseBackground(HWND hwnd, HDC dc) {
    const platform::user::Window* w = platform::user::LookUp(hwnd);
    if (!w || !w->background) return 0;
    const RECT client{0, 0, w->width, w->height};
    const HBRUSH brush = w->background;
    if (dc) {
        FillRect(dc, &client, brush);
        return 1;
    }
    HDC borrowed = GetDC(hwnd);
    if (!borrowed) return 0;
    FillRect(borrowed, &client, brush);
    ReleaseDC(hwnd, borrowed);
    return 1;
}

}  // namespace

LRESULT WINAPI DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM) {
    switch (Msg) {
        case WM_NCCREATE:
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_ERASEBKGND:
            return EraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
        case WM_PAINT: {
            // Painting nothing still validates the window, or WM_PAINT would
            // come back for ever.
            PAINTSTRUCT ps;
            if (platform::user::LookUp(hWnd) && BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_SYSCOMMAND:
            // The low four bits of a system command are the platform's own.
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hWnd, WM_CLOSE, 0, 0);
            return 0;
        default:
            return 0;
    }
}
