// tovik-check: what it says of a home folder, and its exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/bmp_builder.h"
#include "support/platform_test.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using tovik_test::BmpLayout;

using Result = tovik_test::ToolResult;

// The user's own folder, which the saver reads over the installed one, is
// the test's: an empty one unless a test fills it.
Result Check(const std::string& arguments, const fs::path& config = "/nonexistent") {
    // RunTool sets XDG_CONFIG_HOME only for a path that is not empty, so an empty config would let
    // the tool inherit the folder of whoever runs the tests. The default names a folder that
    // should not exist instead.
    return tovik_test::RunTool(TOVIK_CHECK_EXE, arguments, config.string());
}

// A 24-bit frame, white inside a black margin of the given width.
std::string Framed(int width, int height, int margin) {
    BmpLayout bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bits = 24;
    bmp.pixel = [=](int x, int y) -> uint32_t {
        // Framed(60, 40, 12) is white for x 12 to 47 and y 12 to 27, leaving 12 black pixels on
        // each side. A margin of half the width or height, or more, leaves no white.
        bool inside = x >= margin && y >= margin && x < width - margin && y < height - margin;
        return inside ? 0xFFFFFF : 0;
    };
    return tovik_test::BuildBmp(bmp);
}

// The name goes without its extension: test leads to tovik/test.seq, and Current=test.seq is one
// of the defects tested below.
const std::string Settings = "[Tovik]\r\nCurrent=test\r\n";
// Step 4 wants 12 black columns at each side and 4 black rows.
const std::string GoodFrame = Framed(60, 40, 12);

// The sequence of a sound home: one cycling effect of two frames.
std::string Sequence(const std::string& index, const std::string& effect,
                     const std::string& section = "Pair") {
    return "[Index]\r\n" + index + "\r\n[" + section + "]\r\n" + effect + "\r\n";
}
const std::string GoodIndex = "Speed=30\r\nItems=1\r\n01=Pair";
// Effect= holds the mode, the hold count and the step, parted by bars: here Spin, 2 and 4. The
// rows below spoil one of these fields at a time.
const std::string GoodEffect = "Effect=Spin|2|4\r\nItems=2\r\n01=a.bmp\r\n02=b.bmp";

// One row of the table of defects. Rows are filled in by position, so the order of the fields
// matters; the last two have initialisers and may be left out, but a row that gives unsaid must
// give arguments too.
struct Home {
    std::string defect;
    std::map<std::string, std::string> files;  // relative path -> bytes
    // In the table this is 0 for a home with no findings, 1 when there are warnings alone and 2 as
    // soon as there is an error.
    int exitCode;
    std::vector<std::string> said;  // each must appear in the report
    std::string arguments{};
    std::vector<std::string> unsaid{};  // none may appear
};

// Each call returns a new map, so a row can change its home without touching another's. Both
// frames are there whatever the effect lists, so a row that replaces the effect text adds no
// missing file by accident.
std::map<std::string, std::string> Sound(const std::string& index = GoodIndex,
                                         const std::string& effect = GoodEffect) {
    return {{"tovik.ini", Settings},
            {"tovik/test.seq", Sequence(index, effect)},
            {"tovik/a.bmp", GoodFrame},
            {"tovik/b.bmp", GoodFrame}};
}

std::map<std::string, std::string> With(std::map<std::string, std::string> files,
                                        const std::string& path, const std::string& bytes) {
    // Empty bytes take the file out of the home, so this cannot make a file of no bytes. Other
    // bytes replace the file or add a new one. The map is a copy, which lets calls nest to give
    // one home two defects.
    if (bytes.empty())
        files.erase(path);
    else
        files[path] = bytes;
    return files;
}

std::string Truncated() {
    // Cuts the pixels but leaves the header as it was: 40 rows of 180 bytes after 54 bytes of
    // headers make the 7254 the report names beside the 1000 left.
    return GoodFrame.substr(0, 1000);
}

