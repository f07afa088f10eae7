// What the saver in an ordinary window of its own (--window) takes of its
// input, whichever display shows it.
#ifndef TOVIK_PLATFORM_BACKEND_OWN_WINDOW_INPUT_H
#define TOVIK_PLATFORM_BACKEND_OWN_WINDOW_INPUT_H

#include "platform/backend/backend.h"

namespace platform {

// There the user tries effects while working beside them: only Escape and
// closing the window end it; the pointer, clicks, other keys and the focus
// going elsewhere do not.
bool OwnWindowTakes(const InputEvent& event);

}  // namespace platform

#endif
