// What each part of the kernel forgets when a test starts the platform afresh.
#ifndef TOVIK_PLATFORM_KERNEL_KERNEL_RESET_H
#define TOVIK_PLATFORM_KERNEL_KERNEL_RESET_H

namespace platform {

// Closes every file the program opened and forgets it.
void CloseAllFiles();
// Frees every global memory block and lifts the test limit.
void FreeAllGlobalBlocks();

}  // namespace platform

#endif
