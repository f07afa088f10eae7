// Looks up an X window that the program is to draw into: that it exists, how
// big it is and where it lies on the screen. Runs on its own connection with
// its own error handler, so that a wrong id ends in a message rather than in
// Xlib's default handler ending the process. Xlib is loaded at run time (see
// xlib.h). The handlers of the errors on SDL's connection are in
// error_handlers.h.
#ifndef TOVIK_PLATFORM_X11_WINDOW_H
#define TOVIK_PLATFORM_X11_WINDOW_H

#include <optional>
#include <string>

namespace x11 {

struct WindowGeometry {
    unsigned long id = 0;
    int rootX = 0;  // the window's origin in root-window coordinates
    int rootY = 0;
    int width = 0;
    int height = 0;
};

// The window `id` of the X display named `name`, or the root window of its
// default screen when id is empty. Nothing, and the reason in `error`, when
// the display cannot be opened or there is no such window.
std::optional<WindowGeometry> DescribeWindow(const std::string& name,
                                             std::optional<unsigned long> id, std::string& error);

}  // namespace x11

#endif
