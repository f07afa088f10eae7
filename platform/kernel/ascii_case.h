// Letters without regard to case, as the program's names compare: A to Z
// only, whatever the locale, as the file names and keys of the saver's data
// fold.
#ifndef TOVIK_PLATFORM_KERNEL_ASCII_CASE_H
#define TOVIK_PLATFORM_KERNEL_ASCII_CASE_H

#include <string>
#include <string_view>

namespace platform {

constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

}  // namespace platform

#endif
