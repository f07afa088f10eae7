// The update region and display contexts: BeginPaint, EndPaint,
// InvalidateRect, ValidateRect, GetDC and ReleaseDC.
#include <algorithm>

#include "platform/violations.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user_state.h"

namespace platform::user {

namespace {

bool IsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

RECT Union(const RECT& a, const RECT& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool Contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

RECT ClientRect(const Window& w) {
    return RECT{0, 0, w.width, w.height};
}

HDC LendContext(HWND owner, bool forPaint) {
    POINT origin{0, 0};
    if (const Window* w = LookUp(owner)) origin = ScreenOrigin(*w);
    HDC dc = CreateWindowDC(owner, origin.x, origin.y);
    if (dc) TheState().lent.push_back(LentContext{dc, owner, forPaint});
    return dc;
}

// Frees a lent context of the given kind; false when dc is none of them.
bool TakeBack(HDC dc, bool forPaint) {
    auto& lent = TheState().lent;
    auto it = std::find_if(lent.begin(), lent.end(), [dc, forPaint](const LentContext& c) {
        return c.dc == dc && c.forPaint == forPaint;
    });
    if (it == lent.end()) return false;
    lent.erase(it);
    DestroyWindowDC(dc);
    return true;
}

bool IsOwnContext(HDC dc) {
    for (const auto& w : TheState().windows)
        if (w->ownDC == dc) return true;
    return false;
}

}  // namespace

// The update region is kept as the rectangle that bounds every invalidated
// part: never less than what needs painting.
void Invalidate(Window& w, const RECT* part, bool erase) {
    const RECT client = ClientRect(w);
    const RECT area = part ? Intersect(*part, client) : client;
    if (IsEmpty(area)) return;
    w.update = Union(w.update, area);
    w.erase = w.erase || erase;
}

// Only a window on view gets WM_PAINT.
bool NeedsPaint(const Window& w) {
    return w.visible && !IsEmpty(w.update);
}

}  // namespace platform::user

using platform::RecordViolation;
using platform::user::LookUp;
using platform::user::Window;

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    Window* w = LookUp(hWnd);
    if (!w) {
        RecordViolation("BeginPaint: the window handle names no window");
        return nullptr;
    }
    if (!lpPaint) return nullptr;
    HDC dc = w->ownDC ? w->ownDC : platform::user::LendContext(hWnd, true);
    if (!dc) return nullptr;
    const RECT painted = w->update;
    const bool erase = w->erase;
    // The window is valid from here on, so anything that invalidates it
    // while it paints asks for another WM_PAINT.
    w->update = RECT{0, 0, 0, 0};
    w->erase = false;
    const bool erased = erase && SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = dc;
    lpPaint->fErase = erase && !erased ? TRUE : FALSE;
    lpPaint->rcPaint = painted;
    return dc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT* lpPaint) {
    // A window's own context stays; a context lent for the paint is freed.
    // One lent to a window destroyed meanwhile has gone with the window.
    if (lpPaint && lpPaint->hdc) platform::user::TakeBack(lpPaint->hdc, true);
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    if (!hWnd) {
        // No window: every window is drawn again, background and all.
        for (auto& w : platform::user::TheState().windows)
            platform::user::Invalidate(*w, nullptr, true);
        return TRUE;
    }
    Window* w = LookUp(hWnd);
    if (!w) return FALSE;
    platform::user::Invalidate(*w, lpRect, bErase != FALSE);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
    Window* w = LookUp(hWnd);
    if (!w) return FALSE;
    // Only a part that covers all of the update region makes the window
    // valid; a smaller one leaves it to be painted whole.
    if (!lpRect || platform::user::Contains(*lpRect, w->update)) {
        w->update = RECT{0, 0, 0, 0};
        w->erase = false;
    }
    return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) {
    if (!hWnd) return platform::user::LendContext(nullptr, false);
    const Window* w = LookUp(hWnd);
    if (!w) {
        RecordViolation("GetDC: the window handle names no window");
        return nullptr;
    }
    // A CS_OWNDC window always hands out the same context, with whatever
    // was selected into it still there.
    if (w->ownDC) return w->ownDC;
    return platform::user::LendContext(hWnd, false);
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
    if (!hDC) return 0;
    if (platform::user::TakeBack(hDC, false)) return 1;
    if (platform::user::IsOwnContext(hDC)) return 1;
    // The window has gone and took its contexts along: a loop that ends
    // after its window was closed releases a context that no longer exists,
    // which the platform lets pass.
    if (hWnd && !LookUp(hWnd)) return 0;
    RecordViolation("ReleaseDC: the context was not handed out by GetDC");
    return 0;
}
