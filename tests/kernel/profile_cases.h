// The table of tricky profile files: each file's bytes, the call made on
// it and what the platform hands back (GetPrivateProfileString) or leaves
// on disk (WritePrivateProfileString). Plain data only, free of any test
// framework or system header, so that the same table can be compiled for
// and run against another implementation of the two calls.
#ifndef TOVIK_TESTS_KERNEL_PROFILE_CASES_H
#define TOVIK_TESTS_KERNEL_PROFILE_CASES_H

#include <string>
#include <utility>
#include <vector>

namespace profile_cases {

using namespace std::string_literals;

// A file's bytes, or no file at all.
struct FileText {
    bool exists = false;
    std::string text;

    FileText() = default;
    FileText(std::string bytes) : exists(true), text(std::move(bytes)) {}
    FileText(const char* bytes) : exists(true), text(bytes) {}
};

inline const FileText kNoFile{};

// Byte-order marks, and ASCII text as UTF-16 of either byte order.
inline const std::string kUtf8Mark = "\xEF\xBB\xBF";
inline const std::string kUtf16LeMark = "\xFF\xFE";
inline const std::string kUtf16BeMark = "\xFE\xFF";

inline std::string Utf16Le(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

inline std::string Utf16Be(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += '\0';
        out += c;
    }
    return out;
}

// CRLF lines, blanks, a line without '=', comments, duplicate keys and
// sections, quotes, and a last line without a newline.
inline const std::string kMixed =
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
    FileText file;
    const char* section;
    const char* key;
    const char* def;
    int size;
    std::string expect;  // the bytes at the start of the buffer, NULs included
    int result;
};

