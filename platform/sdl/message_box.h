// A message box on the display: SDL's modal dialog.
#ifndef TOVIK_PLATFORM_SDL_MESSAGE_BOX_H
#define TOVIK_PLATFORM_SDL_MESSAGE_BOX_H

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/backend/message_box_buttons.h"

namespace sdl {

// Shows the box (over `parent` when there is one) until it is answered.
// Nothing when no display can show it. Text and caption are UTF-8.
std::optional<int> ShowDisplayMessageBox(const std::string& text, const std::string& caption,
                                         const platform::BoxButtons& buttons, SDL_Window* parent);

}  // namespace sdl

#endif
