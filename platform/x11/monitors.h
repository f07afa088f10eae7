// Where the monitors lie now, asked of the X server's RandR extension
// (libXrandr, loaded at run time as Xlib is). SDL measures the displays once,
// when its video starts: a monitor added, removed, moved or resized later
// (xrandr --mode, --pos, --off, --setmonitor) shows only here.
#ifndef TOVIK_PLATFORM_X11_MONITORS_H
#define TOVIK_PLATFORM_X11_MONITORS_H

#include <optional>
#include <span>
#include <vector>

namespace x11 {

struct MonitorBounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const MonitorBounds& other) const = default;
};

// One monitor as RandR lists it.
struct Monitor {
    MonitorBounds bounds;
    bool primary = false;
};

// What a full screen covers: the primary monitor, which shows the saver's
// own window, and every other monitor, each covered black.
struct MonitorLayout {
    MonitorBounds primary;
    std::vector<MonitorBounds> others;

    bool operator==(const MonitorLayout& other) const = default;
};

// The layout of `monitors`, in RandR's order: the primary is the one so
// marked, else the first. Monitors of no size are left out, and so is one
// that lies exactly where one kept before it does (a mirror): it is covered
// already. Nothing when no monitor has a size.
std::optional<MonitorLayout> LayoutOf(std::span<const Monitor> monitors);

// The active monitors of the screen of `display`, an Xlib Display*, laid out
// as above, with one round trip; nothing when RandR cannot say.
std::optional<MonitorLayout> CurrentMonitors(void* display);

}  // namespace x11

#endif
