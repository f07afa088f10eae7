/*
 * Describes a window to the window manager through properties and restacks it on request, each
 * function flushing at its end because Xlib only buffers such requests.
 */
#include "platform/x11/desktop_window.h"

#include "platform/x11/xlib.h"

namespace x11 {

namespace {

constexpr Atom kAtomType = 4;  // XA_ATOM

}  // namespace

bool MarkDesktop(void* display, unsigned long id) {
    const Xlib& x = TheXlib();
    if (!x.loaded) return false;
    auto* connection = static_cast<Display*>(display);
    auto window = static_cast<Window>(id);
    // False lets the server create the atom when no client has named it yet, so the name need not
    // exist beforehand.
    Atom type = x.internAtom(connection, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    // Format 32 makes Xlib read an array of longs, even where a long has 64 bits, so the data must
    // be Atom values; the last argument counts items, not bytes.
    x.changeProperty(connection, window, x.internAtom(connection, "_NET_WM_WINDOW_TYPE", False),
                     kAtomType, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&type),
                     1);
    Atom states[] = {x.internAtom(connection, "_NET_WM_STATE_BELOW", False),
                     x.internAtom(connection, "_NET_WM_STATE_STICKY", False),
                     x.internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR", False),
                     x.internAtom(connection, "_NET_WM_STATE_SKIP_PAGER", False)};
    // Replaces the whole state list, which suits a window not yet mapped; afterwards the window
    // manager owns this property.
    x.changeProperty(connection, window, x.internAtom(connection, "_NET_WM_STATE", False),
                     kAtomType, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(states),
                     4);
    x.flush(connection);
    return true;
}

void LowerWindow(void* display, unsigned long id) {
    const Xlib& x = TheXlib();
    if (!x.loaded) return;
    auto* connection = static_cast<Display*>(display);
    x.lowerWindow(connection, static_cast<Window>(id));
    x.flush(connection);
}

}  // namespace x11
