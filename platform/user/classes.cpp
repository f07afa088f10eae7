// The class table: RegisterClass, UnregisterClass and the look-up by name or
// atom that CreateWindow uses.
#include <cctype>

#include "platform/user/user_state.h"

namespace platform::user {

namespace {

// Class names are compared without regard to case, as the platform does.
bool SameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

// A class can also be named by its atom, passed in the low word of the
// name pointer with the rest zero.
bool IsAtomName(LPCSTR name, ATOM& atom) {
    const auto value = reinterpret_cast<uintptr_t>(name);
    if (value == 0 || value > 0xFFFF) return false;
    atom = static_cast<ATOM>(value);
    return true;
}

std::vector<WindowClass>::iterator Find(LPCSTR nameOrAtom) {
    auto& classes = TheState().classes;
    ATOM atom = 0;
    const bool byAtom = IsAtomName(nameOrAtom, atom);
    auto it = classes.begin();
    for (; it != classes.end(); ++it) {
        if (byAtom ? it->atom == atom : SameName(it->name, nameOrAtom)) break;
    }
    return it;
}

}  // namespace

const WindowClass* FindClass(LPCSTR nameOrAtom) {
    if (!nameOrAtom) return nullptr;
    auto it = Find(nameOrAtom);
    return it == TheState().classes.end() ? nullptr : &*it;
}

}  // namespace platform::user

using platform::user::TheState;

ATOM WINAPI RegisterClass(const WNDCLASS* lpWndClass) {
    if (!lpWndClass || !lpWndClass->lpfnWndProc || !lpWndClass->lpszClassName) return 0;
    ATOM unused = 0;
    if (platform::user::IsAtomName(lpWndClass->lpszClassName, unused)) return 0;
    if (lpWndClass->lpszClassName[0] == '\0') return 0;
    // A second registration of a name fails and leaves the first in place.
    if (platform::user::FindClass(lpWndClass->lpszClassName)) return 0;
    auto& s = TheState();
    if (s.nextAtom == 0) return 0;  // every atom from 0xC000 to 0xFFFF is taken
    platform::user::WindowClass c;
    c.name = lpWndClass->lpszClassName;
    c.atom = s.nextAtom;
    c.style = lpWndClass->style;
    c.proc = lpWndClass->lpfnWndProc;
    c.background = lpWndClass->hbrBackground;
    s.nextAtom = static_cast<ATOM>(s.nextAtom + 1);
    s.classes.push_back(std::move(c));
    return s.classes.back().atom;
}

BOOL WINAPI UnregisterClass(LPCSTR lpClassName, HINSTANCE) {
    if (!lpClassName) return FALSE;
    auto& s = TheState();
    auto it = platform::user::Find(lpClassName);
    if (it == s.classes.end()) return FALSE;
    // A class stays while any window of it lives.
    for (const auto& w : s.windows)
        if (w->classAtom == it->atom) return FALSE;
    // The class owns its background brush: the platform deletes it with the
    // class, so the program never deletes it itself.
    HBRUSH brush = it->background;
    s.classes.erase(it);
    if (brush) DeleteObject(brush);
    return TRUE;
}
