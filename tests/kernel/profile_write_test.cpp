// WritePrivateProfileString: the exact bytes each edit leaves, and that a
// write which cannot finish leaves the old file as it was.
#include <windows.h>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/test_support.h"
#include "platform/kernel/kernel.h"
#include "kernel/profile_cases.h"
#include "support/platform_test.h"

namespace {

using profile_cases::kWriteCases;
using profile_cases::WriteCase;
using tovik_test::PlatformTest;
using tovik_test::ReadFile;
using tovik_test::WriteFile;
namespace fs = std::filesystem;

// Names in a folder, sorted: a leftover temporary file shows up here.
std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBack(const char* section, const char* key, const fs::path& path) {
    char buffer[64];
    GetPrivateProfileString(section, key, "<default>", buffer, sizeof buffer, path.c_str());
    return buffer;
}

class ProfileWriteFixture : public PlatformTest {
protected:
    void TearDown() override {
        platform::ResetProfileForTest();
        PlatformTest::TearDown();
    }
    fs::path File() { return TempDir() / "case.ini"; }
};

class ProfileWriteTest : public ProfileWriteFixture,
                         public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteTest, LeavesExpectedBytes) {
    const WriteCase& c = GetParam();
    if (c.before.exists) WriteFile(File(), c.before.text);

    EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, File().c_str()), TRUE);

    if (c.after.exists) {
        EXPECT_EQ(ReadFile(File()), c.after.text);
        EXPECT_EQ(FolderEntries(TempDir()), std::vector<std::string>{"case.ini"});
    } else {
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_TRUE(FolderEntries(TempDir()).empty());
    }
    if (c.key) {
        EXPECT_EQ(ReadBack(c.section, c.key, File()), c.readsBack);
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, ProfileWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
    bool nullFile;
};

// Calls that could not be written so that they read back the same are
// refused, and the file stays as it was.
TEST_F(ProfileWriteFixture, RefusesWhatCannotBeReadBack) {
    const std::vector<RefusedCase> cases = {
        {"null section", nullptr, "k", "v", false},
        {"null file name", "A", "k", "v", true},
        {"line break in value", "A", "k", "one\ntwo", false},
        {"carriage return in value", "A", "k", "one\rtwo", false},
        {"'=' in key", "A", "k=j", "v", false},
        {"key read as comment", "A", ";k", "v", false},
        {"key read as header", "A", "[k]", "v", false},
        {"']' in section", "A]B", "k", "v", false},
        {"line break in section", "A\nB", "k", "v", false},
    };
    const std::string before = "[A]\r\nk=old\r\n";
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(File(), before);
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value,
                                            c.nullFile ? nullptr : File().c_str()),
                  FALSE);
        EXPECT_EQ(ReadFile(File()), before);
    }
}

TEST_F(ProfileWriteFixture, ProgramFileNameIsMapped) {
    fs::create_directories(TempDir() / "sub");
    const std::string name = TempDir().string() + "\\sub\\saver.ini";
    EXPECT_EQ(WritePrivateProfileString("S", "k", "v", name.c_str()), TRUE);
    EXPECT_EQ(ReadFile(TempDir() / "sub" / "saver.ini"), "[S]\r\nk=v\r\n");
}

// A bare file name is a file in the working folder, as the program's own
// settings file is when it runs from its folder.
TEST_F(ProfileWriteFixture, BareNameWritesInWorkingFolder) {
    const fs::path home = fs::current_path();
    fs::current_path(TempDir());
    const BOOL written = WritePrivateProfileString("A", "x", "1", "bare.ini");
    fs::current_path(home);
    EXPECT_EQ(written, TRUE);
    EXPECT_EQ(ReadFile(TempDir() / "bare.ini"), "[A]\r\nx=1\r\n");
    EXPECT_EQ(FolderEntries(TempDir()), std::vector<std::string>{"bare.ini"});
}

