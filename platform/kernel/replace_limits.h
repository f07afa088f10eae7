// What a test may set of file replacing (file_replace.h), on every host: a
// disk that fills after some bytes, and the bound of the wait for a
// folder's lock.
#ifndef TOVIK_PLATFORM_KERNEL_REPLACE_LIMITS_H
#define TOVIK_PLATFORM_KERNEL_REPLACE_LIMITS_H

#include <cstddef>

namespace platform {

// How long a writer waits for another's lock on the folder, in ms.
int ReplaceLockWaitMs();

// How many of the wanted bytes may be written after `written` of a new
// file: all of them unless a test has the disk fill, 0 (with errno ENOSPC)
// once it is full.
size_t WritableBytes(size_t written, size_t wanted);

}  // namespace platform

#endif
