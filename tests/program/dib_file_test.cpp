// Reading frame bitmap files into device bitmaps, and their palettes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/test_support.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "anim/state/sequence_state.h"
#include "platform/headless/headless.h"
#include "seqdata/dib_file.h"
#include "support/bmp_builder.h"
#include "support/platform_test.h"
#include "support/saver_window.h"

namespace {

using tovik_test::BmpLayout;
using tovik_test::BuildBmp;

// Ten distinct colours, enough to tell any two indices apart.
const std::vector<uint32_t> Colors = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                      0x00FFFF, 0xFF00FF, 0x808080, 0xC0C0C0, 0x123456};

// Loads frame files made byte by byte and compares the resulting bitmaps, sizes and palettes with
// the description they were built from. Layout describes an image, BuildBmp turns it into bytes,
// Load writes them to disk and calls LoadDIBFile, and ExpectPixels checks the surface against the
// same description. DirectBmp builds the 16- and 32-bit files instead. The loader works on global
// state, Seq and OldPalette, so the order of loads within a test matters. Tests of refused files
// damage a header and then check that the caller's values and the live objects are as before.
class DibFile : public tovik_test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        headless::SetModulePath((TempDir() / "tovik").string());
        window_ = tovik_test::OpenSaverWindow();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null window.
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        // The window's destruction releases every slot and the palettes.
        tovik_test::CloseSaverWindow(window_);
        PlatformTest::TearDown();
    }

    // Loads bytes as a frame file into the next free slot.
    HBITMAP Load(const std::string& bytes, LONG& width, LONG& height, const char* name = "f.bmp") {
        // Loads that give no name overwrite the same f.bmp.
        auto path = TempDir() / name;
        tovik_test::WriteFile(path, bytes);
        Text text = MakeText(path.c_str());
        // Seq.Palette itself is handed over, so a load that succeeds replaces it; width and height
        // come back the same way.
        HBITMAP bitmap = LoadDIBFile(text, window_, Seq.Palette, width, height, true);
        // The increment comes first, so slots are filled from 1. A failed load uses no slot. Once
        // in a slot, the bitmap is released with the window.
        if (bitmap) Seq.Bitmaps[++used_] = bitmap;
        return bitmap;
    }

    // Counts a palette's entries by what RealizePalette returns on a fresh device context. The old
    // palette is selected back before DeleteDC, so the tested one is not left selected in a
    // context that is going away.
    static int PaletteEntries(HPALETTE palette) {
        HDC dc = CreateCompatibleDC(nullptr);
        HPALETTE old = SelectPalette(dc, palette, FALSE);
        int n = static_cast<int>(RealizePalette(dc));
        SelectPalette(dc, old, FALSE);
        DeleteDC(dc);
        return n;
    }

    // The sizes are checked before the pixels, so that At is not asked for a place outside the
    // surface. A fatal failure leaves only this function, and the calling test goes on.
    static void ExpectPixels(HBITMAP bitmap, const BmpLayout& bmp) {
        const platform::Surface* surface = platform::BitmapSurface(bitmap);
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(surface->width, bmp.width);
        ASSERT_EQ(surface->height, bmp.height);
        for (int y = 0; y < bmp.height; ++y)
            for (int x = 0; x < bmp.width; ++x)
                ASSERT_EQ(surface->At(x, y), bmpfile::ColorAt(bmp, x, y))
                    << "pixel " << x << "," << y;
    }

    HWND window_ = nullptr;
    int used_ = 0;
};

BmpLayout Layout(int bits, int width, int height) {
    BmpLayout bmp;
    bmp.bits = bits;
    bmp.width = width;
    bmp.height = height;
    bmp.colors = Colors;
    // The number of colours the depth can index: 2, 16 or 256, and 0 for depths that store colours
    // directly.
    int count = bits > 8 ? 0 : 1 << bits;
    // The lambda is stored in the result and outlives this function, so it copies bits and count.
    bmp.pixel = [bits, count](int x, int y) {
        // The colour changes along both axes: pixel (1,1) is 0x020406 + 0x300000 = 0x320406.
        // Flipped rows or swapped sides would show.
        if (bits > 8) return static_cast<uint32_t>(0x010203 * (x + 1) + 0x300000 * y);
        // The index stays within both the depth and the ten colours: the remainder is by 2 at 1
        // bit and by 10 at 4 and 8 bits. Pixel (2,1) gives 7, so index 7 at 8 bits but 1 at 1 bit.
        return static_cast<uint32_t>((x * 3 + y) % (count < 10 ? count : 10));
    };
    return bmp;
}

