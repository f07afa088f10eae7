// SendMessage and CallWindowProc: a window procedure called at once, without
// the queue.
#include "platform/user/user_state.h"

LRESULT WINAPI CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                              LPARAM lParam) {
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

LRESULT WINAPI SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    const platform::user::Window* w = platform::user::LookUp(hWnd);
    if (!w) return 0;
    return w->proc(hWnd, Msg, wParam, lParam);
}
