#include "platform/x11/monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

namespace x11 {

namespace {

struct Xrandr {
    Window (*defaultRootWindow)(Display*) = nullptr;
    XRRMonitorInfo* (*getMonitors)(Display*, Window, Bool, int*) = nullptr;
    void (*freeMonitors)(XRRMonitorInfo*) = nullptr;
    bool loaded = false;
};

const Xrandr& TheXrandr() {
    static const Xrandr xrandr = [] {
        Xrandr x;
        // Kept loaded for the rest of the run, as SDL keeps its own.
        void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        void* randr = dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL);
        if (xlib == nullptr || randr == nullptr) return x;
        x.defaultRootWindow =
            reinterpret_cast<decltype(x.defaultRootWindow)>(dlsym(xlib, "XDefaultRootWindow"));
        x.getMonitors = reinterpret_cast<decltype(x.getMonitors)>(dlsym(randr, "XRRGetMonitors"));
        x.freeMonitors =
            reinterpret_cast<decltype(x.freeMonitors)>(dlsym(randr, "XRRFreeMonitors"));
        x.loaded =
            x.defaultRootWindow != nullptr && x.getMonitors != nullptr && x.freeMonitors != nullptr;
        return x;
    }();
    return xrandr;
}

}  // namespace

std::optional<MonitorBounds> PrimaryMonitor(void* display) {
    const Xrandr& x = TheXrandr();
    if (!x.loaded || display == nullptr) return std::nullopt;
    auto* connection = static_cast<Display*>(display);
    int count = 0;
    XRRMonitorInfo* monitors =
        x.getMonitors(connection, x.defaultRootWindow(connection), True, &count);
    if (monitors == nullptr) return std::nullopt;
    std::optional<MonitorBounds> found;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& monitor = monitors[i];
        if (found && !monitor.primary) continue;
        found = MonitorBounds{monitor.x, monitor.y, monitor.width, monitor.height};
        if (monitor.primary) break;
    }
    x.freeMonitors(monitors);
    return found;
}

}  // namespace x11
