// File names as the program writes them, mapped to the host's.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kernel/kernel.h"
#include "support/platform_test.h"
#include "support/case_names.h"

namespace {

using tovik_test::PlatformTest;
using tovik_test::WriteFile;

struct TextCase {
    const char* name;
    std::string in;
    std::string out;
};

class TextConversion : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextConversion, ToUtf8AndAnsiToOemAgree) {
    const TextCase& c = GetParam();
    EXPECT_EQ(platform::ToUtf8(c.in.c_str()), c.out);
    std::vector<char> buffer(3 * c.in.size() + 1, 'x');
    EXPECT_EQ(AnsiToOem(c.in.c_str(), buffer.data()), TRUE);
    EXPECT_EQ(std::string(buffer.data()), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, TextConversion,
    ::testing::Values(
        TextCase{"Ascii", "FRAME01.BMP", "FRAME01.BMP"},
        TextCase{"Latin1Letter", "caf\xE9", "caf\xC3\xA9"},
        TextCase{"Utf8Kept", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                 "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        TextCase{"EuroAndQuotes", "\x80\x93\x9F", "\xE2\x82\xAC\xE2\x80\x9C\xC5\xB8"},
        TextCase{"UndefinedBytesAsC1", "\x81\x8D\x8F\x90\x9D",
                 "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        // Utf-8 folder with a Windows-1252 file name appended: each keeps its meaning.
        TextCase{"Mixed", "/home/Jos\xC3\xA9/caf\xE9", "/home/Jos\xC3\xA9/caf\xC3\xA9"},
        // Not well-formed: overlong, surrogate, cut short, beyond U+10FFFF.
        TextCase{"Overlong", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        TextCase{"Surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        TextCase{"CutShort", "a\xE2\x82", "a\xC3\xA2\xE2\x80\x9A"},
        TextCase{"TooHigh", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        TextCase{"AllThreeByteWorstCase", "\x80\x80", "\xE2\x82\xAC\xE2\x82\xAC"},
        TextCase{"Empty", "", ""}),
    tovik_test::CaseNames());

// A tree as data made for a case-insensitive file system finds it.
class HostPathTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        root_ = TempDir().string();
        WriteFile(TempDir() / "Data" / "Frames" / "frame01.bmp", "f");
        WriteFile(TempDir() / "Data" / "Set.ini", "1");
        WriteFile(TempDir() / "Data" / "set.ini", "2");
        WriteFile(TempDir() / "Data" / "SET.ini", "3");
        WriteFile(TempDir() / "Data" / "caf\xC3\xA9.bmp", "c");
        // The program "tovik" and its sequence folder, which cannot share
        // the name on this file system.
        WriteFile(TempDir() / "Home" / "tovik", "program");
        WriteFile(TempDir() / "Home" / "Tovik" / "demo.seq", "s");
    }

    // The host path written the program's way: "\" between folders.
    std::string Program(const std::string& relative) const {
        std::string path = root_ + "/" + relative;
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
    std::string Host(const std::string& relative) const { return root_ + "/" + relative; }

    std::string root_;
};

TEST_F(HostPathTest, MapsProgramNamesToTheDisk) {
    struct Case {
        std::string program;
        std::string host;
    };
    const std::vector<Case> cases = {
        {"Data/Frames/frame01.bmp", "Data/Frames/frame01.bmp"},
        {"DATA/FRAMES/FRAME01.BMP", "Data/Frames/frame01.bmp"},
        {"data/frames/Frame01.Bmp", "Data/Frames/frame01.bmp"},
        // An exact match wins over the others; without one, the first in byte order.
        {"Data/set.ini", "Data/set.ini"},
        {"Data/Set.ini", "Data/Set.ini"},
        {"data/SeT.INI", "Data/SET.ini"},
        // Windows-1252 names find their UTF-8 files, also in another case.
        {"Data/caf\xE9.bmp", "Data/caf\xC3\xA9.bmp"},
        {"DATA/CAF\xC9.BMP", "Data/caf\xC3\xA9.bmp"},
        {"data/CAF\xC3\x89.bmp", "Data/caf\xC3\xA9.bmp"},
        // A file not there yet lands in the folder found; below a missing
        // folder everything stays as written.
        {"DATA/New.ini", "Data/New.ini"},
        {"DATA/Frames/NEW/FRAME01.BMP", "Data/Frames/NEW/FRAME01.BMP"},
        {"Missing/FRAMES/x", "Missing/FRAMES/x"},
        {"DATA/./FRAMES/../set.ini", "Data/./Frames/../set.ini"},
        // Only a folder can hold more: a file of the same name is passed over.
        {"Home/tovik/demo.seq", "Home/Tovik/demo.seq"},
        {"Home/tovik", "Home/tovik"},
        {"HOME/TOVIK/DEMO.SEQ", "Home/Tovik/demo.seq"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::HostPath(Program(c.program).c_str()), Host(c.host)) << c.program;
    }
}

TEST_F(HostPathTest, KeepsTrailingSeparatorAndDoubleSeparators) {
    EXPECT_EQ(platform::HostPath(Program("DATA\\\\FRAMES\\").c_str()), Host("Data//Frames/"));
}

// Restores the working folder when it goes out of scope.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& path) : saved_(::get_current_dir_name()) {
        EXPECT_EQ(::chdir(path.c_str()), 0);
    }
    ~WorkingFolder() {
        EXPECT_EQ(::chdir(saved_), 0);
        std::free(saved_);
    }

private:
    char* saved_;
};

TEST_F(HostPathTest, RelativePathsStayRelative) {
    WorkingFolder here(root_);
    EXPECT_EQ(platform::HostPath("DATA\\FRAMES\\FRAME01.BMP"), "Data/Frames/frame01.bmp");
    EXPECT_EQ(platform::HostPath("data\\new.ini"), "Data/new.ini");
    EXPECT_EQ(platform::HostPath(".\\data\\SET.INI"), "./Data/SET.ini");
    EXPECT_EQ(platform::HostPath(""), "");
}

TEST_F(HostPathTest, CreatingAFileInAFolderFoundWithoutCase) {
    std::string path = platform::HostPath(Program("DATA/FRAMES/Made.txt").c_str());
    ASSERT_EQ(path, Host("Data/Frames/Made.txt"));
    WriteFile(path, "x");
    EXPECT_EQ(platform::HostPath(Program("data/frames/MADE.TXT").c_str()), path);
}

// Each folder is listed once into an index; the index follows the folder
// as files come, go and change case between lookups, however quickly.
TEST_F(HostPathTest, LookupsFollowTheFolderAsItChanges) {
    EXPECT_EQ(tovik_test::ReadFile(platform::HostPath(Program("data/frames/FRAME01.BMP").c_str())),
              "f");
    WriteFile(TempDir() / "Data" / "Frames" / "FRAME02.BMP", "new");
    EXPECT_EQ(tovik_test::ReadFile(platform::HostPath(Program("data/frames/frame02.bmp").c_str())),
              "new");
    std::filesystem::remove(TempDir() / "Data" / "Frames" / "frame01.bmp");
    WriteFile(TempDir() / "Data" / "Frames" / "Frame01.bmp", "renamed");
    EXPECT_EQ(tovik_test::ReadFile(platform::HostPath(Program("data/frames/FRAME01.BMP").c_str())),
              "renamed");
    std::filesystem::remove(TempDir() / "Data" / "Frames" / "FRAME02.BMP");
    EXPECT_EQ(platform::HostPath(Program("data/frames/frame02.bmp").c_str()),
              Host("Data/Frames/frame02.bmp"));
}

// The program's own folder is the host's bytes, also where they are not
// UTF-8: an installation in "caf\xE9" finds its files, through AnsiToOem too.
TEST_F(HostPathTest, TheProgramsFolderKeepsItsOwnBytes) {
    const std::string folder = root_ + "/caf\xE9";
    WriteFile(std::filesystem::path(folder) / "Tovik" / "demo.seq", "s");
    headless::SetModulePath(folder + "/tovik");
    std::string program = folder + "\\TOVIK\\DEMO.SEQ";
    std::replace(program.begin(), program.end(), '/', '\\');
    EXPECT_EQ(platform::HostPath(program.c_str()), folder + "/Tovik/demo.seq");
    char converted[1024];
    ASSERT_TRUE(AnsiToOem(program.c_str(), converted));
    EXPECT_EQ(platform::HostPath(converted), folder + "/Tovik/demo.seq");
}

}  // namespace
