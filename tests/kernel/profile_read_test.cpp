// GetPrivateProfileString on files that have every quirk the reader must
// handle, and the exact bytes and counts it hands back.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "kernel/profile_cases.h"
#include "support/platform_test.h"
#include "support/case_names.h"

namespace profile_cases {
// A failing case is named, not dumped as bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}
}  // namespace profile_cases

namespace {

using profile_cases::kReadCases;
using profile_cases::ReadCase;
using tovik_test::PlatformTest;
using tovik_test::WriteFile;

// Bytes past the buffer's end that must stay as they were.
constexpr size_t kGuard = 8;

class ProfileReadTest : public PlatformTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadTest, CopiesExpectedBytes) {
    const ReadCase& c = GetParam();
    const auto path = TempDir() / "case.ini";
    if (c.file.exists) WriteFile(path, c.file.text);
    std::vector<char> buffer(static_cast<size_t>(c.size) + kGuard, '#');

    const int result =
        GetPrivateProfileString(c.section, c.key, c.def, buffer.data(), c.size, path.c_str());

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(std::string(buffer.data(), c.expect.size()), c.expect);
    EXPECT_EQ(std::string(buffer.data() + c.size, kGuard), std::string(kGuard, '#'))
        << "wrote past the buffer";
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileReadTest, ::testing::ValuesIn(kReadCases),
                         tovik_test::CaseNames());

class ProfileReadNamesTest : public PlatformTest {};

// A folder in the file's place, or no usable name at all, reads as a missing
// file.
TEST_F(ProfileReadNamesTest, UnusableFileGivesDefault) {
    std::filesystem::create_directories(TempDir() / "folder.ini");
    const std::string folder = (TempDir() / "folder.ini").string();
    for (const char* name : {folder.c_str(), "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(name ? name : "(null)");
        char buffer[16] = "#";
        EXPECT_EQ(GetPrivateProfileString("S", "k", "dflt", buffer, sizeof buffer, name), 4);
        EXPECT_STREQ(buffer, "dflt");
    }
}

// The program writes file names the platform's way; they go through the
// kernel's name mapping.
TEST_F(ProfileReadNamesTest, ProgramFileNameIsMapped) {
    WriteFile(TempDir() / "sub" / "saver.ini", "[S]\r\nk=found\r\n");
    const std::string name = TempDir().string() + "\\sub\\saver.ini";
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", buffer, sizeof buffer, name.c_str()), 5);
    EXPECT_STREQ(buffer, "found");
}

TEST_F(ProfileReadNamesTest, NullBufferCopiesNothing) {
    WriteFile(TempDir() / "a.ini", "[S]\nk=v\n");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "d", nullptr, 16, (TempDir() / "a.ini").c_str()),
              0);
}

}  // namespace
