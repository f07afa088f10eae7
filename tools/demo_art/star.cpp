// A blue-white star: the first frame is its quiet glimmer, the others a burst
// that flares its rays out and lets them fade again.
#include <cmath>
#include <numbers>

#include "draw.h"
#include "sprite.h"

namespace demo_art {

namespace {

constexpr int kSize = 80;
constexpr int kBlues = 64;
// Nothing is lit past this radius, which keeps the margin black.
constexpr double kReach = 33;
constexpr double kFlare[] = {0.22, 0.34, 0.48, 0.63, 0.78, 0.91, 1.0, 0.9, 0.76, 0.6, 0.45, 0.32};

const Stop kBlue[] = {
    {0.00, {0.00, 0.00, 0.00}}, {0.30, {0.04, 0.08, 0.36}}, {0.60, {0.26, 0.50, 1.00}},
    {0.85, {0.74, 0.87, 1.00}}, {1.00, {1.00, 1.00, 1.00}},
};

// A ray along the x axis: bright on the axis, thinning and fading to its tip.
double ray(double along, double across, double length, double width) {
    const double fade = std::max(0.0, 1 - std::abs(along) / length);
    return fade * fade * std::exp(-(across * across) / (width * width));
}

Colour star(double flare, double x, double y) {
    const double r = std::hypot(x, y);
    if (r >= kReach) return {};
    const double core = std::exp(-(r * r) / std::pow(1.4 + 1.4 * flare, 2));
    const double halo = 0.3 * flare * std::exp(-(r * r) / std::pow(3 + 7 * flare, 2));
    const double length = 8 + 24 * flare;
    const double cross = ray(x, y, length, 0.9) + ray(y, x, length, 0.9);
    const double u = (x + y) * std::numbers::sqrt2 / 2;
    const double v = (x - y) * std::numbers::sqrt2 / 2;
    const double diagonal = ray(u, v, length * 0.45, 0.7) + ray(v, u, length * 0.45, 0.7);
    const double light = core + halo + (0.3 + 0.7 * flare) * (cross + 0.6 * diagonal);
    const double window = std::pow(1 - (r * r) / (kReach * kReach), 2);
    return gradient(kBlue, 1 - std::exp(-1.6 * light * window));
}

}  // namespace

Effect make_star() {
    Effect effect{"Star", "Random", 2, 2, "star", {}};
    // 64 blues, stored as a short colour table with the rows top-down, as
    // many of today's programs write 8-bit files. The palette is filled up
    // to 256 with the last blue, which the nearest-colour search never picks
    // over the first of its equals.
    std::vector<Rgb8> palette = gradient_palette(kBlue, kBlues);
    palette.resize(256, palette.back());
    for (double flare : kFlare) {
        const Image image = render_sprite(kSize, kSize, 4, [flare](double x, double y) {
            return star(flare, x - kSize / 2.0, y - kSize / 2.0);
        });
        Bitmap frame = to_indexed(image, 8, palette);
        frame.tableEntries = kBlues;
        frame.topDown = true;
        effect.frames.push_back(frame);
    }
    return effect;
}

}  // namespace demo_art
