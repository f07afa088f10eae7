// Profile files above the size the platform reads: a sparse file of
// gigabytes, a file of the kernel's that never ends, and the edges of the
// limit. Such a file reads as missing, is never replaced by a write, and its
// refusal is kept for the user to hear of.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/kernel/profile_file.h"
#include "platform/kernel/profile_write_failure.h"
#include "platform/kernel/missing_data.h"
#include "support/case_names.h"
#include "support/platform_test.h"

namespace {

using platform::profile::FileText;
using platform::profile::kMaxProfileBytes;
using platform::profile::kMaxProfileLines;
using tovik_test::PlatformTest;
namespace fs = std::filesystem;

// A sparse file of that many bytes whose first line is a section with a key,
// so that a read that took it would find the key.
void SparseFile(const fs::path& path, off_t size) {
    tovik_test::WriteFile(path, "[Tovik]\r\nCurrent=demo\r\n");
    fs::resize_file(path, static_cast<uintmax_t>(size));
}

struct BoundCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    FileText::State state;
};

const BoundCase kBoundCases[] = {
    {"SparseThreeGigabytes", [](const fs::path& p) { SparseFile(p, off_t{3} << 30); },
     FileText::State::TooLarge},
    {"OneBytePastTheLimit", [](const fs::path& p) { SparseFile(p, kMaxProfileBytes + 1); },
     FileText::State::TooLarge},
    {"AtTheLimit", [](const fs::path& p) { SparseFile(p, kMaxProfileBytes); },
     FileText::State::Read},
    // Each line costs memory when parsed: a file of nothing but line breaks
    // is bounded by its lines. CRLF counts as one break.
    {"OneLinePastTheLimit",
     [](const fs::path& p) { tovik_test::WriteFile(p, std::string(kMaxProfileLines + 1, '\n')); },
     FileText::State::TooLarge},
    {"AsManyCrlfLinesAsTheLimit",
     [](const fs::path& p) {
         std::string lines;
         for (size_t i = 0; i < kMaxProfileLines; ++i) lines += "\r\n";
         tovik_test::WriteFile(p, lines);
     },
     FileText::State::Read},
    // Its size says 0, and reading it goes on past any limit.
    {"TheKernelsPagemap", [](const fs::path& p) { fs::create_symlink("/proc/self/pagemap", p); },
     FileText::State::TooLarge},
};

class ProfileBounds : public PlatformTest, public ::testing::WithParamInterface<BoundCase> {
protected:
    fs::path File() { return TempDir() / "t.ini"; }
};

TEST_P(ProfileBounds, ReadsOnlyFilesWithinTheLimit) {
    GetParam().make(File());
    const FileText file = platform::profile::ReadWholeFile(File().string());
    EXPECT_EQ(file.state, GetParam().state);
    if (file.state == FileText::State::Read) {
        EXPECT_EQ(file.text.size(), fs::file_size(File()));
    } else {
        EXPECT_LT(file.text.capacity(), 4096u) << "the refused text is still held";
    }
}

INSTANTIATE_TEST_SUITE_P(Kernel, ProfileBounds, ::testing::ValuesIn(kBoundCases),
                         tovik_test::CaseNames());

class TooLargeFiles : public PlatformTest {};

TEST_F(TooLargeFiles, ReadAsMissingAndAreNeverReplaced) {
    for (const BoundCase& c : kBoundCases) {
        if (c.state != FileText::State::TooLarge) continue;
        SCOPED_TRACE(c.name);
        platform::ClearProfileWriteFailure();
        const fs::path file = TempDir() / (std::string(c.name) + ".ini");
        c.make(file);
        const auto before = fs::symlink_status(file).type() == fs::file_type::symlink
                                ? uintmax_t{0}
                                : fs::file_size(file);
        char value[16];
        GetPrivateProfileString("Tovik", "Current", "none", value, sizeof value, file.c_str());
        EXPECT_STREQ(value, "none");

        EXPECT_EQ(WritePrivateProfileString("Tovik", "Current", "x", file.c_str()), FALSE);
        const auto failure = platform::FirstProfileWriteFailure();
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->reason.find("more than 16 MiB or more than 1048576 lines"),
                  std::string::npos)
            << failure->reason;
        EXPECT_EQ(fs::is_symlink(file) ? uintmax_t{0} : fs::file_size(file), before);
    }
}

// The line the saver says on standard error of a file too large, or refused
// for a link that leads out of its folder.
TEST(RefusedDataLines, SayWhyTheFileIsNotRead) {
    EXPECT_EQ(platform::DataProblemText("tovik/big.seq", platform::DataProblem::TooLarge, "/u",
                                        "/i", "/i/tovik.ini", "big", false,
                                        platform::profile::TooLargeReason()),
              "Tovik/big.seq is not read: it holds more than 16 MiB or more than 1048576 lines, "
              "far more than any settings or sequence file; tovik-check says more");
    EXPECT_EQ(platform::DataProblemText("tovik/root/etc/passwd", platform::DataProblem::Refused,
                                        "/u", "/i", "/i/tovik.ini", "t", false,
                                        "a link on the way leads to /etc/passwd"),
              "Tovik/root/etc/passwd is refused: a link on the way leads to /etc/passwd; "
              "tovik-check says more");
}

// A frame of which no bitmap could be made: the decoders' reason where they
// gave one, else what the saver reads.
TEST(RefusedDataLines, SayWhyAFrameHasNoBitmap) {
    EXPECT_EQ(platform::DataProblemText("tovik/planes.bmp", platform::DataProblem::NoBitmap, "/u",
                                        "/i", "/i/tovik.ini", "t", false, "biPlanes is 2, not 1"),
              "Tovik/planes.bmp cannot be read as a frame: biPlanes is 2, not 1; tovik-check says "
              "more");
    EXPECT_EQ(platform::DataProblemText("tovik/cut.bmp", platform::DataProblem::NoBitmap, "/u",
                                        "/i", "/i/tovik.ini", "t", false),
              "Tovik/cut.bmp cannot be read as a frame: it is no BMP or PNG file the saver can "
              "show; tovik-check says more");
}

}  // namespace
