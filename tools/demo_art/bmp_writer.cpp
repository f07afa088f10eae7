#include "bmp_writer.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace demo_art {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
// 72 dots per inch, the value most painting programs store.
constexpr std::uint32_t kPelsPerMeter = 2835;

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFu));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFFu);
    put16(out, value >> 16);
}

bool indexed(int bits) {
    return bits == 1 || bits == 4 || bits == 8;
}

void check(const Bitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > 4096 || bitmap.height > 4096) {
        throw std::invalid_argument("bitmap size " + std::to_string(bitmap.width) + "x" +
                                    std::to_string(bitmap.height) + " is out of range");
    }
    const std::size_t count =
        static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    if (indexed(bitmap.bits)) {
        const std::size_t colours = std::size_t{1} << bitmap.bits;
        if (bitmap.palette.size() != colours) {
            throw std::invalid_argument(std::to_string(bitmap.bits) + "-bit bitmap needs " +
                                        std::to_string(colours) + " palette entries, has " +
                                        std::to_string(bitmap.palette.size()));
        }
        if (bitmap.indices.size() != count) {
            throw std::invalid_argument("bitmap has " + std::to_string(bitmap.indices.size()) +
                                        " indices for " + std::to_string(count) + " pixels");
        }
        for (std::uint8_t index : bitmap.indices) {
            if (index >= colours) {
                throw std::invalid_argument("palette index " + std::to_string(index) +
                                            " is past the " + std::to_string(colours) +
                                            "-entry palette");
            }
        }
    } else if (bitmap.bits == 24) {
        if (bitmap.pixels.size() != count) {
            throw std::invalid_argument("bitmap has " + std::to_string(bitmap.pixels.size()) +
                                        " colours for " + std::to_string(count) + " pixels");
        }
    } else {
        throw std::invalid_argument("unsupported depth of " + std::to_string(bitmap.bits) +
                                    " bits per pixel");
    }
}

// Packs one top-to-bottom row y into out, padded with zeros to stride bytes.
void put_row(std::vector<std::uint8_t>& out, const Bitmap& bitmap, int y, std::size_t stride) {
    const std::size_t start = out.size();
    const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width);
    if (bitmap.bits == 24) {
        for (int x = 0; x < bitmap.width; ++x) {
            const Rgb8& c = bitmap.pixels[first + static_cast<std::size_t>(x)];
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
    } else {
        // Pixels fill each byte from its most significant bits down.
        const int per_byte = 8 / bitmap.bits;
        for (int x = 0; x < bitmap.width; x += per_byte) {
            unsigned byte = 0;
            for (int k = 0; k < per_byte; ++k) {
                byte <<= bitmap.bits;
                if (x + k < bitmap.width)
                    byte |= bitmap.indices[first + static_cast<std::size_t>(x + k)];
            }
            out.push_back(static_cast<std::uint8_t>(byte));
        }
    }
    out.resize(start + stride, 0);
}

}  // namespace

Rgb8 Bitmap::colour_at(int x, int y) const {
    const std::size_t at =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    return bits == 24 ? pixels.at(at) : palette.at(indices.at(at));
}

std::vector<std::uint8_t> encode_bmp(const Bitmap& bitmap) {
    check(bitmap);
    const std::size_t stride =
        (static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.bits) + 31) / 32 *
        4;
    const std::size_t image_size = stride * static_cast<std::size_t>(bitmap.height);
    const std::size_t table_size = indexed(bitmap.bits) ? bitmap.palette.size() * 4 : 0;
    const std::size_t off_bits = kFileHeaderSize + kInfoHeaderSize + table_size;
    const std::size_t file_size = off_bits + image_size;

    std::vector<std::uint8_t> out;
    out.reserve(file_size);
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<std::uint32_t>(file_size));
    put16(out, 0);
    put16(out, 0);
    put32(out, static_cast<std::uint32_t>(off_bits));

    put32(out, kInfoHeaderSize);
    put32(out, static_cast<std::uint32_t>(bitmap.width));
    // A positive height marks the rows as stored bottom-up.
    put32(out, static_cast<std::uint32_t>(bitmap.height));
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(bitmap.bits));
    put32(out, 0);  // uncompressed
    put32(out, static_cast<std::uint32_t>(image_size));
    put32(out, kPelsPerMeter);
    put32(out, kPelsPerMeter);
    // Zero colours used means the full 2^bits table follows, which is what we write.
    put32(out, 0);
    put32(out, 0);

    if (indexed(bitmap.bits)) {
        for (const Rgb8& c : bitmap.palette) {
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
            out.push_back(0);
        }
    }
    for (int y = bitmap.height - 1; y >= 0; --y) put_row(out, bitmap, y, stride);
    return out;
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        file.close();
    }
    if (!file) {
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
    }
}

void write_bmp(const std::filesystem::path& path, const Bitmap& bitmap) {
    write_file(path, encode_bmp(bitmap));
}

}  // namespace demo_art