std::string TwoPlanes() {
    std::string bytes = GoodFrame;
    // Byte 26 is biPlanes: 14 bytes of file header, then 12 into the info header. The length still
    // agrees with bfSize, so the file is not reported as truncated.
    tovik_test::Put16(bytes, 26, 2);
    return bytes;
}

std::string TwoBitDepth() {
    std::string bytes = GoodFrame;
    // Byte 28 is biBitCount, right after biPlanes. The pixels stay 24-bit data, but the depth is
    // refused before they matter.
    tovik_test::Put16(bytes, 28, 2);
    return bytes;
}

// A 60x40 frame of 8 bits whose colour table holds black and white.
BmpLayout BlackAndWhite8() {
    // tableEntries is left alone here, which gives a full table of 256 entries;
    // UnannouncedShortTable shortens it.
    BmpLayout bmp;
    bmp.width = 60;
    bmp.height = 40;
    bmp.bits = 8;
    bmp.colors = {0x000000, 0xFFFFFF};
    return bmp;
}

// An 8-bit frame whose pixels start 64 bytes after its full colour table:
// its bfOffBits says so, but the saver takes them right after the table.
std::string GapAfterTable() {
    BmpLayout bmp = BlackAndWhite8();
    // At 8 bits a pixel is an index into the colour table, not a colour: false is entry 0, black,
    // and true is entry 1, white.
    bmp.pixel = [](int x, int y) -> uint32_t { return x >= 12 && x < 48 && y >= 12 && y < 28; };
    std::string bytes = tovik_test::BuildBmp(bmp);
    // Must be read before the bytes move. Headers of 54 bytes and 256 table entries of 4 bytes put
    // the pixels at 1078; the 64 bytes added make it the 1142 that the report has to name.
    const size_t bits = tovik_test::Get32(bytes, 10);
    // The filler is index 1, white, where the frame's first stored rows are black margin. Pixels
    // taken right after the table therefore differ from those the header describes; a filler of
    // zeros would hide part of the difference.
    bytes.insert(bits, std::string(64, '\x01'));
    tovik_test::Put32(bytes, 10, static_cast<uint32_t>(bits + 64));
    // Byte 2 is bfSize. It has to follow the insertion, so that the header agrees with the longer
    // file and the gap stays the one defect.
    tovik_test::Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

// A short colour table that biClrUsed does not announce: the saver takes a
// full table, and the pixels after it run past the end.
std::string UnannouncedShortTable() {
    BmpLayout bmp = BlackAndWhite8();
    // Two entries put the pixels at 54 + 8 = 62 and end the file at 62 + 60 * 40 = 2462. Taken
    // after a full table, at 1078, they would have 1384 bytes where 2400 are needed.
    bmp.tableEntries = 2;
    return tovik_test::BuildBmp(bmp);
}

// ASCII text as UTF-16, little-endian, after its byte-order mark.
std::string Utf16(const std::string& text) {
    std::string out = "\xFF\xFE";
    // Each ASCII character becomes its own byte and then a zero byte, low byte first: A is 41 00.
    // A byte above 127 would come out as the wrong character, so the text must stay ASCII.
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

std::string FortyFrames() {
    std::string effect = "Effect=Spin|2|4\r\nItems=40\r\n";
    char key[8];
    for (int i = 1; i <= 40; ++i) {
        // Two digits, because the saver numbers frames 01= and never reads 1=.
        std::snprintf(key, sizeof key, "%02d", i);
        effect += std::string(key) + "=a.bmp\r\n";
    }
    return effect;
}

class CheckTool : public tovik_test::PlatformTest {
protected:
    // Writes over files already in the folder but removes none, so a home that must lack a file
    // needs a folder not used before.
    void Write(const fs::path& folder, const std::map<std::string, std::string>& files) {
        for (const auto& [path, bytes] : files) tovik_test::WriteFile(folder / path, bytes);
    }
};

// Each row starts from the sound home and spoils it, mostly in one place, so that the exit code
// can be put down to that defect. The first row spoils nothing and guards the rest: if the sound
// home itself gave a warning, the codes below would prove little. For step 4 a frame needs 12
// black columns at each side, so the frame with a margin of 6 is reported as left 6 and right 6. A
// change to the tool's wording has to be followed here, as the texts are matched literally.
TEST_F(CheckTool, NamesEachDefectOfABrokenHomeWithItsFileAndLine) {
    const std::vector<Home> homes = {
        {"sound", Sound(), 0, {"0 errors, 0 warnings", "mode Spin: cycles the frames"}},
        {"no settings file", With(Sound(), "tovik.ini", ""), 2, {"no settings file tovik.ini"}},
        {"no Current=",
         With(Sound(), "tovik.ini", "[Tovik]\r\nName=test\r\n"),
         2,
         {"tovik.ini:1: error: [Tovik] Current: [Tovik] has no Current="}},
        {"Current= names a missing file",
         With(Sound(), "tovik.ini", "[Tovik]\r\nCurrent=tset\r\n"),
         2,
         {"tovik.ini:2: error", "tovik/tset.seq, which does not exist", "sequences there: test"}},
        {"--sequence naming a missing file",
         Sound(),
         2,
         {"the command line: error: --sequence: --sequence tset names the sequence file "
          "tovik/tset.seq, which does not exist"},
         "--sequence tset"},
        {"Current= with the extension",
         With(Sound(), "tovik.ini", "[Tovik]\r\nCurrent=test.seq\r\n"),
         2,
         {"tovik.ini:2: error", "without .seq"}},
        {"misspelt section",
         With(Sound(), "tovik/test.seq", Sequence(GoodIndex, GoodEffect, "Piar")),
         2,
         {"test.seq:4: error: [Index] 01: 01=Pair names a section the file does not have",
          "did you mean [Piar] (line 5)?"}},
        {"1= instead of 01=",
         Sound(GoodIndex, "Effect=Spin|2|4\r\nItems=1\r\n1=a.bmp"),
         2,
         {"test.seq:8: warning: [Pair] 1: 1= is never read: the saver numbers frames 01=",
          "error: [Pair] no frame of [Pair] loads"}},
        {"Items above the frames listed",
         Sound(GoodIndex, "Effect=Spin|2|4\r\nItems=3\r\n01=a.bmp\r\n02=b.bmp"),
         1,
         {"test.seq:7: warning: [Pair] Items: Items=3 but only 2 of frames 01 to 03 are listed"}},
        {"more than 39 frames",
         Sound(GoodIndex, FortyFrames()),
         1,
         {"test.seq:7: warning: [Pair] Items: Items=40: the saver has 39 frame slots",
          "test.seq:47: warning: [Pair] 40: 40=a.bmp is past the 39 frame slots"}},
        {"missing frame file",
         With(Sound(), "tovik/b.bmp", ""),
         2,
         {"test.seq:9: error: [Pair] 02: frame file tovik/b.bmp does not exist"}},
        {"truncated frame",
         With(Sound(), "tovik/b.bmp", Truncated()),
         2,
         {"test.seq:9: error: [Pair] 02: frame file tovik/b.bmp cannot be read: truncated at "
          "1000 of 7254 bytes"}},
        // The decoders' reason for one frame is not given to the next,
        // which the loader turns away before any decoder sees it.
        {"a frame the decoders refuse, then a truncated one",
         With(With(Sound(), "tovik/a.bmp", TwoPlanes()), "tovik/b.bmp", Truncated()),
         2,
         {"test.seq:8: error: [Pair] 01: frame file tovik/a.bmp cannot be read: biPlanes is 2, "
          "not 1",
          "test.seq:9: error: [Pair] 02: frame file tovik/b.bmp cannot be read: truncated at "
          "1000 of 7254 bytes"}},
        {"unsupported depth",
         With(Sound(), "tovik/b.bmp", TwoBitDepth()),
         2,
         {"test.seq:9: error: [Pair] 02: frame file tovik/b.bmp cannot be read:", "2-bit"}},
        {"pixels where the header does not say",
         With(Sound(), "tovik/b.bmp", GapAfterTable()),
         1,
         {"test.seq:9: warning: [Pair] 02: frame file tovik/b.bmp shows other pixels than its "
          "header describes",
          "this file's bfOffBits says byte 1142"}},
        {"short colour table not announced",
         With(Sound(), "tovik/b.bmp", UnannouncedShortTable()),
         2,
         {"test.seq:9: error: [Pair] 02: frame file tovik/b.bmp cannot be read: its colour table "
          "holds 2 entries"}},
        {"comment after a value",
         Sound("Speed=30 ; milliseconds\r\nItems=1\r\n01=Pair", GoodEffect),
         1,
         {"test.seq:2: warning: [Index] Speed: the value \"30 ; milliseconds\" is followed by "
          "what looks like a comment",
          "Speed \"30 ; milliseconds\" is not a number to the saver, which reads 0"}},
        {"hold count 1 in a cycling mode",
         Sound(GoodIndex, "Effect=Spin|1|4\r\nItems=2\r\n01=a.bmp\r\n02=b.bmp"),
         1,
         {"test.seq:6: warning: [Pair] Effect: the hold count is 1: the frame counter never "
          "meets it"}},
        {"step 0",
         Sound(GoodIndex, "Effect=Spin|2|0\r\nItems=2\r\n01=a.bmp\r\n02=b.bmp"),
         1,
         {"test.seq:6: warning: [Pair] Effect: the step is 0: the sprite never moves"}},
        {"several frames under a still mode",
         Sound(GoodIndex, "Effect=Fixed|2|4\r\nItems=2\r\n01=a.bmp\r\n02=b.bmp"),
         1,
         {"test.seq:6: warning: [Pair] Effect: mode \"Fixed\" shows only frame 1, but [Pair] "
          "lists 2 frames"}},
        {"frames of different sizes",
         With(Sound(), "tovik/b.bmp", Framed(70, 40, 12)),
         1,
         {"test.seq:9: warning: [Pair] 02: frame tovik/b.bmp is 70x40, frame 01 is 60x40"}},
        {"thin margin",
         With(Sound(), "tovik/b.bmp", Framed(60, 40, 6)),
         1,
         {"test.seq:9: warning: [Pair] 02: frame tovik/b.bmp has too thin a black margin for "
          "step 4: left 6 (needs 12), right 6 (needs 12) pixels"}},
        {"frame larger than the screen",
         Sound(),
         1,
         {"test.seq:8: warning: [Pair] 01: frame tovik/a.bmp (60x40) is larger than the screen "
          "(50x300)"},
         "--screen 50x300"},
        {"name leaving the folder",
         With(Sound(GoodIndex, "Effect=Spin|2|4\r\nItems=2\r\n01=a.bmp\r\n02=..\\b.bmp"), "b.bmp",
              GoodFrame),
         2,
         {"test.seq:9: error: [Pair] 02: 02=..\\b.bmp leaves the sequence folder"}},
        {"name found only without regard to case",
         Sound(GoodIndex, "Effect=Spin|2|4\r\nItems=2\r\n01=a.bmp\r\n02=B.BMP"),
         1,
         {"test.seq:9: warning: [Pair] 02: 02=B.BMP finds tovik/b.bmp only because names are "
          "looked up without regard to case"}},
        {"mode in lower case",
         Sound(GoodIndex, "Effect=spin|2|4\r\nItems=2\r\n01=a.bmp\r\n02=b.bmp"),
         1,
         {"test.seq:6: warning: [Pair] Effect: mode \"spin\" shows frame 1 only: cycling modes "
          "begin with a capital S"}},
        {"a fourth field on the effect line",
         Sound(GoodIndex, "Effect=Spin|2|4|1\r\nItems=2\r\n01=a.bmp\r\n02=b.bmp"),
         1,
         {"test.seq:6: warning: [Pair] Effect: Effect=Spin|2|4|1 has more than three fields",
          "the step is 0"}},
        // Files that editors save with a byte-order mark read as the saver
        // reads them: nothing to say.
        {"UTF-8 with a byte-order mark",
         With(Sound(), "tovik/test.seq", "\xEF\xBB\xBF" + Sequence(GoodIndex, GoodEffect)),
         0,
         {"0 errors, 0 warnings", "effect 1 [Pair] (line 5)"}},
        {"UTF-16 with a byte-order mark",
         With(Sound(), "tovik/test.seq", Utf16(Sequence(GoodIndex, GoodEffect))),
         0,
         {"0 errors, 0 warnings", "effect 1 [Pair] (line 5)"}},
        {"a key without =",
         Sound(GoodIndex, "Effect=Spin|2|4\r\nItems=2\r\n01=a.bmp\r\n02=b.bmp\r\n03 c.bmp"),
         1,
         {"test.seq:10: warning: [Pair] this line is neither [section], key=value nor a ; "
          "comment"}},
        {"a GIF named as a frame",
         With(Sound(), "tovik/b.bmp",
              std::string("GIF89a\x30\x00\x20\x00\xF0\x00\x00", 13) + std::string(3000, '\x01')),
         2,
         {"test.seq:9: error: [Pair] 02: frame file tovik/b.bmp cannot be read: it is a GIF; the "
          "saver reads BMP and PNG frames: tovik-import tovik/b.bmp makes a sequence of it"},
         "",
         {"bfSize"}},
        {"a JPEG named as a frame",
         With(Sound(), "tovik/b.bmp", "\xFF\xD8\xFF\xE0" + std::string(3000, '\x01')),
         2,
         {"cannot be read: it is a JPEG file; the saver reads BMP and PNG frames: convert it to "
          "PNG first (convert tovik/b.bmp frame.png)"}},
        {"no Items under [Index]",
         Sound("Speed=30\r\n01=Pair\r\n02=Pair", GoodEffect),
         1,
         {"test.seq: warning: [Index] Items: there is no Items= under [Index]: the saver always "
          "plays effect 01",
          "test.seq:4: warning: [Index] 02: 02=Pair is past 01, the only effect the saver plays "
          "while Items is missing or 0",
          "0 errors, 2 warnings"},
         "",
         {"01=Pair is past"}},
        {"Items under [Index] below 1",
         Sound("Speed=30\r\nItems=-2\r\n01=Pair", GoodEffect),
         1,
         {"Items is -2 under [Index]: the saver always plays effect 01", "0 errors, 1 warning"}},
        {"Items above the effects listed",
         Sound("Speed=30\r\nItems=3\r\n01=Pair", GoodEffect),
         2,
         {"test.seq:3: error: [Index] Items: Items=3 but [Index] lists no 02=, 03=: 2 of 3 picks "
          "load no effect"}},
    };
    for (size_t i = 0; i < homes.size(); ++i) {
        const Home& home = homes[i];
        // A folder for each row, numbered by its place in the table: a file that one row leaves
        // out must not be found from the row before.
        const fs::path folder = TempDir() / ("home" + std::to_string(i));
        Write(folder, home.files);
        Result r = Check("--home " + folder.string() + " " + home.arguments);
        EXPECT_EQ(r.code, home.exitCode) << home.defect << ":\n" << r.output;
        // The texts are looked for anywhere in the output, standard error included, and in no
        // order; other findings beside them show up only through the exit code or a count such as
        // "0 errors, 1 warning".
        for (const std::string& said : home.said)
            EXPECT_NE(r.output.find(said), std::string::npos)
                << home.defect << ": wanted \"" << said << "\" in\n"
                << r.output;
        // Guards against a second, misleading explanation: a GIF must not also be judged by a
        // bitmap's bfSize, and effect 01 must not be called past the end when it is the one the
        // saver plays.
        for (const std::string& unsaid : home.unsaid)
            EXPECT_EQ(r.output.find(unsaid), std::string::npos)
                << home.defect << ": did not want \"" << unsaid << "\" in\n"
                << r.output;
    }
}

// The home is the build folder, so the demo has to be in place there before this runs. Exit code 0
// rules out warnings as well as errors.
TEST_F(CheckTool, FindsNothingToSayOfTheBundledDemo) {
    Result r = Check("--home " + tovik_test::Quoted(TOVIK_BINARY_DIR));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("0 errors, 0 warnings"), std::string::npos) << r.output;
}

TEST_F(CheckTool, WritesTheSameAsJsonForTools) {
    // Frame 02 is missing and frame 01 is not, so one report shows both statuses and has an error
    // to print.
    Write(TempDir(), With(Sound(), "tovik/b.bmp", ""));
    Result r = Check("--home " + TempDir().string() + " --json");
    EXPECT_EQ(r.code, 2) << r.output;
    for (const char* said :
         {"\"sequence_file\":\"tovik/test.seq\"", "\"mode\":\"Spin\"", "\"hold_count\":2",
          "\"step\":4", "\"frame_count\":2", "\"status\":\"found\"", "\"status\":\"missing\"",
          // One finding, split for width.
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
          "\"severity\":\"error\",\"file\":\"tovik/test.seq\",\"line\":9,\"section\":\"Pair\","
          "\"key\":\"02\"",
          "\"exit_code\":2}"})
        EXPECT_NE(r.output.find(said), std::string::npos) << said << " in\n" << r.output;
}

// Three runs over one installed folder, which lacks b.bmp. At first the config folder does not
// exist, so the installed sequence is checked and gives an error.
TEST_F(CheckTool, SaysWhichFolderTheSequenceCameFrom) {
    const fs::path installed = TempDir() / "installed";
    const fs::path config = TempDir() / "config";
    Write(installed, With(Sound(), "tovik/b.bmp", ""));
    Result r = Check("--home " + installed.string(), config);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("sequence  tovik/test.seq (the installed folder)"), std::string::npos)
        << r.output;
    // The user's copy of the sequence comes first, with frames of the
    // installed folder.
    Write(config / "tovik", {{"tovik.ini", Settings},
                             {"Tovik/test.seq", Sequence(GoodIndex,
                                                         "Effect=Spin|2|4\r\nItems=1"
                                                         "\r\n01=a.bmp")}});
    // Same command, but the user's sequence now comes first. It lists a.bmp alone, which the
    // user's folder does not hold, so exit code 0 shows that the frame was found in the installed
    // folder.
    r = Check("--home " + installed.string(), config);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("sequence  " + (config / "tovik/Tovik/test.seq").string() +
                            " (the user's folder " + (config / "tovik").string() + ")"),
              std::string::npos)
        << r.output;
    // With the user's folder left out, the installed sequence and its missing frame are back,
    // although the user's files are still there.
    r = Check("--home " + installed.string() + " --no-user", config);
    EXPECT_EQ(r.code, 2) << r.output;
}

