// The bitmap writers' little-endian fields, stored into bytes already made.
#ifndef TOVIK_TOOLS_BMP_LITTLE_ENDIAN_H
#define TOVIK_TOOLS_BMP_LITTLE_ENDIAN_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bmpfile {

// Overwrites two bytes and never grows the vector, so at + 1 must already be inside it. Bits above
// the low 16 are dropped: 0x12345 is stored as 45 23.
inline void Put16At(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFFu);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFFu);
}

// Low half first, so 0x11223344 is stored as 44 33 22 11. Needs four bytes from at.
inline void Put32At(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    Put16At(bytes, at, value & 0xFFFFu);
    Put16At(bytes, at + 2, value >> 16);
}

// Reads back what Put32At stored. Each byte is widened before its shift, so the top byte is
// shifted as unsigned and never into a sign bit.
inline std::uint32_t Get32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace bmpfile

#endif
