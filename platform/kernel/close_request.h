// Whether the process has been asked to end (a close signal came), for the
// kernel's own waits, which must end early then. The part of the platform
// that catches close signals tells how to know; without one nothing asks,
// and a signal ends the process as its default action does.
#ifndef TOVIK_PLATFORM_KERNEL_CLOSE_REQUEST_H
#define TOVIK_PLATFORM_KERNEL_CLOSE_REQUEST_H

namespace platform {

// check answers whether a close request is pending (and leaves it
// pending); nullptr: nothing asks.
void SetCloseRequestCheck(bool (*check)());
bool CloseRequested();

}  // namespace platform

#endif
