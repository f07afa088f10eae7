// tovik-check on packs made to hurt: files too large to read, links that
// lead out of the pack, steps that keep the sprite off the screen, and a
// file of very many sections, which must check in about the recorder's time.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/bmp_builder.h"
#include "support/platform_test.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

tovik_test::ToolResult Check(const fs::path& home, const std::string& arguments = "") {
    return tovik_test::RunTool(TOVIK_CHECK_EXE, "--home " + home.string() + " " + arguments,
                               "/nonexistent");
}

// A 60x40 white frame inside a black margin of 12.
std::string Frame() {
    tovik_test::BmpLayout bmp;
    bmp.width = 60;
    bmp.height = 40;
    bmp.bits = 24;
    bmp.pixel = [](int x, int y) -> uint32_t {
        return x >= 12 && y >= 12 && x < 48 && y < 28 ? 0xFFFFFF : 0;
    };
    return tovik_test::BuildBmp(bmp);
}

std::string Sequence(const std::string& step, const std::string& frame) {
    return "[Index]\r\nSpeed=30\r\nItems=1\r\n01=Pair\r\n[Pair]\r\nEffect=Spin|2|" + step +
           "\r\nItems=1\r\n01=" + frame + "\r\n";
}

struct Pack {
    const char* name;
    std::function<void(const fs::path&)> make;  // changes a sound home
    int exitCode;
    std::vector<std::string> said;
    const char* arguments = "";
};

// Processor seconds of the children waited for so far.
double ChildrenSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class CheckHostile : public tovik_test::PlatformTest {
protected:
    // A sound home: one effect of one frame, moving 4 pixels a pass.
    fs::path Home(const std::string& name) {
        fs::path home = TempDir() / name;
        tovik_test::WriteFile(home / "tovik.ini", "[Tovik]\r\nCurrent=test\r\n");
        tovik_test::WriteFile(home / "Tovik" / "test.seq", Sequence("4", "a.bmp"));
        tovik_test::WriteFile(home / "Tovik" / "a.bmp", Frame());
        return home;
    }
};

