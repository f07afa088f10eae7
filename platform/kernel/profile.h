// Test control of the profile (INI) engine. ResetKernelForTest calls this.
#ifndef TOVIK_PLATFORM_KERNEL_PROFILE_H
#define TOVIK_PLATFORM_KERNEL_PROFILE_H

namespace platform {

// Back to normal writing: SetWriteFailureAfter(-1).
void ResetProfileForTest();

}  // namespace platform

#endif
