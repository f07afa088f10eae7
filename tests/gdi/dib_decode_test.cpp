// CreateDIBitmap on uncompressed bits: every depth, row order, row padding
// and colour tables, checked pixel by pixel.
#include "platform/test_support.h"
#include "gdi/gdi_test.h"
#include "support/case_names.h"

namespace tovik_test {
namespace {

// Hand-built bitmaps go through CreateDIBitmap, and the resulting surface is compared with values
// worked out by hand. Depths of 1, 4 and 8 bits share one table of cases, compared as strings of
// colour indices. The single tests after it compare 0xRRGGBB values and cover what the strings
// don't show, such as byte order within a pixel or a colour entry. Each test fills a Dib, creates
// a bitmap from it and reads the surface before deleting the bitmap.
constexpr uint8_t kPad = 0xEE;  // filler in row padding, which must be ignored

// The bits are given as stored, so each row must be written out to a multiple of 4 bytes: 10
// pixels of 1 bit take 2 bytes and need 2 of padding. In the expected strings a pixel is one hex
// digit of its index, or a dot where the index has no colour.
struct IndexedCase {
    const char* name;
    int bitCount;
    int width;
    int height;  // negative: top-down rows
    // Zero stands for a full table of 2, 16 or 256 entries, depending on the depth.
    DWORD clrUsed;
    std::vector<uint8_t> bits;
    std::vector<std::string> expected;  // top row first, see IndexRows
};

void PrintTo(const IndexedCase& c, std::ostream* out) {
    *out << c.name;
}

// The leftmost pixel sits in a byte's high bits. In the first case 0b10110000 gives 10110000 and
// the top two bits of 0b01000000 give 01, so the row reads 1011000001; it is stored first but
// expected last, because the rows run bottom-up. With an odd width at 4 bits the last low nibble
// is unused, as the F of 0x3F is in the row 123.
const IndexedCase kIndexedCases[] = {
    {"OneBitBottomUp",
     1,
     10,
     2,
     0,
     {0b10110000, 0b01000000, kPad, kPad,  // bottom row
      0b11111111, 0b11000000, kPad, kPad},
     {"1111111111", "1011000001"}},
    {"OneBitTopDown",
     1,
     10,
     -2,
     0,
     {0b10110000, 0b01000000, kPad, kPad, 0b11111111, 0b11000000, kPad, kPad},
     {"1011000001", "1111111111"}},
    {"OneBitIgnoresBitsPastTheWidth", 1, 3, 1, 0, {0b01011111, kPad, kPad, kPad}, {"010"}},
    {"FourBitOddWidth",
     4,
     3,
     2,
     0,
     {0x12, 0x3F, kPad, kPad,  // bottom row
      0xAB, 0xCF, kPad, kPad},
     {"abc", "123"}},
    {"FourBitTopDown", 4, 2, -2, 0, {0x12, kPad, kPad, kPad, 0xEF, kPad, kPad, kPad}, {"12", "ef"}},
    {"EightBitStridePadding",
     8,
     5,
     2,
     0,
     {1, 2, 3, 4, 5, kPad, kPad, kPad,  // bottom row
      6, 7, 8, 9, 10, kPad, kPad, kPad},
     {"6789a", "12345"}},
    {"EightBitFullRowsNeedNoPadding", 8, 4, 2, 0, {1, 2, 3, 4, 5, 6, 7, 8}, {"5678", "1234"}},
    {"EightBitTopDown",
     8,
     3,
     -3,
     0,
     {1, 2, 3, kPad, 4, 5, 6, kPad, 7, 8, 9, kPad},
     {"123", "456", "789"}},
    // biClrUsed shortens the table; indices past it are black.
    {"IndexPastAShortTableIsBlack", 8, 4, 1, 3, {0, 2, 3, 255}, {"02.."}},
    {"FourBitShortTable", 4, 4, 1, 2, {0x01, 0x2F, kPad, kPad}, {"01.."}},
    // A count larger than the depth allows means a full table.
    {"ClrUsedPastTheDepthMeansFullTable", 1, 2, 1, 300, {0b01000000, kPad, kPad, kPad}, {"01"}},
};

class IndexedDibTest : public GdiTest, public ::testing::WithParamInterface<IndexedCase> {};

TEST_P(IndexedDibTest, DecodesEveryPixel) {
    const IndexedCase& c = GetParam();
    Dib dib = MakeDib(c.width, c.height, c.bitCount);
    dib.header.biClrUsed = c.clrUsed;
    uint32_t indices = 1u << c.bitCount;
    // The table is cut only when the count fits the depth. For 8 bits and a count of 3, three
    // entries remain; for 1 bit and a count of 300 the table keeps its size while the header still
    // claims 300.
    if (c.clrUsed > 0 && c.clrUsed <= indices) dib.colours.resize(c.clrUsed);
    dib.bits = c.bits;
    HBITMAP bitmap = CreateFromBlock(dib);
    ASSERT_NE(bitmap, nullptr);
    const platform::Surface* surface = platform::BitmapSurface(bitmap);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(IndexRows(*surface), c.expected);
    EXPECT_TRUE(DeleteObject(bitmap));
}

INSTANTIATE_TEST_SUITE_P(Depths, IndexedDibTest, ::testing::ValuesIn(kIndexedCases),
                         tovik_test::CaseNames());

using DibDecodeTest = GdiTest;

TEST_F(DibDecodeTest, TwentyFourBitsAreBlueGreenRed) {
    // The same bytes are used for both row orders, so only the surface row they land on may
    // change.
    for (int height : {2, -2}) {
        Dib dib = MakeDib(2, height, 24);
        // Two pixels take 6 bytes, and 2 bytes of padding bring the row to 8. Every colour byte
        // differs, so a swapped channel, pixel or row shows up.
        dib.bits = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, kPad, kPad,
                    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, kPad, kPad};
        HBITMAP bitmap = CreateFromBlock(dib);
        ASSERT_NE(bitmap, nullptr);
        const platform::Surface& s = *platform::BitmapSurface(bitmap);
        int first = height > 0 ? 1 : 0;  // the surface row the first row of bits lands on
        // The bytes 01 02 03 are blue, green and red, which makes 0x030201.
        EXPECT_EQ(s.At(0, first), 0x030201u);
        EXPECT_EQ(s.At(1, first), 0x060504u);
        EXPECT_EQ(s.At(0, 1 - first), 0x131211u);
        EXPECT_EQ(s.At(1, 1 - first), 0x161514u);
        DeleteObject(bitmap);
    }
}

TEST_F(DibDecodeTest, ColourTableFollowsALongerHeader) {
    Dib dib = MakeDib(2, 1, 1);
    dib.header.biSize = 52;
    // These 12 bytes bring the 40-byte header to the 52 that biSize states. A table read straight
    // after the first 40 bytes would pick up 0xAB filler as colours.
    dib.extraHeader.assign(12, 0xAB);
    dib.bits = {0b10000000, 0, 0, 0};
    HBITMAP bitmap = CreateFromBlock(dib);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(IndexRows(*platform::BitmapSurface(bitmap)), std::vector<std::string>{"10"});
    DeleteObject(bitmap);
}

TEST_F(DibDecodeTest, ColourTableEntriesAreBlueGreenRed) {
    Dib dib = MakeDib(2, 1, 1);
    // The fourth byte of an entry is not part of the colour: 0x99 must not appear in the pixel,
    // which is expected to be 0x302010.
    dib.colours = {RGBQUAD{0x10, 0x20, 0x30, 0x99}, RGBQUAD{0xA0, 0xB0, 0xC0, 0}};
    dib.bits = {0b01000000, 0, 0, 0};
    HBITMAP bitmap = CreateFromBlock(dib);
    ASSERT_NE(bitmap, nullptr);
    const platform::Surface& s = *platform::BitmapSurface(bitmap);
    EXPECT_EQ(s.At(0, 0), 0x302010u);
    EXPECT_EQ(s.At(1, 0), 0xC0B0A0u);
    DeleteObject(bitmap);
}

TEST_F(DibDecodeTest, WithoutInitTheBitmapIsBlack) {
    // No bits are supplied. The negative height only gives the row order, so the surface must be 3
    // rows high, and all 7 x 3 = 21 pixels must be zero.
    Dib dib = MakeDib(7, -3, 8);
    HBITMAP bitmap = CreateFromBlock(dib, 0);
    ASSERT_NE(bitmap, nullptr);
    const platform::Surface& s = *platform::BitmapSurface(bitmap);
    EXPECT_EQ(s.width, 7);
    EXPECT_EQ(s.height, 3);
    EXPECT_EQ(std::count(s.pixels.begin(), s.pixels.end(), 0u), 21);
    DeleteObject(bitmap);
}

TEST_F(DibDecodeTest, AContextMayNameTheFormat) {
    Dib dib = MakeDib(1, 1, 24);
    dib.bits = {1, 2, 3, 0};
    // CreateDIBitmap is called directly here in order to pass a device context. Header, colour
    // information and bits all point into this one block, so it has to stay alive until the call
    // returns.
    GlobalBlock block(dib.Bytes());
    const auto* info = reinterpret_cast<const BITMAPINFO*>(block.Data());
    HBITMAP bitmap = CreateDIBitmap(screenDc_, &info->bmiHeader, CBM_INIT,
                                    block.Data() + dib.BitsOffset(), info, DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(platform::BitmapSurface(bitmap)->At(0, 0), 0x030201u);
    DeleteObject(bitmap);
}

}  // namespace
}  // namespace tovik_test
