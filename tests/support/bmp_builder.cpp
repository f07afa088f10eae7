/*
 * Builds bitmap files as byte strings through bmpfile::EncodeFile, and patches or reads their
 * little-endian fields in place.
 */
#include "support/bmp_builder.h"

#include <vector>

namespace tovik_test {

// Overwrites four bytes and never grows the string, so offset + 3 must already lie inside it.
void Put32(std::string& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void Put16(std::string& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

uint32_t Get32(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    // The step through unsigned char stops bytes from 0x80 up being sign-extended over the higher
    // ones.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

std::string BuildBmp(const BmpLayout& bmp) {
    const std::vector<uint8_t> bytes = bmpfile::EncodeFile(bmp);
    return {bytes.begin(), bytes.end()};
}

}  // namespace tovik_test
