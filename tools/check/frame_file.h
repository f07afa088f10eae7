// What a frame file says it is, read from its headers for the author, and
// why the saver shows nothing of it: the saver's loader alone decides
// whether it loads, and says why not; this puts that in the file's terms.
#ifndef TOVIK_TOOLS_CHECK_FRAME_FILE_H
#define TOVIK_TOOLS_CHECK_FRAME_FILE_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "seqdata/frame_layout.h"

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
    // What the saver's loader decides of the file before the platform is
    // given its bits, and how far it laid the file out.
    FrameVerdict verdict = FrameNotOpened;
    FrameLayout layout{};
};

// The facts of the file at hostPath, the loader's verdict among them: the
// platform must be up, as the loader reads through it.
FrameFileFacts DescribeFrameFile(const std::string& hostPath);

// Why the loader turns away a file with these facts, in the file's own
// terms: "truncated at 1000 of 4000 bytes", else the file's description and
// the loader's reason. A file of another picture format is named as such,
// with the command that makes a sequence of it (a GIF) or a frame the saver
// reads (any other); fileName is the file as the author knows it. For a file
// the loader lays out, the file's description alone.
std::string LoaderRefusal(const FrameFileFacts& facts, const std::string& fileName);

// Why the saver shows nothing of the frame file at hostPath: the loader's
// reason when it turns the file away, else the platform decoders' reason for
// refusing its bits, which the file is loaded for in window (a window of a
// fresh platform). Empty when the saver makes a bitmap of it.
std::string FrameRefusal(const std::string& hostPath, const FrameFileFacts& facts,
                         const std::string& fileName, HWND window);

// The file as its header describes it, when that is not where the saver's
// loader looks: the colour table of biClrUsed entries (or 2^depth) padded
// to the full 2^depth, the pixels from bfOffBits right after it, biClrUsed
// 0. Empty when the file's layout needs no copy (the loader takes the pixels
// where bfOffBits says, or the file is no plain BMP) or cannot be read.
std::vector<std::uint8_t> MeantLayout(const std::string& hostPath, const FrameFileFacts& facts);

}  // namespace check

#endif