TEST_F(CheckHostile, ReportsWhatTheSaverRefusesAsErrors) {
    const Pack packs[] = {
        {"sound", [](const fs::path&) {}, 0, {"0 errors, 0 warnings"}},
        {"a sparse sequence file of 3 GB",
         [](const fs::path& h) { fs::resize_file(h / "Tovik" / "test.seq", uintmax_t{3} << 30); },
         2,
         {"tovik.ini:2: error: [Tovik] Current: Current=test names the sequence file "
          "Tovik/test.seq, which the saver does not read",
          "more than 16 MiB"}},
        {"the settings file a link to the kernel's pagemap",
         [](const fs::path& h) {
             fs::remove(h / "tovik.ini");
             fs::create_symlink("/proc/self/pagemap", h / "tovik.ini");
         },
         2,
         {"error: the saver does not read tovik.ini", "more than 16 MiB"}},
        {"the sequence a link to the kernel's pagemap",
         [](const fs::path& h) {
             fs::remove(h / "Tovik" / "test.seq");
             fs::create_symlink("/proc/self/pagemap", h / "Tovik" / "test.seq");
         },
         2,
         {"Tovik/test.seq, which the saver refuses: a link on the way leads to /proc/"}},
        {"a link to the root",
         [](const fs::path& h) {
             fs::create_directory_symlink("/", h / "Tovik" / "root");
             tovik_test::WriteFile(h / "Tovik" / "test.seq", Sequence("4", "root\\etc\\passwd"));
         },
         2,
         {"test.seq:8: error: [Pair] 01: 01=root\\etc\\passwd is refused: a link on the way "
          "leads to /etc/passwd, outside the folder",
          "01 root\\etc\\passwd: refused"}},
        {"a link to the root, the user's folder left out",
         [](const fs::path& h) {
             fs::create_directory_symlink("/", h / "Tovik" / "root");
             tovik_test::WriteFile(h / "Tovik" / "test.seq", Sequence("4", "root\\etc\\passwd"));
         },
         2,
         {"01=root\\etc\\passwd is refused"},
         "--no-user"},
        {"a link that stays inside the pack",
         [](const fs::path& h) {
             fs::create_directory(h / "Tovik" / "art");
             fs::rename(h / "Tovik" / "a.bmp", h / "Tovik" / "art" / "a.bmp");
             fs::create_directory_symlink("art", h / "Tovik" / "mine");
             tovik_test::WriteFile(h / "Tovik" / "test.seq", Sequence("4", "mine\\a.bmp"));
         },
         0,
         {"0 errors, 0 warnings", "01 mine\\a.bmp: found"}},
        // A PNG the reader refuses for its size: the decoder's own reason.
        {"a PNG past the size guard",
         [](const fs::path& h) {
             std::string png =
                 tovik_test::ReadFile(TOVIK_SOURCE_DIR "/tests/fixtures/images/png_rgb.png");
             for (int i = 0; i < 4; ++i) {
                 png[16 + i] = static_cast<char>(16384u >> (24 - 8 * i));
                 png[20 + i] = static_cast<char>(16384u >> (24 - 8 * i));
             }
             tovik_test::WriteFile(h / "Tovik" / "big.png", png);
             tovik_test::WriteFile(h / "Tovik" / "test.seq", Sequence("4", "big.png"));
         },
         2,
         {"test.seq:8: error: [Pair] 01: frame file Tovik/big.png cannot be read: its size, "
          "16384x16384, is past the size guard of 256 MiB a bitmap"}},
        // The same names written with "." and doubled separators are no
        // case-blind finds.
        {"names with . and doubled separators",
         [](const fs::path& h) {
             fs::create_directory(h / "Tovik" / "art");
             fs::rename(h / "Tovik" / "a.bmp", h / "Tovik" / "art" / "a.bmp");
             tovik_test::WriteFile(h / "Tovik" / "test.seq",
                                   "[Index]\r\nSpeed=30\r\nItems=1\r\n01=Pair\r\n[Pair]\r\n"
                                   "Effect=Spin|2|4\r\nItems=2\r\n01=art\\.\\a.bmp\r\n"
                                   "02=art//a.bmp\r\n");
         },
         0,
         {"0 errors, 0 warnings"}},
        // A name longer than the saver reads is cut before it is looked for.
        {"a name of 304 characters",
         [](const fs::path& h) {
             tovik_test::WriteFile(h / "Tovik" / "test.seq",
                                   Sequence("4", std::string(300, 'x') + ".bmp"));
         },
         2,
         {"does not exist (the saver reads only the first 254 characters of the name, which has "
          "304)"}},
        // On 640x480 these steps bounce the sprite between the limits of
        // 16 bits without ever drawing it; the saver shows nothing.
        {"step 32767",
         [](const fs::path& h) {
             tovik_test::WriteFile(h / "Tovik" / "test.seq", Sequence("32767", "a.bmp"));
         },
         2,
         {"test.seq:6: error: [Pair] Effect: the step is 32767: on a 640x480 screen the sprite "
          "bounces up and down at the limits of its place and is never drawn on the screen"},
         "--screen 640x480"},
        {"step -32768",
         [](const fs::path& h) {
             tovik_test::WriteFile(h / "Tovik" / "test.seq", Sequence("-32768", "a.bmp"));
         },
         2,
         {"test.seq:6: error: [Pair] Effect: the step is -32768: on a 640x480 screen"},
         "--screen 640x480"},
        // A small negative step still shows the sprite now and then.
        {"step -4",
         [](const fs::path& h) {
             tovik_test::WriteFile(h / "Tovik" / "test.seq", Sequence("-4", "a.bmp"));
         },
         1,
         {"0 errors, 1 warning"},
         "--screen 640x480"},
    };
    int n = 0;
    for (const Pack& pack : packs) {
        const fs::path home = Home("home" + std::to_string(n++));
        pack.make(home);
        const tovik_test::ToolResult r = Check(home, pack.arguments);
        EXPECT_EQ(r.code, pack.exitCode) << pack.name << ":\n" << r.output;
        for (const std::string& said : pack.said)
            EXPECT_NE(r.output.find(said), std::string::npos)
                << pack.name << ": wanted \"" << said << "\" in\n"
                << r.output;
    }
}

// Sections and keys are found by an index: 160,000 sections that no effect
// names (each one a warning) check in under two seconds.
TEST_F(CheckHostile, ChecksAHundredAndSixtyThousandSectionsInUnderTwoSeconds) {
    const fs::path home = Home("many");
    std::string sequence = Sequence("4", "a.bmp");
    char section[64];
    for (int i = 0; i < 160000; ++i) {
        std::snprintf(section, sizeof section, "[S%06d]\r\nEffect=Spin|2|4\r\n", i);
        sequence += section;
    }
    tovik_test::WriteFile(home / "Tovik" / "test.seq", sequence);
    // The checker's own processor time (user and system), which a machine
    // shared with other work does not stretch as it stretches the time on
    // the clock.
    const double before = ChildrenSeconds();
    const tovik_test::ToolResult r = Check(home);
    [[maybe_unused]] const double took = ChildrenSeconds() - before;
    EXPECT_EQ(r.code, 1) << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find("0 errors, 160000 warnings"), std::string::npos);
    // The time is the optimised build's: the sanitisers' build takes several
    // times as long for everything.
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(took, 2.0);
#endif
}

}  // namespace
