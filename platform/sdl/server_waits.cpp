/*
 * Builds the messages and time limits for the running saver's waits on the X server once, up
 * front.
 */
#include "platform/sdl/server_waits.h"

#include <string_view>

#include "platform/sdl/video.h"
#include "platform/x11/display.h"

namespace sdl {

namespace {

posix::RecurringWait OnTheDisplay(const std::string& display, std::string_view doing) {
    // The limit goes in twice so that the message and the wait agree.
    return posix::RecurringWait(
        x11::NoAnswerFromDisplay(display, doing, posix::kRunningAnswerLimitMs),
        posix::kRunningAnswerLimitMs);
}

}  // namespace

ServerWaits CurrentServerWaits(const std::string& xDisplay) {
    // SDL names no driver until its video starts, so an earlier call also gets empty waits.
    if (!VideoOnX()) return ServerWaits{};
    // Filled by position: all members share one type, so a swapped pair would compile and report
    // the wrong activity.
    return ServerWaits{OnTheDisplay(xDisplay, "presenting a frame"),
                       OnTheDisplay(xDisplay, "reading its input"),
                       OnTheDisplay(xDisplay, "telling where the pointer is"),
                       OnTheDisplay(xDisplay, "listing its monitors"),
                       OnTheDisplay(xDisplay, "looking for the daemon's window"),
                       OnTheDisplay(xDisplay, "closing the saver's windows")};
}

}  // namespace sdl
