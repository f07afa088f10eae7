// Files for the fuzz targets, on a memory file system (/dev/shm where it
// exists), in one folder per process that is removed when the process ends.
#ifndef TOVIK_FUZZ_FUZZ_FILES_H
#define TOVIK_FUZZ_FUZZ_FILES_H

#include <string>
#include <string_view>

namespace tovik_fuzz {

// The folder of this process, made on first use.
const std::string& MemoryFolder();
// Removes everything inside that folder.
void ClearMemoryFolder();
// Writes bytes to name (which may hold sub-folders) inside that folder and
// returns its full path.
std::string WriteMemoryFile(std::string_view name, std::string_view bytes);

}  // namespace tovik_fuzz

#endif
