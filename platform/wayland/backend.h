// The display backend of our own on Wayland: wl_shm buffers, the saver on
// every output (a layer-shell overlay where the compositor offers it, a
// full-screen xdg_toplevel elsewhere), input from the seat.
#ifndef TOVIK_PLATFORM_WAYLAND_BACKEND_H
#define TOVIK_PLATFORM_WAYLAND_BACKEND_H

#include "platform/backend/backend.h"

namespace wayland {

platform::Backend& TheWaylandBackend();

}  // namespace wayland

#endif
