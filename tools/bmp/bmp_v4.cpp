// 16-bit bitmap files with a 108-byte V4 header and BI_BITFIELDS masks for
// five bits a channel: the rows are EncodeFile's, and the masks say what
// those rows already are, so the pixels are the same as the plain file's.
#include <stdexcept>

#include "tools/bmp/bmp_file.h"
#include "tools/bmp/long_header.h"

namespace bmpfile {

std::vector<std::uint8_t> EncodeV4File(const Layout& layout) {
    if (layout.bits != 16)
        throw std::invalid_argument("a V4 file with bit fields has 16 bits here");
    std::size_t bitsAt = 0;
    return WithLongHeader(EncodeFile(layout), 108, Masks{0x7C00, 0x03E0, 0x001F, 0}, bitsAt);
}

}  // namespace bmpfile
