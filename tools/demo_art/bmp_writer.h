// Writes device-independent bitmap files in the plain uncompressed layout the
// saver reads: file header, 40-byte info header, a full colour table for
// indexed depths, then bottom-up rows padded to four bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace demo_art {

struct Rgb8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb8&) const = default;
};

// One frame. Rows run top to bottom in memory; the writer stores them bottom-up
// as the file format wants. Indexed frames (1, 4, 8 bits) keep palette indices
// and a palette of exactly 2^bits entries; 16-, 24- and 32-bit frames keep
// colours (16 bits store five bits a channel).
struct Bitmap {
    int width = 0;
    int height = 0;
    int bits = 24;
    std::vector<Rgb8> palette;
    std::vector<std::uint8_t> indices;
    std::vector<Rgb8> pixels;
    // Entries of the colour table stored (with biClrUsed saying so); 0: all
    // 2^bits of them.
    int tableEntries = 0;
    bool topDown = false;    // rows stored top first
    bool runLength = false;  // 4- and 8-bit rows run-length encoded (RLE4, RLE8)
    bool os2 = false;        // an OS/2 1.x header and 3-byte colour entries
    bool v4 = false;         // 16 bits: a V4 header with BI_BITFIELDS masks
    // With opacity (bits 32, alpha not empty), each pixel a colour of pixels
    // and an opacity of alpha, which the saver lays over black: a PNG file,
    // or a BMP with a V5 header and an alpha channel.
    bool png = false;
    std::vector<std::uint8_t> alpha = {};

    // The colour shown at (x, y) on the saver's black, whatever the depth.
    Rgb8 colour_at(int x, int y) const;
    // ".png" for a picture with opacity, ".bmp" for the others.
    const char* extension() const { return png ? ".png" : ".bmp"; }
};

// The whole file as bytes. Throws std::invalid_argument when the bitmap is
// inconsistent (unknown depth, wrong palette or pixel count, index past the
// palette).
std::vector<std::uint8_t> encode_bmp(const Bitmap& bitmap);

// Writes encode_bmp(bitmap) to path. Throws std::runtime_error naming the file
// when it cannot be written.
void write_bmp(const std::filesystem::path& path, const Bitmap& bitmap);
// Writes the frame as its kind wants: write_bmp, or a PNG file with an
// alpha channel (png_writer.cpp).
void write_frame(const std::filesystem::path& path, const Bitmap& bitmap);
void write_png(const std::filesystem::path& path, const Bitmap& bitmap);
// A PNG file of width x height pixels given top row first as red, green,
// blue, opacity. Throws std::runtime_error when libpng cannot encode it.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& rgba);

// Writes bytes to path, replacing the file. Throws std::runtime_error naming
// the file when it cannot be written.
void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace demo_art