TEST_F(DibFile, EachDepthGivesItsPixelsSizeAndPalette) {
    struct Case {
        int bits;
        int width, height;
        int paletteEntries;  // 0: no palette
    };
    // Odd widths force row padding: 13 pixels at 1 bit take 2 bytes, padded to 4. The last case
    // has 300 x 2 x 220 = 132,000 bytes of rows, more than one 32,768-byte piece. The order counts
    // too: a depth without a palette follows one with, so Seq.Palette must be cleared and not
    // merely left unset.
    const Case cases[] = {
        {1, 13, 3, 0}, {4, 7, 5, 16}, {8, 5, 4, 256}, {24, 6, 3, 0},     {8, 1, 1, 256},
        {24, 1, 9, 0}, {16, 7, 3, 0}, {32, 5, 4, 0},  {16, 300, 220, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << "-bit " << c.width << "x" << c.height);
        BmpLayout bmp = Layout(c.bits, c.width, c.height);
        // No file reports -1, so these values show that the load set both sides.
        LONG width = -1, height = -1;
        HBITMAP bitmap = Load(BuildBmp(bmp), width, height);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        ExpectPixels(bitmap, bmp);
        if (c.paletteEntries == 0) {
            EXPECT_EQ(Seq.Palette, nullptr);
        } else {
            ASSERT_NE(Seq.Palette, nullptr);
            EXPECT_EQ(PaletteEntries(Seq.Palette), c.paletteEntries);
        }
    }
    // Only the newest palette lives; the initial one waits in OldPalette.
    EXPECT_EQ(platform::LiveObjects().palettes, 1);
    EXPECT_NE(OldPalette, nullptr);
}

