// A glass orb of green light, its glow breathing and a highlight circling
// round it once a cycle; stored as PNG with an alpha channel, the
// glow fading out into transparency, one frame in four as a plain 32-bit BMP
// and one as a 32-bit BMP with a V5 header and an alpha channel.
#include <cmath>
#include <numbers>

#include "draw.h"
#include "sprite.h"

namespace demo_art {

namespace {

constexpr int kSize = 80;
constexpr int kFrames = 16;
constexpr double kRadius = 15;
// Nothing glows past this radius, which keeps the margin transparent.
constexpr double kReach = 30;

const Stop kGreen[] = {
    {0.00, {0.00, 0.00, 0.00}}, {0.35, {0.00, 0.30, 0.18}}, {0.70, {0.10, 0.85, 0.55}},
    {0.90, {0.70, 1.00, 0.85}}, {1.00, {1.00, 1.00, 1.00}},
};

Colour orb(double phase, double x, double y) {
    const double r = std::hypot(x, y);
    if (r >= kReach) return {};
    const double window = std::pow(1 - (r * r) / (kReach * kReach), 2);
    const double breath = 0.5 + 0.5 * std::sin(phase);
    const double glow =
        (0.25 + 0.25 * breath) * std::exp(-std::pow((r - kRadius) / (4 + 3 * breath), 2));
    if (r >= kRadius) return gradient(kGreen, clamp01(glow * window));
    const Vec3 normal{x / kRadius, y / kRadius, std::sqrt(1 - (r * r) / (kRadius * kRadius))};
    const Vec3 light = normalise({std::cos(phase), std::sin(phase) - 0.3, 0.9});
    const double diffuse = std::max(0.0, dot(normal, light));
    const double shine = std::pow(std::max(0.0, dot(normal, normalise(light + Vec3{0, 0, 1}))), 24);
    return gradient(kGreen, clamp01(0.25 + 0.5 * diffuse + 0.5 * shine + glow));
}

}  // namespace

Effect make_orb() {
    Effect effect{"Orb", "Sway", 2, 3, "orb", {}};
    for (int k = 0; k < kFrames; ++k) {
        const double phase = 2 * std::numbers::pi * k / kFrames;
        const Image image = render_sprite(kSize, kSize, 4, [phase](double x, double y) {
            return orb(phase, x - kSize / 2.0, y - kSize / 2.0);
        });
        // One frame in four as a 32-bit BMP of the glow already on black and
        // one as a V5 BMP with alpha: the same picture on the screen, from
        // other kinds of file.
        effect.frames.push_back(k % 4 == 1   ? to_direct(image, 32)
                                : k % 4 == 3 ? to_transparent(image, false)
                                             : to_transparent(image));
    }
    return effect;
}

}  // namespace demo_art
