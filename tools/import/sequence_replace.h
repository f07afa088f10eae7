// A sequence put in place whole or not at all, also when the import is
// killed at any moment: the new frames go into a frames folder of a name the
// old sequence does not use, and one rename of the new .seq file over the old
// one replaces the sequence. Until that rename the old sequence is there,
// whole; after it the new one. What a killed import left (its work folder, a
// frames folder no .seq file names) is removed by the next import.
#ifndef TOVIK_TOOLS_IMPORT_SEQUENCE_REPLACE_H
#define TOVIK_TOOLS_IMPORT_SEQUENCE_REPLACE_H

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace importer {

// The import's hidden work folder in the sequence folder,
// .FRAMES.import-XXXXXX, held (locked) while it lives and removed with it.
class WorkFolder {
public:
    // Throws ArtError naming the folder when none can be made.
    WorkFolder(const std::filesystem::path& folder, const std::string& frames);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    int lock_ = -1;
};

// Removes what killed imports left in the sequence folder: their work
// folders, and the frames folders of their sequences that no .seq file names.
void RemoveKilledImports(const std::filesystem::path& folder);

// The entries of folder whose names equal name without regard to case: the
// saver's lookups would find any of them.
std::vector<std::filesystem::path> NamedIn(const std::filesystem::path& folder,
                                           const std::string& name);

// The frames folders of the sequence NAME (frames is its lower-case name) in
// folder: FRAMES and FRAMES.2, FRAMES.3 ..., in any case.
bool IsFramesFolderOf(const std::string& entry, const std::string& frames);

// Puts the sequence of name in place: seqText(framesFolder) gives the .seq
// file's text for frames in that folder; work holds the frames in the
// folder "frames". Throws ArtError naming the file when it cannot be put in
// place, with the folder as it was.
void PlaceSequence(const std::filesystem::path& folder, const WorkFolder& work,
                   const std::string& name,
                   const std::function<std::string(const std::string&)>& seqText);

}  // namespace importer

#endif
