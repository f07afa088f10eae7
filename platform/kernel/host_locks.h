// A lock on a folder that one process holds at a time: taken without
// waiting, and let go by UnlockFolder or by the end of the process however
// it ends (a killed tovik-import's work folder is free for the next). POSIX
// (platform/host_posix) locks the folder itself; Windows
// (platform/win32/host) a mutex named for the folder's volume and index.
#ifndef TOVIK_PLATFORM_KERNEL_HOST_LOCKS_H
#define TOVIK_PLATFORM_KERNEL_HOST_LOCKS_H

#include <optional>
#include <string>

#include "platform/kernel/host_files.h"

namespace platform::host {

// The lock's number, or -1 when the folder is not there, is a link, or
// another process holds its lock. The lock is on the folder the path named
// at the time: a caller that must know the path still names it compares
// the path's StatusAt with LockedFolder's (device and id).
int TryLockFolder(const std::string& folder);
std::optional<FileStatus> LockedFolder(int lock);
void UnlockFolder(int lock);

}  // namespace platform::host

#endif
