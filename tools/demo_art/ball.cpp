// A glossy red rubber ball that squashes and stretches, keeping its volume.
#include <cmath>
#include <numbers>

#include "draw.h"
#include "sprite.h"

namespace demo_art {

namespace {

constexpr int kSize = 100;
constexpr int kFrames = 16;
constexpr double kRadius = 30;
constexpr double kSquash = 0.13;
// About one shade step of the 16-colour ramp.
constexpr double kDither = 0.09;

const Stop kRed[] = {
    {0.00, {0.00, 0.00, 0.00}}, {0.30, {0.38, 0.02, 0.03}}, {0.62, {0.86, 0.10, 0.06}},
    {0.80, {1.00, 0.42, 0.20}}, {0.92, {1.00, 0.80, 0.66}}, {1.00, {1.00, 1.00, 1.00}},
};

const Vec3 kLight = normalise({-0.55, -0.65, 0.75});
const Vec3 kHalfway = normalise(kLight + Vec3{0, 0, 1});
// Light bounced back from below, which rounds off the dark side.
const Vec3 kBounce = normalise({0.3, 1, 0.4});

// The ball with horizontal semi-axis a and vertical semi-axis b, centre at 0.
Colour ball(double a, double b, double x, double y) {
    const double c = kRadius * kRadius * kRadius / (a * b);
    const double inside = 1 - (x * x) / (a * a) - (y * y) / (b * b);
    if (inside <= 0) return {};
    const double z = c * std::sqrt(inside);
    const Vec3 normal = normalise({x / (a * a), y / (b * b), z / (c * c)});
    const double diffuse = std::max(0.0, dot(normal, kLight));
    const double shine = std::pow(std::max(0.0, dot(normal, kHalfway)), 40);
    const double bounce = std::max(0.0, dot(normal, kBounce));
    const double brightness = 0.1 + 0.7 * diffuse + 0.18 * bounce + 0.9 * shine;
    return gradient(kRed, clamp01(brightness / 1.2));
}

}  // namespace

Effect make_ball() {
    Effect effect{"Ball", "Squash", 3, 6, "ball", {}};
    const std::vector<Rgb8> palette = gradient_palette(kRed, 16);
    for (int k = 0; k < kFrames; ++k) {
        const double stretch = 1 + kSquash * std::sin(2 * std::numbers::pi * k / kFrames);
        const double a = kRadius * stretch;
        const double b = kRadius / stretch;
        const Image image = render_sprite(kSize, kSize, 4, [a, b](double x, double y) {
            return ball(a, b, x - kSize / 2.0, y - kSize / 2.0);
        });
        Bitmap frame = to_indexed(image, 4, palette, kDither);
        frame.runLength = k % 2 == 0;  // every other frame RLE4, the rest uncompressed
        effect.frames.push_back(frame);
    }
    return effect;
}

}  // namespace demo_art
