/*
 * Asks RandR for the active monitors and reduces them to one primary rectangle and the distinct
 * others. CurrentMonitors copies Xlib's array into plain Monitor values and frees it; LayoutOf
 * then picks and filters without any X call. The function table is filled once, on first use, and
 * libXrandr is tried only after Xlib has loaded.
 */
#include "platform/x11/monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

#include "platform/x11/xlib.h"

#include <algorithm>

namespace x11 {

namespace {

// libXrandr's functions; Xlib's are in xlib.h.
struct Xrandr {
    XRRMonitorInfo* (*getMonitors)(Display*, Window, Bool, int*) = nullptr;
    void (*freeMonitors)(XRRMonitorInfo*) = nullptr;
    bool loaded = false;
};

const Xrandr& TheXrandr() {
    static const Xrandr xrandr = [] {
        Xrandr x;
        // Kept loaded for the rest of the run, as SDL keeps its own.
        if (!TheXlib().loaded) return x;
        void* randr = dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL);
        if (randr == nullptr) return x;
        x.loaded = Bind(randr, "XRRGetMonitors", x.getMonitors) &&
                   Bind(randr, "XRRFreeMonitors", x.freeMonitors);
        return x;
    }();
    return xrandr;
}

}  // namespace

std::optional<MonitorLayout> LayoutOf(std::span<const Monitor> monitors) {
    const Monitor* primary = nullptr;
    for (const Monitor& monitor : monitors) {
        if (monitor.bounds.width <= 0 || monitor.bounds.height <= 0) continue;
        // The first monitor with a size is held, and a marked one replaces it only while the held
        // one is unmarked: unmarked A, marked B, marked C gives B.
        if (primary == nullptr || (monitor.primary && !primary->primary)) primary = &monitor;
    }
    if (primary == nullptr) return std::nullopt;
    MonitorLayout layout{primary->bounds, {}};
    for (const Monitor& monitor : monitors) {
        const MonitorBounds& bounds = monitor.bounds;
        if (&monitor == primary || bounds.width <= 0 || bounds.height <= 0) continue;
        // Only an exact match counts as a mirror: two outputs at 0,0 of 1920x1080 give one entry,
        // while one of 1920x1079 is kept beside them.
        if (bounds == layout.primary ||
            std::find(layout.others.begin(), layout.others.end(), bounds) != layout.others.end())
            continue;
        layout.others.push_back(bounds);
    }
    return layout;
}

std::optional<MonitorLayout> CurrentMonitors(void* display) {
    const Xrandr& x = TheXrandr();
    if (!x.loaded || display == nullptr) return std::nullopt;
    auto* connection = static_cast<Display*>(display);
    int count = 0;
    XRRMonitorInfo* listed =
        x.getMonitors(connection, TheXlib().defaultRootWindow(connection), True, &count);
    if (listed == nullptr) return std::nullopt;
    std::vector<Monitor> monitors;
    // A negative count cast to size_t would be huge and make reserve throw.
    monitors.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& monitor = listed[i];
        monitors.push_back(
            Monitor{{monitor.x, monitor.y, monitor.width, monitor.height}, monitor.primary != 0});
    }
    x.freeMonitors(listed);
    return LayoutOf(monitors);
}

}  // namespace x11
