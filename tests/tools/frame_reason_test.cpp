// Why tovik-check says a frame is not shown: its reason is the saver's own
// loader's decision. A file the loader lays out reaches the platform's
// decoders, and is given no loader reason; a file it turns away never reaches
// them, and is always given one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/test_support.h"
#include "seqdata/dib_file.h"
#include "support/bmp_builder.h"
#include "support/platform_test.h"
#include "support/saver_window.h"
#include "tools/check/frame_file.h"

namespace {

using tovik_test::BmpLayout;

std::string Bytes(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

BmpLayout Layout(int bits, int width = 8, int height = 4) {
    BmpLayout bmp;
    bmp.bits = bits;
    bmp.width = width;
    bmp.height = height;
    bmp.colors = {0x000000, 0xFFFFFF};
    bmp.pixel = [bits](int x, int y) -> uint32_t {
        return bits > 8 ? 0x102030u * static_cast<uint32_t>(x + y) : (x + y) % 2;
    };
    return bmp;
}

std::string Sound24() {
    return tovik_test::BuildBmp(Layout(24));
}

// A sound 24-bit file with one field changed.
std::string With16(size_t at, uint16_t value) {
    std::string bytes = Sound24();
    tovik_test::Put16(bytes, at, value);
    return bytes;
}
std::string With32(size_t at, uint32_t value, const std::string& from = Sound24()) {
    std::string bytes = from;
    tovik_test::Put32(bytes, at, value);
    return bytes;
}

// A 24-bit file whose bfSize leaves out its last row.
std::string RowShort() {
    std::string bytes = Sound24();
    bytes.resize(bytes.size() - 24);
    tovik_test::Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

// A 24-bit file of headers and no pixels.
std::string HeadersOnly() {
    std::string bytes = Sound24().substr(0, 54);
    tovik_test::Put32(bytes, 2, 54);
    return bytes;
}

// A 16-bit file whose bfOffBits points into its header.
std::string BitsInHeader() {
    return With32(10, 30, tovik_test::BuildBmp(Layout(16)));
}

// A short colour table that biClrUsed does not announce.
std::string UnannouncedShortTable() {
    BmpLayout bmp = Layout(8);
    bmp.tableEntries = 2;
    return tovik_test::BuildBmp(bmp);
}

// A short colour table that biClrUsed announces, with bfOffBits after it.
std::string AnnouncedShortTable() {
    BmpLayout bmp = Layout(8);
    bmp.tableEntries = 2;
    bmp.clrUsed = 2;
    return tovik_test::BuildBmp(bmp);
}

std::string Png() {
    return tovik_test::ReadFile(TOVIK_SOURCE_DIR "/tests/fixtures/images/png_rgb.png");
}

std::string PngOfWidth(uint32_t width) {
    std::string png = Png();
    for (int i = 0; i < 4; ++i) png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    return png;
}

std::string Os2(int bits) {
    return Bytes(bmpfile::EncodeOs2File(Layout(bits)));
}

// An OS/2 1.x file of a depth it cannot have.
std::string Os2Depth2() {
    std::string bytes = Os2(8);
    tovik_test::Put16(bytes, 24, 2);
    return bytes;
}

struct Row {
    const char* name;
    std::function<std::string()> bytes;  // the file; none for a missing file
    FrameVerdict verdict;
    // In the checker's reason; empty: the file is shown, and no reason given.
    const char* reason;
    std::size_t memoryLimit = 0;  // the global memory the row's platform has
};

class FrameReasons : public tovik_test::PlatformTest {};

TEST_F(FrameReasons, AreTheLoadersOwnDecision) {
    const Row rows[] = {
        {"a sound 24-bit file", Sound24, FrameLaidOut, ""},
        {"a short colour table biClrUsed announces", AnnouncedShortTable, FrameLaidOut, ""},
        {"a sound OS/2 1.x file", [] { return Os2(8); }, FrameLaidOut, ""},
        {"a sound 16-bit V4 file", [] { return Bytes(bmpfile::EncodeV4File(Layout(16))); },
         FrameLaidOut, ""},
        {"a sound RLE8 file", [] { return Bytes(bmpfile::EncodeRleFile(Layout(8))); }, FrameLaidOut,
         ""},
        {"a sound PNG file", Png, FrameLaidOut, ""},
        // Laid out, and refused by the decoders, who say why.
        {"two planes", [] { return With16(26, 2); }, FrameLaidOut, "biPlanes is 2, not 1"},
        {"a missing file", nullptr, FrameNotOpened, "cannot be read"},
        {"10 bytes", [] { return Sound24().substr(0, 10); }, FrameNoFileHeader,
         "a file of 10 bytes, too short for a bitmap's headers"},
        {"cut short", [] { return Sound24().substr(0, 100); }, FrameCutShort,
         "truncated at 100 of 150 bytes (its header's bfSize)"},
        {"cut short after its file header", [] { return Sound24().substr(0, 16); }, FrameCutShort,
         "truncated at 16 of 150 bytes (its header's bfSize)"},
        {"a GIF", [] { return std::string("GIF89a\x08\x00\x04\x00\xF0\x00\x00", 13) + "...."; },
         FrameCutShort, "it is a GIF; the saver reads BMP and PNG frames"},
        {"bfSize below the smallest headers", [] { return With32(2, 20); }, FrameSizeTooSmall,
         "its header's bfSize of 20 bytes is too small for a bitmap"},
        {"bfSize below the info header", [] { return With32(2, 40); }, FrameSizeTooSmall,
         "its header's bfSize of 40 bytes is too small for a bitmap"},
        {"no memory for the bytes", Sound24, FrameNoMemory,
         "its header's bfSize of 150 bytes is more memory than the saver can have", 64},
        {"a 20-byte header", [] { return With32(14, 20); }, FrameHeaderSize,
         "(biSize 20 is no header the reader knows)"},
        {"2 bits", [] { return With16(28, 2); }, FrameDepth,
         "2-bit, uncompressed, 0-colour table (the reader takes 1, 4, 8, 16, 24 and 32 bits)"},
        {"an OS/2 1.x file of 2 bits", Os2Depth2, FrameDepth,
         "(with an OS/2 1.x header the reader takes 1, 4, 8 and 24 bits)"},
        {"a width past 16384", [] { return With32(18, 20000); }, FrameWidth,
         "(its width of 20000 pixels is not 1 to 16384)"},
        {"a PNG 16385 pixels wide", [] { return PngOfWidth(16385); }, FrameWidth,
         "(its width is 0 or past 16384 pixels)"},
        {"a height past 16384", [] { return With32(22, 16385); }, FrameHeight,
         "(its height of 16385 rows is not 1 to 16384, either way up)"},
        {"RLE8 at 24 bits", [] { return With32(30, BI_RLE8); }, FrameCompression,
         "(the reader does not take RLE8 at 24 bits)"},
        {"bfOffBits inside the header", BitsInHeader, FrameBitsInHeaders,
         "(its bfOffBits of 30 points inside its headers and masks)"},
        {"headers and no pixels", HeadersOnly, FrameNoBits,
         "its pixels would start at byte 54, at or past the end of the 54 bytes"},
        {"a row short", RowShort, FrameRowsShort,
         "its pixel rows need 96 bytes, only 72 follow the headers"},
        {"a short colour table biClrUsed does not announce", UnannouncedShortTable, FrameNoBits,
         "its colour table holds 2 entries and biClrUsed says 0"},
        {"a PNG of its signature alone", [] { return Png().substr(0, 20); }, FramePngShort,
         "(too short for its image header)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh platform for each file: no refusal left from the one before.
        headless::Reset();
        headless::SetModulePath((TempDir() / "tovik").string());
        const std::string path = (TempDir() / "frame.bmp").string();
        std::filesystem::remove(path);
        if (row.bytes) tovik_test::WriteFile(path, row.bytes());
        HWND window = tovik_test::OpenSaverWindow();
        ASSERT_NE(window, nullptr);
        platform::SetGlobalMemoryLimit(row.memoryLimit);

        const check::FrameFileFacts facts = check::DescribeFrameFile(path);
        EXPECT_EQ(facts.verdict, row.verdict);
        // The loader's decision as the platform sees it: the decoders are
        // given the bits (and make a bitmap, or say why not) exactly when the
        // file is laid out.
        HPALETTE palette = 0;
        LONG width = 0, height = 0;
        HBITMAP bitmap = LoadDIBFile(MakeText(path.c_str()), window, palette, width, height, false);
        const bool decoded = bitmap != 0 || !platform::LastBitmapRefusal().empty();
        EXPECT_EQ(decoded, facts.verdict == FrameLaidOut);
        const std::string reason = check::FrameRefusal(path, facts, "frame.bmp", window);
        EXPECT_EQ(reason.empty(), bitmap != 0) << reason;
        EXPECT_EQ(reason.empty(), std::string(row.reason).empty()) << reason;
        EXPECT_NE(reason.find(row.reason), std::string::npos) << reason;
        if (bitmap) DeleteObject(bitmap);
        tovik_test::CloseSaverWindow(window);
    }
}

}  // namespace
