// Replacing a file's whole content so that a reader, or the disk after a
// crash, sees either the old content or the new one, never a mix.
#ifndef TOVIK_PLATFORM_KERNEL_FILE_REPLACE_H
#define TOVIK_PLATFORM_KERNEL_FILE_REPLACE_H

#include <string>
#include <string_view>

namespace platform {

// An exclusive lock on the folder that holds the file (the file a symbolic
// link points to), held while the object lives. Writers that hold it may
// read the file, decide its new content and replace it without another
// writer's change coming between. The lock is a file in the user's private
// lock folder (instance_lock.h), named for the folder's device and inode, so
// only the user's own processes can hold it: another user who may read the
// folder cannot hold up the write. The wait for it is bounded, and ended
// by a close request (close_request.h): the write must then not be made
// (Held is false), and Refusal says why when it was the bound. Where no lock
// can be had at all (no private lock folder, a file system without locks)
// the writer goes on without.
class ReplaceLock {
public:
    explicit ReplaceLock(const std::string& hostPath);
    ~ReplaceLock();
    ReplaceLock(const ReplaceLock&) = delete;
    ReplaceLock& operator=(const ReplaceLock&) = delete;

    // Whether the writer may go on.
    bool Held() const { return !closed_ && refusal_.empty(); }
    // Why the writer must not go on, in words, when another writer held
    // the lock too long; empty when the wait was ended by a close request,
    // which is the program's end and no failure.
    const std::string& Refusal() const { return refusal_; }

private:
    int lock_ = -1;
    bool closed_ = false;
    std::string refusal_;
};

// Writes content to the file's temporary file (its name with ".tmp" added, in
// the same folder: one name per file, so what a killed writer left is
// replaced, never added to), flushes it to disk, gives it the old file's
// permission bits and owner, renames it over the file and flushes the folder.
// Call it holding a ReplaceLock on the same path. A symbolic link is kept:
// the file it points to is replaced. Creates the file when missing, but no
// folders. A file this process could not write in place (read-only, or
// another's and not to be handed back to them) is not replaced. On failure
// the old file is untouched, the temporary file is removed, errno tells why,
// and the result is false.
bool ReplaceFileContents(const std::string& hostPath, std::string_view content);

}  // namespace platform

#endif
