// The display backend of our own on Wayland: wl_shm buffers, the saver on
// every output (a layer-shell overlay where the compositor offers it, a
// full-screen xdg_toplevel elsewhere), input from the seat.
#ifndef TOVIK_PLATFORM_WAYLAND_BACKEND_H
#define TOVIK_PLATFORM_WAYLAND_BACKEND_H

#include "platform/backend/backend.h"
#include "platform/posix/desktop_box.h"

namespace wayland {

// Makes the backend for `launch`, which it keeps referring to; the one made
// first answers every later call. `x11Box` is the box that a message box
// shows where an X display opens beside the compositor (Xwayland), as
// posix::AskOnDesktop asks: given by what links both display backends
// (platform/display), so that this one includes no other; without it (an
// empty box), the desktop's dialog program or the terminal asks.
platform::Backend& StartWaylandBackend(const platform::Launch& launch, posix::X11Box x11Box);

}  // namespace wayland

#endif
