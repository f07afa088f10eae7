// CreateDIBitmap on 16- and 32-bit bits (fixed masks and bit fields, in the
// colour table's place or in a longer header), alpha over black, the OS/2
// 1.x header, and the memory bounds of every bitmap.
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "gdi/gdi_test.h"
#include "platform/test_support.h"
#include "support/case_names.h"

namespace tovik_test {
namespace {

void Append32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Pixels of 16 or 32 bits, little-endian, each row padded to 4 bytes.
std::vector<uint8_t> Rows(int bitCount, int width, const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < pixels.size(); ++i) {
        for (int b = 0; b < bitCount / 8; ++b)
            bytes.push_back(static_cast<uint8_t>(pixels[i] >> (8 * b)));
        if ((i + 1) % static_cast<size_t>(width) == 0)
            while (bytes.size() % 4 != 0) bytes.push_back(0xEE);
    }
    return bytes;
}

struct DirectCase {
    const char* name;
    int bitCount;
    DWORD compression;
    DWORD headerSize;             // 40, or a longer header holding the masks
    std::vector<uint32_t> masks;  // red, green, blue[, alpha]: stored as the header asks
    int width;
    int height;                      // negative: top-down rows
    std::vector<uint32_t> pixels;    // as stored, first row of the bits first
    std::vector<uint32_t> expected;  // 0xRRGGBB, top row first
};

void PrintTo(const DirectCase& c, std::ostream* out) {
    *out << c.name;
}

const DirectCase kDirectCases[] = {
    {"SixteenBitsAreFiveFiveFive",
     16,
     BI_RGB,
     40,
     {},
     3,
     -1,
     {0x7C00, 0x03E0, 0x801F},  // the top bit is unused
     {0xFF0000, 0x00FF00, 0x0000FF}},
    {"SixteenBitsBottomUpWithPadding",
     16,
     BI_RGB,
     40,
     {},
     1,
     2,
     {0x0001, 0x4210},
     {0x848484, 0x000008}},
    {"FiveBitsWidenByRepeatingTheirBits",
     16,
     BI_RGB,
     40,
     {},
     2,
     -1,
     {0x1CE7, 0x3DEF},
     {0x393939, 0x7B7B7B}},
    {"BitFieldsAfterAFortyByteHeader",
     16,
     BI_BITFIELDS,
     40,
     {0xF800, 0x07E0, 0x001F},
     2,
     -1,
     {0xF800, 0x07E0},
     {0xFF0000, 0x00FF00}},
    {"SixBitsOfGreen", 16, BI_BITFIELDS, 40, {0xF800, 0x07E0, 0x001F}, 1, -1, {0x0420}, {0x008600}},
    {"FourBitChannelsWithAlpha",
     16,
     BI_BITFIELDS,
     108,
     {0x0F00, 0x00F0, 0x000F, 0xF000},
     3,
     -1,
     {0xFF00, 0x0FFF, 0x8F80},
     // Opaque full red is 255, not 240; alpha 0 is black; 8 of 15 is 136.
     {0xFF0000, 0x000000, 0x884900}},
    {"OneBitAlpha",
     16,
     BI_BITFIELDS,
     124,
     {0x7C00, 0x03E0, 0x001F, 0x8000},
     2,
     -1,
     {0xFC00, 0x7C00},
     {0xFF0000, 0x000000}},
    {"ThirtyTwoBitsWithoutAlphaAreOpaque",
     32,
     BI_RGB,
     40,
     {},
     2,
     -1,
     {0x00123456, 0x00ABCDEF},
     {0x123456, 0xABCDEF}},
    {"ThirtyTwoBitsWithAlphaInTheFourthByte",
     32,
     BI_RGB,
     40,
     {},
     3,
     -1,
     {0xFF123456, 0x80FF8040, 0x00FFFFFF},
     {0x123456, 0x804020, 0x000000}},
    {"BitFieldsInAnyOrder",
     32,
     BI_BITFIELDS,
     56,
     {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
     2,
     -1,
     {0x112233FF, 0xFFFFFF00},
     {0x112233, 0x000000}},
    {"ChannelsWiderThanEightBitsKeepTheirTop",
     32,
     BI_BITFIELDS,
     40,
     {0x3FF00000, 0x000FFC00, 0x000003FF},
     1,
     -1,
     {0x3FF00401},  // 1023, 1, 1
     {0xFF0000}},
    {"AChannelWithoutAMaskIsBlack",
     32,
     BI_BITFIELDS,
     40,
     {0x00FF0000, 0, 0x000000FF},
     1,
     -1,
     {0x00FFFFFF},
     {0xFF00FF}},
};

Dib DirectDib(const DirectCase& c) {
    Dib dib = MakeDib(c.width, c.height, c.bitCount, c.compression);
    dib.header.biSize = c.headerSize;
    std::vector<uint8_t> masks;
    for (uint32_t mask : c.masks) Append32(masks, mask);
    if (c.headerSize > 40) masks.resize(c.headerSize - 40, 0);
    dib.extraHeader = masks;
    dib.bits = Rows(c.bitCount, c.width, c.pixels);
    return dib;
}

std::vector<uint32_t> Pixels(const platform::Surface& surface) {
    return {surface.pixels.begin(), surface.pixels.end()};
}

class DirectDibTest : public GdiTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectDibTest, DecodesEveryPixel) {
    const DirectCase& c = GetParam();
    HBITMAP bitmap = CreateFromBlock(DirectDib(c));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(Pixels(*platform::BitmapSurface(bitmap)), c.expected);
    DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(Depths, DirectDibTest, ::testing::ValuesIn(kDirectCases),
                         tovik_test::CaseNames());

using DirectDibEdgesTest = GdiTest;

// Large 16-bit bitmaps are decoded through a table of every pixel value:
// it gives what the pixel by pixel decoding of a smaller one gives.
TEST_F(DirectDibEdgesTest, LargeSixteenBitBitmapsDecodeAsSmallOnes) {
    const std::vector<uint32_t> maskSets[] = {{0xF800, 0x07E0, 0x001F},
                                              {0x0F00, 0x00F0, 0x000F, 0xF000}};
    for (const auto& masks : maskSets) {
        SCOPED_TRACE(masks.size() == 4 ? "with alpha" : "opaque");
        std::vector<uint32_t> every(65536);
        for (uint32_t p = 0; p < 65536; ++p) every[p] = p;
        DirectCase large{"", 16, BI_BITFIELDS, 108, masks, 256, -256, every, {}};
        DirectCase small = large;
        small.height = -255;  // below the size that takes the table
        small.pixels.resize(256 * 255);
        HBITMAP a = CreateFromBlock(DirectDib(large));
        HBITMAP b = CreateFromBlock(DirectDib(small));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        std::vector<uint32_t> tabled = Pixels(*platform::BitmapSurface(a));
        tabled.resize(256 * 255);
        EXPECT_EQ(tabled, Pixels(*platform::BitmapSurface(b)));
        DeleteObject(a);
        DeleteObject(b);
    }
}

TEST_F(DirectDibEdgesTest, MasksCutOffByTheBlockAreRefused) {
    Dib dib = DirectDib(kDirectCases[3]);
    std::vector<uint8_t> bytes = dib.Bytes();
    bytes.resize(sizeof(BITMAPINFOHEADER) + 8);  // two of the three masks
    GlobalBlock head(bytes);
    GlobalBlock bits(dib.bits);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(head.Data());
    EXPECT_EQ(
        CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, bits.Data(), info, DIB_RGB_COLORS),
        nullptr);
    EXPECT_EQ(platform::LiveObjects().bitmaps, 0);
}

TEST_F(DirectDibEdgesTest, UnknownCompressionsAndDepthsAreRefused) {
    struct Case {
        int bitCount;
        DWORD compression;
    };
    for (Case c : {Case{16, BI_RLE8}, Case{32, BI_RLE4}, Case{24, BI_BITFIELDS},
                   Case{8, BI_BITFIELDS}, Case{16, BI_PNG}, Case{0, BI_RGB}, Case{0, 4}}) {
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits, compression " << c.compression);
        Dib dib = MakeDib(1, 1, c.bitCount, c.compression);
        dib.extraHeader.assign(12, 0xFF);
        dib.bits.assign(16, 0);
        EXPECT_EQ(CreateFromBlock(dib), nullptr);
    }
    EXPECT_EQ(platform::LiveObjects().bitmaps, 0);
}

// The 12-byte header of OS/2 1.x bitmaps, with 3-byte colour entries.
std::vector<uint8_t> CoreDib(int width, int height, int bitCount, const std::vector<uint8_t>& table,
                             const std::vector<uint8_t>& bits) {
    std::vector<uint8_t> bytes;
    Append32(bytes, 12);
    for (int value : {width, height, 1, bitCount}) {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    bytes.insert(bytes.end(), table.begin(), table.end());
    bytes.insert(bytes.end(), bits.begin(), bits.end());
    return bytes;
}

HBITMAP CreateCore(const std::vector<uint8_t>& bytes, size_t bitsAt) {
    GlobalBlock block(bytes);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(block.Data());
    return CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, block.Data() + bitsAt, info,
                          DIB_RGB_COLORS);
}

TEST_F(DirectDibEdgesTest, TheCoreHeaderHasThreeByteColourEntries) {
    // 1 bit: blue, green, red triples; rows bottom-up, padded to 4 bytes.
    std::vector<uint8_t> table = {0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0};
    std::vector<uint8_t> bytes = CoreDib(2, 2, 1, table, {0x40, 0, 0, 0, 0x80, 0, 0, 0});
    HBITMAP bitmap = CreateCore(bytes, 12 + table.size());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(Pixels(*platform::BitmapSurface(bitmap)),
              (std::vector<uint32_t>{0xC0B0A0, 0x302010, 0x302010, 0xC0B0A0}));
    DeleteObject(bitmap);

    bytes = CoreDib(1, 1, 24, {}, {0x01, 0x02, 0x03, 0});
    bitmap = CreateCore(bytes, 12);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(Pixels(*platform::BitmapSurface(bitmap)), std::vector<uint32_t>{0x030201});
    DeleteObject(bitmap);
}

TEST_F(DirectDibEdgesTest, CoreHeadersThatCannotBeReadAreRefused) {
    std::vector<uint8_t> table(6 * 256, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t bitsAt;
    };
    const Case cases[] = {
        {"16 bits", CoreDib(1, 1, 16, {}, {0, 0, 0, 0}), 12},
        {"two planes",
         [] {
             std::vector<uint8_t> b = CoreDib(1, 1, 24, {}, {0, 0, 0, 0});
             b[8] = 2;
             return b;
         }(),
         12},
        {"table cut short", CoreDib(1, 1, 8, std::vector<uint8_t>(100, 0), {}), 12},
        {"header cut short", std::vector<uint8_t>{12, 0, 0, 0, 1, 0}, 6},
        {"zero width", CoreDib(0, 1, 24, {}, {0, 0, 0, 0}), 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CreateCore(c.bytes, c.bitsAt), nullptr);
    }
    EXPECT_EQ(platform::LiveObjects().bitmaps, 0);
}

// A run-length stream far too short for the bitmap its header claims is
// refused before anything the size of that bitmap is allocated; small
// bitmaps are taken whatever their stream.
TEST_F(DirectDibEdgesTest, AShortStreamCannotClaimAHugeBitmap) {
    platform::SetBitmapBudgetForTest(uint64_t{1} << 30);
    Dib huge = MakeDib(16384, 4096, 8, BI_RLE8);
    huge.colours.resize(2);
    huge.header.biClrUsed = 2;
    huge.bits.assign(60, 0);
    for (size_t i = 0; i + 1 < huge.bits.size(); i += 2) huge.bits[i] = 255;  // runs of 255
    huge.bits[58] = 0;
    huge.bits[59] = 1;
    EXPECT_EQ(CreateFromBlock(huge), nullptr);

    Dib small = MakeDib(1024, 1024, 8, BI_RLE8);
    small.bits = {0, 1};  // the end of the bitmap at once: all black
    HBITMAP bitmap = CreateFromBlock(small);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(platform::BitmapSurface(bitmap)->width, 1024);
    DeleteObject(bitmap);
}

TEST_F(DirectDibEdgesTest, BitmapsPastTheBudgetAreRefused) {
    // Room for two 64x64 bitmaps (16 KiB each) and a bit.
    platform::SetBitmapBudgetForTest(40 << 10);
    Dib dib = MakeDib(64, 64, 24);
    dib.bits.assign(64 * 64 * 3, 0x55);
    HBITMAP first = CreateFromBlock(dib);
    HBITMAP second = CreateFromBlock(dib, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CreateFromBlock(dib), nullptr);
    EXPECT_NE(platform::LastBitmapRefusal().find("more than the bitmaps' memory budget has left"),
              std::string::npos)
        << platform::LastBitmapRefusal();
    EXPECT_EQ(CreateFromBlock(dib, 0), nullptr);
    // A small one still fits, and deleting one makes room again.
    Dib tiny = MakeDib(8, 8, 24);
    tiny.bits.assign(8 * 8 * 3, 0);
    HBITMAP third = CreateFromBlock(tiny);
    EXPECT_NE(third, nullptr);
    DeleteObject(first);
    HBITMAP again = CreateFromBlock(dib);
    EXPECT_NE(again, nullptr);
    for (HBITMAP b : {second, third, again}) DeleteObject(b);
}

// A BI_PNG bitmap: a 40-byte header, then the PNG file as the bits.
HBITMAP CreatePng(const std::vector<uint8_t>& png, int width, int height) {
    Dib dib = MakeDib(width, height, 0, BI_PNG);
    dib.header.biSizeImage = static_cast<DWORD>(png.size());
    dib.bits = png;
    return CreateFromBlock(dib);
}

std::vector<uint8_t> FixturePng(const char* name) {
    std::ifstream in(std::string(TOVIK_SOURCE_DIR) + "/tests/fixtures/images/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The image header chunk's width and height set, with its checksum made
// good, so that only the claim differs.
void ClaimSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    const uLong crc = crc32(0, png.data() + 12, 17);  // type and data
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

TEST_F(DirectDibEdgesTest, PngStreamsThatCannotBeReadAreRefused) {
    const std::vector<uint8_t> good = FixturePng("png_rgba.png");
    ASSERT_GT(good.size(), 100u);
    HBITMAP bitmap = CreatePng(good, 9, 5);
    ASSERT_NE(bitmap, nullptr);
    DeleteObject(bitmap);

    platform::SetBitmapBudgetForTest(uint64_t{1} << 30);
    // 8192x8192 fits the limits of one bitmap, but a stream of a few hundred
    // bytes cannot hold its rows: refused before the bitmap is made.
    std::vector<uint8_t> bomb = good;
    ClaimSize(bomb, 8192, 8192);
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size()) - 30);
    std::vector<uint8_t> badChecksum = good;
    const std::string idat = "IDAT";
    auto at = std::search(badChecksum.begin(), badChecksum.end(), idat.begin(), idat.end());
    ASSERT_NE(at, badChecksum.end());
    at[8] = static_cast<uint8_t>(at[8] ^ 0xFF);  // inside the image data
    std::vector<uint8_t> notPng = good;
    notPng[1] = 'X';
    std::vector<uint8_t> guarded = good;
    ClaimSize(guarded, 16384, 16384);
    // Each refused with the decoder's own reason, for tools to tell.
    struct Case {
        const char* what;
        const std::vector<uint8_t>& png;
        int width, height;
        const char* reason;
    };
    const Case cases[] = {
        {"claims far more than its stream holds", bomb, 8192, 8192,
         "its PNG rows need 268435456 bytes, more than its stream of"},
        {"cut short", cut, 9, 5, "its PNG stream is broken: "},
        {"a broken chunk", badChecksum, 9, 5, "its PNG stream is broken: "},
        {"no PNG signature", notPng, 9, 5, "its PNG stream has no PNG signature"},
        {"another size in the header", good, 9, 6, "not the size its header says"},
        {"past the size guard", guarded, 16384, 16384,
         "its size, 16384x16384, is past the size guard of 256 MiB a bitmap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CreatePng(c.png, c.width, c.height), nullptr);
        EXPECT_NE(platform::LastBitmapRefusal().find(c.reason), std::string::npos)
            << platform::LastBitmapRefusal();
    }
    EXPECT_EQ(platform::LiveObjects().bitmaps, 0);
}

}  // namespace
}  // namespace tovik_test