TEST_F(DibFile, LayoutsTodaysWritersProduce) {
    struct Case {
        const char* what;
        int bits;
        int tableEntries;  // written
        uint32_t clrUsed;
        bool topDown;
        const char* signature;
    };
    const Case cases[] = {
        // A full table whatever biClrUsed says: the bits follow the full table.
        {"8-bit, full table, biClrUsed 12", 8, 256, 12, false, "BM"},
        {"4-bit, full table, biClrUsed 10", 4, 16, 10, false, "BM"},
        // A short table with bfOffBits right after it.
        {"8-bit, short table of 12", 8, 12, 12, false, "BM"},
        {"4-bit, short table of 10", 4, 10, 10, false, "BM"},
        {"8-bit, top-down rows", 8, 256, 0, true, "BM"},
        {"24-bit, top-down rows", 24, 0, 0, true, "BM"},
        {"no BM signature", 8, 256, 0, false, "XY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BmpLayout bmp = Layout(c.bits, 9, 4);
        bmp.tableEntries = c.bits == 24 ? -1 : c.tableEntries;
        bmp.clrUsed = c.clrUsed;
        bmp.topDown = c.topDown;
        // The row with "XY" must load like the others: the signature is no condition for reading.
        bmp.signature = c.signature;
        LONG width = 0, height = 0;
        HBITMAP bitmap = Load(BuildBmp(bmp), width, height);
        ASSERT_NE(bitmap, nullptr);
        // Top-down files store the height as a negative number, here -4; the caller gets 4.
        EXPECT_EQ(height, 4) << "a top-down file reports its real height";
        ExpectPixels(bitmap, bmp);
    }
}

TEST_F(DibFile, A256ColourPaletteMadeFromAShortTableIsBlackPastIt) {
    BmpLayout bmp = Layout(8, 4, 4);
    // Layout uses indices below 10, so ten entries cover all the pixels, while the palette made
    // from them still counts 256.
    bmp.tableEntries = 10;
    bmp.clrUsed = 10;
    LONG width = 0, height = 0;
    ASSERT_NE(Load(BuildBmp(bmp), width, height), nullptr);
    EXPECT_EQ(PaletteEntries(Seq.Palette), 256);
}

TEST_F(DibFile, BigFilesReadInPiecesGiveTheSameBitmap) {
    // 200 x 100 at 24 bits: 60,000 bytes of bits, two pieces and a rest.
    BmpLayout bmp = Layout(24, 200, 100);
    std::string bytes = BuildBmp(bmp);
    // Guards the premise: what follows the 14-byte file header must be more than one piece of
    // 32,768 bytes.
    ASSERT_GT(bytes.size(), 32768u + 14u);
    LONG width = 0, height = 0;
    HBITMAP bitmap = Load(bytes, width, height);
    ASSERT_NE(bitmap, nullptr);
    ExpectPixels(bitmap, bmp);
    // Exactly two full pieces and nothing more.
    BmpLayout exact = Layout(8, 8, (2 * 32768 - 40 - 1024) / 8);
    bytes = BuildBmp(exact);
    // 8059 rows of 8 bytes, with 40 bytes of header and 1024 of table, make exactly 65,536. No
    // remainder follows the second piece, and an empty last read must not count as a failure.
    ASSERT_EQ(bytes.size(), 14u + 2 * 32768u);
    bitmap = Load(bytes, width, height);
    ASSERT_NE(bitmap, nullptr);
    ExpectPixels(bitmap, exact);
}

TEST_F(DibFile, AReadOnlyFileLoads) {
    auto path = TempDir() / "ro.bmp";
    BmpLayout bmp = Layout(4, 3, 3);
    tovik_test::WriteFile(path, BuildBmp(bmp));
    // Opening the file for writing as well as reading would fail on this mode for an ordinary
    // user.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    LONG width = 0, height = 0;
    // Called directly, because Load would write the file itself and could not do so once it is
    // read-only.
    HBITMAP bitmap = LoadDIBFile(MakeText(path.c_str()), window_, Seq.Palette, width, height, true);
    ASSERT_NE(bitmap, nullptr);
    // Does by hand what Load does, so that the window's destruction releases this bitmap too.
    Seq.Bitmaps[++used_] = bitmap;
    ExpectPixels(bitmap, bmp);
}

TEST_F(DibFile, FilesThatCannotBeReadGiveZeroAndChangeNothing) {
    const std::string good = BuildBmp(Layout(8, 8, 8));
    struct Case {
        const char* what;
        // A function and not a string, so that a row's bytes are made when its turn comes.
        std::function<std::string()> bytes;
    };
    // Wraps one edit into a maker that applies it to a fresh copy of the good file, so a row
    // differs from a loadable file only in what its name says. The inner lambda copies what it
    // uses, since change is gone by the time it runs.
    auto with = [&](auto change) {
        return [=] {
            std::string b = good;
            change(b);
            return b;
        };
    };
    using tovik_test::Put16;
    using tovik_test::Put32;
    // Offsets count from the start of the file, so the info header's fields lie 14 further on:
    // width 18, height 22, bits per pixel 28, compression 30. The depths 16 and 32 are not refused
    // as such: at 16 bits the 8 rows need 128 bytes and only 64 are there. Height 9 fails in the
    // same way, needing 72.
    const Case cases[] = {
        {"empty file", [] { return std::string(); }},
        {"only part of the file header", [&] { return good.substr(0, 10); }},
        {"shorter than its bfSize", [&] { return good.substr(0, good.size() - 1); }},
        {"bfSize below the headers", with([](std::string& b) { Put32(b, 2, 14 + 39); })},
        {"bfSize 0", with([](std::string& b) { Put32(b, 2, 0); })},
        {"bfSize below 14", with([](std::string& b) { Put32(b, 2, 3); })},
        {"bfSize huge", with([](std::string& b) { Put32(b, 2, 0xFFFFFFFF); })},
        {"biSize below 40", with([](std::string& b) { Put32(b, 14, 12); })},
        {"biSize past the end", with([](std::string& b) { Put32(b, 14, 0x7FFFFFFF); })},
        {"16 bits per pixel", with([](std::string& b) { Put16(b, 28, 16); })},
        {"32 bits per pixel", with([](std::string& b) { Put16(b, 28, 32); })},
        {"0 bits per pixel", with([](std::string& b) { Put16(b, 28, 0); })},
        {"width 0", with([](std::string& b) { Put32(b, 18, 0); })},
        {"height 0", with([](std::string& b) { Put32(b, 22, 0); })},
        {"negative width", with([](std::string& b) { Put32(b, 18, static_cast<uint32_t>(-8)); })},
        {"width past 16384", with([](std::string& b) { Put32(b, 18, 16385); })},
        {"height past 16384", with([](std::string& b) { Put32(b, 22, 100000); })},
        {"height past -16384",
         with([](std::string& b) { Put32(b, 22, static_cast<uint32_t>(-16385)); })},
        {"bits past the end", with([](std::string& b) { Put32(b, 22, 9); })},
        {"colour table past the end",
         [&] { return BuildBmp(Layout(8, 1, 1)).substr(0, 14 + 40 + 100); }},
        {"unknown compression", with([](std::string& b) { Put32(b, 30, 7); })},
        {"RLE4 at 8 bits", with([](std::string& b) { Put32(b, 30, 2); })},
        {"broken RLE8 stream", with([](std::string& b) {
             Put32(b, 30, 1);
             // A run far past the bitmap's last row.
             for (size_t i = 14 + 40 + 1024; i + 1 < b.size(); i += 2) {
                 // In RLE8 the bytes 0, 2 mean a move, and the next two say how far right and up.
                 // Repeated over the 64 bytes of bits they make 16 moves of 0 right and 2 up, 32
                 // rows in a bitmap of 8.
                 b[i] = 0;
                 b[i + 1] = 2;
             }
         })},
        {"garbage", [] { return std::string(5000, '\xA5'); }},
        {"zeros", [] { return std::string(5000, '\0'); }},
    };
    LONG width = 0, height = 0;
    // A good frame comes first, so that there is a palette and a bitmap for a failed load to
    // disturb.
    ASSERT_NE(Load(good, width, height), nullptr);
    HPALETTE palette = Seq.Palette;
    platform::ObjectCounts before = platform::LiveObjects();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Values that no row's file holds, so any write to them shows.
        width = 123;
        height = 456;
        EXPECT_EQ(Load(c.bytes(), width, height), nullptr);
        EXPECT_EQ(width, 123);
        EXPECT_EQ(height, 456);
        EXPECT_EQ(Seq.Palette, palette);
        // The good frame is still alive, so objects are compared with the count before. Memory
        // blocks and files serve only during a load, so those must be back at 0.
        EXPECT_EQ(platform::LiveObjects(), before);
        EXPECT_EQ(platform::LiveGlobalBlocks(), 0);
        EXPECT_EQ(platform::LiveFiles(), 0);
    }
    // A file that cannot be opened, or is a folder, the same.
    for (const char* name : {"missing.bmp", ""}) {
        // The empty name gives the path of the temporary folder itself, the case of a folder in
        // place of a file.
        Text path = MakeText((TempDir() / name).c_str());
        EXPECT_EQ(LoadDIBFile(path, window_, Seq.Palette, width, height, true), nullptr) << name;
    }
    EXPECT_EQ(width, 123);
    EXPECT_EQ(Seq.Palette, palette);
}

