// The host under the display backends' loop (platform/backend/display_loop.h):
// the monotonic clock of posix/clock.h and the close signals of
// posix/signals.h.
#ifndef TOVIK_PLATFORM_POSIX_LOOP_HOST_H
#define TOVIK_PLATFORM_POSIX_LOOP_HOST_H

#include "platform/backend/display_loop.h"

namespace posix {

platform::LoopHost& TheLoopHost();

}  // namespace posix

#endif
