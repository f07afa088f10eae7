/*
 * Chooses between sleeping on the X connection and SDL's own wait, by whether a connection is
 * being watched.
 */
#include "platform/sdl/input_wait.h"

#include "platform/sdl/native_window.h"
#include "platform/x11/connection.h"

namespace sdl {

void InputWait::Watch(SDL_Window* window) {
    unsigned long id = 0;
    if (window == nullptr || !x11::CanWatchConnections() || !NativeX11Window(window, display_, id))
        display_ = nullptr;
}

bool InputWait::WorthPumping() const {
    return display_ == nullptr || x11::InputWaiting(display_);
}

bool InputWait::Wait(int timeoutMillis) {
    // Events that SDL has already queued are no longer on the connection, so a wait there could
    // sleep past them.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    if (display_ == nullptr) return SDL_WaitEventTimeout(nullptr, timeoutMillis) != 0;
    return x11::WaitForInput(display_, timeoutMillis);
}

}  // namespace sdl
