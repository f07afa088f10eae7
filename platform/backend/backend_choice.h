// Which display backend draws a run: the rule between X11 (through SDL) and
// Wayland (our own wl_shm backend).
#ifndef TOVIK_PLATFORM_BACKEND_BACKEND_CHOICE_H
#define TOVIK_PLATFORM_BACKEND_BACKEND_CHOICE_H

#include <optional>

#include "platform/backend/screen_target.h"

namespace platform {

// The display backends a run can draw through (--backend x11|wayland).
enum class BackendChoice { X11, Wayland };

// --backend wins. Otherwise an X daemon's window (--root, --window-id,
// XSCREENSAVER_WINDOW) can only be drawn through X11; else Wayland when
// WAYLAND_DISPLAY or WAYLAND_SOCKET is set (`waylandSet`), X11 when it is not (with DISPLAY
// alone, or with neither, where X11's reason is the one the user reads).
BackendChoice ChooseBackend(std::optional<BackendChoice> asked, const ScreenTarget& target,
                            bool waylandSet);

}  // namespace platform

#endif
