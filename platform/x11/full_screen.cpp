/*
 * Writes the full-screen and above atoms into the window's _NET_WM_STATE property, which a window
 * manager reads as the window is mapped, so the call has to come before mapping.
 */
#include "platform/x11/full_screen.h"

#include <X11/Xlib.h>

#include "platform/x11/xlib.h"

namespace x11 {

bool MarkFullScreen(void* display, unsigned long id) {
    const Xlib& x = TheXlib();
    if (!x.loaded) return false;
    auto* connection = static_cast<Display*>(display);
    auto window = static_cast<Window>(id);
    Atom states[] = {x.internAtom(connection, "_NET_WM_STATE_FULLSCREEN", False),
                     x.internAtom(connection, "_NET_WM_STATE_ABOVE", False)};
    Atom property = x.internAtom(connection, "_NET_WM_STATE", False);
    const Atom atomType = 4;  // XA_ATOM
    // Replacing drops any state set earlier; format 32 has Xlib read an array of longs, which Atom
    // is.
    x.changeProperty(connection, window, property, atomType, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(states), 2);
    x.flush(connection);
    return true;
}

}  // namespace x11