TEST_F(ProfileWriteFixture, KeepsPermissionBits) {
    WriteFile(File(), "[A]\nx=1\n");
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(WritePrivateProfileString("A", "x", "2", File().c_str()), TRUE);
    EXPECT_EQ(fs::status(File()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ProfileWriteFixture, NewFileFollowsUmask) {
    const mode_t old = ::umask(027);
    const BOOL written = WritePrivateProfileString("A", "x", "1", File().c_str());
    ::umask(old);
    EXPECT_EQ(written, TRUE);
    EXPECT_EQ(fs::status(File()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A link to the settings (say, into a folder of shared files) stays a link;
// the file it points to gets the new content.
TEST_F(ProfileWriteFixture, ReplacesLinkTargetAndKeepsLink) {
    WriteFile(TempDir() / "real.ini", "[A]\nx=1\n");
    fs::create_symlink("real.ini", File());
    EXPECT_EQ(WritePrivateProfileString("A", "x", "2", File().c_str()), TRUE);
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(ReadFile(TempDir() / "real.ini"), "[A]\nx=2\n");
}

// Writing the value a key already has changes nothing on disk.
TEST_F(ProfileWriteFixture, UnchangedContentIsNotRewritten) {
    WriteFile(File(), "[A]\nx=1\n");
    const auto inode = [&] {
        struct stat info {};
        ::stat(File().c_str(), &info);
        return info.st_ino;
    };
    const auto before = inode();
    platform::SetWriteFailureAfter(0);
    EXPECT_EQ(WritePrivateProfileString("A", "x", "1", File().c_str()), TRUE);
    EXPECT_EQ(inode(), before);
}

TEST_F(ProfileWriteFixture, FolderInPlaceOfFileFails) {
    fs::create_directories(File());
    EXPECT_EQ(WritePrivateProfileString("A", "x", "1", File().c_str()), FALSE);
    EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(ProfileWriteFixture, MissingFolderIsNotCreated) {
    const fs::path file = TempDir() / "absent" / "case.ini";
    EXPECT_EQ(WritePrivateProfileString("A", "x", "1", file.c_str()), FALSE);
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

// The disk fills up part-way through the new file: whatever the point, the
// old file is untouched and no temporary file is left.
TEST_F(ProfileWriteFixture, FullDiskKeepsOldFile) {
    const std::string before = "; keep me\r\n[A]\r\nx=1\r\n";
    const std::string after = "; keep me\r\n[A]\r\nx=22\r\n";
    WriteFile(File(), before);
    const auto full = static_cast<long>(after.size());
    for (long written : {0L, 1L, full / 2, full - 1}) {
        SCOPED_TRACE("disk full after " + std::to_string(written) + " bytes");
        platform::SetWriteFailureAfter(written);
        EXPECT_EQ(WritePrivateProfileString("A", "x", "22", File().c_str()), FALSE);
        EXPECT_EQ(ReadFile(File()), before);
        EXPECT_EQ(FolderEntries(TempDir()), std::vector<std::string>{"case.ini"});
    }
    // Room for exactly the new file is enough.
    platform::SetWriteFailureAfter(full);
    EXPECT_EQ(WritePrivateProfileString("A", "x", "22", File().c_str()), TRUE);
    EXPECT_EQ(ReadFile(File()), after);
}

TEST_F(ProfileWriteFixture, FullDiskCreatesNoFile) {
    platform::SetWriteFailureAfter(3);
    EXPECT_EQ(WritePrivateProfileString("A", "x", "1", File().c_str()), FALSE);
    EXPECT_TRUE(FolderEntries(TempDir()).empty());
}

TEST_F(ProfileWriteFixture, ResetEndsFullDisk) {
    platform::SetWriteFailureAfter(0);
    platform::ResetProfileForTest();
    EXPECT_EQ(WritePrivateProfileString("A", "x", "1", File().c_str()), TRUE);
}

TEST_F(ProfileWriteFixture, ReadOnlyFolderKeepsOldFile) {
    const std::string before = "[A]\nx=1\n";
    WriteFile(File(), before);
    fs::permissions(TempDir(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    if (::access(TempDir().c_str(), W_OK) == 0) {
        fs::permissions(TempDir(), fs::perms::owner_all);
        GTEST_SKIP() << "this process may write to a read-only folder (it runs as root); "
                        "FullDiskKeepsOldFile covers the same failure path";
    }
    const BOOL written = WritePrivateProfileString("A", "x", "2", File().c_str());
    fs::permissions(TempDir(), fs::perms::owner_all);
    EXPECT_EQ(written, FALSE);
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(FolderEntries(TempDir()), std::vector<std::string>{"case.ini"});
}

}  // namespace
