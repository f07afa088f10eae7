/*
 * Creates, shows and destroys the windows that cover a display. Both creators return the window
 * hidden, so that on X its full-screen or desktop mark is in place before it first appears;
 * ShowOwnWindow then makes it visible, and DestroyOwnWindow ends it.
 */
#include "platform/sdl/covering_window.h"

#include "platform/sdl/native_window.h"
#include "platform/sdl/video.h"
#include "platform/x11/desktop_window.h"
#include "platform/x11/error_handlers.h"
#include "platform/x11/full_screen.h"

namespace sdl {

namespace {

constexpr Uint32 kFullScreenFlags =
    SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI;

// Asks the X window manager itself to show a window full screen.
bool MarkX11FullScreen(SDL_Window* window) {
    void* display = nullptr;
    unsigned long id = 0;
    return NativeX11Window(window, display, id) && x11::MarkFullScreen(display, id);
}

}  // namespace

SDL_Window* CreateCoveringWindow(const SDL_Rect& bounds) {
    if (VideoOnX()) {
        SDL_Window* window =
            SDL_CreateWindow("Tovik", bounds.x, bounds.y, bounds.w, bounds.h,
                             SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (window != nullptr && MarkX11FullScreen(window)) return window;
        // A window that could not be marked goes while still hidden, and SDL's own full-screen
        // mode below takes over, as it does off X.
        if (window != nullptr) SDL_DestroyWindow(window);
    }
    return SDL_CreateWindow("Tovik", bounds.x, bounds.y, bounds.w, bounds.h,
                            kFullScreenFlags | SDL_WINDOW_HIDDEN);
}

SDL_Window* CreateDesktopWindow(const SDL_Rect& bounds) {
    SDL_Window* window =
        SDL_CreateWindow("Tovik", bounds.x, bounds.y, bounds.w, bounds.h,
                         SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    void* display = nullptr;
    unsigned long id = 0;
    // Without an X window behind it, this stays a plain borderless window.
    if (window != nullptr && NativeX11Window(window, display, id)) x11::MarkDesktop(display, id);
    return window;
}

void ShowOwnWindow(SDL_Window* window, bool desktop) {
    SDL_ShowWindow(window);
    void* display = nullptr;
    unsigned long id = 0;
    // Lowered after showing, since a newly shown window may come up on top.
    if (desktop && NativeX11Window(window, display, id)) x11::LowerWindow(display, id);
}

void DestroyOwnWindow(SDL_Window* window) {
    void* display = nullptr;
    unsigned long id = 0;
    // The X id can only be read while the SDL window exists, so it is noted before the destroy.
    if (NativeX11Window(window, display, id)) x11::NoteWindowGone(id);
    SDL_DestroyWindow(window);
}

}  // namespace sdl
