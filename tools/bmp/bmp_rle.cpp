// Run-length encoded bitmap files (RLE8 for 8 bits, RLE4 for 4), as the
// paint programs of the saver's era wrote them: the headers and colour table
// of EncodeFile, then rows bottom-up as runs of one index.
#include <stdexcept>

#include "tools/bmp/bmp_file.h"
#include "tools/bmp/little_endian.h"

namespace bmpfile {

std::vector<std::uint8_t> EncodeRleFile(const Layout& layout) {
    if ((layout.bits != 8 && layout.bits != 4) || layout.topDown)
        throw std::invalid_argument("run-length encoding takes 4- or 8-bit rows stored bottom-up");
    std::vector<std::uint8_t> bytes = EncodeFile(layout);
    const std::size_t bitsAt = Get32At(bytes, 10);
    bytes.resize(bitsAt);
    const std::uint32_t mask = (1u << layout.bits) - 1;
    for (int row = layout.height - 1; row >= 0; --row) {
        for (int x = 0; x < layout.width;) {
            const std::uint32_t index = layout.pixel(x, row) & mask;
            int run = 1;
            while (x + run < layout.width && run < 255 &&
                   (layout.pixel(x + run, row) & mask) == index)
                ++run;
            // A run: its length, then the index (twice over, one to a
            // nibble, at 4 bits).
            bytes.push_back(static_cast<std::uint8_t>(run));
            bytes.push_back(
                static_cast<std::uint8_t>(layout.bits == 8 ? index : index << 4 | index));
            x += run;
        }
        bytes.push_back(0);  // end of the line
        bytes.push_back(0);
    }
    bytes.push_back(0);  // end of the bitmap
    bytes.push_back(1);
    Put32At(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put32At(bytes, 14 + 16, layout.bits == 8 ? 1 : 2);  // BI_RLE8, BI_RLE4
    Put32At(bytes, 14 + 20, static_cast<std::uint32_t>(bytes.size() - bitsAt));
    return bytes;
}

}  // namespace bmpfile
