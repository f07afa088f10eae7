// The display server's own window behind an SDL window. Kept apart because
// SDL's header for it brings in Xlib's, whose macros (None, Bool...) clash
// with ordinary names.
#ifndef TOVIK_PLATFORM_SDL_NATIVE_WINDOW_H
#define TOVIK_PLATFORM_SDL_NATIVE_WINDOW_H

#include <SDL.h>

namespace sdl {

// The X connection (an Xlib Display*) and window of `window`; false when it
// is not an X window.
bool NativeX11Window(SDL_Window* window, void*& display, unsigned long& id);

}  // namespace sdl

#endif