TEST_F(DibFile, AFailedAllocationGivesZeroAndChangesNothing) {
    LONG width = 7, height = 8;
    // The pixels alone take 16 x 16 = 256 bytes, so a limit of 64 makes the load's allocation fail
    // although the file is good.
    platform::SetGlobalMemoryLimit(64);
    EXPECT_EQ(Load(BuildBmp(Layout(8, 16, 16)), width, height), nullptr);
    // Lifted before the checks, so the limit does not reach the clean-up.
    platform::SetGlobalMemoryLimit(0);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(Seq.Palette, nullptr);
    EXPECT_EQ(platform::LiveGlobalBlocks(), 0);
}

TEST_F(DibFile, EachNewPaletteReplacesTheOneBefore) {
    LONG width = 0, height = 0;
    ASSERT_NE(Load(BuildBmp(Layout(8, 4, 4)), width, height), nullptr);
    HPALETTE first = Seq.Palette;
    HPALETTE initial = OldPalette;
    ASSERT_NE(initial, nullptr);
    ASSERT_NE(Load(BuildBmp(Layout(4, 4, 4)), width, height), nullptr);
    // The first palette may already be deleted here, so its handle is compared and not used.
    EXPECT_NE(Seq.Palette, first);
    EXPECT_EQ(OldPalette, initial) << "the initial palette is saved only once";
    // The first 8-bit palette was deleted when the 16-colour one took over. The initial palette is
    // not part of this count.
    EXPECT_EQ(platform::LiveObjects().palettes, 1);
    // A 24-bit frame has none: Seq.Palette goes to 0 and the 16-colour
    // palette stays selected; the window's destruction still deletes it.
    ASSERT_NE(Load(BuildBmp(Layout(24, 4, 4)), width, height), nullptr);
    EXPECT_EQ(Seq.Palette, nullptr);
    EXPECT_EQ(platform::LiveObjects().palettes, 1);
}

