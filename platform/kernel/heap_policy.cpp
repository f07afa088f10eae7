// How the C heap treats the large blocks that loading a frame makes: the
// global block of its file's bytes and its bitmap's pixels, a megabyte and
// more each, freed and made again at every effect change.
//
// glibc maps a block above its threshold (128 KiB at first) on its own and
// unmaps it when freed; only after the first such free does it raise the
// threshold to that block's size, and it still gives back to the system the
// top of the heap beyond twice that size. A load of a large frame holds two
// large blocks at once (the file's bytes and the pixels) and frees both, so
// the top of the heap went back every time and the next load took the same
// memory again as fresh pages: about 10,000 page faults, each zeroing a
// page, for a 2048x2048 32-bit frame. Here the threshold starts where glibc
// would raise it at most (32 MiB), and the heap keeps up to 64 MiB free at
// its top, so that the next load reuses the pages the last one freed.
#include "platform/kernel/heap_policy.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

constexpr int kMappedFrom = 32 << 20;
constexpr int kKeptAtTop = 64 << 20;

}  // namespace

void SetHeapPolicy() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
    mallopt(M_TRIM_THRESHOLD, kKeptAtTop);
#endif
}

}  // namespace platform
