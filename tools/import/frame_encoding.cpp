#include "tools/import/frame_encoding.h"

namespace importer {

FrameFile SmallestFrameFile(const bmpfile::Layout& layout) {
    if (layout.bits != 8) return {bmpfile::EncodeFile(layout), "24-bit"};
    // Runs pack flat art far below its rows; on noise, as a screen
    // recording's gradients are, the plain rows are the smaller.
    FrameFile rle{bmpfile::EncodeRleFile(layout), "8-bit RLE"};
    FrameFile plain{bmpfile::EncodeFile(layout), "8-bit uncompressed"};
    return rle.bytes.size() <= plain.bytes.size() ? rle : plain;
}

}  // namespace importer
