// Builds bitmap files in memory for tests: any depth the saver reads, with
// full or short colour tables, bottom-up or top-down rows.
#ifndef TOVIK_TESTS_SUPPORT_BMP_BUILDER_H
#define TOVIK_TESTS_SUPPORT_BMP_BUILDER_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tovik_test {

struct BmpLayout {
    int width = 4;
    int height = 3;
    int bits = 8;                  // 1, 4, 8 or 24
    std::vector<uint32_t> colors;  // colour table as 0xRRGGBB; padded with black to the table size
    // The pixel at (x, y), y counted from the top: a colour index, or 0xRRGGBB at 24 bits.
    std::function<uint32_t(int x, int y)> pixel = [](int x, int y) {
        return static_cast<uint32_t>(x + y);
    };
    int tableEntries = -1;  // entries written; -1: the full 2^bits
    uint32_t clrUsed = 0;   // biClrUsed as stored
    bool topDown = false;
    std::string signature = "BM";
};

std::string BuildBmp(const BmpLayout& bmp);
// The same colour as the screen holds it (0x00RRGGBB) for pixel (x, y).
uint32_t ExpectedColor(const BmpLayout& bmp, int x, int y);

// Little-endian field access for tests that break files on purpose.
void Put32(std::string& bytes, size_t offset, uint32_t value);
void Put16(std::string& bytes, size_t offset, uint16_t value);
uint32_t Get32(const std::string& bytes, size_t offset);

}  // namespace tovik_test

#endif