// A 24-bit file may carry a colour table (biClrUsed entries, a hint for
// palette devices) with bfOffBits right after it: the bits start there, not
// at the table.
TEST_F(DibFile, TwentyFourBitsAfterAColourTableStartAtBfOffBits) {
    BmpLayout bmp = Layout(24, 5, 3);
    bmp.tableEntries = 3;
    bmp.clrUsed = 3;
    bmp.colors = {0x112233, 0x445566, 0x778899};
    std::string bytes = BuildBmp(bmp);
    // Three table entries of 4 bytes put the bits at 66. A reader that started at 54 would take
    // the table for pixels.
    ASSERT_EQ(tovik_test::Get32(bytes, 10), 14u + 40u + 12u);
    LONG width = 0, height = 0;
    HBITMAP bitmap = Load(bytes, width, height);
    ASSERT_NE(bitmap, nullptr);
    ExpectPixels(bitmap, bmp);
    EXPECT_EQ(Seq.Palette, nullptr);

    // Without room for the rows after that table, the file is not laid out
    // so: it reads as before, the bits right after the header.
    BmpLayout plain = Layout(24, 5, 3);
    std::string shortBytes = BuildBmp(plain);
    // Offset 46 is biClrUsed. The header now claims a table of 4 entries, 16 bytes, and bfOffBits
    // agrees with 70. The rows need 3 x 16 = 48 bytes, but only 32 follow offset 70, so the claim
    // cannot hold and the bits are read from 54.
    tovik_test::Put32(shortBytes, 46, 4);
    tovik_test::Put32(shortBytes, 10, 14 + 40 + 16);
    bitmap = Load(shortBytes, width, height);
    ASSERT_NE(bitmap, nullptr);
    ExpectPixels(bitmap, plain);
}

// A 16- or 32-bit file as bytes: a 14-byte file header, an info header of
// headerSize bytes (masks at 40 when given), `gap` bytes, then the rows.
std::string DirectBmp(int bits, DWORD compression, DWORD headerSize, std::vector<uint32_t> masks,
                      int width, int height, const std::vector<uint32_t>& pixels, size_t gap = 0) {
    std::string info(headerSize, '\0');
    tovik_test::Put32(info, 0, headerSize);
    tovik_test::Put32(info, 4, static_cast<uint32_t>(width));
    tovik_test::Put32(info, 8, static_cast<uint32_t>(height));
    tovik_test::Put16(info, 12, 1);
    tovik_test::Put16(info, 14, static_cast<uint16_t>(bits));
    tovik_test::Put32(info, 16, compression);
    std::string extra;
    for (size_t i = 0; i < masks.size(); ++i) {
        // Masks that fit in the header go inside it, as with 108 or 124 bytes. With a 40-byte
        // header they are appended behind it, and bfOffBits moves on by 4 for each.
        if (40 + 4 * i + 4 <= headerSize)
            tovik_test::Put32(info, 40 + 4 * i, masks[i]);
        else
            extra.append(4, '\0'), tovik_test::Put32(extra, extra.size() - 4, masks[i]);
    }
    std::string rows;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Pixels are stored low byte first: 0x7C00 becomes 00 7C.
        for (int b = 0; b < bits / 8; ++b) rows.push_back(static_cast<char>(pixels[i] >> (8 * b)));
        // At the end of a row, zeros fill it up to a multiple of 4 bytes: one 16-bit pixel takes 2
        // bytes and gets 2 more.
        if ((i + 1) % static_cast<size_t>(width) == 0)
            while (rows.size() % 4 != 0) rows.push_back('\0');
    }
    std::string file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    // A 40-byte header with three masks and no gap gives 14 + 40 + 12 = 66.
    const size_t offBits = 14 + info.size() + extra.size() + gap;
    tovik_test::Put32(file, 2, static_cast<uint32_t>(offBits + rows.size()));
    tovik_test::Put32(file, 10, static_cast<uint32_t>(offBits));
    // The gap is filled with 0x77 and not 0, so bits read from too early would give wrong colours.
    return file + info + extra + std::string(gap, '\x77') + rows;
}

