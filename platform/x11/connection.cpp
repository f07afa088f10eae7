/*
 * Both waits look at Xlib's own queue before they poll the descriptor, and neither checks that
 * Xlib is loaded, so CanWatchConnections has to hold first.
 */
#include "platform/x11/connection.h"

#include <poll.h>

#include "platform/posix/signals.h"
#include "platform/x11/xlib.h"

namespace x11 {

namespace {

bool AlreadyRead(Display* display) {
    return TheXlib().eventsQueued(display, QueuedAlready) > 0;
}

// A close signal ends the wait at once as well; the caller looks for it.
bool Readable(Display* display, int timeoutMillis) {
    pollfd watched[2] = {{TheXlib().connectionNumber(display), POLLIN, 0},
                         {posix::CloseSignalFd(), POLLIN, 0}};
    // A close signal alone makes poll return 1 with watched[0].revents at 0, so the result is
    // false, as on a timeout. A hang-up counts as input.
    return poll(watched, 2, timeoutMillis) > 0 && (watched[0].revents & (POLLIN | POLLHUP)) != 0;
}

}  // namespace

bool CanWatchConnections() {
    return TheXlib().loaded;
}

bool InputWaiting(void* display) {
    auto* connection = static_cast<Display*>(display);
    return AlreadyRead(connection) || Readable(connection, 0);
}

bool WaitForInput(void* display, int timeoutMillis) {
    auto* connection = static_cast<Display*>(display);
    if (AlreadyRead(connection)) return true;
    // Requests still buffered here would never reach the server during the sleep, nor would their
    // answers come.
    TheXlib().flush(connection);
    return Readable(connection, timeoutMillis);
}

}  // namespace x11
