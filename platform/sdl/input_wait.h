// Reading and waiting for the display's input only when there is some: on X
// the connection is looked at before SDL is asked to read from it, and a
// wait sleeps on its descriptor until input comes or the time is up, in one
// wake-up. Elsewhere (Wayland) SDL's own wait does the same.
#ifndef TOVIK_PLATFORM_SDL_INPUT_WAIT_H
#define TOVIK_PLATFORM_SDL_INPUT_WAIT_H

#include <SDL.h>

namespace sdl {

class InputWait {
public:
    // Watches the connection of `window` from now on (none, when it is not
    // an X window: then SDL is always asked).
    void Watch(SDL_Window* window);
    void Forget() { display_ = nullptr; }
    // Whether SDL's reading from the display may bring new events: false
    // only when the X connection is known to hold none.
    bool WorthPumping() const;
    // Waits until input waits to be read or `timeoutMillis` pass (or a
    // signal comes). True when input waits.
    bool Wait(int timeoutMillis);

private:
    void* display_ = nullptr;
};

}  // namespace sdl

#endif