// 16- and 32-bit files: their bits start at bfOffBits, they have no
// palette, and the palette of the frame before stays selected.
TEST_F(DibFile, SixteenAndThirtyTwoBitFilesLoad) {
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t topLeft;  // 0xRRGGBB; rows are bottom-up, the second row is the top
    };
    const std::vector<uint32_t> two = {0x0000, 0x7FFF, 0x001F, 0x7C00};  // bottom row, top row
    // The third value of two is the top left pixel: 0x001F is the full low five bits, blue, so
    // 0x0000FF. Without stored masks bfOffBits is 54, which leaves no room for them, and the
    // default 5-5-5 layout applies. Half alpha darkens towards black: red 0xFF at alpha 0x80
    // becomes 0x80. A BI_RGB pixel whose fourth byte is 0 keeps its full colour.
    const Case cases[] = {
        {"16 bits, BI_RGB", DirectBmp(16, BI_RGB, 40, {}, 2, 2, two), 0x0000FF},
        {"16 bits, bit fields after the header",
         DirectBmp(16, BI_BITFIELDS, 40, {0xF800, 0x07E0, 0x001F}, 2, 2, {0, 0, 0xF800, 0}),
         0xFF0000},
        {"16 bits, bit fields marked but not stored (read as BI_RGB)",
         DirectBmp(16, BI_BITFIELDS, 40, {}, 2, 2, two), 0x0000FF},
        {"16 bits, a gap before bfOffBits", DirectBmp(16, BI_RGB, 40, {}, 2, 2, two, 6), 0x0000FF},
        {"32 bits, V4 header",
         DirectBmp(32, BI_BITFIELDS, 108, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 1, 2,
                   {0, 0xFF123456}),
         0x123456},
        {"32 bits, V5 header, half alpha",
         DirectBmp(32, BI_BITFIELDS, 124, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 1, 2,
                   {0, 0x80FF0000}),
         0x800000},
        {"32 bits, BI_RGB, no alpha", DirectBmp(32, BI_RGB, 40, {}, 1, 2, {0, 0x00ABCDEF}),
         0xABCDEF},
    };
    LONG width = 0, height = 0;
    // An 8-bit frame goes first, so that there is a palette which can leave Seq.Palette and yet
    // stay alive.
    ASSERT_NE(Load(BuildBmp(Layout(8, 2, 2)), width, height), nullptr);
    HPALETTE frameBefore = Seq.Palette;
    ASSERT_NE(frameBefore, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        width = height = 0;
        HBITMAP bitmap = Load(c.bytes, width, height);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(height, 2);
        EXPECT_EQ(platform::BitmapSurface(bitmap)->At(0, 0), c.topLeft);
        EXPECT_EQ(Seq.Palette, nullptr);
        EXPECT_EQ(platform::LiveObjects().palettes, 1) << "the 8-bit frame's palette stays";
    }
    // bfOffBits inside the headers, or past the end, reads nothing.
    std::string inside = DirectBmp(16, BI_RGB, 40, {}, 2, 2, two);
    // 53 is one byte short of where the headers end, at 54.
    tovik_test::Put32(inside, 10, 14 + 39);
    std::string past = DirectBmp(16, BI_RGB, 40, {}, 2, 2, two);
    // An offset equal to the file's size leaves no byte for the rows.
    tovik_test::Put32(past, 10, static_cast<uint32_t>(past.size()));
    for (const std::string& bytes : {inside, past}) {
        width = 5;
        EXPECT_EQ(Load(bytes, width, height), nullptr);
        EXPECT_EQ(width, 5);
    }
}

