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
// Empties the folder and writes a sequence pack into it: the settings naming
// the sequence "fuzz", and from `input` the sequence file's text up to a NUL
// byte, then the frame files f1.bmp, f2.bmp ... each starting with the marker
// TOVIKFRM.
void WritePack(std::string_view input);

}  // namespace tovik_fuzz

#endif
