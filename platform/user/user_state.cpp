// The window table and the helpers that every file of the window manager uses.
#include "platform/user/user_state.h"

namespace platform::user {

// Holds the window manager's one shared state, built on first use, and answers questions about it
// by scanning the window table. Parents are stored as handles and looked up again at each step, so
// the walk to the screen origin ends at a null parent or one no longer in the table.
State& TheState() {
    static State state;
    return state;
}

Window* LookUp(HWND hwnd) {
    if (!hwnd) return nullptr;
    for (auto& w : TheState().windows)
        if (w->handle == hwnd) return w.get();
    return nullptr;
}

bool IsTopLevel(const Window& w) {
    return w.parent == nullptr;
}

POINT ScreenOrigin(const Window& w) {
    POINT origin{w.x, w.y};
    for (const Window* p = LookUp(w.parent); p; p = LookUp(p->parent)) {
        origin.x += p->x;
        origin.y += p->y;
    }
    return origin;
}

HWND ActiveWindow() {
    const auto& windows = TheState().windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const Window& w = **it;
        if (IsTopLevel(w) && w.visible && !w.destroying) return w.handle;
    }
    return nullptr;
}

LPARAM MakeLong(int lo, int hi) {
    // The WORD casts keep a negative lo out of the high half: (-1, 2) packs to 0x0002FFFF.
    const DWORD packed = static_cast<DWORD>(static_cast<WORD>(lo)) |
                         (static_cast<DWORD>(static_cast<WORD>(hi)) << 16);
    return static_cast<LPARAM>(packed);
}

}  // namespace platform::user
