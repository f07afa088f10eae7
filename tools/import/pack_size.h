// Sizes for the import's report: the bytes of the art given, and bytes as
// people read them.
#ifndef TOVIK_TOOLS_IMPORT_PACK_SIZE_H
#define TOVIK_TOOLS_IMPORT_PACK_SIZE_H

#include <cstdint>
#include <string>
#include <vector>

namespace importer {

// The bytes of the files given, a folder counting the files directly in it.
std::uint64_t SourceBytes(const std::vector<std::string>& paths);

// "812 bytes", "31 KB", "1.8 MB" (of 1000s, as file managers show them).
std::string ShownBytes(std::uint64_t bytes);

}  // namespace importer

#endif
