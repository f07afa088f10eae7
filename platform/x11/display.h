// The X display that DISPLAY names: whether it accepts a connection, and the
// reason given when it does not answer.
#ifndef TOVIK_PLATFORM_X11_DISPLAY_H
#define TOVIK_PLATFORM_X11_DISPLAY_H

#include <string>
#include <string_view>

#include "platform/posix/watchdog.h"

namespace x11 {

// Whether the X display that DISPLAY names accepts a connection.
bool DisplayOpens();

// The reason given when the X display of DISPLAY did not answer within
// `limitMs` while the program was `doing` something ("opening the
// connection"), for an AnswerDeadline (platform/posix/watchdog.h) around
// calls that wait on it.
std::string NoAnswerFromDisplay(std::string_view doing, int limitMs = posix::kServerAnswerLimitMs);

}  // namespace x11

#endif
