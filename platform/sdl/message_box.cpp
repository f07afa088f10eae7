#include "platform/sdl/message_box.h"

#include <vector>

#include "platform/posix/signals.h"
#include "platform/x11/display.h"

namespace sdl {

namespace {

// SDL's own box, drawn with X11. SDL opens its own connection to the display
// for it, so this works before (or without) the video being started, as in
// the setup mode that opens no window.
std::optional<int> AskWithSdlBox(const std::string& text, const std::string& caption,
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
    int answer = -1;
    int shown;
    {
        posix::DialogInProgress dialog;
        shown = SDL_ShowMessageBox(&box, &answer);
    }
    if (shown != 0 || posix::CloseSignalPending()) return std::nullopt;
    if (answer > 0) return answer;
    // Closed without a button: Escape's answer where the box has one. A box
    // that gave no answer at all (SDL falls back on dialog programs that
    // may fail to open and still report success) is no answer, never a
    // reason to ask again in a loop.
    if (buttons.escapeAnswer != 0) return buttons.escapeAnswer;
    return std::nullopt;
}

}  // namespace

posix::X11Box SdlX11Box(SDL_Window* parent, const std::string& xDisplay) {
    posix::X11Box box;
    box.displayOpens = [xDisplay] { return !xDisplay.empty() && x11::DisplayOpens(xDisplay); };
    box.ask = [parent](const std::string& text, const std::string& caption,
                       const platform::BoxButtons& buttons) {
        return AskWithSdlBox(text, caption, buttons, parent);
    };
    return box;
}

}  // namespace sdl
