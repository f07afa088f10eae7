// The window manager's full-screen state for a window of the program's.
#ifndef TOVIK_PLATFORM_X11_FULL_SCREEN_H
#define TOVIK_PLATFORM_X11_FULL_SCREEN_H

namespace x11 {

// Asks the window manager to show a window, not mapped yet, full screen above
// everything (_NET_WM_STATE_FULLSCREEN), on the window's own connection
// (`display`, an Xlib Display*). False when Xlib cannot be loaded.
bool MarkFullScreen(void* display, unsigned long id);

}  // namespace x11

#endif
