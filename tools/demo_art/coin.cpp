// A gold coin with a raised rim, a ring of beads and a star, turning about its
// vertical axis. Half a turn is enough for a seamless loop: the back looks like
// the mirrored front and the star is symmetric.
#include <cmath>
#include <numbers>

#include "draw.h"
#include "sprite.h"

namespace demo_art {

namespace {

constexpr int kSize = 96;
constexpr int kFrames = 24;
constexpr double kRadius = 40;
constexpr double kHalfThickness = 3;

const Stop kGold[] = {
    {0.00, {0.00, 0.00, 0.00}}, {0.25, {0.32, 0.18, 0.03}}, {0.55, {0.80, 0.56, 0.13}},
    {0.80, {1.00, 0.84, 0.36}}, {1.00, {1.00, 0.98, 0.86}},
};

const Vec3 kLight = normalise({-0.4, -0.5, 0.9});
const Vec3 kHalfway = normalise(kLight + Vec3{0, 0, 1});

double bump(double t) {
    if (std::abs(t) >= 1) return 0;
    const double c = std::cos(t * std::numbers::pi / 2);
    return c * c;
}

// Relief of a face, in coin units from its centre.
double face_height(double u, double v) {
    static const std::vector<Point> star = star_polygon({0, 0}, 20, 8.5, 5);
    const double r = std::hypot(u, v);
    const double rim = 2.2 * bump((r - 37) / 3.4);
    // Twenty-four beads on a circle inside the rim.
    const double angle = std::atan2(v, u);
    const double bead_angle =
        std::round(angle / (2 * std::numbers::pi / 24)) * (2 * std::numbers::pi / 24);
    const double bead =
        1.2 * bump(std::hypot(u - 30 * std::cos(bead_angle), v - 30 * std::sin(bead_angle)) / 1.9);
    const double emblem = 1.6 * smoothstep(1.3, -1.3, polygon_distance(star, {u, v}));
    return std::max({rim, bead, emblem});
}

double shade(Vec3 normal) {
    const double diffuse = std::max(0.0, dot(normal, kLight));
    const double shine = std::pow(std::max(0.0, dot(normal, kHalfway)), 30);
    return 0.22 + 0.68 * diffuse + 0.6 * shine;
}

Colour gold(double brightness) {
    return gradient(kGold, clamp01(brightness / 1.25));
}

// The coin turned by angle about the vertical axis, seen head on, centre at 0.
Colour coin(double angle, double x, double y) {
    // The face turned towards the viewer, its normal and its in-plane horizontal axis.
    Vec3 normal{std::sin(angle), 0, std::cos(angle)};
    if (normal.z < 0) normal = normal * -1;
    const Vec3 across{normal.z, 0, -normal.x};
    const Vec3 down{0, 1, 0};

    if (normal.z > 0.02) {
        const double u = (x - kHalfThickness * normal.x) / normal.z;
        if (u * u + y * y <= kRadius * kRadius) {
            constexpr double e = 0.5;
            const double du = (face_height(u + e, y) - face_height(u - e, y)) / (2 * e);
            const double dv = (face_height(u, y + e) - face_height(u, y - e)) / (2 * e);
            return gold(shade(normalise(across * -du + down * -dv + normal)));
        }
    }
    // The milled edge, between the front face and the hidden back one.
    if (std::abs(y) >= kRadius) return {};
    const double half_width = kRadius * normal.z * std::sqrt(1 - y * y / (kRadius * kRadius));
    const double reach = kHalfThickness * std::abs(normal.x) + half_width;
    if (std::abs(x) > reach) return {};
    const double sine = y / kRadius;
    const double cosine = std::sqrt(1 - sine * sine) * (normal.x > 0 ? -1 : 1);
    const double milling = 0.82 + 0.18 * std::cos(std::asin(sine) * 70);
    return gold(0.85 * milling * shade(across * cosine + down * sine));
}

}  // namespace

Effect make_coin() {
    Effect effect{"Coin", "Spin", 2, 4, "coin", {}};
    const std::vector<Rgb8> palette = gradient_palette(kGold, 256);
    for (int k = 0; k < kFrames; ++k) {
        const double angle = std::numbers::pi * k / kFrames;
        const Image image = render_sprite(kSize, kSize, 4, [angle](double x, double y) {
            return coin(angle, x - kSize / 2.0, y - kSize / 2.0);
        });
        Bitmap frame = to_indexed(image, 8, palette);
        frame.runLength = true;  // RLE8: the black around the coin packs small
        effect.frames.push_back(frame);
    }
    return effect;
}

}  // namespace demo_art
