// WritePrivateProfileString: the exact bytes each edit leaves, and that a
// write which cannot finish leaves the old file as it was.
#include <windows.h>

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/test_support.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_write_failure.h"
#include "kernel/profile_cases.h"
#include "support/platform_test.h"
#include "support/case_names.h"

namespace profile_cases {
// A failing case is named, not dumped as bytes.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}
}  // namespace profile_cases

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
                         tovik_test::CaseNames());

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

// The user and group "nobody" of Debian: an ordinary user for the tests
// that a privileged process would pass for the wrong reason.
constexpr uid_t kOrdinaryUser = 65534;
constexpr gid_t kOrdinaryGroup = 65534;

// Runs call in a child process, as an ordinary user when this process is
// privileged, and gives back what it returned (-1 when it could not run).
int AsOrdinaryUser(const std::function<int()>& call) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryGroup) != 0 ||
                                 ::setuid(kOrdinaryUser) != 0)) {
            ::_exit(100);
        }
        ::_exit(call());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 100 ? -1 : WEXITSTATUS(status);
}

// WritePrivateProfileString as an ordinary user: 1 for TRUE, 0 for FALSE.
int WriteAsOrdinaryUser(const fs::path& file, const char* value) {
    return AsOrdinaryUser([&] { return WritePrivateProfileString("A", "x", value, file.c_str()); });
}

// The file as the ordinary user's own (when this process can make it so).
void GiveToOrdinaryUser(const fs::path& file) {
    if (::geteuid() == 0) {
        EXPECT_EQ(::chown(file.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    }
}

// The folder as one an ordinary user may write in.
void OpenToAll(const fs::path& folder) {
    fs::permissions(folder, fs::perms::all);
}

TEST_F(ProfileWriteFixture, ReadOnlyFolderKeepsOldFile) {
    const std::string before = "[A]\nx=1\n";
    WriteFile(File(), before);
    GiveToOrdinaryUser(File());
    fs::permissions(TempDir(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    const int written = WriteAsOrdinaryUser(File(), "2");
    fs::permissions(TempDir(), fs::perms::owner_all);
    EXPECT_EQ(written, FALSE);
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(FolderEntries(TempDir()), std::vector<std::string>{"case.ini"});
}

// A read-only file in a folder the user may write in: replacing it would be
// allowed, writing it in place would not, and the file's own word counts.
TEST_F(ProfileWriteFixture, ReadOnlyFileIsNotReplaced) {
    const std::string before = "[A]\nx=1\n";
    WriteFile(File(), before);
    OpenToAll(TempDir());
    GiveToOrdinaryUser(File());
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(WriteAsOrdinaryUser(File(), "2"), FALSE);
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(FolderEntries(TempDir()), std::vector<std::string>{"case.ini"});
}

// A file of another user that this one may write: a rewrite would make it
// this user's, so it is refused and the file stays its owner's.
TEST_F(ProfileWriteFixture, OthersFileIsNotTakenOver) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a file of another user takes a privileged process";
    const std::string before = "[A]\nx=1\n";
    WriteFile(File(), before);
    OpenToAll(TempDir());
    fs::permissions(File(), fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                               fs::perms::others_exec));
    ASSERT_EQ(::chown(File().c_str(), 0, 0), 0);
    EXPECT_EQ(WriteAsOrdinaryUser(File(), "2"), FALSE);
    EXPECT_EQ(ReadFile(File()), before);
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(FolderEntries(TempDir()), std::vector<std::string>{"case.ini"});
}

// A privileged process keeps the file its owner's, mode and all.
TEST_F(ProfileWriteFixture, PrivilegedWriteKeepsOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing a file back to its owner takes a privileged process";
    WriteFile(File(), "[A]\nx=1\n");
    ASSERT_EQ(::chown(File().c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(WritePrivateProfileString("A", "x", "2", File().c_str()), TRUE);
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOrdinaryUser);
    EXPECT_EQ(info.st_gid, kOrdinaryGroup);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(File()), "[A]\nx=2\n");
}

// What a killed writer left (its temporary file, of the one name each file
// has) is replaced by the next write, and nothing else remains.
TEST_F(ProfileWriteFixture, TemporaryFileLeftByKilledWriterIsReplaced) {
    WriteFile(File(), "[A]\nx=1\n");
    WriteFile(TempDir() / "case.ini.tmp", "[A]\nx=half");
    fs::permissions(TempDir() / "case.ini.tmp", fs::perms::owner_read);
    EXPECT_EQ(WritePrivateProfileString("A", "x", "2", File().c_str()), TRUE);
    EXPECT_EQ(ReadFile(File()), "[A]\nx=2\n");
    EXPECT_EQ(FolderEntries(TempDir()), std::vector<std::string>{"case.ini"});
}

// A link planted under the temporary file's name does not lead the write to
// another file.
TEST_F(ProfileWriteFixture, LinkInPlaceOfTemporaryFileIsNotFollowed) {
    WriteFile(File(), "[A]\nx=1\n");
    WriteFile(TempDir() / "victim", "keep");
    fs::create_symlink("victim", TempDir() / "case.ini.tmp");
    EXPECT_EQ(WritePrivateProfileString("A", "x", "2", File().c_str()), TRUE);
    EXPECT_EQ(ReadFile(File()), "[A]\nx=2\n");
    EXPECT_EQ(ReadFile(TempDir() / "victim"), "keep");
    EXPECT_EQ(FolderEntries(TempDir()), (std::vector<std::string>{"case.ini", "victim"}));
}

// A write that fails for want of its file is noted for the task's end, with
// the file and the reason; the first one stays.
TEST_F(ProfileWriteFixture, FailedWriteIsNotedWithFileAndReason) {
    EXPECT_EQ(WritePrivateProfileString("A", "x", "1", File().c_str()), TRUE);
    EXPECT_FALSE(platform::FirstProfileWriteFailure());

    platform::SetWriteFailureAfter(2);
    EXPECT_EQ(WritePrivateProfileString("A", "x", "2", File().c_str()), FALSE);
    platform::SetWriteFailureAfter(-1);
    fs::create_directories(TempDir() / "folder.ini");
    EXPECT_EQ(WritePrivateProfileString("A", "x", "2", (TempDir() / "folder.ini").c_str()), FALSE);
    const auto failure = platform::FirstProfileWriteFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, File().string());
    EXPECT_EQ(failure->reason, "No space left on device");

    // A call the engine refuses for its own arguments is no failed save.
    platform::ClearProfileWriteFailure();
    EXPECT_EQ(WritePrivateProfileString("A", "x", "one\ntwo", File().c_str()), FALSE);
    EXPECT_FALSE(platform::FirstProfileWriteFailure());
    fs::create_directories(TempDir() / "other.ini");
    EXPECT_EQ(WritePrivateProfileString("A", "x", "2", (TempDir() / "other.ini").c_str()), FALSE);
    ASSERT_TRUE(platform::FirstProfileWriteFailure());
    EXPECT_EQ(platform::FirstProfileWriteFailure()->file, (TempDir() / "other.ini").string());
}

}  // namespace
