/*
 * Reads the host's monotonic clock in microseconds and derives ticks, wait lengths and sleeps from
 * it. Callers pass deadlines and readings in that same unit.
 */
#include "platform/posix/clock.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>

namespace posix {

uint64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

DWORD TickCount() {
    return TickCountAt(MonotonicMicros());
}

DWORD TickCountAt(uint64_t micros) {
    // The cast keeps the low 32 bits, so 4294967296000 microseconds give tick 0.
    return static_cast<DWORD>(micros / 1000u);
}

int MillisecondsUntil(uint64_t deadlineMicros, uint64_t nowMicros) {
    if (deadlineMicros <= nowMicros) return 0;
    const uint64_t micros = deadlineMicros - nowMicros;
    // 1500 microseconds left make 2 milliseconds, and 2000 make exactly 2.
    const uint64_t milliseconds = micros / 1000u + (micros % 1000u != 0 ? 1u : 0u);
    constexpr auto kMost = static_cast<uint64_t>(std::numeric_limits<int>::max());
    return static_cast<int>(std::min(milliseconds, kMost));
}

void SleepUntil(uint64_t micros) {
    // An absolute deadline keeps the sleep exact however often a signal
    // interrupts it.
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(micros / 1000000u);
    deadline.tv_nsec = static_cast<long>((micros % 1000000u) * 1000u);
    // clock_nanosleep returns its error number rather than setting errno.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

}  // namespace posix
