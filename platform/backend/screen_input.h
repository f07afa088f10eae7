// What the saver takes of its input on each kind of screen, whichever
// display shows it.
#ifndef TOVIK_PLATFORM_BACKEND_SCREEN_INPUT_H
#define TOVIK_PLATFORM_BACKEND_SCREEN_INPUT_H

#include "platform/backend/backend.h"
#include "platform/backend/screen_target.h"

namespace platform {

// Full screen and in a daemon's window, everything. In an ordinary window
// of its own (--window) the user tries effects while working beside them:
// only Escape and closing the window end it; the pointer, clicks, other keys
// and the focus going elsewhere do not. As the desktop's background the
// input is the windows' above it: only a close request ends it. On one
// monitor of several (--monitor, or each monitor's own copy), the focus
// going to another monitor's saver is no user leaving: focus changes are
// left out.
bool ScreenTakes(const ScreenTarget& target, const InputEvent& event);

// Whether the pointer over the screen is the saver's: hidden while the
// program hides it, and followed as it moves. On the full screen only: over
// a daemon's window it is the daemon's to watch; over an ordinary window of
// the saver's own, or over the desktop under the user's windows, it is the
// user's, who works beside the saver.
bool PointerIsTheSavers(const ScreenTarget& target);

}  // namespace platform

#endif
