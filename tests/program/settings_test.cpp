// Finding the program's folder, reading profile keys, and names that must
// stay inside the sequence folder.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "seqdata/settings.h"
#include "support/platform_test.h"

namespace {

using tovik_test::PlatformTest;

// Checks three independent helpers: the folder derived from the module path, keys read from and
// written to a profile file, and the rule for names inside the sequence folder. The first two need
// the platform fixture for a simulated module path and a temporary file; the name rule works on
// the text alone.
std::string Str(const Text& text) {
    return std::string(text.Chars, text.Len);
}

class Settings : public PlatformTest {};

TEST_F(Settings, HomeDirectoryIsTheProgramFolderWithoutItsBackslash) {
    const std::string longFolder =
        "/home/someone/.local/share/screensavers/collections/tovik-and-friends/version-2/bin";
    // The result is the folder part less its last character, whatever that is: "C:TOVIK.EXE" has
    // the folder "C:" and so gives "C". Forward slashes come back as backslashes.
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\TOVIK.EXE", "C:"},
        {"C:\\SAVERS\\TOVIK.EXE", "C:\\SAVERS"},
        {"C:TOVIK.EXE", "C"},
        {"TOVIK.EXE", ""},
        {"/opt/tovik/tovik", "\\opt\\tovik"},
        // Longer than the old platform's 67 characters: kept whole.
        {longFolder + "/tovik",
         "\\home\\someone\\.local\\share\\screensavers\\collections\\tovik-and-"
         "friends\\version-2\\bin"},
    };
    for (const auto& [module, home] : cases) {
        headless::SetModulePath(module);
        EXPECT_EQ(Str(HomeDirectory(nullptr)), home) << module;
    }
    // Guards the long case, which would prove nothing if the folder were shortened to 67
    // characters or fewer.
    EXPECT_GT(longFolder.size(), 67u);
}

TEST_F(Settings, ReadProfileFlagsAMissingKeyAndWriteProfileStores) {
    auto file = TempDir() / "tovik.ini";
    tovik_test::WriteFile(file, "[Index]\r\nSpeed=15\r\nEmpty=\r\n");
    Text name = MakeText(file.c_str());
    // Starts as true, so the first read shows that success clears the flag.
    bool failed = true;
    EXPECT_EQ(Str(ReadProfile(MakeText("Index"), MakeText("Speed"), name, failed)), "15");
    EXPECT_FALSE(failed);
    EXPECT_EQ(Str(ReadProfile(MakeText("Index"), MakeText("Missing"), name, failed)), "");
    EXPECT_TRUE(failed);
    // A key with an empty value is flagged just like a missing one; callers cannot tell them
    // apart.
    EXPECT_EQ(Str(ReadProfile(MakeText("Index"), MakeText("Empty"), name, failed)), "");
    EXPECT_TRUE(failed);
    WriteProfile("Index", "Speed", MakeText("30"), name);
    // Compares the whole file, since a write must leave the other keys, their order and the line
    // ends alone.
    EXPECT_EQ(tovik_test::ReadFile(file), "[Index]\r\nSpeed=30\r\nEmpty=\r\n");
}

TEST(StaysInFolder, RefusesNamesThatLeaveTheFolder) {
    // Two dots count only as a whole path component, so "a..b\\c" passes, while "coin\\.." is
    // refused although it climbs no higher than the folder itself.
    const std::pair<const char*, bool> cases[] = {
        {"frame01.bmp", true},
        {"coin\\coin01.bmp", true},
        {"coin/coin01.bmp", true},
        {"demo", true},
        {"", true},
        {"..bmp", true},
        {"a..b\\c", true},
        // Appended to the folder's path, a leading separator stays inside it.
        {"\\coin01.bmp", true},
        {"/coin/coin01.bmp", true},
        {"\\etc\\passwd", true},
        {"\\..\\secret", false},
        {"C:\\frames\\a.bmp", false},
        {"C:a.bmp", false},
        {"..\\..\\secret", false},
        {"../secret", false},
        {"coin\\..\\..\\x.bmp", false},
        {"coin\\..", false},
        {"..", false},
    };
    for (const auto& [name, inside] : cases)
        EXPECT_EQ(StaysInFolder(MakeText(name)), inside) << name;
}

}  // namespace
