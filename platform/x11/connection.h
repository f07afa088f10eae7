// Waiting on an X connection for input without reading it: its descriptor
// polled, and the events Xlib has already read from it (while it waited for
// a reply) looked at, which the descriptor no longer shows.
#ifndef TOVIK_PLATFORM_X11_CONNECTION_H
#define TOVIK_PLATFORM_X11_CONNECTION_H

#include <cstdint>

namespace x11 {

// Whether Xlib could be loaded to watch a connection with.
bool CanWatchConnections();
// Whether the connection `display` (an Xlib Display*) has events to read:
// in Xlib's queue already, or bytes waiting on its descriptor. Reads
// nothing.
bool InputWaiting(void* display);
// Sends what Xlib holds for the server, then waits until input waits (see
// InputWaiting), `timeoutMillis` pass or a signal comes. True when input
// waits.
bool WaitForInput(void* display, int timeoutMillis);

}  // namespace x11

#endif
