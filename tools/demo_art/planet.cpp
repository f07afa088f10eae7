// A banded planet with tilted rings in 24-bit colour. The scene is ray-traced:
// the rings pass in front of the planet and behind it, the planet throws its
// shadow across the rings and the rings throw theirs onto the planet.
#include <cmath>
#include <numbers>

#include "draw.h"
#include "sprite.h"

namespace demo_art {

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 104;
constexpr double kRadius = 41;
constexpr double kRingInner = 52;
constexpr double kRingOuter = 88;
constexpr double kTilt = 16 * std::numbers::pi / 180;   // ring plane towards the viewer
constexpr double kRoll = -14 * std::numbers::pi / 180;  // ring plane in the picture

const Vec3 kLight = normalise({-0.6, -0.45, 0.65});

Vec3 ring_normal() {
    const Vec3 n{0, -std::cos(kTilt), std::sin(kTilt)};
    return {n.x * std::cos(kRoll) - n.y * std::sin(kRoll),
            n.x * std::sin(kRoll) + n.y * std::cos(kRoll), n.z};
}

const Vec3 kAxis = ring_normal();

// How much light the rings stop at distance r from the centre: a faint inner
// ring, a dense broad one, a dark division, the outer ring with its narrow gap.
double ring_density(double r) {
    auto band = [r](double from, double to) {
        return smoothstep(from - 0.6, from + 0.6, r) * smoothstep(to + 0.6, to - 0.6, r);
    };
    const double density = 0.22 * band(kRingInner, 60) + 0.95 * band(60, 73) + 0.72 * band(76, 84) +
                           0.62 * band(85.2, kRingOuter);
    return density * (0.86 + 0.14 * std::sin(r * 2.7));
}

Colour ring_colour(double r) {
    const double t = clamp01((r - kRingInner) / (kRingOuter - kRingInner));
    return mix(Colour{0.62, 0.55, 0.45}, Colour{0.92, 0.84, 0.68}, std::sin(t * std::numbers::pi));
}

// 1 where point p sees the light past the planet, 0 in its shadow.
double planet_light(Vec3 p) {
    const double b = dot(p, kLight);
    if (b >= 0) return 1;
    const double miss = std::sqrt(std::max(0.0, dot(p, p) - b * b));
    return smoothstep(kRadius - 1, kRadius + 1, miss);
}

// The share of light reaching point p on the planet through the rings.
double ring_light(Vec3 p) {
    const double t = -dot(kAxis, p) / dot(kAxis, kLight);
    if (t <= 0) return 1;
    const Vec3 hit = p + kLight * t;
    return 1 - 0.8 * ring_density(std::sqrt(dot(hit, hit)));
}

Colour surface(Vec3 p) {
    const Vec3 normal = p * (1 / kRadius);
    const double latitude = dot(normal, kAxis);
    const double waves = 0.5 + 0.5 * std::sin(latitude * 13 + 1.5 * std::sin(latitude * 4));
    Colour colour = mix(Colour{0.93, 0.84, 0.64}, Colour{0.80, 0.63, 0.40}, waves);
    const double belt = std::exp(-std::pow((std::abs(latitude) - 0.36) / 0.07, 2));
    colour = mix(colour, Colour{0.55, 0.38, 0.22}, 0.55 * belt);
    colour = mix(colour, Colour{0.66, 0.66, 0.60}, 0.7 * smoothstep(0.8, 0.97, std::abs(latitude)));
    const double diffuse = std::max(0.0, dot(normal, kLight));
    const double light = (0.03 + 1.02 * diffuse * ring_light(p)) * (0.7 + 0.3 * normal.z);
    return colour * light;
}

Colour planet(double x, double y) {
    const double d2 = x * x + y * y;
    const bool on_planet = d2 < kRadius * kRadius;
    const double planet_z = on_planet ? std::sqrt(kRadius * kRadius - d2) : -1e9;
    const Colour behind = on_planet ? surface({x, y, planet_z}) : Colour{};

    const double ring_z = -(kAxis.x * x + kAxis.y * y) / kAxis.z;
    const Vec3 ring_point{x, y, ring_z};
    const double r = std::sqrt(dot(ring_point, ring_point));
    if (r < kRingInner - 1 || r > kRingOuter + 1 || ring_z < planet_z) return behind;
    // The viewer sees the lit face of the rings when light and eye are on the same side.
    const bool lit_face = dot(kAxis, kLight) > 0;
    const double brightness = (lit_face ? 0.95 : 0.35) * (0.1 + 0.9 * planet_light(ring_point));
    const double alpha = 0.92 * ring_density(r);
    return mix(behind, ring_colour(r) * brightness, alpha);
}

}  // namespace

Effect make_planet() {
    // Not "Still": any mode that begins with S cycles its frames.
    Effect effect{"Planet", "Fixed", 2, 3, "planet", {}};
    const Image image = render_sprite(kWidth, kHeight, 4, [](double x, double y) {
        return planet(x - kWidth / 2.0, y - kHeight / 2.0);
    });
    effect.frames.push_back(to_direct(image));
    return effect;
}

}  // namespace demo_art
