// An X display, named as DISPLAY names it (the launch's): whether it accepts
// a connection, and the reason given when it does not answer.
#ifndef TOVIK_PLATFORM_X11_DISPLAY_H
#define TOVIK_PLATFORM_X11_DISPLAY_H

#include <string>
#include <string_view>

#include "platform/posix/watchdog.h"

namespace x11 {

// Whether the X display named `name` accepts a connection.
bool DisplayOpens(const std::string& name);

// The reason given when the X display `display` did not answer within
// `limitMs` while the program was `doing` something ("opening the
// connection"), for an AnswerDeadline (platform/posix/watchdog.h) around
// calls that wait on it.
std::string NoAnswerFromDisplay(const std::string& display, std::string_view doing,
                                int limitMs = posix::kServerAnswerLimitMs);

// "the X display \":0\"": how messages name `display`.
std::string DisplayInWords(const std::string& display);

}  // namespace x11

#endif
