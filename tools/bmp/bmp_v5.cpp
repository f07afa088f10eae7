// 32-bit bitmap files with a 124-byte V5 header, bit fields and an alpha
// channel: what ImageMagick and today's painting programs write by default.
// The rows are EncodeFile's, with each pixel's fourth byte its opacity.
#include <stdexcept>

#include "tools/bmp/bmp_file.h"
#include "tools/bmp/long_header.h"

namespace bmpfile {

std::vector<std::uint8_t> EncodeV5File(const Layout& layout) {
    if (layout.bits != 32) throw std::invalid_argument("a V5 file with alpha has 32 bits a pixel");
    std::size_t bitsAt = 0;
    std::vector<std::uint8_t> bytes = WithLongHeader(
        EncodeFile(layout), 124, Masks{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, bitsAt);
    Put32At(bytes, 14 + 108, 4);  // LCS_GM_IMAGES
    const std::size_t stride = static_cast<std::size_t>(layout.width) * 4;
    for (int y = 0; y < layout.height; ++y) {
        const int fileRow = layout.topDown ? y : layout.height - 1 - y;
        for (int x = 0; x < layout.width; ++x)
            bytes[bitsAt + static_cast<std::size_t>(fileRow) * stride +
                  static_cast<std::size_t>(x) * 4 + 3] =
                static_cast<std::uint8_t>(layout.pixel(x, y) >> 24);
    }
    return bytes;
}

}  // namespace bmpfile
