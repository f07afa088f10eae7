// 32-bit bitmap files with a 124-byte V5 header, bit fields and an alpha
// channel: what ImageMagick and today's painting programs write by default.
// The rows are EncodeFile's, with each pixel's fourth byte its opacity.
#include <stdexcept>

#include "tools/bmp/bmp_file.h"
#include "tools/bmp/little_endian.h"

namespace bmpfile {

std::vector<std::uint8_t> EncodeV5File(const Layout& layout) {
    if (layout.bits != 32) throw std::invalid_argument("a V5 file with alpha has 32 bits a pixel");
    constexpr std::size_t FileHeader = 14, Info = 40, V5 = 124;
    const std::vector<std::uint8_t> plain = EncodeFile(layout);
    std::vector<std::uint8_t> bytes(plain.begin(),
                                    plain.begin() + static_cast<std::ptrdiff_t>(FileHeader + Info));
    bytes.resize(FileHeader + V5, 0);
    Put32At(bytes, 14, V5);
    Put32At(bytes, 14 + 16, 3);           // BI_BITFIELDS
    Put32At(bytes, 14 + 40, 0x00FF0000);  // red, green, blue and alpha masks
    Put32At(bytes, 14 + 44, 0x0000FF00);
    Put32At(bytes, 14 + 48, 0x000000FF);
    Put32At(bytes, 14 + 52, 0xFF000000);
    Put32At(bytes, 14 + 56, 0x73524742);  // 'sRGB'
    Put32At(bytes, 14 + 108, 4);          // LCS_GM_IMAGES
    const std::size_t bitsAt = bytes.size();
    bytes.insert(bytes.end(), plain.begin() + static_cast<std::ptrdiff_t>(FileHeader + Info),
                 plain.end());
    const std::size_t stride = static_cast<std::size_t>(layout.width) * 4;
    for (int y = 0; y < layout.height; ++y) {
        const int fileRow = layout.topDown ? y : layout.height - 1 - y;
        for (int x = 0; x < layout.width; ++x)
            bytes[bitsAt + static_cast<std::size_t>(fileRow) * stride +
                  static_cast<std::size_t>(x) * 4 + 3] =
                static_cast<std::uint8_t>(layout.pixel(x, y) >> 24);
    }
    Put32At(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put32At(bytes, 10, static_cast<std::uint32_t>(bitsAt));
    return bytes;
}

}  // namespace bmpfile
