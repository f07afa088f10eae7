// Names looked up without regard to case, from an index of each folder: a
// folder is listed once and its index kept for as long as the folder's
// identity (device, inode, modification time) shows it unchanged, so a
// folder of 200,000 files costs one listing, not one per name. A folder
// changed too recently for its time to show every change is listed again
// when a name is not found in it.
#ifndef TOVIK_PLATFORM_KERNEL_FOLDER_INDEX_H
#define TOVIK_PLATFORM_KERNEL_FOLDER_INDEX_H

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The entry of `folder` whose name equals `name` without regard to case (and
// that is a folder, when folderWanted). Of several, the first in byte order,
// so that the same disk always gives the same answer whatever order the
// folder lists its entries in.
std::optional<std::string> FindFolded(const std::string& folder, std::string_view name,
                                      bool folderWanted);
// Drops every index (a test's fresh start), unless they are kept.
void ForgetFolderIndexes();

// While one lives, the indexes outlive a fresh start of the platform: they
// describe the disk, each checked against its folder's identity at every
// look, as they are all through a saver's run. For a tool that starts the
// platform afresh for each of many loads (the checker, once for each
// effect): each folder is then listed once, not once for each load.
class FolderIndexesKept {
public:
    FolderIndexesKept();
    ~FolderIndexesKept();
    FolderIndexesKept(const FolderIndexesKept&) = delete;
    FolderIndexesKept& operator=(const FolderIndexesKept&) = delete;
};

}  // namespace platform

#endif
