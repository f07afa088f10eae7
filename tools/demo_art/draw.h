// Drawing primitives shared by the sprites: colours and vectors in floating
// point, gradients, signed distances, an anti-aliasing renderer and the step
// that turns a rendered image into a frame of a given depth.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "bmp_writer.h"

namespace demo_art {

// A colour with channels from 0 (off) to 1 (full); values past 1 are clipped
// only when the image is stored.
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
};

Colour operator+(Colour a, Colour b);
Colour operator*(Colour c, double k);
Colour mix(Colour a, Colour b, double t);

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 v, double k);
double dot(Vec3 a, Vec3 b);
Vec3 normalise(Vec3 v);

struct Point {
    double x = 0;
    double y = 0;
};

double clamp01(double v);
double mix(double a, double b, double t);
// 0 below edge0, 1 above edge1, a smooth S between (edge0 > edge1 reverses it).
double smoothstep(double edge0, double edge1, double v);

// A gradient through colours placed at increasing positions from 0 to 1.
struct Stop {
    double at = 0;
    Colour colour;
};
Colour gradient(std::span<const Stop> stops, double t);
// count colours sampled evenly along the gradient, the first at 0 and the last at 1.
std::vector<Rgb8> gradient_palette(std::span<const Stop> stops, int count);

// Signed distance from p to a closed polygon: negative inside, positive outside.
double polygon_distance(std::span<const Point> polygon, Point p);
// A star of `points` tips around centre, tip radius outer and notch radius inner,
// the first tip pointing straight up.
std::vector<Point> star_polygon(Point centre, double outer, double inner, int points);

// A floating-point image, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;
};

// Colour of the scene at a point, in pixel units with y growing downwards.
using Shader = std::function<Colour(double x, double y)>;

// Renders the scene by averaging samples x samples points spread evenly over each
// pixel, which smooths edges (box-filter anti-aliasing).
Image render(int width, int height, int samples, const Shader& shader);

// The sprites are designed on a small grid and drawn this many times larger,
// which gives them the size and detail a 1920x1080 screen wants.
constexpr int kSpriteScale = 2;
// render() of a design of width x height at kSpriteScale: the shader still
// sees design units.
Image render_sprite(int width, int height, int samples, const Shader& shader);

// The frame of an indexed depth: each pixel takes the nearest palette colour
// (ties go to the lowest index). palette must have 2^bits entries. A dither
// above 0 spreads an ordered 4x4 pattern of that amplitude (in channel units,
// 0 to 1) over the image first, which trades bands of flat shades for a fine
// texture; black stays black.
Bitmap to_indexed(const Image& image, int bits, std::vector<Rgb8> palette, double dither = 0);
// A frame of direct colours: 16 (five bits a channel), 24 or 32 bits.
Bitmap to_direct(const Image& image, int bits = 24);
// A 32-bit frame with opacity that shows the image on black:
// each pixel's opacity is its brightest channel, and its colour the image's
// divided by that, so that laying it over black gives the image again.
// Written as PNG, or else as a 32-bit BMP with a V5 header.
Bitmap to_transparent(const Image& image, bool png = true);

}  // namespace demo_art
