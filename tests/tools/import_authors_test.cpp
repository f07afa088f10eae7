// tovik-import on the art authors bring as it comes: folders numbered
// without padding, delays that fit one Speed exactly, sheets with gutters
// and empty cells, long recordings, several animations and desktop pets.
// Every case is art of our own making, and every frame written is read back
// with the saver's reader and compared with the art pixel for pixel.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/tools/gif_writing.h"
#include "tests/tools/import_session.h"
#include "tools/bmp/bmp_file.h"
#include "tools/import/esheep.h"
#include "tools/import/natural_order.h"
#include "tools/import/plan.h"
#include "tools/import/timing.h"

namespace {

namespace fs = std::filesystem;

// A GIF of width x height pixels of noise (256 colours) whose LZW stream
// fills the code table to all 4096 codes and goes on with 12-bit codes
// without a clear code, as encoders that defer the clear write it.
std::string FullTableGif(int width, int height) {
    // Noise keeps repeated runs short, so the table fills quickly. The seed is fixed and the
    // unsigned arithmetic wraps by definition, so every run of the test gets the same pixels.
    std::vector<std::uint8_t> pixels;
    std::uint32_t seed = 1;
    for (int i = 0; i < width * height; ++i) {
        seed = seed * 1103515245u + 12345u;
        pixels.push_back(static_cast<std::uint8_t>(seed >> 16));
    }
    // Each code is kept with the width in force when it was emitted, since the width grows along
    // the stream and Put needs the right one for each code.
    std::vector<std::pair<int, int>> codes;  // code, bits
    std::map<std::string, int> table;
    // The table starts with the 256 one-byte strings. Codes 256 and 257 are the clear and the end
    // code, so the first free code is 258, and 9 bits are the least that hold it.
    for (int i = 0; i < 256; ++i) table[std::string(1, static_cast<char>(i))] = i;
    int next = 258, bits = 9;
    codes.push_back({256, bits});  // clear
    std::string run(1, static_cast<char>(pixels[0]));
    for (size_t i = 1; i < pixels.size(); ++i) {
        const std::string longer = run + static_cast<char>(pixels[i]);
        // A run grows for as long as the table knows it. What gets emitted is the longest known
        // run, and the pixel that broke it starts the next one, so run is in the table whenever it
        // is looked up.
        if (table.count(longer)) {
            run = longer;
            continue;
        }
        codes.push_back({table[run], bits});
        // Once code 4095 is given out the table stays as it is: later runs are still matched
        // against it, but nothing is added and no clear code is sent.
        if (next < 4096) table[longer] = next++;
        // The test is > and not >= because a decoder adds each entry one code later than the
        // encoder. When next reaches 513 here, the decoder has just filled 511, and that is when
        // both must go from 9 to 10 bits. Growing a step earlier would put the two out of step for
        // the rest of the stream.
        if (next > (1 << bits) && bits < 12) ++bits;
        run = std::string(1, static_cast<char>(pixels[i]));
    }
    // The loop emits a run only when a pixel breaks it, so the last run is still pending here.
    codes.push_back({table[run], bits});
    codes.push_back({257, bits});  // end of information
    // Guards the premise of the test: an image too small or too regular would leave the table
    // partly empty, and the full-table case would pass without being tried.
    EXPECT_EQ(next, 4096);
    tovik_test::ImageData data;
    for (auto [code, size] : codes) data.Put(code, size);
    using tovik_test::Le16;
    // In the flag byte 0xF7 the top bit announces a global colour table and the low three bits, 7,
    // give its size as 2^(7+1) = 256 entries. The two zero bytes are the background index and the
    // pixel aspect ratio.
    std::string gif = "GIF89a" + Le16(width) + Le16(height) + "\xF7" + std::string(2, '\0');
    // No two entries are the same colour, so a wrongly decoded index shows as a wrong pixel in the
    // comparison.
    for (int i = 0; i < 256; ++i)
        gif +=
            std::string{static_cast<char>(i), static_cast<char>(i * 3), static_cast<char>(255 - i)};
    // The image descriptor: left and top at 0, the full size, and a zero flag byte, meaning no
    // local colour table and no interlacing.
    gif += "\x2C" + Le16(0) + Le16(0) + Le16(width) + Le16(height) + std::string(1, '\0');
    // Blocks flushes the bits left over into packed, so it has to come after the last Put and be
    // called once. The minimum code size 8 is what makes 256 the clear code and 257 the end code.
    return gif + data.Blocks(8) + ";";
}

// Sheet draws its files at once, while Frame only returns a shell command, which the caller joins
// to others with && and passes to Shell.
class ImportAuthors : public tovik_test::ImportSession {
protected:
    // A sheet of columns x rows cells of size pixels, spacing pixels apart
    // within a margin, the gutters grey; each cell black with white points
    // at two opposite corners and a bar of its own. The cells as PNG files
    // cell-00.png ... in the test's folder, row by row.
    // Cells from drawn on are left black all over: empty.
    void Sheet(const std::string& file, int columns, int rows, int size, int spacing, int margin,
               int drawn = 1 << 30) {
        // Gutters lie between cells only, hence columns - 1 of them: 9 columns of 24 with a
        // spacing of 1 and no margin give 216 + 8 = 224 pixels, and 3 rows give 72 + 2 = 74.
        const int width = 2 * margin + columns * size + (columns - 1) * spacing;
        const int height = 2 * margin + rows * size + (rows - 1) * spacing;
        // The list of crops begins with the no-op command true so that each crop can be appended
        // with a leading && and an empty list still runs.
        std::string draw, crops = "true";
        for (int k = 0; k < columns * rows; ++k) {
            // Cells count row by row from 0. With 9 columns, a size of 24 and a spacing of 1, k =
            // 10 is column 1 of row 1, so both left and top are 25.
            const int left = margin + k % columns * (size + spacing);
            const int top = margin + k / columns * (size + spacing);
            auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
            // An empty cell is still painted, or it would keep the grey of the gutters. Skipping
            // the rest also skips its crop, so the folder gets just drawn cell files and not
            // columns * rows.
            if (k >= drawn) {
                draw += " -fill black -draw 'rectangle " + at(left, top) + " " +
                        at(left + size - 1, top + size - 1) + "'";
                continue;
            }
            // The bar is three pixels wide and starts at most size - 7 pixels past left + 2, so it
            // stays inside the cell and off the white corners; size must be above 6. Places repeat
            // but colours tell the cells apart: at size 24, cells 0 and 18 share a place, with red
            // 0 and 162.
            draw += " -fill black -draw 'rectangle " + at(left, top) + " " +
                    at(left + size - 1, top + size - 1) + "' -fill white -draw 'point " +
                    at(left, top) + "' -draw 'point " + at(left + size - 1, top + size - 1) +
                    "' -fill 'rgb(" + std::to_string(9 * k % 256) + ",200,90)' -draw 'rectangle " +
                    at(left + 2 + k % (size - 6), top + 3) + " " +
                    at(left + 4 + k % (size - 6), top + size - 4) + "'";
            char cell[32];
            // Two digits keep the names in order for up to 100 cells. The names do not depend on
            // the sheet, so a second Sheet in the same test overwrites the cells of the first.
            std::snprintf(cell, sizeof cell, "cell-%02d.png", k);
            crops += " && convert " + file + " -crop " + std::to_string(size) + "x" +
                     std::to_string(size) + "+" + std::to_string(left) + "+" + std::to_string(top) +
                     " +repage " + cell;
        }
        // The sheet is written before the crops that read it. In each crop, +repage drops the
        // offset within the sheet, which the PNG would otherwise carry along.
        Shell("convert -size " + std::to_string(width) + "x" + std::to_string(height) +
              " xc:'rgb(90,90,90)'" + draw + " " + file + " && " + crops);
    }
    // A 20x20 frame on black with a white point at two opposite corners (so
    // that every frame spans the whole canvas) and a bar of colour k at a
    // place of its own.
    std::string Frame(int k, const std::string& file, int width = 20, int height = 20) {
        const std::string corner = std::to_string(width - 1) + "," + std::to_string(height - 1);
        // The bar covers columns 1 + k to 3 + k, so k must stay small enough for the width: 12
        // puts it at 13 to 15 of 20. Blue falls by 10 for each k and would turn negative above 25.
        return "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
               " xc:black -fill white -draw 'point 0,0' -draw 'point " + corner + "' -fill 'rgb(" +
               std::to_string(20 * k % 256) + ",100," + std::to_string(255 - 10 * k) +
               ")' -draw 'rectangle " + std::to_string(1 + k) + ",4 " + std::to_string(3 + k) +
               "," + std::to_string(height - 5) + "' " + file;
    }
};

TEST(NaturalOrder, ComparesNumbersAsNumbersAndLettersWithoutCase) {
    struct Case {
        std::string before, after;
    };
    // Among the edge cases, equal numbers put the one with fewer leading zeros first (f1 before
    // f01), and the last pair has values above what 64 bits hold, so a comparison that converts
    // the digits to an integer would overflow.
    const std::vector<Case> cases = {
        {"f2.png", "f10.png"}, {"frame9", "frame10"},
        {"a1b2", "a1b10"},     {"Walk1.png", "walk2.png"},
        {"f01.png", "f2.png"}, {"f1.png", "f01.png"},
        {"f.png", "f1.png"},   {"9", "a"},
        {"shime2", "shime19"}, {"x99999999999999999999", "x100000000000000000000"},
    };
    for (const Case& c : cases) {
        // Both directions are checked because an ordering that answers true both ways, or true for
        // equal names as tested below, is not a strict weak ordering, and sorting with it is
        // undefined.
        EXPECT_TRUE(importer::NaturalLess(c.before, c.after)) << c.before << " < " << c.after;
        EXPECT_FALSE(importer::NaturalLess(c.after, c.before)) << c.after << " < " << c.before;
    }
    EXPECT_FALSE(importer::NaturalLess("f1.png", "f1.png"));
}

TEST_F(ImportAuthors, PlaysAFolderNumberedWithoutPaddingInTheOrderOfItsNumbers) {
    fs::create_directories(In("walk"));
    std::string commands = "true";
    // Twelve files are enough to tell the orders apart: sorted as plain text, f10, f11 and f12
    // would come between f1 and f2.
    for (int k = 1; k <= 12; ++k)
        commands += " && " + Frame(k, "walk/f" + std::to_string(k) + ".png");
    Shell(commands);
    const Result r = Run("--delay 80 " + In("walk").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("12 files, in the order file managers show them: f1.png, f2.png, "
                            "f3.png, ..., f10.png, f11.png, f12.png"),
              std::string::npos)
        << r.output;
    std::vector<fs::path> art;
    // The expected art is listed by number and not read from the folder, so the comparison does
    // not depend on the order in which the folder gives its entries.
    for (int k = 1; k <= 12; ++k) art.push_back(In("walk/f" + std::to_string(k) + ".png"));
    ExpectFrames("walk", "walk", art);
}

TEST(ExactTiming, TakesTheSpeedThatShowsEveryDelayWheneverItsEffectsFit) {
    struct Case {
        std::string what;
        std::vector<int> delays;
        int speed;
        bool rounded;
    };
    // Spells out runs of count and delay: {40, 20}, {20, 100} becomes forty delays of 20 and then
    // twenty of 100.
    auto repeated = [](const std::vector<std::pair<int, int>>& runs) {
        std::vector<int> delays;
        for (auto [count, delay] : runs) delays.insert(delays.end(), size_t(count), delay);
        return delays;
    };
    // An exact Speed has to divide every delay. For 20 and 100 that is 20, with passes of 1 and 5.
    // For 70, 80, 80 the largest common divisor is 10, and for 100, 101 it is 1; both cases expect
    // the longer delay as the Speed, with rounding.
    const std::vector<Case> cases = {
        {"40 of 20 ms then 20 of 100 ms", repeated({{40, 20}, {20, 100}}), 20, false},
        {"20 and 100 ms in turn", repeated({{1, 20}, {1, 100}, {1, 20}, {1, 100}}), 20, false},
        {"one delay", repeated({{50, 70}}), 70, false},
        {"70, 80, 80: no exact Speed near the pace", {70, 80, 80}, 80, true},
        {"a divisor below half the shortest delay", {100, 101}, 101, true},
    };
    for (const Case& c : cases) {
        // The budget of effects is 39 for short lists and two for each frame from 20 frames on:
        // the sixty delays of the first case get 120.
        const int budget = std::max(39, 2 * static_cast<int>(c.delays.size()));
        const importer::Timing timing = importer::TimingFor(
            c.delays, budget,
            [](const std::vector<int>& passes) { return importer::EffectsFor(passes, 39).size(); });
        EXPECT_EQ(timing.speed, c.speed) << c.what;
        // An empty rounded is how TimingFor reports that every delay is shown exactly.
        EXPECT_EQ(!timing.rounded.empty(), c.rounded) << c.what;
    }
}

TEST_F(ImportAuthors, GivesDelaysOf20And100MsTheExactSpeedOf20) {
    // Sixty frames cut from one strip: forty of 20 ms, then twenty of 100.
    std::string draw;
    // Each frame is a 30-pixel slice of the strip with one line in it. The line moves down a row
    // every three frames, from row 1 to row 20 of its slice, and the green value rises by 4 each
    // time, so all sixty differ and none is blank.
    for (int k = 0; k < 60; ++k)
        draw += " -fill 'rgb(255," + std::to_string(4 * k) + ",0)' -draw 'rectangle 1," +
                std::to_string(30 * k + 1 + k / 3) + " 28," + std::to_string(30 * k + 1 + k / 3) +
                "'";
    // ImageMagick counts -delay in hundredths of a second, so 2 and 10 are the 20 and 100 ms
    // wanted.
    Shell("convert -size 30x1800 xc:black -fill white" + draw +
          " -crop 30x30 +repage strip.gif && convert -delay 2 'strip.gif[0-39]' -delay 10 "
          "'strip.gif[40-59]' paced.gif");
    const Result r = Run(In("paced.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("rounded"), std::string::npos) << r.output;
    auto values = SequenceValues("paced");
    EXPECT_EQ(values["Index.Speed"], "20");
    // Three effects of twenty frames: the last shows each for five passes.
    EXPECT_EQ(values["Index.Items"], "3");
    // The second field of Spin is one more than the passes each frame is shown for: 2 for one pass
    // of 20 ms, and 6 for the five passes that make 100 ms.
    EXPECT_EQ(values["paced-1.Effect"], "Spin|2|4");
    EXPECT_EQ(values["paced-3.Effect"], "Spin|6|4");
    EXPECT_EQ(values["paced-3.Items"], "20");
}

TEST_F(ImportAuthors, CutsSheetsWithGuttersAndMarginsGivenOrFound) {
    Sheet("spaced.png", 9, 3, 24, 1, 0);
    const auto cells = Numbered("cell", 27);
    // The options count cells from 1 while the files count from 0, hence n - 1.
    auto pick = [&](const std::vector<int>& numbers) {
        std::vector<fs::path> picked;
        for (int n : numbers) picked.push_back(cells[static_cast<size_t>(n - 1)]);
        return picked;
    };
    std::vector<int> all;
    for (int n = 1; n <= 27; ++n) all.push_back(n);
    struct Case {
        std::string options;
        std::vector<int> cells;
    };
    // The order asked for is the order played: 10-12,1 ends with cell 1, and 3-1 runs backwards.
    // With --row the cells count within that row, so in row 3, which starts at cell 19, 3-1 means
    // 21, 20, 19.
    const std::vector<Case> cases = {
        {"--grid 9x3 --spacing 1", all},
        {"--grid 9x3", all},  // the grey gutters found
        {"--grid 9x3 --spacing 1 --cells 10-12,1", {10, 11, 12, 1}},
        {"--grid 9x3 --spacing 1 --row 2", {10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {"--grid 9x3 --row 3 --cells 3-1", {21, 20, 19}},
    };
    int made = 0;
    for (const Case& c : cases) {
        // A name of its own for each case keeps its frames from mixing with those of the case
        // before.
        const std::string name = "sheet" + std::to_string(++made);
        const Result r = Run("--name " + name + " " + c.options + " " + In("spaced.png").string());
        ASSERT_EQ(r.code, 0) << c.options << ": " << r.output;
        ExpectFrames(name, name, pick(c.cells));
    }

    // This overwrites cell-00.png to cell-07.png, so the comparisons with the first sheet's cells
    // must all be done by now. The runs further down that use spaced.png check only messages and
    // exit codes.
    Sheet("framed.png", 4, 2, 20, 3, 2);
    Result r = Run("--name framed --grid 4x2 --spacing 3 --margin 2 " + In("framed.png").string());
    ASSERT_EQ(r.code, 0) << r.output;
    ExpectFrames("framed", "framed", Numbered("cell", 8));

    // Eight gutters of 2 leave 224 - 16 = 208 pixels, which 9 columns do not divide, and two leave
    // 74 - 4 = 70, which 3 rows do not divide.
    r = Run("--name wrong --grid 9x3 --spacing 2 " + In("spaced.png").string());
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("spaced.png: 224x74 does not split into 9x3 equal cells with a "
                            "spacing of 2 and a margin of 0 pixels"),
              std::string::npos)
        << r.output;
    r = Run("--name past --grid 9x3 --cells 28 " + In("spaced.png").string());
    EXPECT_NE(r.output.find("cell 28 is past the sheet's 27"), std::string::npos) << r.output;
    // Options that make no sense by themselves, a spacing without a grid or a malformed cell list,
    // exit with 3, whereas a grid that does not fit the art exits with 2.
    EXPECT_EQ(Run("--spacing 1 " + In("spaced.png").string()).code, 3);
    EXPECT_EQ(Run("--grid 9x3 --cells 2-x " + In("spaced.png").string()).code, 3);
}

TEST_F(ImportAuthors, LeavesOutEmptyCellsAndBlankFramesAlikeUnlessAskedToKeepThem) {
    // A sheet of 12x8 cells, the last four rows empty.
    Sheet("pets.png", 12, 8, 16, 0, 0, 48);
    Result r = Run("--grid 12x8 " + In("pets.png").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("48 blank frames (black all over, or wholly transparent) left out"),
              std::string::npos)
        << r.output;
    const auto cells = Numbered("cell", 48);
    // The 48 frames are shared out evenly as two effects of 24, not as one full effect and a short
    // remainder.
    ExpectFrames("pets", "pets-1", {cells.begin(), cells.begin() + 24});
    ExpectFrames("pets", "pets-2", {cells.begin() + 24, cells.end()});

    // A GIF whose first frame is blank, and the same kept whole.
    Shell(
        "convert -size 20x20 -delay 8 xc:black xc:red xc:blue blinks.gif && "
        "convert -size 20x20 xc:red red-00.png && convert -size 20x20 xc:blue red-01.png");
    r = Run(In("blinks.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("1 blank frame (black all over, or wholly transparent) left out, as "
                            "the sprite would vanish while they play (--keep-blank keeps them): " +
                            In("blinks.gif").string() + ", frame 1"),
              std::string::npos)
        << r.output;
    // The second file, red-01.png, is really the blue frame; it has that name so that Numbered
    // finds both under one prefix.
    ExpectFrames("blinks", "blinks", Numbered("red", 2));
    r = Run("--keep-blank --name kept " + In("blinks.gif").string());
    EXPECT_EQ(r.code, 1) << r.output;  // the checker warns of the blank frame
    EXPECT_EQ(SequenceValues("kept")["kept.Items"], "3");
}

TEST_F(ImportAuthors, PacksARecordingNoLargerThanItsFramesUncompressedEachPictureOnce) {
    // Sixty frames of 1500x600, a screen recording's: a flat desktop, a
    // window of noise, a box that moves; twenty pictures, each shown for
    // three frames. One palette of 216 colours for all.
    std::string commands = "true", frames;
    // The seed k + 1 gives each picture noise of its own that is the same on every run. Noise
    // compresses badly, and that is what puts the limit on the pack's size to the test.
    for (int k = 0; k < 20; ++k) {
        char png[32];
        std::snprintf(png, sizeof png, "rec-%02d.png", k);
        commands += " && convert -size 1500x600 xc:'rgb(40,44,52)' \\( -seed " +
                    std::to_string(k + 1) + " -size 500x200 xc: +noise Random \\) -geometry " +
                    "+300+150 -composite -fill white -draw 'rectangle " + std::to_string(40 * k) +
                    ",450 " + std::to_string(40 * k + 90) +
                    ",520' +dither -remap netscape: " + "PNG8:" + png;
        frames += std::string(" ") + png + " " + png + " " + png;
    }
    Shell(commands + " && convert -delay 5" + frames + " recording.gif");
    const Result r = Run(In("recording.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("in 20 frame files for 60 listed"), std::string::npos) << r.output;

    std::vector<fs::path> art;
    // Integer division turns the sixty frames back into twenty pictures: frames 0, 1 and 2 are
    // rec-00, and frame 59 is rec-19.
    for (int k = 0; k < 60; ++k) art.push_back(Numbered("rec", 20)[static_cast<size_t>(k / 3)]);
    ExpectFrames("recording", "recording-1", {art.begin(), art.begin() + 30});
    ExpectFrames("recording", "recording-2", {art.begin() + 30, art.end()});
    // The same sixty frames as uncompressed 8-bit files: the smallest of the
    // plain BMP files an author would write for them.
    bmpfile::Layout layout;
    // The 24 is the black margin of 12 pixels on each side that the imported frames carry, so both
    // sides of the comparison have the same dimensions.
    layout.width = 1500 + 24;
    layout.height = 600 + 24;
    layout.colors.assign(216, 0);
    const std::uintmax_t plain = 60 * bmpfile::EncodeFile(layout).size();
    std::uintmax_t pack = 0;
    for (const auto& entry : fs::directory_iterator(Home() / "Tovik" / "recording"))
        pack += entry.file_size();
    EXPECT_LE(pack, plain);
    // Counting the files proves that repeated pictures share one file, which the size limit alone
    // would not show.
    EXPECT_EQ(std::distance(fs::directory_iterator(Home() / "Tovik" / "recording"),
                            fs::directory_iterator()),
              20);
}

TEST_F(ImportAuthors, CheckerWarnsOfAPackFarLargerThanItsFramesNeed) {
    // A 600x600 frame of noise as RLE8 runs of one pixel each: two bytes a
    // pixel, twice its uncompressed size.
    bmpfile::Layout layout;
    layout.width = layout.height = 600;
    layout.colors.assign(256, 0);
    // Multiplying by 0x010101 copies i into all three colour bytes, giving a ramp of 256 greys.
    for (std::uint32_t i = 0; i < 256; ++i) layout.colors[i] = i * 0x010101u;
    std::vector<std::uint8_t> file = bmpfile::EncodeFile(layout);
    // The header is borrowed from an ordinary file. Bytes 10 and 11 hold the low half of the
    // offset of the pixels, and cutting the file there keeps the headers and the palette and drops
    // the uncompressed pixels.
    const std::size_t bitsAt = file[10] | file[11] << 8;
    file.resize(bitsAt);
    // Rows go bottom first, as BMP stores them. Each row takes 600 pairs and the end-of-line pair
    // 0, 0, so 1202 bytes stand where 600 would do.
    for (int y = layout.height - 1; y >= 0; --y) {
        for (int x = 0; x < layout.width; ++x) {
            file.push_back(1);
            // The | 1 makes every index odd, so no pixel uses entry 0, the black one.
            file.push_back(static_cast<std::uint8_t>((x * 7 + y * 13) % 256 | 1));
        }
        file.insert(file.end(), {0, 0});
    }
    // The pair 0, 1 marks the end of the bitmap in RLE8.
    file.insert(file.end(), {0, 1});
    file[30] = 1;  // BI_RLE8
    // The file size at byte 2 and the image size at byte 34 are written low byte first. Both come
    // from file.size(), so this must follow the last byte added.
    for (size_t b = 0; b < 4; ++b) {
        file[2 + b] = static_cast<std::uint8_t>(file.size() >> (8 * b));
        file[34 + b] = static_cast<std::uint8_t>((file.size() - bitsAt) >> (8 * b));
    }
    tovik_test::WriteFile(Home() / "Tovik" / "bulk" / "bulk01.bmp",
                          std::string(file.begin(), file.end()));
    tovik_test::WriteFile(Home() / "Tovik" / "bulk.seq",
                          "[Index]\r\nSpeed=50\r\nItems=1\r\n01=Bulk\r\n\r\n[Bulk]\r\n"
                          "Effect=Spin|2|0\r\nItems=1\r\n01=bulk\\bulk01.bmp\r\n");
    const Result r = Check("bulk");
    EXPECT_NE(r.output.find("warning: [Index] the frame files take 0.7 MB, 2.00 times the 0.4 MB "
                            "of the same pictures uncompressed"),
              std::string::npos)
        << r.output;
}

TEST_F(ImportAuthors, MakesOneSequenceOfSeveralAnimationsEachOfItsOwnSizeAndTiming) {
    // A walk of four 30x20 frames of 100 ms, a sleep of three 24x26 frames
    // of 300 ms, and a fall on a sheet of three 22x22 cells.
    Shell(Frame(1, "walk-00.png", 30, 20) + " && " + Frame(2, "walk-01.png", 30, 20) + " && " +
          Frame(3, "walk-02.png", 30, 20) + " && " + Frame(4, "walk-03.png", 30, 20) + " && " +
          Frame(5, "sleep-00.png", 24, 26) + " && " + Frame(6, "sleep-01.png", 24, 26) + " && " +
          Frame(7, "sleep-02.png", 24, 26) +
          " && convert -delay 10 walk-0?.png walk.gif && convert -delay 30 sleep-0?.png "
          "sleep.gif");
    Sheet("fall.png", 3, 1, 22, 0, 0);
    Result r = Run("--name pet " + In("walk.gif").string() + " " + In("sleep.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("7 frames of 2 animations"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("  walk: 4 frames of 54x44 (a black margin of 12), effect [pet-walk]"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(Check("pet").code, 0) << Check("pet").output;
    auto values = SequenceValues("pet");
    // The Speed serves the whole sequence, so it must suit both animations: 100 divides 100 and
    // 300. The walk then needs one pass a frame and the sleep three, hence the 2 and 4 in their
    // effects.
    EXPECT_EQ(values["Index.Speed"], "100");
    EXPECT_EQ(values["Index.Items"], "2");
    EXPECT_EQ(values["Index.01"], "pet-walk");
    EXPECT_EQ(values["Index.02"], "pet-sleep");
    EXPECT_EQ(values["pet-walk.Effect"], "Spin|2|4");
    EXPECT_EQ(values["pet-sleep.Effect"], "Spin|4|4");
    ExpectFrames("pet", "pet-walk", Numbered("walk", 4));
    ExpectFrames("pet", "pet-sleep", Numbered("sleep", 3));

    // The name of the third effect comes from the file fall.png, as pet-walk and pet-sleep come
    // from their GIFs.
    r = Run("--name pet3 --grid 3x1 --delay 100 " + In("walk.gif").string() + " " +
            In("sleep.gif").string() + " " + In("fall.png").string());
    ASSERT_EQ(r.code, 0) << r.output;
    values = SequenceValues("pet3");
    EXPECT_EQ(values["Index.Items"], "3");
    EXPECT_EQ(values["Index.03"], "pet3-fall");
    ExpectFrames("pet3", "pet3-fall", Numbered("cell", 3));
    EXPECT_EQ(Check("pet3").code, 0);

    // --max-frames: one effect for each animation, each thinned.
    r = Run("--name thin --max-frames 2 " + In("walk.gif").string() + " " +
            In("sleep.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    values = SequenceValues("thin");
    EXPECT_EQ(values["Index.Items"], "2");
    EXPECT_EQ(values["thin-walk.Items"], "2");
    EXPECT_EQ(values["thin-sleep.Items"], "2");
}

TEST_F(ImportAuthors, MakesADesktopPetsAnimationsEachAnEffectAndSaysWhatItCannotKeep) {
    // An animations file of our own in eSheep's format: a 4x2 sheet of
    // 24-pixel cells with a magenta (transparent) pixel, and a walk, a
    // sleep whose interval grows, and a fall.
    Sheet("pet.png", 4, 2, 24, 0, 0);
    // The magenta point lies just right of the bar in the first cell, on black. The cell files
    // were cut from pet.png before it was added, so the comparison passes only if the transparent
    // pixel comes out black.
    Shell(
        "convert pet.png -fill magenta -draw 'point 5,5' pet-m.png && base64 -w0 pet-m.png "
        ">pet.b64");
    const std::string sheet = tovik_test::ReadFile(In("pet.b64"));
    tovik_test::WriteFile(In("animations.xml"),
                          R"(<?xml version="1.0" encoding="utf-8"?>
<animations xmlns="https://esheep.petrucci.ch/">
  <header><author>Tovik's tests</author><title>Box</title><petname>Box</petname>
    <version>1.0</version><info>A box &amp; its moves</info><application>1</application></header>
  <image><tilesx>4</tilesx><tilesy>2</tilesy><png><![CDATA[)" +
                              sheet + R"(]]></png><transparency>Magenta</transparency></image>
  <spawns><spawn id="1" probability="100"><x>screenW</x><y>areaH-imageH</y><next>1</next></spawn></spawns>
  <animations>
    <!-- walking left -->
    <animation id="1"><name>walk</name>
      <start><x>-3</x><y>0</y><offsety>0</offsety><opacity>1</opacity><interval>150</interval></start>
      <end><x>-3</x><y>0</y><offsety>0</offsety><opacity>1</opacity><interval>150</interval></end>
      <sequence repeatfrom="0" repeat="random/4+8"><frame>0</frame><frame>1</frame><frame>2</frame>
        <frame>1</frame><next probability="100" only="none">2</next></sequence>
      <border><next probability="100" only="vertical">3</next></border>
    </animation>
    <animation id="2"><name>sleep</name>
      <start><x>0</x><y>0</y><interval>300</interval></start>
      <end><x>0</x><y>0</y><interval>600</interval></end>
      <sequence repeatfrom="1" repeat="5"><frame>4</frame><frame> 5 </frame></sequence>
    </animation>
    <animation id="3"><name>fall</name>
      <start><x>0</x><y>5</y><interval>150</interval></start>
      <end><x>0</x><y>5</y><interval>150</interval></end>
      <sequence repeat="0"><frame>6</frame><frame>7</frame></sequence>
      <gravity><next probability="100">1</next></gravity>
    </animation>
  </animations>
</animations>
)");
    const Result r = Run("--name pet " + In("animations.xml").string());
    // An exit code of 1 is accepted because the checker gives one warning here, which the list of
    // messages below expects as well.
    ASSERT_LE(r.code, 1) << r.output;
    const char* walkSaid =
        "pet animation walk: 4 frames, step 3 (it moves -3, 0 a frame; the saver's sprite "
        "moves diagonally, bouncing); not kept: repeat random/4+8 (an effect cycles its frames "
        "without end); what comes after it (the saver picks its effects at random)";
    for (const char* said :
         {walkSaid, "pet animation sleep: 2 frames, stands still (step 0); not kept: repeat 5",
          "repeatfrom 1 (every frame plays each cycle)", "pet animation fall: 2 frames, step 5",
          "not kept: its <spawns>", "0 errors, 1 warning"}) {
        EXPECT_NE(r.output.find(said), std::string::npos) << said << "\n" << r.output;
    }
    auto values = SequenceValues("pet");
    EXPECT_EQ(values["Index.Items"], "3");
    // 150 divides all the intervals: 150 for the walk and the fall, and 300 and 600 for the sleep.
    EXPECT_EQ(values["Index.Speed"], "150");
    EXPECT_EQ(values["pet-walk.Effect"], "Spin|2|3");
    // An effect has one number of passes for all its frames. The sleep takes two passes, 300 ms,
    // and its 600 ms frame is listed twice to last as long. The final 0 is the step, since the
    // animation does not move.
    EXPECT_EQ(values["pet-sleep.Effect"], "Spin|3|0");
    EXPECT_EQ(values["pet-fall.Effect"], "Spin|2|5");
    const auto cells = Numbered("cell", 8);
    // Frame numbers in the XML count from 0, like the cell files. The last argument follows the
    // step, three pixels for each: 9 for step 3, 15 for step 5 and 0 for standing still, just as a
    // step of 4 goes with the margin of 12.
    ExpectFrames("pet", "pet-walk", {cells[0], cells[1], cells[2], cells[1]}, 9);
    // 300 then 600 ms: one pass of 300, and two.
    ExpectFrames("pet", "pet-sleep", {cells[4], cells[5], cells[5]}, 0);
    ExpectFrames("pet", "pet-fall", {cells[6], cells[7]}, 15);
    // The repeated frames are stored once.
    EXPECT_EQ(values["pet-walk.02"], values["pet-walk.04"]);
}

TEST(PetAnimations, RefusesFilesThatAreNotAsExpectedNamingTheLine) {
    struct Case {
        std::string xml, said;
    };
    // The line number in the message is tested by the second case, where the bad tag follows a
    // newline and :2: is expected.
    const std::vector<Case> cases = {
        {"<animations><image>", ":1: not XML as expected: <image> does not end"},
        {"<animations>\n<image></imag></animations>", ":2: not XML as expected: <image> ends with"},
        {"<animations><image><tilesx>0</tilesx></image></animations>",
         "<tilesx> and <tilesy> give the sheet's columns and rows"},
        {"<animations><image><tilesx>1</tilesx><tilesy>1</tilesy><png>%%</png></image>"
         "</animations>",
         "<png> holds no sprite sheet in base64"},
        {std::string(70, '<') + "animations", "not XML as expected"},
    };
    for (const Case& c : cases) {
        const fs::path file = fs::temp_directory_path() / "tovik-pet-case.xml";
        tovik_test::WriteFile(file, c.xml);
        try {
            importer::ReadPetAnimations(file.string(), importer::MostArtBytes, nullptr);
            // Reached only when the file was read without an exception. An exception other than
            // ArtError is not caught here and fails the test as well.
            ADD_FAILURE() << c.xml << " was read";
        } catch (const importer::ArtError& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos)
                << c.xml << ": " << e.what();
        }
        fs::remove(file);
    }
}

TEST_F(ImportAuthors, SaysClearlyWhatIsWrongWithAHomeAndNamesWhatItTriesWithAWindowThatFits) {
    Shell(Frame(1, "big.png", 664, 718) + " && mkdir -p walk && " + Frame(2, "walk/w1.png") +
          " && " + Frame(3, "walk/w2.png") + " && touch plain");
    // Tool is called directly here, not Run, because these cases pass a --home of their own.
    Result r =
        Tool(TOVIK_IMPORT_EXE, "--home " + In("nowhere").string() + " " + In("big.png").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(In("nowhere").string() + ": no such folder"), std::string::npos)
        << r.output;
    r = Tool(TOVIK_IMPORT_EXE, "--home " + In("plain").string() + " " + In("big.png").string());
    EXPECT_NE(r.output.find(In("plain").string() + ": not a folder"), std::string::npos)
        << r.output;
    // A folder named with a trailing /.
    r = Run(In("walk").string() + "/");
    ASSERT_EQ(r.code, 0) << r.output;
    // rfind with position 0 can match only at the start, so this tests that the file begins with
    // the line. The trailing / matters because the last component of such a path is empty, and the
    // name must still come out as walk.
    EXPECT_EQ(tovik_test::ReadFile(Home() / "Tovik" / "walk.seq")
                  .rfind("; made by tovik-import from walk\r\n", 0),
              0u);
    // Frames of 688x742 with their margin: a window of 800x600 cannot hold them.
    r = Run(In("big.png").string());
    ASSERT_LE(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("--window 890x950 --sequence big"), std::string::npos) << r.output;
}

TEST_F(ImportAuthors, ReadsAGifWhoseCodeTableIsFullAsImageMagickDoes) {
    // 40000 pixels of noise are ample to fill the 3838 free codes and leave a long stretch of
    // 12-bit codes after that.
    tovik_test::WriteFile(In("full.gif"), FullTableGif(200, 200));
    // ImageMagick's own decoding serves as the reference, flattened onto black and named
    // full-00.png so that Numbered finds it.
    Shell("convert full.gif -background black -alpha remove -alpha off full-00.png");
    const Result r = Run("--step 1 " + In("full.gif").string());
    ASSERT_LE(r.code, 1) << r.output;
    // The 3 is again three pixels for each step, here with --step 1.
    ExpectFrames("full", "full", Numbered("full", 1), 3);
}

}  // namespace
