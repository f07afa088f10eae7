/*
 * Keeps one scratch folder per process and writes input files into it. The folder comes into being
 * on the first call that needs its path, and the other functions all reach it through that call.
 * WritePack empties it first, then splits one input into a sequence file and numbered frame files.
 */
#include "fuzz/fuzz_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tovik_fuzz {

namespace {

std::filesystem::path Base() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

struct Folder {
    std::string path;
    Folder() {
        path = (Base() / ("tovik-fuzz-" + std::to_string(getpid()))).string();
        // A process that aborted runs no destructors, so a folder under a reused process id may
        // still hold old files.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code error;
        // The error_code form reports failure without throwing, which a destructor must not do.
        std::filesystem::remove_all(path, error);
    }
};

}  // namespace

const std::string& MemoryFolder() {
    static Folder folder;
    return folder.path;
}

void ClearMemoryFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(MemoryFolder())) {
        std::filesystem::remove_all(entry.path());
    }
}

std::string WriteMemoryFile(std::string_view name, std::string_view bytes) {
    const std::filesystem::path path = std::filesystem::path(MemoryFolder()) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path.string();
}

void WritePack(std::string_view input) {
    constexpr std::string_view kMarker = "TOVIKFRM";
    const size_t end = input.find('\0');
    const std::string_view sequence = input.substr(0, end);
    // Without a NUL the whole input is the sequence text and no frames follow.
    input.remove_prefix(end == input.npos ? input.size() : end + 1);
    ClearMemoryFolder();
    // The sequence folder spelt as the program spells it, so that no name
    // needs the case-blind lookup (the program file itself does not exist).
    WriteMemoryFile("tovik.ini", "[Tovik]\r\nCurrent=fuzz\r\n");
    WriteMemoryFile("tovik/fuzz.seq", sequence);
    // Bytes between the NUL and a first marker end the loop at once. "TOVIKFRMabTOVIKFRMc" gives
    // f1.bmp "ab" and f2.bmp "c".
    for (int frame = 1; input.substr(0, kMarker.size()) == kMarker; ++frame) {
        input.remove_prefix(kMarker.size());
        const size_t next = input.find(kMarker);
        WriteMemoryFile("tovik/f" + std::to_string(frame) + ".bmp", input.substr(0, next));
        input.remove_prefix(next == input.npos ? input.size() : next);
    }
}

}  // namespace tovik_fuzz
