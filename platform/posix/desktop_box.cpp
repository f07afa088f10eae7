/*
 * Puts one question to the user and returns the chosen button's answer. At most one graphical box
 * is tried; if it yields no answer, the terminal is asked, and failing that the unattended answer
 * is returned. A pending close signal is looked at before and after the graphical box but never
 * taken, so the caller's loop still sees it.
 */
#include "platform/posix/desktop_box.h"

#include <algorithm>

#include "platform/kernel/kernel.h"
#include "platform/posix/dialog_program.h"
#include "platform/posix/signals.h"
#include "platform/posix/terminal_prompt.h"

namespace posix {

std::string DisplayText(const char* text) {
    std::string converted = platform::ToUtf8(text);
    converted.erase(std::remove(converted.begin(), converted.end(), '\r'), converted.end());
    return converted;
}

int AskOnDesktop(const char* text, const char* caption, UINT type, const X11Box& onX11,
                 const std::string& waylandDisplay) {
    platform::BoxButtons buttons = platform::ButtonsFor(type);
    std::string title = caption != nullptr ? DisplayText(caption) : std::string("Error");
    std::string body = DisplayText(text);
    // Asked to end before the question: nobody is there to answer it.
    if (CloseSignalPending()) return buttons.unattendedAnswer;
    std::optional<int> answer;
    // An X11 box that was tried but gave no answer leads to the terminal, not to the Wayland
    // branch.
    if (onX11.displayOpens && onX11.ask && onX11.displayOpens())
        answer = onX11.ask(body, title, buttons);
    else if (WaylandDisplayReachable(waylandDisplay))
        answer = AskWithDialogProgram(body, title, buttons);
    if (answer) return *answer;
    // A close signal ended the box: the question goes unanswered.
    if (CloseSignalPending()) return buttons.unattendedAnswer;
    if (std::optional<int> asked = AskOnTerminal(body, title, buttons)) return *asked;
    return buttons.unattendedAnswer;
}

}  // namespace posix
