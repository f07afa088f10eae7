/*
 * Loads libX11 at run time and fills one table of its functions, shared by all callers. The first
 * TheXlib call builds it, concurrent first callers wait for that, and the result stays as it is,
 * so a failed load is not tried again.
 */
#include "platform/x11/xlib.h"

namespace x11 {

const Xlib& TheXlib() {
    static const Xlib xlib = [] {
        Xlib x;
        // Kept loaded for the rest of the run: SDL holds the same library.
        void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return x;
        // One name not found ends the chain and leaves loaded false, so callers test that flag
        // rather than each pointer. A function added to the table needs its Bind here too, or
        // loaded would be true without it having been looked up.
        x.loaded = Bind(library, "XOpenDisplay", x.openDisplay) &&
                   Bind(library, "XCloseDisplay", x.closeDisplay) &&
                   Bind(library, "XDefaultRootWindow", x.defaultRootWindow) &&
                   Bind(library, "XGetWindowAttributes", x.getWindowAttributes) &&
                   Bind(library, "XTranslateCoordinates", x.translateCoordinates) &&
                   Bind(library, "XSetErrorHandler", x.setErrorHandler) &&
                   Bind(library, "XSync", x.sync) && Bind(library, "XInternAtom", x.internAtom) &&
                   Bind(library, "XChangeProperty", x.changeProperty) &&
                   Bind(library, "XFlush", x.flush) &&
                   Bind(library, "XGetErrorText", x.getErrorText) &&
                   Bind(library, "XSetIOErrorHandler", x.setIOErrorHandler) &&
                   Bind(library, "XDisplayString", x.displayString) &&
                   Bind(library, "XConnectionNumber", x.connectionNumber) &&
                   Bind(library, "XEventsQueued", x.eventsQueued) &&
                   Bind(library, "XLowerWindow", x.lowerWindow) &&

                   Bind(library, "XCreatePixmap", x.createPixmap) &&
                   Bind(library, "XFreePixmap", x.freePixmap) &&
                   Bind(library, "XCreateGC", x.createGC) && Bind(library, "XFreeGC", x.freeGC) &&
                   Bind(library, "XQueryExtension", x.queryExtension);
        return x;
    }();
    return xlib;
}

}  // namespace x11
