// The kinds of window the saver can draw into, which the launch options
// choose and the display backend and its scaling act on.
#ifndef TOVIK_PLATFORM_BACKEND_SCREEN_KIND_H
#define TOVIK_PLATFORM_BACKEND_SCREEN_KIND_H

namespace platform {

enum class ScreenKind {
    FullScreen,  // its own windows covering every display
    Root,        // the root window of the default X screen
    WindowId,    // a window someone else made (a daemon, its preview)
    Preview,     // an ordinary window of its own that the user can resize
};

}  // namespace platform

#endif
