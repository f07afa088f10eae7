// The program's MessageBox on a desktop: the rule of which box asks the
// question, shared by the display backends. On an X display that opens,
// the backend's own X11 box; where only a Wayland compositor is reachable,
// the desktop's dialog program (zenity, kdialog), which speaks Wayland; else
// the terminal. Asked to end before or during the question, nobody is there
// to answer it.
#ifndef TOVIK_PLATFORM_POSIX_DESKTOP_BOX_H
#define TOVIK_PLATFORM_POSIX_DESKTOP_BOX_H

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/backend/message_box_buttons.h"

namespace posix {

// A box drawn on an X display, as a backend shows one.
struct X11Box {
    // Whether the X display is there to show it: looked at first, so that a
    // display that cannot be reached sends the question on at once.
    std::function<bool()> displayOpens;
    // Shows the box (text and caption in UTF-8) until it is answered;
    // nothing when it gave no answer.
    std::function<std::optional<int>(const std::string& text, const std::string& caption,
                                     const platform::BoxButtons& buttons)>
        ask;
};

// The program's text as a display and the terminal take it: UTF-8, lines
// ending in "\n" alone.
std::string DisplayText(const char* text);

// MessageBox(text, caption, type) asked by this rule; `onX11` may be empty
// (no X11 box to show); `waylandDisplay` is the launch's Wayland display
// (empty: none). A box without a caption is titled as the platform titles
// it.
int AskOnDesktop(const char* text, const char* caption, UINT type, const X11Box& onX11,
                 const std::string& waylandDisplay);

}  // namespace posix

#endif