inline const std::vector<ReadCase> kReadCases = {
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
    {"MissingFile", kNoFile, "Saver", "Speed", "d", 32, "d\0"s, 1},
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
    {"KeyListOfMissingFileIsDefault", kNoFile, "E", nullptr, "DEF", 20, "DEF\0\0"s, 3},
    // A null section lists every section header, duplicates included.
    {"SectionList", kMixed, nullptr, "ignored", "d", 200, "Saver\0Quotes\0saver\0Other\0\0"s, 25},
    {"SectionListCut", kMixed, nullptr, nullptr, "d", 9, "Saver\0Q\0\0"s, 7},
    {"SectionListOfMissingFile", kNoFile, nullptr, nullptr, "d", 20, "\0\0"s, 0},
    {"EmptySectionNameNotListed", "[]\nk=1\n[A]\n", nullptr, nullptr, "d", 20, "A\0\0"s, 2},

    // Files as editors save them. A UTF-8 byte-order mark is dropped and the
    // text comes back in Windows-1252; only the first mark is one.
    {"Utf8MarkSkipped", kUtf8Mark + "[S]\r\nk=v\r\n", "S", "k", "d", 32, "v\0"s, 1},
    {"Utf8MarkBeforeKeyOfNoSection", kUtf8Mark + "k=top\r\n[S]\r\nk=v\r\n", "S", "k", "d", 32,
     "v\0"s, 1},
    {"Utf8MarkSectionList", kUtf8Mark + "[S]\r\nk=v\r\n[T]\r\n", nullptr, nullptr, "d", 32,
     "S\0T\0\0"s, 4},
    {"Utf8MarkTextAsWindows1252", kUtf8Mark + "[S]\nk=\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\n", "S", "k",
     "d", 32, "\xE9t\xE9 \x80\0"s, 5},
    {"Utf8MarkKeyAsWindows1252", kUtf8Mark + "[S]\r\n\xC3\xA9=1\r\n", "S", "\xE9", "d", 32, "1\0"s,
     1},
    {"Utf8MarkAlone", kUtf8Mark, "S", "k", "d", 32, "d\0"s, 1},
    {"Utf8SecondMarkIsText", kUtf8Mark + kUtf8Mark + "[S]\r\nk=v\r\n", "S", "k", "d", 32, "d\0"s,
     1},
    {"Utf8WithoutMarkKeptAsBytes", "[S]\r\nk=\xC3\xA9t\xC3\xA9\r\n", "S", "k", "d", 32,
     "\xC3\xA9t\xC3\xA9\0"s, 5},
    // UTF-16 with a byte-order mark, either order, reads as text too.
    {"Utf16LittleEndian", kUtf16LeMark + Utf16Le("[S]\r\nk=v\r\n"), "S", "k", "d", 32, "v\0"s, 1},
    {"Utf16LittleEndianSectionList", kUtf16LeMark + Utf16Le("[S]\r\nk=v\r\n[T]\r\n"), nullptr,
     nullptr, "d", 32, "S\0T\0\0"s, 4},
    {"Utf16LittleEndianLfLines", kUtf16LeMark + Utf16Le("[S]\nk=v\n"), "S", "k", "d", 32, "v\0"s,
     1},
    {"Utf16LittleEndianTextAsWindows1252",
     kUtf16LeMark + Utf16Le("[S]\r\nk=") + "\xE9\0\xAC\x20"s + Utf16Le("\r\n"), "S", "k", "d", 32,
     "\xE9\x80\0"s, 2},
    {"Utf16BigEndian", kUtf16BeMark + Utf16Be("[S]\r\nk=v\r\n"), "S", "k", "d", 32, "v\0"s, 1},
    {"Utf16BigEndianSectionList", kUtf16BeMark + Utf16Be("[S]\r\nk=v\r\n[T]\r\n"), nullptr, nullptr,
     "d", 32, "S\0T\0\0"s, 4},
    {"Utf16OddLastByteIgnored", kUtf16LeMark + Utf16Le("[S]\r\nk=v\r\n") + "x", "S", "k", "d", 32,
     "v\0"s, 1},
    {"Utf16MarkAlone", kUtf16LeMark, "S", "k", "d", 32, "d\0"s, 1},
    {"Utf16WithoutMarkIsNoText", Utf16Le("[S]\r\nk=v\r\n"), "S", "k", "d", 32, "d\0"s, 1},
    // A carriage return alone ends a line, as old Mac editors wrote them.
    {"CrLines", "[S]\rk=v\rj=w\r", "S", "k", "d", 32, "v\0"s, 1},
    {"CrLinesLastKey", "[S]\rk=v\rj=w\r", "S", "j", "d", 32, "w\0"s, 1},
    {"CrLinesKeyList", "[S]\rk=v\rj=w\r", "S", nullptr, "d", 32, "k\0j\0\0"s, 4},
    {"CrLinesSectionList", "[S]\rk=v\r[T]\rj=w\r", nullptr, nullptr, "d", 32, "S\0T\0\0"s, 4},
    {"CrInsideValueEndsLine", "[S]\r\nk=a\rb=c\r\n", "S", "k", "d", 32, "a\0"s, 1},
    {"CrInsideValueStartsKey", "[S]\r\nk=a\rb=c\r\n", "S", "b", "d", 32, "c\0"s, 1},
    {"CrBeforeCrLf", "[S]\r\r\nk=v\r\r\n", "S", "k", "d", 32, "v\0"s, 1},
    {"LfCrLines", "[S]\n\rk=v\n\r", "S", "k", "d", 32, "v\0"s, 1},
    {"LoneCrAtEnd", "[S]\r\nk=v\r", "S", "k", "d", 32, "v\0"s, 1},
    {"LoneCrAtEndKeyList", "[S]\r\nk=v\r", "S", nullptr, "d", 32, "k\0\0"s, 2},
    // A key without '=' is a key without a value: it reads as the default
    // and hides a later line of the same key, but is no key in a list.
    {"KeyWithoutEqualsHidesSameKeyAfter", "[S]\r\nk\r\nk=v\r\n", "S", "k", "d", 32, "d\0"s, 1},
    {"KeyWithoutEqualsBlanksAround", "[S]\r\n  k  \r\nk=v\r\n", "S", "k", "d", 32, "d\0"s, 1},
    {"KeyWithoutEqualsListedOnce", "[S]\r\nk\r\nk=v\r\n", "S", nullptr, "d", 32, "k\0\0"s, 2},
    {"KeyWithoutEqualsAfterValue", "[S]\r\nk=v\r\nk\r\n", "S", "k", "d", 32, "v\0"s, 1},
    {"KeyWithoutEqualsOtherKey", "[S]\r\nx\r\nk=v\r\n", "S", "k", "d", 32, "v\0"s, 1},
    {"KeyWithoutEqualsAtEndAfterCr", "[S]\r\nk\r", "S", "k", "d", 32, "d\0"s, 1},
};

struct WriteCase {
    const char* name;
    FileText before;
    const char* section;
    const char* key;
    const char* value;
    FileText after;
    const char* readsBack;  // the key's value read afterwards
};

inline const std::string kTwoSections = "; top\n[A]\nx = 1\n\n; about B\n[B]\ny=2\n";

