// A word as a POSIX shell reads it back unchanged: as it stands when it holds
// nothing the shell gives a meaning to, else in single quotes (a quote
// inside written as '\''). For the commands the tools print for the user to
// run, and for the tests that run the tools through the shell.
#ifndef TOVIK_TOOLS_SHELL_WORD_H
#define TOVIK_TOOLS_SHELL_WORD_H

#include <string>

namespace tools {

inline std::string ShellWord(const std::string& word) {
    if (!word.empty() &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                               "-_./=+:,@%") == std::string::npos)
        return word;
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace tools

#endif
