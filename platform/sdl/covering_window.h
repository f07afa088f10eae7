// A window of the saver's own that covers one display, and its end.
#ifndef TOVIK_PLATFORM_SDL_COVERING_WINDOW_H
#define TOVIK_PLATFORM_SDL_COVERING_WINDOW_H

#include <SDL.h>

namespace sdl {

// A hidden borderless window covering `bounds`, full screen. On X11 it asks
// the window manager for full screen itself: SDL's own full-screen mode
// would, when the window goes, wait up to 100 ms for a window manager's
// answer, and the saver would be that much slower to get out of the way.
// Null when it cannot be made.
SDL_Window* CreateCoveringWindow(const SDL_Rect& bounds);
// A hidden borderless window covering `bounds` as the desktop's background:
// on X11 a window of the desktop type (x11::MarkDesktop), below every other.
// Null when it cannot be made.
SDL_Window* CreateDesktopWindow(const SDL_Rect& bounds);
// Shows a window made by either, and puts a desktop window below the others.
void ShowOwnWindow(SDL_Window* window, bool desktop);

// Destroys a window of the saver's own. SDL may still make a request on it
// afterwards; the X error that raises is ignored (x11::NoteWindowGone).
void DestroyOwnWindow(SDL_Window* window);

}  // namespace sdl

#endif
