// The display backend on SDL: X11 windows (its own, a daemon's, the root),
// and any other video driver SDL_VIDEODRIVER names.
#ifndef TOVIK_PLATFORM_SDL_BACKEND_H
#define TOVIK_PLATFORM_SDL_BACKEND_H

#include "platform/backend/backend.h"

namespace sdl {

platform::Backend& TheSdlBackend();

}  // namespace sdl

#endif
