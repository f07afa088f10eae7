#include "platform/posix/clock.h"

#include <cerrno>
#include <ctime>

namespace posix {

uint64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

DWORD TickCount() {
    return static_cast<DWORD>(MonotonicMicros() / 1000u);
}

void SleepUntil(uint64_t micros) {
    // An absolute deadline keeps the sleep exact however often a signal
    // interrupts it.
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(micros / 1000000u);
    deadline.tv_nsec = static_cast<long>((micros % 1000000u) * 1000u);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

}  // namespace posix
