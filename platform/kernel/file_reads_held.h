// Whole files read once and served from memory to the reads after, while a
// tool asks for it: the checker loads each frame through the saver's loader
// and then reads the same file twice more for its own look at it. The saver
// itself never holds reads: each of its loads reads the disk as it stands.
#ifndef TOVIK_PLATFORM_KERNEL_FILE_READS_HELD_H
#define TOVIK_PLATFORM_KERNEL_FILE_READS_HELD_H

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {

using FileBytes = std::shared_ptr<const std::vector<unsigned char>>;

// While one lives, the first _lopen for reading of a regular file (of at
// most kHeldFileBytesMax bytes) reads the whole file at once, and that open
// and every later one of the same host path, until the last FileReadsHeld
// ends, read and seek in those bytes, as they did in the file. Alongside
// HostPathsHeld: one state of the disk for a reader that looks at the same
// files many times. Outlives fresh starts of the platform.
class FileReadsHeld {
public:
    FileReadsHeld();
    ~FileReadsHeld();
    FileReadsHeld(const FileReadsHeld&) = delete;
    FileReadsHeld& operator=(const FileReadsHeld&) = delete;
};

inline constexpr size_t kHeldFileBytesMax = size_t{64} << 20;

// The bytes held for hostPath; null when none are (no FileReadsHeld, or the
// file was not opened for reading while one lived).
FileBytes HeldFileBytes(const std::string& hostPath);

// For the file calls (files.cpp). Handles served from memory are negative,
// below HFILE_ERROR, so that they never meet a host descriptor.
bool FileReadsAreHeld();
// The handle of a read in bytes, from their start.
HFILE OpenHeldRead(FileBytes bytes);
// Reads the regular file open at fd (of size bytes) whole, and holds its
// bytes for hostPath; null when it is too large or the read fails.
FileBytes HoldFileRead(const std::string& hostPath, int fd, size_t size);
bool IsHeldRead(HFILE file);
UINT ReadHeld(HFILE file, void* buffer, UINT bytes);
// As lseek: the new position, or -1 (and the position unchanged) when it
// would lie before the start or past what 32 bits express.
LONG SeekHeld(HFILE file, LONG offset, int whence);
void CloseHeldRead(HFILE file);

}  // namespace platform

#endif
