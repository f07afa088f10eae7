// A little white ghost in one bit per pixel, its hem rippling and its skirt
// swaying.
#include <cmath>
#include <numbers>

#include "draw.h"
#include "sprite.h"

namespace demo_art {

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 72;
constexpr int kFrames = 12;
constexpr double kCentre = 32;
constexpr double kHeadY = 30;
constexpr double kHalfWidth = 20;
constexpr double kHemY = 54;

bool in_ellipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

bool ghost(double phase, double x, double y) {
    // Eyes and mouth are holes through to the black behind.
    const double look = 1.5 * std::sin(phase);
    if (in_ellipse(x, y, 25 + look, 28, 3.4, 5) || in_ellipse(x, y, 39 + look, 28, 3.4, 5) ||
        in_ellipse(x, y, 32 + look, 41, 2.6, 3.2)) {
        return false;
    }
    if (y <= kHeadY) return in_ellipse(x, y, kCentre, kHeadY, kHalfWidth, kHalfWidth);
    // Below the head the body swings more the lower it hangs.
    const double sway = 2.5 * std::sin(phase) * (y - kHeadY) / (kHemY - kHeadY);
    const double across = x - kCentre - sway;
    if (std::abs(across) > kHalfWidth) return false;
    // Three scallops along the hem, travelling sideways.
    const double hem =
        kHemY +
        4 * std::cos((across + kHalfWidth) / (2 * kHalfWidth) * 3 * 2 * std::numbers::pi + phase);
    return y <= hem;
}

}  // namespace

Effect make_ghost() {
    Effect effect{"Ghost", "Sway", 3, 5, "ghost", {}};
    const std::vector<Rgb8> palette = {{0, 0, 0}, {255, 255, 255}};
    for (int k = 0; k < kFrames; ++k) {
        const double phase = 2 * std::numbers::pi * k / kFrames;
        const Image image = render_sprite(kWidth, kHeight, 4, [phase](double x, double y) {
            return ghost(phase, x, y) ? Colour{1, 1, 1} : Colour{};
        });
        Bitmap frame = to_indexed(image, 1, palette);
        // Every other frame as OS/2's and the old paint programs' 1.x files,
        // the rest with the usual 40-byte header.
        frame.os2 = k % 2 == 0;
        effect.frames.push_back(frame);
    }
    return effect;
}

}  // namespace demo_art
