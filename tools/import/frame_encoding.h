// The file of one frame in whichever of its encodings is smallest: with a
// colour table run-length encoded or uncompressed, else 24 bits.
#ifndef TOVIK_TOOLS_IMPORT_FRAME_ENCODING_H
#define TOVIK_TOOLS_IMPORT_FRAME_ENCODING_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bmp/bmp_file.h"

namespace importer {

struct FrameFile {
    std::vector<std::uint8_t> bytes;
    std::string kind;  // "8-bit RLE", "8-bit uncompressed", "24-bit"
};

// layout.bits is 8 (indices into layout.colors) or 24.
FrameFile SmallestFrameFile(const bmpfile::Layout& layout);

}  // namespace importer

#endif
