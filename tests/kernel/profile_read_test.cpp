// GetPrivateProfileString on files that have every quirk the reader must
// handle, and the exact bytes and counts it hands back.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/platform_test.h"

namespace {

using namespace std::string_literals;
using tovik_test::PlatformTest;
using tovik_test::WriteFile;

// CRLF lines, blanks, a line without '=', comments, duplicate keys and
// sections, quotes, and a last line without a newline.
const std::string kMixed =
    "; settings of the saver\r\n"
    "top=before any section\r\n"
    "[Saver]\r\n"
    "Speed=5\r\n"
    "  Delay\t=\t 40 \t\r\n"
    "bare line without equals\r\n"
    "after=bare\r\n"
    ";hidden=1\r\n"
    "  ;indented=1\r\n"
    "#hash=3\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "empty=\r\n"
    "\r\n"
    "[ Quotes ] anything after\r\n"
    "pair=\"quoted\"\r\n"
    "spaced =  \"  in side  \"  \r\n"
    "one=\"\r\n"
    "open=\"abc\r\n"
    "inner=\"a\"b\"\r\n"
    "[saver]\r\n"
    "Speed=99\r\n"
    "laterOnly=1\r\n"
    "[Other]\r\n"
    "Speed=7";

struct ReadCase {
    const char* name;
    std::optional<std::string> file;  // nullopt: no such file
    const char* section;
    const char* key;
    const char* def;
    int size;
    std::string expect;  // the bytes at the start of the buffer, NULs included
    int result;
};

const std::vector<ReadCase> kReadCases = {
    {"LfFile", "[S]\nk=v\n", "S", "k", "d", 32, "v\0"s, 1},
    {"CrLfEndingNotInValue", kMixed, "Saver", "Speed", "d", 32, "5\0"s, 1},
    {"LastLineWithoutNewline", kMixed, "Other", "Speed", "d", 32, "7\0"s, 1},
    {"NamesIgnoreCase", kMixed, "SAVER", "speed", "d", 32, "5\0"s, 1},
    {"BlanksAroundNamesAndValues", kMixed, "Saver", "delay", "d", 32, "40\0"s, 2},
    {"BlanksAroundCallersNames", kMixed, " Saver\t", " Delay ", "d", 32, "40\0"s, 2},
    {"FirstDuplicateKeyWins", kMixed, "Saver", "DUP", "d", 32, "first\0"s, 5},
    {"FirstDuplicateSectionWins", kMixed, "saver", "Speed", "d", 32, "5\0"s, 1},
    {"LaterDuplicateSectionNotSearched", kMixed, "Saver", "laterOnly", "d", 32, "d\0"s, 1},
    {"LineWithoutEqualsIsNoKey", kMixed, "Saver", "bare line without equals", "d", 32, "d\0"s, 1},
    {"KeyAfterLineWithoutEquals", kMixed, "Saver", "after", "d", 32, "bare\0"s, 4},
    {"CommentIsNoKey", kMixed, "Saver", ";hidden", "d", 32, "d\0"s, 1},
    {"IndentedCommentIsNoKey", kMixed, "Saver", ";indented", "d", 32, "d\0"s, 1},
    {"HashStartsNoComment", kMixed, "Saver", "#hash", "d", 32, "3\0"s, 1},
    {"EmptyValueIsNotDefault", kMixed, "Saver", "empty", "d", 32, "\0"s, 0},
    {"KeyBeforeAnySectionBelongsToNone", kMixed, "Saver", "top", "d", 32, "d\0"s, 1},
    {"KeyOfAnotherSection", kMixed, "Other", "Delay", "d", 32, "d\0"s, 1},
    {"TextAfterHeaderBracketIgnored", kMixed, "quotes", "pair", "d", 32, "quoted\0"s, 6},
    {"BlanksInsideQuotesKept", kMixed, "Quotes", "spaced", "d", 32, "  in side  \0"s, 11},
    {"LoneQuoteKept", kMixed, "Quotes", "one", "d", 32, "\"\0"s, 1},
    {"UnpairedQuoteKept", kMixed, "Quotes", "open", "d", 32, "\"abc\0"s, 4},
    {"InnerQuotesKept", kMixed, "Quotes", "inner", "d", 32, "a\"b\0"s, 3},
    {"MissingFile", std::nullopt, "Saver", "Speed", "d", 32, "d\0"s, 1},
    {"EmptyFile", "", "Saver", "Speed", "d", 32, "d\0"s, 1},
    {"MissingSection", kMixed, "Nope", "Speed", "d", 32, "d\0"s, 1},
    {"MissingKey", kMixed, "Saver", "Nope", "d", 32, "d\0"s, 1},
    {"NullDefaultIsEmpty", kMixed, "Saver", "Nope", nullptr, 32, "\0"s, 0},
    {"DefaultTrailingSpacesDropped", kMixed, "Saver", "Nope", "  de f  ", 32, "  de f\0"s, 6},
    {"DefaultTrailingTabKept", kMixed, "Saver", "Nope", "x\t", 32, "x\t\0"s, 2},
    {"ValueCutToBuffer", kMixed, "Saver", "Dup", "d", 3, "fi\0"s, 2},
    {"SizeOneGivesEmpty", kMixed, "Saver", "Dup", "d", 1, "\0"s, 0},
    {"SizeZeroCopiesNothing", kMixed, "Saver", "Dup", "d", 0, ""s, 0},
    {"DefaultCutToBuffer", kMixed, "Saver", "Nope", "default", 3, "de\0"s, 2},
    {"QuotesStrippedBeforeCut", kMixed, "Quotes", "pair", "d", 4, "quo\0"s, 3},
    {"NulByteEndsValue", "[S]\nk=a\0b\nz=1\n"s, "S", "k", "d", 32, "a\0"s, 1},
    {"KeyAfterNulByte", "[S]\nk=a\0b\nz=1\n"s, "S", "z", "d", 32, "1\0"s, 1},
    {"LongLineCut", "[S]\nlong=" + std::string(100000, 'x') + "\nnext=1\n", "S", "long", "d", 8,
     "xxxxxxx\0"s, 7},
    {"KeyAfterLongLine", "[S]\nlong=" + std::string(100000, 'x') + "\nnext=1\n", "S", "next", "d",
     8, "1\0"s, 1},

    // A null key lists the keys of the first section of that name.
    {"KeyList", kMixed, "Saver", nullptr, "d", 200,
     "Speed\0Delay\0after\0#hash\0Dup\0dup\0empty\0\0"s, 38},
    {"KeyListOfOneSectionOnly", kMixed, "Other", nullptr, "d", 200, "Speed\0\0"s, 6},
    {"KeyListFitsExactly", kMixed, "Other", nullptr, "d", 7, "Speed\0\0"s, 6},
    {"KeyListCutEndsInTwoNuls", kMixed, "Saver", nullptr, "d", 10, "Speed\0De\0\0"s, 8},
    {"KeyListSizeTwo", kMixed, "Saver", nullptr, "d", 2, "\0\0"s, 0},
    {"KeyListSizeOne", kMixed, "Saver", nullptr, "d", 1, "\0"s, 0},
    {"KeyListOfMissingSectionIsDefault", kMixed, "Nope", nullptr, "DEF", 20, "DEF\0\0"s, 3},
    {"KeyListOfSectionWithoutKeysIsDefault", "[E]\n;c=1\nbare\n", "E", nullptr, "DEF", 20,
     "DEF\0\0"s, 3},
    {"KeyListOfMissingFileIsDefault", std::nullopt, "E", nullptr, "DEF", 20, "DEF\0\0"s, 3},
    // A null section lists every section header, duplicates included.
    {"SectionList", kMixed, nullptr, "ignored", "d", 200, "Saver\0Quotes\0saver\0Other\0\0"s, 25},
    {"SectionListCut", kMixed, nullptr, nullptr, "d", 9, "Saver\0Q\0\0"s, 7},
    {"SectionListOfMissingFile", std::nullopt, nullptr, nullptr, "d", 20, "\0\0"s, 0},
    {"EmptySectionNameNotListed", "[]\nk=1\n[A]\n", nullptr, nullptr, "d", 20, "A\0\0"s, 2},
};

// Bytes past the buffer's end that must stay as they were.
constexpr size_t kGuard = 8;

class ProfileReadTest : public PlatformTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadTest, CopiesExpectedBytes) {
    const ReadCase& c = GetParam();
    const auto path = TempDir() / "case.ini";
    if (c.file) WriteFile(path, *c.file);
    std::vector<char> buffer(static_cast<size_t>(c.size) + kGuard, '#');

    const int result =
        GetPrivateProfileString(c.section, c.key, c.def, buffer.data(), c.size, path.c_str());

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(std::string(buffer.data(), c.expect.size()), c.expect);
    EXPECT_EQ(std::string(buffer.data() + c.size, kGuard), std::string(kGuard, '#'))
        << "wrote past the buffer";
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
