// The Xlib functions the platform calls, every one of them, loaded once at
// run time as SDL loads them: the program needs Xlib only when it is embedded or full screen on X,
// and the executable then needs no link to it of its own.
#ifndef TOVIK_PLATFORM_X11_XLIB_H
#define TOVIK_PLATFORM_X11_XLIB_H

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace x11 {

struct Xlib {
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    Window (*defaultRootWindow)(Display*) = nullptr;
    Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    Bool (*translateCoordinates)(Display*, Window, Window, int, int, int*, int*, Window*) = nullptr;
    XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    int (*changeProperty)(Display*, Window, Atom, Atom, int, int, const unsigned char*,
                          int) = nullptr;
    int (*flush)(Display*) = nullptr;
    int (*getErrorText)(Display*, int, char*, int) = nullptr;
    XIOErrorHandler (*setIOErrorHandler)(XIOErrorHandler) = nullptr;
    char* (*displayString)(Display*) = nullptr;
    int (*connectionNumber)(Display*) = nullptr;
    int (*eventsQueued)(Display*, int) = nullptr;
    int (*lowerWindow)(Display*, Window) = nullptr;
    Pixmap (*createPixmap)(Display*, Drawable, unsigned, unsigned, unsigned) = nullptr;
    int (*freePixmap)(Display*, Pixmap) = nullptr;
    GC (*createGC)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
    int (*freeGC)(Display*, GC) = nullptr;
    Bool (*queryExtension)(Display*, const char*, int*, int*, int*) = nullptr;
    // Every function above was found.
    bool loaded = false;
};

// Loaded at the first call and kept for the rest of the run.
const Xlib& TheXlib();

// Sets `function` to the symbol `name` of the loaded `library`; false when
// it has none.
template <typename F>
bool Bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace x11

#endif
