// A message box on an X display: SDL's modal dialog, drawn with X11. It needs
// neither SDL's video nor the SDL backend: SDL opens a connection of its own
// for it.
#ifndef TOVIK_PLATFORM_SDL_MESSAGE_BOX_H
#define TOVIK_PLATFORM_SDL_MESSAGE_BOX_H

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/posix/desktop_box.h"

namespace sdl {

// The box, over `parent` when there is one, for posix::AskOnDesktop: shown
// where `xDisplay` (the launch's; empty: none) names an X display that opens.
posix::X11Box SdlX11Box(SDL_Window* parent, const std::string& xDisplay);

}  // namespace sdl

#endif
