// tovik-record --gif: the animated picture of a run, read back with giflib
// and compared with the recorder's own PNG pictures of the same passes.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/platform_test.h"
#include "support/png_picture.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

using tovik_test::Picture;
using tovik_test::ReadPng;

struct Gif {
    std::vector<Picture> pictures;  // each as a viewer shows it
    std::vector<int> delays;        // hundredths of a second
};

// Plays the GIF: each image drawn over the picture before (the recorder
// never asks for anything to be disposed of).
Gif ReadGif(const fs::path& path) {
    Gif gif;
    int error = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &error);
    if (!file) return gif;
    if (DGifSlurp(file) == GIF_OK) {
        Picture canvas;
        canvas.width = file->SWidth;
        canvas.height = file->SHeight;
        canvas.pixels.assign(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height),
                             0);
        for (int i = 0; i < file->ImageCount; ++i) {
            const SavedImage& image = file->SavedImages[i];
            const GifImageDesc& d = image.ImageDesc;
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : file->SColorMap;
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    const GifColorType c =
                        map->Colors[image.RasterBits[static_cast<size_t>(y * d.Width + x)]];
                    canvas
                        .pixels[static_cast<size_t>(d.Top + y) * static_cast<size_t>(canvas.width) +
                                static_cast<size_t>(d.Left + x)] =
                        uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue;
                }
            gif.pictures.push_back(canvas);
            GraphicsControlBlock control{};
            DGifSavedExtensionToGCB(file, i, &control);
            gif.delays.push_back(control.DelayTime);
        }
    }
    DGifCloseFile(file, &error);
    return gif;
}

int Channel(uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
}

class RecorderGif : public tovik_test::PlatformTest {};

// The bundled demo from a seed that plays the coin and the ghost (at most 256
// colours, shown exactly) and then the 24-bit planet (thousands, which GIF
// cannot hold in one picture). Where a picture has at most 256 colours, the
// GIF shows it pixel for pixel; beyond that, each picture's colours are
// chosen by median cut, black stays exactly black, and the rest is near:
// about one level in 256 on average, and no pixel more than 16 off (the
// demo's planet gives 1.2 and 8).
TEST_F(RecorderGif, ShowsThePicturesOfTheRecorderAtTheSamePasses) {
    const long every = 25, passes = 600;
    const fs::path out = TempDir() / "png";
    const fs::path gifFile = TempDir() / "demo.gif";
    tovik_test::ToolResult r = tovik_test::RunTool(
        TOVIK_RECORD_EXE, "--home " + tovik_test::Quoted(TOVIK_BINARY_DIR) +
                              " --screen 640x360 --seed 1 --passes " + std::to_string(passes) +
                              " --png-every " + std::to_string(every) + " --out " + out.string() +
                              " --gif " + gifFile.string() + " --every " + std::to_string(every));
    ASSERT_EQ(r.code, 0) << r.output;
    const Gif gif = ReadGif(gifFile);
    ASSERT_EQ(gif.pictures.size(), static_cast<size_t>(passes / every));
    int exact = 0, near = 0;
    for (size_t i = 0; i < gif.pictures.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "pass-%06ld.png", static_cast<long>(i + 1) * every);
        const Picture png = ReadPng(out / name);
        const Picture& shown = gif.pictures[i];
        ASSERT_EQ(png.width, shown.width) << name;
        ASSERT_EQ(png.pixels.size(), shown.pixels.size()) << name;
        // Every pass draws a frame and waits the sequence's Speed, 30 ms.
        EXPECT_EQ(gif.delays[i], static_cast<int>(30 * every / 10)) << name;
        const std::set<uint32_t> colours(png.pixels.begin(), png.pixels.end());
        if (colours.size() <= 256) {
            ++exact;
            EXPECT_TRUE(png.pixels == shown.pixels) << name << " differs from the GIF";
            continue;
        }
        ++near;
        long total = 0, counted = 0;
        int worst = 0;
        for (size_t p = 0; p < png.pixels.size(); ++p) {
            const uint32_t a = png.pixels[p], b = shown.pixels[p];
            ASSERT_EQ(a == 0, b == 0) << name << ": black is kept exactly, pixel " << p;
            if (a == 0) continue;
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(Channel(a, shift) - Channel(b, shift));
                total += d;
                worst = std::max(worst, d);
            }
            ++counted;
        }
        EXPECT_LE(static_cast<double>(total) / static_cast<double>(3 * counted), 2.0) << name;
        EXPECT_LE(worst, 16) << name;
    }
    // Both kinds of picture were seen.
    EXPECT_GT(exact, 0);
    EXPECT_GT(near, 0);
}

TEST_F(RecorderGif, SaysWhatIsWrongWithItsOptions) {
    tovik_test::ToolResult r = tovik_test::RunTool(TOVIK_RECORD_EXE, "--every 2");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.output.find("--every needs --gif FILE"), std::string::npos) << r.output;
    r = tovik_test::RunTool(TOVIK_RECORD_EXE, "--gif /nonexistent/folder/a.gif --passes 1");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.output.find("cannot write --gif /nonexistent/folder/a.gif"), std::string::npos)
        << r.output;
}

}  // namespace
