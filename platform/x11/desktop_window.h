// The saver as the desktop's background on X: windows of the desktop type,
// which window managers keep below every other window, on every workspace,
// out of the task bar and the pager.
#ifndef TOVIK_PLATFORM_X11_DESKTOP_WINDOW_H
#define TOVIK_PLATFORM_X11_DESKTOP_WINDOW_H

namespace x11 {

// Marks a window, not mapped yet, as the desktop (_NET_WM_WINDOW_TYPE_DESKTOP,
// with _NET_WM_STATE below, sticky, and skipping the task bar and pager), on
// the window's own connection (`display`, an Xlib Display*). False when Xlib
// cannot be loaded.
bool MarkDesktop(void* display, unsigned long id);

// Puts a mapped window below its siblings: without a window manager, nothing
// else would keep it under windows mapped before it.
void LowerWindow(void* display, unsigned long id);

}  // namespace x11

#endif
