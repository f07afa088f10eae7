/*
 * Tries a display by connecting and hanging up at once, and words the messages about one that
 * stays silent.
 */
#include "platform/x11/display.h"

#include <X11/Xlib.h>

#include "platform/posix/watchdog.h"
#include "platform/x11/xlib.h"

namespace x11 {

namespace {}  // namespace

std::string DisplayInWords(const std::string& display) {
    return "the X display \"" + display + "\"";
}

bool DisplayOpens(const std::string& name) {
    const Xlib& x = TheXlib();
    if (!x.loaded) return false;
    // Set before the connection is opened, since that call can block on a silent server; its scope
    // covers the closing too.
    posix::AnswerDeadline deadline(NoAnswerFromDisplay(name, "opening the connection"));
    Display* display = x.openDisplay(name.c_str());
    if (display == nullptr) return false;
    x.closeDisplay(display);
    return true;
}

std::string NoAnswerFromDisplay(const std::string& display, std::string_view doing, int limitMs) {
    return posix::NoAnswerReason(DisplayInWords(display), doing, limitMs);
}

}  // namespace x11
