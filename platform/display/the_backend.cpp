// The display executable's backend, chosen once at start by the rule of
// backend_choice.h: SDL for X11, our own for Wayland.
#include <cstdlib>

#include "platform/backend/backend.h"
#include "platform/backend/backend_choice.h"
#include "platform/kernel/launch_options.h"
#include "platform/sdl/backend.h"
#ifdef TOVIK_WAYLAND
#include "platform/wayland/backend.h"
#endif

namespace platform {

Backend& TheBackend() {
    static Backend& chosen = []() -> Backend& {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const LaunchOptions& options = TheLaunchOptions();
        BackendChoice choice =
            ChooseBackend(options.backend, options.target, wayland != nullptr && *wayland != '\0');
#ifdef TOVIK_WAYLAND
        if (choice == BackendChoice::Wayland) return wayland::TheWaylandBackend();
#else
        (void)choice;
#endif
        return sdl::TheSdlBackend();
    }();
    return chosen;
}

}  // namespace platform
