// tovik-record: the real saver, deterministic, from the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/platform_test.h"
#include "support/tool_run.h"
#include "support/saver_home.h"

namespace {

namespace fs = std::filesystem;
using tovik_test::SaverHome;
using tovik_test::SolidFrame;

using Result = tovik_test::ToolResult;

Result Record(const std::string& arguments) {
    return tovik_test::RunTool(TOVIK_RECORD_EXE, arguments);
}

class Recorder : public tovik_test::PlatformTest {};

TEST_F(Recorder, TraceFollowsTheRulesOfTheLoopPassByPass) {
    SaverHome home(TempDir() / "home");
    home.WriteFrame("a.bmp", SolidFrame(20, 10, 0xFFFFFF));
    home.WriteFrame("b.bmp", SolidFrame(20, 10, 0x00FF00));
    home.WriteSequence(30, {{"Pair", "Spin|3|5", {"a.bmp", "b.bmp"}}});
    fs::path trace = TempDir() / "trace.csv";
    Result r = Record("--home " + home.Folder().string() +
                      " --screen 100x80 --seed 0 --passes 10 --trace " + trace.string());
    ASSERT_EQ(r.code, 0) << r.output;
    // Worked out by hand. Seed 0: the load draws 2.3e-10 (effect 1), 0.031
    // (moving up) and 0.861 (moving left); the sprite starts centred at
    // (40, 35) and each pass draws one number (the wander test), whose seed
    // closes the row. The hold count 3 shows each frame for two passes.
    // Pass 8 bounces off the top, pass 9 off the left edge.
    const char* expected =
        "pass,x,y,dx,dy,moving_left,moving_down,cur_frame,hold_counter,frame_count,effect_index,"
        "wander,burst,rand_seed\n"
        "1,35,30,5,5,1,0,1,2,2,1,0,0,870078620\n"
        "2,30,25,5,5,1,0,2,1,2,1,0,0,1172187917\n"
        "3,25,20,5,5,1,0,2,2,2,1,0,0,2884733762\n"
        "4,20,15,5,5,1,0,1,1,2,1,0,0,1368768587\n"
        "5,15,10,5,5,1,0,1,2,2,1,0,0,694906232\n"
        "6,10,5,5,5,1,0,2,1,2,1,0,0,1598751577\n"
        "7,5,0,5,5,1,0,2,2,2,1,0,0,1828254910\n"
        "8,0,5,5,5,1,1,1,1,2,1,0,0,352239543\n"
        "9,5,10,5,5,0,1,1,2,2,1,0,0,2039224980\n"
        "10,10,15,5,5,0,1,2,1,2,1,0,0,303092965\n";
    EXPECT_EQ(tovik_test::ReadFile(trace), expected);
}

// The bundled demo's run, pass for pass, pinned: work on the platform's
// speed or on input must leave what the saver does exactly as it was. A
// deliberate change of the demo data or of the animation updates the digest
// (md5sum of the trace) with it.
TEST_F(Recorder, BundledDemoRunsAsPinnedForTwentyThousandPasses) {
    fs::path trace = TempDir() / "demo.csv";
    Result r = Record("--home " + tovik_test::Quoted(TOVIK_BINARY_DIR) +
                      " --no-user --seed 7 --passes 20000 --trace " + trace.string());
    ASSERT_EQ(r.code, 0) << r.output;
    Result digest = tovik_test::RunTool("md5sum", "< " + trace.string());
    ASSERT_EQ(digest.code, 0) << digest.output;
    EXPECT_EQ(digest.output.substr(0, 32), "e4b023f5036a9d001d4d8aaac6c00e2c");
}

TEST_F(Recorder, RunsTheBundledDemoWithPicturesAndNoLeak) {
    fs::path out = TempDir() / "out";
    fs::path trace = TempDir() / "demo.csv";
    Result r = Record("--home " + tovik_test::Quoted(TOVIK_BINARY_DIR) +
                      " --screen 1920x1080 --seed 7 --passes 300 " + "--trace " + trace.string() +
                      " --png-every 100 --out " + out.string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("0 bitmaps, 0 palettes"), std::string::npos) << r.output;
    for (const char* name : {"pass-000100.png", "pass-000200.png", "pass-000300.png", "final.png"})
        EXPECT_TRUE(fs::exists(out / name)) << name;
    std::string csv = tovik_test::ReadFile(trace);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 301);
    // Something was drawn.
    EXPECT_GT(fs::file_size(out / "pass-000300.png"), fs::file_size(out / "final.png"));
}

TEST_F(Recorder, SaysWhatIsWrongWithItsCommandLine) {
    struct Case {
        std::string arguments;
        std::string said;
    };
    const Case cases[] = {
        {"--screen 0x100", "--screen wants WIDTHxHEIGHT"},
        {"--screen wide", "--screen wants WIDTHxHEIGHT"},
        {"--seed -1", "--seed wants a number"},
        {"--passes many", "--passes wants a number"},
        {"--png-every 5", "--png-every needs --out DIR"},
        {"--frobnicate 1", "unknown option --frobnicate"},
        {"--trace", "--trace needs a value"},
        {"--home /nonexistent/folder", "is not a folder"},
    };
    for (const auto& c : cases) {
        Result r = Record(c.arguments);
        EXPECT_EQ(r.code, 3) << c.arguments;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << c.arguments << ": " << r.output;
    }
    Result help = Record("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--png-every"), std::string::npos);
}

}  // namespace
