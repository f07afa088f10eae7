/*
 * Asks SDL for the X11 handles behind a window, leaving both outputs untouched on failure.
 */
#include "platform/sdl/native_window.h"

#include <SDL_syswm.h>

namespace sdl {

bool NativeX11Window(SDL_Window* window, void*& display, unsigned long& id) {
    SDL_SysWMinfo info;
    // SDL checks this version, so it is set before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    id = info.info.x11.window;
    return true;
}

}  // namespace sdl
