/*
 * Supplies the maths that shaders are built from, samples a shader into a floating-point image and
 * converts that image into a frame. Colours stay unclipped through render, so sums and highlights
 * may pass 1 until to_indexed, to_direct or to_transparent makes bytes of them. gradient_palette
 * samples the same gradient function that shaders can call, so a palette can hold the very shades
 * a sprite is drawn in.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

namespace demo_art {

Colour operator+(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Colour operator*(Colour c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}
Colour mix(Colour a, Colour b, double t) {
    return a * (1 - t) + b * t;
}

Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator*(Vec3 v, double k) {
    return {v.x * k, v.y * k, v.z * k};
}
double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// A zero vector comes back unchanged instead of being divided by zero, so the result has length 1
// only for a non-zero input.
Vec3 normalise(Vec3 v) {
    const double length = std::sqrt(dot(v, v));
    return length > 0 ? v * (1 / length) : v;
}

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
double mix(double a, double b, double t) {
    return a * (1 - t) + b * t;
}
double smoothstep(double edge0, double edge1, double v) {
    // The edges must differ, as their difference is the divisor. Swapped edges turn both signs:
    // with edges 1.3 and -1.3, v = 0.65 gives t = -0.65 / -2.6 = 0.25 and a result of 0.15625.
    const double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Takes the first stop at or past t and mixes it with the one before, so the stops must be in
// increasing order. A t outside them gets the nearer end's colour, and no stops at all give black.
// Between stops at 0.30 and 0.62, t = 0.46 gives k = 0.16 / 0.32 = 0.5, an even mix.
Colour gradient(std::span<const Stop> stops, double t) {
    if (stops.empty()) return {};
    if (t <= stops.front().at) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const double span = stops[i].at - stops[i - 1].at;
            const double k = span > 0 ? (t - stops[i - 1].at) / span : 1;
            return mix(stops[i - 1].colour, stops[i].colour, k);
        }
    }
    return stops.back().colour;
}

namespace {

std::uint8_t to_byte(double v) {
    // Clamping before the scaling makes a channel past 1 full, 255, where the cast to a byte would
    // otherwise wrap it.
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255));
}

Rgb8 to_rgb8(Colour c) {
    return {to_byte(c.r), to_byte(c.g), to_byte(c.b)};
}

// Projects p onto the line through a and b and holds the place t to the segment, so beyond an end
// the distance is to that end point. When a and b coincide, t is 0 and the distance is to that
// point.
double segment_distance(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

std::vector<Rgb8> gradient_palette(std::span<const Stop> stops, int count) {
    std::vector<Rgb8> palette;
    for (int i = 0; i < count; ++i) {
        // The last index maps to exactly 1, so 16 colours lie 1/15 apart; a single colour is taken
        // at 0, which avoids dividing by zero.
        palette.push_back(to_rgb8(gradient(stops, count > 1 ? double(i) / (count - 1) : 0)));
    }
    return palette;
}

double polygon_distance(std::span<const Point> polygon, Point p) {
    double nearest = std::numeric_limits<double>::infinity();
    bool inside = false;
    // j trails i by one and starts at the last point, which adds the closing edge. An empty
    // polygon skips the loop and gives infinity.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[i];
        const Point b = polygon[j];
        nearest = std::min(nearest, segment_distance(p, a, b));
        // Even-odd rule: count the edges crossed by a ray to the right of p.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            // A horizontal edge fails the first half of the condition, so the division by b.y -
            // a.y never meets zero. An odd number of crossings leaves p inside.
            inside = !inside;
        }
    }
    return inside ? -nearest : nearest;
}

std::vector<Point> star_polygon(Point centre, double outer, double inner, int points) {
    std::vector<Point> polygon;
    for (int i = 0; i < 2 * points; ++i) {
        // The angle runs clockwise from straight up, as y grows downwards. Five tips make ten
        // corners 36 degrees apart, the even ones on the outer radius.
        const double angle = std::numbers::pi * i / points;
        const double radius = i % 2 == 0 ? outer : inner;
        polygon.push_back(
            {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)});
    }
    return polygon;
}

Image render(int width, int height, int samples, const Shader& shader) {
    Image image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const double weight = 1.0 / (samples * samples);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Colour sum;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at the centres of the sub-cells: with samples 4 they fall at
                    // 0.125, 0.375, 0.625 and 0.875 of the pixel each way, 16 shader calls in all.
                    sum = sum + shader(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples);
                }
            }
            image.pixels.push_back(sum * weight);
        }
    }
    return image;
}

Bitmap to_indexed(const Image& image, int bits, std::vector<Rgb8> palette, double dither) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    if (palette.size() != (std::size_t{1} << bits)) {
        throw std::invalid_argument("a " + std::to_string(bits) + "-bit palette needs " +
                                    std::to_string(1 << bits) + " colours");
    }
    Bitmap bitmap{image.width, image.height, bits, std::move(palette), {}, {}};
    bitmap.indices.reserve(image.pixels.size());
    for (std::size_t at = 0; at < image.pixels.size(); ++at) {
        const Colour& c = image.pixels[at];
        const std::size_t x = at % static_cast<std::size_t>(image.width);
        const std::size_t y = at / static_cast<std::size_t>(image.width);
        // The pattern is centred on zero, so it does not shift the average brightness: cells 0 to
        // 15 give -0.46875 to 0.46875 times dither, about 0.042 either way for a dither of 0.09.
        const double offset = dither * ((kBayer[y % 4][x % 4] + 0.5) / 16 - 0.5);
        // Tested before the offset is added, since cells with a positive offset could otherwise
        // speckle the empty background around a sprite.
        const bool black = c.r <= 0 && c.g <= 0 && c.b <= 0;
        const Rgb8 want = black ? Rgb8{} : to_rgb8(c + Colour{offset, offset, offset});
        int best = 0;
        int best_distance = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < bitmap.palette.size(); ++i) {
            const Rgb8& p = bitmap.palette[i];
            const int dr = int(p.r) - int(want.r);
            const int dg = int(p.g) - int(want.g);
            const int db = int(p.b) - int(want.b);
            // The largest possible sum is 3 * 255 * 255 = 195075, well within an int.
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < best_distance) {
                best_distance = distance;
                best = static_cast<int>(i);
            }
        }
        bitmap.indices.push_back(static_cast<std::uint8_t>(best));
    }
    return bitmap;
}

// Pixels keep eight bits a channel even for a 16-bit frame; colour_at does its own reduction to
// five.
Bitmap to_direct(const Image& image, int bits) {
    Bitmap bitmap{image.width, image.height, bits, {}, {}, {}};
    bitmap.pixels.reserve(image.pixels.size());
    for (const Colour& c : image.pixels) bitmap.pixels.push_back(to_rgb8(c));
    return bitmap;
}

// The samples are counted per enlarged pixel. A 100 x 100 design becomes a 200 x 200 image, and a
// sample at 150.5 there asks the shader about 75.25.
Image render_sprite(int width, int height, int samples, const Shader& shader) {
    constexpr double scale = kSpriteScale;
    return render(width * kSpriteScale, height * kSpriteScale, samples,
                  [&shader](double x, double y) { return shader(x / scale, y / scale); });
}

Bitmap to_transparent(const Image& image, bool png) {
    Bitmap frame;
    frame.width = image.width;
    frame.height = image.height;
    frame.bits = 32;
    frame.png = png;
    for (const Colour& c : image.pixels) {
        // Clamping comes before the division, so that a highlight matches what to_direct stores:
        // {2, 1, 0} becomes {1, 1, 0}, while dividing by 2 first would halve the green.
        const double r = clamp01(c.r), g = clamp01(c.g), b = clamp01(c.b);
        const double a = std::max({r, g, b});
        auto level = [](double v) {
            return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255));
        };
        frame.alpha.push_back(level(a));
        // For {0.2, 0.4, 0.1} the opacity is 102 and the colour {128, 255, 64}, which colour_at
        // lays over black as {51, 102, 26}. A black pixel has a = 0 and skips the division,
        // staying black and fully transparent.
        frame.pixels.push_back(a > 0 ? Rgb8{level(r / a), level(g / a), level(b / a)} : Rgb8{});
    }
    return frame;
}

}  // namespace demo_art
