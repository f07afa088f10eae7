/*
 * Adds up file sizes with the error-code calls of std::filesystem, so a missing path adds nothing
 * instead of throwing, and formats a byte count in decimal units.
 */
#include "tools/import/pack_size.h"

#include <cstdio>
#include <filesystem>

namespace importer {

namespace fs = std::filesystem;

std::uint64_t SourceBytes(const std::vector<std::string>& paths) {
    std::uint64_t bytes = 0;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            for (const auto& entry : fs::directory_iterator(path, ec))
                if (entry.is_regular_file(ec)) bytes += entry.file_size(ec);
        } else {
            // On failure file_size returns the largest uintmax_t, so the size may be added only
            // when ec is clear.
            const auto size = fs::file_size(path, ec);
            if (!ec) bytes += size;
        }
    }
    return bytes;
}

std::string ShownBytes(std::uint64_t bytes) {
    char text[32];
    // The thresholds are powers of 1000: 31,400 gives 31 KB and 1,800,000 gives 1.8 MB.
    if (bytes < 1000)
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    else if (bytes < 1000 * 1000)
        std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) / 1e3);
    else if (bytes < 1000ull * 1000 * 1000)
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    else
        std::snprintf(text, sizeof text, "%.2f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

}  // namespace importer
