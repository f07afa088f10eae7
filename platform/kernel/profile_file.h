// Reading a profile file whole, telling a missing file from one that exists
// but cannot be read (writing must not replace the latter).
#ifndef TOVIK_PLATFORM_KERNEL_PROFILE_FILE_H
#define TOVIK_PLATFORM_KERNEL_PROFILE_FILE_H

#include <string>

namespace platform::profile {

struct FileText {
    enum class State {
        Missing,     // no such file (or a folder on the way does not exist)
        Read,        // text holds every byte of the file
        Unreadable,  // exists but is not a regular file, or reading it failed
    };
    State state = State::Missing;
    std::string text;
};

FileText ReadWholeFile(const std::string& hostPath);

}  // namespace platform::profile

#endif
