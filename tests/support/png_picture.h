// A PNG file read back with libpng, as RGB pixels, for tests that look at
// the pictures the tools write.
#ifndef TOVIK_TESTS_SUPPORT_PNG_PICTURE_H
#define TOVIK_TESTS_SUPPORT_PNG_PICTURE_H

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tovik_test {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top-down

    uint32_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// The picture, or an empty one when the file cannot be read. Transparency
// is laid over black.
Picture ReadPng(const std::filesystem::path& path);

}  // namespace tovik_test

#endif
