// Bitmap files written by an outside encoder (ImageMagick, Netpbm) load with
// the pixels of the images they were made from, so that our reader and our
// own test writer cannot be wrong in the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/test_support.h"
#include "anim/state/sequence_state.h"
#include "platform/headless/headless.h"
#include "seqdata/dib_file.h"
#include "support/platform_test.h"
#include "support/saver_window.h"

namespace {

// Carries the expected side of each comparison: ReadPpm fills it from a reference text file, and
// ExpectPixels checks a loaded bitmap against it, size first and then pixel by pixel. Each test
// sets the module path, opens a saver window, loads bitmaps through the program's own loader with
// Seq.Palette as the palette, and closes the window at the end.
struct Image {
    // A file that cannot be opened leaves both at 0, so ReadPpm adds no pixels and its EXPECT
    // checks report the failure.
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, top-down
};

// A plain-text PPM (P3) with a maximum of 255, or of 65535, whose samples
// are then rounded to 8 bits.
Image ReadPpm(const std::string& path) {
    std::ifstream in(path);
    std::string magic;
    int max = 0;
    Image image;
    in >> magic >> image.width >> image.height >> max;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns an
    // Image.
    EXPECT_EQ(magic, "P3");
    EXPECT_TRUE(max == 255 || max == 65535) << path;
    // Adding half the divisor rounds to nearest: 32767 gives 127, 32768 gives 128 and 65535 gives
    // 255. The largest sum, 16744192, fits in an int.
    auto eight = [max](int v) { return max == 255 ? v : (v * 255 + 32767) / 65535; };
    // A short file still gives width * height pixels, with zeros for the samples that could not be
    // read, so the indexing in ExpectPixels stays in range.
    for (int i = 0; i < image.width * image.height; ++i) {
        int r = 0, g = 0, b = 0;
        in >> r >> g >> b;
        image.pixels.push_back(static_cast<uint32_t>(eight(r) << 16 | eight(g) << 8 | eight(b)));
    }
    // Fails if a sample was missing or unreadable. Reaching the end of the file right after the
    // last number is no failure.
    EXPECT_TRUE(in) << path;
    return image;
}

// A failed ASSERT returns from this function alone, so the calling test goes on. The size checks
// come first because the pixel loop indexes both images by the expected size.
void ExpectPixels(HBITMAP bitmap, const Image& expected) {
    const platform::Surface* surface = platform::BitmapSurface(bitmap);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->width, expected.width);
    ASSERT_EQ(surface->height, expected.height);
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            ASSERT_EQ(surface->At(x, y),
                      expected.pixels[static_cast<size_t>(y * expected.width + x)])
                << "pixel " << x << "," << y;
}

class DibFixtures : public tovik_test::PlatformTest {};

TEST_F(DibFixtures, OutsideEncodersFilesGiveTheirSourcePixels) {
    struct Case {
        const char* file;
        const char* source;
        // Tested for zero or not zero; the count itself is not compared.
        int paletteEntries;
    };
    const Case cases[] = {
        {"pal1_bw.bmp", "pal1_bw.ppm", 0},    {"pal1_color.bmp", "pal1_color.ppm", 0},
        {"pal4.bmp", "pal4.ppm", 16},         {"pal8.bmp", "pal8.ppm", 256},
        {"rle8.bmp", "rle8.ppm", 256},        {"rgb24.bmp", "rgb24.ppm", 0},
        {"pal8_netpbm.bmp", "pal8.ppm", 256},
    };
    const std::string folder = std::string(TOVIK_SOURCE_DIR) + "/tests/fixtures/bmp/";
    headless::SetModulePath((TempDir() / "tovik").string());
    HWND window = tovik_test::OpenSaverWindow();
    ASSERT_NE(window, nullptr);
    int slot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Image expected = ReadPpm(folder + c.source);
        LONG width = 0, height = 0;
        HBITMAP bitmap = LoadDIBFile(MakeText((folder + c.file).c_str()), window, Seq.Palette,
                                     width, height, true);
        ASSERT_NE(bitmap, nullptr);
        // The bitmap is stored in Seq and not deleted here, unlike in the next test. The increment
        // comes first, so the seven files take slots 1 to 7.
        Seq.Bitmaps[++slot] = bitmap;
        EXPECT_EQ(width, expected.width);
        EXPECT_EQ(height, expected.height);
        // The order of the cases adds to this check: rgb24.bmp follows three files with palettes,
        // so a palette left over from rle8.bmp would fail it.
        EXPECT_EQ(Seq.Palette != nullptr, c.paletteEntries != 0);
        ExpectPixels(bitmap, expected);
    }
    tovik_test::CloseSaverWindow(window);
}

