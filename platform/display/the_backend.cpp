// The display executable's backend, chosen once at start by the rule of
// backend_choice.h: SDL for X11, our own for Wayland. The one place that
// knows both: it lends the Wayland backend SDL's X11 box for Xwayland.
#include <cstdlib>

#include "platform/backend/backend.h"
#include "platform/backend/backend_choice.h"
#include "platform/kernel/launch_options.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/message_box.h"
#ifdef TOVIK_WAYLAND
#include "platform/wayland/backend.h"
#endif

namespace platform {

Backend& TheBackend() {
    static Backend& chosen = []() -> Backend& {
        // A connection handed over in WAYLAND_SOCKET (a locker's compositor
        // of its own) is the one libwayland takes first.
        auto set = [](const char* name) {
            const char* value = std::getenv(name);
            return value != nullptr && *value != '\0';
        };
        const LaunchOptions& options = TheLaunchOptions();
        BackendChoice choice = ChooseBackend(options.backend, options.target,
                                             set("WAYLAND_DISPLAY") || set("WAYLAND_SOCKET"));
#ifdef TOVIK_WAYLAND
        if (choice == BackendChoice::Wayland) {
            wayland::UseX11Box(sdl::SdlX11Box(nullptr));
            return wayland::TheWaylandBackend();
        }
#else
        (void)choice;
#endif
        return sdl::TheSdlBackend();
    }();
    return chosen;
}

}  // namespace platform
