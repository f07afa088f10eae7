#include "platform/kernel/replace_limits.h"

#include <cerrno>

#include "platform/test_support.h"

namespace platform {

namespace {

// Bytes of a new file written before a simulated full disk; negative: never.
long gWriteFailureAfter = -1;

constexpr int kLockWaitMs = 5000;
int gLockWaitMs = kLockWaitMs;

}  // namespace

void SetWriteFailureAfter(long bytes) {
    gWriteFailureAfter = bytes;
}

void SetReplaceLockWaitForTest(int waitMs) {
    gLockWaitMs = waitMs > 0 ? waitMs : kLockWaitMs;
}

int ReplaceLockWaitMs() {
    return gLockWaitMs;
}

size_t WritableBytes(size_t written, size_t wanted) {
    if (gWriteFailureAfter < 0) return wanted;
    const auto allowed = static_cast<size_t>(gWriteFailureAfter);
    if (written >= allowed) {
        errno = ENOSPC;
        return 0;
    }
    return wanted < allowed - written ? wanted : allowed - written;
}

}  // namespace platform
