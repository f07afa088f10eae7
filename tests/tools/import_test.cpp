// tovik-import: art made by ImageMagick (an animated GIF, a sprite sheet, a
// folder of PNG frames) becomes a sequence that the checker accepts and the
// real saver shows frame for frame, composed on black, at the art's pace.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/platform_test.h"
#include "support/png_picture.h"
#include "support/tool_run.h"
#include "tests/tools/gif_writing.h"
#include "tests/tools/import_session.h"

namespace {

namespace fs = std::filesystem;
using tovik_test::Picture;
using tovik_test::ReadPng;
using Result = tovik_test::ToolResult;
using tovik_test::ImageData;
using tovik_test::Le16;

// A GIF of `frames` frames of one white pixel at the top left of a canvas
// of width x height, each shown for `delay` hundredths of a second: a tiny
// file that can claim a large canvas or a long run of long delays.
std::string PixelGif(int width, int height, int frames, int delay) {
    std::string gif = "GIF89a" + Le16(width) + Le16(height);
    // A global table of two colours, white first.
    gif += std::string("\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00", 9);
    for (int i = 0; i < frames; ++i) {
        gif += std::string("\x21\xF9\x04\x00", 4) + Le16(delay) + std::string("\x00\x00", 2);
        gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        // Minimum code size 2; the codes clear, 0, end.
        gif += std::string("\x02\x02\x44\x01\x00", 5);
    }
    return gif + ";";
}

// A GIF of a 1x1 canvas whose frames are images of width x height in one
// colour, each compressed as a GIF encoder does (LZW, the string table
// growing to its 4096 codes and then kept): a gigapixel image takes about
// 400 KB.
std::string FlatImagesGif(int width, int height, int frames) {
    std::string gif = "GIF89a" + Le16(1) + Le16(1);
    // A global table of four colours (minimum code size 2), red first.
    gif += std::string("\x81\x00\x00\xFF\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 15);
    for (int f = 0; f < frames; ++f) {
        gif += std::string("\x21\xF9\x04\x00\x08\x00\x00\x00", 8);
        gif += "\x2C" + Le16(0) + Le16(0) + Le16(width) + Le16(height) + std::string(1, '\0');
        ImageData data;
        // The code widths as the decoder follows them: it widens its codes
        // once the codes it has read pass the table's size.
        int codeBits = 3, limit = 8, running = 6;
        auto emit = [&](int code) {
            data.Put(code, codeBits);
            if (running < 4097 && ++running > limit && codeBits < 12) {
                ++codeBits;
                limit <<= 1;
            }
        };
        data.Put(4, 3);  // clear
        // The string table holds runs of colour 0: code 4 + n is a run of n.
        long long left = static_cast<long long>(width) * height;
        int next = 6;  // the next code the table gives
        while (left > 0) {
            const long long longest = next > 6 ? next - 5 : 1;
            const long long run = std::min(left, longest);
            emit(run == 1 ? 0 : static_cast<int>(4 + run));
            left -= run;
            if (left > 0 && next <= 4095) ++next;
        }
        emit(5);  // end
        gif += data.Blocks(2);
    }
    return gif + ";";
}

// One image of a GIF that ComposedGif writes: its rectangle, its own table
// of four colours, and its delay in hundredths of a second (-1: no graphics
// control at all, as a picture drawn in several images is often written).
struct GifImage {
    int left, top, width, height;
    std::array<std::uint32_t, 4> colours;
    int delay;
};

// A GIF of width x height whose images each draw their rectangle in all
// four colours of their own table (a stripe pattern), over a canvas whose
// global table is black; with loops, the NETSCAPE2.0 extension that makes
// browsers loop it.
std::string ComposedGif(int width, int height, const std::vector<GifImage>& images, bool loops) {
    std::string gif = "GIF89a" + Le16(width) + Le16(height);
    gif += std::string("\x80\x00\x00\x00\x00\x00\x00\x00\x00", 9);
    if (loops) gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const GifImage& image : images) {
        if (image.delay >= 0)
            gif +=
                std::string("\x21\xF9\x04\x00", 4) + Le16(image.delay) + std::string("\x00\x00", 2);
        // A local table of four colours.
        gif += "\x2C" + Le16(image.left) + Le16(image.top) + Le16(image.width) +
               Le16(image.height) + "\x81";
        for (std::uint32_t c : image.colours) {
            gif += static_cast<char>(c >> 16 & 0xFF);
            gif += static_cast<char>(c >> 8 & 0xFF);
            gif += static_cast<char>(c & 0xFF);
        }
        // Minimum code size 2, codes of 3 bits: a clear code before every
        // two pixels keeps the string table from growing past them.
        ImageData data;
        for (int p = 0; p < image.width * image.height; ++p) {
            if (p % 2 == 0) data.Put(4, 3);
            data.Put((p % image.width + p / image.width) % 4, 3);
        }
        data.Put(5, 3);
        gif += data.Blocks(2);
    }
    return gif + ";";
}

class Import : public tovik_test::ImportSession {
protected:
    Result Run(const std::string& arguments) { return Tool(TOVIK_IMPORT_EXE, arguments); }
    // ImageMagick, in the test's folder.
    void Magick(const std::string& command) { Shell(command); }
    std::vector<fs::path> Expected(const std::string& prefix, int count) {
        return Numbered(prefix, count);
    }
    void ExpectShownFrameForFrame(const std::string& name, const std::vector<fs::path>& frames,
                                  int delay);
};

// Checked, recorded pass by pass: the picture of pass p holds, at the
// sprite's place, frame p of the art on black within a margin of three steps
// (step 4), and each frame stays for the art's delay.
void Import::ExpectShownFrameForFrame(const std::string& name, const std::vector<fs::path>& frames,
                                      int delay) {
    const fs::path home = TempDir() / "home";
    Result check = Tool(TOVIK_CHECK_EXE, "--home " + home.string() + " --sequence " + name);
    EXPECT_EQ(check.code, 0) << check.output;

    auto values = Values(home / "Tovik" / (name + ".seq"));
    const int speed = std::stoi(values["Index.Speed"]);
    const std::string effect = values[name + ".Effect"];
    ASSERT_EQ(effect.substr(0, 5), "Spin|") << effect;
    const int hold = std::stoi(effect.substr(5, effect.find('|', 5) - 5));
    EXPECT_EQ(speed * (hold - 1), delay) << "Speed=" << speed << ", Effect=" << effect;
    EXPECT_EQ(values[name + ".Items"], std::to_string(frames.size()));

    const int passes = static_cast<int>(frames.size()) + 2;
    const fs::path out = TempDir() / ("record-" + name);
    const fs::path trace = TempDir() / ("trace-" + name + ".csv");
    Result record = Tool(TOVIK_RECORD_EXE, "--home " + home.string() + " --sequence " + name +
                                               " --screen 320x240 --passes " +
                                               std::to_string(passes) + " --png-every 1 --out " +
                                               out.string() + " --trace " + trace.string());
    ASSERT_EQ(record.code, 0) << record.output;
    std::istringstream rows(tovik_test::ReadFile(trace));
    std::string row;
    std::getline(rows, row);  // the header: pass,x,y,...,cur_frame (column 8)
    int drawn = 1;            // the frame that pass draws
    const int margin = 12;
    for (int pass = 1; pass <= passes && std::getline(rows, row); ++pass) {
        std::vector<long long> column;
        std::istringstream fields(row);
        for (std::string field; std::getline(fields, field, ',');)
            column.push_back(std::stoll(field));
        const int x = static_cast<int>(column[1]), y = static_cast<int>(column[2]);
        const Picture art = ReadPng(frames[static_cast<size_t>(drawn - 1)]);
        char file[32];
        std::snprintf(file, sizeof file, "pass-%06d.png", pass);
        const Picture screen = ReadPng(out / file);
        ASSERT_GT(art.width, 0);
        ASSERT_EQ(screen.width, 320);
        ASSERT_TRUE(x >= 0 && y >= 0 && x + art.width + 2 * margin <= 320 &&
                    y + art.height + 2 * margin <= 240)
            << "pass " << pass << " at (" << x << ", " << y << ")";
        int wrong = 0;
        for (int v = 0; v < art.height + 2 * margin; ++v)
            for (int u = 0; u < art.width + 2 * margin; ++u) {
                const bool inside =
                    u >= margin && v >= margin && u < art.width + margin && v < art.height + margin;
                const uint32_t want = inside ? art.At(u - margin, v - margin) : 0;
                if (screen.At(x + u, y + v) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << name << ": pass " << pass << " should show frame " << drawn
                            << " at (" << x << ", " << y << ")";
        drawn = static_cast<int>(column[7]);
    }
}

TEST_F(Import, MakesARunningSequenceOfAnAnimatedGif) {
    // Twelve frames of 80 ms: a ball rolling across a transparent canvas that
    // the frames fill edge to edge, optimised by ImageMagick into the frames'
    // own rectangles with disposal.
    std::string frames;
    for (int k = 0; k < 12; ++k)
        frames += " \\( -size 54x21 xc:none -fill 'rgb(" + std::to_string(20 * k) + ",200," +
                  std::to_string(255 - 20 * k) + ")' -draw 'circle " + std::to_string(10 + 3 * k) +
                  ",10 " + std::to_string(10 + 3 * k) + ",0' \\)";
    Magick("convert +antialias -dispose background -delay 8" + frames +
           " -layers Optimize anim.gif && convert anim.gif -coalesce -background black "
           "-alpha remove -alpha off gif-%02d.png");
    Result r = Run("--home " + Home().string() + " " + (TempDir() / "anim.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("12 frames of 78x45 (a black margin of 12), 8-bit RLE, 1 effect, "
                            "Speed=80"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("check: 0 errors, 0 warnings"), std::string::npos) << r.output;
    EXPECT_NE(
        r.output.find("try it: tovik --home " + Home().string() + " --window --sequence anim"),
        std::string::npos)
        << r.output;
    ExpectShownFrameForFrame("anim", Expected("gif", 12), 80);
}

TEST_F(Import, ReadsAnInterlacedGifAsViewersShowIt) {
    // Rows that all differ, in four passes: a row out of place shows.
    Magick(
        "convert -delay 9 -size 30x37 gradient:red-blue \\( -size 30x37 gradient:lime-black \\) "
        "-interlace GIF laced.gif && convert laced.gif -coalesce "
        "laced-%02d.png");
    Result r = Run("--home " + Home().string() + " " + (TempDir() / "laced.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    ExpectShownFrameForFrame("laced", Expected("laced", 2), 90);
}

TEST_F(Import, ComposesImagesWithoutADelayIntoTheFrameTheyBelongTo) {
    // A picture of 16 colours drawn as four quadrants of 10x7, each with its
    // own table of four. In a GIF with delays, images without a graphics
    // control are drawn on with the next ones; a GIF none of whose images
    // has a delay loops as an animation of 100 ms frames if it asks to
    // loop, and is otherwise the one picture browsers end on. Each frame is
    // ImageMagick's composition of the image that ends it.
    auto quadrants = [](std::array<int, 4> delays) {
        std::vector<GifImage> images;
        for (int q = 0; q < 4; ++q) {
            std::array<std::uint32_t, 4> colours{};
            for (int c = 0; c < 4; ++c)
                colours[static_cast<size_t>(c)] = static_cast<std::uint32_t>(60 * q + 15 * c + 10)
                                                      << 16 |
                                                  static_cast<std::uint32_t>(250 - 60 * c) << 8 |
                                                  static_cast<std::uint32_t>(40 + 50 * q);
            images.push_back(
                {q % 2 * 10, q / 2 * 7, 10, 7, colours, delays[static_cast<size_t>(q)]});
        }
        return images;
    };
    struct Case {
        const char* name;
        std::array<int, 4> delays;
        bool loops;
        std::vector<int> frames;  // the images that end a frame
        int delay;                // what each frame shows for, ms
    };
    const Case cases[] = {
        {"still", {-1, -1, -1, -1}, false, {3}, 100},
        {"stillzero", {0, 0, 0, 0}, false, {3}, 100},
        {"timed", {20, 20, 20, 20}, true, {0, 1, 2, 3}, 200},
        {"fastest", {0, 0, 0, 0}, true, {0, 1, 2, 3}, 100},
        {"halves", {-1, 30, -1, 30}, true, {1, 3}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string gif = std::string(c.name) + ".gif";
        tovik_test::WriteFile(TempDir() / gif, ComposedGif(20, 14, quadrants(c.delays), c.loops));
        // Where no image has drawn, the canvas is transparent (ImageMagick
        // takes that for its background only when told).
        Magick("convert -background none " + gif +
               " -coalesce -background black -alpha remove -alpha off " + c.name + "-all-%02d.png");
        std::vector<fs::path> expected;
        for (int image : c.frames) {
            char from[64], to[64];
            std::snprintf(from, sizeof from, "%s-all-%02d.png", c.name, image);
            std::snprintf(to, sizeof to, "%s-%02zu.png", c.name, expected.size());
            fs::copy_file(TempDir() / from, TempDir() / to, fs::copy_options::overwrite_existing);
            expected.push_back(TempDir() / to);
        }
        Result r = Run("--home " + Home().string() + " " + (TempDir() / gif).string());
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find(": " + std::to_string(c.frames.size()) + " frames of 44x38"),
                  std::string::npos)
            << r.output;
        ExpectShownFrameForFrame(c.name, expected, c.delay);
    }
    // --max-frames thins the frames, not the images: twelve images make six.
    std::vector<GifImage> twelve;
    for (int k = 0; k < 3; ++k)
        for (const GifImage& image : quadrants({-1, 30, -1, 30})) twelve.push_back(image);
    tovik_test::WriteFile(TempDir() / "twelve.gif", ComposedGif(20, 14, twelve, true));
    Result r =
        Run("--home " + Home().string() + " --max-frames 3 " + (TempDir() / "twelve.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("6 frames thinned evenly to 3"), std::string::npos) << r.output;
}

TEST_F(Import, MakesARunningSequenceOfASpriteSheet) {
    // Eight cells of 29x20 in four columns and two rows, a bar moving across
    // each: together the cells fill the cell edge to edge.
    std::string draw;
    for (int k = 0; k < 8; ++k) {
        const int left = (k % 4) * 29 + k, top = (k / 4) * 20;
        draw += " -fill 'rgb(250," + std::to_string(30 * k) + ",40)' -draw 'rectangle " +
                std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(left + 21) +
                "," + std::to_string(top + 19) + "'";
    }
    Magick("convert -size 116x40 xc:none +antialias" + draw +
           " sheet.png && convert sheet.png -crop 4x2@ +repage -background black -alpha remove "
           "-alpha off cell-%02d.png");
    Result r = Run("--home " + Home().string() + " --grid 4x2 --delay 120 --name sheet " +
                   (TempDir() / "sheet.png").string());
    ASSERT_EQ(r.code, 0) << r.output;
    ExpectShownFrameForFrame("sheet", Expected("cell", 8), 120);
}

TEST_F(Import, MakesARunningSequenceOfAFolderOfPngFrames) {
    // Twelve frames of plasma, more colours than 256: written as 24-bit.
    fs::create_directories(TempDir() / "frames");
    std::string commands = "true";
    for (int k = 0; k < 12; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "frames/walk%02d.png", k);
        const std::string expected = "folder-" + std::string(name + 11, 2) + ".png";
        commands += " && convert -size 40x24 xc:none \\( -seed " + std::to_string(k + 1) +
                    " -size 24x24 plasma: \\) -geometry +" + std::to_string(16 * k / 11) +
                    "+0 -composite PNG32:" + name + " && convert " + name +
                    " -background black -alpha remove -alpha off " + expected;
    }
    Magick(commands);
    Result r = Run("--home " + Home().string() + " --delay 80 " + (TempDir() / "frames").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("24-bit"), std::string::npos) << r.output;
    ExpectShownFrameForFrame("frames", Expected("folder", 12), 80);
}

TEST_F(Import, SplitsOrThinsSixtyFramesIntoEffectsOfAtMost39) {
    // Sixty frames of 30x30, cut from one strip (one picture is far quicker
    // for ImageMagick than sixty): a line moving down between two posts.
    std::string draw;
    for (int k = 0; k < 60; ++k)
        draw += " -fill 'rgb(255," + std::to_string(4 * k) + ",0)' -draw 'rectangle 0," +
                std::to_string(30 * k + k / 2) + " 29," + std::to_string(30 * k + k / 2) + "'";
    Magick("convert -size 30x1800 xc:none" + draw +
           " -fill white -draw 'rectangle 0,0 0,1799' -draw 'rectangle 29,0 29,1799' -crop 30x30 "
           "+repage -set delay 5 -set dispose background long.gif");
    const fs::path home = Home();
    Result r = Run("--home " + home.string() + " " + (TempDir() / "long.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("split into 2 effects"), std::string::npos) << r.output;
    auto values = Values(home / "Tovik" / "long.seq");
    EXPECT_EQ(values["Index.Items"], "2");
    EXPECT_EQ(values["long-1.Items"], "30");
    EXPECT_EQ(values["long-2.Items"], "30");
    EXPECT_EQ(values["long-2.01"], "long\\long31.bmp");
    EXPECT_EQ(Tool(TOVIK_CHECK_EXE, "--home " + home.string() + " --sequence long").code, 0);

    r = Run("--home " + home.string() + " --name thin --max-frames 20 " +
            (TempDir() / "long.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("60 frames thinned evenly to 20"), std::string::npos) << r.output;
    values = Values(home / "Tovik" / "thin.seq");
    // Each kept frame stands for three of 50 ms.
    EXPECT_EQ(values["Index.Speed"], "150");
    EXPECT_EQ(values["thin.Items"], "20");
    EXPECT_EQ(Tool(TOVIK_CHECK_EXE, "--home " + home.string() + " --sequence thin").code, 0);
}

TEST_F(Import, MaxFramesGivesOneEffectEvenForTheLongestDelays) {
    // Three frames of a GIF's longest delay (655.35 s) thinned to two: the
    // kept frames stand for one and two of them, more passes than the
    // slowest Speed lists in two slots.
    Magick("convert -size 20x20 -delay 65535 xc:red xc:lime xc:blue slow.gif");
    const fs::path home = Home();
    const Result r =
        Run("--home " + home.string() + " --max-frames 2 " + (TempDir() / "slow.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find(", 1 effect, "), std::string::npos) << r.output;
    auto values = Values(home / "Tovik" / "slow.seq");
    EXPECT_EQ(values["Index.Items"], "1");
    EXPECT_EQ(values["Index.Speed"], "32767");
    EXPECT_EQ(values["slow.Items"], "2");
    EXPECT_EQ(values["slow.Effect"], "Spin|31|4");
}

TEST_F(Import, ThinsThousandsOfTheLongestDelaysIntoOneFrameWithoutOverflow) {
    // 3300 frames of 655.35 s are more milliseconds than an int holds.
    tovik_test::WriteFile(TempDir() / "ages.gif", PixelGif(1, 1, 3300, 65535));
    const fs::path home = Home();
    const Result r =
        Run("--home " + home.string() + " --max-frames 1 " + (TempDir() / "ages.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto values = Values(home / "Tovik" / "ages.seq");
    EXPECT_EQ(values["Index.Speed"], "32767");
    EXPECT_EQ(values["ages.Items"], "1");
}

TEST_F(Import, ListsAFrameOfALongerDelayAgainAndSaysWhatItRounded) {
    Magick(
        "convert -size 20x20 -delay 8 xc:red -delay 16 xc:lime -delay 8 xc:blue mixed.gif && "
        "convert -size 20x20 -delay 7 xc:red -delay 8 xc:lime -delay 8 xc:blue odd.gif");
    const fs::path home = Home();
    Result r = Run("--home " + home.string() + " " + (TempDir() / "mixed.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto values = Values(home / "Tovik" / "mixed.seq");
    EXPECT_EQ(values["Index.Speed"], "80");
    EXPECT_EQ(values["mixed.Effect"], "Spin|2|4");
    EXPECT_EQ(values["mixed.Items"], "4");
    EXPECT_EQ(values["mixed.02"], "mixed\\mixed02.bmp");
    EXPECT_EQ(values["mixed.03"], "mixed\\mixed02.bmp");
    EXPECT_EQ(r.output.find("rounded"), std::string::npos) << r.output;

    r = Run("--home " + home.string() + " " + (TempDir() / "odd.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("delays rounded to passes of 80 ms: frame 1: 70 ms shown as 80 ms"),
              std::string::npos)
        << r.output;
}

TEST_F(Import, RefusesWhatItCannotTakeNamingTheFileAndWritesNothing) {
    Magick(
        "printf 'hello' >note.txt && convert -size 30x20 xc:none clear.png && "
        "convert -size 30x21 xc:red odd.png && convert -size 20x20 xc:red -delay 8 "
        "xc:blue two.gif && head -c 100 two.gif >broken.gif && convert -size 20x20 "
        "xc:red taken.png");
    // 40 bytes that claim 2 frames of 16384x16384: 4 GiB decoded.
    tovik_test::WriteFile(TempDir() / "vast.gif", PixelGif(16384, 16384, 2, 8));
    const fs::path home = Home();
    ASSERT_EQ(Run("--home " + home.string() + " " + (TempDir() / "taken.png").string()).code, 0);
    const std::string t = TempDir().string() + "/";
    struct Case {
        std::string arguments;
        std::string said;
    };
    const std::vector<Case> cases = {
        {t + "missing.gif", t + "missing.gif: no such file or folder"},
        {t + "note.txt", t + "note.txt: not a GIF, PNG or BMP file"},
        {t + "broken.gif", t + "broken.gif"},
        {t + "clear.png", t + "clear.png: black all over (or wholly transparent)"},
        {t + "vast.gif", t + "vast.gif: 2 frames of 16384x16384 take 4096 MiB decoded, more than "
                             "the 1024 MiB tovik-import allows"},
        {"--grid 4x2 " + t + "odd.png", t + "odd.png: 30x21 does not split into 4x2"},
        {t + "taken.png", "taken.seq: already there; choose another --name, or --replace"},
    };
    for (const Case& c : cases) {
        Result r = Run("--home " + home.string() + " " + c.arguments);
        EXPECT_EQ(r.code, 2) << c.arguments << ": " << r.output;
        EXPECT_NE(r.output.find("tovik-import: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << c.arguments << ": " << r.output;
    }
    // Only the one sequence made, and no temporary folder left behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home / "Tovik"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"taken", "taken.seq"}));
    // --replace puts a new one in its place.
    Result r = Run("--home " + home.string() + " --replace --name taken " + t + "two.gif");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(Values(home / "Tovik" / "taken.seq")["taken.Items"], "2");
    EXPECT_EQ(Run("--grid 4 " + t + "two.gif").code, 3);
}

TEST_F(Import, RefusesAGifBombWithinItsBoundNamingTheFrame) {
    // 1.2 MB: a 1x1 canvas and three images of 32768x32768, a GiB each
    // decoded. Nothing else is run before the import, so the children's
    // peak is the import's (or its shell's).
    tovik_test::WriteFile(TempDir() / "bomb.gif", FlatImagesGif(32768, 32768, 3));
    ASSERT_LT(fs::file_size(TempDir() / "bomb.gif"), 1300000u);
    const Result r = Run("--home " + Home().string() + " " + (TempDir() / "bomb.gif").string());
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("bomb.gif, frame 1: an image of 32768x32768 (1024 MiB decoded), more "
                            "than the 1023 MiB left of the 1024 MiB tovik-import allows"),
              std::string::npos)
        << r.output;
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, 1100L * 1024) << "peak RSS in KiB";
    EXPECT_FALSE(fs::exists(Home() / "Tovik" / "bomb.seq"));

    // Images larger than the canvas within the bound are composed, clipped
    // to it, as viewers show them: the canvas's one red pixel.
    tovik_test::WriteFile(TempDir() / "wide.gif", FlatImagesGif(3000, 2000, 2));
    const Result wide = Run("--home " + Home().string() + " " + (TempDir() / "wide.gif").string());
    EXPECT_EQ(wide.code, 0) << wide.output;
    EXPECT_NE(wide.output.find("2 frames of 25x25"), std::string::npos) << wide.output;
}

TEST_F(Import, MaxFramesBoundsWhatIsDecodedNotOnlyWhatIsWritten) {
    // Twenty frames of 4096x4096 take 1408 MiB decoded; the two that
    // --max-frames 2 keeps take 256 MiB with the canvas and its copy.
    tovik_test::WriteFile(TempDir() / "tall.gif", PixelGif(4096, 4096, 20, 8));
    const fs::path home = Home();
    Result r = Run("--home " + home.string() + " " + (TempDir() / "tall.gif").string());
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("tall.gif: 20 frames of 4096x4096 take 1408 MiB decoded"),
              std::string::npos)
        << r.output;
    r = Run("--home " + home.string() + " --max-frames 2 " + (TempDir() / "tall.gif").string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("20 frames thinned evenly to 2"), std::string::npos) << r.output;
    // Each kept frame stands for ten of 80 ms.
    EXPECT_EQ(Values(home / "Tovik" / "tall.seq")["Index.Speed"], "800");
    // --mode still decodes the first frame alone.
    r = Run("--home " + home.string() + " --name still --mode still " +
            (TempDir() / "tall.gif").string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("the other 19 are left out"), std::string::npos) << r.output;
}

TEST_F(Import, AFileNameCannotAddLinesToTheSequenceFile) {
    // The file's name goes into the sequence file's first comment; its line
    // breaks would start an [Index] of the name's own ahead of the real one.
    const std::string evil =
        "pet\r\n[Index]\nSpeed=1\nItems=1\n01=evil\n[evil]\nEffect=Spin|2|64\n.gif";
    Magick("convert -size 20x20 -delay 8 xc:red xc:blue pair.gif");
    fs::copy_file(TempDir() / "pair.gif", TempDir() / evil);
    const fs::path home = Home();
    const Result r =
        Run("--home " + home.string() + " --name pet '" + (TempDir() / evil).string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string text = tovik_test::ReadFile(home / "Tovik" / "pet.seq");
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "; made by tovik-import from "
              "pet??[Index]?Speed=1?Items=1?01=evil?[evil]?Effect=Spin|2|64?.gif");
    // What the saver reads, through its own loader: the import's one effect.
    const Result check = Tool(TOVIK_CHECK_EXE, "--home " + home.string() + " --sequence pet");
    EXPECT_EQ(check.code, 0) << check.output;
    EXPECT_EQ(check.output.find("evil"), std::string::npos) << check.output;
    auto values = Values(home / "Tovik" / "pet.seq");
    EXPECT_EQ(values["Index.Speed"], "80");
    EXPECT_EQ(values["Index.01"], "pet");
    EXPECT_EQ(values.count("evil.Effect"), 0u);
}

TEST_F(Import, ExitCodesSayWhatWasWritten) {
    Magick(
        "convert -size 20x20 -delay 8 xc:red xc:blue pair.gif && convert -size 2000x4 "
        "-delay 8 xc:red xc:blue wide.gif");
    const fs::path config = TempDir() / "config" / "tovik";
    const fs::path home = TempDir() / "home";
    const std::string t = TempDir().string() + "/";
    // A sequence of the user's own named pet, whose frame is gone: the
    // saver reads it in place of the one written into home.
    const std::string broken =
        "[Index]\r\nSpeed=80\r\nItems=1\r\n01=pet\r\n\r\n[pet]\r\nEffect=Spin|2|4\r\n"
        "Items=1\r\n01=pet\\gone.bmp\r\n";
    struct Case {
        std::string arguments;
        int code;
        bool written;                 // home/Tovik/pet.seq
        std::string userSequence;     // in the user's folder beforehand
        bool settingsFolder = false;  // the user's tovik.ini is a folder
    };
    const std::vector<Case> cases = {
        {"--use " + t + "pair.gif", 0, true, ""},
        {"--use " + t + "wide.gif", 1, true, ""},
        {"--use " + t + "missing.gif", 2, false, ""},
        {"--use --grid 4 " + t + "pair.gif", 3, false, ""},
        {"--use " + t + "pair.gif", 4, true, broken},
        {"--use " + t + "pair.gif", 5, true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments + " (exit code " + std::to_string(c.code) + ")");
        fs::remove_all(TempDir() / "config");
        fs::remove_all(home);
        fs::create_directories(home);
        fs::create_directories(config);
        const std::string settings = "[Tovik]\r\nCurrent=demo\r\n";
        if (c.settingsFolder)
            fs::create_directories(config / "tovik.ini");
        else
            tovik_test::WriteFile(config / "tovik.ini", settings);
        if (!c.userSequence.empty())
            tovik_test::WriteFile(config / "Tovik" / "pet.seq", c.userSequence);
        const Result r = Run("--home " + home.string() + " --name pet " + c.arguments);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_EQ(fs::exists(home / "Tovik" / "pet.seq"), c.written) << r.output;
        if (c.written) {
            EXPECT_EQ(Values(home / "Tovik" / "pet.seq")["pet.Items"], "2");
            EXPECT_EQ(
                Tool(TOVIK_CHECK_EXE, "--home " + home.string() + " --no-user --sequence pet").code,
                c.code == 1 ? 1 : 0);
        }
        // The settings change with code 0 and 1 alone.
        if (!c.settingsFolder) {
            EXPECT_EQ(tovik_test::ReadFile(config / "tovik.ini"),
                      c.code <= 1 ? "[Tovik]\r\nCurrent=pet\r\n" : settings);
        }
        if (c.code >= 4) {
            EXPECT_NE(r.output.find("tovik-import: "), std::string::npos) << r.output;
        }
    }
}

TEST_F(Import, RemovesWhatAKilledImportLeftAndLeavesARunningOnesWork) {
    // A killed import of pet: its work folder, and its frames in place
    // without the .seq file that would name them. A running import of run
    // holds its work folder.
    const fs::path pack = Home() / "Tovik";
    tovik_test::WriteFile(pack / ".pet.import-Ab12Cd" / "frames" / "pet01.bmp", "half");
    tovik_test::WriteFile(pack / "pet" / "pet01.bmp", "placed");
    tovik_test::WriteFile(pack / ".run.import-Zz9Yy8" / "seq", "running");
    const int running = ::open((pack / ".run.import-Zz9Yy8").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    Magick("convert -size 20x20 -delay 8 xc:red xc:blue pair.gif");

    const Result check = Tool(TOVIK_CHECK_EXE, "--home " + Home().string() + " --no-user");
    EXPECT_NE(check.output.find("Tovik/.pet.import-Ab12Cd: warning: the work folder of a "
                                "tovik-import that was killed"),
              std::string::npos)
        << check.output;
    EXPECT_EQ(check.output.find(".run.import-"), std::string::npos) << check.output;

    const Result r =
        Run("--home " + Home().string() + " --name other " + (TempDir() / "pair.gif").string());
    EXPECT_EQ(r.code, 0) << r.output;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(pack))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".run.import-Zz9Yy8", "other", "other.seq"}));
    ::close(running);
    // Once no import holds it, it is a killed one's too.
    EXPECT_EQ(Run("--home " + Home().string() + " " + (TempDir() / "pair.gif").string()).code, 0);
    EXPECT_FALSE(fs::exists(pack / ".run.import-Zz9Yy8"));
}

TEST_F(Import, WritesIntoTheUsersFolderAndUsesIt) {
    const fs::path config = TempDir() / "config";
    tovik_test::WriteFile(config / "tovik" / "tovik.ini", "[Tovik]\r\nCurrent=demo\r\n");
    Magick("convert -size 20x20 -delay 8 xc:red xc:blue pair.gif");
    Result r = Run("--use " + (TempDir() / "pair.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::exists(config / "tovik" / "Tovik" / "pair.seq"));
    EXPECT_NE(tovik_test::ReadFile(config / "tovik" / "tovik.ini").find("Current=pair"),
              std::string::npos);
    EXPECT_NE(r.output.find("try it: tovik --window --sequence pair"), std::string::npos)
        << r.output;
    // The saver, the checker and the recorder all see it now.
    Result check = Tool(TOVIK_CHECK_EXE, "--home " + tovik_test::Quoted(TOVIK_BINARY_DIR));
    EXPECT_EQ(check.code, 0) << check.output;
    EXPECT_NE(check.output.find("Tovik/pair.seq (the user's folder"), std::string::npos)
        << check.output;
    Result record =
        Tool(TOVIK_RECORD_EXE, "--home " + tovik_test::Quoted(TOVIK_BINARY_DIR) + " --passes 2");
    EXPECT_NE(record.output.find("/tovik/Tovik/pair.seq (the user's folder"), std::string::npos)
        << record.output;
}

}  // namespace
