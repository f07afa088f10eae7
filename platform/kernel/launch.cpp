/*
 * Copies the environment into a plain record and settles a launch from that record and the
 * arguments. The steps of SettleLaunch build on one another: the options decide the backend, the
 * backend decides the display, and the lock's name is worked out last because it is asked of the
 * launch as filled so far.
 */
#include "platform/kernel/launch.h"

#include "platform/kernel/host_files.h"
#include "platform/kernel/instance_lock.h"

namespace platform {

LaunchEnvironment ProcessEnvironment() {
    LaunchEnvironment environment;
    environment.display = host::Environment("DISPLAY").value_or("");
    environment.waylandDisplay = host::Environment("WAYLAND_DISPLAY").value_or("");
    // Set but empty counts as not set.
    environment.waylandSocket = !host::Environment("WAYLAND_SOCKET").value_or("").empty();
    environment.daemonWindow = host::Environment("XSCREENSAVER_WINDOW");
    environment.runtimeFolder = host::Environment("XDG_RUNTIME_DIR");
    return environment;
}

std::string WaylandDisplayName(const DisplayNames& displays) {
    return displays.wayland.empty() ? "wayland-0" : displays.wayland;
}

Launch SettleLaunch(const std::vector<std::string>& arguments,
                    const LaunchEnvironment& environment) {
    Launch launch;
    const std::optional<std::string>& daemon = environment.daemonWindow;
    launch.options = ParseLaunchOptions(arguments, daemon ? daemon->c_str() : nullptr);
    launch.displays.x = environment.display;
    launch.displays.wayland = environment.waylandDisplay;
    launch.displays.handedOver = environment.waylandSocket;
    // A connection handed over counts as Wayland being there even when WAYLAND_DISPLAY is empty.
    launch.backend =
        ChooseBackend(launch.options.backend, launch.options.target,
                      !environment.waylandDisplay.empty() || environment.waylandSocket);
    launch.display = launch.backend == BackendChoice::Wayland ? WaylandDisplayName(launch.displays)
                                                              : launch.displays.x;
    launch.lockName = InstanceLockTarget(launch, environment.runtimeFolder);
    return launch;
}

}  // namespace platform