// The installed settings name a sequence that exists, so exit code 2 shows that the user's
// tovik.ini, with Current=gone, is the one read. The report must then list both folders, the
// user's first, each with its own sequences and without the extension.
TEST_F(CheckTool, ListsTheSequencesOfEveryFolderForANameItCannotFind) {
    const fs::path installed = TempDir() / "installed";
    const fs::path config = TempDir() / "config";
    Write(installed, Sound());
    Write(config / "tovik", {{"tovik.ini", "[Tovik]\r\nCurrent=gone\r\n"},
                             {"Tovik/mine.seq", Sequence(GoodIndex, GoodEffect)}});
    Result r = Check("--home " + installed.string(), config);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("; sequences in the user's folder " + (config / "tovik").string() +
                            ": mine; sequences in the installed folder: test"),
              std::string::npos)
        << r.output;
}

// A screen of no width, an option without its value, an unknown option and a home that does not
// exist. Each gives 3, which keeps a wrong call apart from the 2 of a home with errors, and prints
// the usage.
TEST_F(CheckTool, SaysWhatIsWrongWithItsCommandLine) {
    for (const char* arguments :
         {"--screen 0x10", "--home", "--frobnicate", "--home /nonexistent/folder"}) {
        Result r = Check(arguments);
        EXPECT_EQ(r.code, 3) << arguments << ": " << r.output;
        EXPECT_NE(r.output.find("usage: tovik-check"), std::string::npos) << arguments;
    }
    // Asking for help is no mistake, so it exits with 0 rather than 3.
    EXPECT_EQ(Check("--help").code, 0);
}

}  // namespace
