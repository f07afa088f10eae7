// The profile cache: a file read once is read again whenever it may have
// changed, however the change was made, and never handed back stale.
#include <windows.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/kernel/profile_cache.h"
#include "platform/test_support.h"
#include "support/platform_test.h"

namespace {

using tovik_test::PlatformTest;
using tovik_test::WriteFile;
namespace fs = std::filesystem;

class ProfileCacheTest : public PlatformTest {
protected:
    void TearDown() override {
        platform::ResetProfileForTest();
        PlatformTest::TearDown();
    }
    fs::path File() { return TempDir() / "cached.ini"; }
    std::string Read(const char* key, const fs::path& file) {
        char buffer[64];
        GetPrivateProfileString("S", key, "<default>", buffer, sizeof buffer, file.c_str());
        return buffer;
    }
    std::string Read(const char* key) { return Read(key, File()); }
};

// Sets the file's modification time, to the nanosecond.
void SetModified(const fs::path& file, const struct timespec& when) {
    const struct timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// Rewrites the file in place: same inode, same size.
void Overwrite(const fs::path& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// Rewritten in place at once: same inode, same size, and a modification time
// that the file system's clock may not have moved.
TEST_F(ProfileCacheTest, FileJustChangedInPlaceIsReadAfresh) {
    WriteFile(File(), "[S]\nk=one\n");
    EXPECT_EQ(Read("k"), "one");
    Overwrite(File(), "[S]\nk=two\n");
    EXPECT_EQ(Read("k"), "two");
    Overwrite(File(), "[S]\nj=two\n");
    EXPECT_EQ(Read("k"), "<default>");
    EXPECT_EQ(Read("j"), "two");
}

// A file left alone for long is trusted while its identity stays; a change
// in place moves its modification time.
TEST_F(ProfileCacheTest, SettledFileChangedInPlaceIsReadAfresh) {
    WriteFile(File(), "[S]\nk=one\n");
    SetModified(File(), {1000000000, 5});
    EXPECT_EQ(Read("k"), "one");
    EXPECT_EQ(Read("k"), "one");
    Overwrite(File(), "[S]\nk=two\n");
    SetModified(File(), {1000000000, 6});  // a nanosecond later
    EXPECT_EQ(Read("k"), "two");
}

// Another file put in its place, with the same size and modification time:
// only the inode tells.
TEST_F(ProfileCacheTest, FileReplacedWithSameSizeAndTimeIsReadAfresh) {
    WriteFile(File(), "[S]\nk=one\n");
    SetModified(File(), {1000000000, 5});
    EXPECT_EQ(Read("k"), "one");
    const fs::path other = TempDir() / "other.ini";
    WriteFile(other, "[S]\nk=two\n");
    SetModified(other, {1000000000, 5});
    fs::rename(other, File());
    EXPECT_EQ(Read("k"), "two");
}

TEST_F(ProfileCacheTest, FileGrownOrRemovedIsReadAfresh) {
    WriteFile(File(), "[S]\nk=one\n");
    SetModified(File(), {1000000000, 5});
    EXPECT_EQ(Read("k"), "one");
    WriteFile(File(), "[S]\nk=one\nj=more\n");
    SetModified(File(), {1000000000, 5});
    EXPECT_EQ(Read("j"), "more");
    fs::remove(File());
    EXPECT_EQ(Read("k"), "<default>");
    fs::create_directory(File());
    EXPECT_EQ(Read("k"), "<default>");
}

// The saver reads its settings and its sequence file in turn, and a third
// file now and then: each answer is the file's own.
TEST_F(ProfileCacheTest, FilesReadInTurnKeepTheirOwnValues) {
    const fs::path files[3] = {TempDir() / "a.ini", TempDir() / "b.ini", TempDir() / "c.ini"};
    for (const auto& file : files) {
        WriteFile(file, "[S]\nk=" + file.stem().string() + "\n");
        SetModified(file, {1000000000, 5});
    }
    for (int round = 0; round < 3; ++round) {
        for (const auto& file : files) EXPECT_EQ(Read("k", file), file.stem().string());
    }
}

// A write goes through the cache: the next read sees it, and so does a
// read after another process (here, the test) changed the file again.
TEST_F(ProfileCacheTest, WriteThenOutsideChangeBothShow) {
    WriteFile(File(), "[S]\nk=one\n");
    EXPECT_EQ(Read("k"), "one");
    EXPECT_EQ(WritePrivateProfileString("S", "k", "two", File().c_str()), TRUE);
    EXPECT_EQ(Read("k"), "two");
    Overwrite(File(), "[S]\nk=six\n");
    EXPECT_EQ(Read("k"), "six");
    EXPECT_EQ(WritePrivateProfileString("S", "j", "1", File().c_str()), TRUE);
    EXPECT_EQ(tovik_test::ReadFile(File()), "[S]\nk=six\nj=1\n");
}

}  // namespace

namespace {

// A held file reads as it was when it was taken, by the program's name for
// it, also across a fresh start of the profile engine, until it is let go.
TEST_F(ProfileCacheTest, HeldFileReadsAsItWasTakenUntilLetGo) {
    WriteFile(File(), "[S]\nk=one\n");
    {
        const platform::profile::HeldProfile held(File().c_str());
        WriteFile(TempDir() / "new.ini", "[S]\nk=two\n");
        fs::rename(TempDir() / "new.ini", File());
        EXPECT_EQ(Read("k"), "one");
        platform::ResetProfileForTest();
        EXPECT_EQ(Read("k"), "one");
        {
            // A later hold of the same name counts while it lives.
            const platform::profile::HeldProfile again(File().c_str());
            EXPECT_EQ(again.Profile().State(), platform::profile::FileText::State::Read);
        }
        EXPECT_EQ(Read("k"), "one");
    }
    EXPECT_EQ(Read("k"), "two");
}

// The indexes of sections and keys, over many names that differ in case
// and repeat: each read finds the first section of its name and the first
// line of its key there, whatever the case it is written in.
TEST_F(ProfileCacheTest, ManyNamesFindTheFirstOfEachWhateverTheCase) {
    constexpr int kSections = 3000;
    std::string text;
    for (int i = 0; i < kSections; ++i) {
        const std::string n = std::to_string(i);
        text += "[Sec" + n + "]\nKey=" + n + "\nkey=again" + n + "\nOther" + n + "=x" + n + "\n";
    }
    for (int i = 0; i < kSections; i += 7) text += "[SEC" + std::to_string(i) + "]\nKey=later\n";
    WriteFile(File(), text);
    char buffer[64];
    for (int i = 0; i < kSections; ++i) {
        const std::string n = std::to_string(i);
        const std::string section = (i % 2 ? "sec" : "SeC") + n;
        GetPrivateProfileString(section.c_str(), "KEY", "<default>", buffer, sizeof buffer,
                                File().c_str());
        ASSERT_EQ(std::string(buffer), n) << section;
        GetPrivateProfileString(section.c_str(), ("other" + n).c_str(), "<default>", buffer,
                                sizeof buffer, File().c_str());
        ASSERT_EQ(std::string(buffer), "x" + n) << section;
        // A key of another section is not this one's.
        GetPrivateProfileString(section.c_str(), ("Other" + std::to_string(i + 1)).c_str(),
                                "<default>", buffer, sizeof buffer, File().c_str());
        ASSERT_EQ(std::string(buffer), "<default>") << section;
    }
    GetPrivateProfileString("Sec", "Key", "<default>", buffer, sizeof buffer, File().c_str());
    EXPECT_EQ(std::string(buffer), "<default>");
}

}  // namespace