inline const std::vector<WriteCase> kWriteCases = {
    {"ReplaceKeepsLayout", kTwoSections, "A", "x", "9",
     "; top\n[A]\nx = 9\n\n; about B\n[B]\ny=2\n", "9"},
    {"ReplaceKeepsKeySpelling", "[Saver]\nColor=red\n", "SAVER", "COLOR", "blue",
     "[Saver]\nColor=blue\n", "blue"},
    {"ReplaceKeepsLineEnding", "[A]\r\nx=1\ny=2\r\n", "A", "x", "long value",
     "[A]\r\nx=long value\ny=2\r\n", "long value"},
    {"ReplaceDropsOldTrailingBlanks", "[A]\r\nx =  old  \r\n", "A", "x", "new",
     "[A]\r\nx =  new\r\n", "new"},
    {"ReplaceFirstDuplicateKey", "[A]\nk=1\nK=2\n", "A", "k", "3", "[A]\nk=3\nK=2\n", "3"},
    {"ReplaceInFirstDuplicateSection", "[A]\nx=1\n[a]\nx=2\n", "a", "x", "9",
     "[A]\nx=9\n[a]\nx=2\n", "9"},
    {"ReplaceInLastLineWithoutNewline", "[A]\nx=1", "A", "x", "2", "[A]\nx=2", "2"},
    {"AddKeyAfterLastEntry", kTwoSections, "A", "z", "2",
     "; top\n[A]\nx = 1\nz=2\n\n; about B\n[B]\ny=2\n", "2"},
    {"AddKeyToSectionWithOnlyHeader", "[A]\r\n[B]\r\n", "A", "k", "v", "[A]\r\nk=v\r\n[B]\r\n",
     "v"},
    {"AddKeyBeforeLeadingComment", "[A]\n;x=old\n", "A", "x", "new", "[A]\nx=new\n;x=old\n", "new"},
    // A key without '=' is the key: it gets the value (and an '=').
    {"SetKeyWithoutEquals", "[A]\nbare\n", "A", "bare", "1", "[A]\nbare=1\n", "1"},
    {"SetKeyWithoutEqualsBeforeSameKey", "[S]\r\n k \r\nk=v\r\n", "S", "k", "x",
     "[S]\r\n k=x\r\nk=v\r\n", "x"},
    {"DeleteKeyWithoutEqualsShowsSameKeyAfter", "[S]\r\nk\r\nk=v\r\n", "S", "k", nullptr,
     "[S]\r\nk=v\r\n", "v"},
    {"AddKeyToFirstDuplicateSection", "[A]\nx=1\n[a]\ny=2\n", "A", "y", "3",
     "[A]\nx=1\ny=3\n[a]\ny=2\n", "3"},
    {"AddKeyAfterLastLineWithoutNewline", "[A]\r\nx=1", "A", "k", "v", "[A]\r\nx=1\r\nk=v\r\n",
     "v"},
    {"AddSectionToLfFile", "[A]\nx=1\n", "C", "k", "v", "[A]\nx=1\n[C]\nk=v\n", "v"},
    {"AddSectionToCrLfFile", "[A]\r\nx=1\r\n", "C", "k", "v", "[A]\r\nx=1\r\n[C]\r\nk=v\r\n", "v"},
    {"AddSectionAfterLastLineWithoutNewline", "[A]\nx=1", "C", "k", "v", "[A]\nx=1\n[C]\nk=v\n",
     "v"},
    {"AddSectionKeepsOddBytes", "[A]\nraw=\x01\xff\0z\n"s + std::string(5000, 'w') + "\n", "C", "k",
     "v", "[A]\nraw=\x01\xff\0z\n"s + std::string(5000, 'w') + "\n[C]\nk=v\n", "v"},
    {"CreateMissingFile", kNoFile, "New", "k", "v", "[New]\r\nk=v\r\n", "v"},
    {"FillEmptyFile", "", "New", "k", "v", "[New]\r\nk=v\r\n", "v"},
    {"BlanksAroundNamesDropped", kNoFile, " S\t", " k ", "v", "[S]\r\nk=v\r\n", "v"},
    {"DeleteKey", "[A]\r\nx=1\r\ny=2\r\n", "a", "X", nullptr, "[A]\r\ny=2\r\n", "<default>"},
    {"DeleteLastKeyWithoutNewline", "[A]\nx=1\ny=2", "A", "y", nullptr, "[A]\nx=1\n", "<default>"},
    // Like the platform, only the first entry goes; the next one shows.
    {"DeleteFirstDuplicateKeyOnly", "[A]\nk=1\nK=2\n", "A", "k", nullptr, "[A]\nK=2\n", "2"},
    {"DeleteMissingKeyKeepsFile", kTwoSections, "A", "nope", nullptr, kTwoSections, "<default>"},
    {"DeleteKeyOfMissingFileMakesNone", kNoFile, "A", "x", nullptr, kNoFile, "<default>"},
    {"DeleteSectionKeepsCommentAfterIt", kTwoSections, "a", nullptr, nullptr,
     "; top\n\n; about B\n[B]\ny=2\n", "<default>"},
    {"DeleteLastSectionWithoutNewline", "[A]\nx=1\n[B]\ny=2", "B", nullptr, nullptr, "[A]\nx=1\n",
     "<default>"},
    {"DeleteFirstDuplicateSectionOnly", "[A]\nx=1\n[a]\nx=2\n", "A", nullptr, nullptr, "[a]\nx=2\n",
     "2"},
    {"DeleteSectionOfMissingFileMakesNone", kNoFile, "A", nullptr, nullptr, kNoFile, "<default>"},

    // A file with a byte-order mark stays in its encoding; the value comes in
    // Windows-1252 and goes to the file as the file's encoding has it.
    {"Utf8MarkReplace", kUtf8Mark + "[S]\r\nk=v\r\n", "S", "k", "w", kUtf8Mark + "[S]\r\nk=w\r\n",
     "w"},
    {"Utf8MarkAddKey", kUtf8Mark + "[S]\r\nk=\xC3\xA9\r\n", "S", "j", "\xE9",
     kUtf8Mark + "[S]\r\nk=\xC3\xA9\r\nj=\xC3\xA9\r\n", "\xE9"},
    {"Utf8MarkAddSection", kUtf8Mark + "[S]\r\nk=v\r\n", "T", "j", "w",
     kUtf8Mark + "[S]\r\nk=v\r\n[T]\r\nj=w\r\n", "w"},
    {"Utf8MarkAloneFilled", kUtf8Mark, "S", "k", "v", kUtf8Mark + "[S]\r\nk=v\r\n", "v"},
    // Lines the edit does not touch keep their bytes, even bytes that are no
    // UTF-8 at all.
    {"Utf8MarkOddBytesKept", kUtf8Mark + "[S]\r\nk=\xE9t\r\n", "S", "j", "w",
     kUtf8Mark + "[S]\r\nk=\xE9t\r\nj=w\r\n", "w"},
    {"Utf16LittleEndianReplace", kUtf16LeMark + Utf16Le("[S]\r\nk=v\r\n"), "S", "k", "w",
     kUtf16LeMark + Utf16Le("[S]\r\nk=w\r\n"), "w"},
    {"Utf16LittleEndianAddKey", kUtf16LeMark + Utf16Le("[S]\r\nk=v\r\n"), "S", "j", "\xE9",
     kUtf16LeMark + Utf16Le("[S]\r\nk=v\r\nj=") + "\xE9\0"s + Utf16Le("\r\n"), "\xE9"},
    {"Utf16LittleEndianAddSectionKeepsOtherText",
     kUtf16LeMark + Utf16Le("[S]\r\nk=") + "\x16\x04"s + Utf16Le("\r\n"), "T", "j", "w",
     kUtf16LeMark + Utf16Le("[S]\r\nk=") + "\x16\x04"s + Utf16Le("\r\n[T]\r\nj=w\r\n"), "w"},
    {"Utf16MarkAloneFilled", kUtf16LeMark, "S", "k", "v", kUtf16LeMark + Utf16Le("[S]\r\nk=v\r\n"),
     "v"},
    {"Utf16BigEndianReplace", kUtf16BeMark + Utf16Be("[S]\r\nk=v\r\n"), "S", "k", "w",
     kUtf16BeMark + Utf16Be("[S]\r\nk=w\r\n"), "w"},
    // Lines keep their own endings, a carriage return alone included; new
    // lines take the file's first ending.
    {"CrLinesReplace", "[S]\rk=v\rj=w\r", "S", "k", "x", "[S]\rk=x\rj=w\r", "x"},
    {"CrLinesAddKey", "[S]\rk=v\rj=w\r", "S", "n", "x", "[S]\rk=v\rj=w\rn=x\r", "x"},
    {"LoneCrAtEndReplace", "[S]\r\nk=v\r", "S", "k", "x", "[S]\r\nk=x\r", "x"},
    {"LoneCrAtEndAddKey", "[S]\r\nk=v\r", "S", "j", "x", "[S]\r\nk=v\rj=x\r\n", "x"},
    {"LoneCrAtEndAddSection", "[S]\r\nk=v\r", "T", "j", "x", "[S]\r\nk=v\r[T]\r\nj=x\r\n", "x"},
};

}  // namespace profile_cases

#endif
