// The first profile write of the task that failed for want of its file, kept
// for the task's end: the program itself does not look at what
// WritePrivateProfileString returns, so the user would never hear of it.
#ifndef TOVIK_PLATFORM_KERNEL_PROFILE_WRITE_FAILURE_H
#define TOVIK_PLATFORM_KERNEL_PROFILE_WRITE_FAILURE_H

#include <optional>
#include <string>

namespace platform {

struct ProfileWriteFailure {
    std::string file;    // the host's path
    std::string reason;  // why, in words
};

// Keeps the first failure noted until ClearProfileWriteFailure.
void NoteProfileWriteFailure(const std::string& file, const std::string& reason);
std::optional<ProfileWriteFailure> FirstProfileWriteFailure();
void ClearProfileWriteFailure();

}  // namespace platform

#endif
