#include "platform/sdl/server_waits.h"

#include <string_view>

#include "platform/sdl/video.h"
#include "platform/x11/display.h"

namespace sdl {

namespace {

posix::RecurringWait OnTheDisplay(std::string_view doing) {
    return posix::RecurringWait(x11::NoAnswerFromDisplay(doing, posix::kRunningAnswerLimitMs),
                                posix::kRunningAnswerLimitMs);
}

}  // namespace

ServerWaits CurrentServerWaits() {
    if (!VideoOnX()) return ServerWaits{};
    return ServerWaits{OnTheDisplay("presenting a frame"),
                       OnTheDisplay("reading its input"),
                       OnTheDisplay("telling where the pointer is"),
                       OnTheDisplay("listing its monitors"),
                       OnTheDisplay("looking for the daemon's window"),
                       OnTheDisplay("closing the saver's windows")};
}

}  // namespace sdl
