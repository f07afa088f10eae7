// CreateWindow, DestroyWindow, IsWindow and the window table's bookkeeping.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/violations.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user_state.h"

namespace platform::user {

namespace {

bool AnyTopLevel() {
    for (const auto& w : TheState().windows)
        if (IsTopLevel(*w)) return true;
    return false;
}

HWND NewHandle() {
    auto& s = TheState();
    // Handles are never used twice in a run, so a stale one never names a
    // newer window.
    return reinterpret_cast<HWND>(s.nextHandle++);
}

// Creation was refused by WM_NCCREATE or WM_CREATE: the window only hears
// WM_NCDESTROY before it goes, as on the platform.
HWND AbortCreation(HWND hwnd) {
    if (LookUp(hwnd)) {
        SendMessage(hwnd, WM_NCDESTROY, 0, 0);
        RemoveWindow(hwnd);
    }
    return nullptr;
}

}  // namespace

void RemoveWindow(HWND hwnd) {
    auto& s = TheState();
    auto it = std::find_if(s.windows.begin(), s.windows.end(),
                           [hwnd](const auto& w) { return w->handle == hwnd; });
    if (it == s.windows.end()) return;
    const bool topLevel = IsTopLevel(**it);
    // Contexts the program still holds go with the window; a strict platform
    // reports them, as each one tied up one of its few shared contexts.
    for (auto lent = s.lent.begin(); lent != s.lent.end();) {
        if (lent->owner != hwnd) {
            ++lent;
            continue;
        }
        RecordViolation(
            lent->forPaint ? "DestroyWindow: a BeginPaint on the window was never ended by EndPaint"
                           : "DestroyWindow: a context from GetDC on the window was never "
                             "released by ReleaseDC");
        DestroyWindowDC(lent->dc);
        lent = s.lent.erase(lent);
    }
    HDC own = (*it)->ownDC;
    s.windows.erase(it);
    if (own) DestroyWindowDC(own);
    if (topLevel && !AnyTopLevel()) TheBackend().CloseScreen();
}

}  // namespace platform::user

using platform::user::LookUp;
using platform::user::MakeLong;
using platform::user::TheState;
using platform::user::Window;

HWND WINAPI CreateWindow(LPCSTR lpClassName, LPCSTR, DWORD dwStyle, int x, int y, int nWidth,
                         int nHeight, HWND hWndParent, HMENU, HINSTANCE, LPVOID) {
    const platform::user::WindowClass* cls = platform::user::FindClass(lpClassName);
    if (!cls) return nullptr;
    if (hWndParent && !LookUp(hWndParent)) return nullptr;
    const bool topLevel = hWndParent == nullptr;
    // The first top-level window brings the screen up; without a screen
    // there is no window and nothing is sent.
    // The backend's reason is the user's one line about it.
    if (topLevel && !platform::user::AnyTopLevel()) {
        std::string reason;
        if (!platform::TheBackend().OpenScreen(reason)) {
            std::fprintf(stderr, "tovik: cannot open the saver window: %s\n", reason.c_str());
            return nullptr;
        }
    }

    auto w = std::make_unique<Window>();
    w->handle = platform::user::NewHandle();
    w->parent = hWndParent;
    w->classAtom = cls->atom;
    w->proc = cls->proc;
    w->background = cls->background;
    w->style = dwStyle;
    w->visible = (dwStyle & WS_VISIBLE) != 0;
    const bool maximized = (dwStyle & WS_MAXIMIZE) != 0;
    if (maximized && topLevel) {
        // A maximised window without a frame covers the screen exactly.
        const platform::Surface& screen = platform::TheBackend().Screen();
        w->width = screen.width;
        w->height = screen.height;
    } else {
        w->x = x;
        w->y = y;
        w->width = std::max(nWidth, 0);
        w->height = std::max(nHeight, 0);
    }
    const HWND hwnd = w->handle;
    const bool ownDC = (cls->style & CS_OWNDC) != 0;
    const int width = w->width, height = w->height, left = w->x, top = w->y;
    const bool visible = w->visible;
    TheState().windows.push_back(std::move(w));
    Window& created = *TheState().windows.back();
    if (ownDC) {
        const POINT origin = platform::user::ScreenOrigin(created);
        created.ownDC = platform::CreateWindowDC(hwnd, origin.x, origin.y);
    }
    // A new window has never been drawn: all of it needs painting.
    platform::user::Invalidate(created, nullptr, true);

    if (SendMessage(hwnd, WM_NCCREATE, 0, 0) == FALSE) return platform::user::AbortCreation(hwnd);
    if (!LookUp(hwnd)) return nullptr;
    if (SendMessage(hwnd, WM_CREATE, 0, 0) == -1) return platform::user::AbortCreation(hwnd);
    if (!LookUp(hwnd)) return nullptr;
    if (visible) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (topLevel) SendMessage(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    }
    SendMessage(hwnd, WM_SIZE,
                maximized ? platform::user::kSizeMaximized : platform::user::kSizeRestored,
                MakeLong(width, height));
    SendMessage(hwnd, WM_MOVE, 0, MakeLong(left, top));
    return LookUp(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
    Window* w = LookUp(hWnd);
    // A window that is gone, or already on its way out, is not destroyed
    // again; the call only fails.
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    SendMessage(hWnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    for (const auto& other : TheState().windows)
        if (other->parent == hWnd) children.push_back(other->handle);
    for (HWND child : children) DestroyWindow(child);
    SendMessage(hWnd, WM_NCDESTROY, 0, 0);
    platform::user::RemoveWindow(hWnd);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) {
    return LookUp(hWnd) ? TRUE : FALSE;
}
