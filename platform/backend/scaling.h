// Integer pixel scaling between the saver's screen surface (its logical
// screen, what GetSystemMetrics answers) and the pixels of the display that
// shows it. A high-density display shows each surface pixel as N x N of its
// own (nearest neighbour, nothing blurred); a daemon's small preview window
// shows a miniature of the whole screen, each of its pixels the average of
// k x k surface pixels.
#ifndef TOVIK_PLATFORM_BACKEND_SCALING_H
#define TOVIK_PLATFORM_BACKEND_SCALING_H

#include <optional>

#include "platform/backend/surface.h"
#include "platform/backend/screen_target.h"

namespace platform {

// display pixels = surface pixels * up / down; one of the two is 1.
struct PixelScale {
    int up = 1;
    int down = 1;
    bool operator==(const PixelScale&) const = default;
    bool Identity() const { return up == 1 && down == 1; }
};

// The automatic --scale for a display `displayWidth` pixels wide: its width
// divided by 1920, rounded down, at least 1. A 1990s sprite then looks on a
// 3840-pixel display as it does on a 1920-pixel one.
int AutomaticScale(int displayWidth);

// The scale for a drawable `drawableWidth` pixels wide showing the saver as
// `kind` asks, with --scale `requested` (empty: automatic) and the display it
// lies on `displayWidth` pixels wide. Full screen, the root window and an
// ordinary window of its own scale up by N. A daemon's window is measured
// against the logical screen that full screen would have (the display's
// width / N): one about that size or larger scales up to match it, one under
// two thirds of it shows the whole logical screen shrunk by the nearest
// whole factor.
PixelScale ChooseScale(ScreenKind kind, std::optional<int> requested, int drawableWidth,
                       int displayWidth);

// The surface size that fills `width` x `height` display pixels at `scale`.
void LogicalSize(PixelScale scale, int width, int height, int& logicalWidth, int& logicalHeight);

// Display pixels of the surface pixels [left, right) x [top, bottom), which
// at a shrinking scale grow to whole blocks.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PixelRect&) const = default;
};
PixelRect DisplayRect(PixelScale scale, PixelRect surfaceRect);

// Draws the part of `from` (the surface) that lands in `displayRect` of `to`
// (display pixels) at `scale`, and touches it in `to`. Display pixels beyond
// the scaled surface are left alone.
void ScaleInto(const Surface& from, Surface& to, PixelScale scale, PixelRect displayRect);

}  // namespace platform

#endif