// OS/2 1.x files: a 12-byte header with 16-bit sides and a colour table of
// 3-byte entries; they get no palette.
TEST_F(DibFile, Os2FilesLoadWithoutAPalette) {
    std::string file = "BM" + std::string(12, '\0');
    std::string core(12, '\0');
    tovik_test::Put32(core, 0, 12);
    // The sides are 16-bit fields here: width 3 at offset 4, height 1 at 6, then the planes and 8
    // bits per pixel.
    tovik_test::Put16(core, 4, 3);
    tovik_test::Put16(core, 6, 1);
    tovik_test::Put16(core, 8, 1);
    tovik_test::Put16(core, 10, 8);
    std::string table(3 * 256, '\0');
    // Entries are 3 bytes long, so index 1 begins at byte 3. Read as 0xRRGGBB it is 0x302010.
    table[3] = 0x10, table[4] = 0x20, table[5] = 0x30;  // index 1: blue, green, red
    // Three pixels and one byte of padding. The braces make a string of four characters, the zeros
    // included.
    std::string bits = {0, 1, 1, 0};
    // 14 + 12 + 768 + 4 = 798 bytes; the bits start at 794.
    tovik_test::Put32(file, 2, static_cast<uint32_t>(14 + 12 + table.size() + bits.size()));
    tovik_test::Put32(file, 10, static_cast<uint32_t>(14 + 12 + table.size()));
    LONG width = 0, height = 0;
    HBITMAP bitmap = Load(file + core + table + bits, width, height);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 1);
    const platform::Surface& surface = *platform::BitmapSurface(bitmap);
    EXPECT_EQ(std::vector<uint32_t>(surface.pixels.begin(), surface.pixels.end()),
              (std::vector<uint32_t>{0, 0x302010, 0x302010}));
    EXPECT_EQ(Seq.Palette, nullptr);
}

// A 60-byte RLE8 file whose header claims 16384x4096 would take a 256 MiB
// bitmap for a stream that can paint a few thousand pixels: it reads as
// unloadable.
TEST_F(DibFile, AShortRunLengthFileCannotClaimAHugeBitmap) {
    // A budget of 1 GiB would admit the 256 MiB bitmap, so the refusal must come from comparing
    // the claimed size with the stream.
    platform::SetBitmapBudgetForTest(uint64_t{1} << 30);
    BmpLayout bmp = Layout(8, 2, 1);
    bmp.tableEntries = 1;
    bmp.clrUsed = 1;
    // Keeps the headers and a single table entry, 58 bytes, and drops the uncompressed row.
    std::string bytes = BuildBmp(bmp).substr(0, 14 + 40 + 4);
    tovik_test::Put32(bytes, 18, 16384);
    tovik_test::Put32(bytes, 22, 4096);
    tovik_test::Put32(bytes, 30, BI_RLE8);
    // The length is given because the text begins with a zero byte, at which a plain literal would
    // end.
    bytes += std::string("\x00\x01", 2);  // the end of the bitmap
    // Written last, since the end marker has just changed the file's length.
    tovik_test::Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    ASSERT_EQ(bytes.size(), 60u);
    LONG width = 1, height = 1;
    EXPECT_EQ(Load(bytes, width, height), nullptr);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(platform::LiveObjects().bitmaps, 0);
}

// Frames past the budget of all bitmaps together read as unloadable, with
// nothing changed; the frames before them stay.
TEST_F(DibFile, FramesPastTheMemoryBudgetAreUnloadable) {
    // Room for three 64 x 64 bitmaps at 4 bytes a pixel, 49,152 bytes, and 100 to spare. The
    // fourth needs 16,384. The budget counts the bitmap's pixels and not the 8-bit file's, or a
    // fourth frame would still fit.
    platform::SetBitmapBudgetForTest(3 * 64 * 64 * 4 + 100);
    const std::string frame = BuildBmp(Layout(8, 64, 64));
    LONG width = 0, height = 0;
    for (int i = 0; i < 3; ++i) ASSERT_NE(Load(frame, width, height), nullptr) << i;
    HPALETTE palette = Seq.Palette;
    width = height = 7;
    EXPECT_EQ(Load(frame, width, height), nullptr);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(Seq.Palette, palette);
    // The refused frame must not push out an earlier one to make room.
    EXPECT_EQ(platform::LiveObjects().bitmaps, 3);
    EXPECT_EQ(platform::LiveObjects().palettes, 1);
}

}  // namespace
