// The arithmetic of the saver's Wayland surfaces, apart from the protocol:
// how densely the screen is shown on an output, and where a position on a
// surface lies on the screen.
#ifndef TOVIK_PLATFORM_WAYLAND_VIEW_GEOMETRY_H
#define TOVIK_PLATFORM_WAYLAND_VIEW_GEOMETRY_H

#include <windows.h>

#include <cstddef>
#include <optional>

namespace wayland {

// How the screen is shown on an output: bufferScale buffer pixels per
// surface coordinate (wl_surface.set_buffer_scale), and each screen pixel as
// up x up buffer pixels, drawn by the saver.
struct ViewDensity {
    int bufferScale = 1;
    int up = 1;
    bool operator==(const ViewDensity&) const = default;
};

// The density that shows each screen pixel as `wanted` output pixels
// (--scale; empty: the output's own scale factor) on an output of scale
// `outputScale`. The compositor scales by outputScale over the buffer
// scale; what it cannot reach (a factor larger than the output's, or one
// that does not divide it) the saver draws itself, at the nearest whole
// factor below, never less than one.
ViewDensity ChooseViewDensity(int outputScale, std::optional<int> wanted);

// The screen pixel under (x, y), in surface coordinates, on the saver's
// view number `index` (0: the one that shows the screen, at `density`;
// the others show black, one buffer pixel a coordinate, the saver's own
// drawing factor still counted). The other views
// lie right of the screen, one screen's width (`screenWidth`, in the first
// view's surface coordinates) further for each, as a desktop of outputs
// side by side would: outside the screen.
POINT ScreenPoint(double x, double y, size_t index, ViewDensity density, int screenWidth);

}  // namespace wayland

#endif
