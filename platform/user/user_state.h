// The window manager's own state: the class table, the window table, the
// display contexts it handed out, the message queue and the pump state. Shared
// by the files of platform/user; nothing outside that folder includes it.
#ifndef TOVIK_PLATFORM_USER_USER_STATE_H
#define TOVIK_PLATFORM_USER_USER_STATE_H

#include <windows.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace platform::user {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
};

struct Window {
    HWND handle = nullptr;
    HWND parent = nullptr;  // null for a top-level window
    ATOM classAtom = 0;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    DWORD style = 0;
    // Position relative to the parent's client area (the screen for a
    // top-level window) and size; the window has no frame, so this is also
    // its client area.
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = false;
    // Set from the start of DestroyWindow: the window still answers messages
    // but takes no new input and cannot be destroyed a second time.
    bool destroying = false;
    HDC ownDC = nullptr;  // CS_OWNDC windows only
    // The part that needs painting, in client coordinates (empty: valid).
    RECT update{0, 0, 0, 0};
    bool erase = false;
};

// A context made for one GetDC or BeginPaint and freed by ReleaseDC or
// EndPaint.
struct LentContext {
    HDC dc = nullptr;
    HWND owner = nullptr;  // null: the whole screen
    bool forPaint = false;
};

// What the last retrieval was, for telling the backend where a message pump
// starts.
enum class LastRetrieval { None, Get, PeekFound, PeekEmpty };

struct State {
    std::vector<WindowClass> classes;
    ATOM nextAtom = 0xC000;  // the platform numbers registered classes from 0xC000
    std::vector<std::unique_ptr<Window>> windows;  // in creation order
    uintptr_t nextHandle = 0x0100;
    std::vector<LentContext> lent;
    std::deque<MSG> queue;
    bool quit = false;
    int quitCode = 0;
    LastRetrieval last = LastRetrieval::None;
    int cursorCount = 0;
};

State& TheState();

// The live window with this handle, or null. Callers look the window up
// again after every call into a window procedure, which may destroy it.
Window* LookUp(HWND hwnd);
bool IsTopLevel(const Window& w);
// The window's client origin on the screen.
POINT ScreenOrigin(const Window& w);
// Input goes to the most recently created visible top-level window that is
// alive and not being destroyed; null when there is none.
HWND ActiveWindow();

const WindowClass* FindClass(LPCSTR nameOrAtom);

// Marks the whole client area (or the given part of it) as needing paint.
void Invalidate(Window& w, const RECT* part, bool erase);
bool NeedsPaint(const Window& w);

// Puts a message at the end of the queue (or at its front, for the
// characters TranslateMessage makes), stamped with the clock and the cursor.
void Enqueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void EnqueueFront(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const MSG& from);

// Turns one backend input event into queued messages.
void ConvertInput(const InputEvent& event);

// Removes a window from the table without sending it anything: frees its
// contexts and closes the screen when it was the last top-level window.
void RemoveWindow(HWND hwnd);

// WM_SIZE's wParam: how the window took its size.
constexpr WPARAM kSizeRestored = 0;
constexpr WPARAM kSizeMaximized = 2;

// The 32-bit value with lo in the low word and hi in the high word, each
// narrowed to 16 bits as the platform packs coordinates and sizes.
LPARAM MakeLong(int lo, int hi);

}  // namespace platform::user

#endif
