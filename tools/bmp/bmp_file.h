// The one writer of bitmap files, for the demo art, the tests and the
// benchmarks: the file header, the 40-byte info header, a colour table and
// the rows padded to four bytes, uncompressed. Every field the saver reads
// can be set, wrong values included, so that tests can build broken files.
#ifndef TOVIK_TOOLS_BMP_BMP_FILE_H
#define TOVIK_TOOLS_BMP_BMP_FILE_H

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bmpfile {

struct Layout {
    int width = 4;
    int height = 3;
    int bits = 8;  // 1, 4, 8, 16 (five bits a channel), 24 or 32 (no alpha)
    std::vector<std::uint32_t>
        colors;  // colour table as 0xRRGGBB; padded with black to the table size
    // The pixel at (x, y), y counted from the top: a colour index, or 0xRRGGBB above 8 bits.
    std::function<std::uint32_t(int x, int y)> pixel = [](int x, int y) {
        return static_cast<std::uint32_t>(x + y);
    };
    int tableEntries = -1;      // entries written; -1: the full 2^bits
    std::uint32_t clrUsed = 0;  // biClrUsed as stored
    bool topDown = false;       // rows stored top first (a negative height)
    std::string signature = "BM";
    std::uint32_t pelsPerMeter = 0;  // biXPelsPerMeter and biYPelsPerMeter
};

// The packed bitmap as CreateDIBitmap takes it: info header, colour table,
// rows.
std::vector<std::uint8_t> EncodeDib(const Layout& layout);
// The whole file: the file header, then EncodeDib(layout).
std::vector<std::uint8_t> EncodeFile(const Layout& layout);
// The colour (0xRRGGBB) that pixel (x, y) shows; black for an index past the
// colours given.
std::uint32_t ColorAt(const Layout& layout, int x, int y);

// The whole file with the rows run-length encoded: RLE8 at 8 bits, RLE4 at
// 4 (bmp_rle.cpp). Throws std::invalid_argument for other depths and for
// top-down rows, which run-length files cannot have.
std::vector<std::uint8_t> EncodeRleFile(const Layout& layout);
// The whole file with an OS/2 1.x header: 12 bytes of 16-bit sizes, 3-byte
// colour entries (bmp_os2.cpp). Throws std::invalid_argument for top-down
// rows, sizes past 65535 and short colour tables, which it cannot have.
std::vector<std::uint8_t> EncodeOs2File(const Layout& layout);
// The whole 32-bit file with a 124-byte V5 header, BI_BITFIELDS masks and an
// alpha channel: pixel() gives 0xAARRGGBB (bmp_v5.cpp).
std::vector<std::uint8_t> EncodeV5File(const Layout& layout);
// The whole 16-bit file with a 108-byte V4 header and BI_BITFIELDS masks of
// five bits a channel, the same pixels as EncodeFile's (bmp_v4.cpp).
std::vector<std::uint8_t> EncodeV4File(const Layout& layout);

// Writes bytes to path, replacing the file. Throws std::runtime_error naming
// the file when it cannot be written.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace bmpfile

#endif
