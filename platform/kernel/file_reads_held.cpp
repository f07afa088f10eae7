/*
 * Shares three pieces of state: a count of live holders, the bytes held per host path, and the
 * open reads, each with its own position, keyed by handle. HoldFileRead fills the path map,
 * HeldFileBytes finds an entry again, and OpenHeldRead turns bytes into a handle for the read,
 * seek and close calls. Nothing here locks, so threads must not call in at the same time.
 */
#include "platform/kernel/file_reads_held.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {

int gReadHolds = 0;

std::unordered_map<std::string, FileBytes>& HeldFiles() {
    static std::unordered_map<std::string, FileBytes> files;
    return files;
}

struct HeldRead {
    FileBytes bytes;
    size_t at = 0;
};

std::unordered_map<HFILE, HeldRead>& HeldReads() {
    static std::unordered_map<HFILE, HeldRead> reads;
    return reads;
}

}  // namespace

FileReadsHeld::FileReadsHeld() {
    ++gReadHolds;
}

FileReadsHeld::~FileReadsHeld() {
    // Reads still open keep their bytes until they are closed.
    if (--gReadHolds == 0) HeldFiles().clear();
}

bool FileReadsAreHeld() {
    return gReadHolds > 0;
}

FileBytes HeldFileBytes(const std::string& hostPath) {
    if (gReadHolds == 0) return nullptr;
    const auto found = HeldFiles().find(hostPath);
    return found == HeldFiles().end() ? nullptr : found->second;
}

FileBytes HoldFileRead(const std::string& hostPath, int fd, size_t size) {
    if (gReadHolds == 0 || size > kHeldFileBytesMax) return nullptr;
    auto bytes = std::make_shared<std::vector<unsigned char>>(size);
    size_t done = 0;
    while (done < size) {
        // Under kHeldFileBytesMax, which the count of a read takes on every host.
        const auto n = ::read(fd, bytes->data() + done, static_cast<unsigned>(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return nullptr;
        if (n == 0) break;  // the file shrank since its size was taken
        done += static_cast<size_t>(n);
    }
    // Cut to what actually arrived, so the held size never counts bytes that were not read. The
    // descriptor stays open; closing it is the caller's job.
    bytes->resize(done);
    FileBytes held = std::move(bytes);
    HeldFiles()[hostPath] = held;
    return held;
}

HFILE OpenHeldRead(FileBytes bytes) {
    static HFILE next = HFILE_ERROR;
    auto& reads = HeldReads();
    do {
        // The first handle is -2. Near INT_MIN the count starts again at -2, and the loop skips
        // handles still open.
        next = next <= INT_MIN + 1 ? HFILE_ERROR - 1 : next - 1;
    } while (reads.count(next) != 0);
    reads[next] = {std::move(bytes), 0};
    return next;
}

bool IsHeldRead(HFILE file) {
    return file < HFILE_ERROR && HeldReads().count(file) != 0;
}

UINT ReadHeld(HFILE file, void* buffer, UINT bytes) {
    // at() throws for an unknown handle, so callers test IsHeldRead first.
    HeldRead& read = HeldReads().at(file);
    const size_t size = read.bytes->size();
    // With 10 bytes held and the position at 8, a request for 5 yields 2; at or past the end it
    // yields 0.
    const size_t n = read.at >= size ? 0 : std::min<size_t>(bytes, size - read.at);
    if (n > 0) std::memcpy(buffer, read.bytes->data() + read.at, n);
    read.at += n;
    return static_cast<UINT>(n);
}

LONG SeekHeld(HFILE file, LONG offset, int whence) {
    HeldRead& read = HeldReads().at(file);
    long long base = 0;
    if (whence == SEEK_CUR) base = static_cast<long long>(read.at);
    if (whence == SEEK_END) base = static_cast<long long>(read.bytes->size());
    const long long after = base + offset;
    if (after < 0 || after > INT32_MAX) return HFILE_ERROR;
    read.at = static_cast<size_t>(after);
    return static_cast<LONG>(after);
}

void CloseHeldRead(HFILE file) {
    HeldReads().erase(file);
}

}  // namespace platform
