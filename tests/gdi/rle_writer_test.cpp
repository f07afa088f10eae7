// The run-length writer of our tools (tools/bmp) read back by the saver's
// own RLE decoder, pixel for pixel, at 8 and 4 bits: flat rows, noise that
// needs absolute runs, runs around the longest a pair can hold, odd widths
// and absolute runs of odd lengths that need padding. At 8 bits no row
// costs more than its uncompressed bytes and a few more (at 4 bits a pair
// of bytes holds at most two pixels that differ, so short stretches cost
// more than their half-bytes whatever the writer does).
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/dib_decode.h"
#include "tools/bmp/bmp_file.h"

namespace {

struct Pattern {
    std::string name;
    int width, height;
    std::function<std::uint32_t(int x, int y)> pixel;
};

std::uint32_t Noise(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u;
    h ^= h >> 13;
    h *= 2246822519u;
    return h >> 16;
}

const std::vector<Pattern> kPatterns = {
    {"flat", 600, 3, [](int, int) { return 5u; }},
    {"noise", 301, 5, Noise},
    {"one pixel", 1, 1, [](int, int) { return 3u; }},
    {"two pixels that differ", 2, 2, [](int x, int y) { return std::uint32_t(x + y); }},
    {"runs of 1 to 6 in turn", 97, 4,
     [](int x, int y) { return std::uint32_t((x / (1 + (x + y) % 6)) % 7); }},
    {"runs of 254, 255 and 256", 765, 3, [](int x, int y) { return std::uint32_t(x / (254 + y)); }},
    {"noise between flat stretches", 700, 4,
     [](int x, int y) { return x % 300 < 150 ? 0u : Noise(x, y); }},
    {"absolute runs of 3 to 9 pixels between runs", 260, 7,
     [](int x, int y) { return x % (8 + y) < 3 + y ? Noise(x, y) % 5 + 1 : 0u; }},
};

TEST(RleWriter, IsReadBackPixelForPixelByTheSaversDecoder) {
    for (const int bits : {8, 4}) {
        for (const Pattern& p : kPatterns) {
            bmpfile::Layout layout;
            layout.width = p.width;
            layout.height = p.height;
            layout.bits = bits;
            for (std::uint32_t i = 0; i < (1u << bits); ++i)
                layout.colors.push_back(i * 0x010307u + 0x102030u);
            const std::uint32_t mask = (1u << bits) - 1;
            layout.pixel = [&](int x, int y) { return p.pixel(x, y) & mask; };
            const std::vector<std::uint8_t> file = bmpfile::EncodeRleFile(layout);
            const std::vector<std::uint8_t> plain = bmpfile::EncodeFile(layout);

            platform::gdi::DibFormat format;
            format.width = p.width;
            format.height = p.height;
            format.bitCount = bits;
            format.compression = bits == 8 ? BI_RLE8 : BI_RLE4;
            platform::gdi::ColourTable colours{};
            for (size_t i = 0; i < layout.colors.size(); ++i) colours[i] = layout.colors[i];
            const std::size_t bitsAt = file[10] | file[11] << 8 | file[12] << 16;
            platform::Surface out;
            out.Resize(p.width, p.height);
            const std::string what = p.name + " at " + std::to_string(bits) + " bits";
            ASSERT_TRUE(platform::gdi::DecodeRle(
                format, colours,
                std::span<const std::byte>(reinterpret_cast<const std::byte*>(file.data()) + bitsAt,
                                           file.size() - bitsAt),
                out))
                << what;
            int wrong = 0;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    if ((out.Row(y)[x] & 0xFFFFFF) != bmpfile::ColorAt(layout, x, y)) ++wrong;
            EXPECT_EQ(wrong, 0) << what;
            // At most an escape and a pad byte for each absolute run of 255,
            // and the end of each line and of the bitmap, past the plain rows.
            const std::size_t slack =
                std::size_t(p.height) * (2 + 2 * (std::size_t(p.width) / 255 + 1)) + 2 + 4;
            if (bits == 8) {
                EXPECT_LE(file.size(), plain.size() + slack) << what;
            }
        }
    }
}

}  // namespace
