// FindWindow: the top-level window of a class. Windows here carry no
// titles, so only a null or empty title matches.
#include <windows.h>

#include "platform/user/user_state.h"

HWND WINAPI FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName) {
    using namespace platform::user;
    if (lpWindowName && *lpWindowName) return nullptr;
    const WindowClass* wanted = lpClassName ? FindClass(lpClassName) : nullptr;
    if (lpClassName && !wanted) return nullptr;
    for (const auto& w : TheState().windows) {
        if (!IsTopLevel(*w) || w->destroying) continue;
        if (!wanted || w->classAtom == wanted->atom) return w->handle;
    }
    return nullptr;
}
