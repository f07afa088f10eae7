// Profile files in the encodings editors save them in: plain bytes (the
// program's own text), UTF-8 with a byte-order mark, and UTF-16 in either
// byte order with one. The engine reads and edits the program's text; a file
// with a byte-order mark is read into it line by line and written back in its
// own encoding, every line the edit did not touch keeping its exact bytes.
#ifndef TOVIK_PLATFORM_KERNEL_PROFILE_ENCODING_H
#define TOVIK_PLATFORM_KERNEL_PROFILE_ENCODING_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile {

enum class Encoding {
    Bytes,    // no byte-order mark: the bytes are the text
    Utf8,     // EF BB BF, then UTF-8
    Utf16Le,  // FF FE, then UTF-16 little-endian
    Utf16Be,  // FE FF, then UTF-16 big-endian
};

struct DecodedFile {
    Encoding encoding = Encoding::Bytes;
    // The program's text: each character as its Windows-1252 byte, as the
    // desktop platform hands such files to a program. A line with a character
    // the code page lacks stays UTF-8 (where the platform would give '?'), as
    // does a line that would read back as other characters.
    std::string text;
    // Except for Bytes: the offset in the file of each line of text (lines as
    // SplitLines cuts them), then the end of its last whole unit.
    std::vector<size_t> lineStarts;
};

DecodedFile DecodeFile(std::string_view bytes);
// False when the bytes are the text as they stand (Encoding::Bytes).
bool HasByteOrderMark(std::string_view bytes);
// The bytes of the file, first read as old from oldBytes, once its text is
// newText. Whole lines that newText shares with the start and with the end of
// the old text keep their bytes; the lines between are encoded afresh.
std::string EncodeFile(const DecodedFile& old, std::string_view oldBytes, std::string_view newText);

}  // namespace platform::profile

#endif
