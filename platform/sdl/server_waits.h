// The X server's answers that the running saver waits for, each bounded by
// posix::kRunningAnswerLimitMs with a line of its own, made once as the
// windows open: a server that stops answering under the running saver ends
// it with exit code 2 and the line, where it would hold the saver (and its
// single-copy lock) for as long as it stays stopped. Marking a wait costs
// no system call (posix::AnswerDeadline), so each present has its own.
//
// The waits for input are slices of at most 50 ms, each bounded with the
// input's line too: none comes near the bound, however long the saver waits
// for a key.
#ifndef TOVIK_PLATFORM_SDL_SERVER_WAITS_H
#define TOVIK_PLATFORM_SDL_SERVER_WAITS_H

#include <string>

#include "platform/posix/watchdog.h"

namespace sdl {

struct ServerWaits {
    posix::RecurringWait presenting;  // a frame's present
    posix::RecurringWait input;       // reading the input, and the waits for it
    posix::RecurringWait pointer;     // asking where the pointer is, or showing or hiding it
    posix::RecurringWait monitors;    // asking how the monitors lie
    posix::RecurringWait window;      // asking whether a daemon's window is still there
    posix::RecurringWait closing;     // closing the windows
};

// The waits of SDL's current video driver: on X, bounded waits on the
// display `xDisplay` (the launch's); elsewhere empty ones, which mark nothing.
ServerWaits CurrentServerWaits(const std::string& xDisplay);

}  // namespace sdl

#endif
