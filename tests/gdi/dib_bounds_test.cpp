// CreateDIBitmap on bitmaps it must refuse: data that does not fit its
// global memory block, pointers into no block, broken headers, absurd
// sizes and formats it does not take. Each gives 0 and leaves nothing.
#include <climits>
#include <functional>

#include "platform/test_support.h"
#include "platform/gdi/gdi.h"
#include "gdi/gdi_test.h"
#include "support/case_names.h"

namespace tovik_test {
namespace {

// Checks that CreateDIBitmap refuses malformed or misplaced bitmaps and leaves no bitmap behind.
// Each case starts from one small valid bitmap, changes one aspect of it, and names how many bytes
// to cut off and how to spread the parts over global memory blocks. Create builds that layout and
// makes the call, and the parameterised test expects a null handle and no live bitmap. The
// separate tests at the end show that the starting bitmap is accepted, and cover null pointers,
// two headers that disagree and the largest side allowed.
enum class Where {
    OneBlock,             // header, table and bits in one block
    HeaderOutsideBlocks,  // header and table in ordinary memory, bits in a block
    BitsOutsideBlocks,    // header and table in a block, bits in ordinary memory
    TableInOwnBlock,      // header and table in one block (trimmed), bits in another
};

struct BoundsCase {
    const char* name;
    std::function<void(Dib&)> change;
    size_t trim = 0;  // bytes cut off the end of the (first) block
    Where where = Where::OneBlock;
    // Without CBM_INIT no bits are read, so the cases that pass 0 are refused for their size and
    // not for having too few bits.
    DWORD init = CBM_INIT;
    UINT usage = DIB_RGB_COLORS;
};

void PrintTo(const BoundsCase& c, std::ostream* out) {
    *out << c.name;
}

// 4x2 at 8 bits with a table of 4 colours: valid as it stands.
Dib ValidDib() {
    Dib dib = MakeDib(4, 2, 8);
    dib.colours.resize(4);
    dib.header.biClrUsed = 4;
    // Two rows of four bytes, which need no padding, and each index lies within the four colours.
    dib.bits = {0, 1, 2, 3, 3, 2, 1, 0};
    return dib;
}

// For cases whose fault lies in the trim, the layout or the arguments and not in the bitmap
// itself.
auto Keep = [](Dib&) {};

const BoundsCase kBoundsCases[] = {
    {"BitsOneByteShort", Keep, 1},
    {"BitsMissing", Keep, 8},
    {"TwentyFourBitRowsWithoutPadding",
     [](Dib& d) {
         d.header.biBitCount = 24;
         d.header.biWidth = 3;
         d.colours.clear();
         // Two padded rows need 24 bytes, so 18 fall short.
         d.bits.assign(18, 0);  // 3 * 3 bytes a row, but rows take 12
     }},
    {"HeaderOutsideAnyBlock", Keep, 0, Where::HeaderOutsideBlocks},
    {"BitsOutsideAnyBlock", Keep, 0, Where::BitsOutsideBlocks},
    {"ColourTableCutShort", Keep, 1, Where::TableInOwnBlock},
    {"ColourTableOfTheDepthCutShort", [](Dib& d) { d.header.biClrUsed = 0; }, 0,
     Where::TableInOwnBlock},
    {"HeaderSizeBelow40", [](Dib& d) { d.header.biSize = 39; }},
    {"HeaderSizePastTheBlock", [](Dib& d) { d.header.biSize = 0xFFFFFFF0; }},
    {"ZeroWidth", [](Dib& d) { d.header.biWidth = 0; }},
    {"NegativeWidth", [](Dib& d) { d.header.biWidth = -4; }},
    {"ZeroHeight", [](Dib& d) { d.header.biHeight = 0; }},
    {"NoPlanes", [](Dib& d) { d.header.biPlanes = 0; }},
    {"TwoPlanes", [](Dib& d) { d.header.biPlanes = 2; }},
    {"WiderThan16384", [](Dib& d) { d.header.biWidth = 16385; }, 0, Where::OneBlock, 0},
    {"TallerThan16384", [](Dib& d) { d.header.biHeight = -16385; }, 0, Where::OneBlock, 0},
    {"SmallestHeight", [](Dib& d) { d.header.biHeight = INT32_MIN; }, 0, Where::OneBlock, 0},
    {"Over256MiB",
     [](Dib& d) {
         // At four bytes a pixel, 8192 * 8192 is exactly 256 MiB and one more row goes past it,
         // while both sides stay within 16384.
         d.header.biWidth = 8192;
         d.header.biHeight = 8193;
     },
     0, Where::OneBlock, 0},
    {"LargestSidesTogether",
     [](Dib& d) {
         // Either side is within the limit; it is the product that is too large.
         d.header.biWidth = 16384;
         d.header.biHeight = 16384;
     },
     0, Where::OneBlock, 0},
    {"SixteenBits", [](Dib& d) { d.header.biBitCount = 16; }},
    {"ThirtyTwoBits", [](Dib& d) { d.header.biBitCount = 32; }},
    {"TwoBits", [](Dib& d) { d.header.biBitCount = 2; }},
    {"Rle8AtFourBits",
     [](Dib& d) {
         d.header.biBitCount = 4;
         d.header.biCompression = BI_RLE8;
     }},
    {"Rle4AtEightBits", [](Dib& d) { d.header.biCompression = BI_RLE4; }},
    {"TopDownRle8",
     [](Dib& d) {
         d.header.biCompression = BI_RLE8;
         d.header.biHeight = -2;
         // Well-formed RLE8: four pixels of 1, end of line, four pixels of 2, end of bitmap. That
         // leaves the negative height as the only reason to refuse.
         d.bits = {4, 1, 0, 0, 4, 2, 0, 1};
     }},
    {"BitFields", [](Dib& d) { d.header.biCompression = 3; }},
    {"PaletteIndices", Keep, 0, Where::OneBlock, CBM_INIT, DIB_PAL_COLORS},
    {"UnknownColourUse", Keep, 0, Where::OneBlock, CBM_INIT, 7},
};

// Applies the change, cuts the bytes into head and bits at BitsOffset, and places them as the case
// asks. The blocks live only until the call returns, so a bitmap that is made must have its own
// copy of the pixels.
HBITMAP Create(const BoundsCase& c) {
    Dib dib = ValidDib();
    c.change(dib);
    std::vector<uint8_t> bytes = dib.Bytes();
    // These vectors are ordinary memory, which is what the two layouts outside the blocks need.
    // Those layouts ignore trim.
    std::vector<uint8_t> head(bytes.begin(), bytes.begin() + static_cast<long>(dib.BitsOffset()));
    std::vector<uint8_t> bits(bytes.begin() + static_cast<long>(dib.BitsOffset()), bytes.end());
    auto call = [&](const uint8_t* header, const uint8_t* data) {
        const auto* info = reinterpret_cast<const BITMAPINFO*>(header);
        // The same header gives both the size of the bitmap and the description of the bits, so
        // the two agree in all cases.
        return CreateDIBitmap(nullptr, &info->bmiHeader, c.init, data, info, c.usage);
    };
    switch (c.where) {
        case Where::OneBlock: {
            // A trim of 8 removes all the bits, and the data pointer then stands at the very end
            // of the block.
            bytes.resize(bytes.size() - c.trim);
            GlobalBlock block(bytes);
            return call(block.Data(), block.Data() + dib.BitsOffset());
        }
        case Where::HeaderOutsideBlocks: {
            GlobalBlock bitsBlock(bits);
            return call(head.data(), bitsBlock.Data());
        }
        case Where::BitsOutsideBlocks: {
            GlobalBlock headBlock(head);
            return call(headBlock.Data(), bits.data());
        }
        // The bits get a block of their own so that bytes after a short table cannot pass for
        // colours. The head is 40 + 4 * 4 = 56 bytes; a trim of 1 leaves 55, and a table of 256
        // colours would need 1064.
        case Where::TableInOwnBlock: {
            // Without biClrUsed the table should have 256 entries; only 4 are there.
            head.resize(head.size() - c.trim);
            GlobalBlock headBlock(head);
            GlobalBlock bitsBlock(bits);
            return call(headBlock.Data(), bitsBlock.Data());
        }
    }
    return nullptr;
}

class DibBoundsTest : public GdiTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(DibBoundsTest, GivesNothing) {
    const BoundsCase& c = GetParam();
    HBITMAP bitmap = Create(c);
    EXPECT_EQ(bitmap, nullptr);
    // Catches a refusal that comes after a bitmap was already made and not released.
    EXPECT_EQ(platform::LiveObjects().bitmaps, 0);
}

INSTANTIATE_TEST_SUITE_P(Refusals, DibBoundsTest, ::testing::ValuesIn(kBoundsCases),
                         tovik_test::CaseNames());

using DibBoundsEdgesTest = GdiTest;

// The cases above refuse for their change alone: unchanged, the bitmap they
// start from is taken in every layout.
TEST_F(DibBoundsEdgesTest, TheStartingBitmapIsTaken) {
    // The other two layouts are refused for their placement alone.
    for (Where where : {Where::OneBlock, Where::TableInOwnBlock}) {
        HBITMAP bitmap = Create(BoundsCase{"Unchanged", Keep, 0, where});
        ASSERT_NE(bitmap, nullptr);
        // The height is positive, so the rows are stored bottom first: 0 1 2 3 comes first in
        // memory but is the lower row.
        EXPECT_EQ(IndexRows(*platform::BitmapSurface(bitmap)),
                  (std::vector<std::string>{"3210", "0123"}));
        DeleteObject(bitmap);
    }
}

TEST_F(DibBoundsEdgesTest, MissingPointersGiveNothing) {
    Dib dib = ValidDib();
    GlobalBlock block(dib.Bytes());
    const auto* info = reinterpret_cast<const BITMAPINFO*>(block.Data());
    const uint8_t* bits = block.Data() + dib.BitsOffset();
    EXPECT_EQ(CreateDIBitmap(nullptr, nullptr, CBM_INIT, bits, info, DIB_RGB_COLORS), nullptr);
    // A missing header is refused even when no bits are to be read.
    EXPECT_EQ(CreateDIBitmap(nullptr, nullptr, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
    EXPECT_EQ(CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, nullptr, info, DIB_RGB_COLORS),
              nullptr);
    EXPECT_EQ(CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, bits, nullptr, DIB_RGB_COLORS),
              nullptr);
    EXPECT_EQ(platform::LiveObjects().bitmaps, 0);
}

TEST_F(DibBoundsEdgesTest, TheBitsMustDescribeTheBitmapBeingMade) {
    Dib dib = ValidDib();
    GlobalBlock block(dib.Bytes());
    Dib wider = ValidDib();
    wider.header.biWidth = 5;
    GlobalBlock other(wider.Bytes());
    const auto* info = reinterpret_cast<const BITMAPINFO*>(block.Data());
    const auto* size = reinterpret_cast<const BITMAPINFOHEADER*>(other.Data());
    // The size header says 5x2 and the description says 4x2. Both headers lie in blocks of their
    // own, so their disagreement is the only reason to refuse.
    EXPECT_EQ(CreateDIBitmap(nullptr, size, CBM_INIT, block.Data() + dib.BitsOffset(), info,
                             DIB_RGB_COLORS),
              nullptr);
    EXPECT_EQ(platform::LiveObjects().bitmaps, 0);
}

TEST_F(DibBoundsEdgesTest, SidesOf16384AreAllowed) {
    Dib dib = ValidDib();
    // The widest side taken; 16385 is refused above. The block still holds only the 8 bytes of the
    // small bitmap, so this tests the limit on the side and not the bits.
    dib.header.biWidth = 16384;
    dib.header.biHeight = -1;
    HBITMAP wide = CreateFromBlock(dib, 0);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(platform::BitmapSurface(wide)->width, 16384);
    DeleteObject(wide);
}

}  // namespace
}  // namespace tovik_test
