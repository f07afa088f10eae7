// Logical palettes: which ones can be made, selecting them into contexts and
// realising them on the true-colour screen.
#include <memory>

#include "gdi/gdi_test.h"

namespace tovik_test {
namespace {

using PaletteTest = GdiTest;

// A LOGPALETTE with room for `count` entries, laid out as the program lays
// one out: the entries follow the header.
struct LogicalPalette {
    // Owns the memory that get() points into, so the pointer is good only while this object lives.
    std::unique_ptr<uint8_t[]> bytes;
    LOGPALETTE* get() { return reinterpret_cast<LOGPALETTE*>(bytes.get()); }

    LogicalPalette(WORD version, int count) {
        // The array is counted from its own offset because LOGPALETTE already includes one entry.
        // For 256 entries this is 4 + 4 * 256 = 1028 bytes. A count of 0 still gets room for one
        // entry, so the block is never smaller than the struct.
        size_t room = offsetof(LOGPALETTE, palPalEntry) +
                      sizeof(PALETTEENTRY) * static_cast<size_t>(std::max(count, 1));
        // make_unique zeroes the array, so entries that no test fills in are black with no flags.
        bytes = std::make_unique<uint8_t[]>(room);
        get()->palVersion = version;
        get()->palNumEntries = static_cast<WORD>(count);
    }
};

TEST_F(PaletteTest, CreatePaletteTakesVersion300WithOneTo1024Entries) {
    struct Case {
        WORD version;
        int count;
        bool made;
    };
    // The counts sit on both sides of each limit: 0 and 1, 1024 and 1025. The wrong versions come
    // with an acceptable count, so the version alone must cause the refusal.
    const Case cases[] = {
        {0x300, 1, true},     {0x300, 256, true}, {0x300, 1024, true}, {0x300, 0, false},
        {0x300, 1025, false}, {0x200, 16, false}, {0x301, 16, false},  {0, 16, false},
    };
    for (const Case& c : cases) {
        LogicalPalette logical(c.version, c.count);
        HPALETTE palette = CreatePalette(logical.get());
        EXPECT_EQ(palette != nullptr, c.made)
            << std::hex << c.version << " " << std::dec << c.count;
        if (!palette) continue;
        HDC memory = CreateCompatibleDC(nullptr);
        SelectPalette(memory, palette, FALSE);
        // RealizePalette returns the number of entries in the selected palette, which shows that
        // the whole count was taken over.
        EXPECT_EQ(RealizePalette(memory), static_cast<UINT>(c.count));
        // A palette cannot be deleted while a context holds it, so the default one takes its place
        // first.
        SelectPalette(memory, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        DeleteDC(memory);
        EXPECT_TRUE(DeleteObject(palette));
    }
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
    // Neither the refused calls nor the deleted palettes leave anything counted; the default
    // palette is a stock object and does not count.
    EXPECT_EQ(platform::LiveObjects().palettes, 0);
}

TEST_F(PaletteTest, NewContextsHoldTheDefaultPaletteOfTwentyColours) {
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(RealizePalette(memory), 20u);
    EXPECT_EQ(RealizePalette(screenDc_), 20u);
    LogicalPalette logical(0x300, 4);
    HPALETTE palette = CreatePalette(logical.get());
    // SelectPalette returns the palette it replaces, which names what the new context held. The
    // window context must answer the same, even with the background flag set.
    EXPECT_EQ(SelectPalette(memory, palette, FALSE), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(SelectPalette(screenDc_, palette, TRUE), GetStockObject(DEFAULT_PALETTE));
    DeleteDC(memory);
    // Deleting the memory context released its hold, but the window context lives on until
    // TearDown and has to let go of the palette by hand.
    SelectPalette(screenDc_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(palette);
}

TEST_F(PaletteTest, APaletteInSeveralContextsLivesUntilAllLetGo) {
    LogicalPalette logical(0x300, 8);
    HPALETTE palette = CreatePalette(logical.get());
    LogicalPalette otherLogical(0x300, 3);
    HPALETTE other = CreatePalette(otherLogical.get());
    HDC memory = CreateCompatibleDC(nullptr);

    SelectPalette(memory, palette, FALSE);
    SelectPalette(screenDc_, palette, FALSE);
    EXPECT_EQ(RealizePalette(screenDc_), 8u);
    // This takes the palette out of the window context, leaving the memory context as its one
    // holder; hence the "1 context" in the violation below.
    EXPECT_EQ(SelectPalette(screenDc_, other, FALSE), palette);
    EXPECT_EQ(RealizePalette(screenDc_), 3u);

    // Still in the memory context.
    EXPECT_FALSE(DeleteObject(palette));
    EXPECT_TRUE(TakeOneViolation("DeleteObject: palette is still selected into 1 context"));
    // The refused deletion must leave the palette usable, with all 8 entries.
    EXPECT_EQ(RealizePalette(memory), 8u);

    // Deleting the context lets go of its palette.
    DeleteDC(memory);
    // The same call that failed above now succeeds, although no other palette was ever selected
    // into the memory context.
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_EQ(
        SelectPalette(screenDc_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE),
        other);
    EXPECT_TRUE(DeleteObject(other));
}

}  // namespace
}  // namespace tovik_test
