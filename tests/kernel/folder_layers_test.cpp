// The program's folder as the user's folder over the installed one: which
// file each name reads, where each write goes, and which folders stand for
// the layers of a program in the build, installed, or run by a user whose
// environment says little.
#include <windows.h>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/kernel/folder_layers.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_write_failure.h"
#include "support/platform_test.h"
#include "support/case_names.h"

namespace {

using tovik_test::PlatformTest;
using tovik_test::ReadFile;
using tovik_test::WriteFile;
namespace fs = std::filesystem;

// An installation (the program in bin/, its data in data/) and a user's
// folder holding a settings file and sequences of its own. The user's
// folder and its parent, the configuration folder, start out missing.
class FolderLayersTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        WriteFile(Installed("tovik.ini"), "[Tovik]\r\nCurrent=demo\r\n");
        WriteFile(Installed("Tovik/demo.seq"), "installed demo");
        WriteFile(Installed("Tovik/coin/coin01.bmp"), "installed coin");
        WriteFile(TempDir() / "bin" / "tovik", "program");
        Use(User());
    }

    void Use(const std::string& user) {
        platform::SetFolderLayers(platform::FolderLayers{(TempDir() / "bin").string(), user,
                                                         (TempDir() / "data").string()});
    }
    std::string User() { return (TempDir() / "config" / "tovik").string(); }
    fs::path Installed(const std::string& relative) { return TempDir() / "data" / relative; }
    fs::path Mine(const std::string& relative) { return fs::path(User()) / relative; }
    void Mine(const std::string& relative, const std::string& bytes) {
        WriteFile(Mine(relative), bytes);
    }
    // A name the program's way: its folder, "\", the file.
    std::string Program(const std::string& relative) {
        std::string path = (TempDir() / "bin").string() + "\\" + relative;
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
    std::string Read(const std::string& relative) {
        return ReadFile(platform::HostPath(Program(relative).c_str()));
    }
};

struct ReadCase {
    const char* name;
    const char* mine;     // a file of the user's written before, or nullptr
    const char* program;  // the name the program reads
    const char* bytes;    // what it reads
};

