// The display executable's backend, chosen once at start by the rule of
// backend_choice.h (the launch's choice): SDL for X11, our own for Wayland.
// The one place that knows both: it lends the Wayland backend SDL's X11 box
// for Xwayland.
#include <cstdio>
#include <cstdlib>

#include "platform/backend/backend.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/message_box.h"
#ifdef TOVIK_WAYLAND
#include "platform/wayland/backend.h"
#endif

namespace platform {

namespace {

Backend* started = nullptr;

}  // namespace

void StartBackend(const Launch& launch) {
    if (started != nullptr) return;
#ifdef TOVIK_WAYLAND
    if (launch.backend == BackendChoice::Wayland) {
        started = &wayland::StartWaylandBackend(launch, sdl::SdlX11Box(nullptr, launch.displays.x));
        return;
    }
#endif
    started = &sdl::StartSdlBackend(launch);
}

Backend& TheBackend() {
    // Which display to draw on is the launch's to say: a backend asked for
    // before the start-up settled it would have to guess.
    if (started == nullptr) {
        std::fputs("tovik: the display backend was asked for before the start-up chose it\n",
                   stderr);
        std::abort();
    }
    return *started;
}

}  // namespace platform
