// The host's monotonic clock, which the display backend keeps time by: it neither
// jumps with the wall clock nor stops while the program sleeps.
#ifndef TOVIK_PLATFORM_POSIX_CLOCK_H
#define TOVIK_PLATFORM_POSIX_CLOCK_H

#include <windows.h>

#include <cstdint>

namespace posix {

// Microseconds of the monotonic clock.
uint64_t MonotonicMicros();
// Milliseconds since the host started, wrapping at 2^32 as the desktop
// platform's tick count does.
DWORD TickCount();
// Sleeps until the monotonic clock reaches `micros`; a signal does not cut the
// sleep short.
void SleepUntil(uint64_t micros);

}  // namespace posix

#endif