class LayeredReads : public FolderLayersTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(LayeredReads, FindTheUsersCopyFirst) {
    const ReadCase& c = GetParam();
    if (c.mine != nullptr) Mine(c.mine, "mine");
    EXPECT_EQ(Read(c.program), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, LayeredReads,
    ::testing::Values(
        ReadCase{"InstalledWithoutACopy", nullptr, "tovik.ini", "[Tovik]\r\nCurrent=demo\r\n"},
        ReadCase{"UsersSettings", "tovik.ini", "tovik.ini", "mine"},
        ReadCase{"InstalledSequenceAnyCase", nullptr, "TOVIK/DEMO.SEQ", "installed demo"},
        ReadCase{"UsersSequenceOverTheInstalled", "Tovik/demo.seq", "tovik/demo.seq", "mine"},
        // A user's own sequence beside the installed ones, in a folder of
        // another spelling, and an installed frame the user has no copy of.
        ReadCase{"UsersOwnSequence", "tovik/Mine.seq", "TOVIK/mine.SEQ", "mine"},
        ReadCase{"InstalledFrameBesideUsersSequence", "tovik/Mine.seq", "tovik/COIN/coin01.bmp",
                 "installed coin"},
        ReadCase{"DotsResolvedInTheFolder", "tovik.ini", "Tovik/./coin/../../tovik.ini", "mine"}),
    tovik_test::CaseNames());

TEST_F(FolderLayersTest, NamesOutsideTheProgramsFolderAreNotLayered) {
    Mine("tovik.ini", "mine");
    const fs::path elsewhere = TempDir() / "elsewhere" / "tovik.ini";
    WriteFile(elsewhere, "elsewhere");
    EXPECT_EQ(platform::HostPath(elsewhere.c_str()), elsewhere.string());
    // A folder whose name only begins like the program's is another folder.
    const std::string sibling = (TempDir() / "binary").string() + "/tovik.ini";
    EXPECT_EQ(platform::HostPath(sibling.c_str()), sibling);
    // Climbing out of the program's folder leaves the layers.
    const std::string out = Program("..\\elsewhere\\tovik.ini");
    EXPECT_EQ(ReadFile(platform::HostPath(out.c_str())), "elsewhere");
}

// Links in a layer: a name below the layer's folder that leads out of it
// through a link is refused as a ".." is (HostPath gives "", which opens
// nothing, and ReadRefusal says why); links that stay inside work, and the
// settings file, the user's own, may be a link anywhere.
struct LinkCase {
    const char* name;
    const char* link;     // made in the user's folder, or in the installed one with "installed/"
    const char* target;   // what it points to, as written in the link
    const char* program;  // the name the program reads
    const char* bytes;    // what it reads; nullptr: refused
};

class LayerLinks : public FolderLayersTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LayerLinks, StayInTheirFolder) {
    const LinkCase& c = GetParam();
    Mine("Tovik/own/frame.bmp", "my frame");
    WriteFile(TempDir() / "elsewhere" / "tovik.ini", "elsewhere");
    std::string link = c.link;
    fs::path at = Mine(link);
    if (link.rfind("installed/", 0) == 0) at = Installed(link.substr(10));
    fs::create_directories(at.parent_path());
    fs::create_symlink(c.target, at);
    const std::string host = platform::HostPath(Program(c.program).c_str());
    if (c.bytes == nullptr) {
        EXPECT_EQ(host, "");
        const auto refused = platform::RefusedRead(Program(c.program).c_str());
        ASSERT_TRUE(refused);
        EXPECT_NE(refused->refusal.find("outside the folder"), std::string::npos);
    } else {
        EXPECT_EQ(ReadFile(host), c.bytes);
        EXPECT_FALSE(platform::RefusedRead(Program(c.program).c_str()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, LayerLinks,
    ::testing::Values(LinkCase{"ToTheRootInTheUsersFolder", "Tovik/root", "/",
                               "tovik\\root\\etc\\passwd", nullptr},
                      LinkCase{"ToTheRootInTheInstalledFolder", "installed/Tovik/root", "/",
                               "TOVIK\\ROOT\\etc\\passwd", nullptr},
                      LinkCase{"AFrameToAFileOutside", "Tovik/stolen.bmp",
                               "../../../elsewhere/tovik.ini", "tovik\\stolen.bmp", nullptr},
                      LinkCase{"FromTheUsersFolderIntoTheInstalledOne", "Tovik/theirs",
                               "../../../data/Tovik", "tovik\\theirs\\demo.seq", nullptr},
                      LinkCase{"ASequenceToTheKernelsPagemap", "Tovik/pm.seq", "/proc/self/pagemap",
                               "tovik\\pm.seq", nullptr},
                      LinkCase{"AFolderInsideTheUsersFolder", "Tovik/mine", "own",
                               "tovik\\MINE\\frame.bmp", "my frame"},
                      LinkCase{"AFrameInsideTheInstalledFolder", "installed/Tovik/coin/coin02.bmp",
                               "coin01.bmp", "tovik\\coin\\coin02.bmp", "installed coin"},
                      LinkCase{"TheSettingsFileAnywhere", "tovik.ini", "../../elsewhere/tovik.ini",
                               "tovik.ini", "elsewhere"}),
    tovik_test::CaseNames());

// The user's folder may itself be a link (a folder of dotfiles): what lies
// inside it is inside.
TEST_F(FolderLayersTest, TheUsersFolderMayBeALink) {
    WriteFile(TempDir() / "dotfiles" / "tovik" / "Tovik" / "mine.seq", "mine");
    fs::create_directories(fs::path(User()).parent_path());
    fs::create_symlink(TempDir() / "dotfiles" / "tovik", User());
    EXPECT_EQ(Read("tovik\\mine.seq"), "mine");
}

// The user's first /c: the copy starts from the installed settings, goes in
// the user's folder made private on the way, and the installed file stays.
TEST_F(FolderLayersTest, FirstWriteCopiesTheInstalledFileToTheUsersFolder) {
    const std::string before = ReadFile(Installed("tovik.ini"));
    ASSERT_EQ(WritePrivateProfileString("Index", "Palette", "16col", Program("tovik.ini").c_str()),
              TRUE);
    EXPECT_EQ(ReadFile(Mine("tovik.ini")),
              "[Tovik]\r\nCurrent=demo\r\n[Index]\r\nPalette=16col\r\n");
    EXPECT_EQ(ReadFile(Installed("tovik.ini")), before);
    for (const fs::path& folder : {fs::path(User()), fs::path(User()).parent_path()}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    // Later reads and writes are the user's copy.
    char value[32];
    GetPrivateProfileString("Index", "Palette", "", value, sizeof value,
                            Program("TOVIK.INI").c_str());
    EXPECT_STREQ(value, "16col");
    ASSERT_EQ(WritePrivateProfileString("Index", "Speed", "15", Program("tovik.ini").c_str()),
              TRUE);
    EXPECT_EQ(ReadFile(Mine("tovik.ini")),
              "[Tovik]\r\nCurrent=demo\r\n[Index]\r\nPalette=16col\r\nSpeed=15\r\n");
    EXPECT_EQ(ReadFile(Installed("tovik.ini")), before);
}

TEST_F(FolderLayersTest, UnchangedValueCreatesNothing) {
    ASSERT_EQ(WritePrivateProfileString("Tovik", "Current", "demo", Program("tovik.ini").c_str()),
              TRUE);
    EXPECT_FALSE(fs::exists(fs::path(User()).parent_path()));
}

TEST_F(FolderLayersTest, WithoutAUsersFolderNothingIsWritten) {
    Use("");
    const std::string before = ReadFile(Installed("tovik.ini"));
    EXPECT_EQ(WritePrivateProfileString("Index", "Palette", "16col", Program("tovik.ini").c_str()),
              FALSE);
    const auto failure = platform::FirstProfileWriteFailure();
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->reason.find("no folder of the user's"), std::string::npos)
        << failure->reason;
    EXPECT_EQ(ReadFile(Installed("tovik.ini")), before);
    EXPECT_EQ(Read("tovik.ini"), before);
}

// A file where the user's folder belongs: the write fails, and says which.
TEST_F(FolderLayersTest, AFileInTheUsersFoldersPlaceIsNamed) {
    WriteFile(User(), "a file");
    EXPECT_EQ(WritePrivateProfileString("Index", "Palette", "16col", Program("tovik.ini").c_str()),
              FALSE);
    const auto failure = platform::FirstProfileWriteFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, User() + " is there but is not a folder");
}

// A file opened with write access in the program's folder is the user's
// copy, never the installed file.
TEST_F(FolderLayersTest, OpenForWritingNeverReachesTheInstalledFile) {
    EXPECT_EQ(_lopen(Program("tovik.ini").c_str(), OF_READWRITE), HFILE_ERROR);
    Mine("tovik.ini", "mine");
    HFILE file = _lopen(Program("tovik.ini").c_str(), OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    _lclose(file);
    file = _lopen(Program("tovik.ini").c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char bytes[8] = {};
    EXPECT_EQ(_lread(file, bytes, 4), 4u);
    EXPECT_STREQ(bytes, "mine");
    _lclose(file);
}

// The folders StandardFolderLayers picks, from the environment it finds.
class StandardLayers : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Save("XDG_CONFIG_HOME", config_);
        Save("HOME", home_);
    }
    void TearDown() override {
        Restore("XDG_CONFIG_HOME", config_);
        Restore("HOME", home_);
        PlatformTest::TearDown();
    }
    static void Save(const char* name, std::optional<std::string>& slot) {
        if (const char* value = std::getenv(name)) slot = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            ::setenv(name, slot->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::optional<std::string> config_, home_;
};

TEST_F(StandardLayers, TheUsersFolderFollowsTheXdgRules) {
    ::setenv("HOME", "/home/ann", 1);
    ::setenv("XDG_CONFIG_HOME", "/srv/ann-config", 1);
    EXPECT_EQ(platform::StandardFolderLayers("/opt/t/tovik").user, "/srv/ann-config/tovik");
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);  // to be ignored
    EXPECT_EQ(platform::StandardFolderLayers("/opt/t/tovik").user, "/home/ann/.config/tovik");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::StandardFolderLayers("/opt/t/tovik").user, "/home/ann/.config/tovik");
    // Without HOME the account's home folder stands in.
    ::unsetenv("HOME");
    EXPECT_FALSE(platform::StandardFolderLayers("/opt/t/tovik").user.empty());
}

TEST_F(StandardLayers, TheInstalledFolderIsTheProgramsWhenItHoldsTheSettings) {
    WriteFile(TempDir() / "build" / "tovik.ini", "");
    const auto built = platform::StandardFolderLayers((TempDir() / "build" / "tovik").string());
    EXPECT_EQ(built.program, (TempDir() / "build").string());
    EXPECT_EQ(built.installed, (TempDir() / "build").string());

    const fs::path prefix = TempDir() / "usr";
    const auto installed =
        platform::StandardFolderLayers((prefix / "libexec" / "xscreensaver" / "tovik").string());
    EXPECT_EQ(installed.program, (prefix / "libexec" / "xscreensaver").string());
    EXPECT_EQ(installed.installed,
              (prefix / "libexec" / "xscreensaver" / TOVIK_INSTALLED_DATA_FROM_PROGRAM)
                  .lexically_normal()
                  .string());
}

// --home DIR reads DIR in place of the installed folder, relative to the
// working folder; --no-user leaves the user's folder out.
TEST_F(StandardLayers, TheCommandLineChoosesTheFolders) {
    ::setenv("XDG_CONFIG_HOME", "/srv/ann-config", 1);
    const std::string program = (TempDir() / "usr" / "libexec" / "xscreensaver" / "tovik").string();
    const auto standard = platform::StandardFolderLayers(program);
    auto chosen = platform::ChosenFolderLayers(program, std::nullopt, true);
    EXPECT_EQ(chosen.installed, standard.installed);
    EXPECT_EQ(chosen.user, "/srv/ann-config/tovik");
    chosen = platform::ChosenFolderLayers(program, "/home/ann/try/", false);
    EXPECT_EQ(chosen.program, standard.program);
    EXPECT_EQ(chosen.installed, "/home/ann/try");
    EXPECT_EQ(chosen.user, "");
    chosen = platform::ChosenFolderLayers(program, "try/../tovik-try", true);
    EXPECT_EQ(chosen.installed, (fs::current_path() / "tovik-try").string());
}

}  // namespace

namespace {

// While names are held, each reads the file it found first, though the
// user's copy appears meanwhile, until other layers come in force or the
// hold ends.
TEST_F(FolderLayersTest, HeldNamesReadWhatTheyFoundFirst) {
    {
        const platform::HostPathsHeld held;
        EXPECT_EQ(Read("tovik\\demo.seq"), "installed demo");
        Mine("Tovik/demo.seq", "my demo");
        EXPECT_EQ(Read("tovik\\demo.seq"), "installed demo");
        Use(User());  // the same layers again
        EXPECT_EQ(Read("tovik\\demo.seq"), "installed demo");
        Use("");
        Use(User());
        EXPECT_EQ(Read("tovik\\demo.seq"), "my demo");
        fs::remove(Mine("Tovik/demo.seq"));
        EXPECT_EQ(platform::HostPath(Program("tovik\\demo.seq").c_str()),
                  Mine("Tovik/demo.seq").string())
            << "the name was looked up again";
    }
    EXPECT_EQ(Read("tovik\\demo.seq"), "installed demo");
}

// A fresh start of the platform takes the layers away and puts the same
// ones back: held names still read what they found first, as no other
// layers came in force between.
TEST_F(FolderLayersTest, HeldNamesOutliveAFreshStart) {
    const platform::HostPathsHeld held;
    EXPECT_EQ(Read("tovik\\demo.seq"), "installed demo");
    Mine("Tovik/demo.seq", "my demo");
    platform::SetFolderLayers(std::nullopt);
    Use(User());
    EXPECT_EQ(Read("tovik\\demo.seq"), "installed demo");
}

// The folders on the way to held names are held with them, and only while
// they are: a folder of frames that becomes a link out of the layer after a
// hold is refused at the next look, held or not, for a name read before and
// a new one.
TEST_F(FolderLayersTest, HeldFoldersAreLookedAtAfreshWhenTheHoldEnds) {
    WriteFile(TempDir() / "elsewhere" / "coin01.bmp", "elsewhere coin");
    WriteFile(TempDir() / "elsewhere" / "coin02.bmp", "elsewhere coin");
    {
        const platform::HostPathsHeld held;
        EXPECT_EQ(Read("tovik\\coin\\coin01.bmp"), "installed coin");
        EXPECT_EQ(Read("TOVIK\\COIN\\COIN01.BMP"), "installed coin");
    }
    fs::remove_all(Installed("Tovik/coin"));
    fs::create_directory_symlink(TempDir() / "elsewhere", Installed("Tovik/coin"));
    for (const bool holding : {false, true}) {
        std::optional<platform::HostPathsHeld> held;
        if (holding) held.emplace();
        for (const char* name : {"tovik\\coin\\coin01.bmp", "tovik\\coin\\coin02.bmp"}) {
            EXPECT_EQ(platform::HostPath(Program(name).c_str()), "") << name << holding;
            EXPECT_TRUE(platform::RefusedRead(Program(name).c_str())) << name << holding;
        }
    }
}

}  // namespace
