#include "icon.h"

#include <algorithm>
#include <stdexcept>

namespace demo_art {

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFu));
}

void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFFu);
    put16(out, value >> 16);
}

// The square of the picture around what is not black, its corner and side.
struct Square {
    int x = 0;
    int y = 0;
    int side = 0;
};

Square lit_square(const Bitmap& picture) {
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.colour_at(x, y) == Rgb8{}) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) throw std::invalid_argument("an icon needs a picture that is not all black");
    const int side = std::max(right - left, bottom - top) + 1;
    return {(left + right + 1 - side) / 2, (top + bottom + 1 - side) / 2, side};
}

// The icon's picture at size x size, top row first, four bytes a pixel:
// red, green, blue, opacity. Each pixel averages the picture's pixels it
// covers; its opacity is the share of them that is not black.
Bytes icon_pixels(const Bitmap& picture, Square square, int size) {
    Bytes rgba;
    rgba.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const int x0 = square.x + column * square.side / size;
            const int x1 = std::max(x0 + 1, square.x + (column + 1) * square.side / size);
            const int y0 = square.y + row * square.side / size;
            const int y1 = std::max(y0 + 1, square.y + (row + 1) * square.side / size);
            unsigned r = 0, g = 0, b = 0, lit = 0, all = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    ++all;
                    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
                    const Rgb8 c = picture.colour_at(x, y);
                    if (c == Rgb8{}) continue;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++lit;
                }
            }
            const auto mean = [lit](unsigned sum) {
                return static_cast<std::uint8_t>(lit == 0 ? 0 : sum / lit);
            };
            rgba.push_back(mean(r));
            rgba.push_back(mean(g));
            rgba.push_back(mean(b));
            rgba.push_back(static_cast<std::uint8_t>(255 * lit / all));
        }
    }
    return rgba;
}

// One image of the icon as the classic icon bitmap: a 40-byte header with
// twice the height (the colour rows, then the mask rows), bottom-up rows of
// blue, green, red, opacity, and a mask of one bit a pixel, set where the
// pixel is fully transparent, for the systems that read no opacity.
Bytes icon_bitmap(const Bytes& rgba, int size) {
    Bytes out;
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(size));
    put32(out, static_cast<std::uint32_t>(2 * size));
    put16(out, 1);
    put16(out, 32);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    const auto pixel = [&rgba, size](int row, int column) {
        return rgba.begin() + static_cast<std::ptrdiff_t>(
                                  (static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
                                   static_cast<std::size_t>(column)) *
                                  4);
    };
    for (int row = size - 1; row >= 0; --row) {
        for (int column = 0; column < size; ++column) {
            const auto p = pixel(row, column);
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            out.push_back(p[3]);
        }
    }
    const int maskRow = (size + 31) / 32 * 4;
    for (int row = size - 1; row >= 0; --row) {
        Bytes bits(static_cast<std::size_t>(maskRow), 0);
        for (int column = 0; column < size; ++column) {
            if (pixel(row, column)[3] == 0)
                bits[static_cast<std::size_t>(column / 8)] |=
                    static_cast<std::uint8_t>(0x80u >> (column % 8));
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

}  // namespace

Bytes encode_icon(const Bitmap& picture) {
    const Square square = lit_square(picture);
    // The largest as a PNG file, as Windows Vista and later read it (an
    // icon bitmap of 256 x 256 would be a quarter of a megabyte).
    const int sizes[] = {16, 24, 32, 48, 256};
    std::vector<Bytes> images;
    for (int size : sizes) {
        const Bytes rgba = icon_pixels(picture, square, size);
        images.push_back(size == 256 ? encode_png(size, size, rgba) : icon_bitmap(rgba, size));
    }
    Bytes out;
    put16(out, 0);
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<unsigned>(images.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // 256 is written 0.
        out.push_back(static_cast<std::uint8_t>(sizes[i] & 0xFF));
        out.push_back(static_cast<std::uint8_t>(sizes[i] & 0xFF));
        out.push_back(0);  // no colour table
        out.push_back(0);
        put16(out, 1);   // planes
        put16(out, 32);  // bits a pixel
        put32(out, static_cast<std::uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace demo_art
