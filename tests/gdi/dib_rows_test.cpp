// The fast ways rows of uncompressed bits are converted: 64 pixels a step
// with the processor's vector instructions, byte tables for large 1- and
// 4-bit bitmaps, and 24- and 32-bit rows written around the cache. Each is
// checked against the pixels the file format defines, read one by one here,
// at widths that end inside and on a step, in both row orders, with rows
// padded and colour tables cut short.
#include <bit>
#include <cstring>

#include "gdi/gdi_test.h"
#include "platform/gdi/dib_decode.h"
#include "platform/test_support.h"
#include "support/case_names.h"

namespace tovik_test {
namespace {

// Bytes that no decoder can predict, the same at every run.
std::vector<uint8_t> NoiseBytes(size_t count, uint32_t seed) {
    std::vector<uint8_t> bytes(count);
    uint32_t state = seed;
    for (auto& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

size_t Stride(int width, int bitCount) {
    return (static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32 * 4;
}

// The colour index of pixel x in a row of 1-, 4- or 8-bit bits: the
// leftmost pixel is in a byte's high bits.
int IndexAt(const uint8_t* row, int x, int bitCount) {
    const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bitCount);
    const int shift = 8 - bitCount - static_cast<int>(bit % 8);
    return (row[bit / 8] >> shift) & ((1 << bitCount) - 1);
}

struct RowsCase {
    const char* name;
    int bitCount;
    int width;
    int height;     // negative: top-down rows
    DWORD clrUsed;  // 0: a full colour table
    bool vector;    // the vector instructions allowed
};

void PrintTo(const RowsCase& c, std::ostream* out) {
    *out << c.name;
}

const RowsCase kRowsCases[] = {
    {"EightBitOneStep", 8, 64, 3, 0, true},
    {"EightBitStepsAndATail", 8, 131, 3, 0, true},
    {"EightBitTopDown", 8, 200, -4, 0, true},
    {"EightBitShorterThanAStep", 8, 63, 2, 0, true},
    {"EightBitShortTable", 8, 130, 3, 5, true},
    {"EightBitWithoutVectors", 8, 131, -3, 0, false},
    {"FourBitOneStep", 4, 64, 3, 0, true},
    {"FourBitOddTail", 4, 129, 3, 0, true},
    {"FourBitTopDown", 4, 190, -3, 0, true},
    {"FourBitShortTable", 4, 77, 2, 3, true},
    {"FourBitWithoutVectors", 4, 129, 3, 0, false},
    {"FourBitByteTable", 4, 301, 301, 0, false},
    {"FourBitByteTableShortTable", 4, 257, -300, 9, false},
    {"OneBitOneStep", 1, 64, 3, 0, true},
    {"OneBitTailInsideAByte", 1, 133, 3, 0, true},
    {"OneBitTopDown", 1, 150, -3, 0, true},
    {"OneBitWithoutVectors", 1, 133, 3, 0, false},
    {"OneBitByteTable", 1, 301, 301, 0, false},
    {"OneBitByteTableTopDown", 1, 259, -300, 0, false},
    {"OneBitShortTable", 1, 70, 2, 1, true},
};

class IndexedRowsTest : public GdiTest, public ::testing::WithParamInterface<RowsCase> {
protected:
    void TearDown() override {
        platform::SetVectorRowsForTest(true);
        GdiTest::TearDown();
    }
};

TEST_P(IndexedRowsTest, GiveThePixelsOfTheFormat) {
    const RowsCase& c = GetParam();
    platform::SetVectorRowsForTest(c.vector);
    Dib dib = MakeDib(c.width, c.height, c.bitCount);
    dib.header.biClrUsed = c.clrUsed;
    if (c.clrUsed > 0) dib.colours.resize(c.clrUsed);
    const int rows = c.height < 0 ? -c.height : c.height;
    const size_t stride = Stride(c.width, c.bitCount);
    dib.bits = NoiseBytes(stride * static_cast<size_t>(rows), static_cast<uint32_t>(c.width));
    HBITMAP bitmap = CreateFromBlock(dib);
    ASSERT_NE(bitmap, nullptr);
    const platform::Surface& surface = *platform::BitmapSurface(bitmap);
    int wrong = 0;
    for (int y = 0; y < rows; ++y) {
        const int row = c.height < 0 ? y : rows - 1 - y;
        const uint8_t* bits = dib.bits.data() + static_cast<size_t>(row) * stride;
        for (int x = 0; x < c.width; ++x) {
            const int index = IndexAt(bits, x, c.bitCount);
            const uint32_t expected =
                c.clrUsed == 0 || static_cast<DWORD>(index) < c.clrUsed ? IndexPixel(index) : 0;
            if (surface.At(x, y) != expected && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " of index " << index << " is "
                              << std::hex << surface.At(x, y) << ", not " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(DeleteObject(bitmap));
}

INSTANTIATE_TEST_SUITE_P(Widths, IndexedRowsTest, ::testing::ValuesIn(kRowsCases),
                         tovik_test::CaseNames());

// A channel of `bits` in a 16-bit pixel widened to 8 bits by repeating
// its bits (5 bits abcde give abcdeabc); a wider one keeps its top 8.
uint32_t Widened(uint32_t pixel, uint32_t bits) {
    int shift = std::countr_zero(bits);
    uint32_t mask = bits >> shift;
    int width = static_cast<int>(std::bit_width(mask));
    if (width > 8) {
        shift += width - 8;
        mask >>= width - 8;
        width = 8;
    }
    const uint32_t v = (pixel >> shift) & mask;
    uint32_t wide = 0;
    for (int at = 8 - width; at > -width; at -= width) wide |= at >= 0 ? v << at : v >> -at;
    return wide & 0xFF;
}

// Every 16-bit value, in a 256x256 bitmap of bit fields, at the widths the
// shifts take (4 to 8 bits a channel) and beside them at widths they leave
// to the tables (a 3-bit channel, an alpha channel).
TEST_F(GdiTest, SixteenBitChannelsWidenByRepeatingTheirBits) {
    const std::vector<uint32_t> maskSets[] = {
        {0x7C00, 0x03E0, 0x001F}, {0xF800, 0x07E0, 0x001F}, {0x0F00, 0x00F0, 0x000F},
        {0xFF00, 0x00F0, 0x000F}, {0xE000, 0x1F80, 0x007F}, {0x7C00, 0x03E0, 0x001F, 0x8000}};
    for (const auto& masks : maskSets) {
        SCOPED_TRACE(::testing::Message() << std::hex << masks[0] << " " << masks[1] << " "
                                          << masks[2] << (masks.size() > 3 ? " with alpha" : ""));
        Dib dib = MakeDib(256, -256, 16, BI_BITFIELDS);
        dib.header.biSize = 108;
        dib.extraHeader.assign(108 - sizeof(BITMAPINFOHEADER), 0);
        for (size_t i = 0; i < masks.size(); ++i)
            std::memcpy(dib.extraHeader.data() + 4 * i, &masks[i], 4);
        for (uint32_t p = 0; p < 65536; ++p) {
            dib.bits.push_back(static_cast<uint8_t>(p));
            dib.bits.push_back(static_cast<uint8_t>(p >> 8));
        }
        HBITMAP bitmap = CreateFromBlock(dib);
        ASSERT_NE(bitmap, nullptr);
        const platform::Surface& surface = *platform::BitmapSurface(bitmap);
        int wrong = 0;
        for (uint32_t p = 0; p < 65536; ++p) {
            uint32_t red = Widened(p, masks[0]);
            uint32_t green = Widened(p, masks[1]);
            uint32_t blue = Widened(p, masks[2]);
            if (masks.size() > 3) {
                // Over black: c * a / 255, rounded.
                const uint32_t a = Widened(p, masks[3]);
                red = (red * a + 127) / 255;
                green = (green * a + 127) / 255;
                blue = (blue * a + 127) / 255;
            }
            const uint32_t expected = red << 16 | green << 8 | blue;
            const uint32_t got = surface.At(static_cast<int>(p % 256), static_cast<int>(p / 256));
            if (got != expected && wrong++ < 5)
                ADD_FAILURE() << "pixel value " << p << " gives " << got << ", not " << expected;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

// Rows written around the cache give what rows written through it give:
// widths whose rows start on 16 bytes (which it takes) and others (which
// it leaves to the plain writes), every width's tail, both row orders.
TEST(RowsAroundTheCache, GiveWhatTheCachedRowsGive) {
    for (int bitCount : {24, 32}) {
        for (int width : {4, 8, 64, 100, 7, 10, 33}) {
            for (bool topDown : {false, true}) {
                SCOPED_TRACE(std::to_string(bitCount) + " bits, " + std::to_string(width) +
                             (topDown ? " wide, top-down" : " wide, bottom-up"));
                platform::gdi::DibFormat format;
                format.width = width;
                format.height = 5;
                format.topDown = topDown;
                format.bitCount = bitCount;
                format.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
                const std::vector<uint8_t> bits =
                    NoiseBytes(Stride(width, bitCount) * 5, static_cast<uint32_t>(width));
                const std::span<const std::byte> span(
                    reinterpret_cast<const std::byte*>(bits.data()), bits.size());
                const platform::gdi::ColourTable colours{};
                platform::Surface through;
                platform::Surface around;
                through.ResizeForOverwrite(width, 5);
                around.ResizeForOverwrite(width, 5);
                platform::gdi::DecodeRgb(format, colours, span, through, false);
                platform::gdi::DecodeRgb(format, colours, span, around, true);
                EXPECT_EQ(std::vector<uint32_t>(around.pixels.begin(), around.pixels.end()),
                          std::vector<uint32_t>(through.pixels.begin(), through.pixels.end()));
                // And both are the format's pixels: blue, green, red bytes.
                const size_t stride = Stride(width, bitCount);
                for (int y = 0; y < 5; ++y) {
                    const uint8_t* p =
                        bits.data() + static_cast<size_t>(topDown ? y : 4 - y) * stride;
                    for (int x = 0; x < width; ++x, p += bitCount / 8) {
                        const uint32_t expected = static_cast<uint32_t>(p[0]) |
                                                  static_cast<uint32_t>(p[1]) << 8 |
                                                  static_cast<uint32_t>(p[2]) << 16;
                        ASSERT_EQ(around.At(x, y), expected) << "pixel " << x << "," << y;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tovik_test
