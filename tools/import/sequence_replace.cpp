#include "tools/import/sequence_replace.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/kernel/ascii_case.h"
#include "platform/kernel/host_files.h"
#include "platform/kernel/host_locks.h"
#include "platform/kernel/utf8_paths.h"
#include "tools/check/import_leftovers.h"
#include "tools/import/art.h"
#include "tools/import/import_options.h"
#include "seqdata/data_layout.h"

namespace importer {

namespace fs = std::filesystem;

namespace {

void Rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) throw ArtError(to.string() + ": cannot be put in place: " + ec.message());
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw ArtError(file.string() + ": cannot be written");
}

// The folders (lower case) that the .seq files of name in folder take
// frames from: the first part of each value that holds a path.
std::set<std::string> FoldersNamed(const fs::path& folder, const std::string& name) {
    std::set<std::string> named;
    for (const fs::path& seq : NamedIn(folder, name + SequenceExtension)) {
        std::ifstream in(seq, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            const size_t equals = line.find('=');
            if (line.empty() || line[0] == ';' || line[0] == '[' || equals == std::string::npos)
                continue;
            const size_t start = line.find_first_not_of(" \t", equals + 1);
            const std::string value = start == std::string::npos ? "" : line.substr(start);
            const size_t slash = value.find_first_of("\\/");
            if (slash != std::string::npos)
                named.insert(platform::LowerAscii(value.substr(0, slash)));
        }
    }
    return named;
}

// Removes the frames folders of name that no .seq file of name uses.
void RemoveUnused(const fs::path& folder, const std::string& name) {
    const std::string frames = platform::LowerAscii(name);
    const std::set<std::string> used = FoldersNamed(folder, name);
    std::error_code ec;
    std::vector<fs::path> unused;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string entryName = entry.path().filename().string();
        if (IsFramesFolderOf(entryName, frames) && !used.count(platform::LowerAscii(entryName)))
            unused.push_back(entry.path());
    }
    for (const fs::path& path : unused) fs::remove_all(path, ec);
}

// A frames folder name of the sequence that nothing in folder has.
std::string FreeFramesFolder(const fs::path& folder, const std::string& frames) {
    for (int n = 1;; ++n) {
        std::string name = n == 1 ? frames : frames + "." + std::to_string(n);
        if (NamedIn(folder, name).empty()) return name;
    }
}

}  // namespace

std::vector<fs::path> NamedIn(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (platform::LowerAscii(entry.path().filename().string()) == platform::LowerAscii(name))
            found.push_back(entry.path());
    return found;
}

bool IsFramesFolderOf(const std::string& entry, const std::string& frames) {
    const std::string name = platform::LowerAscii(entry);
    if (name == frames) return true;
    if (name.size() < frames.size() + 2 || name.compare(0, frames.size(), frames) != 0 ||
        name[frames.size()] != '.')
        return false;
    return name.find_first_not_of("0123456789", frames.size() + 1) == std::string::npos;
}

WorkFolder::WorkFolder(const fs::path& folder, const std::string& frames) {
    // Another import's cleaning may take a folder just made for a killed
    // import's before it is locked: then another is made.
    for (int attempt = 0; attempt < 8 && lock_ < 0; ++attempt) {
        const std::optional<std::string> temp = platform::host::MakeUniqueFolder(
            platform::Utf8OfPath(folder / ("." + frames + ".import-XXXXXX")));
        if (!temp) throw ArtError(folder.string() + ": no temporary folder can be made in it");
        lock_ = check::HoldImportWork(platform::PathOfUtf8(*temp));
        if (lock_ >= 0)
            path_ = platform::PathOfUtf8(*temp);
        else
            platform::host::RemoveFolder(*temp);
    }
    if (lock_ < 0) throw ArtError(folder.string() + ": no temporary folder of its own can be held");
}

WorkFolder::~WorkFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
    platform::host::UnlockFolder(lock_);
}

void RemoveKilledImports(const fs::path& folder) {
    std::set<std::string> sequences;
    check::ForEachStaleImportWork(folder, [&](const fs::path& work, const std::string& frames) {
        std::error_code ec;
        fs::remove_all(work, ec);
        sequences.insert(frames);
    });
    // Its frames may be in place without the .seq file that names them, or
    // the old frames after the new .seq file; unless an import of the same
    // sequence runs now, whose new frames no .seq file names yet either.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string frames;
        if (check::IsImportWorkName(entry.path().filename().string(), frames))
            sequences.erase(frames);
    }
    for (const std::string& frames : sequences) RemoveUnused(folder, frames);
}

void PlaceSequence(const fs::path& folder, const WorkFolder& work, const std::string& name,
                   const std::function<std::string(const std::string&)>& seqText) {
    const std::string frames = platform::LowerAscii(name);
    const std::vector<fs::path> oldSeqs = NamedIn(folder, name + SequenceExtension);
    // The one rename goes over the old .seq file, whatever its case.
    const fs::path target = oldSeqs.empty() ? folder / (name + SequenceExtension) : oldSeqs.front();
    const fs::path seq = work.Path() / "seq";
    const std::string placed = FreeFramesFolder(folder, frames);
    WriteText(seq, seqText(placed));
    Rename(work.Path() / "frames", folder / placed);
    try {
        Rename(seq, target);
    } catch (...) {
        std::error_code ec;
        fs::remove_all(folder / placed, ec);
        throw;
    }
    // The new sequence is in place: what is left of the old goes.
    std::error_code ec;
    for (size_t i = 1; i < oldSeqs.size(); ++i) fs::remove(oldSeqs[i], ec);
    RemoveUnused(folder, name);
    if (placed == frames) return;

    // Its frames into the folder of the sequence's own name, which is free
    // now, the same way: linked (not copied) into a folder put in place, then
    // the .seq file that names it renamed over the one that names the first.
    // Where links cannot be made the sequence stays whole where it is.
    const fs::path linked = work.Path() / "linked";
    fs::create_directory(linked, ec);
    for (const auto& entry : fs::directory_iterator(folder / placed, ec)) {
        if (ec) break;
        fs::create_hard_link(entry.path(), linked / entry.path().filename(), ec);
        if (ec) break;
    }
    if (ec) return;
    try {
        WriteText(seq, seqText(frames));
        Rename(linked, folder / frames);
        Rename(seq, target);
    } catch (const ArtError&) {
        RemoveUnused(folder, name);
        return;
    }
    RemoveUnused(folder, name);
}

}  // namespace importer
