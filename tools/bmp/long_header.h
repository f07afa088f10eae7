// The bitmap writers' V4 and V5 files: EncodeFile's rows under a longer info
// header that carries BI_BITFIELDS masks and the sRGB colour space.
#ifndef TOVIK_TOOLS_BMP_LONG_HEADER_H
#define TOVIK_TOOLS_BMP_LONG_HEADER_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/bmp/little_endian.h"

namespace bmpfile {

struct Masks {
    std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
};

// plain is EncodeFile's file (40-byte header, no colour table); returns it
// with a headerSize-byte header instead, and bitsAt where the rows start.
inline std::vector<std::uint8_t> WithLongHeader(const std::vector<std::uint8_t>& plain,
                                                std::size_t headerSize, const Masks& masks,
                                                std::size_t& bitsAt) {
    constexpr std::size_t FileHeader = 14, Info = 40;
    // Made at its final size, then the two headers copied in: a 54-byte
    // vector grown afterwards trips GCC 12's -Warray-bounds at -O3.
    std::vector<std::uint8_t> bytes(FileHeader + headerSize, 0);
    std::copy_n(plain.begin(), FileHeader + Info, bytes.begin());
    Put32At(bytes, 14, static_cast<std::uint32_t>(headerSize));
    Put32At(bytes, 14 + 16, 3);  // BI_BITFIELDS
    Put32At(bytes, 14 + 40, masks.red);
    Put32At(bytes, 14 + 44, masks.green);
    Put32At(bytes, 14 + 48, masks.blue);
    Put32At(bytes, 14 + 52, masks.alpha);
    Put32At(bytes, 14 + 56, 0x73524742);  // 'sRGB'
    bitsAt = bytes.size();
    bytes.insert(bytes.end(), plain.begin() + static_cast<std::ptrdiff_t>(FileHeader + Info),
                 plain.end());
    Put32At(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put32At(bytes, 10, static_cast<std::uint32_t>(bitsAt));
    return bytes;
}

}  // namespace bmpfile

#endif
