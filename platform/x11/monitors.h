// Where the primary monitor lies now, asked of the X server's RandR
// extension (libXrandr, loaded at run time as Xlib is). SDL measures the
// displays once, when its video starts: a change of mode made later
// (xrandr --mode) shows only here.
#ifndef TOVIK_PLATFORM_X11_MONITORS_H
#define TOVIK_PLATFORM_X11_MONITORS_H

#include <optional>

namespace x11 {

struct MonitorBounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const MonitorBounds& other) const = default;
};

// The primary monitor (else the first) of the screen of `display`, an Xlib
// Display*, with one round trip; nothing when RandR cannot say.
std::optional<MonitorBounds> PrimaryMonitor(void* display);

}  // namespace x11

#endif
