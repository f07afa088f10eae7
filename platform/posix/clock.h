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
// The tick count at the instant `micros` of the monotonic clock, so that an
// event stamped in both units is stamped from one reading.
DWORD TickCountAt(uint64_t micros);
// The milliseconds from `nowMicros` until `deadlineMicros`, rounded up, as
// a poll's or a dispatch's timeout takes them: a wait of that length never
// wakes before the deadline. 0 when the deadline has passed.
int MillisecondsUntil(uint64_t deadlineMicros, uint64_t nowMicros);
// Sleeps until the monotonic clock reaches `micros`; a signal does not cut the
// sleep short.
void SleepUntil(uint64_t micros);

}  // namespace posix

#endif