// Today's formats, written by ImageMagick: each gives, pixel for pixel,
// ImageMagick's own decoding composited onto black, has no palette, and
// reads the same from memory as from its file.
TEST_F(DibFixtures, TodaysFormatsGiveWhatImageMagickDecodes) {
    const char* const files[] = {
        "v5_argb32.bmp",           "v5_rgb565.bmp",         "v5_rgb555.bmp",
        "bmp3_argb32.bmp",         "bmp3_rgb555.bmp",       "bmp3_rgb24.bmp",
        "bmp2_rgb24.bmp",          "bmp2_pal8.bmp",         "bmp2_pal4.bmp",
        "bmp2_pal1.bmp",           "png_rgb.png",           "png_rgba.png",
        "png_rgba_interlaced.png", "png_rgb16.png",         "png_rgba16.png",
        "png_palette.png",         "png_palette_alpha.png", "png_rgb_trns.png",
        "png_gray8.png",           "png_gray4.png",         "png_gray2_interlaced.png",
        "png_gray1.png",           "png_gray_alpha.png",
    };
    const std::filesystem::path folder =
        std::filesystem::path(TOVIK_SOURCE_DIR) / "tests/fixtures/images";
    headless::SetModulePath((TempDir() / "tovik").string());
    HWND window = tovik_test::OpenSaverWindow();
    ASSERT_NE(window, nullptr);
    for (const char* file : files) {
        SCOPED_TRACE(file);
        std::filesystem::path reference = folder / file;
        // Swaps the last extension alone: png_rgba.png is compared with png_rgba.ref.ppm.
        reference.replace_extension(".ref.ppm");
        Image expected = ReadPpm(reference.string());
        LONG width = 0, height = 0;
        HBITMAP bitmap = LoadDIBFile(MakeText((folder / file).c_str()), window, Seq.Palette, width,
                                     height, true);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(width, expected.width);
        EXPECT_EQ(height, expected.height);
        // Holds for bmp2_pal8.bmp and bmp2_pal4.bmp too, although the test above expects a palette
        // for pal8.bmp and pal4.bmp.
        EXPECT_EQ(Seq.Palette, nullptr);
        ExpectPixels(bitmap, expected);
        DeleteObject(bitmap);

        // Binary mode keeps the bytes as they are on systems that translate line ends in text
        // mode.
        std::ifstream in(folder / file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Cleared so that the sizes left by the load from the file cannot satisfy the check after
        // the load from memory.
        width = height = 0;
        HBITMAP fromMemory = LoadDIBImage(reinterpret_cast<const BYTE*>(bytes.data()),
                                          static_cast<DWORD>(bytes.size()), window, Seq.Palette,
                                          width, height, true);
        ASSERT_NE(fromMemory, nullptr);
        EXPECT_EQ(width, expected.width);
        ExpectPixels(fromMemory, expected);
        DeleteObject(fromMemory);
    }
    tovik_test::CloseSaverWindow(window);
}

// A PNG file is known by its first bytes, whatever it is called.
TEST_F(DibFixtures, APngNamedAsABitmapLoads) {
    const std::filesystem::path folder =
        std::filesystem::path(TOVIK_SOURCE_DIR) / "tests/fixtures/images";
    // Throws if the copy fails or the target exists, so the test cannot go on with some other
    // file.
    std::filesystem::copy_file(folder / "png_rgba.png", TempDir() / "FRAME01.BMP");
    headless::SetModulePath((TempDir() / "tovik").string());
    HWND window = tovik_test::OpenSaverWindow();
    ASSERT_NE(window, nullptr);
    LONG width = 0, height = 0;
    HBITMAP bitmap = LoadDIBFile(MakeText((TempDir() / "FRAME01.BMP").c_str()), window, Seq.Palette,
                                 width, height, true);
    ASSERT_NE(bitmap, nullptr);
    Seq.Bitmaps[1] = bitmap;
    // The same reference that the test above uses for png_rgba.png, so a difference here comes
    // from the file's new name or place.
    Image expected = ReadPpm((folder / "png_rgba.ref.ppm").string());
    ExpectPixels(bitmap, expected);
    tovik_test::CloseSaverWindow(window);
}

}  // namespace
