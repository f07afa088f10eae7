// What the import's tests share to write GIF files byte by byte: a 16-bit
// field, and an image's LZW codes packed as a GIF holds them.
#ifndef TOVIK_TESTS_TOOLS_GIF_WRITING_H
#define TOVIK_TESTS_TOOLS_GIF_WRITING_H

#include <cstdint>
#include <string>

namespace tovik_test {

// A 16-bit field of a GIF, low byte first.
inline std::string Le16(int v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}

// An image's LZW codes as a GIF holds them: packed least significant bit
// first, after the minimum code size, in sub-blocks of at most 255 bytes.
struct ImageData {
    std::string packed;
    std::uint32_t bits = 0;
    int have = 0;
    void Put(int code, int codeWidth) {
        bits |= static_cast<std::uint32_t>(code) << have;
        for (have += codeWidth; have >= 8; have -= 8) {
            packed += static_cast<char>(bits & 0xFF);
            bits >>= 8;
        }
    }
    std::string Blocks(int minimumCodeSize) {
        if (have > 0) packed += static_cast<char>(bits & 0xFF);
        std::string data(1, static_cast<char>(minimumCodeSize));
        for (size_t at = 0; at < packed.size(); at += 255) {
            const std::string block = packed.substr(at, 255);
            data += static_cast<char>(block.size());
            data += block;
        }
        return data + '\0';
    }
};

}  // namespace tovik_test

#endif
