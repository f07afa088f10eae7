// Reading a profile file whole, telling a missing file from one that exists
// but cannot be read (writing must not replace the latter).
#ifndef TOVIK_PLATFORM_KERNEL_PROFILE_FILE_H
#define TOVIK_PLATFORM_KERNEL_PROFILE_FILE_H

#include <cstdint>
#include <string>

#include "platform/kernel/host_files.h"

namespace platform::profile {

// What tells one state of a file from another without reading it: the file
// (device and inode), its size and its modification time to the nanosecond.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    static FileIdentity Of(const host::FileStatus& status);
    bool operator==(const FileIdentity& other) const;
};

// The most a profile file may hold to be read: 16 MiB, and a million lines.
// A real sequence is a few kilobytes (99 effects of 39 frames with long names
// come to under 300 KB); a file of the sections a checker must still go
// through in good time (160,000 of them) fits with room to spare. The parsed
// form of a file costs about a hundred bytes a line in lines and indexes, so
// the line limit bounds a read to some hundred megabytes whatever the file
// holds; a sparse file of gigabytes, or a link to a file of the kernel's that
// never ends (/proc/self/pagemap), is refused instead.
constexpr off_t kMaxProfileBytes = off_t{16} << 20;
constexpr size_t kMaxProfileLines = size_t{1} << 20;

struct FileText {
    enum class State {
        Missing,     // no such file (or a folder on the way does not exist)
        Read,        // text holds every byte of the file
        Unreadable,  // exists but is not a regular file, or reading it failed
        TooLarge,    // more than kMaxProfileBytes or kMaxProfileLines: not read, never replaced
    };
    State state = State::Missing;
    std::string text;
    // Read: the file as it was opened, and whether it had been left alone
    // long enough before then that a later change must show in its identity
    // (a change within the file system's clock tick may leave it as it was).
    FileIdentity identity;
    bool settled = false;
};

FileText ReadWholeFile(const std::string& hostPath);
// Why a TooLarge file is not read, in words.
std::string TooLargeReason();

// True when a file of this identity, read at the present moment, was last
// changed long enough before that any later change moves its modification
// time.
bool SettledNow(const FileIdentity& identity);

}  // namespace platform::profile

#endif
