/*
 * Builds uncompressed bitmap files in memory from a Layout and writes byte vectors to disk.
 * EncodeDib lays out the info header, colour table and rows in a zeroed buffer of the final size,
 * asking layout.pixel for each pixel, and EncodeFile puts the 14-byte file header in front. The
 * run-length, OS/2, V4 and V5 writers all start from EncodeFile's result and rework it, so a
 * change to the offsets here reaches them too. ColorAt calls the same pixel function to give the
 * colour a reader should see.
 */
#include "tools/bmp/bmp_file.h"
#include "tools/bmp/little_endian.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace bmpfile {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;

// A tableEntries of 0 or more is taken as it stands, so 0 gives no table even at 8 bits. Otherwise
// 4 bits gives 16 entries, and depths above 8 give none.
int TableEntries(const Layout& layout) {
    if (layout.tableEntries >= 0) return layout.tableEntries;
    return layout.bits > 8 ? 0 : 1 << layout.bits;
}

// Rounds the row's bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) /
// 32 = 4 words, so 16 bytes.
std::size_t Stride(const Layout& layout) {
    return (static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.bits) + 31) /
           32 * 4;
}

}  // namespace

std::vector<std::uint8_t> EncodeDib(const Layout& layout) {
    const std::size_t entries = static_cast<std::size_t>(TableEntries(layout));
    const std::size_t stride = Stride(layout);
    const std::size_t imageSize = stride * static_cast<std::size_t>(layout.height);
    const std::size_t rows = InfoHeaderSize + entries * 4;
    // The zero fill matters: row padding, the compression field and the fourth byte of table
    // entries and 32-bit pixels are not written below, and the packed depths OR their bits into
    // it.
    std::vector<std::uint8_t> bytes(rows + imageSize, 0);
    Put32At(bytes, 0, InfoHeaderSize);
    Put32At(bytes, 4, static_cast<std::uint32_t>(layout.width));
    // A positive height marks the rows as stored bottom-up.
    Put32At(bytes, 8, static_cast<std::uint32_t>(layout.topDown ? -layout.height : layout.height));
    Put16At(bytes, 12, 1);
    Put16At(bytes, 14, static_cast<std::uint32_t>(layout.bits));
    Put32At(bytes, 20, static_cast<std::uint32_t>(imageSize));
    Put32At(bytes, 24, layout.pelsPerMeter);
    Put32At(bytes, 28, layout.pelsPerMeter);
    Put32At(bytes, 32, layout.clrUsed);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint32_t c = i < layout.colors.size() ? layout.colors[i] : 0;
        const std::size_t at = InfoHeaderSize + i * 4;
        bytes[at] = static_cast<std::uint8_t>(c & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
        bytes[at + 2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
    }
    for (int y = 0; y < layout.height; ++y) {
        // In a bottom-up file of height 3, y = 0 lands in file row 2 and y = 2 in file row 0.
        const int fileRow = layout.topDown ? y : layout.height - 1 - y;
        const std::size_t row = rows + static_cast<std::size_t>(fileRow) * stride;
        for (int x = 0; x < layout.width; ++x) {
            const std::uint32_t v = layout.pixel(x, y);
            if (layout.bits == 24 || layout.bits == 32) {
                // Blue, green, red, and at 32 bits a fourth byte of 0.
                const std::size_t at =
                    row + static_cast<std::size_t>(x) * static_cast<std::size_t>(layout.bits / 8);
                bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
                bytes[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
                bytes[at + 2] = static_cast<std::uint8_t>((v >> 16) & 0xFF);
            } else if (layout.bits == 16) {
                // Five bits each of red, green and blue, from the top bits.
                const std::uint32_t word =
                    ((v >> 19) & 0x1F) << 10 | ((v >> 11) & 0x1F) << 5 | ((v >> 3) & 0x1F);
                // For 0xFF8040 the channels become 31, 16 and 8, stored as 0x7E08.
                Put16At(bytes, row + static_cast<std::size_t>(x) * 2, word);
            } else {
                // Pixels fill each byte from its most significant bits down.
                const std::size_t bit =
                    static_cast<std::size_t>(x) * static_cast<std::size_t>(layout.bits);
                // At 4 bits, x = 2 starts at bit 8 and gets shift 4, the high nibble of byte 1; x
                // = 3 starts at bit 12 and gets shift 0.
                const int shift = 8 - layout.bits - static_cast<int>(bit % 8);
                std::uint8_t& b = bytes[row + bit / 8];
                // Masking keeps an index too large for the depth from spilling into its
                // neighbours' bits.
                b = static_cast<std::uint8_t>(b | ((v & ((1u << layout.bits) - 1)) << shift));
            }
        }
    }
    return bytes;
}

std::vector<std::uint8_t> EncodeFile(const Layout& layout) {
    const std::vector<std::uint8_t> dib = EncodeDib(layout);
    std::vector<std::uint8_t> bytes(FileHeaderSize + dib.size(), 0);
    bytes[0] = layout.signature.size() > 0 ? static_cast<std::uint8_t>(layout.signature[0]) : 0;
    bytes[1] = layout.signature.size() > 1 ? static_cast<std::uint8_t>(layout.signature[1]) : 0;
    Put32At(bytes, 2, static_cast<std::uint32_t>(FileHeaderSize + dib.size()));
    // Where the rows start, counted from the start of the file: 14 + 40 + 256 * 4 = 1078 for a
    // full 8-bit table. The run-length and OS/2 writers read this field back to find the end of
    // the table.
    Put32At(bytes, 10,
            static_cast<std::uint32_t>(FileHeaderSize + InfoHeaderSize +
                                       static_cast<std::size_t>(TableEntries(layout)) * 4));
    std::copy(dib.begin(), dib.end(), bytes.begin() + static_cast<std::ptrdiff_t>(FileHeaderSize));
    return bytes;
}

std::uint32_t ColorAt(const Layout& layout, int x, int y) {
    std::uint32_t v = layout.pixel(x, y);
    if (layout.bits == 24 || layout.bits == 32) return v & 0xFFFFFF;
    if (layout.bits == 16) {
        // Each 5-bit channel widened by repeating its top bits.
        auto widen = [](std::uint32_t c) { return (c & 0xF8) | (c >> 5); };
        // The 0xFF8040 that EncodeDib stores as 0x7E08 comes back as 0xFF8442: 0x80 gains 0x04 and
        // 0x40 gains 0x02.
        return widen((v >> 16) & 0xFF) << 16 | widen((v >> 8) & 0xFF) << 8 | widen(v & 0xFF);
    }
    v &= (1u << layout.bits) - 1;
    return v < layout.colors.size() ? layout.colors[v] & 0xFFFFFF : 0;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a failure at that point still sets the stream
        // state tested below; left to the destructor it would go unnoticed. A failed open skips
        // the write and reaches the same test.
        file.close();
    }
    if (!file)
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
}

}  // namespace bmpfile
