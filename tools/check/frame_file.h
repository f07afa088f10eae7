// What a frame file says it is, read from its headers for the author: the
// saver's reader alone decides whether it loads; this only explains.
#ifndef TOVIK_TOOLS_CHECK_FRAME_FILE_H
#define TOVIK_TOOLS_CHECK_FRAME_FILE_H

#include <cstdint>
#include <string>
#include <vector>

namespace check {

struct FrameFileFacts {
    bool read = false;          // the file could be opened and read
    uint64_t fileSize = 0;      // bytes on disk
    bool png = false;           // PNG signature
    bool bmSignature = false;   // starts with "BM"
    uint32_t declaredSize = 0;  // bfSize
    uint32_t bitsAt = 0;        // bfOffBits
    uint32_t headerSize = 0;    // biSize (12 for OS/2 1.x)
    int32_t width = 0, height = 0;
    int depth = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;  // biClrUsed
    int tableEntries = 0;     // colour table entries that fit before bfOffBits
    std::string description;  // "BMP (40-byte header), 8-bit, 256-colour table"
    // A picture format the saver's reader does not take, known by its first
    // bytes ("GIF", "JPEG"...); empty for BMP, PNG and unknown bytes.
    std::string foreignFormat;
};

FrameFileFacts DescribeFrameFile(const std::string& hostPath);

// Why the reader may have refused a file with these facts, in the file's own
// terms: "truncated at 1000 of 4000 bytes", else the file's description. A
// file of another picture format is named as such, with the command that
// makes a sequence of it (a GIF) or a frame the saver reads (any other);
// fileName is the file as the author knows it.
std::string RefusalReason(const FrameFileFacts& facts, const std::string& fileName);

// The file as its header describes it, when that is not where the saver's
// reader looks: the colour table of biClrUsed entries (or 2^depth) padded
// to the full 2^depth, the pixels from bfOffBits right after it, biClrUsed
// 0. Empty when the file's layout needs no copy (the pixels follow the full
// table, or the file is no plain BMP) or cannot be read.
std::vector<std::uint8_t> MeantLayout(const std::string& hostPath, const FrameFileFacts& facts);

}  // namespace check

#endif
