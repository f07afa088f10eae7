// Bitmap files written by an outside encoder (ImageMagick, Netpbm) load with
// the pixels of the images they were made from, so that our reader and our
// own test writer cannot be wrong in the same way.
#include <gtest/gtest.h>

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

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, top-down
};

// A plain-text PPM (P3) with a maximum of 255.
Image ReadPpm(const std::string& path) {
    std::ifstream in(path);
    std::string magic;
    int max = 0;
    Image image;
    in >> magic >> image.width >> image.height >> max;
    EXPECT_EQ(magic, "P3");
    EXPECT_EQ(max, 255);
    for (int i = 0; i < image.width * image.height; ++i) {
        int r = 0, g = 0, b = 0;
        in >> r >> g >> b;
        image.pixels.push_back(static_cast<uint32_t>(r << 16 | g << 8 | b));
    }
    EXPECT_TRUE(in) << path;
    return image;
}

class DibFixtures : public tovik_test::PlatformTest {};

TEST_F(DibFixtures, OutsideEncodersFilesGiveTheirSourcePixels) {
    struct Case {
        const char* file;
        const char* source;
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
        Seq.Bitmaps[++slot] = bitmap;
        EXPECT_EQ(width, expected.width);
        EXPECT_EQ(height, expected.height);
        EXPECT_EQ(Seq.Palette != nullptr, c.paletteEntries != 0);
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
    tovik_test::CloseSaverWindow(window);
}

}  // namespace
