// The edits WritePrivateProfileString makes, as text to text. Every line the
// edit does not touch stays byte for byte, ending included; lines the edit
// adds take the file's line ending.
#ifndef TOVIK_PLATFORM_KERNEL_PROFILE_EDIT_H
#define TOVIK_PLATFORM_KERNEL_PROFILE_EDIT_H

#include <string>
#include <string_view>

namespace platform::profile {

// Sets key to value in the first section of that name. An existing key (its
// first key line) keeps its spelling, its text up to the value and its line
// ending (a key line without '=' gets one after the key); a new key goes right after the section's
// last line that is neither blank nor comment; a new section goes at the end of the text as a
// "[section]" line followed by the "key=value" line.
std::string SetEntry(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value);
// Removes the first key line of key in the first section of that name.
std::string DeleteEntry(std::string_view text, std::string_view section, std::string_view key);
// Removes the first section of that name: its header and every line up to its
// last line that is neither blank nor comment. Blank lines and comments after
// that stay, as they usually introduce what follows.
std::string DeleteSection(std::string_view text, std::string_view section);

}  // namespace platform::profile

#endif
