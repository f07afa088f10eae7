// What the display backend tells beyond the backend interface.
#ifndef TOVIK_PLATFORM_SDL_BACKEND_H
#define TOVIK_PLATFORM_SDL_BACKEND_H

#include <string>

namespace platform {

// Why the last OpenScreen failed (no display, a window that could not be
// made, an embedding window that does not exist), as one line for the user;
// empty when it did not fail.
std::string LastScreenError();

}  // namespace platform

#endif
