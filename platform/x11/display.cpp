#include "platform/x11/display.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/posix/watchdog.h"
#include "platform/x11/xlib.h"

namespace x11 {

namespace {

std::string ThisDisplay() {
    const char* name = std::getenv("DISPLAY");
    return std::string("the X display \"") + (name != nullptr ? name : "") + "\"";
}

}  // namespace

bool DisplayOpens() {
    const Xlib& x = TheXlib();
    if (!x.loaded) return false;
    posix::AnswerDeadline deadline(NoAnswerFromDisplay("opening the connection"));
    Display* display = x.openDisplay(nullptr);
    if (display == nullptr) return false;
    x.closeDisplay(display);
    return true;
}

std::string NoAnswerFromDisplay(std::string_view doing, int limitMs) {
    return posix::NoAnswerReason(ThisDisplay(), doing, limitMs);
}

}  // namespace x11
