// The display backend on SDL: X11 windows (its own, a daemon's, the root),
// and any other video driver SDL_VIDEODRIVER names.
#ifndef TOVIK_PLATFORM_SDL_BACKEND_H
#define TOVIK_PLATFORM_SDL_BACKEND_H

#include "platform/backend/backend.h"

namespace sdl {

// Makes the backend for `launch`, which it keeps referring to; the one made
// first answers every later call.
platform::Backend& StartSdlBackend(const platform::Launch& launch);

}  // namespace sdl

#endif
