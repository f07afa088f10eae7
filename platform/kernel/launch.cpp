#include "platform/kernel/launch.h"

#include <cstdlib>

#include "platform/kernel/instance_lock.h"

namespace platform {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::optional<std::string> OptionalVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace

LaunchEnvironment ProcessEnvironment() {
    LaunchEnvironment environment;
    environment.display = Variable("DISPLAY");
    environment.waylandDisplay = Variable("WAYLAND_DISPLAY");
    environment.waylandSocket = !Variable("WAYLAND_SOCKET").empty();
    environment.daemonWindow = OptionalVariable("XSCREENSAVER_WINDOW");
    environment.runtimeFolder = OptionalVariable("XDG_RUNTIME_DIR");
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
    launch.backend =
        ChooseBackend(launch.options.backend, launch.options.target,
                      !environment.waylandDisplay.empty() || environment.waylandSocket);
    launch.display = launch.backend == BackendChoice::Wayland ? WaylandDisplayName(launch.displays)
                                                              : launch.displays.x;
    launch.lockName = InstanceLockTarget(launch, environment.runtimeFolder);
    return launch;
}

}  // namespace platform
