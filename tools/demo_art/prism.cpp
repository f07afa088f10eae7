// A disc of rainbow glass turning in the light: the colours run round its
// rim and move on by a sixteenth of a turn each frame, a cycle of sixteen.
// Stored at 16 bits, five a channel, where many smooth colours need no
// palette.
#include <cmath>
#include <numbers>

#include "draw.h"
#include "sprite.h"

namespace demo_art {

namespace {

constexpr int kSize = 72;
constexpr int kFrames = 16;
constexpr double kRadius = 26;

// A fully saturated colour for an angle in turns.
Colour hue(double turns) {
    auto channel = [turns](double offset) {
        return 0.5 + 0.5 * std::cos(2 * std::numbers::pi * (turns - offset));
    };
    return {channel(0), channel(1.0 / 3), channel(2.0 / 3)};
}

Colour prism(double turn, double x, double y) {
    const double r = std::hypot(x, y);
    if (r >= kRadius) return {};
    const double edge = smoothstep(kRadius, kRadius - 1.2, r);
    const double angle = std::atan2(y, x) / (2 * std::numbers::pi);
    // A dome of glass: brighter towards its top left, a rim of shade.
    const double z = std::sqrt(1 - (r * r) / (kRadius * kRadius));
    const Vec3 normal{x / kRadius, y / kRadius, z};
    const double light = std::max(0.0, dot(normal, normalise({-0.5, -0.6, 0.8})));
    const double shine = std::pow(light, 30);
    const Colour colour = mix(Colour{1, 1, 1}, hue(angle + turn), 0.35 + 0.65 * r / kRadius);
    return (colour * (0.25 + 0.75 * light) + Colour{1, 1, 1} * shine) * edge;
}

}  // namespace

Effect make_prism() {
    Effect effect{"Prism", "Spin", 2, 4, "prism", {}};
    for (int k = 0; k < kFrames; ++k) {
        const double turn = static_cast<double>(k) / kFrames;
        const Image image = render_sprite(kSize, kSize, 4, [turn](double x, double y) {
            return prism(turn, x - kSize / 2.0, y - kSize / 2.0);
        });
        Bitmap frame = to_direct(image, 16);
        // Every other frame with a V4 header and bit fields saying the same.
        frame.v4 = k % 2 == 1;
        effect.frames.push_back(frame);
    }
    return effect;
}

}  // namespace demo_art
