#include "platform/sdl/message_box.h"

#include <vector>

#include "platform/posix/signals.h"

namespace sdl {

std::optional<int> ShowDisplayMessageBox(const std::string& text, const std::string& caption,
                                         const platform::BoxButtons& buttons, SDL_Window* parent) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.buttons.size(); ++i) {
        const platform::BoxButton& button = buttons.buttons[i];
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Without such a button SDL's dialog ignores Escape, as the
        // platform's Yes/No box does.
        if (button.answer == buttons.escapeAnswer) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back(SDL_MessageBoxButtonData{flags, button.answer, button.label});
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = parent;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    for (;;) {
        int answer = -1;
        // SDL opens its own connection to the display for the box, so this
        // works before (or without) the video being started, as in the
        // setup mode that opens no window.
        int shown;
        {
            posix::DialogInProgress dialog;
            shown = SDL_ShowMessageBox(&box, &answer);
        }
        if (shown != 0 || posix::CloseSignalPending()) return std::nullopt;
        if (answer > 0) return answer;
        // Closed by the window manager without an answer.
        if (buttons.escapeAnswer != 0) return buttons.escapeAnswer;
    }
}

}  // namespace sdl
