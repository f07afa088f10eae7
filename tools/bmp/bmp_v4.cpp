// 16-bit bitmap files with a 108-byte V4 header and BI_BITFIELDS masks for
// five bits a channel: the rows are EncodeFile's, and the masks say what
// those rows already are, so the pixels are the same as the plain file's.
#include <stdexcept>

#include "tools/bmp/bmp_file.h"
#include "tools/bmp/little_endian.h"

namespace bmpfile {

std::vector<std::uint8_t> EncodeV4File(const Layout& layout) {
    if (layout.bits != 16)
        throw std::invalid_argument("a V4 file with bit fields has 16 bits here");
    constexpr std::size_t FileHeader = 14, Info = 40, V4 = 108;
    const std::vector<std::uint8_t> plain = EncodeFile(layout);
    std::vector<std::uint8_t> bytes(plain.begin(),
                                    plain.begin() + static_cast<std::ptrdiff_t>(FileHeader + Info));
    bytes.resize(FileHeader + V4, 0);
    Put32At(bytes, 14, V4);
    Put32At(bytes, 14 + 16, 3);       // BI_BITFIELDS
    Put32At(bytes, 14 + 40, 0x7C00);  // red, green and blue masks; no alpha
    Put32At(bytes, 14 + 44, 0x03E0);
    Put32At(bytes, 14 + 48, 0x001F);
    Put32At(bytes, 14 + 56, 0x73524742);  // 'sRGB'
    const std::size_t bitsAt = bytes.size();
    bytes.insert(bytes.end(), plain.begin() + static_cast<std::ptrdiff_t>(FileHeader + Info),
                 plain.end());
    Put32At(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put32At(bytes, 10, static_cast<std::uint32_t>(bitsAt));
    return bytes;
}

}  // namespace bmpfile
